// Lookups of a profile made as the browser makes them, everything created through the registry:
// the whole lookup result document for found words, phrases, misspellings, base forms, the
// lower-case retry and the opposite direction, over real readers, a scripted reader, the
// scripted morphology and a scripted speller.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/guids.h"
#include "common/handshake.h"
#include "common/secrets.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/speller/speller.h"
#include "platform/speller/tests/speller_fixtures.h"
#include "platform/testing/test_support.h"
#include "vocatree/dictionary_registry.h"
#include "vocatree/tests/fake_morphology/fake_morphology.h"
#include "vocatree/tests/fake_reader/fake_reader.h"
#include "wordhold/tests/dictionary_fixtures.h"
#include "wordhold/tests/reader_fixture.h"
#include "wordhold/tests/unchecked_set.h"

namespace {

using Ondrix::BStr;
using Ondrix::ComPtr;
using Ondrix::Utf16ToUtf8;
using namespace Ondrix::Testing;

constexpr char16_t kProfile[] = u"1063-1033";
constexpr char16_t kOpposite[] = u"1033-1063";
constexpr char16_t kMainHandler[] = u"{C1EB4D4D-70F1-44B6-931B-35B8F6A094FA}";
constexpr char16_t kUserCsvHandler[] = u"{790EC6C4-2820-455A-BA96-E42D0EC90ECE}";
constexpr char16_t kWebHandler[] = u"{F51CB682-6446-417C-82DE-9D89D7E31017}";
constexpr char16_t kScriptedLocation[] = u"scripted";
// This test's own value of the setting.
constexpr char16_t kHashPrefix[] = u"3fa91c07";
constexpr ULONG kBaseForms = 1;
constexpr ULONG kSpeller = 2;

// Lithuanian-English, with multi-word and "&" titles; its reverse index holds the English side.
constexpr char kMainSource[] =
    "lcid\t1063\n"
    "description\t<resource id=\"d1\" type=\"main\" order=\"1\"><name>D1</name></resource>\n"
    "simple\tnamas\thouse; home\n"
    "simple\tnamai\thouses\n"
    "simple\tkatė\tcat\n"
    "simple\tšuo\tdog\n"
    "simple\ta&b\tand both\n"
    "simple\tr&d\tresearch\n"
    "simple\tr&dai\tresearches\n"
    "simple\tgeras\tgood\n"
    "simple\tgerai\twell\n"
    "simple\tgėris\tgoodness\n"
    "simple\tmedis\ttree\n"
    "simple\tmedžiai\ttrees\n"
    "simple\tlabas rytas\tgood morning\n";

// English-Lithuanian; "aardvark" sorts before every other title.
constexpr char kOppositeSource[] =
    "lcid\t1033\n"
    "description\t<resource id=\"o1\" type=\"main\" order=\"1\"><name>O1</name></resource>\n"
    "simple\twindow\tlangas\n"
    "simple\thousing\tbūstas\n"
    "simple\tgood\tgeras\n"
    "simple\tdog house\tbūda\n"
    "simple\taardvark\tskruzdėdis\n";

// What the scripted speller accepts and suggests; it rejects every other word.
struct SpellerScript {
  std::set<std::u16string> accepted;
  std::map<std::u16string, std::vector<std::u16string>> suggestions;
  int opened = 0;
};

class ScriptedSpeller : public Ondrix::SpellerBackend {
 public:
  explicit ScriptedSpeller(const SpellerScript& script) : script_(script) {}
  bool Spell(std::u16string_view word) override {
    return script_.accepted.count(std::u16string(word)) != 0;
  }
  std::vector<std::u16string> Suggest(std::u16string_view word) override {
    const auto found = script_.suggestions.find(std::u16string(word));
    return found == script_.suggestions.end() ? std::vector<std::u16string>() : found->second;
  }

 private:
  const SpellerScript& script_;
};

// MD5 of the bytes by the openssl tool: 32 lower-case hex digits.
std::string OpenSslMd5(const std::string& bytes, const std::filesystem::path& folder) {
  const std::filesystem::path input = folder / "digest-input";
  std::ofstream(input, std::ios::binary) << bytes;
  const std::string command = "openssl dgst -md5 -r '" + input.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "<openssl did not run>";
  char line[128] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  return read ? std::string(line).substr(0, 32) : "<no digest>";
}

bool ParsesAsXml(std::u16string_view document) {
  const std::string utf8 = Utf16ToUtf8(document);
  xmlDocPtr doc = xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return false;
  xmlFreeDoc(doc);
  return true;
}

// A profile manager as the browser holds it.
struct Manager {
  ComPtr<IProfileManager2> profile;
  ComPtr<IDictionaryReader2> reader;
};

class ProfileLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    morphology_ = FakeMorphology::ResetState();
    ASSERT_NE(morphology_, nullptr) << "the fake morphology library did not load";
    readers_ = FakeReader::ResetState();
    ASSERT_NE(readers_, nullptr) << "the fake reader library did not load";
    ASSERT_EQ(CallDllRegisterServer("libwordhold.so"), S_OK);
    ASSERT_EQ(CallDllRegisterServer("libvocatree.so"), S_OK);
    ASSERT_EQ(FakeMorphology::Register(), S_OK);
    ASSERT_EQ(FakeReader::Register(), S_OK);
    ReaderTesting::StoreSuffix();
    fileKey_ = RandomKey();
    StoreFileKey(fileKey_);
    SeedRegistry(
        {RegistrySeed(false, std::u16string(Ondrix::kSecretsKey), Ondrix::kLookupHashPrefix.data(),
                      Ondrix::REG_SZ, SzBytes(kHashPrefix))});

    main_ = Ondrix::Utf8ToUtf16(BuildSet(dir_.Path(), "d1", kMainSource, fileKey_));
    const std::u16string opposite =
        Ondrix::Utf8ToUtf16(BuildSet(dir_.Path(), "o1", kOppositeSource, fileKey_));
    const std::filesystem::path csv = dir_.Path() / "u1.csv";
    std::ofstream(csv, std::ios::binary) << "\xEF\xBB\xBFword;translation;comment\r\n"
                                         << "vanduo;water;\r\nnamas;building;\r\n";
    std::ofstream(dir_.Path() / "u1.xml", std::ios::binary)
        << "<resource id=\"u1\" lang_from=\"1063\" lang_to=\"1033\" type=\"user\" "
           "name=\"mine\"><title>mine</title></resource>";
    csv_ = Ondrix::Utf8ToUtf16(csv.string());

    AddDictionary(kProfile, u"d1", main_, kMainHandler);
    AddDictionary(kProfile, u"d2", main_ + u"*Rev", kMainHandler);
    AddDictionary(kProfile, u"u1", csv_, kUserCsvHandler);
    AddDictionary(kProfile, u"w1", u"web", kWebHandler, /*notInTitleList=*/true);
    AddDictionary(kProfile, u"z1", kScriptedLocation, FakeReader::kScriptedClsidText);
    AddDictionary(kOpposite, u"o1", opposite, kMainHandler);
    SeedRegistry({RegistrySeed(true, ProfileKey(kProfile), u"FromLanguage", Ondrix::REG_DWORD,
                               DwordBytes(1063)),
                  RegistrySeed(true, ProfileKey(kProfile), u"ToLanguage", Ondrix::REG_DWORD,
                               DwordBytes(1033)),
                  RegistrySeed(true, ProfileKey(kOpposite), u"FromLanguage", Ondrix::REG_DWORD,
                               DwordBytes(1033)),
                  RegistrySeed(true, ProfileKey(kOpposite), u"ToLanguage", Ondrix::REG_DWORD,
                               DwordBytes(1063)),
                  RegistrySeed(true, u"Software\\Ondrix\\Routewise\\Routes\\1063", u"1033",
                               Ondrix::REG_SZ, SzBytes(u"route"))});

    ScriptReaders();
    ScriptMorphology();
    ScriptSpeller();
    previousSpeller_ = Ondrix::SetSpellerFactory([this](const Ondrix::SpellerFiles&) {
      ++speller_.opened;
      return std::make_unique<ScriptedSpeller>(speller_);
    });
    ASSERT_EQ(CoCreateInstance(CLSID_OXDictionaryDicManager, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDictionaryManager2, dictionaryManager_.PutVoid()),
              S_OK);
  }

  void TearDown() override { Ondrix::SetSpellerFactory(std::move(previousSpeller_)); }

  static std::u16string ProfileKey(std::u16string_view profile) {
    return std::u16string(kDictionariesRoot) + u"\\" + std::u16string(profile);
  }

  static void AddDictionary(std::u16string_view profile, std::u16string_view id,
                            std::u16string_view url, std::u16string_view handler,
                            bool notInTitleList = false) {
    const std::u16string key = ProfileKey(profile) + u"\\" + std::u16string(id);
    SeedRegistry({RegistrySeed(true, key, u"URL", Ondrix::REG_SZ, SzBytes(url)),
                  RegistrySeed(true, key, u"HandlerGUID", Ondrix::REG_SZ, SzBytes(handler)),
                  RegistrySeed(true, key, u"Enabled", Ondrix::REG_DWORD, DwordBytes(1)),
                  RegistrySeed(true, key, u"NotInTitleList", Ondrix::REG_DWORD,
                               DwordBytes(notInTitleList ? 1 : 0))});
  }

  void ScriptReaders() {
    readers_->scripts[kScriptedLocation].description =
        u"<resource id=\"z1\" type=\"user\" name=\"scripted\"/>";
    // A reader result that does not end with an element end.
    readers_->scripts[kScriptedLocation].lookups = {
        {u"upė", {S_OK, u"<entry>upė</entry>\n"}},
        {u"ežeras", {S_FALSE, u"<entry>ežeras</entry>"}},
        {u"klaida", {E_FAIL, u""}}};
  }

  void ScriptMorphology() {
    const auto line = [](std::u16string_view lemma) {
      return FakeMorphology::ResultLine(lemma, 0, 4, u"Ncmsnn");
    };
    morphology_->analyzeLines = {
        {u"NAMAI", line(u"namai") + line(u"namas")},
        {u"GERAI", line(u"gerai") + line(u"geras") + line(u"gėris")},
        {u"R&DAI", line(u"r&dai") + line(u"r&d")},
        {u"MEDIS", line(u"medis")},
        {u"MEDŽIAI", line(u"medis")},
        {u"UPĖS", line(u"upė")},
        {u"GRAŽUS", line(u"gražus")},
        {u"namu", line(u"namas")},
        {u"geri", line(u"geras") + line(u"gėris")},
    };
    const auto document = [](std::u16string_view original, std::u16string_view words) {
      return u"<document><source_info lcid=\"1063\" original=\"" + std::u16string(original) +
             u"\">" + std::u16string(words) + u"</source_info></document>";
    };
    morphology_->wordFormDocuments = {
        {u"NAMAI", document(u"NAMAI",
                            u"<word baseform=\"namai\" pos=\"n\" txt=\"namai\"><form "
                            u"spelling=\"namai\" descr=\"pl nom\"/></word>"
                            u"<word baseform=\"namas\" pos=\"n\" txt=\"namas\"><form "
                            u"spelling=\"namai\" descr=\"pl nom\"/></word>")},
        // An empty word element first: its link must not take in the next word.
        {u"GERAI", document(u"GERAI",
                            u"<word baseform=\"gėris\" pos=\"n\" txt=\"gėris\"/>"
                            u"<word baseform=\"geras\" pos=\"a\" txt=\"geras\"><form "
                            u"spelling=\"gerai\" descr=\"adv\"/></word>")},
        {u"R&DAI", document(u"R&amp;DAI",
                            u"<word baseform=\"r&amp;d\" pos=\"n\" txt=\"r&amp;d\"><form "
                            u"spelling=\"r&amp;dai\" descr=\"pl\"/></word>")},
        {u"MEDŽIAI", document(u"MEDŽIAI", u"")},
    };
  }

  void ScriptSpeller() {
    speller_.accepted = {u"gražus"};
    speller_.suggestions = {
        {u"namsa", {u"namas", u"nemas"}},
        {u"catt", {u"cat"}},
        {u"ežers", {u"ežeras"}},
        {u"tabb", {u""}},
        {u"katx", {u"zzz", u"šuo", u"katė"}},
        {u"a&c", {u"a&b", u"a&d"}},
        {u"a&x", {u"namas", u"a&b"}},
        {u"namux", {u"namu"}},
        {u"gerx", {u"geri"}},
        {u"namasx", {u"nam as"}},
        {u"housin", {u"housing"}},
    };
  }

  // A profile manager made as the browser makes it: through the registry, given the
  // dictionary manager, loaded and authenticated.
  Manager NewManager(std::u16string_view profile = kProfile, bool authenticate = true) {
    Manager m;
    EXPECT_EQ(CoCreateInstance(CLSID_OXDictionaryProfileManager, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IProfileManager2, m.profile.PutVoid()),
              S_OK);
    if (!m.profile) return m;
    EXPECT_EQ(m.profile.As(IID_IDictionaryReader2, &m.reader), S_OK);
    EXPECT_EQ(m.profile->SetDictionaryManager(dictionaryManager_.Get()), S_OK);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    EXPECT_EQ(m.profile->LoadProfile(BStr(profile).Get(), &loaded), S_OK);
    EXPECT_EQ(loaded, VARIANT_TRUE);
    if (authenticate) {
      EXPECT_TRUE(Ondrix::PassHandshake(m.reader.Get()));
    }
    return m;
  }

  static std::u16string LookupEx(const Manager& m, std::u16string_view query, ULONG flags) {
    BStr result;
    EXPECT_EQ(m.profile->LookupEx(BStr(query).Get(), flags, result.Put()), S_OK);
    return result.Str();
  }

  // The root start tag for a query, its digest made by the openssl tool.
  std::u16string Root(std::u16string_view query) {
    std::string bytes;
    EXPECT_TRUE(
        Ondrix::ToCodePage(1257, std::u16string(kHashPrefix) + std::u16string(query), &bytes));
    const std::string hash = OpenSslMd5(bytes, dir_.Path());
    return u"<entries from=\"1063\" to=\"1033\" hash=\"" + Ondrix::Utf8ToUtf16(hash) + u"\">";
  }

  // What one dictionary's reader alone returns for word.
  std::u16string ReaderEntries(std::u16string_view id, std::u16string_view word) {
    static const std::map<std::u16string_view, std::pair<const CLSID*, int>> kReaders = {
        {u"d1", {&CLSID_OXDictionaryDataHandlerMain, 0}},
        {u"d2", {&CLSID_OXDictionaryDataHandlerMain, 1}},
        {u"u1", {&CLSID_OXDictionaryDataHandlerUserCSV, 2}},
        {u"z1", {&FakeReader::kScriptedClsid, 3}}};
    const auto found = kReaders.find(id);
    if (found == kReaders.end()) return u"<unknown reader>";
    const std::u16string locations[] = {main_, main_ + u"*Rev", csv_, kScriptedLocation};
    ComPtr<IDictionaryReader2> reader = ReaderTesting::CreateEnabled(*found->second.first);
    VARIANT_BOOL bound = VARIANT_FALSE;
    EXPECT_EQ(reader->Init(BStr(locations[found->second.second]).Get(), &bound), S_OK);
    BStr text;
    EXPECT_TRUE(SUCCEEDED(reader->Lookup(BStr(word).Get(), text.Put())));
    EXPECT_FALSE(text.Empty()) << Utf16ToUtf8(id) << " has no entries for " << Utf16ToUtf8(word);
    return text.Str();
  }

  // Replaces each "{id:word}" by what the reader of dictionary id returns for word.
  std::u16string Expand(std::u16string_view pattern) {
    std::u16string text;
    size_t at = 0;
    for (size_t open; (open = pattern.find(u'{', at)) != std::u16string_view::npos;) {
      const size_t colon = pattern.find(u':', open);
      const size_t close = pattern.find(u'}', open);
      text += pattern.substr(at, open - at);
      text += ReaderEntries(pattern.substr(open + 1, colon - open - 1),
                            pattern.substr(colon + 1, close - colon - 1));
      at = close + 1;
    }
    text += pattern.substr(at);
    return text;
  }

  ScopedRegistry registry_;
  ComApartment apartment_;
  TempDir dir_;
  ScopedHunspellDir spellerDir_{TinySpellerDictionaries()};
  FakeMorphologyState* morphology_ = nullptr;
  FakeReaderState* readers_ = nullptr;
  SpellerScript speller_;
  Ondrix::SpellerFactory previousSpeller_;
  std::vector<uint8_t> fileKey_;
  std::u16string main_;
  std::u16string csv_;
  ComPtr<IDictionaryManager2> dictionaryManager_;
};

struct LookupCase {
  const char* name;
  std::u16string query;
  ULONG flags;
  // Between the root start tag and "</entries>"; "{id:word}" stands for what that
  // dictionary's reader returns for word.
  std::u16string body;
  // The query whose document comes back, when the lower-case retry's does.
  std::optional<std::u16string> documentOf = std::nullopt;
};

TEST_F(ProfileLookupTest, DocumentsTable) {
  const LookupCase cases[] = {
      // Found words and phrases.
      {"found word, flags 0", u"namas", 0, u"{d1:namas}{u1:namas}<info original=\"namas\"/>"},
      {"found in a reverse dictionary", u"cat", 0, u"{d2:cat}<info original=\"cat\"/>"},
      {"any success code answers", u"ežeras", 0, u"{z1:ežeras}<info original=\"ežeras\"/>"},
      {"a failing reader is passed over", u"klaida", 0, u"<info original=\"klaida\"/>"},
      {"found phrase", u"labas rytas", 0, u"{d1:labas rytas}<info original=\"labas rytas\"/>"},
      {"phrase of five words gets a route", u"a b c d e", 0,
       u"<info original=\"a b c d e\" MTS=\"1\"/>"},
      {"phrase of four words never does", u"a b c d", 0, u"<info original=\"a b c d\"/>"},
      {"a double space counts two", u"a  b c d", 0, u"<info original=\"a  b c d\" MTS=\"1\"/>"},
      {"original escaped", u"a&b\"<>", 0, u"<info original=\"a&amp;b&quot;&lt;&gt;\"/>"},
      {"found title with &", u"a&b", 0, u"{d1:a&b}<info original=\"a&amp;b\"/>"},
      {"empty query", u"", kBaseForms | kSpeller, u"<info original=\"\"/>"},

      // The speller.
      {"one suggestion with entries", u"namsa", kSpeller,
       u"<info original=\"namsa\" type=\"misspelled\" translated=\"namas\"/>"
       u"{d1:namas}{u1:namas}"},
      {"its entries from reverse dictionaries too", u"catt", kSpeller,
       u"<info original=\"catt\" type=\"misspelled\" translated=\"cat\"/>{d2:cat}"},
      {"its entries only where Lookup gives exactly S_OK", u"ežers", kSpeller,
       u"<info original=\"ežers\" type=\"misspelled\" translated=\"ežeras\"/>"},
      {"no suggestion", u"qwxz", kSpeller, u"<info original=\"qwxz\" type=\"misspelled\"/>"},
      {"a suggestion text of one unit", u"tabb", kSpeller,
       u"<info original=\"tabb\" type=\"misspelled\"/>"},
      {"several suggestions with entries, in code-unit order", u"katx", kSpeller,
       u"<info original=\"katx\" type=\"misspelled\"><link txt=\"katė\"/><link txt=\"šuo\"/>"
       u"</info>"},
      {"one suggestion holding &", u"a&c", kSpeller,
       u"<info original=\"a&amp;c\" type=\"misspelled\" translated=\"a&amp;b\"/>{d1:a&b}"},
      {"suggestion links escaped", u"a&x", kSpeller,
       u"<info original=\"a&amp;x\" type=\"misspelled\"><link txt=\"a&amp;b\"/>"
       u"<link txt=\"namas\"/></info>"},
      {"accepted word without entries", u"gražus", kBaseForms | kSpeller,
       u"<info original=\"gražus\"/>"},
      {"base form of a suggestion", u"namux", kBaseForms | kSpeller,
       u"<info original=\"namux\" type=\"misspelled\" translated=\"namas\"/>"
       u"{d1:namas}{u1:namas}"},
      {"two base forms of a suggestion", u"gerx", kBaseForms | kSpeller,
       u"<info original=\"gerx\" type=\"misspelled\"><link txt=\"geras\"/>"
       u"<link txt=\"gėris\"/></info>"},
      {"suggestions with spaces give no base forms", u"namasx", kBaseForms | kSpeller,
       u"<info original=\"namasx\" type=\"misspelled\"/>"},

      // Base forms of found words.
      {"no base forms without flag 1", u"namai", 0, u"{d1:namai}<info original=\"namai\"/>"},
      {"one other base form links its word form", u"namai", kBaseForms,
       u"{d1:namai}<info original=\"namai\" type=\"baseform\"><link pos=\"n\" txt=\"namas\">"
       u"<form spelling=\"namai\" descr=\"pl nom\"/></link></info>"},
      {"two other base forms", u"gerai", kBaseForms,
       u"{d1:gerai}<info original=\"gerai\" type=\"baseform\"><link pos=\"a\" txt=\"geras\">"
       u"<form spelling=\"gerai\" descr=\"adv\"/></link><link pos=\"n\" txt=\"gėris\"/></info>"},
      {"base form found escaped in the word forms", u"r&dai", kBaseForms,
       u"{d1:r&dai}<info original=\"r&amp;dai\" type=\"baseform\"><link pos=\"n\" "
       u"txt=\"r&amp;d\"><form spelling=\"r&amp;dai\" descr=\"pl\"/></link></info>"},
      {"base form missing from the word forms", u"medžiai", kBaseForms,
       u"{d1:medžiai}<info original=\"medžiai\" type=\"baseform\"/>"},

      // The lower-case retry.
      {"capitalised word: its lower-case form as base form", u"Medis", kBaseForms,
       u"<info original=\"Medis\" type=\"baseform\" translated=\"medis\"/>{d1:medis}"},
      {"capitalised word without flag 1", u"Medis", 0, u"<info original=\"Medis\"/>"},
      {"a retry document not ending in an element end is returned", u"Upės", kBaseForms,
       u"<info original=\"upės\" type=\"baseform\" translated=\"upė\"/>{z1:upė}", u"upės"},

      // The opposite direction.
      {"first title of the opposite profile", u"aardvark", 0,
       u"<info original=\"aardvark\" type=\"misspelled\" havereversed=\"1\"/>"},
      {"beginning of a later title", u"housin", 0,
       u"<info original=\"housin\" type=\"misspelled\" havereversed=\"1\"/>"},
      {"four units compared: the query's end counts", u"goo", 0, u"<info original=\"goo\"/>"},
      {"phrase known in the opposite direction", u"dog house", 0,
       u"<info original=\"dog house\" type=\"misspelled\" havereversed=\"1\"/>"},
      {"known through the retry", u"Dog House", 0,
       u"<info original=\"Dog House\" type=\"misspelled\" havereversed=\"1\"/>"},
      {"misspelled and reverse: type once", u"housin", kBaseForms | kSpeller,
       u"<info original=\"housin\" type=\"misspelled\" havereversed=\"1\"/>"},
      {"no suggestion and reverse", u"housi", kSpeller,
       u"<info original=\"housi\" type=\"misspelled\" havereversed=\"1\"/>"},
  };
  for (const LookupCase& c : cases) {
    const Manager m = NewManager();
    const std::u16string actual = LookupEx(m, c.query, c.flags);
    const std::u16string expected =
        Root(c.documentOf.value_or(c.query)) + Expand(c.body) + u"</entries>";
    EXPECT_EQ(Utf16ToUtf8(actual), Utf16ToUtf8(expected))
        << c.name << ": query \"" << Utf16ToUtf8(c.query) << "\", flags " << c.flags;
    EXPECT_TRUE(ParsesAsXml(actual)) << c.name << ": " << Utf16ToUtf8(actual);
  }
}

// A dictionary whose entries for a word are broken or careless, beside the good ones: the
// broken entry is left out alone and every other dictionary's entry still shows.
TEST_F(ProfileLookupTest, ABrokenEntryLeavesTheOtherEntriesOfTheWordShown) {
  constexpr char kCarelessSource[] =
      "lcid\t1063\n"
      "description\t<resource id=\"b1\" type=\"main\" order=\"2\"/>\n"
      "entry\ttwice\t<entry type=\"x\" type=\"y\"><t>namas twice</t></entry>\n"
      "entry\ttight\t<entry><t>namas tight</t></entry>\n"
      "entry\theld\t<entry resource_id=\"d1\" order=\"0\"><t>namas held</t></entry>\n"
      "fwd\tnamas\tnamas\ttwice\t0\t1\t1\t50\t1\n"
      "fwd\tnamas\tnamas\ttight\t0\t2\t1\t50\t1\n"
      "fwd\tnamas\tnamas\theld\t0\t3\t1\t50\t1\n";
  const std::u16string careless =
      Ondrix::Utf8ToUtf16(BuildUncheckedSet(dir_.Path(), "b1", kCarelessSource, fileKey_));
  AddDictionary(kProfile, u"b1", careless, kMainHandler);
  const Manager m = NewManager();
  const std::u16string actual = LookupEx(m, u"namas", 0);
  EXPECT_TRUE(ParsesAsXml(actual)) << Utf16ToUtf8(actual);
  for (const std::u16string& shown :
       {ReaderEntries(u"d1", u"namas"), ReaderEntries(u"u1", u"namas"),
        std::u16string(u"<entry resource_id=\"b1\" type=\"main\" order=\"2\"><t>namas tight</t>"
                       u"</entry><entry resource_id=\"b1\" type=\"main\" order=\"2\"><t>namas "
                       u"held</t></entry>")}) {
    EXPECT_NE(actual.find(shown), std::u16string::npos) << Utf16ToUtf8(shown) << "\nnot in\n"
                                                        << Utf16ToUtf8(actual);
  }
  EXPECT_EQ(actual.find(u"namas twice"), std::u16string::npos) << Utf16ToUtf8(actual);
}

TEST_F(ProfileLookupTest, WithoutThePrefixSettingTheRootHasNoHash) {
  Ondrix::RegKey keys;
  ASSERT_EQ(Ondrix::RegKey::Open(Ondrix::RegRoot::CurrentUser, Ondrix::kSecretsKey,
                                 Ondrix::RegAccess::Write, &keys),
            ERROR_SUCCESS);
  ASSERT_EQ(keys.DeleteValue(Ondrix::kLookupHashPrefix), ERROR_SUCCESS);
  const Manager m = NewManager();
  EXPECT_EQ(LookupEx(m, u"šuo", 0), u"<entries from=\"1063\" to=\"1033\">" +
                                        ReaderEntries(u"d1", u"šuo") +
                                        u"<info original=\"šuo\"/></entries>");
}

TEST_F(ProfileLookupTest, GatedLookupAndArguments) {
  Manager m = NewManager(kProfile, /*authenticate=*/false);
  const BStr query(u"namas");
  BSTR untouched = SysAllocString(u"untouched");
  BSTR result = untouched;
  EXPECT_EQ(m.reader->Lookup(query.Get(), &result), S_OK);
  EXPECT_EQ(result, untouched) << "nothing written before Enable";
  SysFreeString(untouched);

  const std::u16string expected = LookupEx(m, u"namas", 0);
  EXPECT_NE(expected.find(u"<info original=\"namas\"/>"), std::u16string::npos)
      << "LookupEx is not gated";
  ASSERT_TRUE(Ondrix::PassHandshake(m.reader.Get()));
  BStr text;
  EXPECT_EQ(m.reader->Lookup(query.Get(), text.Put()), S_OK);
  EXPECT_EQ(text.Str(), expected);
  EXPECT_EQ(m.reader->Lookup(nullptr, text.Put()), E_INVALIDARG);
  EXPECT_EQ(m.reader->Lookup(query.Get(), nullptr), E_INVALIDARG);
  EXPECT_EQ(m.profile->LookupEx(nullptr, 0, text.Put()), E_INVALIDARG);
  EXPECT_EQ(m.profile->LookupEx(query.Get(), 0, nullptr), E_INVALIDARG);
}

TEST_F(ProfileLookupTest, EnabledIsReadAtEveryLookup) {
  const Manager m = NewManager();
  ASSERT_EQ(m.profile->SetDictionaryState(BStr(u"d1").Get(), 0), S_OK);
  EXPECT_EQ(LookupEx(m, u"namas", 0),
            Root(u"namas") + Expand(u"{u1:namas}<info original=\"namas\"/>") + u"</entries>");
  ASSERT_EQ(m.profile->SetDictionaryState(BStr(u"d1").Get(), 1), S_OK);
  EXPECT_EQ(
      LookupEx(m, u"namas", 0),
      Root(u"namas") + Expand(u"{d1:namas}{u1:namas}<info original=\"namas\"/>") + u"</entries>");
}

TEST_F(ProfileLookupTest, FailingAnalysesReadAsEmpty) {
  morphology_->failingMethods = {"AnalyzeXML2"};
  Manager m = NewManager();
  EXPECT_EQ(LookupEx(m, u"namai", kBaseForms),
            Root(u"namai") + Expand(u"{d1:namai}<info original=\"namai\" type=\"baseform\"/>") +
                u"</entries>");
  morphology_->failingMethods = {"Analyze", "AnalyzeXML2"};
  m = NewManager();
  EXPECT_EQ(LookupEx(m, u"namai", kBaseForms),
            Root(u"namai") + Expand(u"{d1:namai}<info original=\"namai\"/>") + u"</entries>");
}

TEST_F(ProfileLookupTest, TheSpellerIsStartedOncePerManagerAndLookedForUntilFound) {
  const Manager m = NewManager();
  LookupEx(m, u"qwxz", 0);
  EXPECT_EQ(speller_.opened, 0) << "not without flag 2";
  LookupEx(m, u"qwxz", kSpeller);
  LookupEx(m, u"namsa", kSpeller);
  EXPECT_EQ(speller_.opened, 1);

  TempDir empty;
  ScopedHunspellDir none(empty.Path());
  const Manager without = NewManager();
  EXPECT_EQ(LookupEx(without, u"qwxz", kSpeller),
            Root(u"qwxz") + u"<info original=\"qwxz\"/></entries>")
      << "no speller: no spelling steps";
  ScopedHunspellDir back(TinySpellerDictionaries());
  EXPECT_EQ(LookupEx(without, u"qwxz", kSpeller),
            Root(u"qwxz") + u"<info original=\"qwxz\" type=\"misspelled\"/></entries>")
      << "looked for again at the next lookup";
  EXPECT_EQ(speller_.opened, 2);
}

TEST_F(ProfileLookupTest, HunspellSuggestsACorrectionWithEntries) {
  Ondrix::SetSpellerFactory({});  // the real speller on the tiny Lithuanian dictionary
  const Manager m = NewManager();
  const std::u16string document = LookupEx(m, u"namsa", kSpeller);
  EXPECT_NE(document.find(u"<info original=\"namsa\" type=\"misspelled\" translated=\"namas\"/>" +
                          ReaderEntries(u"d1", u"namas")),
            std::u16string::npos)
      << Utf16ToUtf8(document);
  EXPECT_EQ(LookupEx(m, u"šuo", kSpeller),
            Root(u"šuo") + Expand(u"{d1:šuo}<info original=\"šuo\"/>") + u"</entries>");
}

}  // namespace
