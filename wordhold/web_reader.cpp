// The web dictionary reader: hands out the description kept beside the program and takes
// part in the handshake; everything else belongs to the online service.
#include "common/xml_text.h"
#include "platform/com_ptr.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/paths.h"
#include "wordhold/description_check.h"
#include "wordhold/readers.h"

namespace {

constexpr char kDescriptionFileName[] = "QDR.xml";
// A description is one element; anything larger is not one and is refused.
constexpr size_t kMaxDescriptionBytes = size_t{4} << 20;

}  // namespace

std::u16string COXDictionaryDataHandlerWeb::ReadDescriptionFile(const std::filesystem::path& file) {
  std::string bytes;
  if (!Ondrix::ReadWholeFile(file, kMaxDescriptionBytes, &bytes, nullptr)) return {};
  return Ondrix::Utf8ToUtf16(bytes);
}

HRESULT COXDictionaryDataHandlerWeb::Init(BSTR location, VARIANT_BOOL* success) {
  if (!location || !success) return E_INVALIDARG;
  *success = VARIANT_FALSE;
  return Ondrix::GuardedComCall([&] {
    location_ = Ondrix::BstrView(location);
    *success = VARIANT_TRUE;
    return S_OK;
  });
}

HRESULT COXDictionaryDataHandlerWeb::GetDescription(BSTR* description) {
  if (!description) return E_INVALIDARG;
  return Ondrix::GuardedComCall([&] {
    const std::filesystem::path folder = Ondrix::ProgramFolder();
    std::u16string text =
        folder.empty() ? std::u16string() : ReadDescriptionFile(folder / kDescriptionFileName);
    // No file is no dictionary to describe; anything else must stand in the profile's document.
    if (!text.empty()) {
      Ondrix::EntryAttributes values;
      Ondrix::QuotedValueAfter(text, u" id=\"", &values.resourceId);
      Ondrix::QuotedValueAfter(text, u" type=\"", &values.type);
      Ondrix::QuotedValueAfter(text, u" order=\"", &values.order);
      text = Wordhold::CheckedDescription(text, values, &descriptionReported_);
    }
    BSTR copy = Ondrix::AllocBstr(text);
    if (!copy) return E_OUTOFMEMORY;
    *description = copy;
    return S_OK;
  });
}

HRESULT COXDictionaryDataHandlerWeb::GetTitles(BSTR, LONG, LONG*, BSTR*) { return E_NOTIMPL; }
HRESULT COXDictionaryDataHandlerWeb::Search(BSTR, LONG, BSTR*) { return E_NOTIMPL; }
HRESULT COXDictionaryDataHandlerWeb::Lookup(BSTR, BSTR*) { return E_NOTIMPL; }
HRESULT COXDictionaryDataHandlerWeb::LookupQdic(BSTR, LONG, BSTR*) { return E_NOTIMPL; }
HRESULT COXDictionaryDataHandlerWeb::SetProfileManager(IUnknown*) { return E_NOTIMPL; }

HRESULT COXDictionaryDataHandlerWeb::GetSecurityKey(BSTR* key) {
  return handshake_.GetSecurityKey(key);
}

HRESULT COXDictionaryDataHandlerWeb::Enable(BSTR answer, VARIANT_BOOL* success) {
  return handshake_.Enable(answer, success);
}
