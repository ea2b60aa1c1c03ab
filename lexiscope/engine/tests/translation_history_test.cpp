#include "lexiscope/engine/translation_history.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/testing/test_support.h"
#include "tools/reg/regfile.h"

namespace Lexiscope {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A clock the test moves by hand.
class FakeClock {
 public:
  CTranslationHistory::Clock AsClock() {
    return [this] { return now_; };
  }
  void Advance(std::chrono::steady_clock::duration d) { now_ += d; }

 private:
  std::chrono::steady_clock::time_point now_{};
};

void Import(const std::string& text) {
  Ondrix::RegFileOps ops;
  std::string error;
  ASSERT_TRUE(Ondrix::ParseRegFile("REGEDIT4\n\n" + text, &ops, &error)) << error;
  ASSERT_TRUE(Ondrix::ApplyRegFile(ops, &error)) << error;
}

std::string Export() {
  std::string text;
  Ondrix::ExportRegKey(Ondrix::RegRoot::CurrentUser, u"Software\\Ondrix\\Lexiscope", &text);
  return text;
}

std::string EntryText(int n, const std::string& word) {
  char number[3];
  std::snprintf(number, sizeof number, "%02d", n);
  return "[HKEY_CURRENT_USER\\Software\\Ondrix\\Lexiscope\\History\\" + std::string(number) +
         "]\n\"Word\"=\"" + word + "\"\n\"Profile\"=\"1063-1033\"\n\"View\"=\"default\"\n" +
         "\"ShortProfile\"=\"LT-EN\"\n";
}

Json::Value ParseJson(const std::u16string& text) {
  const std::string utf8 = Ondrix::Utf16ToUtf8(text);
  Json::Value value;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  EXPECT_TRUE(reader->parse(utf8.data(), utf8.data() + utf8.size(), &value, &errors))
      << utf8 << ": " << errors;
  return value;
}

std::vector<std::string> Words(CTranslationHistory& history) {
  std::vector<std::string> words;
  for (const Json::Value& entry : ParseJson(history.GetJson()))
    words.push_back(entry["word"].asString());
  return words;
}

void Look(CTranslationHistory& history, const char16_t* word) {
  history.AddEntry(word, u"1063-1033", u"LT-EN", u"default");
}

TEST(TranslationHistory, CommitRulesTable) {
  struct Step {
    const char16_t* word;
    std::chrono::steady_clock::duration pauseBefore;
  };
  struct Row {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
  };
  std::vector<Step> twentyOne;
  for (int i = 0; i < 21; ++i) twentyOne.push_back({nullptr, seconds(5)});
  std::vector<std::string> lastTwenty;
  for (int i = 1; i < 21; ++i) lastTwenty.push_back("w" + std::to_string(i));
  const Row rows[] = {
      {"lookups 1 s apart commit only the last",
       {{u"m", seconds(0)}, {u"ma", seconds(1)}, {u"maj", seconds(1)}, {u"māja", seconds(1)}},
       {"māja"}},
      {"exactly 3.0 s apart drops the first", {{u"a", seconds(0)}, {u"b", seconds(3)}}, {"b"}},
      {"just over 3 s keeps both",
       {{u"a", seconds(0)}, {u"b", seconds(3) + milliseconds(1)}},
       {"a", "b"}},
      {"same word in another case gives one entry",
       {{u"House", seconds(0)}, {u"house", seconds(10)}},
       {"House"}},
      {"21 distinct words evict the oldest", twentyOne, lastTwenty},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Ondrix::Testing::ScopedRegistry registry;
    FakeClock clock;
    CTranslationHistory history(clock.AsClock());
    int n = 0;
    for (const Step& step : row.steps) {
      clock.Advance(step.pauseBefore);
      const std::u16string word =
          step.word ? step.word : u"w" + Ondrix::Utf8ToUtf16(std::to_string(n));
      Look(history, word.c_str());
      ++n;
    }
    EXPECT_EQ(Words(history), row.expected);
    // Asking again without new lookups changes nothing.
    const std::u16string first = history.GetJson();
    EXPECT_EQ(history.GetJson(), first);
  }
}

TEST(TranslationHistory, DocumentShape) {
  Ondrix::Testing::ScopedRegistry registry;
  FakeClock clock;
  CTranslationHistory history(clock.AsClock());
  EXPECT_EQ(history.GetJson(), u"[]");
  history.AddEntry(u"māja", u"1062-1033", u"LV-EN", u"gram");
  clock.Advance(seconds(4));
  history.AddEntry(u"kaķis", u"1062-1033", u"LV-EN", u"default");
  EXPECT_EQ(history.GetJson(),
            u"[{\"word\":\"māja\",\"translationText\":\"\",\"profileString\":\"1062-1033\","
            u"\"counter\":\"0\",\"shortProfileString\":\"LV-EN\",\"view\":\"gram\"},"
            u"{\"word\":\"kaķis\",\"translationText\":\"\",\"profileString\":\"1062-1033\","
            u"\"counter\":\"1\",\"shortProfileString\":\"LV-EN\",\"view\":\"default\"}]");
}

TEST(TranslationHistory, AwkwardWordsSurviveTheDocumentAndTheRegistry) {
  Ondrix::Testing::ScopedRegistry registry;
  const std::u16string word = u"say \"a\\b\"\nnext\u2028line";
  {
    CTranslationHistory history;
    history.AddEntry(word, u"1063-1033", u"LT-EN", u"default");
    const Json::Value document = ParseJson(history.GetJson());
    ASSERT_EQ(document.size(), 1u);
    EXPECT_EQ(document[0]["word"].asString(), Ondrix::Utf16ToUtf8(word));
    history.Save();
  }
  CTranslationHistory loaded;
  const Json::Value document = ParseJson(loaded.GetJson());
  ASSERT_EQ(document.size(), 1u);
  EXPECT_EQ(document[0]["word"].asString(), Ondrix::Utf16ToUtf8(word));
  EXPECT_EQ(document[0]["shortProfileString"].asString(), "LT-EN");
}

TEST(TranslationHistory, LoadAndSaveTable) {
  std::string twenty;
  for (int n = 0; n < 20; ++n) twenty += EntryText(n, "w" + std::to_string(n));
  struct Row {
    const char* name;
    std::string seed;
    std::vector<std::string> loaded;
  };
  const Row rows[] = {
      {"gap in the numbers", EntryText(0, "zero") + EntryText(2, "two"), {"zero", "two"}},
      {"an entry missing one value",
       EntryText(0, "full") +
           "[HKEY_CURRENT_USER\\Software\\Ondrix\\Lexiscope\\History\\01]\n\"Word\"=\"half\"\n"
           "\"Profile\"=\"1063-1033\"\n\"View\"=\"default\"\n",
       {"full"}},
      {"twenty full entries", twenty, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Ondrix::Testing::ScopedRegistry registry;
    Import(row.seed);
    std::vector<std::string> expected = row.loaded;
    if (expected.empty())
      for (int n = 0; n < 20; ++n) expected.push_back("w" + std::to_string(n));
    {
      CTranslationHistory history;
      EXPECT_EQ(Words(history), expected);
      history.Save();
    }
    // Saved as "00", "01", … with nothing stale left behind: the next start loads the same.
    CTranslationHistory next;
    EXPECT_EQ(Words(next), expected);
    Ondrix::RegKey stale;
    EXPECT_NE(Ondrix::RegKey::Open(Ondrix::RegRoot::CurrentUser,
                                   u"Software\\Ondrix\\Lexiscope\\History\\" +
                                       Ondrix::Utf8ToUtf16(expected.size() < 10 ? "0" : "") +
                                       Ondrix::Utf8ToUtf16(std::to_string(expected.size())),
                                   Ondrix::RegAccess::Read, &stale),
              ERROR_SUCCESS);
  }
}

TEST(TranslationHistory, SaveHistoryOffLeavesTheRegistryAsItWas) {
  Ondrix::Testing::ScopedRegistry registry;
  Import(EntryText(0, "zero") + EntryText(2, "two") +
         "[HKEY_LOCAL_MACHINE\\Software\\Ondrix\\Lexiscope]\n\"SaveHistory\"=dword:00000000\n");
  const std::string before = Export();
  FakeClock clock;
  CTranslationHistory history(clock.AsClock());
  EXPECT_TRUE(Words(history).empty());  // loads nothing
  Look(history, u"new");
  history.Save();
  EXPECT_EQ(Export(), before);
}

TEST(TranslationHistory, SaveWithAnEmptyHistoryDeletesEveryNumberedEntry) {
  Ondrix::Testing::ScopedRegistry empty;
  CTranslationHistory history;  // loads nothing
  Ondrix::Testing::ScopedRegistry seeded;
  Import(EntryText(0, "zero") + EntryText(19, "last") +
         "[HKEY_CURRENT_USER\\Software\\Ondrix\\Lexiscope\\History\\keep]\n\"x\"=\"y\"\n");
  history.Save();
  std::vector<std::u16string> names;
  Ondrix::RegKey key;
  ASSERT_EQ(
      Ondrix::RegKey::Open(Ondrix::RegRoot::CurrentUser, u"Software\\Ondrix\\Lexiscope\\History",
                           Ondrix::RegAccess::Read, &key),
      ERROR_SUCCESS);
  ASSERT_EQ(key.SubKeyNames(&names), ERROR_SUCCESS);
  EXPECT_EQ(names, std::vector<std::u16string>{u"keep"});  // only numbered entries go
}

}  // namespace
}  // namespace Lexiscope
