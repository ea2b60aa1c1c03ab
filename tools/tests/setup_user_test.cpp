// The sample set-up as `make run` makes it: the setup script over the built programs, then the
// profiles it imported, used as the browser uses them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/guids.h"
#include "common/handshake.h"
#include "common/interfaces.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/testing/test_support.h"

namespace {

using namespace Ondrix::Testing;
using Ondrix::BStr;
using Ondrix::ComPtr;

constexpr char16_t kProfiles[] = u"Software\\Ondrix\\Dictionaries";
constexpr ULONG kBaseForms = 1;

class SetupUser : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string out;
    ASSERT_EQ(RunProgram((SourceDir() / "scripts" / "setup-user").string(),
                         {BinDir().string(), "--no-start"}, &out),
              0)
        << out;
  }

  ScopedRegistry registry_;
  ComApartment apartment_;
};

// A profile key is "<from>-<to>": the language values must say the same, or lookups use the
// wrong code page and morphology and user dictionaries are filed under another key.
TEST_F(SetupUser, ProfileLanguagesAgreeWithTheirKeys) {
  Ondrix::RegKey profiles;
  ASSERT_EQ(Ondrix::RegKey::Open(Ondrix::RegRoot::CurrentUser, kProfiles, Ondrix::RegAccess::Read,
                                 &profiles),
            ERROR_SUCCESS);
  int seen = 0;
  std::u16string name;
  for (DWORD i = 0; profiles.EnumKey(i, &name) == ERROR_SUCCESS; ++i, ++seen) {
    Ondrix::RegKey profile;
    ASSERT_EQ(
        Ondrix::RegKey::Open(Ondrix::RegRoot::CurrentUser, std::u16string(kProfiles) + u"\\" + name,
                             Ondrix::RegAccess::Read, &profile),
        ERROR_SUCCESS);
    DWORD from = 0;
    DWORD to = 0;
    EXPECT_EQ(profile.QueryDword(u"FromLanguage", &from), ERROR_SUCCESS);
    EXPECT_EQ(profile.QueryDword(u"ToLanguage", &to), ERROR_SUCCESS);
    EXPECT_EQ(Ondrix::Utf16ToUtf8(name), std::to_string(from) + "-" + std::to_string(to));
  }
  EXPECT_EQ(seen, 2);
}

TEST_F(SetupUser, LatvianLookupShowsTheBaseForm) {
  ComPtr<IDictionaryManager2> dictionaries;
  ASSERT_EQ(CoCreateInstance(CLSID_OXDictionaryDicManager, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IDictionaryManager2, dictionaries.PutVoid()),
            S_OK);
  ComPtr<IProfileManager2> profile;
  ASSERT_EQ(CoCreateInstance(CLSID_OXDictionaryProfileManager, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IProfileManager2, profile.PutVoid()),
            S_OK);
  ComPtr<IDictionaryReader2> reader;
  ASSERT_EQ(profile.As(IID_IDictionaryReader2, &reader), S_OK);
  ASSERT_EQ(profile->SetDictionaryManager(dictionaries.Get()), S_OK);
  VARIANT_BOOL loaded = VARIANT_FALSE;
  ASSERT_EQ(profile->LoadProfile(BStr(u"1062-1033").Get(), &loaded), S_OK);
  ASSERT_EQ(loaded, VARIANT_TRUE);
  ASSERT_TRUE(Ondrix::PassHandshake(reader.Get()));

  BStr result;
  ASSERT_EQ(profile->LookupEx(BStr(u"vārdu").Get(), kBaseForms, result.Put()), S_OK);
  const std::string document = Ondrix::Utf16ToUtf8(result.Str());
  EXPECT_NE(document.find("from=\"1062\""), std::string::npos) << document;
  EXPECT_NE(document.find("type=\"baseform\" translated=\"vārds\""), std::string::npos) << document;
  EXPECT_NE(document.find("<title>vārds</title><transl nr=\"1\">word</transl>"), std::string::npos)
      << document;
}

// After set-up the grammar library finds the shipped lexicon and rules: gramhost on the
// README's example reports the agreement error with its suggestion and the capitalisation
// error.
TEST_F(SetupUser, TheGrammarCheckerFindsTheReadmeExample) {
  TempDir dir;
  const std::filesystem::path input = dir.Path() / "example.txt";
  std::ofstream(input, std::ios::binary) << "Tai gražus mergaitė.\nMes gyvename Mieste.\n";
  std::string out;
  ASSERT_EQ(
      RunProgram("gramhost",
                 {"--rules", (BinDir() / "grammar" / "gramrules.grm").string(), input.string()},
                 &out),
      0)
      << out;
  EXPECT_NE(out.find("entry 0 kind=0 start=4 length=15 text=\"Nesuderinta giminė\""),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("replacement=\"graži mergaitė\""), std::string::npos) << out;
  EXPECT_NE(out.find("entry 0 kind=0 start=13 length=6 text=\"Nereikalinga didžioji raidė\""),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("replacement=\"mieste\""), std::string::npos) << out;
}

}  // namespace
