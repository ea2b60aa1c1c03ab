#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "platform/speller/tests/speller_fixtures.h"
#include "vocatree/speller_client.h"

namespace {

using Ondrix::SpellerBackend;
using Ondrix::SpellerFiles;
using Ondrix::Utf16ToUtf8;
using namespace Ondrix::Testing;

// The profile manager's buffer.
constexpr size_t kSuggestionUnits = 1024;

std::unique_ptr<CSpellerSession> OpenSession(LCID lcid) {
  CSpellerLibrary library;
  library.Load(lcid);
  std::unique_ptr<CSpellerSession> session = library.CreateSession();
  if (session) session->Open();
  return session;
}

std::u16string SuggestText(CSpellerSession& session, std::u16string_view word, bool* complete) {
  std::array<char16_t, kSuggestionUnits> buffer;
  buffer.fill(u'#');
  *complete = session.Suggest(word, buffer.data(), buffer.size());
  return buffer.data();
}

class SpellerOnTinyDictionaries : public ::testing::Test {
 protected:
  ScopedHunspellDir dir_{TinySpellerDictionaries()};
};

TEST_F(SpellerOnTinyDictionaries, ChecksAndSuggests) {
  std::unique_ptr<CSpellerSession> latvian = OpenSession(1062);
  ASSERT_NE(latvian, nullptr);
  EXPECT_EQ(latvian->Language(), 1062u);
  EXPECT_TRUE(latvian->Check(u"kaķis", 0));
  EXPECT_FALSE(latvian->Check(u"kakis", 0));
  EXPECT_TRUE(latvian->Check(u"xxkaķis", 2)) << "the remainder from start is checked";
  bool complete = false;
  const std::u16string suggestions = SuggestText(*latvian, u"kakis", &complete);
  EXPECT_NE(suggestions.find(u"kaķis\t"), std::u16string::npos) << Utf16ToUtf8(suggestions);
  EXPECT_TRUE(complete);
  EXPECT_EQ(suggestions.back(), u'\t');
  latvian->Close();
  EXPECT_FALSE(latvian->Check(u"kaķis", 0)) << "closed";

  std::unique_ptr<CSpellerSession> lithuanian = OpenSession(1063);
  ASSERT_NE(lithuanian, nullptr);
  for (const std::u16string word : {u"šuo", u"katė", u"šeimininkė", u"namas"}) {
    EXPECT_TRUE(lithuanian->Check(word, 0)) << Utf16ToUtf8(word);
  }
  EXPECT_FALSE(lithuanian->Check(u"šuо", 0)) << "a Cyrillic o has no ISO8859-13 form";
  EXPECT_EQ(SuggestText(*lithuanian, u"šuо", &complete), u"");
  lithuanian->Close();
}

TEST_F(SpellerOnTinyDictionaries, OnlyLatvianAndLithuanianHaveSpellers) {
  for (LCID lcid : {1031u, 1033u, 1049u, 0u}) {
    CSpellerLibrary library;
    library.Load(lcid);
    EXPECT_EQ(library.CreateSession(), nullptr) << lcid;
  }
  CSpellerLibrary library;
  library.Load(1062);
  library.Load(1031);
  EXPECT_EQ(library.CreateSession(), nullptr) << "a later Load replaces the earlier one";
}

TEST(Speller, AnEmptyFolderHasNoSpeller) {
  TempDir empty;
  ScopedHunspellDir dir(empty.Path());
  for (LCID lcid : {1062u, 1063u}) {
    CSpellerLibrary library;
    library.Load(lcid);
    EXPECT_EQ(library.CreateSession(), nullptr) << lcid;
  }
}

// A backend that answers from a script and counts what it is asked.
struct Script {
  std::vector<std::u16string> suggestions;
  std::vector<std::u16string> spelled;
  int calls = 0;
  bool refuseToOpen = false;
};

class ScriptedBackend : public SpellerBackend {
 public:
  explicit ScriptedBackend(Script* script) : script_(script) {}
  bool Spell(std::u16string_view word) override {
    ++script_->calls;
    script_->spelled.emplace_back(word);
    return true;
  }
  std::vector<std::u16string> Suggest(std::u16string_view) override {
    ++script_->calls;
    return script_->suggestions;
  }

 private:
  Script* script_;
};

class SpellerWithScriptedBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    Ondrix::SetSpellerFactory([this](const SpellerFiles&) -> std::unique_ptr<SpellerBackend> {
      if (script_.refuseToOpen) return nullptr;
      return std::make_unique<ScriptedBackend>(&script_);
    });
  }
  void TearDown() override { Ondrix::SetSpellerFactory(nullptr); }

  Script script_;
  ScopedHunspellDir dir_{TinySpellerDictionaries()};
};

TEST_F(SpellerWithScriptedBackend, AnEmptyRemainderIsAcceptedWithoutTheSpeller) {
  std::unique_ptr<CSpellerSession> session = OpenSession(1062);
  ASSERT_NE(session, nullptr);
  EXPECT_TRUE(session->Check(u"", 0));
  EXPECT_TRUE(session->Check(u"suns", 4));
  EXPECT_TRUE(session->Check(u"suns", 9));
  EXPECT_EQ(script_.calls, 0);
  EXPECT_TRUE(session->Check(u"suns", 1));
  EXPECT_EQ(script_.spelled, std::vector<std::u16string>{u"uns"});
}

struct SuggestCase {
  size_t size;
  std::u16string expected;
  bool complete;
};

TEST_F(SpellerWithScriptedBackend, SuggestionsEndWithTabAndFitWhole) {
  script_.suggestions = {u"a", u"b", u"c"};
  std::unique_ptr<CSpellerSession> session = OpenSession(1063);
  ASSERT_NE(session, nullptr);
  const SuggestCase cases[] = {
      {kSuggestionUnits, u"a\tb\tc\t", true},
      {7, u"a\tb\tc\t", true},  // exactly room for the NUL
      {6, u"a\tb\t", false},
      {3, u"a\t", false},
      {2, u"", false},
      {1, u"", false},
  };
  for (const SuggestCase& c : cases) {
    std::vector<char16_t> buffer(c.size, u'#');
    const bool complete = session->Suggest(u"x", buffer.data(), buffer.size());
    EXPECT_EQ(Utf16ToUtf8(buffer.data()), Utf16ToUtf8(c.expected)) << "size " << c.size;
    EXPECT_EQ(complete, c.complete) << "size " << c.size;
  }
  EXPECT_FALSE(session->Suggest(u"x", nullptr, 0));

  script_.suggestions = {u"long enough", u"b"};
  std::vector<char16_t> buffer(6, u'#');
  EXPECT_FALSE(session->Suggest(u"x", buffer.data(), buffer.size()));
  EXPECT_EQ(buffer[0], u'\0') << "stops at the first that does not fit";

  script_.suggestions = {};
  bool complete = false;
  EXPECT_EQ(SuggestText(*session, u"x", &complete), u"");
  EXPECT_TRUE(complete) << "no suggestions is the no-more-suggestions state";
}

TEST_F(SpellerWithScriptedBackend, WithoutAnInstanceEverythingIsFalse) {
  CSpellerLibrary library;
  library.Load(1062);
  std::unique_ptr<CSpellerSession> unopened = library.CreateSession();
  ASSERT_NE(unopened, nullptr);

  script_.refuseToOpen = true;
  std::unique_ptr<CSpellerSession> failed = OpenSession(1062);
  ASSERT_NE(failed, nullptr);

  for (CSpellerSession* session : {unopened.get(), failed.get()}) {
    EXPECT_FALSE(session->Check(u"suns", 0));
    EXPECT_FALSE(session->Check(u"", 0));
    bool complete = true;
    EXPECT_EQ(SuggestText(*session, u"suns", &complete), u"");
    EXPECT_FALSE(complete);
    session->Close();
  }
  EXPECT_EQ(script_.calls, 0);
}

}  // namespace
