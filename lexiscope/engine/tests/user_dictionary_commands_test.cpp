#include "lexiscope/engine/user_dictionary_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/tests/command_fixture.h"
#include "lexiscope/vocabulary/escape_js.h"
#include "lexiscope/vocabulary/url_segment.h"

namespace Lexiscope {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::vector<std::u16string>>;
using PostList = std::vector<std::string>;

std::string U8(std::u16string_view text) { return Ondrix::Utf16ToUtf8(text); }

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

unsigned FolderMode(const std::u16string& folder) {
  struct stat info {};
  if (stat(U8(folder).c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

TEST(ParseDialogFilters, PairsOfDescriptionAndPatterns) {
  struct Row {
    std::u16string text;
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
  };
  const Row rows[] = {
      {u"Custom dictionaries\n*.txt;*a.udc\nAll files\n*.*\n",
       {{u"Custom dictionaries", u"*.txt;*a.udc"}, {u"All files", u"*.*"}}},
      {u"Custom dictionaries\n*.txt\n", {{u"Custom dictionaries", u"*.txt"}}},
      {u"A\n*.a", {{u"A", u"*.a"}}},
      {u"No patterns\n", {}},
      {u"A\n\nB\n*.b\n", {{u"B", u"*.b"}}},
      {u"", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(U8(row.text));
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    for (const FileDialogFilter& filter : ParseDialogFilters(row.text))
      pairs.emplace_back(filter.description, filter.patterns);
    EXPECT_EQ(pairs, row.pairs);
  }
}

TEST(DicSettingsScript, EscapesTheProfileId) {
  EXPECT_EQ(DicSettingsScript(u"1062-1033"), u"Model.DicSettings(\"1062-1033\")");
  EXPECT_EQ(DicSettingsScript(u"a\"b');x\\"), u"Model.DicSettings(\"a\\\"b');x\\\\\")");
}

class UserDictionaryCommands : public Testing::CommandFixture {
 protected:
  // The profile's default user dictionary, which the description lists.
  std::u16string DefaultDictionary() { return MyDictionaries() + u"LV-EN.txt"; }
  std::u16string Encoded(std::u16string_view text) { return PercentEncodeSegment(text); }
  std::vector<std::string> Scripts(const std::vector<Testing::ShellCall>& calls) {
    std::vector<std::string> scripts;
    for (const auto& call : calls)
      if (call.kind == "script") scripts.push_back(call.text);
    return scripts;
  }
  size_t Count(const std::vector<Testing::ShellCall>& calls, const std::string& kind) {
    size_t n = 0;
    for (const auto& call : calls) n += call.kind == kind;
    return n;
  }
};

TEST_F(UserDictionaryCommands, AddToAListedDictionaryDecodesThenReloadsAndLooksUp) {
  theLookupState.SetSelection(u"ac");
  const std::u16string command =
      u"oxdic://userword/add/" + Encoded(DefaultDictionary()) + u"/x/w%2Fx/t/c/";
  EXPECT_EQ(Run(command), 0);
  EXPECT_EQ(manager_->editCalls, (Calls{{u"create", DefaultDictionary(), u""},
                                        {u"add", u"user-dic", u"w/x", u"t", u"c"}}));
  const PostList posts = TakePosts();
  EXPECT_EQ(posts, (PostList{"18(1)", "14", "17", "24", "21", "9", "13", "11(1)", "7"}));
  ASSERT_FALSE(manager_->lookups.empty());
  EXPECT_EQ(manager_->lookups.back().first, u"acs");
}

TEST_F(UserDictionaryCommands, AFailedAddIsLoggedAndToldToThePageWithoutAReload) {
  theLookupState.SetSelection(u"ac");
  manager_->addSucceeds = false;
  EXPECT_EQ(Run(u"oxdic://userword/add/" + Encoded(DefaultDictionary()) + u"/x/w/t/c/"), 31);
  EXPECT_EQ(manager_->editCalls, (Calls{{u"create", DefaultDictionary(), u""},
                                        {u"add", u"user-dic", u"w", u"t", u"c"}}));
  EXPECT_TRUE(Logged(u"COM error while adding new translation"));
  const auto calls = Take();
  EXPECT_EQ(Scripts(calls), std::vector<std::string>{U8(kUserWordNotAddedScript)});
  EXPECT_EQ(Count(calls, "post"), 0u);
  EXPECT_TRUE(manager_->lookups.empty());
}

TEST_F(UserDictionaryCommands, AddRefusesLocationsTheProfileDoesNotList) {
  for (const std::u16string& location :
       {MyDictionaries() + u"other.txt", std::u16string(u"/etc/passwd"),
        MyDictionaries() + u"../LV-EN.txt"}) {
    SCOPED_TRACE(U8(location));
    EXPECT_EQ(Run(u"oxdic://userword/add/" + Encoded(location) + u"/x/w/t/c/"), 31);
    EXPECT_TRUE(manager_->editCalls.empty());
    EXPECT_EQ(TakePosts(), PostList{});
  }
  EXPECT_TRUE(Logged(u"Refused a user dictionary location"));
  EXPECT_EQ(Run(u"oxdic://userword/add/x/x/w/t"), 31);  // five segments
}

TEST_F(UserDictionaryCommands, AddWithoutLocationAsksForANewFile) {
  EXPECT_EQ(Run(u"oxdic://userword/add//x/w/t/c/"), 0);  // cancelled
  auto calls = Take();
  ASSERT_EQ(calls.size(), 1u);
  const Json::Value& dialog = calls[0].value["dialog"];
  EXPECT_EQ(dialog["kind"].asString(), "save");
  EXPECT_EQ(dialog["title"].asString(), "Create a new custom dictionary");
  EXPECT_EQ(dialog["filterList"][0][0].asString(), "Custom dictionaries");
  EXPECT_EQ(dialog["filterList"][0][1].asString(), "*.txt");
  EXPECT_EQ(dialog["folder"].asString(), U8(MyDictionaries()));
  EXPECT_EQ(dialog["defaultExt"].asString(), "txt");
  EXPECT_TRUE(manager_->editCalls.empty());
  EXPECT_EQ(FolderMode(MyDictionaries()), 0700u);

  // A chosen file is not restricted: the user picked it.
  shell_->QueueDialogAnswer(u"/somewhere/new.txt");
  EXPECT_EQ(Run(u"oxdic://userword/add//x/w/t/c/"), 0);
  EXPECT_EQ(manager_->editCalls, (Calls{{u"create", u"/somewhere/new.txt", u""},
                                        {u"create", u"/somewhere/new.txt", u""},
                                        {u"add", u"user-dic", u"w", u"t", u"c"}}));
}

TEST_F(UserDictionaryCommands, OfferAndDelete) {
  EXPECT_EQ(Run(u"oxdic://userword/offer/add"), 31);
  EXPECT_EQ(TakePosts(), (PostList{"36"}));
  EXPECT_EQ(Run(u"oxdic://userword/offer/report/a%2Fb"), 0);
  EXPECT_EQ(TakePosts(), (PostList{"36", "7"}));
  ASSERT_EQ(manager_->lookups.size(), 1u);
  EXPECT_EQ(manager_->lookups[0], (std::pair<std::u16string, ULONG>{u"a/b", 1}));
  EXPECT_EQ(Run(u"oxdic://userword"), 31);
  EXPECT_EQ(Run(u"oxdic://userword/other/"), 0);

  EXPECT_EQ(Run(u"oxdic://userword/delete/d1/w/t"), 31);
  EXPECT_TRUE(manager_->editCalls.empty());
  EXPECT_EQ(Run(u"oxdic://userword/delete/d1/w%2Fx/t%25/c"), 0);
  EXPECT_EQ(manager_->editCalls, (Calls{{u"delete", u"d1", u"w/x", u"t%", u"c"}}));
}

TEST_F(UserDictionaryCommands, DeleteExistingNeedsItsProfileSegment) {
  EXPECT_EQ(Run(u"oxdic://userdict/deleteexisting/d1"), 31);
  EXPECT_TRUE(manager_->editCalls.empty());
  EXPECT_EQ(Run(u"oxdic://userdict"), 31);
  EXPECT_EQ(Run(u"oxdic://userdict/other/x/y"), 31);

  Take();
  manager_->description =
      u"<description><resource id=\"d1\" type=\"main\"/><resource id=\"u/1\" type=\"user\" "
      u"name=\"/tmp/LV-EN.txt\"/><states/></description>";
  EXPECT_EQ(Run(u"oxdic://userdict/deleteexisting/u%2F1/1062-1033/"), 0);
  EXPECT_EQ(manager_->editCalls, (Calls{{u"deleteDictionary", u"u/1"}}));
  const auto calls = Take();
  EXPECT_EQ(Scripts(calls), (std::vector<std::string>{"Model.DicSettings(\"1062-1033\")"}));

  // A profile that does not exist: the page is told all the same, quoted safely.
  EXPECT_EQ(Run(u"oxdic://userdict/deleteexisting/d1/x\"y/"), 31);
  EXPECT_EQ(Scripts(Take()), (std::vector<std::string>{"Model.DicSettings(\"x\\\"y\")"}));
}

// Only a dictionary the profile lists as a user dictionary is deleted; the page is shown the
// list again all the same.
TEST_F(UserDictionaryCommands, DeleteExistingRefusesAnythingButUserDictionaries) {
  manager_->description =
      u"<description><resource id=\"d1\" type=\"main\"/><resource id=\"t1\" type=\"term\"/>"
      u"<resource id=\"u1\" type=\"user\" name=\"/tmp/LV-EN.txt\"/><states/></description>";
  Testing::ScopedEventLogCapture log;
  for (const char16_t* id : {u"d1", u"t1", u"QDR", u"nothing", u"u1%2F..", u"U1"}) {
    SCOPED_TRACE(U8(id));
    Take();
    EXPECT_EQ(Run(u"oxdic://userdict/deleteexisting/" + std::u16string(id) + u"/1062-1033/"), 31);
    EXPECT_TRUE(manager_->editCalls.empty());
    EXPECT_EQ(Scripts(Take()), (std::vector<std::string>{"Model.DicSettings(\"1062-1033\")"}));
  }
  const auto entries = log.Entries();
  EXPECT_EQ(std::count(entries.begin(), entries.end(),
                       u"Refused to delete a dictionary that is not a user dictionary"),
            6);
  EXPECT_EQ(Run(u"oxdic://userdict/deleteexisting/u1/1062-1033/"), 0);
  EXPECT_EQ(manager_->editCalls, (Calls{{u"deleteDictionary", u"u1"}}));
}

TEST_F(UserDictionaryCommands, EditExistingOpensOnlyListedDictionariesInTheFolder) {
  EXPECT_EQ(Run(u"oxdic://userdict/editexisting/" + Encoded(DefaultDictionary()) + u"/1062-1033/"),
            0);
  EXPECT_EQ(manager_->editCalls, (Calls{{u"create", DefaultDictionary(), u""}}));
  auto calls = Take();
  ASSERT_EQ(Count(calls, "document"), 1u);
  for (const auto& call : calls)
    if (call.kind == "document") EXPECT_EQ(call.text, U8(DefaultDictionary()));

  manager_->editCalls.clear();
  const std::u16string outside = u"/tmp/LV-EN.txt";
  manager_->description = u"<description><resource id=\"u\" type=\"user\" name=\"" + outside +
                          u"\"/><resource id=\"v\" type=\"user\" name=\"" + MyDictionaries() +
                          u"x.sh\"/></description>";
  for (const std::u16string& location :
       {outside, MyDictionaries() + u"other.txt", MyDictionaries() + u"x.sh",
        std::u16string(u"LV-EN.txt")}) {
    SCOPED_TRACE(U8(location));
    EXPECT_EQ(Run(u"oxdic://userdict/editexisting/" + Encoded(location) + u"/1062-1033/"), 31);
  }
  EXPECT_TRUE(manager_->editCalls.empty());
  calls = Take();
  EXPECT_EQ(Count(calls, "document"), 0u);
  EXPECT_EQ(Count(calls, "script"), 0u);
}

TEST_F(UserDictionaryCommands, ExportReplacesTheChosenFileWhole) {
  fs::create_directories(U8(MyDictionaries()));
  WriteFile(U8(DefaultDictionary()), "word;translation;comment\r\n");
  const fs::path target = documents_.Path() / "export.txt";
  WriteFile(target, std::string(1000, 'x'));
  chmod(target.c_str(), 0640);
  shell_->QueueDialogAnswer(Ondrix::Utf8ToUtf16(target.string()));
  EXPECT_EQ(
      Run(u"oxdic://userdict/exportexisting/" + Encoded(DefaultDictionary()) + u"/1062-1033/"), 0);
  EXPECT_EQ(Ondrix::Testing::ReadFileBytes(target), "word;translation;comment\r\n");
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  auto calls = Take();
  ASSERT_EQ(Count(calls, "dialog"), 1u);
  for (const auto& call : calls) {
    if (call.kind != "dialog") continue;
    EXPECT_EQ(call.value["dialog"]["title"].asString(), "Export the custom dictionary");
    EXPECT_EQ(call.value["dialog"]["kind"].asString(), "save");
    EXPECT_EQ(call.value["dialog"]["fileName"].asString(), "LV-EN.txt") << "its name proposed";
  }
  const std::string saved =
      "View.userDictionaryExported(\"" + U8(EscapeJsString(Ondrix::Utf8ToUtf16(target.string())));
  EXPECT_EQ(Scripts(calls).back(), saved + "\", true);") << "the page confirms it";

  // A place it cannot be written to is told too.
  const fs::path unwritable = documents_.Path() / "missing-folder" / "export.txt";
  shell_->QueueDialogAnswer(Ondrix::Utf8ToUtf16(unwritable.string()));
  EXPECT_EQ(
      Run(u"oxdic://userdict/exportexisting/" + Encoded(DefaultDictionary()) + u"/1062-1033/"), 31);
  EXPECT_EQ(Scripts(Take()).back(),
            "View.userDictionaryExported(\"" +
                U8(EscapeJsString(Ondrix::Utf8ToUtf16(unwritable.string()))) + "\", false);");

  // Cancelled: nothing happens; unlisted: refused before any dialog.
  EXPECT_EQ(
      Run(u"oxdic://userdict/exportexisting/" + Encoded(DefaultDictionary()) + u"/1062-1033/"), 0);
  EXPECT_EQ(Run(u"oxdic://userdict/exportexisting/" + Encoded(u"/etc/hostname") + u"/1062-1033/"),
            31);
  calls = Take();
  EXPECT_EQ(Count(calls, "dialog"), 1u);
}

TEST_F(UserDictionaryCommands, CreateWithALocationOnlyInsideTheFolder) {
  const std::u16string inside = MyDictionaries() + u"Mine.TXT";
  EXPECT_EQ(Run(u"oxdic://userdict/create/1033-1062/" + Encoded(inside) + u"/"), 0);
  EXPECT_EQ(manager_->editCalls, (Calls{{u"create", inside, u""}}));
  EXPECT_EQ(Scripts(Take()), (std::vector<std::string>{"Model.DicSettings(\"1033-1062\")"}));
  manager_->editCalls.clear();
  for (const std::u16string& location :
       {std::u16string(u"/tmp/x.txt"), MyDictionaries() + u"x.xml", MyDictionaries() + u"sub/x.txt",
        MyDictionaries() + u"../x.txt"}) {
    SCOPED_TRACE(U8(location));
    EXPECT_EQ(Run(u"oxdic://userdict/create/1033-1062/" + Encoded(location) + u"/"), 31);
  }
  EXPECT_TRUE(manager_->editCalls.empty());
  EXPECT_EQ(Run(u"oxdic://userdict/create/1033-1062"), 31);

  // Three segments: the user chooses the file.
  Take();
  EXPECT_EQ(Run(u"oxdic://userdict/create/1033-1062/"), 31);  // cancelled
  EXPECT_EQ(Count(Take(), "dialog"), 1u);
  shell_->SetHasBrowser(true);
  shell_->QueueDialogAnswer(u"/chosen/new.txt");
  EXPECT_EQ(Run(u"oxdic://userdict/create/1033-1062/"), 0);
  EXPECT_EQ(manager_->editCalls, (Calls{{u"create", u"/chosen/new.txt", u""}}));
  EXPECT_EQ(Scripts(Take()), (std::vector<std::string>{"Model.DicSettings(\"1033-1062\")"}));
}

TEST_F(UserDictionaryCommands, AddExistingImportsTheChosenFileAndReloads) {
  EXPECT_EQ(Run(u"oxdic://userdict/addexisting/1062-1033/"), 0);  // cancelled
  auto calls = Take();
  ASSERT_GE(calls.size(), 1u);
  EXPECT_EQ(calls[0].value["dialog"]["kind"].asString(), "open");
  EXPECT_EQ(calls[0].value["dialog"]["title"].asString(), "Add a custom dictionary");
  EXPECT_EQ(calls[0].value["dialog"]["filterList"].size(), 2u);
  EXPECT_EQ(calls[0].value["dialog"]["defaultExt"].asString(), "");
  EXPECT_TRUE(manager_->editCalls.empty());

  shell_->QueueDialogAnswer(u"/elsewhere/words.txt");
  EXPECT_EQ(Run(u"oxdic://userdict/addexisting//"), 0);
  EXPECT_EQ(manager_->editCalls, (Calls{{u"addExisting", u"/elsewhere/words.txt", u"0"}}));
  calls = Take();
  EXPECT_EQ(Scripts(calls), (std::vector<std::string>{"Model.DicSettings(\"\")"}));
  EXPECT_EQ(Posts(calls).front(), "18(1)");  // the reload of the current profile
}

// A file the profile manager does not take is never passed over in silence: the page is told
// why, in a string the file's name cannot leave, and the log says so too.
TEST_F(UserDictionaryCommands, AddExistingOfAFileThatIsNotTakenSaysWhy) {
  manager_->addExistingRefusal = u"kind";
  const std::u16string file = u"/elsewhere/a\");alert(1);//</script>.csv";
  shell_->QueueDialogAnswer(file);
  EXPECT_EQ(Run(u"oxdic://userdict/addexisting//"), 31);
  const auto calls = Take();
  EXPECT_EQ(Scripts(calls),
            (std::vector<std::string>{
                "Model.DicSettings(\"\")",
                "View.userDictionaryNotAdded(\"" + U8(EscapeJsString(file)) + "\", \"kind\");"}));
  EXPECT_NE(Scripts(calls).back().find("a\\\");alert"), std::string::npos) << "the quote escaped";
  EXPECT_TRUE(Posts(calls).empty()) << "nothing changed to reload";
  EXPECT_TRUE(Logged(u"Could not add existing user dictionary (kind): " + file));
}

}  // namespace
}  // namespace Lexiscope
