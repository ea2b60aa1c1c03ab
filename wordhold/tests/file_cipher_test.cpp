// The keyed file cipher shared among dictionary instances: a set opened with it reads as one
// opened with the key bytes, an unusable key keys none, and the main reader, which keys it once
// per Init, still sees a replaced set once its files are checked again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "wordhold/dictionary/dictionary.h"
#include "wordhold/tests/dictionary_fixtures.h"
#include "wordhold/tests/reader_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace ReaderTesting;
using Ondrix::BStr;
using Ondrix::ComPtr;
using Ondrix::Dictionary;
using Ondrix::MakeFileCipher;
using Ondrix::Testing::BuildSet;
using Ondrix::Testing::RandomKey;
using Ondrix::Testing::TempDir;

// Two lookup titles with one entry each, one search-only record and a reverse index.
constexpr char kFirstSource[] =
    "lcid\t1062\n"
    "description\t<resource id=\"F1\" type=\"main\" order=\"1\"/>\n"
    "entry\tone\t<entry ><t>māja</t><tr nr=\"1\">house</tr></entry>\n"
    "entry\ttwo\t<entry ><t>mežs</t></entry>\n"
    "fwd\tmāja\tmāja\tone\t1\t1\t1\t80\t1\n"
    "fwd\tmežs\tmežs\ttwo\t0\t2\t2\t60\t1\n"
    "fwd\tmāj\tmāja\tone\t0\t3\t1\t40\t0\n"
    "rev\thouse\thouse\tone\t0\t1\t1\t90\t1\n";

// What replaces the first set: other titles, entries and description.
constexpr char kSecondSource[] =
    "lcid\t1062\n"
    "description\t<resource id=\"F2\" type=\"main\" order=\"2\"/>\n"
    "entry\tthree\t<entry ><t>upe</t></entry>\n"
    "fwd\tupe\tupe\tthree\t0\t1\t1\t70\t1\n";

std::u16string U16(const std::string& text) { return Ondrix::Utf8ToUtf16(text); }

// Everything a caller reads from a set, in one comparable value.
struct Reading {
  std::u16string description;
  std::vector<std::vector<std::u16string>> lookups;
  std::vector<std::u16string> titles;
  std::vector<std::u16string> matches;

  bool operator==(const Reading&) const = default;
};

Reading ReadAll(Dictionary& dictionary) {
  Reading reading;
  reading.description = dictionary.ReadDescription();
  for (std::u16string_view word : {u"māja", u"mežs", u"māj", u"nav"})
    reading.lookups.push_back(dictionary.LookupXml(word));
  uint32_t position = 0;
  dictionary.FindTitles(u"m", 10, 5, &reading.titles, &position);
  std::vector<Ondrix::IndexRecord> records;
  dictionary.CollectMatches(u"māj", &records);
  for (const Ondrix::IndexRecord& record : records) reading.matches.push_back(record.display);
  return reading;
}

TEST(FileCipher, AKeyedCipherReadsWhatTheKeyBytesRead) {
  TempDir dir;
  const std::vector<uint8_t> key = RandomKey();
  const std::string base = BuildSet(dir.Path(), "set", kFirstSource, key);

  Dictionary fromKey(key);
  ASSERT_TRUE(fromKey.Open(base));
  const Reading expected = ReadAll(fromKey);
  ASSERT_EQ(expected.lookups[0].size(), 1u) << "the fixture's lookup must hit";
  EXPECT_NE(expected.lookups[0][0].find(u"house"), std::u16string::npos);

  // Several instances, one after the other and at once, share one keyed cipher.
  const auto cipher = MakeFileCipher(key);
  ASSERT_NE(cipher, nullptr);
  Dictionary first(cipher);
  Dictionary second(cipher);
  ASSERT_TRUE(first.Open(base));
  ASSERT_TRUE(second.Open(base));
  EXPECT_EQ(ReadAll(first), expected);
  EXPECT_EQ(ReadAll(second), expected);

  Dictionary reverse(cipher);
  Dictionary reverseFromKey(key);
  for (Dictionary* dictionary : {&reverse, &reverseFromKey}) {
    dictionary->SetReverse();
    ASSERT_TRUE(dictionary->Open(base));
  }
  const std::vector<std::u16string> entries = reverse.LookupXml(u"house");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].find(u"<t>māja</t>"), std::u16string::npos);
  EXPECT_EQ(entries, reverseFromKey.LookupXml(u"house"));
}

TEST(FileCipher, AnUnusableKeyKeysNoCipherAndOpensNoSet) {
  TempDir dir;
  const std::string base = BuildSet(dir.Path(), "set", kFirstSource, RandomKey());
  struct Row {
    const char* name;
    std::vector<uint8_t> key;
  };
  const Row rows[] = {
      {"empty", {}},
      {"one byte too long", std::vector<uint8_t>(Ondrix::kBlowfishMaxKeyLength + 1, 7)},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(MakeFileCipher(row.key), nullptr) << row.name;
    EXPECT_FALSE(Dictionary(MakeFileCipher(row.key)).Open(base)) << row.name;
    EXPECT_TRUE(Dictionary(nullptr).DecipherBytes({1, 2, 3}).empty()) << row.name;
  }
  EXPECT_NE(MakeFileCipher(std::vector<uint8_t>(Ondrix::kBlowfishMaxKeyLength, 7)), nullptr);
  EXPECT_NE(MakeFileCipher(std::vector<uint8_t>{7}), nullptr);
}

class MainReaderFileCipher : public RegisteredWordhold {
 protected:
  void SetUp() override {
    RegisteredWordhold::SetUp();
    Ondrix::Testing::StoreFileKey(key_);
  }

  ComPtr<IDictionaryReader2> Opened(const std::string& location) {
    ComPtr<IDictionaryReader2> reader = CreateEnabled(CLSID_OXDictionaryDataHandlerMain);
    VARIANT_BOOL success = VARIANT_FALSE;
    EXPECT_EQ(reader->Init(BStr(U16(location)).Get(), &success), S_OK);
    EXPECT_EQ(success, VARIANT_TRUE) << location;
    return reader;
  }

  // Moves every file of the set at from over the set at to, one file at a time, as an
  // installer would.
  static void ReplaceSet(const std::string& from, const std::string& to) {
    for (const char* extension : {".oxdic", ".oxidx", ".oxrev"})
      fs::rename(from + extension, to + extension);
  }

  static std::u16string Lookup(IDictionaryReader2* reader, std::u16string_view word) {
    BStr result;
    EXPECT_EQ(reader->Lookup(BStr(word).Get(), result.Put()), S_OK);
    return result.Str();
  }

  TempDir dir_;
  std::vector<uint8_t> key_ = RandomKey();
};

TEST_F(MainReaderFileCipher, AReplacedSetIsSeenWithinTheCheckInterval) {
  const std::string base = BuildSet(dir_.Path(), "set", kFirstSource, key_);
  fs::create_directory(dir_.Path() / "next");
  const std::string next = BuildSet(dir_.Path() / "next", "set", kSecondSource, key_);
  const auto reader = Opened(base);
  ASSERT_NE(Lookup(reader.Get(), u"māja"), u"");

  ReplaceSet(next, base);
  // A set is checked at most every half second, so the replacement shows within that.
  EXPECT_TRUE(ReaderTesting::Eventually([&] { return Lookup(reader.Get(), u"māja").empty(); }))
      << "the old set's entry is gone";
  EXPECT_NE(Lookup(reader.Get(), u"upe").find(u"<t>upe</t>"), std::u16string::npos);
  BStr out;
  LONG position = 0;
  ASSERT_EQ(reader->GetTitles(BStr(u"").Get(), 10, &position, out.Put()), S_OK);
  EXPECT_EQ(out.Str(), std::u16string(u"upe\0\0", 5));
  ASSERT_EQ(reader->GetDescription(out.Put()), S_OK);
  EXPECT_EQ(out.Str(), u"<resource id=\"F2\" type=\"main\" order=\"2\"/>");

  fs::remove(base + ".oxidx");
  EXPECT_TRUE(ReaderTesting::Eventually([&] {
    return reader->Lookup(BStr(u"upe").Get(), out.Put()) == E_ABORT;
  })) << "a removed set aborts";
}

// The cipher is keyed at Init: a new key setting counts from the next Init on, and an unusable
// one leaves the reader unbound until the next Init, whatever the setting becomes meanwhile.
TEST_F(MainReaderFileCipher, EachInitKeysTheCipherAfresh) {
  const std::string base = BuildSet(dir_.Path(), "set", kFirstSource, key_);
  const auto reader = Opened(base);

  const std::vector<uint8_t> otherKey = RandomKey();
  fs::create_directory(dir_.Path() / "next");
  ReplaceSet(BuildSet(dir_.Path() / "next", "set", kSecondSource, otherKey), base);
  Ondrix::Testing::StoreFileKey(otherKey);
  EXPECT_EQ(Lookup(reader.Get(), u"upe").find(u"<t>upe</t>"), std::u16string::npos)
      << "entries stay enciphered under the old cipher until the next Init";
  VARIANT_BOOL success = VARIANT_FALSE;
  ASSERT_EQ(reader->Init(BStr(U16(base)).Get(), &success), S_OK);
  ASSERT_EQ(success, VARIANT_TRUE);
  EXPECT_NE(Lookup(reader.Get(), u"upe").find(u"<t>upe</t>"), std::u16string::npos);

  Ondrix::Testing::StoreFileKey(std::vector<uint8_t>(Ondrix::kBlowfishMaxKeyLength + 1, 7));
  ASSERT_EQ(reader->Init(BStr(U16(base)).Get(), &success), S_OK);
  EXPECT_EQ(success, VARIANT_FALSE) << "an overlong key keys nothing";
  Ondrix::Testing::StoreFileKey(otherKey);
  BStr out;
  EXPECT_EQ(reader->Lookup(BStr(u"upe").Get(), out.Put()), E_ABORT)
      << "the key is read at Init only";
}

}  // namespace
