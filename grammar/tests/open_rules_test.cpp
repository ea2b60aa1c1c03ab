// Opening the rule files: which files are tried, where, and what each outcome leaves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "grammar/engine/gram_engine.h"
#include "platform/testing/test_support.h"
#include "rule_fixtures.h"
#include "test_engine.h"

namespace Ondrix::Grammar {
namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& path) { std::ofstream(path, std::ios::binary).flush(); }

// Runs the body with the current folder set to dir, then restores it.
template <typename Body>
void InFolder(const fs::path& dir, Body body) {
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  body();
  fs::current_path(before);
}

struct Outcome {
  int result;
  bool main, capital, lexical;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "{" << o.result << ", main " << o.main << ", capital " << o.capital << ", lexical "
             << o.lexical << "}";
}

Outcome Open(CGramEngine& engine, const std::string& path) {
  const int result = engine.OpenRules(Testing::Cp1257(path).c_str());
  return {result, engine.HasMainGrammar(), engine.HasCapitalGrammar(), engine.HasLexicalRules()};
}

TEST(OpenRules, WhichFilesAreFound) {
  const struct {
    const char* name;
    std::vector<const char*> files;
    Outcome expected;
    std::vector<const char*> missing;  // said on stderr, in the order tried
  } cases[] = {
      {"empty folder", {}, {6, false, false, false}, {"gramrules.grm"}},
      {"main grammar alone",
       {"gramrules.grm"},
       {0, true, false, false},
       {"CAPrules.grm", "Lexrules.grm"}},
      {"capital grammar alone is not read",
       {"CAPrules.grm"},
       {6, false, false, false},
       {"gramrules.grm"}},
      {"all three", {"gramrules.grm", "CAPrules.grm", "Lexrules.grm"}, {0, true, true, true}, {}},
      {"names are case-sensitive",
       {"Gramrules.grm", "caprules.grm"},
       {6, false, false, false},
       {"gramrules.grm"}},
      {"main and lexical",
       {"gramrules.grm", "Lexrules.grm"},
       {0, true, false, true},
       {"CAPrules.grm"}},
  };
  for (const auto& c : cases) {
    Ondrix::Testing::TempDir dir;
    for (const std::string file : c.files) {
      if (file == "Lexrules.grm") {
        Testing::WriteSampleLexicalRules(dir.Path() / file);
      } else {
        Testing::WriteSampleGrammar(dir.Path() / file);
      }
    }
    CGramEngine engine;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Open(engine, (dir.Path() / "x.mdt").string()), c.expected) << c.name;
    std::string messages;
    for (const char* file : c.missing) {
      messages +=
          Testing::FileMessages(dir.Path() / file, {"cannot open: No such file or directory"});
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), messages) << c.name;
  }
}

TEST(OpenRules, EmptyGrammarFilesReportTheirMissingTables) {
  Ondrix::Testing::TempDir dir;
  Touch(dir.Path() / "gramrules.grm");
  Touch(dir.Path() / "CAPrules.grm");
  CGramEngine engine;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Open(engine, (dir.Path() / "x.mdt").string()), (Outcome{0, true, true, false}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            Testing::EmptyGrammarMessages(dir.Path() / "gramrules.grm") +
                Testing::EmptyGrammarMessages(dir.Path() / "CAPrules.grm") +
                Testing::FileMessages(dir.Path() / "Lexrules.grm",
                                      {"cannot open: No such file or directory"}));
}

TEST(OpenRules, FolderIsThePathUpToItsLastSeparator) {
  Ondrix::Testing::TempDir dir;
  fs::create_directory(dir.Path() / "rules");
  Testing::WriteSampleGrammar(dir.Path() / "rules" / "gramrules.grm");
  Testing::WriteSampleGrammar(dir.Path() / "gramrules.grm");
  Testing::WriteSampleGrammar(dir.Path() / "sub\\gramrules.grm");  // a backslash is a separator too
  Touch(dir.Path() / "ąžuolas");

  CGramEngine engine;
  EXPECT_EQ(Open(engine, (dir.Path() / "rules" / "any name.mdt").string()).result, 0);
  InFolder(dir.Path(), [&] {
    const struct {
      const char* path;
      int result;
    } cases[] = {
        {"x.mdt", 0},   // bare name: the current folder
        {"/x.mdt", 0},  // a lone leading separator: the current folder too
        {"rules/", 0}, {"sub\\x.mdt", 0}, {"missing/x.mdt", 6}, {"ąžuolas/x", 6}, {"", 0},
    };
    for (const auto& c : cases) {
      CGramEngine fresh;
      EXPECT_EQ(Open(fresh, c.path).result, c.result) << c.path;
    }
  });
}

TEST(OpenRules, LaterCallsReplaceOrKeepRuleSets) {
  Ondrix::Testing::TempDir full;
  Ondrix::Testing::TempDir capitalOnly;
  Testing::WriteSampleGrammar(full.Path() / "gramrules.grm");
  Testing::WriteSampleGrammar(capitalOnly.Path() / "CAPrules.grm");
  CGramEngine engine;
  EXPECT_EQ(Open(engine, (capitalOnly.Path() / "x").string()), (Outcome{6, false, false, false}));
  EXPECT_EQ(Open(engine, (full.Path() / "x").string()), (Outcome{0, true, false, false}));
  // The main grammar from before stays, so this folder's capital grammar is taken.
  EXPECT_EQ(Open(engine, (capitalOnly.Path() / "x").string()), (Outcome{0, true, true, false}));
}

}  // namespace
}  // namespace Ondrix::Grammar
