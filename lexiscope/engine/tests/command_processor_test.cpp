#include "lexiscope/engine/command_processor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_handlers.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/url_decode.h"
#include "lexiscope/vocabulary/url_segment.h"
#include "platform/locale.h"
#include "platform/stop_request.h"

namespace Lexiscope {
namespace {

using Testing::RecordingHandlers;
using Testing::ScopedEventLogCapture;
using Testing::ScopedRecordingShell;

std::string Utf8(std::u16string_view text) { return Ondrix::Utf16ToUtf8(text); }

struct Fixture {
  EngineLoop loop;
  CCommandProcessor processor{loop};
  RecordingHandlers handlers;
  ScopedRecordingShell shell;
  ScopedEventLogCapture log;
  Fixture() { processor.SetHandlers(handlers.Table()); }
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (const auto& entry : log.Entries()) out.push_back(Utf8(entry));
    return out;
  }
};

// Each wake is one ProcessNextCommand, as the engine thread makes on a set work flag.
struct Wake {
  std::vector<std::string> ran;  // handler lines of this wake
  bool workAfter;
};

struct QueueCase {
  const char* name;
  std::vector<std::u16string> queued;
  std::vector<Wake> wakes;
};

TEST(CommandQueue, TakesCollapsesAndResetsWork) {
  const std::string a = "copy [A] flag=0 number=0 text=";
  const std::string b = "copy [B] flag=0 number=0 text=";
  const std::string lowA = "copy [a] flag=0 number=0 text=";
  const QueueCase cases[] = {
      {"runs of identical commands collapse only at the front",
       {u"oxdic://copy/A", u"oxdic://copy/A", u"oxdic://copy/A", u"oxdic://copy/B",
        u"oxdic://copy/A"},
       {{{a}, true}, {{b}, true}, {{a}, false}}},
      {"A A B leaves B with work still set",
       {u"oxdic://copy/A", u"oxdic://copy/A", u"oxdic://copy/B"},
       {{{a}, true}, {{b}, false}}},
      {"case differs: both run",
       {u"oxdic://copy/A", u"oxdic://copy/a"},
       {{{a}, true}, {{lowA}, false}}},
      {"an empty command is dropped silently",
       {u"", u"oxdic://copy/A"},
       {{{}, true}, {{a}, false}}},
      {"an empty wake resets work and runs nothing", {}, {{{}, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    for (const auto& command : c.queued) EXPECT_EQ(f.processor.QueueCommand(command), 0);
    if (c.queued.empty()) f.loop.SetWork();  // a late wake after the queue was emptied
    for (const auto& wake : c.wakes) {
      f.handlers.Clear();
      f.processor.ProcessNextCommand();
      EXPECT_EQ(f.handlers.Lines(), wake.ran);
      EXPECT_EQ(f.loop.IsWorkSet(), wake.workAfter);
    }
    EXPECT_EQ(f.processor.QueuedCount(), 0u);
    EXPECT_TRUE(f.Entries().empty());
  }
}

TEST(CommandQueue, CommandQueuedByAHandlerRunsAfterTheCurrentOneInArrivalOrder) {
  Fixture f;
  bool queued = false;
  f.handlers.onCall = [&](CCommandProcessor& processor, Command) {
    if (!queued) processor.QueueCommand(u"oxdic://copy/C");
    queued = true;
  };
  f.processor.QueueCommand(u"oxdic://copy/A");
  f.processor.QueueCommand(u"oxdic://copy/B");
  while (f.loop.IsWorkSet()) f.processor.ProcessNextCommand();
  EXPECT_EQ(
      f.handlers.Lines(),
      (std::vector<std::string>{"copy [A] flag=0 number=0 text=", "copy [B] flag=0 number=0 text=",
                                "copy [C] flag=0 number=0 text="}));
}

// A lookup whose page a newer one would replace stops (StopRequested, read by the readers, the
// parse and the transform); every other command runs on. Quitting stops what runs and all after.
TEST(CommandQueue, ANewerLookupOrQuittingStopsTheRunningLookupOnly) {
  struct Case {
    const char* name;
    std::vector<std::u16string> queued;  // before the first runs
    std::u16string queuedWhileRunning;   // by the first, while it runs; empty: none
    bool quitWhileRunning;
    bool stopSeen;  // by the first, after what it queued
  };
  const std::u16string lookup = u"oxdic://translateword/exact/1062-1033/akmens";
  const std::u16string newer = u"oxdic://processselectionex/";
  const std::u16string other = u"oxdic://copy/A";
  const Case cases[] = {
      {"a lookup, then a newer one queued", {lookup}, newer, false, true},
      {"a lookup with a newer one waiting already", {lookup, newer}, u"", false, true},
      {"a lookup, then another command queued", {lookup}, other, false, false},
      {"a lookup with another command waiting", {lookup, other}, u"", false, false},
      {"another command, then a lookup queued", {other}, newer, false, false},
      {"a lookup alone", {lookup}, u"", false, false},
      {"a lookup, then quitting", {lookup}, u"", true, true},
      {"another command, then quitting", {other}, u"", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    std::vector<bool> seen;
    f.handlers.onCall = [&](CCommandProcessor& processor, Command) {
      if (seen.empty() && !c.queuedWhileRunning.empty())
        processor.QueueCommand(c.queuedWhileRunning);
      if (seen.empty() && c.quitWhileRunning) processor.StopAll();
      seen.push_back(Ondrix::StopRequested());
    };
    for (const std::u16string& command : c.queued) f.processor.QueueCommand(command);
    while (f.loop.IsWorkSet()) f.processor.ProcessNextCommand();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), c.stopSeen);
    // The command after: a lookup runs unstopped unless the program quits.
    if (seen.size() > 1) EXPECT_EQ(seen.back(), c.quitWhileRunning);
    EXPECT_FALSE(Ondrix::StopRequested()) << "outside a command";
  }
}

struct DispatchCase {
  const char* name;
  std::u16string command;
  int result;
  std::vector<std::string> handlerLines;
  std::vector<std::string> shellLines;
  std::vector<std::string> entries;
};

TEST(CommandDispatch, EdgeCases) {
  const DispatchCase cases[] = {
      {"activate without a slash", u"oxdic://activate", 0, {}, {R"({"focusBrowser":true})"}, {}},
      {"activate with one empty segment",
       u"oxdic://activate/",
       0,
       {},
       {R"({"focusBrowser":true})"},
       {}},
      {"names are case-sensitive",
       u"oxdic://Activate/",
       31,
       {},
       {},
       {"Unsupported dictionary command: "}},
      {"the scheme is case-sensitive",
       u"OXDIC://activate",
       31,
       {},
       {},
       {"Invalid dictionary command"}},
      {"empty command", u"", 31, {}, {}, {"Invalid dictionary command"}},
      {"ftp is not opened", u"ftp://x", 31, {}, {}, {"Invalid dictionary command"}},
      {"http is opened", u"http://a.b/", 0, {}, {R"({"open":"http://a.b/"})"}, {}},
      {"https is opened", u"https://a.b/c", 0, {}, {R"({"open":"https://a.b/c"})"}, {}},
      {"copy with one segment",
       u"oxdic://copy/abc",
       0,
       {"copy [abc] flag=0 number=0 text="},
       {},
       {}},
      {"copy with a trailing slash has two segments", u"oxdic://copy/abc/", 31, {}, {}, {}},
      {"checkcanspeak with one segment does nothing", u"oxdic://checkcanspeak/1062", 0, {}, {}, {}},
      {"checkcanspeak with two segments",
       u"oxdic://checkcanspeak/1062/",
       0,
       {"checkcanspeak [1062|] flag=0 number=0 text="},
       {},
       {}},
      {"switchprofile with an empty second segment: no reload",
       u"oxdic://switchprofile/1062-1033//",
       0,
       {"switchprofile [1062-1033||] flag=0 number=0 text="},
       {},
       {}},
      {"switchprofile with reload",
       u"oxdic://switchprofile/1063-1033/reload/",
       0,
       {"switchprofile [1063-1033|reload|] flag=1 number=0 text="},
       {},
       {}},
      {"switchprofile without segments", u"oxdic://switchprofile", 31, {}, {}, {}},
      {"segments are not decoded",
       u"oxdic://translateword/exact/1063-1033/a%20b",
       0,
       {"translateword [exact|1063-1033|a%20b] flag=0 number=0 text="},
       {},
       {}},
      {"translateword needs three segments",
       u"oxdic://translateword/exact/1063-1033",
       31,
       {},
       {},
       {}},
      {"switchtab with an empty segment",
       u"oxdic://switchtab/",
       0,
       {},
       {R"({"post":32794,"lParam":-1})"},
       {}},
      {"switchtab dictionary",
       u"oxdic://switchtab/dictionary",
       0,
       {},
       {R"({"post":32794,"lParam":0})"},
       {}},
      {"switchtab text", u"oxdic://switchtab/text", 0, {}, {R"({"post":32794,"lParam":1})"}, {}},
      {"appendTranslationDirection with four segments does nothing",
       u"oxdic://appendTranslationDirection/a/b/c/d",
       0,
       {},
       {},
       {}},
      {"appendTranslationDirection decodes the titles only",
       u"oxdic://appendTranslationDirection/1062-1049/1062/1049/L%C4%81%2FR/a%25b",
       0,
       {"appendTranslationDirection [1062-1049|1062|1049|L\xC4\x81/R|a%b] flag=0 number=0 text="},
       {},
       {}},
      {"updateinternalvars posts",
       u"oxdic://updateinternalvars/",
       0,
       {},
       {R"({"post":32797,"lParam":0})"},
       {}},
      {"printtranslation posts",
       u"oxdic://printtranslation",
       0,
       {},
       {R"({"post":32791,"lParam":0})"},
       {}},
      {"openComapactwindow",
       u"oxdic://openComapactwindow",
       0,
       {},
       {R"({"showCompactWindow":true})"},
       {}},
      {"keyboardlayout does nothing", u"oxdic://keyboardlayout/x", 0, {}, {}, {}},
      {"speech reads the language as a number",
       u"oxdic://speech/ +1062x/hello",
       0,
       {"speech [ +1062x|hello] flag=0 number=1062 text="},
       {},
       {}},
      {"speech needs two segments", u"oxdic://speech/1062", 31, {}, {}, {}},
      {"openhelp without a topic",
       u"oxdic://openhelp",
       0,
       {"openhelp [] flag=0 number=0 text="},
       {},
       {}},
      {"opensettings without a profile",
       u"oxdic://opensettings",
       0,
       {"opensettings [] flag=0 number=0 text=default"},
       {},
       {}},
      {"transformOnlDicResult joins the segments",
       u"oxdic://transformOnlDicResult/a/b//c",
       0,
       {"transformOnlDicResult [a|b||c] flag=0 number=0 text=a/b//c"},
       {},
       {}},
      {"font with an unknown step", u"oxdic://font/huge", 31, {}, {}, {}},
      {"changedictionarystate enable",
       u"oxdic://changedictionarystate/D1/enable",
       0,
       {"changedictionarystate [D1|enable] flag=1 number=0 text="},
       {},
       {}},
      {"changedictionarystate with another word",
       u"oxdic://changedictionarystate/D1/on",
       31,
       {},
       {},
       {}},
      {"changepreview to an invalid view",
       u"oxdic://changepreview/Gram",
       31,
       {},
       {},
       {"Switching to invalid view"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    EXPECT_EQ(f.processor.ProcessCommand(c.command), c.result);
    EXPECT_EQ(f.handlers.Lines(), c.handlerLines);
    EXPECT_EQ(f.shell->Lines(), c.shellLines);
    EXPECT_EQ(f.Entries(), c.entries);
  }
}

TEST(CommandDispatch, EveryNameReachesItsRowAndAnEmptySlotGives31) {
  const std::set<Command> selfCompleted = {Command::Activate,
                                           Command::OpenCompactWindow,
                                           Command::ResetView,
                                           Command::KeyboardLayout,
                                           Command::AutoTranslateSelection,
                                           Command::UpdateInternalVars,
                                           Command::PrintTranslation,
                                           Command::SwitchTab,
                                           Command::ChangePreview};
  for (size_t i = 0; i < kCommandCount; ++i) {
    const auto command = static_cast<Command>(i);
    // Segments that pass every row's checks.
    std::u16string url = std::u16string(kCommandScheme) + std::u16string(CommandName(command));
    switch (command) {
      case Command::Copy:
        url += u"/x";
        break;
      case Command::Font:
        url += u"/larger";
        break;
      case Command::ChangeDictionaryState:
        url += u"/d/enable";
        break;
      case Command::ChangePreview:
        url += u"/gram";
        break;
      default:
        url += u"/a/b/c/d/e";
    }
    SCOPED_TRACE(Utf8(url));
    Fixture f;
    EXPECT_EQ(f.processor.ProcessCommand(url), 0);
    const auto lines = f.handlers.Lines();
    if (selfCompleted.count(command)) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, lines[0].find(' ')), Utf8(CommandName(command)));
    f.processor.SetHandlers({});
    EXPECT_EQ(f.processor.ProcessCommand(url), 31);
    EXPECT_TRUE(f.Entries().empty());
  }
}

TEST(SwitchView, AcceptsTheThreeNamesExactly) {
  Fixture f;
  EXPECT_EQ(f.processor.GetCurrentView(), u"default");
  EXPECT_EQ(SwitchView(u"Gram", f.processor), 31);
  EXPECT_EQ(f.processor.GetCurrentView(), u"default");
  EXPECT_EQ(f.Entries(), std::vector<std::string>{"Switching to invalid view"});
  EXPECT_EQ(SwitchView(u"search", f.processor), 0);
  EXPECT_EQ(f.processor.GetCurrentView(), u"search");
  EXPECT_EQ(f.processor.ProcessCommand(u"oxdic://resetview"), 0);
  EXPECT_EQ(f.processor.GetCurrentView(), u"default");
  EXPECT_EQ(SwitchView(u"gram", f.processor), 0);
  EXPECT_EQ(f.processor.ProcessCommand(u"oxdic://resetview"), 0);
  EXPECT_EQ(f.processor.GetCurrentView(), u"gram");
}

TEST(SwitchView, ReaderOnAnotherThreadAlwaysSeesAWholeName) {
  Fixture f;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    const std::u16string_view names[] = {u"gram", u"search", u"default"};
    for (int i = 0; !done.load(); ++i) SwitchView(names[i % 3], f.processor);
  });
  const std::set<std::u16string> whole = {u"gram", u"search", u"default"};
  size_t bad = 0;
  for (int i = 0; i < 1000000; ++i) bad += whole.count(f.processor.GetCurrentView()) == 0;
  done.store(true);
  writer.join();
  EXPECT_EQ(bad, 0u);
}

TEST(TranslationCallback, PostsTextPayloads) {
  Fixture f;
  f.processor.OnTranslation(u"labdien");
  f.processor.OnTranslationError();
  f.shell->SetActiveViewKind(kCompactView);
  f.processor.OnTranslationError();
  std::u16string compact;
  ASSERT_TRUE(ResourceFacility::Instance().LoadStringResource(135, &compact));
  EXPECT_EQ(f.shell->Lines(),
            (std::vector<std::string>{
                R"({"post":32801,"text":"labdien","lParam":0})",
                R"({"post":32802,"text":"Translation server is unavailable. Please check the )"
                R"(Internet connection.","lParam":0})",
                R"({"post":32802,"text":")" + Utf8(compact) + R"(","lParam":0})"}));
}

TEST(ReadDecimal, ReadsLikeTheCLibrary) {
  const std::pair<std::u16string, int32_t> cases[] = {
      {u"1062", 1062}, {u"  -7x", -7}, {u"+12", 12},
      {u"abc", 0},     {u"", 0},       {u"99999999999", 2147483647},
      {u"-", 0},       {u"\t\n3", 3},  {u"-99999999999", -2147483647 - 1},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadDecimal(text), value) << Utf8(text);
}

TEST(UrlDecodeUtf8, Table) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"%41", u"A"},
      {u"%C4%81", u"\u0101"},
      {u"%00", u"%"},
      {u"%x", u"%x"},
      {u"%4z", u"@z"},
      {u"%", u"%"},
      {u"%c4%81", u"\u0101"},
      {u"a%20b", u"a b"},
      {u"\u0101", u"\u0101"},              // a raw character passes through whole
      {u"x\U0001F600y", u"x\U0001F600y"},  // and a raw surrogate pair
      {u"%C4", u"\uFFFD"},                 // a lone lead byte
      {u"%FF%41", u"\uFFFDA"},
      {u"C%3A%5CUsers%5Cme%5Cdict.txt", u"C:\\Users\\me\\dict.txt"},
  };
  for (const auto& [source, decoded] : cases) {
    EXPECT_EQ(UrlDecodeUtf8(source), decoded) << Utf8(source);
    std::u16string inPlace = source;
    UrlDecodeInPlace(inPlace);
    EXPECT_EQ(inPlace, decoded) << Utf8(source);
  }
}

TEST(UrlDecodeUtf8, ReadsBackTheShellsSegmentEncoding) {
  const std::u16string texts[] = {u"",
                                  u"plain",
                                  u"a/b%c d",
                                  u"/home/me/My Dictionaries/d.txt",
                                  u"\u0101\u010D\u0444",
                                  u"x\U0001F600y",
                                  u"100%",
                                  std::u16string(2000, u'/')};
  for (const auto& text : texts) {
    const std::u16string encoded = PercentEncodeSegment(text);
    EXPECT_EQ(UrlDecodeUtf8(encoded), text) << Utf8(text);
    EXPECT_EQ(UrlDecodeUtf8(encoded), PercentDecode(encoded)) << Utf8(text);
  }
}

}  // namespace
}  // namespace Lexiscope
