#include "lexiscope/engine/speech_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexiscope/engine/speech_backend.h"
#include "lexiscope/engine/tests/assist_fixture.h"

namespace Lexiscope {
namespace {

using Testing::AssistFixture;

TEST(VoiceQueryFor, OwnVoiceForLatvianLanguageCodesForTheRest) {
  struct Case {
    LCID lcid;
    std::optional<std::string> language;
    bool exact;
  };
  const Case cases[] = {
      {1062, "lv", true},  {1033, "en", false},         {1036, "fr", false},
      {1049, "ru", false}, {1063, "lt", false},         {1061, "et", false},
      {1031, "de", false}, {1040, std::nullopt, false}, {0, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lcid);
    const auto query = VoiceQueryFor(c.lcid);
    ASSERT_EQ(query.has_value(), c.language.has_value());
    if (!query) continue;
    EXPECT_EQ(query->language, *c.language);
    EXPECT_EQ(query->exact, c.exact);
  }
}

using SpeechCommands = AssistFixture;

TEST_F(SpeechCommands, SpeaksOnlyWithTheLanguagesOwnVoice) {
  struct Case {
    const char* name;
    std::set<std::string> voices;
    bool speaking;
    std::u16string command;
    int result;
    std::vector<std::pair<std::string, std::u16string>> spoken;
  };
  const Case cases[] = {
      {"Latvian never falls back to another voice",
       {"en-gb", "lt"},
       false,
       u"oxdic://speech/1062/labdien",
       31,
       {}},
      {"Latvian with its voice, the text decoded",
       {"lv"},
       false,
       u"oxdic://speech/1062/m%C4%81ja%2Fx",
       0,
       {{"lv", u"māja/x"}}},
      {"a regional voice serves its language",
       {"en-us"},
       false,
       u"oxdic://speech/1033/house",
       0,
       {{"en", u"house"}}},
      {"the number before the dash",
       {"lt"},
       false,
       u"oxdic://speech/1063-1033/namas",
       0,
       {{"lt", u"namas"}}},
      {"a voice still speaking is not interrupted", {"lv"}, true, u"oxdic://speech/1062/x", 0, {}},
      {"a language outside the table", {"en"}, false, u"oxdic://speech/1040/x", 31, {}},
      {"one segment", {"lv"}, false, u"oxdic://speech/1062", 31, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    speech_->voices = c.voices;
    speech_->speaking = c.speaking;
    speech_->spoken.clear();
    EXPECT_EQ(Run(c.command), c.result);
    EXPECT_EQ(speech_->spoken, c.spoken);
  }
  EXPECT_EQ(speech_->opens, 1);  // opened once, into the processor's slot
}

TEST_F(SpeechCommands, ABackendThatCannotOpenGives31AndIsTriedAgain) {
  speech_->canOpen = false;
  speech_->voices = {"lv"};
  bool hasVoice = true;
  EXPECT_EQ(HasVoiceForLanguage(processor_, 1062, &hasVoice), 31);
  EXPECT_FALSE(hasVoice);
  EXPECT_EQ(Run(u"oxdic://speech/1062/x"), 31);
  EXPECT_EQ(processor_.Speech(), nullptr);
  speech_->canOpen = true;
  EXPECT_EQ(HasVoiceForLanguage(processor_, 1062, &hasVoice), 0);
  EXPECT_TRUE(hasVoice);
  EXPECT_EQ(speech_->opens, 3);
}

TEST_F(SpeechCommands, CheckCanSpeakTogglesTheSpeaker) {
  speech_->voices = {"lv"};
  EXPECT_EQ(Run(u"oxdic://checkcanspeak/1062/"), 0);
  EXPECT_EQ(Run(u"oxdic://checkcanspeak/1033/"), 0);
  EXPECT_EQ(Run(u"oxdic://checkcanspeak/1062"), 0);  // one segment: nothing
  speech_->canOpen = false;
  processor_.Speech().reset();
  EXPECT_EQ(Run(u"oxdic://checkcanspeak/1062/"), 0);
  EXPECT_EQ(TakeScripts(),
            (std::vector<std::string>{"View.toggleSpeaker(true);", "View.toggleSpeaker(false);",
                                      "View.toggleSpeaker(false);"}));
}

// The real engine, speaking into a sample count instead of the audio device.
TEST(EspeakBackend, LatvianAndLithuanianVoicesSpeak) {
  EspeakBackend backend(EspeakOutput::Synchronous);
  ASSERT_TRUE(backend.Open());
  EspeakBackend second(EspeakOutput::Synchronous);
  EXPECT_FALSE(second.Open());  // one engine per process
  for (const auto& [lcid, word] : {std::pair<LCID, std::u16string>{1062, u"labdien, māja"},
                                   std::pair<LCID, std::u16string>{1063, u"labas, namas"}}) {
    SCOPED_TRACE(lcid);
    const auto query = VoiceQueryFor(lcid);
    ASSERT_TRUE(query);
    ASSERT_TRUE(backend.HasVoice(*query));
    const size_t before = backend.SamplesProduced();
    EXPECT_TRUE(backend.Speak(*query, word));
    EXPECT_GT(backend.SamplesProduced(), before + 1000);
  }
  EXPECT_FALSE(backend.HasVoice({"xx", false}));
  EXPECT_FALSE(backend.IsSpeaking());
}

}  // namespace
}  // namespace Lexiscope
