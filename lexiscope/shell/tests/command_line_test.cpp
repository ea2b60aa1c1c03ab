#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexiscope/shell/command_line.h"

namespace Lexiscope {
namespace {

using Options = std::vector<std::string>;

TEST(CommandLine, OneLeadingMarkIsStrippedAndNamesCompareExactly) {
  struct Case {
    std::vector<const char*> args;
    Options options;
    bool startup;
  } cases[] = {
      {{"compact"}, {"compact"}, false},
      {{"/compact"}, {"compact"}, false},
      {{"-compact"}, {"compact"}, false},
      {{"Compact"}, {}, false},
      {{"--compact"}, {}, false},
      {{"//compact"}, {}, false},
      {{"file.txt"}, {}, false},
      {{""}, {}, false},
      {{"/startup"}, {}, true},
      {{"Startup"}, {}, false},
      {{"silent", "-dictionary", "/compact", "silent"},
       {"silent", "dictionary", "compact", "silent"},
       false},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"lexiscope"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    CCustomCommandLineInfo info;
    info.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(info.Options(), c.options) << c.args.front();
    EXPECT_EQ(info.StartupFlag(), c.startup) << c.args.front();
  }
}

TEST(CommandLine, DictionaryAndCompactChooseOnlyWithSilent) {
  struct Case {
    Options options;
    bool showPrevious, wantDefault, wantCompact;
  } cases[] = {
      {{}, true, false, false},
      {{"compact"}, true, false, true},
      {{"silent"}, false, false, false},
      {{"silent", "compact"}, false, false, true},
      {{"compact", "dictionary", "silent"}, false, true, true},
  };
  for (const Case& c : cases) {
    const WindowChoice choice = EvaluateOptions(c.options);
    EXPECT_EQ(choice.showPrevious, c.showPrevious) << c.options.size();
    EXPECT_EQ(choice.wantDefault, c.wantDefault) << c.options.size();
    EXPECT_EQ(choice.wantCompact, c.wantCompact) << c.options.size();
  }
}

}  // namespace
}  // namespace Lexiscope
