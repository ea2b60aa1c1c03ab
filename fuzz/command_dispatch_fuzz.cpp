// Command URLs from pages, natives and the shell: queueing and dispatch against recording
// handlers and a recording shell never crash and give 0 or 31.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/testing/recording_handlers.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "platform/locale.h"

namespace {

class NullLog : public Lexiscope::EventLogSink {
 public:
  void Write(std::u16string_view) override {}
};

struct Rig {
  NullLog log;
  Lexiscope::Testing::ScopedRecordingShell shell;
  Lexiscope::EngineLoop loop;
  Lexiscope::Testing::RecordingHandlers handlers;
  Lexiscope::CCommandProcessor processor{loop};
  Rig() {
    Lexiscope::SetEventLogSink(&log);
    processor.SetHandlers(handlers.Table());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  const std::u16string command =
      Ondrix::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  const int result = rig.processor.ProcessCommand(command);
  if (result != 0 && result != 31) std::abort();
  // Through the queue too: each line of the input is one command.
  size_t start = 0;
  for (size_t i = 0; i <= command.size(); ++i) {
    if (i == command.size() || command[i] == u'\n') {
      rig.processor.QueueCommand(std::u16string_view(command).substr(start, i - start));
      start = i + 1;
    }
  }
  while (rig.loop.IsWorkSet()) rig.processor.ProcessNextCommand();
  if (rig.processor.QueuedCount() != 0) std::abort();
  rig.handlers.Clear();
  rig.shell->ClearLines();
  return 0;
}
