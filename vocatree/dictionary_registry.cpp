#include "vocatree/dictionary_registry.h"

#include <cstring>
#include <set>

#include "platform/registry.h"
#include "platform/registry_cache.h"

namespace {

using Ondrix::RegAccess;
using Ondrix::RegKey;
using Ondrix::RegRoot;

constexpr std::u16string_view kRoutesRoot = u"Software\\Ondrix\\Routewise\\Routes\\";
constexpr std::u16string_view kDomainsKey = u"Domains";  // not a dictionary; case as written
// Longer key names are not the system's and are passed over.
constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kDwordSize = 4;

// Both hives, in reading order: the user's value replaces the machine's.
constexpr RegRoot kHives[] = {RegRoot::LocalMachine, RegRoot::CurrentUser};

// A text value as stored: n bytes are n/2 UTF-16 units, the last of which is taken for the
// terminator and dropped whatever it is. The registry type is not checked.
std::u16string TextOf(const std::vector<uint8_t>& bytes) {
  const size_t units = bytes.size() / sizeof(char16_t);
  if (units == 0) return {};
  std::u16string text(units - 1, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
  return text;
}

// Both readers go through the value cache: these are the values every lookup reads.
std::u16string ReadText(const std::u16string& path, std::u16string_view name) {
  std::u16string text;
  for (RegRoot hive : kHives) {
    DWORD type = 0;
    std::vector<uint8_t> data;
    if (Ondrix::CachedQueryValue(hive, path, name, &type, &data) == ERROR_SUCCESS && !data.empty())
      text = TextOf(data);
  }
  return text;
}

// A value of any size but 4 bytes counts as absent in its hive.
DWORD ReadDword(const std::u16string& path, std::u16string_view name) {
  DWORD value = 0;
  for (RegRoot hive : kHives) {
    DWORD type = 0;
    std::vector<uint8_t> data;
    if (Ondrix::CachedQueryValue(hive, path, name, &type, &data) == ERROR_SUCCESS &&
        data.size() == kDwordSize) {
      std::memcpy(&value, data.data(), kDwordSize);
    }
  }
  return value;
}

std::vector<std::u16string> SubKeysOf(RegRoot hive, const std::u16string& path) {
  std::vector<std::u16string> names;
  RegKey key;
  if (RegKey::Open(hive, path, RegAccess::Read, &key) != ERROR_SUCCESS ||
      key.SubKeyNames(&names) != ERROR_SUCCESS) {
    return {};
  }
  std::erase_if(names, [](const std::u16string& n) { return n.size() > kMaxKeyNameLength; });
  return names;
}

bool HasValue(RegRoot hive, const std::u16string& path, std::u16string_view name) {
  RegKey key;
  DWORD type = 0;
  std::vector<uint8_t> data;
  return RegKey::Open(hive, path, RegAccess::Read, &key) == ERROR_SUCCESS &&
         key.QueryValue(name, &type, &data) == ERROR_SUCCESS;
}

std::u16string Decimal(DWORD value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string Join(std::u16string_view folder, std::u16string_view name) {
  std::u16string path(folder);
  path += u'\\';
  path += name;
  return path;
}

}  // namespace

std::u16string CDictionaryRegKey::KeyPath() const {
  return profile.empty() ? Join(kDictionariesRoot, name)
                         : Join(Join(kDictionariesRoot, profile), name);
}

std::u16string CDictionaryRegKey::GetDescription() const {
  return ReadText(KeyPath(), u"Description");
}
DWORD CDictionaryRegKey::GetFromLanguage() const { return ReadDword(KeyPath(), u"FromLanguage"); }
DWORD CDictionaryRegKey::GetToLanguage() const { return ReadDword(KeyPath(), u"ToLanguage"); }
std::u16string CDictionaryRegKey::GetURL() const { return ReadText(KeyPath(), u"URL"); }
std::u16string CDictionaryRegKey::GetHandlerGUID() const {
  return ReadText(KeyPath(), u"HandlerGUID");
}
bool CDictionaryRegKey::IsEnabled() const { return ReadDword(KeyPath(), u"Enabled") != 0; }
bool CDictionaryRegKey::IsNotInTitleList() const {
  return ReadDword(KeyPath(), u"NotInTitleList") != 0;
}

void CDictionaryRegKey::SetEnabled(bool flag) const {
  RegKey key;
  if (RegKey::Create(RegRoot::CurrentUser, KeyPath(), &key) != ERROR_SUCCESS) return;
  key.SetDword(u"Enabled", flag ? 1 : 0);
}

std::vector<CDictionaryRegKey> CDictionaryRegKey::EnumDictionaries() const {
  const std::u16string path = KeyPath();
  std::set<std::u16string> ids;
  for (RegRoot hive : kHives) {
    for (std::u16string& id : SubKeysOf(hive, path)) {
      if (id != kDomainsKey) ids.insert(std::move(id));
    }
  }
  std::vector<CDictionaryRegKey> dictionaries;
  dictionaries.reserve(ids.size());
  for (const std::u16string& id : ids) dictionaries.emplace_back(id, name);
  return dictionaries;
}

std::vector<std::u16string> EnumProfiles() {
  const std::u16string root(kDictionariesRoot);
  std::set<std::u16string> names;
  for (std::u16string& name : SubKeysOf(RegRoot::LocalMachine, root)) {
    if (HasValue(RegRoot::LocalMachine, Join(root, name), u"Description")) {
      names.insert(std::move(name));
    }
  }
  for (std::u16string& name : SubKeysOf(RegRoot::CurrentUser, root)) names.insert(std::move(name));
  return {names.begin(), names.end()};
}

std::u16string GetProfilesXml() {
  std::u16string xml = u"<profiles>";
  for (std::u16string& name : EnumProfiles()) {
    xml += CDictionaryRegKey(std::move(name)).GetDescription();
  }
  xml += u"</profiles>";
  return xml;
}

bool HasTranslationRoute(DWORD fromLanguage, DWORD toLanguage) {
  std::u16string path(kRoutesRoot);
  path += Decimal(fromLanguage);
  return HasValue(RegRoot::LocalMachine, path, Decimal(toLanguage));
}
