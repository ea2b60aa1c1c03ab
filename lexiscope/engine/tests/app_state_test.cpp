#include "lexiscope/engine/app_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "common/md5.h"
#include "common/secrets.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

using Ondrix::REG_DWORD;
using Ondrix::REG_SZ;
using Ondrix::RegRoot;
using Ondrix::Testing::DwordBytes;
using Ondrix::Testing::RegistrySeed;
using Ondrix::Testing::ScopedRegistry;
using Ondrix::Testing::SeedRegistry;
using Ondrix::Testing::SzBytes;

constexpr bool kMachine = true;
constexpr bool kUser = false;
const std::u16string kKey(kSettingsKey);

TEST(CAppState, FreshUserGetsTheInitialValues) {
  ScopedRegistry registry;
  CAppState state;
  EXPECT_TRUE(state.GetLaunchOnStartUp());
  EXPECT_TRUE(state.GetHKEnabled());
  EXPECT_TRUE(state.GetAutoTransl());
  EXPECT_TRUE(state.GetSaveHistory());
  EXPECT_EQ(state.GetHKFlags(), 6);
  EXPECT_EQ(state.GetHKVirtualKey(), 84);
  EXPECT_FALSE(state.GetDefaultViewPinned());
  EXPECT_TRUE(state.GetCompactViewPinned());
  EXPECT_FALSE(state.GetIEContextMenu());
  EXPECT_FALSE(state.GetWordAddinEnabled());
  EXPECT_FALSE(state.GetOutlookAddinEnabled());
  EXPECT_FALSE(state.GetShowNextResults());
  EXPECT_EQ(state.GetCompactViewZoom(), 0.0);
  EXPECT_EQ(state.GetDefaultViewZoom(), 0.0);
  EXPECT_FALSE(state.IsMTEnabled());
  EXPECT_EQ(state.GetFontSize(), 70);
  EXPECT_EQ(state.GetScreenDpi(), 96);
  EXPECT_EQ(state.GetIEVersion(), 0);
  EXPECT_TRUE(state.GetContextEnabled());
  EXPECT_TRUE(state.GetOnlDicEnabled());
  EXPECT_FALSE(state.GetAppSpellCheck());
  EXPECT_FALSE(state.GetWordTemplates());
  EXPECT_FALSE(state.GetDocumentTranslation());
  EXPECT_EQ(state.GetZoomScale(), u"0");
  EXPECT_EQ(state.GetResourceLibraryName(), u"LexiscopeRes.txt");
  for (const std::u16string& text :
       {state.GetDefaultLanguage(), state.GetDefaultProfile(), state.GetActiveView(),
        state.GetProductName(),     state.GetProductType(),    state.GetQdrUrl(),
        state.GetReportUrl(),       state.GetProgramFolder(),  state.GetUserDataFolder(),
        state.GetLocalDataFolder(), state.GetProductSaasId(),  state.GetContextServiceUrl(),
        state.GetLanguageApiUrl(),  state.GetOCRApiUrl(),      state.GetMTPageUrl(),
        state.GetSwitcherKey(),     state.GetOSName(),         state.GetDocumentStatus(),
        state.GetOCRStatus(),       state.GetMTSystems(),      state.GetOnlineDictionarySystems(),
        state.GetHolidayDate(),     state.GetHolidayNames(),   state.GetOutlookVersion(),
        state.GetCurrentProfile(),  state.GetMTProfile()}) {
    EXPECT_EQ(text, u"");
  }
  EXPECT_FALSE(state.GetSettingsChanged());
  EXPECT_EQ(state.GetResourcePageUrl352(), u"");
  EXPECT_EQ(state.GetResourcePageUrl487(), u"");
}

TEST(CAppState, SetHotKeyFromTextTable) {
  ScopedRegistry registry;
  struct Row {
    std::u16string text;
    int32_t flags;
    int32_t key;
  };
  const Row rows[] = {
      {u"Ctrl+Shift+T", 6, 84}, {u"ctrl+ALT+t", 3, 116}, {u"Ctrl+Shift", 6, 0}, {u"", 0, 0},
      {u"A+B", 0, 66},          {u"Ctrl++", 2, 0},
  };
  for (const Row& row : rows) {
    CAppState state;
    state.SetHotKeyFromText(row.text);
    EXPECT_EQ(state.GetHKFlags(), row.flags) << Ondrix::Testing::Units(row.text);
    EXPECT_EQ(state.GetHKVirtualKey(), row.key) << Ondrix::Testing::Units(row.text);
    EXPECT_EQ(state.GetSettingsChanged(), row.flags != 6 || row.key != 84);
  }
}

TEST(CAppState, LoadTable) {
  struct Row {
    const char* name;
    std::vector<RegistrySeed> seeds;
    std::function<void(CAppState&)> check;
  };
  const std::vector<Row> rows = {
      {"machine-only value is used, and saved for the user",
       {RegistrySeed(kMachine, kKey, u"FontSize", REG_DWORD, DwordBytes(80))},
       [](CAppState& state) {
         EXPECT_EQ(state.GetFontSize(), 80);
         EXPECT_TRUE(state.Save());
         DWORD saved = 0;
         EXPECT_EQ(ReadRegistryDword(RegRoot::CurrentUser, kKey, u"FontSize", &saved), kRegistryOk);
         EXPECT_EQ(saved, 80u);
       }},
      {"user value wins",
       {RegistrySeed(kMachine, kKey, u"HK_Flags", REG_DWORD, DwordBytes(3)),
        RegistrySeed(kUser, kKey, u"HK_Flags", REG_DWORD, DwordBytes(5))},
       [](CAppState& state) { EXPECT_EQ(state.GetHKFlags(), 5); }},
      {"zero-byte zoom scale stays empty",
       {RegistrySeed(kUser, kKey, u"ZoomScale", REG_SZ, {})},
       [](CAppState& state) { EXPECT_EQ(state.GetZoomScale(), u""); }},
      {"one-byte active view reads as empty",
       {RegistrySeed(kUser, kKey, u"ActiveView", REG_SZ, {0x63})},
       [](CAppState& state) { EXPECT_EQ(state.GetActiveView(), u""); }},
      {"flags are nonzero = true",
       {RegistrySeed(kUser, kKey, u"LaunchOnStartUp", REG_DWORD, DwordBytes(0)),
        RegistrySeed(kUser, kKey, u"DefaultViewPinned", REG_DWORD, DwordBytes(7)),
        RegistrySeed(kUser, kKey, u"MTEnabled", REG_DWORD, DwordBytes(1))},
       [](CAppState& state) {
         EXPECT_FALSE(state.GetLaunchOnStartUp());
         EXPECT_TRUE(state.GetDefaultViewPinned());
         EXPECT_TRUE(state.IsMTEnabled());
       }},
      {"a short dword keeps the default",
       {RegistrySeed(kUser, kKey, u"HK_VirtualKey", REG_DWORD, {65, 0})},
       [](CAppState& state) { EXPECT_EQ(state.GetHKVirtualKey(), 84); }},
      {"zoom scale string",
       {RegistrySeed(kUser, kKey, u"ZoomScale", REG_SZ, SzBytes(u"20"))},
       [](CAppState& state) { EXPECT_EQ(state.GetZoomScale(), u"20"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedRegistry registry;
    for (const RegistrySeed& seed : row.seeds) SeedRegistry({seed});
    CAppState state;
    row.check(state);
  }
}

std::u16string Signed(const std::u16string& data, const std::u16string& salt) {
  std::u16string digest;
  Ondrix::MD5HexOfString(data + salt, &digest);
  return data + u"|" + digest;
}

TEST(CAppState, SignedValuesAtStart) {
  ScopedRegistry registry;
  SeedRegistry(
      {RegistrySeed(kUser, std::u16string(Ondrix::kSecretsKey), u"SignedValueSalt", REG_SZ,
                    SzBytes(u"testsalt")),
       RegistrySeed(kUser, kKey, u"Report", REG_SZ, SzBytes(Signed(u"http://x", u"testsalt")))});
  CAppState state;
  EXPECT_EQ(state.GetReportUrl(), u"http://x");
  EXPECT_EQ(state.GetMTServiceUrl(), kBuiltInMTServiceUrl);
  // Computed once per run: a valid value written later counts only at the next start.
  ASSERT_EQ(WriteRegistryString(kKey, u"MTServiceUrl",
                                Signed(u"https://mt.example.invalid", u"testsalt")),
            kRegistryOk);
  EXPECT_EQ(state.GetMTServiceUrl(), kBuiltInMTServiceUrl);
  CAppState next;
  EXPECT_EQ(next.GetMTServiceUrl(), u"https://mt.example.invalid");
}

// Fails the one write of the given value name; passes everything else to the registry.
class FailingStore : public SettingsStore {
 public:
  explicit FailingStore(std::u16string failing) : failing_(std::move(failing)) {}
  bool Query(RegRoot root, std::u16string_view subkey, std::u16string_view name, DWORD* type,
             std::vector<uint8_t>* data) override {
    return platform_.Query(root, subkey, name, type, data);
  }
  bool WriteString(std::u16string_view subkey, std::u16string_view name,
                   std::u16string_view text) override {
    return name != failing_ && platform_.WriteString(subkey, name, text);
  }
  bool WriteDword(std::u16string_view subkey, std::u16string_view name, DWORD value) override {
    return name != failing_ && platform_.WriteDword(subkey, name, value);
  }

 private:
  std::u16string failing_;
  SettingsStore& platform_ = CurrentSettingsStore();
};

TEST(CAppState, SaveGoesOnAfterAFailedWriteAndReportsIt) {
  ScopedRegistry registry;
  CAppState state;
  state.SetFontSize(90);
  ASSERT_TRUE(state.GetSettingsChanged());
  FailingStore store(u"AutoTransl");
  SetSettingsStore(&store);
  Testing::ScopedEventLogCapture log;
  const bool saved = state.Save();
  SetSettingsStore(nullptr);
  EXPECT_FALSE(saved);
  // Logged, and still marked as changed for the next save.
  EXPECT_EQ(log.Entries(), std::vector<std::u16string>{std::u16string(kSettingsNotSavedEvent)});
  EXPECT_TRUE(state.GetSettingsChanged());

  const char16_t* written[] = {u"LaunchOnStartUp",   u"SaveHistory",       u"HK_Enabled",
                               u"OnlDic_Enabled",    u"HK_Flags",          u"HK_VirtualKey",
                               u"CompactViewPinned", u"DefaultViewPinned", u"FontSize",
                               u"MTEnabled"};
  for (const char16_t* name : written) {
    DWORD value = 0;
    EXPECT_EQ(ReadRegistryDword(RegRoot::CurrentUser, kKey, name, &value), kRegistryOk)
        << Ondrix::Testing::Units(name);
  }
  DWORD value = 0;
  EXPECT_EQ(ReadRegistryDword(RegRoot::CurrentUser, kKey, u"AutoTransl", &value), kRegistryFailed);
  std::u16string zoom;
  EXPECT_EQ(ReadRegistryString(RegRoot::CurrentUser, kKey, u"ZoomScale", &zoom), kRegistryOk);
  EXPECT_EQ(zoom, u"0");
  EXPECT_EQ(ReadRegistryDword(RegRoot::CurrentUser, kKey, u"FontSize", &value), kRegistryOk);
  EXPECT_EQ(value, 90u);

  // The next save, with the registry writable again, writes what was missed.
  state.SetAutoTransl(false);
  EXPECT_TRUE(state.Save());
  EXPECT_FALSE(state.GetSettingsChanged());
  EXPECT_EQ(ReadRegistryDword(RegRoot::CurrentUser, kKey, u"AutoTransl", &value), kRegistryOk);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(CAppState, InitFoldersUsesTheUsersFolders) {
  ScopedRegistry registry;
  Ondrix::Testing::TempDir home;
  const auto config = home.Path() / "config";
  std::filesystem::create_directories(config);
  {
    std::ofstream dirs(config / "user-dirs.dirs");
    dirs << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenti\"\n";
  }
  Ondrix::Testing::ScopedEnvironment env;
  env.Set("HOME", home.Path().string());
  env.Set("XDG_DATA_HOME", (home.Path() / "data").string());
  env.Set("XDG_CONFIG_HOME", config.string());
  unsetenv("XDG_DOCUMENTS_DIR");

  CAppState state;
  EXPECT_EQ(state.InitFolders(), 0);
  const std::string root = home.Path().string();
  EXPECT_EQ(Ondrix::Utf16ToUtf8(state.GetUserDataFolder()), root + "/Dokumenti/");
  EXPECT_EQ(Ondrix::Utf16ToUtf8(state.GetLocalDataFolder()), root + "/data/ondrix/Lexiscope/");
  EXPECT_TRUE(std::filesystem::is_directory(home.Path() / "data/ondrix/Lexiscope"));
  const std::u16string program = state.GetProgramFolder();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.back(), u'/');

  state.SetProgramFolder(u"/opt/elsewhere");
  EXPECT_EQ(state.GetProgramFolder(), u"/opt/elsewhere/");
}

TEST(CAppState, SetZoomScaleAppliesTheZoomAfterLeavingTheLock) {
  ScopedRegistry registry;
  Testing::ScopedRecordingShell shell;
  CAppState state;
  bool lockFree = false;
  std::thread reader;
  std::promise<void> done;
  shell->SetObserver([&](const std::string& line) {
    // Another thread can take the settings lock while the zoom is applied.
    reader = std::thread([&] {
      state.GetZoomScale();
      done.set_value();
    });
    lockFree = done.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  });
  state.SetZoomScale(u"120");
  reader.join();
  shell->SetObserver(nullptr);
  EXPECT_EQ(state.GetZoomScale(), u"120");
  EXPECT_EQ(shell->Lines(), std::vector<std::string>{"{\"zoom\":\"120\"}"});
  EXPECT_TRUE(lockFree);
}

}  // namespace
}  // namespace Lexiscope
