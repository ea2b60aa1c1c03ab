#include "lexiscope/engine/integration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/registry_settings.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

using Ondrix::RegAccess;
using Ondrix::RegKey;
using Ondrix::RegRoot;

// The program never runs under a 32-bit emulation of a 64-bit system.
constexpr int kWindowsBitness = 32;
constexpr size_t kIEVersionBytes = 100;
constexpr size_t kProgIdVersionBytes = 255;
constexpr size_t kPathBytes = 260 * sizeof(char16_t);
constexpr size_t kMaxKeyPath = 260;
constexpr DWORD kAddinOn = 3;
constexpr DWORD kAddinOff = 2;
constexpr uint16_t kMachineAmd64 = 0x8664;
constexpr uint16_t kMachineArm64 = 0xAA64;

// A string value whose stored size is at most maxBytes, as a fixed buffer would take it.
bool ReadBoundedString(RegRoot root, std::u16string_view subkey, std::u16string_view name,
                       size_t maxBytes, std::u16string* out) {
  DWORD type = 0;
  std::vector<uint8_t> data;
  if (!CurrentSettingsStore().Query(root, subkey, name, &type, &data) || data.size() > maxBytes)
    return false;
  return ReadRegistryString(root, subkey, name, out) == kRegistryOk;
}

// A version text that goes into key paths: a "\" would reach other keys.
bool IsKeyNamePart(std::u16string_view text) {
  return !text.empty() && text.find(u'\\') == std::u16string_view::npos;
}

bool IsMenuVersion(int32_t ieVersion) { return ieVersion >= 8 && ieVersion <= 10; }

int32_t ReadIEMajor() {
  int major = 0;
  int minor = 0;
  return GetIEVersion(&major, &minor) ? major : 0;
}

struct MenuEntries {
  std::u16string_view own;
  std::u16string_view other;
};

MenuEntries EntriesFor(bool lithuanian) {
  if (lithuanian) return {kLithuanianMenuKey, kEnglishMenuKey};
  return {kEnglishMenuKey, kLithuanianMenuKey};
}

bool IsLithuanianProduct(DWORD language) { return language == 1062 || language == 1063; }

// Own and other entry for writing: Lithuanian for 1062 and 1063, else English.
MenuEntries EntriesForWriting() {
  DWORD language = 1033;
  ReadRegistryDwordUserFirst(kProductLanguageKey, u"CurrentResources", &language);
  return EntriesFor(IsLithuanianProduct(language));
}

// "LoadBehavior" 3 means on; an add-in registered nowhere counts as on.
bool ReadAddinFlag(std::u16string_view key) {
  DWORD value = 0;
  if (ReadRegistryDwordUserFirst(key, u"LoadBehavior", &value) != kRegistryOk) return true;
  return value == kAddinOn;
}

void SwitchAddin(CAppState& state, std::u16string_view key, bool enabled,
                 void (CAppState::*store)(bool)) {
  {
    auto guard = state.LockSettings();
    DWORD value = 0;
    if (ReadRegistryDwordUserFirst(key, u"LoadBehavior", &value) != kRegistryOk) enabled = true;
    (state.*store)(enabled);
  }
  WriteRegistryDword(key, u"LoadBehavior", enabled ? kAddinOn : kAddinOff);
}

// Internet Explorer 8 to 10 show one entry: keep the one of the product's language, moving
// the other's script and state over when only the other is active.
void ReconcileMenuEntries(CAppState& state) {
  DWORD language = 1033;
  ReadRegistryDwordUserFirst(kProductLanguageKey, u"CurrentResources", &language);
  if (language != 1033 && !IsLithuanianProduct(language)) return;
  const MenuEntries entries = EntriesFor(IsLithuanianProduct(language));
  DWORD own = 0;
  if (ReadRegistryDwordUserFirst(entries.own, u"Contexts", &own) != kRegistryOk) return;
  DWORD other = 0;
  const bool otherRead =
      ReadRegistryDwordUserFirst(entries.other, u"Contexts", &other) == kRegistryOk;
  if (own != 0) {
    state.StoreIEContextMenu(true);
    if (otherRead && other != 0) WriteRegistryDword(entries.other, u"Contexts", 0);
    return;
  }
  if (!otherRead || other == 0) {
    state.StoreIEContextMenu(false);
    return;
  }
  WriteRegistryDword(entries.other, u"Contexts", 0);
  std::u16string script;
  if (ReadRegistryStringUserFirst(entries.other, u"", &script) != kRegistryOk) return;
  WriteRegistryString(entries.own, u"", script);
  WriteRegistryDword(entries.own, u"Contexts", other);
  state.StoreIEContextMenu(true);
}

// The PE machine check over a reader of (offset, size) ranges within a file of size bytes.
template <class ReadAt>
int PeBitness(uint64_t size, ReadAt readAt) {
  uint8_t dos[64];
  if (size < sizeof dos || !readAt(0, sizeof dos, dos)) return 32;
  if (dos[0] != 'M' || dos[1] != 'Z') return 32;
  const uint64_t peOffset = uint64_t{dos[0x3C]} | uint64_t{dos[0x3D]} << 8 |
                            uint64_t{dos[0x3E]} << 16 | uint64_t{dos[0x3F]} << 24;
  uint8_t pe[6];  // signature and machine
  if (peOffset > size || size - peOffset < sizeof pe || !readAt(peOffset, sizeof pe, pe)) return 32;
  if (std::memcmp(pe, "PE\0\0", 4) != 0) return 32;
  const uint16_t machine = static_cast<uint16_t>(pe[4] | pe[5] << 8);
  return machine == kMachineAmd64 || machine == kMachineArm64 ? 64 : 32;
}

std::u16string OfficeKey(std::u16string_view root, std::u16string_view version,
                         std::u16string_view rest) {
  std::u16string key(root);
  key += u"Microsoft\\Office\\";
  key += version;
  key += u".0\\Common\\";
  key += rest;
  return key;
}

}  // namespace

std::u16string TemplateProviderKey(std::u16string_view wordVersion) {
  return OfficeKey(u"Software\\", wordVersion, u"Spotlight\\Providers\\Ondrix sablonai");
}

std::u16string TemplateContentKey(std::u16string_view wordVersion) {
  return OfficeKey(u"Software\\", wordVersion, u"Spotlight\\Content\\Ondrix sablonai");
}

std::u16string ContextMenuScriptAddress(std::u16string_view programFolder) {
  std::u16string address = u"res://";
  address += programFolder;
  address += u"LexiscopeBHO.dll/201";
  return address;
}

bool ParseIEVersion(std::u16string_view text, int* major, int* minor) {
  const size_t first = text.find(u'.');
  if (first == std::u16string_view::npos) return false;
  *major = ReadDecimal(text.substr(0, first));
  const size_t second = text.find(u'.', first + 1);
  *minor = second == std::u16string_view::npos
               ? 0
               : ReadDecimal(text.substr(first + 1, second - first - 1));
  return true;
}

bool GetIEVersion(int* major, int* minor) {
  std::u16string text;
  if (!ReadBoundedString(RegRoot::LocalMachine, kIEKey, u"svcVersion", kIEVersionBytes, &text) &&
      !ReadBoundedString(RegRoot::LocalMachine, kIEKey, u"Version", kIEVersionBytes, &text))
    return false;
  return ParseIEVersion(text, major, minor);
}

std::u16string GetProgIdVersion(std::u16string_view progId) {
  std::u16string key(progId);
  key += u"\\CurVer";
  std::u16string text;
  if (!ReadBoundedString(RegRoot::ClassesRoot, key, u"", kProgIdVersionBytes, &text)) return {};
  const size_t dot = text.rfind(u'.');
  return dot == std::u16string::npos ? text : text.substr(dot + 1);
}

int ExecutableBitnessOfBytes(std::string_view bytes) {
  return PeBitness(bytes.size(), [&](uint64_t offset, size_t size, uint8_t* out) {
    std::memcpy(out, bytes.data() + offset, size);
    return true;
  });
}

int ExecutableBitness(const std::string& path) {
  // Non-blocking, and regular files only: a named pipe or device must not stall the engine.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return 32;
  struct stat info {};
  int bits = 32;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    bits = PeBitness(
        static_cast<uint64_t>(info.st_size), [fd](uint64_t offset, size_t size, uint8_t* out) {
          return pread(fd, out, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
        });
  }
  close(fd);
  return bits;
}

int GetWordBitness() {
  std::u16string path;
  if (!ReadBoundedString(RegRoot::LocalMachine, kWordAppPathKey, u"", kPathBytes, &path)) return 0;
  return ExecutableBitness(Ondrix::Utf16ToUtf8(path));
}

DWORD GetOfficeUILanguage(std::u16string_view wordVersion, int windowsBitness, int wordBitness) {
  DWORD language = 0;
  if (ReadRegistryDword(RegRoot::CurrentUser,
                        OfficeKey(u"SOFTWARE\\", wordVersion, u"LanguageResources"), u"UILanguage",
                        &language) == kRegistryOk)
    return language;
  const std::u16string_view root =
      windowsBitness == 64 && wordBitness == 32 ? u"SOFTWARE\\Wow6432Node\\" : u"SOFTWARE\\";
  if (ReadRegistryDword(RegRoot::LocalMachine, OfficeKey(root, wordVersion, u"LanguageResources"),
                        u"SKULanguage", &language) == kRegistryOk)
    return language;
  return 1033;
}

bool DeleteRegistryTree(RegRoot root, std::u16string_view path) {
  // An empty path would empty the whole hive.
  if (path.empty() || path.size() > kMaxKeyPath) return false;
  RegKey base;
  if (RegKey::Open(root, u"", RegAccess::Write, &base) != ERROR_SUCCESS) return false;
  const LONG deleted = base.DeleteTree(path);
  if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) return false;
  RegKey left;
  return RegKey::Open(root, path, RegAccess::Read, &left) == ERROR_FILE_NOT_FOUND;
}

void InstallWordTemplates(CAppState& state) {
  const int wordBitness = GetWordBitness();
  if (wordBitness == 0) return;
  const std::u16string version = GetProgIdVersion(u"Word.Application");
  if (!IsKeyNamePart(version)) return;
  const DWORD ui = GetOfficeUILanguage(version, kWindowsBitness, wordBitness);
  const std::u16string_view language = ui == 1062 ? u"1062" : ui == 1063 ? u"1063" : u"1033";
  if (state.GetWordTemplates()) {
    const bool before15 =
        version == u"10" || version == u"11" || version == u"12" || version == u"14";
    std::u16string file = state.GetProgramFolder() + u"Ondrix_Template_";
    file += language;
    file += before15 ? u".xml" : u"_15.xml";
    WriteRegistryString(TemplateProviderKey(version), u"ServiceURL", file);
    return;
  }
  RegKey user;
  if (RegKey::Open(RegRoot::CurrentUser, u"", RegAccess::Write, &user) == ERROR_SUCCESS)
    user.DeleteSubKey(TemplateProviderKey(version));
  DeleteRegistryTree(RegRoot::CurrentUser, TemplateContentKey(version));
}

std::u16string GetFirefoxOpenCommand() {
  std::u16string command;
  ReadRegistryStringUserFirst(
      u"Software\\Clients\\StartMenuInternet\\FIREFOX.EXE\\shell\\open\\command", u"", &command);
  return command;
}

std::u16string GetChromeOpenCommand() {
  std::u16string command;
  ReadRegistryStringUserFirst(
      u"Software\\Clients\\StartMenuInternet\\Google Chrome\\shell\\open\\command", u"", &command);
  return command;
}

void OfficeIntegration::Load(CAppState& state) {
  // Reading the integration's state is no settings change.
  const bool changed = state.GetSettingsChanged();
  state.StoreIEVersion(ReadIEMajor());
  state.StoreOutlookVersion(GetProgIdVersion(u"Outlook.Application"));
  auto guard = state.LockSettings();
  const std::u16string word = GetProgIdVersion(u"Word.Application");
  std::u16string url;
  state.SetWordTemplates(
      IsKeyNamePart(word) &&
      ReadRegistryStringUserFirst(TemplateProviderKey(word), u"ServiceURL", &url) == kRegistryOk);
  state.StoreWordAddinEnabled(ReadAddinFlag(kWordAddinKey));
  state.StoreOutlookAddinEnabled(ReadAddinFlag(kOutlookAddinKey));
  state.StoreIEVersion(ReadIEMajor());
  if (IsMenuVersion(state.GetIEVersion())) ReconcileMenuEntries(state);
  state.SetSettingsChanged(changed);
}

bool OfficeIntegration::Save(CAppState& state) {
  bool ok = true;
  auto count = [&ok](int result) {
    if (result != kRegistryOk) ok = false;
  };
  count(WriteRegistryDword(kOutlookAddinKey, u"LoadBehavior",
                           state.GetOutlookAddinEnabled() ? kAddinOn : kAddinOff));
  count(WriteRegistryDword(kWordAddinKey, u"LoadBehavior",
                           state.GetWordAddinEnabled() ? kAddinOn : kAddinOff));
  const MenuEntries entries = EntriesForWriting();
  WriteRegistryDword(entries.other, u"Contexts", 0);  // does not count against Save
  count(WriteRegistryDword(entries.own, u"Contexts",
                           state.GetIEContextMenu() ? kMenuContextsActive : 0));
  if (state.GetOSName() == u"8") {
    count(WriteRegistryString(kSpellerKey, u"CLSID",
                              state.GetAppSpellCheck() ? kSpellerClsid : u"0"));
  }
  return ok;
}

void CAppState::SetWordAddinEnabled(bool enabled) {
  SwitchAddin(*this, kWordAddinKey, enabled, &CAppState::StoreWordAddinEnabled);
}

void CAppState::SetOutlookAddinEnabled(bool enabled) {
  SwitchAddin(*this, kOutlookAddinKey, enabled, &CAppState::StoreOutlookAddinEnabled);
}

void CAppState::SetIEContextMenu(bool enabled) {
  StoreIEVersion(ReadIEMajor());
  if (!IsMenuVersion(GetIEVersion())) return;
  StoreIEContextMenu(enabled);
  const std::u16string script = ContextMenuScriptAddress(GetProgramFolder());
  WriteRegistryString(kEnglishMenuKey, u"", script);
  WriteRegistryString(kLithuanianMenuKey, u"", script);
  const MenuEntries entries = EntriesForWriting();
  WriteRegistryDword(entries.other, u"Contexts", 0);
  WriteRegistryDword(entries.own, u"Contexts", enabled ? kMenuContextsActive : 0);
}

}  // namespace Lexiscope
