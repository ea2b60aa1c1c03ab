#include "lexiscope/engine/integration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "lexiscope/engine/autostart.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"
#include "tools/reg/regfile.h"

namespace Lexiscope {
namespace {

using Ondrix::RegRoot;
using Ondrix::Testing::ScopedRegistry;
using Ondrix::Testing::TempDir;

std::string U8(std::u16string_view text) { return Ondrix::Utf16ToUtf8(text); }

// Seeds the registry from REGEDIT4 lines, as tools/reg imports them.
void Import(const std::string& text) {
  Ondrix::RegFileOps ops;
  std::string error;
  ASSERT_TRUE(Ondrix::ParseRegFile("REGEDIT4\n\n" + text, &ops, &error)) << error;
  ASSERT_TRUE(Ondrix::ApplyRegFile(ops, &error)) << error;
}

const std::string kMenu = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\MenuExt\\";
const std::string kEnglish = kMenu + "Translate with Ondrixo Deskaras";
const std::string kLithuanian = kMenu + "Versk naudodamas „Ondrixės Deskarą“";

std::string IE(const std::string& version) {
  return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer]\n\"svcVersion\"=\"" +
         version + "\"\n";
}

std::string MenuEntry(const std::string& key, int contexts, const std::string& script) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", contexts);
  return "[" + key + "]\n@=\"" + script + "\"\n\"Contexts\"=dword:" + hex + "\n";
}

std::string ProductLanguage(int id) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", id);
  return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ondrix\\Ondrixo Deskaras]\n\"CurrentResources\"=dword:" +
         std::string(hex) + "\n";
}

// -1 when the value cannot be read.
int64_t Dword(std::u16string_view key, std::u16string_view name) {
  DWORD value = 0;
  if (ReadRegistryDword(RegRoot::CurrentUser, key, name, &value) != kRegistryOk) return -1;
  return value;
}

std::string Text(std::u16string_view key, std::u16string_view name = u"") {
  std::u16string value = u"<missing>";
  ReadRegistryString(RegRoot::CurrentUser, key, name, &value);
  return U8(value);
}

// A file with a DOS header and a PE header of the given machine.
std::string PeBytes(uint16_t machine, uint32_t peOffset = 0x80) {
  std::string bytes(peOffset + 24, '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  for (int i = 0; i < 4; ++i) bytes[0x3C + i] = static_cast<char>(peOffset >> (8 * i));
  bytes.replace(peOffset, 4, std::string("PE\0\0", 4));
  bytes[peOffset + 4] = static_cast<char>(machine & 0xFF);
  bytes[peOffset + 5] = static_cast<char>(machine >> 8);
  return bytes;
}

class IntegrationTest : public ::testing::Test {
 protected:
  std::unique_ptr<CAppState> Load() {
    auto state = std::make_unique<CAppState>(std::make_shared<OfficeIntegration>());
    EXPECT_FALSE(state->GetSettingsChanged()) << "reading the integration changes no setting";
    state->SetProgramFolder(u"/opt/lexiscope/");
    return state;
  }

  std::string WritePe(const std::string& name, const std::string& bytes) {
    const auto path = dir_.Path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  static std::string WordAppPath(const std::string& path) {
    return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App "
           "Paths\\Winword.exe]\n@=\"" +
           path + "\"\n";
  }

  ScopedRegistry registry_;
  TempDir dir_;
  Testing::ScopedRecordingShell shell_;
};

TEST_F(IntegrationTest, VersionProbes) {
  int major = -1;
  int minor = -1;
  EXPECT_FALSE(GetIEVersion(&major, &minor));
  Import(IE("9.11.9600.0"));
  ASSERT_TRUE(GetIEVersion(&major, &minor));
  EXPECT_EQ(major, 9);
  EXPECT_EQ(minor, 11);
  // More than 100 bytes do not fit: "Version" is read instead.
  Import(IE(std::string(60, '1') + ".0") +
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer]\n\"Version\"=\"7.0.1\"\n");
  ASSERT_TRUE(GetIEVersion(&major, &minor));
  EXPECT_EQ(major, 7);
  Import(IE("11") +
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer]\n\"Version\"=-\n");
  EXPECT_FALSE(GetIEVersion(&major, &minor));

  const struct {
    const char16_t* text;
    bool ok;
    int major, minor;
  } rows[] = {{u"11.0", true, 11, 0},  {u"9.11", true, 9, 0}, {u"10.2.3", true, 10, 2},
              {u"x.y.z", true, 0, 0},  {u"8", false, 0, 0},   {u"", false, 0, 0},
              {u" 8.07.1", true, 8, 7}};
  for (const auto& row : rows) {
    SCOPED_TRACE(U8(row.text));
    major = minor = -1;
    EXPECT_EQ(ParseIEVersion(row.text, &major, &minor), row.ok);
    if (row.ok) {
      EXPECT_EQ(std::make_pair(major, minor), std::make_pair(row.major, row.minor));
    }
  }

  EXPECT_EQ(GetProgIdVersion(u"Word.Application"), u"");
  Import(
      "[HKEY_LOCAL_MACHINE\\Software\\Classes\\Word.Application\\CurVer]\n"
      "@=\"Word.Application.16\"\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Classes\\Outlook.Application\\CurVer]\n@=\"Outlook\"\n");
  EXPECT_EQ(GetProgIdVersion(u"Word.Application"), u"16");
  EXPECT_EQ(GetProgIdVersion(u"Outlook.Application"), u"Outlook");
  Import(
      "[HKEY_CURRENT_USER\\Software\\Classes\\Word.Application\\CurVer]\n"
      "@=\"Word.Application.14\"\n");
  EXPECT_EQ(GetProgIdVersion(u"Word.Application"), u"14") << "the user's classes come first";

  EXPECT_EQ(GetOfficeUILanguage(u"16", 32, 64), 1033u);
  Import(
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\Office\\16.0\\Common\\"
      "LanguageResources]\n\"SKULanguage\"=dword:00000426\n");
  EXPECT_EQ(GetOfficeUILanguage(u"16", 64, 32), 1062u);
  EXPECT_EQ(GetOfficeUILanguage(u"16", 64, 64), 1033u);
  Import(
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\16.0\\Common\\LanguageResources]\n"
      "\"SKULanguage\"=dword:00000419\n");
  EXPECT_EQ(GetOfficeUILanguage(u"16", 32, 64), 1049u);
  Import(
      "[HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Office\\16.0\\Common\\LanguageResources]\n"
      "\"UILanguage\"=dword:00000427\n");
  EXPECT_EQ(GetOfficeUILanguage(u"16", 64, 32), 1063u);
}

TEST_F(IntegrationTest, WordBitnessFromThePeHeader) {
  EXPECT_EQ(GetWordBitness(), 0);
  const struct {
    const char* name;
    std::string file;  // empty: no file
    int bits;
  } rows[] = {
      {"amd64", PeBytes(0x8664), 64},
      {"arm64", PeBytes(0xAA64), 64},
      {"i386", PeBytes(0x014C), 32},
      {"missing", "", 32},
      {"not MZ", "ZM" + PeBytes(0x8664).substr(2), 32},
      {"offset past the end", PeBytes(0x8664).substr(0, 0x84), 32},
      {"offset huge",
       [] {
         std::string b = PeBytes(0x8664);
         b[0x3F] = '\xFF';
         return b;
       }(),
       32},
      {"short", "MZ", 32},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = (dir_.Path() / row.name).string();
    if (!row.file.empty()) WritePe(row.name, row.file);
    Import(WordAppPath(path));
    EXPECT_EQ(GetWordBitness(), row.bits);
    EXPECT_EQ(ExecutableBitnessOfBytes(row.file), row.bits);
  }
  EXPECT_EQ(ExecutableBitness(dir_.Path().string()), 32) << "a folder";
}

TEST_F(IntegrationTest, AddinFlagsAndTheirSetters) {
  auto fresh = Load();
  EXPECT_TRUE(fresh->GetWordAddinEnabled()) << "registered nowhere counts as on";
  EXPECT_TRUE(fresh->GetOutlookAddinEnabled());
  fresh->SetWordAddinEnabled(false);
  EXPECT_TRUE(fresh->GetWordAddinEnabled());
  EXPECT_EQ(Dword(kWordAddinKey, u"LoadBehavior"), 3);

  Import(
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\Outlook\\Addins\\"
      "OXTranslAddIn-Outlook.Connect]\n\"LoadBehavior\"=dword:00000002\n");
  auto state = Load();
  EXPECT_TRUE(state->GetWordAddinEnabled());
  EXPECT_FALSE(state->GetOutlookAddinEnabled());
  state->SetOutlookAddinEnabled(true);
  EXPECT_EQ(Dword(kOutlookAddinKey, u"LoadBehavior"), 3);
  state->SetWordAddinEnabled(false);
  EXPECT_FALSE(state->GetWordAddinEnabled());
  EXPECT_EQ(Dword(kWordAddinKey, u"LoadBehavior"), 2);
  EXPECT_FALSE(Load()->GetWordAddinEnabled());
}

TEST_F(IntegrationTest, LoadReconcilesTheContextMenuEntriesOnlyForIE8To10) {
  const std::string own = "res://own/LexiscopeBHO.dll/201";
  const std::string other = "res://other/LexiscopeBHO.dll/201";
  const struct {
    const char* name;
    std::string seeds;
    bool flag;
    int english, lithuanian;  // Contexts afterwards
    std::string englishScript;
  } rows[] = {
      {"IE 9, English 0, Lithuanian 17", IE("9.11.1"), true, 17, 0, other},
      {"IE 9, both 17", IE("9.0"), true, 17, 0, own},
      {"IE 9, English 17 only", IE("9.0"), true, 17, 0, own},
      {"IE 9, both 0", IE("9.0"), false, 0, 0, own},
      {"IE 10, English 1033", IE("10.0") + ProductLanguage(1033), true, 17, 0, other},
      {"IE 8, Lithuanian 1063 own", IE("8.0") + ProductLanguage(1063), true, 0, 17, own},
      {"IE 9, 1049 skipped", IE("9.0") + ProductLanguage(1049), false, 0, 17, own},
      {"IE 7 untouched", IE("7.0"), false, 0, 17, own},
      {"IE 11 untouched", IE("11.0"), false, 0, 17, own},
  };
  // English, Lithuanian Contexts before, per row.
  const std::pair<int, int> before[] = {{0, 17}, {17, 17}, {17, 0}, {0, 0}, {0, 17},
                                        {0, 17}, {0, 17},  {0, 17}, {0, 17}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& row = rows[i];
    SCOPED_TRACE(row.name);
    ScopedRegistry registry;
    Import(row.seeds + MenuEntry(kEnglish, before[i].first, own) +
           MenuEntry(kLithuanian, before[i].second, other));
    auto state = Load();
    EXPECT_EQ(state->GetIEContextMenu(), row.flag);
    EXPECT_EQ(Dword(kEnglishMenuKey, u"Contexts"), row.english);
    EXPECT_EQ(Dword(kLithuanianMenuKey, u"Contexts"), row.lithuanian);
    EXPECT_EQ(Text(kEnglishMenuKey), row.englishScript);
    EXPECT_EQ(Text(kLithuanianMenuKey), other);
  }
}

TEST_F(IntegrationTest, SetIEContextMenuWritesOnlyForIE8To10) {
  for (const char* version : {"7.0", "11.0"}) {
    SCOPED_TRACE(version);
    ScopedRegistry registry;
    Import(IE(version));
    auto state = Load();
    state->SetIEContextMenu(true);
    EXPECT_FALSE(state->GetIEContextMenu());
    EXPECT_EQ(Dword(kEnglishMenuKey, u"Contexts"), -1);
    EXPECT_EQ(Text(kEnglishMenuKey), "<missing>");
  }
  Import(IE("9.0") + ProductLanguage(1062));
  auto state = Load();
  state->SetIEContextMenu(true);
  EXPECT_TRUE(state->GetIEContextMenu());
  EXPECT_EQ(Text(kEnglishMenuKey), "res:///opt/lexiscope/LexiscopeBHO.dll/201");
  EXPECT_EQ(Text(kLithuanianMenuKey), "res:///opt/lexiscope/LexiscopeBHO.dll/201");
  EXPECT_EQ(Dword(kLithuanianMenuKey, u"Contexts"), 17);
  EXPECT_EQ(Dword(kEnglishMenuKey, u"Contexts"), 0);
  state->SetIEContextMenu(false);
  EXPECT_EQ(Dword(kLithuanianMenuKey, u"Contexts"), 0);
}

// Fails every write of one value name under one key.
class FailingStore : public SettingsStore {
 public:
  FailingStore(std::u16string_view key, std::u16string_view name) : key_(key), name_(name) {}
  bool Query(RegRoot root, std::u16string_view subkey, std::u16string_view name, DWORD* type,
             std::vector<uint8_t>* data) override {
    return platform_.Query(root, subkey, name, type, data);
  }
  bool WriteString(std::u16string_view subkey, std::u16string_view name,
                   std::u16string_view text) override {
    return !Fails(subkey, name) && platform_.WriteString(subkey, name, text);
  }
  bool WriteDword(std::u16string_view subkey, std::u16string_view name, DWORD value) override {
    return !Fails(subkey, name) && platform_.WriteDword(subkey, name, value);
  }

 private:
  bool Fails(std::u16string_view subkey, std::u16string_view name) const {
    return subkey == key_ && name == name_;
  }
  std::u16string key_;
  std::u16string name_;
  SettingsStore& platform_ = CurrentSettingsStore();
};

TEST_F(IntegrationTest, SaveWritesAddinsAndBothEntriesAndCountsOnlyTheOwnOne) {
  Import(ProductLanguage(1049));
  auto state = Load();
  state->StoreIEContextMenu(true);
  state->StoreOutlookAddinEnabled(false);
  state->SetAppSpellCheck(true);
  EXPECT_TRUE(state->Save());
  EXPECT_EQ(Dword(kEnglishMenuKey, u"Contexts"), 17) << "1049: English is own";
  EXPECT_EQ(Dword(kLithuanianMenuKey, u"Contexts"), 0);
  EXPECT_EQ(Dword(kWordAddinKey, u"LoadBehavior"), 3);
  EXPECT_EQ(Dword(kOutlookAddinKey, u"LoadBehavior"), 2);
  EXPECT_EQ(Text(kSpellerKey, u"CLSID"), "<missing>") << "no Windows 8 here";

  state->SetOSName(u"8");
  EXPECT_TRUE(state->Save());
  EXPECT_EQ(Text(kSpellerKey, u"CLSID"), U8(kSpellerClsid));

  {
    FailingStore store(kLithuanianMenuKey, u"Contexts");
    SetSettingsStore(&store);
    EXPECT_TRUE(state->Save());
    SetSettingsStore(nullptr);
  }
  {
    FailingStore store(kEnglishMenuKey, u"Contexts");
    SetSettingsStore(&store);
    EXPECT_FALSE(state->Save());
    SetSettingsStore(nullptr);
  }
}

TEST_F(IntegrationTest, WordTemplatesFollowOfficeLanguageAndVersion) {
  const std::string word64 = WritePe("winword64.exe", PeBytes(0x8664));
  const struct {
    const char* name;
    std::string seeds;
    std::string version;
    std::string file;  // empty: nothing written
  } rows[] = {
      {"Word 16, UI 1063",
       WordAppPath(word64) +
           "[HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Office\\16.0\\Common\\LanguageResources]\n"
           "\"UILanguage\"=dword:00000427\n",
       "16", "Ondrix_Template_1063_15.xml"},
      {"Word 14, UI 1049",
       WordAppPath(word64) +
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\14.0\\Common\\LanguageResources]\n"
           "\"SKULanguage\"=dword:00000419\n",
       "14", "Ondrix_Template_1033.xml"},
      {"Word 12, UI 1062",
       WordAppPath(word64) +
           "[HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Office\\12.0\\Common\\LanguageResources]\n"
           "\"UILanguage\"=dword:00000426\n",
       "12", "Ondrix_Template_1062.xml"},
      {"Word 15 without a language", WordAppPath(word64), "15", "Ondrix_Template_1033_15.xml"},
      {"no App Paths", "", "16", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedRegistry registry;
    Import(row.seeds + "[HKEY_LOCAL_MACHINE\\Software\\Classes\\Word.Application\\CurVer]\n" +
           "@=\"Word.Application." + row.version + "\"\n");
    auto state = Load();
    EXPECT_FALSE(state->GetWordTemplates());
    state->SetWordTemplates(true);
    InstallWordTemplates(*state);
    const std::u16string provider = TemplateProviderKey(Ondrix::Utf8ToUtf16(row.version));
    EXPECT_EQ(Text(provider, u"ServiceURL"),
              row.file.empty() ? "<missing>" : "/opt/lexiscope/" + row.file);
    EXPECT_EQ(Load()->GetWordTemplates(), !row.file.empty());
  }

  // Switched off: the provider key goes, and the content key with everything below it.
  Import(WordAppPath(word64) +
         "[HKEY_LOCAL_MACHINE\\Software\\Classes\\Word.Application\\CurVer]\n"
         "@=\"Word.Application.16\"\n");
  auto state = Load();
  state->SetWordTemplates(true);
  InstallWordTemplates(*state);
  Import("[HKEY_CURRENT_USER\\" + U8(TemplateContentKey(u"16")) + "\\a\\b]\n\"x\"=\"y\"\n");
  state->SetWordTemplates(false);
  InstallWordTemplates(*state);
  Ondrix::RegKey key;
  EXPECT_EQ(Ondrix::RegKey::Open(RegRoot::CurrentUser, TemplateProviderKey(u"16"),
                                 Ondrix::RegAccess::Read, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Ondrix::RegKey::Open(RegRoot::CurrentUser, TemplateContentKey(u"16"),
                                 Ondrix::RegAccess::Read, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Ondrix::RegKey::Open(RegRoot::CurrentUser,
                                 u"Software\\Microsoft\\Office\\16.0\\Common\\Spotlight",
                                 Ondrix::RegAccess::Read, &key),
            ERROR_SUCCESS);
}

TEST_F(IntegrationTest, DeleteRegistryTreeAndBrowserCommands) {
  Import("[HKEY_CURRENT_USER\\Software\\T\\a\\b\\c]\n\"v\"=\"1\"\n");
  EXPECT_TRUE(DeleteRegistryTree(RegRoot::CurrentUser, u"Software\\T\\a"));
  EXPECT_TRUE(DeleteRegistryTree(RegRoot::CurrentUser, u"Software\\T\\a")) << "already gone";
  EXPECT_FALSE(DeleteRegistryTree(RegRoot::CurrentUser, u"")) << "never the whole hive";
  EXPECT_FALSE(DeleteRegistryTree(RegRoot::CurrentUser, std::u16string(261, u'k')));
  Ondrix::RegKey key;
  EXPECT_EQ(
      Ondrix::RegKey::Open(RegRoot::CurrentUser, u"Software\\T", Ondrix::RegAccess::Read, &key),
      ERROR_SUCCESS);

  EXPECT_EQ(GetFirefoxOpenCommand(), u"");
  EXPECT_EQ(GetChromeOpenCommand(), u"");
  Import(
      "[HKEY_LOCAL_MACHINE\\Software\\Clients\\StartMenuInternet\\FIREFOX.EXE\\shell\\open\\"
      "command]\n@=\"/usr/bin/firefox\"\n"
      "[HKEY_CURRENT_USER\\Software\\Clients\\StartMenuInternet\\Google Chrome\\shell\\open\\"
      "command]\n@=\"/usr/bin/chromium\"\n");
  EXPECT_EQ(GetFirefoxOpenCommand(), u"/usr/bin/firefox");
  EXPECT_EQ(GetChromeOpenCommand(), u"/usr/bin/chromium");
}

// The Exec key runs the program at its path whatever characters the path holds; the desktop
// unquotes it back to that path.
TEST(Autostart, TheEntryRunsTheProgramWithTheStartupOption) {
  const std::pair<const char*, const char*> rows[] = {
      {"/opt/lexiscope/lexiscope", R"(Exec="/opt/lexiscope/lexiscope" startup)"},
      {"/home/a b/lexiscope", R"(Exec="/home/a b/lexiscope" startup)"},
      {R"(/x/"$`\%/lexiscope)", R"(Exec="/x/\\"\\$\\`\\\\%%/lexiscope" startup)"},
  };
  for (const auto& [program, exec] : rows) {
    const std::string text = AutostartEntryText(program);
    EXPECT_EQ(text.rfind("[Desktop Entry]\nType=Application\n", 0), 0u) << text;
    EXPECT_NE(text.find(std::string("\n") + exec + "\n"), std::string::npos) << text;
  }
}

TEST(Autostart, TheEntryIsWrittenUnderTheConfigFolderAndRemoved) {
  Ondrix::Testing::TempDir config("lexiscope-config");
  const char* previous = std::getenv("XDG_CONFIG_HOME");
  const std::string kept = previous ? previous : "";
  setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  const std::filesystem::path entry = config.Path() / "autostart" / "lexiscope.desktop";
  EXPECT_EQ(AutostartEntryPath(), entry);

  std::string error;
  EXPECT_TRUE(SetAutostartEntry(true, &error)) << error;
  std::ifstream in(entry);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(" startup\n"), std::string::npos) << text;
  EXPECT_TRUE(SetAutostartEntry(false, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(entry));
  EXPECT_TRUE(SetAutostartEntry(false, &error)) << error;  // already gone

  // A folder where the entry should be: it cannot be replaced, and the failure says so.
  std::filesystem::create_directories(entry);
  EXPECT_FALSE(SetAutostartEntry(true, &error));
  EXPECT_FALSE(error.empty());

  if (previous) {
    setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace Lexiscope
