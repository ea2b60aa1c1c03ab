// The profile manager with the real morphology server: lookups of a Latvian profile made through
// the registry as the browser makes them (base forms and links from a registered copy of
// libflexana.so over the sample lexicons, entries from a main dictionary built by oxdic-build),
// and the base forms behind ParseQueryString.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/guids.h"
#include "common/handshake.h"
#include "flexana/tests/server_fixtures.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "vocatree/dictionary_registry.h"
#include "vocatree/managers.h"
#include "wordhold/tests/dictionary_fixtures.h"
#include "wordhold/tests/reader_fixture.h"

namespace Ondrix::Testing {
namespace {

using ::testing::HasSubstr;

constexpr char16_t kProfile[] = u"1062-1033";
constexpr char16_t kMainHandler[] = u"{C1EB4D4D-70F1-44B6-931B-35B8F6A094FA}";
constexpr char16_t kRoot[] = u"<entries from=\"1062\" to=\"1033\">";
constexpr char16_t kEnd[] = u"</entries>";
constexpr ULONG kBaseForms = 1;

// Latvian-English: a noun, a noun that is also a verb form, and that verb.
constexpr char kMainSource[] =
    "lcid\t1062\n"
    "description\t<resource id=\"d1\" type=\"main\" order=\"1\"><name>D1</name></resource>\n"
    "simple\tvārds\tword; name\n"
    "simple\tsēja\tsowing\n"
    "simple\tsēt\tto sow\n"
    "simple\tgalds\ttable\n";

class ProfileServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegisterMorphologyServer(MorphologyServers::Get().WithLexicons()), S_OK);
    ASSERT_EQ(CallDllRegisterServer("libwordhold.so"), S_OK);
    ASSERT_EQ(CallDllRegisterServer("libvocatree.so"), S_OK);
    ReaderTesting::StoreSuffix();
    const std::vector<uint8_t> fileKey = RandomKey();
    StoreFileKey(fileKey);
    main_ = Utf8ToUtf16(BuildSet(dir_.Path(), "d1", kMainSource, fileKey));

    const std::u16string profile = std::u16string(kDictionariesRoot) + u"\\" + kProfile;
    const std::u16string dictionary = profile + u"\\d1";
    SeedRegistry({RegistrySeed(true, profile, u"FromLanguage", REG_DWORD, DwordBytes(1062)),
                  RegistrySeed(true, profile, u"ToLanguage", REG_DWORD, DwordBytes(1033)),
                  RegistrySeed(true, dictionary, u"URL", REG_SZ, SzBytes(main_)),
                  RegistrySeed(true, dictionary, u"HandlerGUID", REG_SZ, SzBytes(kMainHandler)),
                  RegistrySeed(true, dictionary, u"Enabled", REG_DWORD, DwordBytes(1)),
                  RegistrySeed(true, dictionary, u"NotInTitleList", REG_DWORD, DwordBytes(0))});
    ASSERT_EQ(CoCreateInstance(CLSID_OXDictionaryDicManager, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDictionaryManager2, dictionaries_.PutVoid()),
              S_OK);
  }

  // A profile manager made as the browser makes it: through the registry, given the
  // dictionary manager, loaded and authenticated.
  ComPtr<IProfileManager2> NewManager() {
    ComPtr<IProfileManager2> profile;
    EXPECT_EQ(CoCreateInstance(CLSID_OXDictionaryProfileManager, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IProfileManager2, profile.PutVoid()),
              S_OK);
    if (!profile) return profile;
    EXPECT_EQ(profile->SetDictionaryManager(dictionaries_.Get()), S_OK);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    EXPECT_EQ(profile->LoadProfile(BStr(kProfile).Get(), &loaded), S_OK);
    EXPECT_EQ(loaded, VARIANT_TRUE);
    ComPtr<IDictionaryReader2> reader;
    EXPECT_EQ(profile.As(IID_IDictionaryReader2, &reader), S_OK);
    EXPECT_TRUE(reader && PassHandshake(reader.Get()));
    return profile;
  }

  static std::u16string LookupEx(IProfileManager2* profile, std::u16string_view query,
                                 ULONG flags) {
    BStr result;
    EXPECT_EQ(profile->LookupEx(BStr(query).Get(), flags, result.Put()), S_OK);
    return result.Str();
  }

  // What the main dictionary's reader alone returns for word.
  std::u16string Entries(std::u16string_view word) {
    ComPtr<IDictionaryReader2> reader =
        ReaderTesting::CreateEnabled(CLSID_OXDictionaryDataHandlerMain);
    if (!reader) return u"<no reader>";
    VARIANT_BOOL bound = VARIANT_FALSE;
    EXPECT_EQ(reader->Init(BStr(main_).Get(), &bound), S_OK);
    BStr text;
    EXPECT_EQ(reader->Lookup(BStr(word).Get(), text.Put()), S_OK);
    EXPECT_FALSE(text.Empty()) << "no entries for " << Utf16ToUtf8(word);
    return text.Str();
  }

  // The word element of the server's own word-form document for word whose base form is
  // baseform, from its start tag through its end tag.
  std::u16string WordElement(std::u16string_view word, std::u16string_view baseform) {
    IUnknown* morph = nullptr;
    EXPECT_EQ(dictionaries_->GetMorphForLang(1062, &morph), S_OK);
    ComPtr<IMorphology> morphology;
    if (!morph || FAILED(morph->QueryInterface(IID_IMorphology, morphology.PutVoid()))) {
      return u"<no morphology>";
    }
    BStr document;
    EXPECT_EQ(morphology->AnalyzeXML2(BStr(word).Get(), document.Put()), S_OK);
    const std::u16string text = document.Str();
    const size_t start = text.find(u"<word baseform=\"" + std::u16string(baseform) + u"\"");
    const size_t end = text.find(u"</word>", start);
    if (start == std::u16string::npos || end == std::u16string::npos) return u"<no word element>";
    return text.substr(start, end + std::u16string_view(u"</word>").size() - start);
  }

  ScopedRegistry registry_;
  ComApartment apartment_;
  TempDir dir_;
  std::u16string main_;
  ComPtr<IDictionaryManager2> dictionaries_;
};

TEST_F(ProfileServicesTest, AnInflectedWordGetsItsBaseFormAndItsEntries) {
  const ComPtr<IProfileManager2> m = NewManager();
  EXPECT_EQ(Utf16ToUtf8(LookupEx(m.Get(), u"vārdu", kBaseForms)),
            Utf16ToUtf8(kRoot +
                        std::u16string(u"<info original=\"vārdu\" type=\"baseform\" "
                                       u"translated=\"vārds\"/>") +
                        Entries(u"vārds") + kEnd));
  EXPECT_EQ(Utf16ToUtf8(LookupEx(m.Get(), u"vārdu", 0)),
            Utf16ToUtf8(kRoot + std::u16string(u"<info original=\"vārdu\"/>") + kEnd))
      << "no base forms without flag 1";
}

TEST_F(ProfileServicesTest, ACapitalisedWordGetsItsLowerCaseBaseForm) {
  const ComPtr<IProfileManager2> m = NewManager();
  EXPECT_EQ(Utf16ToUtf8(LookupEx(m.Get(), u"Galdu", kBaseForms)),
            Utf16ToUtf8(kRoot +
                        std::u16string(u"<info original=\"Galdu\" type=\"baseform\" "
                                       u"translated=\"galds\"/>") +
                        Entries(u"galds") + kEnd));
}

TEST_F(ProfileServicesTest, AFoundWordLinksItsOtherBaseFormFromTheWordForms) {
  // "sēja" is also a past form of "sēt"; its numbered noun twin has no entries.
  const ComPtr<IProfileManager2> m = NewManager();
  const std::u16string document = LookupEx(m.Get(), u"sēja", kBaseForms);
  std::u16string link = WordElement(u"SĒJA", u"sēt");
  ASSERT_THAT(Utf16ToUtf8(link), HasSubstr("pos=\"v\" txt=\"sēt\""));
  link.replace(0, std::u16string_view(u"<word baseform=\"sēt\"").size(), u"<link");
  link.replace(link.size() - std::u16string_view(u"</word>").size(), std::u16string::npos,
               u"</link>");
  EXPECT_THAT(Utf16ToUtf8(link), ::testing::StartsWith("<link pos=\"v\" txt=\"sēt\">"));
  EXPECT_EQ(Utf16ToUtf8(document),
            Utf16ToUtf8(kRoot + Entries(u"sēja") + u"<info original=\"sēja\" type=\"baseform\">" +
                        link + u"</info>" + kEnd));

  EXPECT_EQ(Utf16ToUtf8(LookupEx(m.Get(), u"sēja", 0)),
            Utf16ToUtf8(kRoot + Entries(u"sēja") + u"<info original=\"sēja\"/>" + kEnd))
      << "a found word with flags 0";
}

TEST_F(ProfileServicesTest, BaseFormsOfTheRealServer) {
  ComPtr<IProfileManager2> profile;
  ASSERT_EQ(CreateComObject<COXDictionaryProfileManager>(IID_IProfileManager2, profile.PutVoid()),
            S_OK);
  ASSERT_EQ(profile->SetDictionaryManager(dictionaries_.Get()), S_OK);
  VARIANT_BOOL loaded = VARIANT_FALSE;
  ASSERT_EQ(profile->LoadProfile(BStr(kProfile).Get(), &loaded), S_OK);
  auto* object = static_cast<COXDictionaryProfileManager*>(profile.Get());

  struct Case {
    std::u16string word;
    std::set<std::u16string> expected;
  };
  const Case cases[] = {
      {u"", {}},
      {u"VĀRDU", {u"vārds"}},
      {u"SĒJA", {u"sēja1", u"sēt"}},
      {u"RĪGĀ", {u"Rīga"}},
      {u"LIEPA", {u"Liepa", u"liepa"}},
  };
  for (const Case& c : cases) {
    const std::set<std::u16string> actual = object->GetBaseForms(c.word);
    std::string shown;
    for (const std::u16string& form : actual) shown += Utf16ToUtf8(form) + "|";
    EXPECT_EQ(actual, c.expected) << Utf16ToUtf8(c.word) << " gave " << shown;
  }
}

TEST_F(ProfileServicesTest, ParseQueryStringAddsTheServersBaseFormsAndCachesTheText) {
  const ComPtr<IProfileManager2> m = NewManager();
  BStr items;
  ASSERT_EQ(m->ParseQueryString(BStr(u"Vārdi-Galdu").Get(), items.Put()), S_OK);
  EXPECT_EQ(Utf16ToUtf8(items.View()), "2\tVārdi-Galdu\tVārdi\tvārdi\tvārds\tGaldu\tgaldu\tgalds");
  BStr again;
  ASSERT_EQ(m->ParseQueryString(BStr(u"Vārdi-Galdu").Get(), again.Put()), S_OK);
  EXPECT_EQ(again.Str(), items.Str());
}

}  // namespace
}  // namespace Ondrix::Testing
