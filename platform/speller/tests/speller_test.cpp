#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/locale.h"
#include "platform/speller/speller.h"
#include "platform/speller/tests/speller_fixtures.h"
#include "platform/testing/missing_tool.h"
#include "platform/testing/test_support.h"

namespace {

using Ondrix::FindSpellerFiles;
using Ondrix::OpenHunspell;
using Ondrix::SpellerBackend;
using Ondrix::SpellerFiles;
using Ondrix::Utf16ToUtf8;
using Ondrix::Testing::ScopedHunspellDir;
using Ondrix::Testing::TempDir;
using Ondrix::Testing::TinySpellerDictionaries;

std::unique_ptr<SpellerBackend> OpenTiny(LCID lcid) {
  ScopedHunspellDir dir(TinySpellerDictionaries());
  SpellerFiles files;
  if (!FindSpellerFiles(lcid, &files)) return nullptr;
  return OpenHunspell(files);
}

TEST(SpellerFiles, OnlyLatvianAndLithuanianHaveSpellers) {
  ScopedHunspellDir dir(TinySpellerDictionaries());
  SpellerFiles files;
  ASSERT_TRUE(FindSpellerFiles(1062, &files));
  EXPECT_EQ(files.affixPath, (TinySpellerDictionaries() / "lv_LV.aff").string());
  EXPECT_EQ(files.dictionaryPath, (TinySpellerDictionaries() / "lv_LV.dic").string());
  ASSERT_TRUE(FindSpellerFiles(1063, &files));
  EXPECT_EQ(files.dictionaryPath, (TinySpellerDictionaries() / "lt_LT.dic").string());
  for (LCID other : {0u, 1031u, 1033u, 1049u, 1061u}) {
    EXPECT_FALSE(FindSpellerFiles(other, &files)) << other;
  }
}

TEST(SpellerFiles, BothFilesMustExist) {
  TempDir folder;
  ScopedHunspellDir dir(folder.Path());
  SpellerFiles files{"untouched", "untouched"};
  EXPECT_FALSE(FindSpellerFiles(1062, &files));
  std::ofstream(folder.Path() / "lv_LV.aff") << "SET UTF-8\n";
  EXPECT_FALSE(FindSpellerFiles(1062, &files));
  EXPECT_EQ(files.affixPath, "untouched");
  std::ofstream(folder.Path() / "lv_LV.dic") << "0\n";
  EXPECT_TRUE(FindSpellerFiles(1062, &files));
}

TEST(HunspellBackend, MissingFilesOpenNothing) {
  EXPECT_EQ(OpenHunspell({"/nonexistent/lv_LV.aff", "/nonexistent/lv_LV.dic"}), nullptr);
}

struct SpellCase {
  LCID lcid;
  std::u16string word;
  bool accepted;
};

TEST(HunspellBackend, SpellsInTheDictionaryEncoding) {
  const SpellCase cases[] = {
      {1062, u"kaķis", true},
      {1062, u"kakis", false},
      {1062, u"mājas", true},
      {1062, u"suns", true},
      {1063, u"šuo", true},
      {1063, u"katė", true},
      {1063, u"šeimininkė", true},
      {1063, u"kate", false},
      // Cyrillic has no place in ISO8859-13: refused before hunspell sees it.
      {1063, u"katе", false},
      // A lone surrogate has no UTF-8 form.
      {1062, std::u16string(u"suns") + char16_t(0xD800), false},
  };
  for (const SpellCase& c : cases) {
    std::unique_ptr<SpellerBackend> speller = OpenTiny(c.lcid);
    ASSERT_NE(speller, nullptr) << c.lcid;
    EXPECT_EQ(speller->Spell(c.word), c.accepted) << c.lcid << " " << Utf16ToUtf8(c.word);
  }
}

TEST(HunspellBackend, SuggestsInUtf16) {
  std::unique_ptr<SpellerBackend> latvian = OpenTiny(1062);
  ASSERT_NE(latvian, nullptr);
  const std::vector<std::u16string> lv = latvian->Suggest(u"kakis");
  EXPECT_NE(std::find(lv.begin(), lv.end(), u"kaķis"), lv.end());

  std::unique_ptr<SpellerBackend> lithuanian = OpenTiny(1063);
  ASSERT_NE(lithuanian, nullptr);
  const std::vector<std::u16string> lt = lithuanian->Suggest(u"kate");
  EXPECT_NE(std::find(lt.begin(), lt.end(), u"katė"), lt.end());
  EXPECT_TRUE(lithuanian->Suggest(u"katе").empty()) << "a word the encoding cannot hold";
}

TEST(HunspellBackend, UnknownEncodingOpensNothing) {
  TempDir folder;
  std::ofstream(folder.Path() / "lv_LV.aff") << "SET NO-SUCH-ENCODING\n";
  std::ofstream(folder.Path() / "lv_LV.dic") << "1\nsuns\n";
  EXPECT_EQ(OpenHunspell(
                {(folder.Path() / "lv_LV.aff").string(), (folder.Path() / "lv_LV.dic").string()}),
            nullptr);
}

class ScriptedBackend : public SpellerBackend {
 public:
  bool Spell(std::u16string_view word) override { return word == u"yes"; }
  std::vector<std::u16string> Suggest(std::u16string_view) override { return {u"yes"}; }
};

TEST(SpellerFactory, TestsCanReplaceAndRestoreIt) {
  std::unique_ptr<SpellerBackend> (*scripted)(const SpellerFiles&) = [](const SpellerFiles&) {
    return std::unique_ptr<SpellerBackend>(new ScriptedBackend);
  };
  EXPECT_FALSE(Ondrix::SetSpellerFactory(scripted));
  std::unique_ptr<SpellerBackend> speller = Ondrix::OpenSpeller({"any", "any"});
  ASSERT_NE(speller, nullptr);
  EXPECT_TRUE(speller->Spell(u"yes"));
  EXPECT_TRUE(Ondrix::SetSpellerFactory(nullptr));
  EXPECT_EQ(Ondrix::OpenSpeller({"any", "any"}), nullptr) << "hunspell is back";

  Ondrix::SetSpellerFactory(
      [](const SpellerFiles&) -> std::unique_ptr<SpellerBackend> { throw std::bad_alloc(); });
  EXPECT_EQ(Ondrix::OpenSpeller({"any", "any"}), nullptr) << "a throwing factory opens nothing";
  Ondrix::SetSpellerFactory(nullptr);
}

// The installed dictionaries of the system, as the program uses them.
TEST(HunspellBackend, SystemDictionariesAcceptCommonWords) {
  const struct {
    LCID lcid;
    std::u16string word;
  } cases[] = {{1062, u"māja"}, {1062, u"valoda"}, {1063, u"namas"}, {1063, u"žodynas"}};
  for (const auto& c : cases) {
    SpellerFiles files;
    if (!FindSpellerFiles(c.lcid, &files))
      ONDRIX_MISSING_TOOL("no system dictionary for " << c.lcid);
    std::unique_ptr<SpellerBackend> speller = OpenHunspell(files);
    ASSERT_NE(speller, nullptr) << c.lcid;
    EXPECT_TRUE(speller->Spell(c.word)) << c.lcid << " " << Utf16ToUtf8(c.word);
  }
}

}  // namespace
