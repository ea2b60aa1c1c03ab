// The profile manager over real and scripted readers created through an isolated registry:
// loading, the description document, dictionary states, titles, search and query items.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/guids.h"
#include "common/handshake.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/stop_request.h"
#include "platform/testing/test_support.h"
#include "vocatree/dictionary_registry.h"
#include "vocatree/managers.h"
#include "vocatree/tests/fake_morphology/fake_morphology.h"
#include "vocatree/tests/fake_reader/fake_reader.h"
#include "wordhold/tests/dictionary_fixtures.h"
#include "wordhold/tests/reader_fixture.h"

namespace {

using Ondrix::BStr;
using Ondrix::ComPtr;
using Ondrix::RegKey;
using Ondrix::RegRoot;
using namespace Ondrix::Testing;
using FakeReader::SearchReply;
using FakeReader::TitlesReply;

constexpr char16_t kMainHandler[] = u"{C1EB4D4D-70F1-44B6-931B-35B8F6A094FA}";
constexpr char16_t kUserCsvHandler[] = u"{790EC6C4-2820-455A-BA96-E42D0EC90ECE}";
constexpr char16_t kWebHandler[] = u"{F51CB682-6446-417C-82DE-9D89D7E31017}";

// One dictionary key of a seeded profile.
struct Dic {
  std::u16string id;
  std::u16string url;
  std::u16string handler;
  std::optional<DWORD> enabled = 1;
  bool notInTitleList = false;
};

std::u16string ProfilePath(std::u16string_view profile) {
  return std::u16string(kDictionariesRoot) + u"\\" + std::u16string(profile);
}

// The installer's records of a profile, in the machine hive.
void AddProfile(std::u16string_view name, DWORD from, DWORD to, const std::vector<Dic>& dics) {
  RegKey profile;
  ASSERT_EQ(RegKey::Create(RegRoot::LocalMachine, ProfilePath(name), &profile), ERROR_SUCCESS);
  ASSERT_EQ(profile.SetDword(u"FromLanguage", from), ERROR_SUCCESS);
  ASSERT_EQ(profile.SetDword(u"ToLanguage", to), ERROR_SUCCESS);
  for (const Dic& dic : dics) {
    RegKey key;
    ASSERT_EQ(profile.CreateSub(dic.id, &key), ERROR_SUCCESS);
    ASSERT_EQ(key.SetString(u"URL", dic.url), ERROR_SUCCESS);
    ASSERT_EQ(key.SetString(u"HandlerGUID", dic.handler), ERROR_SUCCESS);
    if (dic.enabled) {
      ASSERT_EQ(key.SetDword(u"Enabled", *dic.enabled), ERROR_SUCCESS);
    }
    if (dic.notInTitleList) {
      ASSERT_EQ(key.SetDword(u"NotInTitleList", 1), ERROR_SUCCESS);
    }
  }
}

std::u16string U16(const std::filesystem::path& path) { return Ondrix::Utf8ToUtf16(path.string()); }

// The profile manager as its two reader-side interfaces.
struct Manager {
  ComPtr<IProfileManager2> profile;
  ComPtr<IDictionaryReader2> reader;

  COXDictionaryProfileManager* Object() const {
    return static_cast<COXDictionaryProfileManager*>(profile.Get());
  }
};

Manager NewManager() {
  Manager m;
  EXPECT_EQ(Ondrix::CreateComObject<COXDictionaryProfileManager>(IID_IProfileManager2,
                                                                 m.profile.PutVoid()),
            S_OK);
  if (m.profile) {
    EXPECT_EQ(m.profile.As(IID_IDictionaryReader2, &m.reader), S_OK);
  }
  return m;
}

void Load(const Manager& m, std::u16string_view name) {
  VARIANT_BOOL loaded = VARIANT_FALSE;
  ASSERT_EQ(m.profile->LoadProfile(BStr(name).Get(), &loaded), S_OK);
  EXPECT_EQ(loaded, VARIANT_TRUE);
}

// A loaded profile whose manager has passed the handshake.
Manager LoadEnabled(std::u16string_view name) {
  Manager m = NewManager();
  Load(m, name);
  EXPECT_TRUE(Ondrix::PassHandshake(m.reader.Get()));
  return m;
}

std::u16string Description(const Manager& m) {
  BStr text;
  EXPECT_EQ(m.reader->GetDescription(text.Put()), S_OK);
  return text.Str();
}

// Stands for an out argument the callee must leave alone.
class Untouched {
 public:
  Untouched() : bstr_(SysAllocString(u"untouched")), original_(bstr_) {}
  ~Untouched() { SysFreeString(bstr_); }
  BSTR* Put() { return &bstr_; }
  bool Intact() const { return bstr_ == original_; }

 private:
  BSTR bstr_;
  BSTR original_;
};

class ProfileManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    readers_ = FakeReader::ResetState();
    ASSERT_NE(readers_, nullptr) << "the fake reader library did not load";
    ASSERT_EQ(CallDllRegisterServer("libwordhold.so"), S_OK);
    ASSERT_EQ(FakeReader::Register(), S_OK);
    ReaderTesting::StoreSuffix();
    fileKey_ = RandomKey();
    StoreFileKey(fileKey_);
  }

  // A Lithuanian-English main dictionary set; returns its location.
  std::u16string BuildMainSet() {
    const std::string source =
        "lcid\t1063\n"
        "description\t<resource id=\"d1\" type=\"main\" order=\"1\"><name>D1</name></resource>\n"
        "simple\tmedis\ttree\n"
        "simple\tnamas\thouse; home\n"
        "simple\tupė\triver\n";
    return Ondrix::Utf8ToUtf16(BuildSet(dir_.Path(), "d1", source, fileKey_));
  }

  // A user CSV dictionary with its description; returns the CSV path.
  std::u16string WriteUserCsv() {
    const auto csv = dir_.Path() / "u1.csv";
    std::ofstream(csv, std::ios::binary) << "\xEF\xBB\xBFword;translation;comment\r\n"
                                         << "vanduo;water;\r\nnamas;building;\r\n";
    std::ofstream(dir_.Path() / "u1.xml", std::ios::binary)
        << "<resource id=\"u1\" lang_from=\"1063\" lang_to=\"1033\" type=\"user\" "
           "name=\"mine\"><title>mine</title></resource>";
    return U16(csv);
  }

  // What a reader of the class bound to url describes itself as.
  static std::u16string ReaderDescription(const CLSID& clsid, std::u16string_view url) {
    ComPtr<IDictionaryReader2> reader = ReaderTesting::CreateEnabled(clsid);
    VARIANT_BOOL ready = VARIANT_FALSE;
    EXPECT_EQ(reader->Init(BStr(url).Get(), &ready), S_OK);
    EXPECT_EQ(ready, VARIANT_TRUE);
    BStr text;
    EXPECT_EQ(reader->GetDescription(text.Put()), S_OK);
    return text.Str();
  }

  // A scripted reader's script, by its location.
  FakeReaderScript& Script(const std::u16string& location) { return readers_->scripts[location]; }

  ScopedRegistry registry_;
  ComApartment apartment_;
  TempDir dir_;
  std::vector<uint8_t> fileKey_;
  FakeReaderState* readers_ = nullptr;
};

// ---- Loading and the description document ----

TEST_F(ProfileManagerTest, DescriptionListsTheLoadedDictionariesAndTheirStates) {
  const std::u16string set = BuildMainSet();
  const std::u16string csv = WriteUserCsv();
  AddProfile(u"1063-1033", 1063, 1033,
             {{u"bogus", set, u"{not a class id}"},
              {u"d1", set, kMainHandler},
              {u"ghost", set, u"{00000000-1111-2222-3333-444444444444}"},
              {u"refuser", set, FakeReader::kRefusingClsidText},
              {u"u1", csv, kUserCsvHandler, std::nullopt}});

  Manager m = NewManager();
  Load(m, u"1063-1033");
  EXPECT_EQ(readers_->refusingCreations, 1);
  EXPECT_EQ(readers_->refusingInits, 0) << "a refused reader is never initialised";

  Untouched before;
  EXPECT_EQ(m.reader->GetDescription(before.Put()), S_OK);
  EXPECT_TRUE(before.Intact()) << "gated until the manager's own Enable";

  BStr key;
  ASSERT_EQ(m.reader->GetSecurityKey(key.Put()), S_OK);
  ASSERT_EQ(key.Length(), 38u);
  EXPECT_EQ(key.View().front(), u'{');
  EXPECT_EQ(key.View().back(), u'}');
  EXPECT_EQ(key.Str(), Ondrix::ToUpperText(key.View())) << "upper-case hex";
  std::u16string answer;
  ASSERT_TRUE(Ondrix::HandshakeAnswer(key.View(), &answer));
  VARIANT_BOOL accepted = VARIANT_TRUE;
  ASSERT_EQ(m.reader->Enable(BStr(Ondrix::ToUpperText(answer)).Get(), &accepted), S_OK);
  EXPECT_EQ(accepted, VARIANT_FALSE) << "the answer in upper case fails";
  EXPECT_EQ(m.reader->GetDescription(before.Put()), S_OK);
  EXPECT_TRUE(before.Intact());
  ASSERT_EQ(m.reader->Enable(BStr(answer).Get(), &accepted), S_OK);
  EXPECT_EQ(accepted, VARIANT_TRUE);

  const std::u16string expected =
      u"<description>" + ReaderDescription(CLSID_OXDictionaryDataHandlerMain, set) +
      ReaderDescription(CLSID_OXDictionaryDataHandlerUserCSV, csv) +
      u"<states><resource id=\"d1\" enabled=\"1\"/><resource id=\"u1\" enabled=\"0\"/>"
      u"</states></description>";
  EXPECT_EQ(Description(m), expected);

  EXPECT_EQ(m.reader->GetDescription(nullptr), E_INVALIDARG);
}

TEST_F(ProfileManagerTest, SetDictionaryStateWritesOnlyLoadedIds) {
  const std::u16string set = BuildMainSet();
  const std::u16string csv = WriteUserCsv();
  AddProfile(u"1063-1033", 1063, 1033,
             {{u"d1", set, kMainHandler}, {u"u1", csv, kUserCsvHandler, std::nullopt}});
  Manager m = LoadEnabled(u"1063-1033");

  EXPECT_EQ(m.profile->SetDictionaryState(BStr(u"d1").Get(), 0), S_OK);
  EXPECT_EQ(m.profile->SetDictionaryState(BStr(u"u1").Get(), 7), S_OK);
  EXPECT_NE(Description(m).find(u"<states><resource id=\"d1\" enabled=\"0\"/>"
                                u"<resource id=\"u1\" enabled=\"1\"/></states>"),
            std::u16string::npos)
      << "seen without a reload";
  RegKey written;
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, ProfilePath(u"1063-1033\\d1"),
                         Ondrix::RegAccess::Read, &written),
            ERROR_SUCCESS);
  DWORD value = 1;
  EXPECT_EQ(written.QueryDword(u"Enabled", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, 0u);

  for (const std::u16string id : {u"nope", u"d1\\nope"}) {
    EXPECT_EQ(m.profile->SetDictionaryState(BStr(id).Get(), 1), S_OK) << Units(id);
    RegKey stray;
    EXPECT_NE(RegKey::Open(RegRoot::CurrentUser, ProfilePath(u"1063-1033\\" + id),
                           Ondrix::RegAccess::Read, &stray),
              ERROR_SUCCESS)
        << Units(id) << " left a key behind";
  }
  // Ids compare exactly, though the registry would take "D1" for the key of d1.
  EXPECT_EQ(m.profile->SetDictionaryState(BStr(u"D1").Get(), 1), S_OK);
  EXPECT_EQ(m.profile->SetDictionaryState(BStr(u"").Get(), 1), S_OK);
  EXPECT_EQ(m.profile->SetDictionaryState(nullptr, 1), S_OK);
  EXPECT_NE(Description(m).find(u"<resource id=\"d1\" enabled=\"0\"/>"), std::u16string::npos)
      << "another id's case or path does not reach d1";
}

TEST_F(ProfileManagerTest, ReaderRefusalsAndFailuresLeaveTheDictionaryOut) {
  Script(u"good").description = u"<resource id=\"good\" type=\"explan\"/>";
  Script(u"noinit").initSucceeds = false;
  Script(u"noinit").description = u"<resource id=\"noinit\"/>";
  AddProfile(u"1062-1033", 1062, 1033,
             {{u"a&b", u"good", FakeReader::kScriptedClsidText},
              {u"b", u"noinit", FakeReader::kScriptedClsidText},
              {u"c", u"", u""},
              {u"d", u"good", FakeReader::kRefusingClsidText, 0}});
  Manager m = LoadEnabled(u"1062-1033");
  EXPECT_EQ(Description(m),
            u"<description><resource id=\"good\" type=\"explan\"/><states>"
            u"<resource id=\"a&amp;b\" enabled=\"1\"/></states></description>");
  EXPECT_EQ(readers_->scriptedInits, 2);
  EXPECT_EQ(readers_->setProfileManagerCalls, 2) << "told even when Init failed";
}

TEST_F(ProfileManagerTest, ASecondLoadReplacesTheProfile) {
  Script(u"one").description = u"<resource id=\"one\"/>";
  Script(u"two").description = u"<resource id=\"two\"/>";
  AddProfile(u"1062-1033", 1062, 1033, {{u"one", u"one", FakeReader::kScriptedClsidText}});
  AddProfile(u"1033-1062", 1033, 1062, {{u"two", u"two", FakeReader::kScriptedClsidText, 0}});
  Manager m = LoadEnabled(u"1062-1033");
  BStr items;
  ASSERT_EQ(m.profile->ParseQueryString(BStr(u"Ābols").Get(), items.Put()), S_OK);
  EXPECT_EQ(items.Str(), u"1\tĀbols\tābols\tābols");

  Load(m, u"1033-1062");
  EXPECT_EQ(Description(m),
            u"<description><resource id=\"two\"/><states>"
            u"<resource id=\"two\" enabled=\"0\"/></states></description>");
  ASSERT_EQ(m.profile->ParseQueryString(BStr(u"Ābols").Get(), items.Put()), S_OK);
  EXPECT_EQ(items.Str(), u"1\tĀbols\tābols\tābols") << "the cache survives LoadProfile";

  Load(m, u"9999-9999");
  EXPECT_EQ(Description(m), u"<description><states></states></description>");
  ASSERT_EQ(m.profile->ParseQueryString(BStr(u"Foo-Bar").Get(), items.Put()), S_OK);
  EXPECT_EQ(items.Str(), u"2\tFoo-Bar\tFoo\tBar") << "language id 0: no case mapping";
}

TEST_F(ProfileManagerTest, TrivialAndArgumentChecks) {
  Manager m = NewManager();
  VARIANT_BOOL flag = VARIANT_FALSE;
  EXPECT_EQ(m.profile->LoadProfile(nullptr, &flag), E_INVALIDARG);
  EXPECT_EQ(m.profile->SetDictionaryManager(nullptr), E_INVALIDARG);
  EXPECT_EQ(m.profile->SetReverseProfile(nullptr), S_OK);
  EXPECT_EQ(m.reader->Init(BStr(u"x").Get(), &flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE) << "Init writes nothing";
  EXPECT_EQ(m.reader->SetProfileManager(nullptr), S_OK);

  // Gated before Enable: S_OK with nothing written, even for null outputs.
  Untouched out;
  LONG position = 42;
  EXPECT_EQ(m.reader->GetTitles(BStr(u"a").Get(), 6, &position, out.Put()), S_OK);
  EXPECT_EQ(m.reader->Search(BStr(u"a").Get(), 6, out.Put()), S_OK);
  EXPECT_TRUE(out.Intact());
  EXPECT_EQ(position, 42);
  // Not gated.
  BStr qdic;
  EXPECT_EQ(m.reader->LookupQdic(BStr(u"a").Get(), 0, qdic.Put()), S_OK);
  EXPECT_TRUE(qdic.Empty());
  EXPECT_EQ(m.reader->LookupQdic(nullptr, 0, qdic.Put()), E_INVALIDARG);
  EXPECT_EQ(m.profile->ParseQueryString(BStr(u"a").Get(), nullptr), E_INVALIDARG);

  ASSERT_TRUE(Ondrix::PassHandshake(m.reader.Get()));
  EXPECT_EQ(m.reader->GetTitles(nullptr, 6, &position, out.Put()), E_INVALIDARG);
  EXPECT_EQ(m.reader->GetTitles(BStr(u"a").Get(), 6, &position, nullptr), E_INVALIDARG);
  EXPECT_EQ(m.reader->Search(nullptr, 6, out.Put()), E_INVALIDARG);
  EXPECT_EQ(m.reader->Search(BStr(u"a").Get(), 6, nullptr), E_INVALIDARG);
  BStr titles;
  EXPECT_EQ(m.reader->GetTitles(BStr(u"a").Get(), 6, nullptr, titles.Put()), S_OK)
      << "position may be null";
  EXPECT_EQ(titles.View(), std::u16string_view(u"\0", 1)) << "an empty list is one U+0000";
}

// ---- Titles ----

struct TitlesRow {
  const char* name;
  std::vector<std::vector<std::u16string>> replies;  // one per scripted dictionary
  std::u16string startsWith;
  LONG maxCount;
  std::vector<std::u16string> expected;
  LONG position;
};

std::u16string Shown(const std::vector<std::u16string>& titles) {
  std::u16string out;
  for (const std::u16string& t : titles) out += t + u"|";
  return out;
}

std::vector<std::u16string> SplitTitles(std::u16string_view text) {
  std::vector<std::u16string> titles;
  if (text.empty() || text.back() != u'\0') return {u"<no final U+0000>"};
  text.remove_suffix(1);
  if (text.empty()) return titles;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(u'\0', start);
    titles.emplace_back(text.substr(start, end == std::u16string_view::npos ? end : end - start));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return titles;
}

TEST_F(ProfileManagerTest, TitlesTable) {
  const std::vector<std::u16string> before = {u"ba", u"ca", u"da", u"ea",
                                              u"fa", u"ga", u"ha", u"ia"};
  const std::vector<std::u16string> after = {u"ma", u"mb", u"mc", u"md", u"me",
                                             u"na", u"nb", u"oa", u"ob", u"pa"};
  std::vector<std::u16string> all = before;
  all.insert(all.end(), after.begin(), after.end());
  const std::vector<std::u16string> halfA(all.begin(), all.begin() + 9);
  const std::vector<std::u16string> halfB(all.begin() + 7, all.end());

  const TitlesRow rows[] = {
      {"6 over 8 before and 10 after: 5 before and 1 after",
       {all},
       u"m",
       6,
       {u"ea", u"fa", u"ga", u"ha", u"ia", u"ma"},
       14},
      {"3: the first 3 after, none before", {all}, u"m", 3, {u"ma", u"mb", u"mc"}, 0},
      {"no limit",
       {halfA, halfB},
       u"m",
       -1,
       {u"ea", u"fa", u"ga", u"ha", u"ia", u"ma", u"mb", u"mc", u"md", u"me", u"na", u"nb", u"oa",
        u"ob", u"pa"},
       14},
      {"0: nothing", {all}, u"m", 0, {}, -1},
      {"match as third title",
       {{u"ka", u"la", u"na", u"nb"}},
       u"n",
       6,
       {u"ka", u"la", u"na", u"nb"},
       5},
      {"no match", {{u"ka", u"la"}}, u"n", 6, {u"ka", u"la"}, -1},
      {"a shorter title is compared whole", {{u"ma", u"mab"}}, u"mab", 6, {u"ma", u"mab"}, 2},
      {"a title in two dictionaries once",
       {{u"ma", u"mb"}, {u"mb", u"mc"}},
       u"m",
       10,
       {u"ma", u"mb", u"mc"},
       0},
      {"case counts", {{u"Ma", u"ma"}}, u"m", 10, {u"ma", u"Ma"}, 0},
      {"collation, not code units",
       {{u"ž", u"z", u"š", u"t"}},
       u"",
       10,
       {u"š", u"t", u"z", u"ž"},
       0},
      {"more before than the limit, few after",
       {{u"a", u"b", u"c", u"d", u"e", u"f", u"x"}},
       u"x",
       3,
       {u"x"},
       0},
      {"equal by collation: the first added is kept",
       {{u"a\u0304b"}, {u"\u0101b"}},
       u"",
       10,
       {u"a\u0304b"},
       0},
      {"a reply ends at an empty title", {{u"ma", u"", u"zz"}}, u"m", 10, {u"ma"}, 0},
  };
  int rowNumber = 0;
  for (const TitlesRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row has its own profile and scripts.
    const std::u16string profile = u"titles" + Ondrix::Utf8ToUtf16(std::to_string(rowNumber++));
    std::vector<Dic> dics;
    for (size_t i = 0; i < row.replies.size(); ++i) {
      const std::u16string location = profile + u"-" + Ondrix::Utf8ToUtf16(std::to_string(i));
      Script(location).titlesReply = TitlesReply(row.replies[i]);
      dics.push_back({location, location, FakeReader::kScriptedClsidText});
    }
    AddProfile(profile, 1062, 1033, dics);
    Manager m = LoadEnabled(profile);
    BStr titles;
    LONG position = 99;
    ASSERT_EQ(
        m.reader->GetTitles(BStr(row.startsWith).Get(), row.maxCount, &position, titles.Put()),
        S_OK);
    const std::vector<std::u16string> actual = SplitTitles(titles.View());
    EXPECT_EQ(actual, row.expected)
        << "expected " << Units(Shown(row.expected)) << "\n actual " << Units(Shown(actual));
    EXPECT_EQ(position, row.position);
  }
}

// A list asked on a thread whose stop flag is set fails whole, even when its readers answer
// in full: a list cut short must not pass for the profile's list.
TEST_F(ProfileManagerTest, StoppedTitleListFailsWhole) {
  Script(u"a").titlesReply = TitlesReply({u"ma", u"mb"});
  Script(u"b").titlesReply = TitlesReply({u"mc"});
  AddProfile(
      u"1062-1033", 1062, 1033,
      {{u"a", u"a", FakeReader::kScriptedClsidText}, {u"b", u"b", FakeReader::kScriptedClsidText}});
  Manager m = LoadEnabled(u"1062-1033");
  std::atomic<bool> stop{true};
  {
    const Ondrix::StopScope scope(stop);
    Untouched out;
    LONG position = 9;
    EXPECT_EQ(m.reader->GetTitles(BStr(u"").Get(), 0x7FFFFFFF, &position, out.Put()), E_ABORT);
    EXPECT_TRUE(out.Intact());
    EXPECT_EQ(position, 9);
    stop = false;
    BStr titles;
    ASSERT_EQ(m.reader->GetTitles(BStr(u"").Get(), 0x7FFFFFFF, &position, titles.Put()), S_OK);
    EXPECT_EQ(titles.View(), std::u16string_view(u"ma\0mb\0mc\0", 9));
  }
}

TEST_F(ProfileManagerTest, TitlesAskOnlyEnabledListedDictionariesAndStopAtAFailure) {
  Script(u"a").titlesReply = TitlesReply({u"ma"});
  Script(u"off").titlesReply = TitlesReply({u"mb"});
  Script(u"unlisted").titlesReply = TitlesReply({u"mc"});
  Script(u"z").titlesResult = E_ABORT;
  AddProfile(u"1062-1033", 1062, 1033,
             {{u"a", u"a", FakeReader::kScriptedClsidText},
              {u"off", u"off", FakeReader::kScriptedClsidText, 0},
              {u"unlisted", u"unlisted", FakeReader::kScriptedClsidText, 1, true},
              {u"web", u"", kWebHandler, 1, true},
              {u"z", u"z", FakeReader::kScriptedClsidText, 0}});
  Manager m = LoadEnabled(u"1062-1033");
  BStr titles;
  LONG position = 9;
  ASSERT_EQ(m.reader->GetTitles(BStr(u"m").Get(), 10, &position, titles.Put()), S_OK)
      << "the web reader, which offers no titles, is kept out by NotInTitleList";
  EXPECT_EQ(titles.View(), std::u16string_view(u"ma\0", 3));
  EXPECT_EQ(Script(u"off").titlesCalls, 0);
  EXPECT_EQ(Script(u"unlisted").titlesCalls, 0);

  // Switched on, the failing reader ends the call with its own result.
  ASSERT_EQ(m.profile->SetDictionaryState(BStr(u"z").Get(), 1), S_OK);
  Untouched out;
  position = 9;
  EXPECT_EQ(m.reader->GetTitles(BStr(u"m").Get(), 10, &position, out.Put()), E_ABORT);
  EXPECT_TRUE(out.Intact());
  EXPECT_EQ(position, 9);
}

// Registry values are served from memory between writes: a write by another process shows at
// the next call, one through SetDictionaryState at once.
TEST_F(ProfileManagerTest, StateChangesShowAtTheNextCall) {
  Script(u"a").titlesReply = TitlesReply({u"ma"});
  Script(u"off").titlesReply = TitlesReply({u"mb"});
  AddProfile(u"1062-1033", 1062, 1033,
             {{u"a", u"a", FakeReader::kScriptedClsidText},
              {u"off", u"off", FakeReader::kScriptedClsidText, 0}});
  Manager m = LoadEnabled(u"1062-1033");
  const auto titles = [&] {
    BStr list;
    LONG position = 0;
    EXPECT_EQ(m.reader->GetTitles(BStr(u"m").Get(), 10, &position, list.Put()), S_OK);
    return list.Str();
  };
  ASSERT_EQ(titles(), std::u16string(u"ma\0", 3));
  ASSERT_EQ(titles(), std::u16string(u"ma\0", 3)) << "served again, unchanged";

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Ondrix::RegKey key;
    const bool written =
        Ondrix::RegKey::Create(Ondrix::RegRoot::CurrentUser,
                               std::u16string(kDictionariesRoot) + u"\\1062-1033\\off",
                               &key) == ERROR_SUCCESS &&
        key.SetDword(u"Enabled", 1) == ERROR_SUCCESS;
    _exit(written ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(titles(), std::u16string(u"ma\0mb\0", 6)) << "the other process's write";

  ASSERT_EQ(m.profile->SetDictionaryState(BStr(u"a").Get(), 0), S_OK);
  EXPECT_EQ(titles(), std::u16string(u"mb\0", 3)) << "this process's write";
}

// ---- Search ----

struct SearchRow {
  const char* name;
  std::vector<std::pair<int, std::u16string>> forward;
  std::vector<std::pair<int, std::u16string>> reverse;
  std::u16string query;
  LONG maxCount;
  std::u16string expected;
  bool reverseAsked;
};

TEST_F(ProfileManagerTest, SearchTable) {
  const SearchRow rows[] = {
      {"forward 3 and reverse 4: the 3 highest",
       {{50, u"b"}, {30, u"c"}, {70, u"a"}},
       {{90, u"x"}, {10, u"y"}, {60, u"z"}, {55, u"w"}},
       u"q",
       10,
       u"x\t90\ta\t70\tz\t60",
       true},
      {"forward finds nothing: reverse never asked", {}, {{90, u"x"}}, u"q", 10, u"", false},
      {"the lowest forward result is the query: reverse not asked",
       {{10, u"q"}, {80, u"qq"}},
       {{90, u"x"}},
       u"q",
       10,
       u"qq\t80\tq\t10",
       false},
      {"maxCount below the count",
       {{50, u"b"}, {30, u"c"}, {70, u"a"}},
       {},
       u"q",
       2,
       u"a\t70\tb\t50",
       true},
      {"maxCount 0 writes nothing", {{50, u"b"}}, {}, u"q", 0, u"", true},
      {"a negative maxCount writes every item",
       {{50, u"b"}},
       {{90, u"x"}},
       u"q",
       -2,
       u"x\t90\tb\t50",
       true},
      {"equal scores: the later text in collation first",
       {{50, u"ž"}, {50, u"z"}, {50, u"š"}},
       {},
       u"q",
       10,
       u"ž\t50\tz\t50\tš\t50",
       true},
      {"a duplicate in both is added once",
       {{50, u"b"}, {50, u"b"}, {40, u"b"}},
       {},
       u"q",
       10,
       u"b\t50\tb\t40",
       true},
      {"an empty text after the last score", {{50, u""}}, {}, u"q", 10, u"\t50", true},
  };
  int rowNumber = 0;
  for (const SearchRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::u16string profile = u"search" + Ondrix::Utf8ToUtf16(std::to_string(rowNumber++));
    const std::u16string forward = profile + u"-f";
    const std::u16string reverse = profile + u"-r*Rev";
    Script(forward).searchReply = SearchReply(row.forward);
    Script(reverse).searchReply = SearchReply(row.reverse);
    AddProfile(profile, 1062, 1033,
               {{u"f", forward, FakeReader::kScriptedClsidText},
                {u"r", reverse, FakeReader::kScriptedClsidText}});
    Manager m = LoadEnabled(profile);
    BStr results;
    ASSERT_EQ(m.reader->Search(BStr(row.query).Get(), row.maxCount, results.Put()), S_OK);
    EXPECT_EQ(results.Str(), row.expected)
        << "expected " << Units(row.expected) << "\n actual   " << Units(results.View());
    EXPECT_EQ(Script(reverse).searchCalls, row.reverseAsked ? 1 : 0);
  }
}

TEST_F(ProfileManagerTest, SearchSkipsFailingForwardReadersAndStopsAtAFailingReverseOne) {
  Script(u"bad").searchResult = E_FAIL;
  Script(u"good").searchReply = SearchReply({{40, u"a"}});
  // A U+0000 score unit ends a reply.
  Script(u"stop").searchReply = std::u16string(
      u"\x0032"
      u"b\t\0c",
      5);
  Script(u"off").searchReply = SearchReply({{99, u"hidden"}});
  Script(u"rev*Rev").searchResult = E_ABORT;
  AddProfile(u"1062-1033", 1062, 1033,
             {{u"bad", u"bad", FakeReader::kScriptedClsidText},
              {u"good", u"good", FakeReader::kScriptedClsidText},
              {u"off", u"off", FakeReader::kScriptedClsidText, 0},
              {u"rev", u"rev*Rev", FakeReader::kScriptedClsidText, 0},
              {u"stop", u"stop", FakeReader::kScriptedClsidText}});
  Manager m = LoadEnabled(u"1062-1033");
  BStr results;
  ASSERT_EQ(m.reader->Search(BStr(u"q").Get(), -1, results.Put()), S_OK);
  EXPECT_EQ(results.Str(), u"b\t50\ta\t40");
  EXPECT_EQ(Script(u"off").searchCalls, 0);

  ASSERT_EQ(m.profile->SetDictionaryState(BStr(u"rev").Get(), 1), S_OK);
  Untouched out;
  EXPECT_EQ(m.reader->Search(BStr(u"q").Get(), -1, out.Put()), E_ABORT);
  EXPECT_TRUE(out.Intact());
}

// ---- LookupQdic ----

TEST_F(ProfileManagerTest, LookupQdicConcatenatesEveryEnabledReader) {
  Script(u"a").qdicReply = u"<a/>";
  Script(u"b*Rev").qdicReply = u"<b/>";
  Script(u"off").qdicReply = u"<off/>";
  Script(u"failing").qdicResult = E_ABORT;
  AddProfile(u"1062-1033", 1062, 1033,
             {{u"a", u"a", FakeReader::kScriptedClsidText},
              {u"b", u"b*Rev", FakeReader::kScriptedClsidText},
              {u"c", u"empty", FakeReader::kScriptedClsidText},
              {u"failing", u"failing", FakeReader::kScriptedClsidText, 0},
              {u"off", u"off", FakeReader::kScriptedClsidText, 0}});
  Manager m = NewManager();
  Load(m, u"1062-1033");
  BStr result;
  ASSERT_EQ(m.reader->LookupQdic(BStr(u"q").Get(), 3, result.Put()), S_OK) << "not gated";
  EXPECT_EQ(result.Str(), u"<a/><b/>");

  ASSERT_EQ(m.profile->SetDictionaryState(BStr(u"failing").Get(), 1), S_OK);
  EXPECT_EQ(m.reader->LookupQdic(BStr(u"q").Get(), 3, result.Put()), E_ABORT);
}

// ---- Query items and base forms ----

class QueryItemsTest : public ProfileManagerTest {
 protected:
  void SetUp() override {
    ProfileManagerTest::SetUp();
    morphology_ = FakeMorphology::ResetState();
    ASSERT_NE(morphology_, nullptr) << "the fake morphology library did not load";
    ASSERT_EQ(FakeMorphology::Register(), S_OK);
    ASSERT_EQ(Ondrix::CreateComObject<COXDictionaryDicManager>(IID_IDictionaryManager2,
                                                               dictionaries_.PutVoid()),
              S_OK);
    AddProfile(u"1062-1033", 1062, 1033, {});
  }

  FakeMorphologyState* morphology_ = nullptr;
  ComPtr<IDictionaryManager2> dictionaries_;
};

TEST_F(QueryItemsTest, WithoutDictionaryManagerEachWordIsItsOwnBaseForm) {
  Manager m = NewManager();
  Load(m, u"1062-1033");
  BStr items;
  ASSERT_EQ(m.profile->ParseQueryString(BStr(u"Foo-Bar").Get(), items.Put()), S_OK);
  EXPECT_EQ(items.Str(), u"2\tFoo-Bar\tFoo\tfoo\tfoo\tBar\tbar\tbar");
  ASSERT_EQ(m.profile->ParseQueryString(BStr(u",;-").Get(), items.Put()), S_OK);
  EXPECT_EQ(items.Str(), u"");
  EXPECT_EQ(morphology_->creations, 0);
}

TEST_F(QueryItemsTest, BaseFormsComeFromTheMorphologyAndRepliesFromTheCache) {
  using FakeMorphology::ResultLine;
  morphology_->analyzeLines[u"KAĶI"] =
      ResultLine(u"kaķis", 0, 3, u"Nc") + ResultLine(u"Kaķis", 0, 3, u"Np");
  morphology_->analyzeLines[u"SUŅI"] = ResultLine(u"suns", 5, 8, u"Nc");
  Manager m = NewManager();
  ASSERT_EQ(m.profile->SetDictionaryManager(dictionaries_.Get()), S_OK);
  Load(m, u"1062-1033");

  BStr items;
  ASSERT_EQ(m.profile->ParseQueryString(BStr(u"Kaķi-suņi").Get(), items.Put()), S_OK);
  EXPECT_EQ(items.Str(), u"2\tKaķi-suņi\tKaķi\tkaķi\tkaķis\tkaķis\tsuņi\tsuns");
  EXPECT_EQ(morphology_->analyzes, 2);
  EXPECT_EQ(morphology_->initLanguages, std::vector<LONG>{1062});

  BStr again;
  ASSERT_EQ(m.profile->ParseQueryString(BStr(u"Kaķi-suņi").Get(), again.Put()), S_OK);
  EXPECT_EQ(again.Str(), items.Str());
  EXPECT_EQ(morphology_->analyzes, 2) << "answered from the cache";
}

TEST_F(QueryItemsTest, GetBaseFormsTable) {
  morphology_->analyzeLines[u"LINES"] =
      u"\nlemma 000 004 0000 Nc\n\nnospace\nlemma 000 004 0000 Vm\n other\n";
  morphology_->analyzeLines[u"NOTHING"] = u"";
  Manager m = NewManager();
  ASSERT_EQ(m.profile->SetDictionaryManager(dictionaries_.Get()), S_OK);
  Load(m, u"1062-1033");
  COXDictionaryProfileManager* object = m.Object();

  EXPECT_EQ(object->GetBaseForms(u""), std::set<std::u16string>{});
  EXPECT_EQ(morphology_->inits, 0) << "an empty word asks nobody";
  EXPECT_EQ(object->GetBaseForms(u"LINES"), (std::set<std::u16string>{u"", u"lemma", u"nospace"}))
      << "lemma up to the first space, whole line without one, empty lines skipped";
  EXPECT_EQ(object->GetBaseForms(u"NOTHING"), std::set<std::u16string>{u"NOTHING"});
  morphology_->failingMethods.insert("Analyze");
  EXPECT_EQ(object->GetBaseForms(u"LINES"), std::set<std::u16string>{u"LINES"});
  EXPECT_EQ(morphology_->inits, 1) << "obtained once and kept";

  // Released with the profile manager; the dictionary manager's cache holds the rest.
  m = Manager();
  dictionaries_.Reset();
  EXPECT_EQ(morphology_->creations, morphology_->destructions);
}

TEST_F(QueryItemsTest, ALanguageWithoutMorphologyKeepsTheWord) {
  AddProfile(u"1033-1062", 1033, 1062, {});
  Manager m = NewManager();
  ASSERT_EQ(m.profile->SetDictionaryManager(dictionaries_.Get()), S_OK);
  Load(m, u"1033-1062");
  EXPECT_EQ(m.Object()->GetBaseForms(u"HOUSES"), std::set<std::u16string>{u"HOUSES"});
  EXPECT_EQ(m.Object()->GetBaseForms(u"HOUSES"), std::set<std::u16string>{u"HOUSES"});
  EXPECT_EQ(morphology_->inits, 2) << "asked again while none was obtained";
}

// ---- Real readers ----

TEST_F(ProfileManagerTest, TitlesAndSearchAcrossForwardReverseAndWebReaders) {
  const std::u16string set = BuildMainSet();
  const std::u16string csv = WriteUserCsv();
  AddProfile(u"1063-1033", 1063, 1033,
             {{u"d1", set, kMainHandler},
              {u"d1r", set + u"*Rev", kMainHandler},
              {u"u1", csv, kUserCsvHandler},
              {u"web", u"", kWebHandler, 1, true}});
  Manager m = LoadEnabled(u"1063-1033");

  BStr titles;
  LONG position = 0;
  ASSERT_EQ(m.reader->GetTitles(BStr(u"").Get(), 100, &position, titles.Put()), S_OK);
  // Forward, reverse and user titles merged; "namas" of d1 and u1 once.
  const std::vector<std::u16string> expected = {u"home",  u"house", u"medis", u"namas",
                                                u"river", u"tree",  u"upė",   u"vanduo"};
  EXPECT_EQ(SplitTitles(titles.View()), expected) << Units(titles.View());
  EXPECT_EQ(position, 0);

  BStr results;
  ASSERT_EQ(m.reader->Search(BStr(u"namas").Get(), -1, results.Put()), S_OK);
  EXPECT_NE(results.View().find(u"namas\t"), std::u16string_view::npos) << Units(results.View());
}

// The profiles that the setup step imports, over the sample dictionary built beside the tests.
TEST_F(ProfileManagerTest, SampleProfilesLoadTheSampleDictionaryBothWays) {
  std::string output;
  const std::string setup = (SourceDir() / "data/setup").string();
  ASSERT_EQ(RunProgram("reg", {"import", setup + "/keys.reg"}, &output), 0) << output;
  ASSERT_EQ(RunProgram("reg", {"import", setup + "/profiles.reg"}, &output), 0) << output;
  const std::string sample = (BinDir() / "dictionaries/lv-en").string();
  const std::string profiles = "HKCU\\Software\\Ondrix\\Dictionaries\\";
  ASSERT_EQ(RunProgram("reg",
                       {"add", profiles + "1062-1033\\ondrix-lv-en", "/v", "URL", "/t", "REG_SZ",
                        "/d", sample, "/f"},
                       &output),
            0)
      << output;
  ASSERT_EQ(RunProgram("reg",
                       {"add", profiles + "1033-1062\\ondrix-lv-en", "/v", "URL", "/t", "REG_SZ",
                        "/d", sample + "*Rev", "/f"},
                       &output),
            0)
      << output;

  const std::u16string list = GetProfilesXml();
  EXPECT_NE(list.find(u"<profile id=\"1033-1062\" from=\"1033\" to=\"1062\"><title lang=\"1033\" "
                      u"short=\"EN-LV\">"),
            std::u16string::npos)
      << Units(list);
  EXPECT_NE(list.find(u"<lowertitle lang=\"1033\">latvian - english</lowertitle>"),
            std::u16string::npos);

  const struct {
    const char16_t* profile;
    const char16_t* query;
    const char16_t* title;
  } directions[] = {{u"1062-1033", u"ābol", u"ābols"}, {u"1033-1062", u"appl", u"apple"}};
  for (const auto& direction : directions) {
    SCOPED_TRACE(Units(direction.profile));
    Manager m = LoadEnabled(direction.profile);
    EXPECT_NE(Description(m).find(u"<states><resource id=\"ondrix-lv-en\" enabled=\"1\"/>"),
              std::u16string::npos);
    BStr titles;
    LONG position = -1;
    ASSERT_EQ(m.reader->GetTitles(BStr(direction.query).Get(), 6, &position, titles.Put()), S_OK);
    ASSERT_GE(position, 0) << Units(titles.View());
    const std::u16string_view match =
        titles.View().substr(static_cast<size_t>(position) + (position > 0 ? 1 : 0));
    EXPECT_TRUE(match.starts_with(direction.title)) << Units(titles.View());
  }
}

}  // namespace
