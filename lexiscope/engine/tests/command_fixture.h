// The engine as the command handlers meet it, over the recording profile manager: four
// profiles, the application state over scratch documents and data folders, a history with a
// still clock, a recording shell and a captured event log.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/engine_startup.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_profile_manager/recording_profile_manager.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/tests/engine_over_profiles.h"
#include "lexiscope/engine/translation_engine.h"
#include "lexiscope/engine/translation_history.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

namespace Lexiscope::Testing {

// 1061-1033 has no reverse profile; 1062-1062 is explanatory.
inline constexpr char16_t kCommandProfiles[] =
    u"<profiles>"
    u"<profile id=\"1062-1033\" from=\"1062\" to=\"1033\">"
    u"<title lang=\"1033\" short=\"LV-EN\">Latvian-English</title></profile>"
    u"<profile id=\"1033-1062\" from=\"1033\" to=\"1062\">"
    u"<title lang=\"1033\" short=\"EN-LV\">English-Latvian</title></profile>"
    u"<profile id=\"1062-1062\" from=\"1062\" to=\"1062\">"
    u"<title lang=\"1033\" short=\"LV\">Latvian</title></profile>"
    u"<profile id=\"1061-1033\" from=\"1061\" to=\"1033\">"
    u"<title lang=\"1033\" short=\"ET-EN\">Estonian-English</title></profile>"
    u"</profiles>";

// One recorded shell call.
struct ShellCall {
  std::string kind;  // "post", "script", "dialog", "document", "pageText", ...
  int message = 0;
  std::string text;
  long long lParam = 0;
  bool shared = false;
  Json::Value value;
};

inline std::vector<ShellCall> ParseCalls(const std::vector<std::string>& lines) {
  std::vector<ShellCall> calls;
  for (const std::string& line : lines) {
    Json::Value value;
    Json::Reader().parse(line, value);
    ShellCall call;
    call.kind = value.getMemberNames().empty() ? "" : value.getMemberNames().front();
    if (value.isMember("post")) {
      call.kind = "post";
      call.message = value["post"].asInt();
      call.text = value.get("text", "").asString();
      call.lParam = value["lParam"].asInt64();
      call.shared = value.isMember("shared");
    } else if (value[call.kind].isString()) {
      call.text = value[call.kind].asString();
    }
    call.value = value;
    calls.push_back(std::move(call));
  }
  return calls;
}

class CommandFixture : public EngineOverProfilesTest {
 protected:
  void SetUp() override {
    EngineOverProfilesTest::SetUp();
    if (HasFatalFailure()) return;
    manager_->searchReply = u"acs\t90\tabols\t40";
    manager_->description =
        u"<description><resource id=\"d1\" type=\"main\"/><states/></description>";
    SetTheTranslationHistory(&history_);
    theLookupState.SetLookupMode(kLookupAutocomplete);
    theLookupState.SetTitleListLoaded(false);

    ASSERT_NO_FATAL_FAILURE(InstallEngineOverProfiles(kCommandProfiles, processor_));
    // As the start-up switch to the default profile leaves it.
    ASSERT_EQ(theTranslationEngine->Current()->LoadTitleList(true), kEngineOk);
  }

  void TearDown() override {
    EngineOverProfilesTest::TearDown();
    SetTheTranslationHistory(nullptr);
  }

  // The shell calls since the last Take, then forgets them.
  std::vector<ShellCall> Take() {
    std::vector<ShellCall> calls = ParseCalls(shell_->Lines());
    shell_->ClearLines();
    return calls;
  }
  // The posts among them as "number" or "number(lParam)" for non-zero lParams.
  static std::vector<std::string> Posts(const std::vector<ShellCall>& calls) {
    std::vector<std::string> posts;
    for (const ShellCall& call : calls) {
      if (call.kind != "post") continue;
      posts.push_back(std::to_string(call.message - 0x8000) +
                      (call.lParam ? "(" + std::to_string(call.lParam) + ")" : ""));
    }
    return posts;
  }
  std::vector<std::string> TakePosts() { return Posts(Take()); }

  std::u16string DefaultProfile() {
    std::u16string value = u"<none>";
    ReadRegistryString(Ondrix::RegRoot::CurrentUser, kSettingsKey, u"DefaultProfile", &value);
    return value;
  }
  std::u16string MyDictionaries() { return appState_->GetUserDataFolder() + u"My Dictionaries/"; }
  bool Logged(std::u16string_view text) {
    for (const std::u16string& entry : log_.Entries())
      if (entry == text) return true;
    return false;
  }

  // Each lookup stands long enough to enter the history.
  std::chrono::steady_clock::time_point now_{};
  CTranslationHistory history_{[this] { return now_ += std::chrono::seconds(10); }};
};

}  // namespace Lexiscope::Testing
