#include "lexiscope/engine/window_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "lexiscope/engine/tests/assist_fixture.h"

namespace Lexiscope {
namespace {

using Testing::AssistFixture;
using Testing::RecordingShell;

using WindowCommands = AssistFixture;

TEST_F(WindowCommands, FontStepsStayWithinTheirBoundsAndAlwaysPost) {
  appState_->SetFontSize(70);
  std::vector<int32_t> sizes;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Run(u"oxdic://font/larger"), 0);
    sizes.push_back(appState_->GetFontSize());
  }
  EXPECT_EQ(sizes, (std::vector<int32_t>{80, 90, 100, 110, 120, 120}));
  EXPECT_EQ(TakePosts(), std::vector<std::string>(6, "8"));
  appState_->SetFontSize(40);
  EXPECT_EQ(Run(u"oxdic://font/smaller"), 0);
  EXPECT_EQ(Run(u"oxdic://font/update"), 0);
  EXPECT_EQ(appState_->GetFontSize(), 40);
  EXPECT_EQ(TakePosts(), (std::vector<std::string>{"8", "8"}));
  EXPECT_EQ(Run(u"oxdic://font/huge"), 31);
  EXPECT_EQ(Run(u"oxdic://font"), 31);
  EXPECT_TRUE(TakePosts().empty());
}

TEST_F(WindowCommands, HelpOpensTheTopicsPageOrTheIndex) {
  Ondrix::Testing::TempDir program("ondrix-program");
  std::filesystem::create_directories(program.Path() / "help");
  std::ofstream(program.Path() / "help" / "index.html") << "<p>index</p>";
  std::ofstream(program.Path() / "help" / "7.html") << "<p>seven</p>";
  appState_->SetProgramFolder(Ondrix::Utf8ToUtf16(program.Path().string()));
  const std::string help = (program.Path() / "help").string() + "/";
  const std::pair<std::u16string, std::string> cases[] = {
      {u"oxdic://openhelp/", "index.html"},       {u"oxdic://openhelp", "index.html"},
      {u"oxdic://openhelp/7", "7.html"},          {u"oxdic://openhelp/1234", "index.html"},
      {u"oxdic://openhelp/..%2F7", "index.html"},
  };
  for (const auto& [command, page] : cases) {
    EXPECT_EQ(Run(command), 0);
    const auto calls = Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "document");
    EXPECT_EQ(calls[0].Text(), help + page) << Ondrix::Utf16ToUtf8(command);
  }
}

// The switcher does not ship, as the real shell will report.
class NoProgramsShell : public RecordingShell {
 public:
  bool StartProgram(std::u16string name, std::vector<std::u16string> args) override {
    RecordingShell::StartProgram(std::move(name), std::move(args));
    return false;
  }
};

TEST_F(WindowCommands, InterfaceLanguageStartsTheSwitcherWithAnArgumentVector) {
  const std::string pid = "/re:" + std::to_string(getpid());
  const size_t entries = log_.Entries().size();
  shell_->SetHasActiveWindow(true);
  EXPECT_EQ(Run(u"oxdic://changeinterfacelanguage/x"), 0);
  shell_->SetHasActiveWindow(false);
  EXPECT_EQ(Run(u"oxdic://changeinterfacelanguage"), 0);
  auto calls = Take();
  ASSERT_EQ(calls.size(), 2u);
  std::vector<std::string> first, second;
  for (const auto& arg : calls[0].value["start"]) first.push_back(arg.asString());
  for (const auto& arg : calls[1].value["start"]) second.push_back(arg.asString());
  EXPECT_EQ(first, (std::vector<std::string>{"tonguewheel", pid, ":/dictionary"}));
  EXPECT_EQ(second, (std::vector<std::string>{"tonguewheel", pid}));
  EXPECT_EQ(log_.Entries().size(), entries);

  auto missing = std::make_shared<NoProgramsShell>();
  SetShellServices(missing);
  EXPECT_EQ(Run(u"oxdic://changeinterfacelanguage"), 0);
  SetShellServices(nullptr);
  EXPECT_EQ(log_.Entries().size(), entries + 1);
}

TEST_F(WindowCommands, SmallHandlers) {
  struct Case {
    const char* name;
    bool browserFocus;
    std::u16string command;
    int result;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"copy decodes its one segment",
       false,
       u"oxdic://copy/a%2Fb%25",
       0,
       {R"({"clipboard":"a/b%"})"}},
      {"copy with two segments", false, u"oxdic://copy/a/b", 31, {}},
      {"an edit key outside the browser",
       false,
       u"oxdic://editacc/paste",
       0,
       {R"({"post":32777,"lParam":0})"}},
      {"an edit key in the browser", true, u"oxdic://editacc/paste", 0, {}},
      {"focus in the browser", true, u"oxdic://editacc/focus", 0, {R"({"post":32777,"lParam":0})"}},
      {"welcome",
       false,
       u"oxdic://showwelcome",
       0,
       {R"({"post":32800,"lParam":0})", R"({"post":32775,"text":"","lParam":0})"}},
      {"settings of a profile",
       false,
       u"oxdic://opensettings/1062-1033",
       0,
       {R"({"post":32780,"text":"1062-1033","lParam":0})"}},
      {"general settings",
       false,
       u"oxdic://opensettings",
       0,
       {R"({"post":32780,"text":"default","lParam":0})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell_->SetBrowserHasFocus(c.browserFocus);
    EXPECT_EQ(Run(c.command), c.result);
    EXPECT_EQ(shell_->Lines(), c.lines);
    shell_->ClearLines();
  }
}

}  // namespace
}  // namespace Lexiscope
