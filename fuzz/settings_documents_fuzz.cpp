// Arbitrary state texts through the settings documents: the JSON always parses, each raw
// member is its text when that is one JSON value and its empty form otherwise, and the
// general settings XML always parses with the hot key's character or nothing.
#include <json/json.h>
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/settings_documents.h"
#include "lexiscope/engine/xml/dom.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"

namespace {

Json::Value ParseOrAbort(const std::string& utf8) {
  // jsoncpp stops at U+0000 as at the end: such a document would pass unread.
  if (utf8.find('\0') != std::string::npos) std::abort();
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  builder["strictRoot"] = false;
  builder["rejectDupKeys"] = false;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value value;
  std::string errors;
  if (!reader->parse(utf8.data(), utf8.data() + utf8.size(), &value, &errors)) {
    std::fprintf(stderr, "%s\n%s\n", errors.c_str(), utf8.c_str());
    std::abort();
  }
  return value;
}

void CheckRaw(const Json::Value& member, const std::u16string& text, const char* empty) {
  const Json::Value expected =
      ParseOrAbort(Lexiscope::IsOneJsonValue(text) ? Ondrix::Utf16ToUtf8(text) : empty);
  if (member != expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The state reads its registry entries when made: keep it off the user's registry.
  static Ondrix::Testing::ScopedRegistry registry("ondrix-fuzz");
  static Lexiscope::CAppState state;
  if (size < 4) return 0;

  // Two 16-bit numbers, then fields separated by the unit 0xFFFF.
  state.SetHKFlags(data[0] | data[1] << 8);
  state.SetHKVirtualKey(data[2] | data[3] << 8);
  std::vector<std::u16string> fields(1);
  for (size_t i = 4; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0xFFFF) {
      fields.emplace_back();
    } else {
      fields.back() += unit;
    }
  }
  fields.resize(8);
  state.SetMTSystems(fields[0]);
  state.SetOnlineDictionarySystems(fields[1]);
  state.SetDocumentStatus(fields[2]);
  state.SetOCRStatus(fields[3]);
  state.SetZoomScale(fields[4]);
  state.SetProductName(fields[5]);
  state.SetDefaultLanguage(fields[6]);
  state.SetHolidays(fields[7], fields[5]);

  // No text adds or takes a key: the document has the keys of a fresh state's.
  static const Json::ArrayIndex keys =
      ParseOrAbort(Ondrix::Utf16ToUtf8(Lexiscope::CAppState().GetSettingsJson())).size();
  const Json::Value doc = ParseOrAbort(Ondrix::Utf16ToUtf8(state.GetSettingsJson()));
  if (!doc.isObject() || doc.size() != keys) std::abort();
  CheckRaw(doc["MTSystems"], state.GetMTSystems(), "[]");
  CheckRaw(doc["OnlDicSystems"], state.GetOnlineDictionarySystems(), "[]");
  CheckRaw(doc["MTDocumentStatus"], state.GetDocumentStatus(), "{}");
  CheckRaw(doc["OCRTextRecognitionStatus"], state.GetOCRStatus(), "{}");
  CheckRaw(doc["ZoomScale"], state.GetZoomScale(), "0");
  // Texts come back as they went in, lone surrogates as U+FFFD.
  if (doc["ProductName"].asString() != Ondrix::Utf16ToUtf8(fields[5])) std::abort();
  if (doc["Holidays"]["date"].asString() != Ondrix::Utf16ToUtf8(fields[7])) std::abort();

  const Lexiscope::Xml::DocPtr xml =
      Lexiscope::Xml::ParseXml(state.GetGeneralSettingsXml(), nullptr);
  if (!xml) std::abort();
  const std::vector<xmlNode*> hotkey =
      Lexiscope::Xml::SelectNodes(xml.get(), nullptr, "/general/dichotkey/hotkey");
  std::u16string value;
  if (hotkey.size() != 1 || !Lexiscope::Xml::GetAttribute(hotkey[0], "value", &value) ||
      value != Lexiscope::HotKeyText(state.GetHKVirtualKey()))
    std::abort();
  return 0;
}
