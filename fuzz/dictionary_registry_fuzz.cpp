// Dictionary records whose values hold arbitrary bytes of any type and size, in both hives:
// every read ends in a value or in empty/0, never out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/registry_fuzz_common.h"
#include "platform/registry.h"
#include "vocatree/dictionary_registry.h"

namespace {

constexpr std::u16string_view kProfileKey = u"Software\\Ondrix\\Dictionaries\\1063-1033";
constexpr std::u16string_view kValueNames[] = {u"URL", u"HandlerGUID", u"Enabled",
                                               u"NotInTitleList", u"Description"};

// Takes one length-prefixed piece off the front of the input.
std::vector<uint8_t> Take(const uint8_t** data, size_t* size) {
  if (*size == 0) return {};
  size_t n = **data;
  ++*data;
  --*size;
  if (n > *size) n = *size;
  std::vector<uint8_t> piece(*data, *data + n);
  *data += n;
  *size -= n;
  return piece;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Ondrix::FuzzSupport::UseScratchRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Ondrix::RegKey;
  using Ondrix::RegRoot;
  for (RegRoot hive : {RegRoot::LocalMachine, RegRoot::CurrentUser}) {
    RegKey root;
    if (RegKey::Create(hive, u"Software\\Ondrix", &root) != ERROR_SUCCESS) abort();
    root.DeleteTree(u"Dictionaries");
    RegKey profile;
    RegKey dictionary;
    if (RegKey::Create(hive, kProfileKey, &profile) != ERROR_SUCCESS ||
        profile.CreateSub(u"d", &dictionary) != ERROR_SUCCESS) {
      abort();
    }
    for (std::u16string_view name : kValueNames) {
      if (size < 2) break;
      const bool present = data[0] & 1;
      const DWORD type = data[0] >> 1;
      ++data;
      --size;
      const std::vector<uint8_t> bytes = Take(&data, &size);
      if (!present) continue;
      RegKey& key = name == u"Description" ? profile : dictionary;
      key.SetValue(name, type, bytes.data(), bytes.size());
    }
  }
  const CDictionaryRegKey dictionary(u"d", u"1063-1033");
  const std::u16string url = dictionary.GetURL();
  const std::u16string handler = dictionary.GetHandlerGUID();
  if (url.size() > 128 || handler.size() > 128) abort();  // at most 255 bytes were stored
  dictionary.IsEnabled();
  dictionary.IsNotInTitleList();
  const std::u16string xml = GetProfilesXml();
  if (xml.rfind(u"<profiles>", 0) != 0 || !xml.ends_with(u"</profiles>")) abort();
  if (CDictionaryRegKey(u"1063-1033").EnumDictionaries().size() != 1) abort();
  return 0;
}
