// The engine as the machine-translation, speech, window and page-assist handlers meet it:
// profiles over the recording profile manager, the application state in a scratch registry,
// a recording shell with parsed calls, a fake voice and a captured event log.
#pragma once

#include <gtest/gtest.h>
#include <json/json.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/engine_startup.h"
#include "lexiscope/engine/engine_thread.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/mt_commands.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/fake_speech_backend.h"
#include "lexiscope/engine/testing/recording_profile_manager/recording_profile_manager.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/tests/engine_over_profiles.h"
#include "lexiscope/engine/translation_engine.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

namespace Lexiscope::Testing {

inline constexpr char16_t kAssistProfiles[] =
    u"<profiles>"
    u"<profile id=\"1062-1033\" from=\"1062\" to=\"1033\">"
    u"<title lang=\"1033\" short=\"LV-EN\">Latvian-English</title></profile>"
    u"<profile id=\"1033-1062\" from=\"1033\" to=\"1062\">"
    u"<title lang=\"1033\" short=\"EN-LV\">English-Latvian</title></profile>"
    u"</profiles>";

// Each shell call as {kind, json}; posts as "number" or "number(lParam)" relative to WM_APP.
struct AssistCall {
  std::string kind;
  Json::Value value;
  std::string Text() const { return value[kind].isString() ? value[kind].asString() : ""; }
};

class AssistFixture : public EngineOverProfilesTest {
 protected:
  void SetUp() override {
    EngineOverProfilesTest::SetUp();
    if (HasFatalFailure()) return;
    manager_->description = u"<description><resource id=\"d1\" type=\"main\"/></description>";
    {
      std::lock_guard guard(theMTSystemsLock);
      theMTSystemsList.clear();
    }
    theMTSystemsKnown.store(false);
    theSpeakerPassDone.store(false);

    ASSERT_NO_FATAL_FAILURE(InstallEngineOverProfiles(kAssistProfiles, processor_));
  }

  void TearDown() override {
    // Requests still running are cancelled and gone before the loop they post to.
    loop_.Close();
    CancelOutstandingRequests();
    WaitForNoRequests();
    theMTSystemsKnown.store(false);
    EngineOverProfilesTest::TearDown();
  }

  // Runs the completions that reach the loop until no request is outstanding.
  static void WaitForNoRequests(EngineLoop* loop = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (theOutstandingRequests.load() > 0 && std::chrono::steady_clock::now() < deadline) {
      if (loop) loop->RunTasks();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (loop) loop->RunTasks();
    EXPECT_EQ(theOutstandingRequests.load(), 0);
  }

  std::vector<AssistCall> Take() {
    std::vector<AssistCall> calls;
    for (const std::string& line : shell_->Lines()) {
      AssistCall call;
      Json::Reader().parse(line, call.value);
      call.kind = call.value.isMember("post") ? "post" : call.value.getMemberNames().front();
      calls.push_back(std::move(call));
    }
    shell_->ClearLines();
    return calls;
  }
  std::vector<std::string> TakePosts() {
    std::vector<std::string> posts;
    for (const AssistCall& call : Take()) {
      if (call.kind != "post") continue;
      const long long lParam = call.value["lParam"].asInt64();
      posts.push_back(std::to_string(call.value["post"].asInt() - 0x8000) +
                      (lParam ? "(" + std::to_string(lParam) + ")" : ""));
    }
    return posts;
  }
  std::vector<std::string> TakeScripts() {
    std::vector<std::string> scripts;
    for (const AssistCall& call : Take()) {
      if (call.kind == "script") scripts.push_back(call.Text());
    }
    return scripts;
  }

  ScopedFakeSpeech speech_;
};

}  // namespace Lexiscope::Testing
