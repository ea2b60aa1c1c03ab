#include "lexiscope/engine/settings_documents.h"

#include <json/json.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "common/json_text.h"
#include "common/xml_text.h"
#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/shell_services.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

// Deep enough for any status or systems list; the document adds two levels, and a parser
// must still take it whole.
constexpr int kRawJsonDepth = 500;

void AppendLeaf(std::u16string* out, std::u16string_view name, std::u16string_view value) {
  *out += u'<';
  *out += name;
  *out += u" value=\"";
  // A parser turns a literal TAB, LF or CR in an attribute into a blank: such a hot key
  // survives only as a character reference.
  size_t start = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const char16_t c = value[i];
    if (c != u'\t' && c != u'\n' && c != u'\r') continue;
    Ondrix::AppendXmlEscaped(out, value.substr(start, i - start));
    *out += c == u'\t' ? u"&#9;" : c == u'\n' ? u"&#10;" : u"&#13;";
    start = i + 1;
  }
  Ondrix::AppendXmlEscaped(out, value.substr(start));
  *out += u"\" />";
}

bool IsXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD);
}

bool IsLead(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrail(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// What jsoncpp lets through but a page's JSON.parse refuses (or a UTF-8 conversion would
// change): U+0000 (jsoncpp stops reading there), lone surrogates, and raw control characters
// or non-ASCII escapes inside strings.
bool HasOnlyPortableCharacters(std::u16string_view text) {
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == 0 || IsTrail(c)) return false;
    if (IsLead(c)) {
      if (i + 1 >= text.size() || !IsTrail(text[i + 1])) return false;
      ++i;
      continue;
    }
    if (!inString) {
      inString = c == u'"';
      continue;
    }
    if (c < 0x20) return false;
    if (c == u'"') {
      inString = false;
    } else if (c == u'\\') {
      if (i + 1 >= text.size() || text[i + 1] >= 0x80) return false;
      ++i;
    }
  }
  return true;
}

// The settings document's members, in order, by concatenation.
class JsonObjectText {
 public:
  void Flag(std::u16string_view key, bool value) {
    Key(key, false);
    out_ += BoolToText(value);
  }
  void Text(std::u16string_view key, std::u16string_view text, bool blank = false) {
    Key(key, blank);
    Ondrix::AppendJsonQuoted(&out_, text);
  }
  // A raw value that is not one JSON value is written as its empty form.
  void Raw(std::u16string_view key, std::u16string_view text, std::u16string_view empty) {
    Key(key, false);
    out_ += IsOneJsonValue(text) ? text : empty;
  }
  void Verbatim(std::u16string_view key, std::u16string_view text, bool blank = false) {
    Key(key, blank);
    out_ += text;
  }
  std::u16string Finish() {
    out_ += u'}';
    return std::move(out_);
  }

 private:
  void Key(std::u16string_view key, bool blank) {
    out_ += out_.size() > 1 ? u",\"" : u"\"";
    out_ += key;
    out_ += blank ? u"\": " : u"\":";
  }

  std::u16string out_ = u"{";
};

bool IsEmptySystems(const std::u16string& text) { return text.empty() || text == u" "; }

}  // namespace

std::u16string_view BoolToText(bool value) { return value ? u"true" : u"false"; }

std::u16string HotKeyText(int32_t virtualKey) {
  const char16_t code = static_cast<char16_t>(static_cast<uint32_t>(virtualKey) & 0xFFFF);
  // Decided before escaping: the escaper would turn such a code into U+FFFD.
  if (code == 0 || !IsXmlCharacter(code)) return {};
  return std::u16string(1, code);
}

std::u16string GeneralSettingsXml(const GeneralSettings& s) {
  std::u16string out = u"<general>";
  AppendLeaf(&out, u"launchonstart", BoolToText(s.launchOnStartUp));
  AppendLeaf(&out, u"hotkeyenabled", BoolToText(s.hotKeyEnabled));
  AppendLeaf(&out, u"OnlDicEnabled", BoolToText(s.onlineDictionaryEnabled));
  AppendLeaf(&out, u"autotranslate", BoolToText(s.autoTranslate));
  AppendLeaf(&out, u"savehistory", BoolToText(s.saveHistory));
  out += u"<dichotkey><modifiers>";
  AppendLeaf(&out, u"shift", BoolToText((s.hotKeyFlags & 4) != 0));
  AppendLeaf(&out, u"ctrl", BoolToText((s.hotKeyFlags & 2) != 0));
  AppendLeaf(&out, u"alt", BoolToText((s.hotKeyFlags & 1) != 0));
  out += u"</modifiers>";
  AppendLeaf(&out, u"hotkey", HotKeyText(s.hotKeyVirtualKey));
  out += u"</dichotkey></general>";
  return out;
}

bool IsOneJsonValue(std::u16string_view text) {
  if (!HasOnlyPortableCharacters(text)) return false;
  const std::string utf8 = Ondrix::Utf16ToUtf8(text);
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  builder["strictRoot"] = false;  // a number is a value too (ZoomScale)
  builder["rejectDupKeys"] = false;
  builder["stackLimit"] = kRawJsonDepth;
  builder["skipBom"] = false;  // a byte-order mark inside the document is no value
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value value;
  std::string errors;
  try {
    return reader->parse(utf8.data(), utf8.data() + utf8.size(), &value, &errors);
  } catch (const std::exception&) {  // too deep
    return false;
  }
}

std::u16string CAppState::GetGeneralSettingsXml() const {
  GeneralSettings s;
  {
    auto guard = LockSettings();
    s.launchOnStartUp = GetLaunchOnStartUp();
    s.hotKeyEnabled = GetHKEnabled();
    s.onlineDictionaryEnabled = GetOnlDicEnabled();
    s.autoTranslate = GetAutoTransl();
    s.saveHistory = GetSaveHistory();
    s.hotKeyFlags = GetHKFlags();
    s.hotKeyVirtualKey = GetHKVirtualKey();
  }
  return GeneralSettingsXml(s);
}

std::u16string CAppState::GetSettingsJson() {
  // Before the settings lock: a shell call, and the profile list's own lock.
  const LCID uiLanguage = Shell()->UiLanguage();
  std::u16string pairs = u"[";
  for (const ProfileRecord& record : theProfileList.Snapshot()) {
    if (pairs.size() > 1) pairs += u',';
    Ondrix::AppendJsonQuoted(&pairs, record.id);
  }
  pairs += u']';

  JsonObjectText doc;
  auto guard = LockSettings();
  // The page's own requests for empty texts; they stay, but are no settings change.
  const bool changed = GetSettingsChanged();
  SetShowNextResults(true);
  if (GetDocumentStatus().empty()) SetDocumentStatus(u"{}");
  if (GetOCRStatus().empty()) SetOCRStatus(u"{}");
  if (IsEmptySystems(GetMTSystems())) SetMTSystems(u"[]");
  if (IsEmptySystems(GetOnlineDictionarySystems())) SetOnlineDictionarySystems(u"[]");
  SetSettingsChanged(changed);

  doc.Flag(u"LountchOnStart", GetLaunchOnStartUp());
  doc.Flag(u"HotKeyEnabled", GetHKEnabled());
  doc.Flag(u"Autotranslate", GetAutoTransl());
  doc.Flag(u"SaveHistory", GetSaveHistory());
  doc.Flag(u"IEPlugin", GetIEContextMenu());
  doc.Flag(u"WordPlugin", GetWordAddinEnabled());
  doc.Flag(u"OutlookPlugin", GetOutlookAddinEnabled());
  doc.Flag(u"DocumentTranslation", GetDocumentTranslation());
  doc.Flag(u"CompactViewPinned", GetCompactViewPinned());
  doc.Flag(u"WordTemplates", GetWordTemplates());
  doc.Text(u"ActiveViewType", GetActiveView());
  doc.Text(u"OutlookVersion", GetOutlookVersion());
  doc.Text(u"MTServiceUrl", GetCachedMTServiceUrl());
  doc.Text(u"BannerUrl", kBannerUrl);
  doc.Raw(u"MTSystems", GetMTSystems(), u"[]");
  doc.Raw(u"OnlDicSystems", GetOnlineDictionarySystems(), u"[]");
  doc.Text(u"LastProfile", GetCurrentProfile());
  doc.Flag(u"DetectLanguage", GetDetectLanguage());
  std::u16string holidays = u"{\"date\":";
  Ondrix::AppendJsonQuoted(&holidays, GetHolidayDate());
  holidays += u",\"nameDay\":";
  Ondrix::AppendJsonQuoted(&holidays, GetHolidayNames());
  holidays += u'}';
  doc.Verbatim(u"Holidays", holidays);
  doc.Text(u"ProductName", GetProductName());
  doc.Text(u"ProductType", GetProductType());
  doc.Text(u"MTUrl", GetMTPageUrl());
  doc.Text(u"QDRUrl", GetQdrUrl());
  doc.Text(u"ReportUrl", GetReportUrl());
  doc.Raw(u"MTDocumentStatus", GetDocumentStatus(), u"{}");
  doc.Raw(u"OCRTextRecognitionStatus", GetOCRStatus(), u"{}");
  doc.Flag(u"ContextEnabled", GetContextEnabled());
  doc.Flag(u"OnlDicEnabled", GetOnlDicEnabled());
  doc.Flag(u"appspellcheck", GetAppSpellCheck());
  doc.Raw(u"ZoomScale", GetZoomScale(), u"0");
  doc.Text(u"FeedsUrl", u"");
  doc.Verbatim(u"LanguagePairs", pairs, true);
  doc.Text(u"DefaultLang", GetDefaultLanguage(), true);
  doc.Text(u"DefaultProf", GetDefaultProfile(), true);
  doc.Text(u"UILang", Ondrix::Utf8ToUtf16(std::to_string(uiLanguage)));
  doc.Text(u"ContextUrl", GetContextServiceUrl(), true);
  doc.Text(u"LetAPIUrl", GetLanguageApiUrl(), true);
  doc.Text(u"OcrAPIUrl", GetOCRApiUrl(), true);
  doc.Text(u"ProductSaasId", GetProductSaasId());
  return doc.Finish();
}

}  // namespace Lexiscope
