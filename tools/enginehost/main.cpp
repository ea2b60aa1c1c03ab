// enginehost [--registry DIR] [--program-folder DIR] [--ui-lang N] [--view-kind 0|1|2]
//            [--no-browser] [--dialog PATH|cancel]... [--eventlog FILE] [--switcher-key TEXT]
// Starts the engine thread as the program does, then reads standard input line by line:
//   oxdic://... or http...   queued as a command
//   select TEXT              sets the lookup-state selection
//   wait                     returns once the queue is empty and the engine idle
//   quit                     sets quit and joins the thread (also at end of input)
// Prints each call the engine makes on the shell as one JSON line; exits with the thread's
// status.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/engine_startup.h"
#include "lexiscope/engine/engine_thread.h"
#include "lexiscope/engine/integration.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "platform/locale.h"
#include "platform/sync.h"

namespace {

using namespace Lexiscope;

constexpr auto kStartSlice = std::chrono::milliseconds(50);

struct Options {
  std::optional<std::string> registry;
  std::optional<std::string> programFolder;
  LCID uiLanguage = 1033;
  int viewKind = kDefaultView;
  bool browser = true;
  std::vector<std::optional<std::u16string>> dialogs;
  std::optional<std::string> eventLog;
  std::optional<std::string> switcherKey;  // the product version text start-up would store
};

int Usage(const std::string& problem) {
  std::cerr << "enginehost: " << problem
            << "\nusage: enginehost [--registry DIR] [--program-folder DIR] [--ui-lang N] "
               "[--view-kind 0|1|2] [--no-browser] [--dialog PATH|cancel]... [--eventlog FILE] "
               "[--switcher-key TEXT]\n";
  return 2;
}

bool ParseNumber(const std::string& text, long low, long high, long* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value < low || value > high) return false;
  *out = value;
  return true;
}

// Empty text on success, else the problem.
std::string ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--no-browser") {
      options->browser = false;
      continue;
    }
    if (i + 1 >= argc) return "missing value or unknown option: " + option;
    const std::string value = argv[++i];
    long number = 0;
    if (option == "--registry") {
      options->registry = value;
    } else if (option == "--program-folder") {
      options->programFolder = value;
    } else if (option == "--ui-lang") {
      if (!ParseNumber(value, 1, 0xFFFF, &number)) return "bad --ui-lang: " + value;
      options->uiLanguage = static_cast<LCID>(number);
    } else if (option == "--view-kind") {
      if (!ParseNumber(value, 0, 2, &number)) return "bad --view-kind: " + value;
      options->viewKind = static_cast<int>(number);
    } else if (option == "--dialog") {
      if (value == "cancel") {
        options->dialogs.emplace_back(std::nullopt);
      } else {
        options->dialogs.emplace_back(Ondrix::Utf8ToUtf16(value));
      }
    } else if (option == "--eventlog") {
      options->eventLog = value;
    } else if (option == "--switcher-key") {
      options->switcherKey = value;
    } else {
      return "unknown option: " + option;
    }
  }
  return {};
}

bool IsReadableFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error) && access(path.c_str(), R_OK | X_OK) == 0;
}

// Blocks until every command queued so far (and what they queued) has run: a task runs only
// once the work flag has been found reset.
void WaitForIdle(EngineLoop& loop) {
  auto idle = std::make_shared<Ondrix::ManualResetEvent>();
  loop.Post([idle] { idle->Set(); });
  idle->Wait();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::string problem = ParseOptions(argc, argv, &options); !problem.empty()) {
    return Usage(problem);
  }
  if (options.registry) {
    if (!IsReadableFolder(*options.registry)) {
      std::cerr << "enginehost: cannot read the registry folder " << *options.registry << "\n";
      return 2;
    }
    setenv("ONDRIX_REGISTRY_DIR", options.registry->c_str(), 1);
  }
  if (options.eventLog) setenv("ONDRIX_EVENTLOG_FILE", options.eventLog->c_str(), 1);

  Testing::ScopedRecordingShell shell;
  shell->SetUiLanguage(options.uiLanguage);
  shell->SetActiveViewKind(options.viewKind);
  shell->SetHasBrowser(options.browser);
  shell->SetHasActiveWindow(options.viewKind != kNoActiveView);
  for (auto& answer : options.dialogs) shell->QueueDialogAnswer(std::move(answer));
  shell->SetObserver([](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  });

  CAppState appState(std::make_shared<OfficeIntegration>());
  appState.InitFolders();
  if (options.programFolder) appState.SetProgramFolder(Ondrix::Utf8ToUtf16(*options.programFolder));
  if (options.switcherKey) appState.SetSwitcherKey(Ondrix::Utf8ToUtf16(*options.switcherKey));
  SetTheAppState(&appState);

  EngineLoop& loop = TheEngineLoop();
  CCommandProcessor& processor = TheCommandProcessor();
  CommandHandlers handlers;
  FillEngineSlots(handlers);
  processor.SetHandlers(std::move(handlers));

  Ondrix::ManualResetEvent engineReady;
  EngineThread thread(EngineThreadParts{&loop, &engineReady, &processor,
                                        std::make_shared<TranslationEngineFactory>(), nullptr});
  thread.Start();
  int status = 0;
  EngineStart start = EngineStart::Pending;
  while ((start = thread.WaitForEngineStart(kStartSlice, &status)) == EngineStart::Pending) {
  }
  if (start == EngineStart::Ended) {
    SetTheAppState(nullptr);
    return status;
  }

  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("oxdic://", 0) == 0 || line.rfind("http", 0) == 0) {
      processor.QueueCommand(Ondrix::Utf8ToUtf16(line));
    } else if (line.rfind("select ", 0) == 0) {
      theLookupState.SetSelection(Ondrix::Utf8ToUtf16(line.substr(7)));
    } else if (line == "wait") {
      WaitForIdle(loop);
    } else if (line == "quit") {
      break;
    } else if (!line.empty()) {
      std::cerr << "enginehost: ignored input line: " << line << "\n";
    }
  }
  status = thread.Stop();
  SetTheAppState(nullptr);
  return status;
}
