#include "lexiscope/engine/registry_settings.h"

#include <algorithm>
#include <atomic>

#include "common/md5.h"
#include "common/secrets.h"

namespace Lexiscope {
namespace {

using Ondrix::RegKey;
using Ondrix::RegRoot;

class PlatformStore : public SettingsStore {
 public:
  bool Query(RegRoot root, std::u16string_view subkey, std::u16string_view name, DWORD* type,
             std::vector<uint8_t>* data) override {
    RegKey key;
    if (RegKey::Open(root, subkey, Ondrix::RegAccess::Read, &key) != ERROR_SUCCESS) return false;
    return key.QueryValue(name, type, data) == ERROR_SUCCESS;
  }
  bool WriteString(std::u16string_view subkey, std::u16string_view name,
                   std::u16string_view text) override {
    RegKey key;
    return RegKey::Create(RegRoot::CurrentUser, subkey, &key) == ERROR_SUCCESS &&
           key.SetString(name, text) == ERROR_SUCCESS;
  }
  bool WriteDword(std::u16string_view subkey, std::u16string_view name, DWORD value) override {
    RegKey key;
    return RegKey::Create(RegRoot::CurrentUser, subkey, &key) == ERROR_SUCCESS &&
           key.SetDword(name, value) == ERROR_SUCCESS;
  }
};

std::atomic<SettingsStore*>& InstalledStore() {
  static std::atomic<SettingsStore*> store{nullptr};
  return store;
}

int Result(bool ok) { return ok ? kRegistryOk : kRegistryFailed; }

}  // namespace

SettingsStore& CurrentSettingsStore() {
  static PlatformStore platform;
  SettingsStore* installed = InstalledStore().load();
  return installed ? *installed : platform;
}

void SetSettingsStore(SettingsStore* store) { InstalledStore().store(store); }

int ReadRegistryString(RegRoot root, std::u16string_view subkey, std::u16string_view name,
                       std::u16string* out) {
  DWORD type = 0;
  std::vector<uint8_t> data;
  if (!CurrentSettingsStore().Query(root, subkey, name, &type, &data)) return kRegistryFailed;
  if (type != Ondrix::REG_SZ && type != Ondrix::REG_EXPAND_SZ) return kRegistryFailed;
  if (data.empty()) return kRegistryOk;
  std::u16string text(data.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  if (!text.empty() && text.back() == u'\0') text.pop_back();
  *out = std::move(text);
  return kRegistryOk;
}

int ReadRegistryStringUserFirst(std::u16string_view subkey, std::u16string_view name,
                                std::u16string* out) {
  if (ReadRegistryString(RegRoot::CurrentUser, subkey, name, out) == kRegistryOk)
    return kRegistryOk;
  return ReadRegistryString(RegRoot::LocalMachine, subkey, name, out);
}

int ReadRegistryDword(RegRoot root, std::u16string_view subkey, std::u16string_view name,
                      DWORD* out) {
  DWORD type = 0;
  std::vector<uint8_t> data;
  if (!CurrentSettingsStore().Query(root, subkey, name, &type, &data) || data.size() != 4)
    return kRegistryFailed;
  *out = static_cast<DWORD>(data[0]) | static_cast<DWORD>(data[1]) << 8 |
         static_cast<DWORD>(data[2]) << 16 | static_cast<DWORD>(data[3]) << 24;
  return kRegistryOk;
}

int ReadRegistryDwordUserFirst(std::u16string_view subkey, std::u16string_view name, DWORD* out) {
  if (ReadRegistryDword(RegRoot::CurrentUser, subkey, name, out) == kRegistryOk) return kRegistryOk;
  return ReadRegistryDword(RegRoot::LocalMachine, subkey, name, out);
}

int ReadWindowPlacement(std::u16string_view name, WindowPlacementBytes* out) {
  for (RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine}) {
    DWORD type = 0;
    std::vector<uint8_t> data;
    if (CurrentSettingsStore().Query(root, kSettingsKey, name, &type, &data) &&
        type == Ondrix::REG_BINARY && data.size() == kWindowPlacementSize) {
      std::copy(data.begin(), data.end(), out->begin());
      return kRegistryOk;
    }
  }
  return kRegistryFailed;
}

int WriteRegistryString(std::u16string_view subkey, std::u16string_view name,
                        std::u16string_view text) {
  return Result(CurrentSettingsStore().WriteString(subkey, name, text));
}

int WriteRegistryDword(std::u16string_view subkey, std::u16string_view name, DWORD value) {
  return Result(CurrentSettingsStore().WriteDword(subkey, name, value));
}

void ReadSettingFlag(std::u16string_view name, bool* field) {
  DWORD value = 0;
  if (ReadRegistryDwordUserFirst(kSettingsKey, name, &value) == kRegistryOk) *field = value != 0;
}

void ReadSettingNumber(std::u16string_view name, int32_t* field) {
  DWORD value = 0;
  if (ReadRegistryDwordUserFirst(kSettingsKey, name, &value) == kRegistryOk)
    *field = static_cast<int32_t>(value);
}

std::u16string ReadSignedRegistryString(std::u16string_view name) {
  std::u16string stored;
  if (ReadRegistryStringUserFirst(kSettingsKey, name, &stored) != kRegistryOk || stored.empty())
    return {};
  const size_t bar = stored.rfind(u'|');
  if (bar == std::u16string::npos) return {};
  std::u16string salt;
  if (!Ondrix::ReadSecretText(Ondrix::kSignedValueSalt, &salt) || salt.empty()) return {};
  std::u16string data = stored.substr(0, bar);
  std::u16string digest;
  Ondrix::MD5HexOfString(data + salt, &digest);
  if (digest != std::u16string_view(stored).substr(bar + 1)) return {};
  return data;
}

}  // namespace Lexiscope
