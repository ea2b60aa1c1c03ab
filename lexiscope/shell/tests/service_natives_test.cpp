// The user-dictionary, external-resource, clipboard and digest natives through the dispatcher,
// against a recording host (message boxes, downloads, the desktop's opener) and a recording
// shell (programs started, clipboard).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "common/secrets.h"
#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/shell/natives/client_app_extension_handler.h"
#include "lexiscope/shell/natives/desktop_opener.h"
#include "lexiscope/shell/natives/download_names.h"
#include "lexiscope/shell/natives/testing/program_strings.h"
#include "lexiscope/shell/natives/testing/recording_native_host.h"
#include "lexiscope/shell/natives/testing/script_values.h"
#include "lexiscope/shell/page_state.h"
#include "platform/locale.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/testing/scratch.h"

namespace Lexiscope {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::u16string>;

using Testing::B;
using Testing::S;

// Answers boxes with a preset answer, serves downloads from a table and records the opener.
class ServiceHost : public Testing::RecordingNativeHost {
 public:
  MessageBoxAnswer AskUser(const std::u16string& caption, const std::u16string& text,
                           MessageBoxButtons buttons, bool owned) override {
    calls.push_back(u"box " + caption + u" | " + text + (owned ? u" | owned" : u""));
    if (buttons == MessageBoxButtons::Ok) return MessageBoxAnswer::Ok;
    return answerYes ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
  }
  std::optional<std::string> Download(const std::u16string& url) override {
    const auto it = bodies.find(url);
    if (it == bodies.end()) return std::nullopt;  // as a 404
    return it->second;
  }
  // A negative status as an opener that was not started (missing, or the target too long);
  // another as an opener that started and then ended with it.
  int OpenWithDesktop(const std::u16string& target, OpenerError onError) override {
    calls.push_back(u"open " + target);
    if (openerStatus < 0) return openerStatus;
    if (openerStatus != 0 && onError) onError(openerStatus);
    return 0;
  }

  bool answerYes = false;
  int openerStatus = 0;
  std::map<std::u16string, std::string> bodies;
};

constexpr char kPrefix[] = "a1b2c3d4";

class ServiceNativesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResourceFacility::Instance().SetLanguagePack(Testing::ProgramStringPack(1033));
    state_.SetDefaultLanguage(u"1063");
    state_.SetProductName(u"Lexiscope");
    state_.SetProductType(u"T");
    state_.SetProgramFolder(Ondrix::Utf8ToUtf16(programs_.Path().string()) + u"/");
    SetTheAppState(&state_);
    std::ofstream(programs_.Path() / "daymark") << "#!/bin/sh\n";
    setenv("XDG_DOWNLOAD_DIR", downloads_.Path().c_str(), 1);
    setenv("TMPDIR", temp_.Path().c_str(), 1);
  }
  void TearDown() override {
    SetTheAppState(nullptr);
    ResourceFacility::Instance().SetLanguagePack(nullptr);
    unsetenv("XDG_DOWNLOAD_DIR");
    unsetenv("TMPDIR");
  }

  NativeResult Call(const std::string& name, const std::vector<ScriptValue>& args) {
    return handler_.Execute(name, args);
  }
  Strings Commands() { return processor_.TakeQueuedCommands(); }
  std::vector<std::string> ShellLines() {
    std::vector<std::string> lines = shell_->Lines();
    shell_->ClearLines();
    return lines;
  }
  Strings HostCalls() { return std::exchange(host_->calls, {}); }
  std::vector<std::string> Downloads() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(downloads_.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void SetPrefix(std::string_view prefix) {
    Ondrix::RegKey key;
    ASSERT_EQ(Ondrix::RegKey::Create(Ondrix::RegRoot::CurrentUser, Ondrix::kSecretsKey, &key),
              ERROR_SUCCESS);
    const std::u16string text = Ondrix::Utf8ToUtf16(prefix) + u'\0';
    ASSERT_EQ(key.SetValue(Ondrix::kLookupHashPrefix, Ondrix::REG_SZ, text.data(), text.size() * 2),
              ERROR_SUCCESS);
  }

  Ondrix::Testing::ScopedRegistry registry_;
  Ondrix::Testing::TempDir programs_{"ondrix-programs"};
  Ondrix::Testing::TempDir downloads_{"ondrix-downloads"};
  Ondrix::Testing::TempDir temp_{"ondrix-tmp"};
  Testing::ScopedRecordingShell shell_;
  CAppState state_;
  EngineLoop loop_;
  CCommandProcessor processor_{loop_};
  PageState page_;
  std::shared_ptr<ServiceHost> host_ = std::make_shared<ServiceHost>();
  ClientAppExtensionHandler handler_{host_, processor_, page_};
};

std::u16string Cmd(std::u16string_view rest) { return u"oxdic://" + std::u16string(rest); }

const std::u16string kDeleteBox =
    u"box Lexiscope - translate words and phrases | Are you sure you want to delete the "
    u"dictionary? | owned";

TEST_F(ServiceNativesTest, UserDictionaryCalls) {
  struct Case {
    const char* what;
    std::string native;
    std::vector<ScriptValue> args;
    bool yes;
    Strings commands;
    NativeResult result;
    Strings host;
    bool forceFound;
  };
  const std::vector<Case> cases = {
      {"add offers the word",
       "addTranslation",
       {S(u"add"), S(u"w")},
       false,
       {Cmd(u"userword/offer/add/w")},
       {},
       {},
       true},
      {"report offers the word",
       "addTranslation",
       {S(u"report"), S(u"w%20x")},
       false,
       {Cmd(u"userword/offer/report/w%20x")},
       {},
       {},
       true},
      {"another param only forces found",
       "addTranslation",
       {S(u"other"), S(u"w")},
       false,
       {},
       {},
       {},
       true},
      {"an empty word does nothing",
       "addTranslation",
       {S(u"add"), S(u"")},
       false,
       {},
       {},
       {},
       false},
      {"four arguments queue nothing",
       "editUserDictionary",
       {S(u"p"), S(u"d"), S(u"t"), S(u"c")},
       false,
       {},
       {},
       {},
       false},
      {"location before direction",
       "editExistingUserDict",
       {S(u"1063-1033"), S(u"L")},
       false,
       {Cmd(u"userdict/editexisting/L/1063-1033/")},
       {},
       {},
       false},
      {"export likewise",
       "exportExistingUserDict",
       {S(u"1063-1033"), S(u"L")},
       false,
       {Cmd(u"userdict/exportexisting/L/1063-1033/")},
       {},
       {},
       false},
      {"edit needs both",
       "editExistingUserDict",
       {S(u"1063-1033"), S(u"")},
       false,
       {},
       {},
       {},
       false},
      {"delete answered No",
       "deleteExistingUserDict",
       {S(u"1063-1033"), S(u"7")},
       false,
       {},
       false,
       {kDeleteBox},
       false},
      {"delete answered Yes",
       "deleteExistingUserDict",
       {S(u"1063-1033"), S(u"7")},
       true,
       {Cmd(u"userdict/deleteexisting/7/1063-1033/")},
       true,
       {kDeleteBox},
       false},
      {"delete with an empty id asks nothing",
       "deleteExistingUserDict",
       {S(u"1063-1033"), S(u"")},
       true,
       {},
       {},
       {},
       false},
      {"import",
       "importExistingUserDict",
       {S(u"1063-1033")},
       false,
       {Cmd(u"userdict/addexisting/1063-1033/")},
       {},
       {},
       false},
      {"create",
       "createNewUserDict",
       {S(u"1063-1033")},
       false,
       {Cmd(u"userdict/create/1063-1033/")},
       {},
       {},
       false},
      {"create with an empty direction", "createNewUserDict", {S(u"")}, false, {}, {}, {}, false},
      // Raw "/" from the page stays inside its segment; what the page encoded keeps its
      // meaning.
      {"a raw slash in the direction of create",
       "createNewUserDict",
       {S(u"1063-1033//home/u/x.txt")},
       false,
       {Cmd(u"userdict/create/1063-1033%2F%2Fhome%2Fu%2Fx.txt/")},
       {},
       {},
       false},
      {"a raw slash in a location",
       "editExistingUserDict",
       {S(u"1063-1033"), S(u"/home/u/x.txt/other")},
       false,
       {Cmd(u"userdict/editexisting/%2Fhome%2Fu%2Fx.txt%2Fother/1063-1033/")},
       {},
       {},
       false},
      {"a raw slash in the direction of export",
       "exportExistingUserDict",
       {S(u"1063-1033/x"), S(u"L")},
       false,
       {Cmd(u"userdict/exportexisting/L/1063-1033%2Fx/")},
       {},
       {},
       false},
      {"a raw slash in an id",
       "deleteExistingUserDict",
       {S(u"1063-1033"), S(u"7/8")},
       true,
       {Cmd(u"userdict/deleteexisting/7%2F8/1063-1033/")},
       true,
       {kDeleteBox},
       false},
      {"a raw slash in the offered word",
       "addTranslation",
       {S(u"add"), S(u"a/b%2Fc")},
       false,
       {Cmd(u"userword/offer/add/a%2Fb%2Fc")},
       {},
       {},
       true},
      {"a raw slash in the import direction",
       "importExistingUserDict",
       {S(u"1063-1033/x")},
       false,
       {Cmd(u"userdict/addexisting/1063-1033%2Fx/")},
       {},
       {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page_.SetForceFoundOnce(false);
    host_->answerYes = c.yes;
    EXPECT_EQ(Call(c.native, c.args), c.result);
    EXPECT_EQ(Commands(), c.commands);
    EXPECT_EQ(HostCalls(), c.host);
    EXPECT_EQ(page_.ForceFoundOnce(), c.forceFound);
  }
}

// The command carries the bridge's direction and text, not the direction argument; a reload
// that is no boolean counts as true.
TEST_F(ServiceNativesTest, EditUserDictionaryUsesThePageState) {
  page_.SetCurrentDirection(u"1062-1033");
  page_.SetCurrentPageText(u"a b/c");
  for (const auto& [reload, expected] : std::vector<std::pair<ScriptValue, bool>>{
           {S(u"x"), true}, {B(false), false}, {B(true), true}}) {
    state_.SetShowNextResults(!expected);
    Call("editUserDictionary", {S(u"P"), S(u"9999-1"), S(u"t"), S(u"c"), reload});
    EXPECT_EQ(state_.GetShowNextResults(), expected);
    EXPECT_EQ(Commands(), Strings{Cmd(u"userword/add/P/1062-1033/a%20b%2Fc/t/c/")});
  }
  // Raw "/" in the page's texts cannot add segments; escapes the page made keep their meaning.
  page_.SetCurrentDirection(u"1062-1033/x");
  Call("editUserDictionary",
       {S(u"/home/u/LV-EN.txt"), S(u"d"), S(u"t/x/y"), S(u"c%2Fd/e"), B(true)});
  EXPECT_EQ(Commands(), Strings{Cmd(u"userword/add/%2Fhome%2Fu%2FLV-EN.txt/1062-1033%2Fx/"
                                    u"a%20b%2Fc/t%2Fx%2Fy/c%2Fd%2Fe/")});
}

TEST_F(ServiceNativesTest, SiblingProgramsAndLinks) {
  EXPECT_EQ(Call("getPennonSayvoStatus", {}),
            NativeResult(
                u"{\"pennon\":false, \"sayvo\": false, \"daymark\": true, \"upkeeper\": false}"));
  EXPECT_EQ(Call("getTemplateDataUrl", {}),
            NativeResult(state_.GetProgramFolder() + u"Ondrix_Template_1063.xml"));

  struct Case {
    const char* what;
    std::vector<ScriptValue> args;
    std::vector<std::string> shell;
    Strings host;
    Strings commands;
  };
  const std::vector<Case> cases = {
      {"daymark starts unchecked", {S(u"daymark")}, {R"({"start":["daymark"]})"}},
      {"sayvo is missing", {S(u"sayvo")}},
      {"pennon is missing", {S(u"pennon")}},
      {"calendar does nothing", {S(u"calendar")}},
      {"an unknown type does nothing", {S(u"Daymark")}},
      {"the updater",
       {S(u"upkeeper")},
       {R"({"start":["upkeeper","/type:T","/product:Lexiscope"]})"}},
      {"langswitch queues", {S(u"langswitch")}, {}, {}, {Cmd(u"changeinterfacelanguage/")}},
      {"a web link opens",
       {S(u"link"), S(u"https://example.org/a b")},
       {},
       {u"open https://example.org/a b"}},
      {"a maker's domain without its browser",
       {S(u"link"), S(u"http://www.mozilla.org/")},
       {},
       {u"open http://www.mozilla.org/"}},
      {"a script address opens nothing", {S(u"link"), S(u"javascript:x")}},
      {"a file address opens nothing", {S(u"link"), S(u"file:///etc/passwd")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Call("openExternalResource", c.args);
    EXPECT_EQ(ShellLines(), c.shell);
    EXPECT_EQ(HostCalls(), c.host);
    EXPECT_EQ(Commands(), c.commands);
  }
}

TEST_F(ServiceNativesTest, OpenLinkOpensOnlyAddressesAndHelpPages) {
  const fs::path help = programs_.Path() / "help";
  fs::create_directories(help);
  std::ofstream(help / "index.html") << "<p>help</p>";
  std::ofstream(programs_.Path() / "other.html") << "<p>other</p>";
  const std::u16string helpPage = Ondrix::Utf8ToUtf16((help / "index.html").string());
  const std::u16string outside = Ondrix::Utf8ToUtf16((programs_.Path() / "other.html").string());
  // What the opener gets: the address written again, or nothing.
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"https://example.org/", u"https://example.org/"},
      {u"mailto:a@example.org", u"mailto:a@example.org"},
      {helpPage, helpPage},
      {u"file://" + helpPage, u"file://" + helpPage},
      {outside, u""},
      {Ondrix::Utf8ToUtf16(help.string()) + u"/../other.html", u""},
      {u"file:///etc/passwd", u""},
      {u"javascript:alert(1)", u""},
      {u"-h", u""},
      {u"", u""},
      // Web addresses: one form, escapes kept, anything malformed refused.
      {u"HTTPS://Example.ORG:8080/a%20b?q=1&r=%C4%81#top",
       u"https://example.org:8080/a%20b?q=1&r=%C4%81#top"},
      {u"https://lv.example.org/wiki/Rīga", u"https://lv.example.org/wiki/R%C4%ABga"},
      {u"https://example.org/a b", u""},
      {u"https://example.org/a\nb", u""},
      {u"https://example.org/\r\nX-Other: 1", u""},
      {u"https://example.org/%zz", u""},
      {u"https://example.org/%4", u""},
      {u"https://user:pass@example.org/", u""},
      {u"https://example.org:99999/", u""},
      {u"https://example.org:/", u""},
      {u"https:///etc/passwd", u""},
      {u"https://exa mple.org/", u""},
      {u"https://example.org/\"quoted\"", u""},
      {u"https://example.org/<x>", u""},
      {u"https://[::1]:8080/x", u"https://[::1]:8080/x"},
      {u"http://example.org/\u0085", u""},
      // Mail: the address, the subject and the body, nothing else.
      {u"mailto:a@example.org?attach=/etc/passwd", u"mailto:a@example.org"},
      {u"mailto:a@example.org?subject=Hi%20there&attach=/etc/passwd&body=L1%0AL2",
       u"mailto:a@example.org?subject=Hi%20there&body=L1%0AL2"},
      {u"MAILTO:a@example.org?BODY=x&Subject=y&subject=z",
       u"mailto:a@example.org?subject=y&body=x"},
      {u"mailto:a@example.org\n-x@evil.example", u""},
      {u"mailto:a@example.org%0Ab@example.org", u""},
      {u"mailto:a@example.org,b@example.org", u""},
      {u"mailto:a@example.org?subject=%zz", u""},
      {u"mailto:?subject=x", u""},
      {u"mailto:-a@example.org", u"mailto:-a@example.org"},
      {u"mailto:a@b@example.org", u""},
  };
  for (const auto& [url, opened] : cases) {
    SCOPED_TRACE(Ondrix::Utf16ToUtf8(url));
    Call("openLink", {S(url)});
    EXPECT_EQ(HostCalls(), opened.empty() ? Strings{} : Strings{u"open " + opened});
  }
}

// A link the opener fails on is told with the reason, in the texts of the interface
// language's pack: no opener at all, a link too long to be given to it, no application for it
// (the opener's 3 and 4), or the opener's other error with its status.
TEST_F(ServiceNativesTest, ALinkTheOpenerFailsOnIsTold) {
  const std::u16string url = u"https://example.org/";
  for (uint32_t language : {1033u, 1062u, 1063u}) {
    SCOPED_TRACE(language);
    const std::shared_ptr<const TextPack> pack = Testing::ProgramStringPack(language);
    ResourceFacility::Instance().SetLanguagePack(pack);
    auto text = [&pack](uint32_t id) {
      const auto found = pack->strings.find(id);
      EXPECT_TRUE(found != pack->strings.end() && !found->second.empty()) << id;
      return found != pack->strings.end() ? found->second : std::u16string();
    };
    const std::u16string link = u"box " + text(kLinkFailureCaptionString) + u" | ";
    const std::vector<std::pair<int, std::u16string>> cases = {
        {0, u""},
        {kOpenerNotStarted,
         u"box " + text(kNoOpenerCaptionString) + u" | " + text(kNoOpenerTextString)},
        {kOpenerTargetTooLong, link + text(kLinkTooLongString)},
        {3, link + text(kNoLinkApplicationString)},
        {4, link + text(kNoLinkApplicationString)},
        {1, link + text(kLinkOpenerErrorString) + u" 1"},
    };
    for (const auto& [status, box] : cases) {
      SCOPED_TRACE(status);
      host_->openerStatus = status;
      Call("openLink", {S(url)});
      Strings expected = {u"open " + url};
      if (!box.empty()) expected.push_back(box);
      EXPECT_EQ(HostCalls(), expected);
    }
  }
  // Each language has texts of its own.
  EXPECT_NE(Testing::ProgramStringPack(1062)->strings.at(kNoOpenerTextString),
            Testing::ProgramStringPack(1033)->strings.at(kNoOpenerTextString));
  EXPECT_NE(Testing::ProgramStringPack(1063)->strings.at(kNoOpenerTextString),
            Testing::ProgramStringPack(1033)->strings.at(kNoOpenerTextString));
  EXPECT_NE(Testing::ProgramStringPack(1062)->strings.at(kLinkTooLongString),
            Testing::ProgramStringPack(1033)->strings.at(kLinkTooLongString));
  EXPECT_NE(Testing::ProgramStringPack(1063)->strings.at(kLinkTooLongString),
            Testing::ProgramStringPack(1033)->strings.at(kLinkTooLongString));
}

TEST_F(ServiceNativesTest, DownloadsAreSavedUnderDownloadsAndOnlyDocumentsOpen) {
  const std::u16string url = u"https://svc.example/doc?id=1";
  host_->bodies[url] = "document";
  const std::u16string folder = Ondrix::Utf8ToUtf16(downloads_.Path().string()) + u"/";

  Call("downloadFile", {S(url), S(u"a?id=1&filename=F.docx&fileExt=docx")});
  EXPECT_EQ(HostCalls(), Strings{u"open " + folder + u"F.docx"});
  Call("downloadFile", {S(url), S(u"a?id=1&filename=F.docx&fileExt=docx")});
  EXPECT_EQ(HostCalls(), Strings{u"open " + folder + u"F (1).docx"});

  Call("downloadFile", {S(url), S(u"a?id=1&filename=../../x.desktop")});
  EXPECT_EQ(HostCalls(), Strings{});
  EXPECT_EQ(Downloads(), (std::vector<std::string>{"F (1).docx", "F.docx", "x.desktop"}));
  std::ifstream first(downloads_.Path() / "F.docx");
  std::string content((std::istreambuf_iterator<char>(first)), {});
  EXPECT_EQ(content, "document");
  EXPECT_EQ(fs::status(downloads_.Path() / "x.desktop").permissions() &
                (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec),
            fs::perms::none);

  // A 404 leaves no file and shows the network text.
  Call("downloadFile", {S(u"https://svc.example/missing"), S(u"a?filename=G.pdf")});
  EXPECT_EQ(HostCalls(), Strings{u"box Error occured during file download | Please check your "
                                 u"network connection!"});
  EXPECT_FALSE(fs::exists(downloads_.Path() / "G.pdf"));

  // A name that stays no name, and addresses that are no web addresses.
  Call("downloadFile", {S(url), S(u"a?filename=..")});
  EXPECT_EQ(HostCalls(),
            Strings{u"box Error occured during file download | The specified file not found."});
  Call("downloadFile", {S(u"file:///etc/passwd"), S(u"passwd")});
  Call("downloadFile", {S(u""), S(u"a?filename=F.docx")});
  EXPECT_EQ(HostCalls(), Strings{});
  EXPECT_EQ(Downloads().size(), 3u);
}

TEST_F(ServiceNativesTest, TemplatesOpenFromAPrivateFolderAndFailuresSpeakTheUiLanguage) {
  const std::u16string link = u"https://svc.example/templates/Letter.dot/";
  host_->bodies[link] = "template";
  const fs::path own = temp_.Path() / ("ondrix-" + std::to_string(geteuid()));
  const std::u16string target = Ondrix::Utf8ToUtf16((own / "templates" / "Letter.dot").string());

  Call("OpenTemplateWithSoft", {S(link)});
  EXPECT_EQ(HostCalls(), Strings{u"open " + target});
  EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);

  shell_->SetUiLanguage(1062);
  host_->openerStatus = 3;
  Call("OpenTemplateWithSoft", {S(link)});
  EXPECT_EQ(HostCalls(), (Strings{u"open " + target,
                                  u"box Lejupielādējot failu, radās kļūda | Nav programmas, ar ko "
                                  u"atvērt .dot formāta failu."}));
  shell_->SetUiLanguage(1063);
  host_->openerStatus = 2;
  Call("OpenTemplateWithSoft", {S(link)});
  EXPECT_EQ(HostCalls(),
            (Strings{u"open " + target,
                     u"box Atsiunčiant failą įvyko klaida | Nurodytas failas nerastas."}));

  // Not a template type: saved, not opened. Not a web address: nothing at all.
  host_->bodies[u"https://svc.example/t/run.sh"] = "echo";
  shell_->SetUiLanguage(1033);
  Call("OpenTemplateWithSoft", {S(u"https://svc.example/t/run.sh")});
  EXPECT_EQ(HostCalls(),
            Strings{u"box Error occured during file download | There is no application to open "
                    u".dot file."});
  Call("OpenTemplateWithSoft", {S(u"ftp://svc.example/t/a.dot")});
  EXPECT_EQ(HostCalls(), Strings{});
}

// Another user's or a linked "ondrix-<uid>" folder is not used.
TEST_F(ServiceNativesTest, AnOpenTemporaryFolderIsRefused) {
  const fs::path own = temp_.Path() / ("ondrix-" + std::to_string(geteuid()));
  fs::create_directories(own);
  fs::permissions(own, fs::perms::all);
  host_->bodies[u"https://svc.example/a.dot"] = "x";
  Call("OpenTemplateWithSoft", {S(u"https://svc.example/a.dot")});
  EXPECT_EQ(HostCalls(),
            Strings{u"box Error occured during file download | The specified path was not found."});
  EXPECT_FALSE(fs::exists(own / "templates" / "a.dot"));
}

TEST_F(ServiceNativesTest, DigestOfThePrefixAndTheTextInTheLatinCodePage) {
  EXPECT_EQ(Call("getHashValue", {S(u"x")}), NativeResult(std::u16string()));  // no prefix
  SetPrefix(kPrefix);
  const NativeResult alone(std::u16string(u"22c14f311a60486b36f79f3bc962be66"));
  EXPECT_EQ(Call("getHashValue", {}), alone);
  EXPECT_EQ(Call("getHashValue", {S(u"")}), alone);
  EXPECT_EQ(Call("getHashValue", {B(true)}), alone);
  EXPECT_EQ(Call("getHashValue", {S(u"ąčę")}),
            NativeResult(std::u16string(u"35dd1b1116ab713fcc725cfa5e2e3664")));
}

TEST_F(ServiceNativesTest, CopyPutsTheTextWithLineBreaksOnTheClipboard) {
  const std::u16string long501(501, u'x');
  const std::vector<std::pair<std::vector<ScriptValue>, std::vector<std::string>>> cases = {
      {{S(u"copy"), S(u"a%0Ab%0ac")}, {R"({"clipboard":"a\nb%0ac"})"}},
      {{S(u"copy"), S(u"%0A%0A")}, {R"({"clipboard":"\n\n"})"}},
      {{S(u"copy"), S(long501)}, {"{\"clipboard\":\"" + std::string(500, 'x') + "\"}"}},
      {{S(u"copy"), S(u"")}, {}},
      {{S(u"paste"), S(u"a")}, {}},
      {{S(u"copy")}, {}},
  };
  for (const auto& [args, lines] : cases) {
    Call("processEvent", args);
    EXPECT_EQ(ShellLines(), lines);
  }
}

TEST_F(ServiceNativesTest, HideEventHidesOnlyTheCompactWindow) {
  const std::vector<std::pair<std::vector<ScriptValue>, Strings>> cases = {
      {{S(u"hide"), S(u"compact")}, {u"Hide compact"}},
      {{S(u"hide"), S(u"default")}, {}},
      {{S(u"hide"), S(u"")}, {}},
      {{S(u"hide")}, {}},
      {{S(u"Hide"), S(u"compact")}, {}},
  };
  for (const auto& [args, calls] : cases) {
    Call("processEvent", args);
    EXPECT_EQ(HostCalls(), calls);
    EXPECT_EQ(ShellLines(), std::vector<std::string>{});
  }
}

TEST(DownloadNames, NamesFromAddresses) {
  const std::vector<std::pair<std::u16string, std::u16string>> downloads = {
      {u"a?id=1&filename=F.docx&fileExt=docx", u"F.docx"},
      {u"a?id=1&filename=F.docx", u"F.docx"},
      {u"a?filename=A.doc&filename=B.doc&x=1", u"B.doc"},
      {u"a?filename=../../x.desktop", u"x.desktop"},
      {u"a?filename=a/b\\c.txt", u"c.txt"},
      {u"a?filename=..", u""},
      {u"a?filename=", u""},
      {u"https://h/files/report.pdf?x=1", u"report.pdf"},
      {u"https://h/", u""},
      {u"https://h", u""},
  };
  for (const auto& [url, name] : downloads)
    EXPECT_EQ(DownloadFileName(url), name) << Ondrix::Utf16ToUtf8(url);
  EXPECT_EQ(NameFromAddressPath(u"https://h/t/Letter.dot/"), u"Letter.dot");
  EXPECT_EQ(NameFromAddressPath(u"https://h/t/..//"), u"");
  EXPECT_EQ(NumberedName(u"F.docx", 2), u"F (2).docx");
  EXPECT_EQ(NumberedName(u"README", 1), u"README (1)");
  EXPECT_EQ(NumberedName(u".profile", 1), u".profile (1)");
}

}  // namespace
}  // namespace Lexiscope
