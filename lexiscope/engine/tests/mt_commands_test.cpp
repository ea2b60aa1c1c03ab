#include "lexiscope/engine/mt_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/md5.h"
#include "common/secrets.h"
#include "lexiscope/engine/http_get.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/testing/loopback_http_server.h"
#include "lexiscope/engine/tests/assist_fixture.h"
#include "lexiscope/vocabulary/url_segment.h"
#include "platform/registry.h"
#include "platform/sync.h"

namespace Lexiscope {
namespace {

using Testing::AssistFixture;
using Testing::HttpReply;
using Testing::LoopbackHttpServer;

const std::string kSystemsPath = "/GetSystems.aspx";

TEST(CountWords, CountsTheFirstFieldAndLaterNonEmptyOnes) {
  const std::pair<std::u16string_view, int32_t> cases[] = {
      {u"", 0}, {u"a b", 2}, {u"a  b", 2}, {u"a b ", 2}, {u" a", 2}, {u" ", 1}, {u"a", 1},
  };
  for (const auto& [text, words] : cases) {
    EXPECT_EQ(CountWords(text), words) << Ondrix::Utf16ToUtf8(text);
  }
}

// Runs one GET to its end and returns what done was given.
HttpResponse Fetch(const std::string& url, const HttpGetLimits& limits = {}) {
  Ondrix::ManualResetEvent finished;
  HttpResponse result;
  const auto get = HttpGet::Start(
      url,
      [&](HttpResponse response) {
        result = std::move(response);
        finished.Set();
      },
      limits);
  EXPECT_NE(get, nullptr);
  if (get) finished.Wait();
  return result;
}

TEST(HttpGet, AnswersTimeOutsAndRedirects) {
  LoopbackHttpServer server;
  ASSERT_NE(server.Port(), 0);
  setenv("no_proxy", "127.0.0.1", 1);
  server.SetReply("/ok", {404, "gone", "", false});
  server.SetReply("/moved", {302, "", "/ok", false});
  server.SetReply("/silent", {200, "", "", true});
  server.SetReply("/loop", {302, "", "/loop", false});

  HttpResponse response = Fetch(server.BaseUrl() + "/moved");
  EXPECT_TRUE(response.completed);
  EXPECT_EQ(response.status, 404);
  EXPECT_EQ(response.body, "gone");

  HttpGetLimits quick;
  quick.totalTimeout = std::chrono::milliseconds(300);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Fetch(server.BaseUrl() + "/silent", quick).completed);
  // The server never answers: without the time-out the fetch would not end at all.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));

  EXPECT_FALSE(Fetch(server.BaseUrl() + "/loop").completed);  // more than 5 redirects
  EXPECT_FALSE(Fetch("file:///etc/hostname").completed);
  EXPECT_FALSE(Fetch("http://127.0.0.1:1/").completed);  // refused
}

TEST(HttpGet, AddressesInTheReservedDomainCannotAnswer) {
  const std::pair<const char*, bool> rows[] = {
      {"https://mt.ondrix.invalid", false},
      {"https://mt.ondrix.invalid/", false},
      {"https://MT.Example.INVALID./GetSystems.aspx", false},
      {"https://user@host.invalid:8443/x", false},
      {"http://invalid/", false},
      {"", false},
      {"no scheme", false},
      {"https:///path", false},
      {"http://127.0.0.1:9/", true},
      {"https://invalid.example.org/", true},
      {"https://notinvalid/", true},
      {"http://[::1]:8080/", true},
  };
  for (const auto& [url, answerable] : rows) EXPECT_EQ(IsAnswerableAddress(url), answerable) << url;
}

class MTCommands : public AssistFixture {
 protected:
  // Points "MTServiceUrl" at the server, signed with the test salt.
  void UseService(const LoopbackHttpServer& server) {
    const std::u16string url = Ondrix::Utf8ToUtf16(server.BaseUrl());
    std::u16string digest;
    Ondrix::MD5HexOfString(url + u"testsalt", &digest);
    Ondrix::Testing::SeedRegistry(
        {{false, std::u16string(Ondrix::kSecretsKey), Ondrix::kSignedValueSalt.data(),
          Ondrix::REG_SZ, Ondrix::Testing::SzBytes(u"testsalt")}});
    ASSERT_EQ(WriteRegistryString(kSettingsKey, u"MTServiceUrl", url + u"|" + digest), kRegistryOk);
    setenv("no_proxy", "127.0.0.1", 1);  // the server is local whatever proxy is set
  }
  std::vector<std::u16string> Systems() {
    std::lock_guard guard(theMTSystemsLock);
    return theMTSystemsList;
  }
};

TEST_F(MTCommands, GatesTextsByWindowSettingMatchAndWordCount) {
  struct Case {
    const char* name;
    int view;
    bool mtOn;
    bool notExact;
    int32_t minWords;
    std::u16string text;
    std::vector<std::string> posts;
  };
  const std::u16string ten = u"a b c d e f g h i j";
  const Case cases[] = {
      {"2 words", kDefaultView, true, true, 3, u"a b", {"33"}},
      {"3 words", kDefaultView, true, true, 3, u"a b c", {"30"}},
      {"10 words", kDefaultView, true, true, 3, ten, {"30"}},
      {"11 words", kDefaultView, true, true, 3, ten + u" k", {"37(10)"}},
      {"an exact match", kDefaultView, true, false, 3, u"a b c", {"33"}},
      {"machine translation off", kDefaultView, false, true, 3, u"a b c", {"33"}},
      {"an empty text", kDefaultView, true, true, 3, u"", {"33"}},
      {"compact after a search", kCompactView, false, true, 2, u"a b", {"31", "30"}},
      {"compact after a lookup", kCompactView, false, true, 3, u"a b", {"32"}},
      {"compact, exact", kCompactView, false, false, 2, u"a b", {"32"}},
      {"no active window", kNoActiveView, false, false, 3, u"", {"30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell_->SetActiveViewKind(c.view);
    appState_->SetMTEnabled(c.mtOn ? 1 : 0);
    processor_.SetNotExactMatch(c.notExact);
    theLookupState.SetMinMTWordCount(c.minWords);
    EXPECT_EQ(Run(u"oxdic://translatetext/" + PercentEncodeSegment(c.text)), 0);
    EXPECT_EQ(TakePosts(), c.posts);
  }
  // A missing segment is an empty text.
  shell_->SetActiveViewKind(kDefaultView);
  EXPECT_EQ(Run(u"oxdic://translatetext"), 0);
  EXPECT_EQ(TakePosts(), std::vector<std::string>{"33"});
}

TEST_F(MTCommands, ToggleQueuesTheEncodedSelectionAndSavesEachTime) {
  theLookupState.SetSelection(u" a/b%c ");
  DWORD stored = 7;
  EXPECT_EQ(Run(u"oxdic://toggle-mt/"), 0);
  EXPECT_EQ(TakePosts(), std::vector<std::string>{"35"});
  ASSERT_EQ(processor_.QueuedCount(), 1u);
  ReadRegistryDword(Ondrix::RegRoot::CurrentUser, kSettingsKey, u"MTEnabled", &stored);
  EXPECT_EQ(stored, 1u);

  EXPECT_EQ(Run(u"oxdic://toggle-mt/"), 0);
  EXPECT_EQ(TakePosts(), std::vector<std::string>{"36"});
  EXPECT_EQ(processor_.QueuedCount(), 1u);  // only the switch to on queues
  ReadRegistryDword(Ondrix::RegRoot::CurrentUser, kSettingsKey, u"MTEnabled", &stored);
  EXPECT_EQ(stored, 0u);

  // The queued command carries the selection encoded.
  std::u16string queued;
  processor_.Slot(Command::TranslateText) = [&queued](CCommandProcessor&, const CommandArgs& args) {
    queued = args.text;
    return 0;
  };
  processor_.ProcessNextCommand();
  EXPECT_EQ(queued, u"a%20b%25c");

  EXPECT_EQ(Run(u"oxdic://enable-mt/x"), 0);
  EXPECT_TRUE(appState_->IsMTEnabled());
  EXPECT_EQ(Run(u"oxdic://disable-mt"), 0);
  EXPECT_FALSE(appState_->IsMTEnabled());
}

TEST_F(MTCommands, TextTranslatorGetsTheUntrimmedSelectionOnce) {
  theLookupState.SetSelection(u" one/two ");
  EXPECT_EQ(Run(u"oxdic://translateviatexttranslator/keep_profile"), 0);
  const auto calls = Take();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].value["post"].asInt(), static_cast<int>(WM_SWITCHTAB));
  EXPECT_EQ(calls[0].value["lParam"].asInt(), 1);
  EXPECT_EQ(calls[1].value["post"].asInt(), static_cast<int>(WM_TRANSLATEVIATEXT));
  EXPECT_EQ(calls[1].value["text"].asString(), " one two ");
  EXPECT_EQ(theLookupState.GetSelection(), u"");
}

TEST_F(MTCommands, SystemsAnswers) {
  struct Case {
    const char* name;
    HttpReply reply;
    bool known;
    std::vector<std::string> posts;
    std::vector<std::u16string> systems;
  };
  const Case cases[] = {
      {"one direction",
       {200, R"({"d":{"systems":[{"sourceLang":"1062","targetLang":"1033"}]}})", "", false},
       true,
       {"15"},
       {u"1062-1033"}},
      {"numbers, an object of systems and a skipped element",
       {200, R"({"d":{"systems":{"a":{"sourceLang":1063,"targetLang":1033},"b":7}}})", "", false},
       true,
       {"15"},
       {u"1063-1033"}},
      {"no systems", {200, R"({"d":{"systems":[]}})", "", false}, true, {"15"}, {}},
      {"not json", {200, "not json", "", false}, true, {"15"}, {}},
      {"404", {404, R"({"d":{"systems":[]}})", "", false}, false, {}, {}},
      {"a redirect to ftp", {302, "", "ftp://127.0.0.1/x", false}, false, {}, {}},
      {"a 2 MB body", {200, std::string(2 << 20, ' '), "", false}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackHttpServer server;
    ASSERT_NE(server.Port(), 0);
    server.SetReply(kSystemsPath, c.reply);
    UseService(server);
    appState_ = std::make_unique<CAppState>();  // the service address is read once per run
    SetTheAppState(appState_.get());
    theMTSystemsKnown.store(false);
    theSpeakerPassDone.store(true);
    Take();

    EXPECT_EQ(Run(u"oxdic://processdelayed"), 0);
    WaitForNoRequests(&loop_);
    EXPECT_EQ(theMTSystemsKnown.load(), c.known);
    EXPECT_EQ(TakePosts(), c.posts);
    EXPECT_EQ(Systems(), c.systems);
    EXPECT_EQ(server.Targets(),
              std::vector<std::string>{kSystemsPath +
                                       "?api_version=1.0&langidformat=lcid&appid=OndrixoDeskaras"});
    // Until an answer is handled, every "processdelayed" asks again; after it, none does.
    EXPECT_EQ(Run(u"oxdic://processdelayed"), 0);
    WaitForNoRequests(&loop_);
    EXPECT_EQ(server.Targets().size(), c.known ? 1u : 2u);
    Take();
  }
}

TEST_F(MTCommands, TheBuiltInAddressThatCannotAnswerIsNeverAsked) {
  appState_ = std::make_unique<CAppState>();  // no stored address: the built-in one
  SetTheAppState(appState_.get());
  ASSERT_FALSE(IsAnswerableAddress(Ondrix::Utf16ToUtf8(appState_->GetMTServiceUrl())));
  theMTSystemsKnown.store(false);
  theSpeakerPassDone.store(true);
  Take();
  EXPECT_EQ(Run(u"oxdic://processdelayed"), 0);
  EXPECT_EQ(theOutstandingRequests.load(), 0);
  EXPECT_FALSE(theMTSystemsKnown.load());
  EXPECT_TRUE(TakePosts().empty());
}

TEST_F(MTCommands, AnsweredDirectionsAreOnline) {
  OnMTSystemsReceived(R"({"d":{"systems":[{"sourceLang":"1062","targetLang":"1033"}]}})");
  const auto calls = Take();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].value["list"][0].asString(), "1062-1033");
  // What a lookup hands its page as isOnline.
  EXPECT_TRUE(IsMachineTranslationSystem(u"1062-1033"));
  EXPECT_FALSE(IsMachineTranslationSystem(u"1033-1062"));
}

TEST_F(MTCommands, SpeakerPassRunsOnceInListOrder) {
  speech_->voices = {"en-gb"};
  theSpeakerPassDone.store(false);
  theMTSystemsKnown.store(true);
  EXPECT_EQ(Run(u"oxdic://processdelayed"), 0);
  EXPECT_EQ(TakeScripts(),
            (std::vector<std::string>{"View.toggleSpeaker(false);", "View.toggleSpeaker(true);"}));
  const auto& translators = theTranslationEngine->Translators();
  EXPECT_FALSE(translators[0]->HasSpeaker());  // 1062: no Latvian voice
  EXPECT_TRUE(translators[1]->HasSpeaker());   // 1033
  EXPECT_EQ(Run(u"oxdic://processdelayed"), 0);
  EXPECT_TRUE(TakeScripts().empty());
}

// A service that never answers holds up neither the commands nor the engine thread's end.
TEST_F(MTCommands, QuitCancelsASilentRequestAtOnce) {
  LoopbackHttpServer server;
  ASSERT_NE(server.Port(), 0);
  server.SetReply(kSystemsPath, {200, "", "", true});
  UseService(server);
  appState_ = std::make_unique<CAppState>();
  SetTheAppState(appState_.get());
  theTranslationEngine.reset();

  EngineLoop loop;
  CCommandProcessor processor(loop);
  CommandHandlers handlers;
  FillEngineSlots(handlers);
  processor.SetHandlers(std::move(handlers));
  Ondrix::ManualResetEvent ready;
  EngineThread thread(EngineThreadParts{&loop, &ready, &processor,
                                        std::make_shared<TranslationEngineFactory>(), nullptr});
  thread.Start();
  ASSERT_EQ(thread.WaitForEngineStart(std::chrono::seconds(20)), EngineStart::Ready);
  processor.QueueCommand(u"oxdic://processdelayed");
  const auto asked = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (server.Targets().empty() && std::chrono::steady_clock::now() < asked) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(server.Targets().size(), 1u);
  EXPECT_EQ(theOutstandingRequests.load(), 1);

  // Not cancelled, the silent request would still be counted when the end gives up waiting.
  EXPECT_EQ(thread.Stop(), 0);
  EXPECT_EQ(theOutstandingRequests.load(), 0);
  EXPECT_FALSE(theMTSystemsKnown.load());
}

}  // namespace
}  // namespace Lexiscope
