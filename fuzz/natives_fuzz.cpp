// The natives through their dispatcher, with random names and typed arguments, against a
// recording host, browser and queue: no crash, no exception, every command an "oxdic://"
// URL, and nothing kept grows beyond what the input brings.
//
// Input: calls separated by an empty line. A call's first line is a flag digit (1 a browser,
// 2 a default window) and the native's name; each further line is one argument: "u", "z",
// "o", "b1", "b0", "n<number>" or "s<text>".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/shell/natives/client_app_extension_handler.h"
#include "lexiscope/shell/natives/testing/recording_native_host.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/testing/fake_browser.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"

namespace {

using Lexiscope::ScriptValue;

class NullLog : public Lexiscope::EventLogSink {
 public:
  void Write(std::u16string_view) override {}
};

struct Rig {
  NullLog log;
  Ondrix::Testing::ScopedRegistry registry{"ondrix-fuzz"};
  Lexiscope::CAppState state;
  Lexiscope::EngineLoop loop;
  Lexiscope::CCommandProcessor processor{loop};
  Lexiscope::PageState page;
  std::shared_ptr<Lexiscope::Testing::RecordingNativeHost> host =
      std::make_shared<Lexiscope::Testing::RecordingNativeHost>();
  Lexiscope::ClientAppExtensionHandler handler{host, processor, page};
  Rig() {
    Lexiscope::SetEventLogSink(&log);
    Lexiscope::SetTheAppState(&state);
  }
};

ScriptValue ReadArgument(std::string_view line) {
  ScriptValue value;
  if (line.empty()) return value;
  switch (line[0]) {
    case 'z':
      value.kind = ScriptValue::Kind::Null;
      break;
    case 'o':
      value.kind = ScriptValue::Kind::Object;
      break;
    case 'b':
      value.kind = ScriptValue::Kind::Boolean;
      value.boolean = line.size() > 1 && line[1] == '1';
      break;
    case 'n':
      value.kind = ScriptValue::Kind::Number;
      value.number = std::strtod(std::string(line.substr(1)).c_str(), nullptr);
      break;
    case 's':
      value.kind = ScriptValue::Kind::String;
      value.text = Ondrix::Utf8ToUtf16(line.substr(1));
      break;
    default:
      break;
  }
  return value;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Rig rig;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = Lines(input);
  // Each input starts from a cleared page state, so what it leaves is bounded by it alone.
  rig.page.Update([](Lexiscope::PageStateValues& values) {
    values.currentDirection.clear();
    values.savedDirection.clear();
    values.currentPageText.clear();
    values.lastSourceLanguage.clear();
  });
  for (size_t i = 0; i < lines.size();) {
    std::string_view head = lines[i++];
    if (head.empty()) continue;
    const int flags = head[0] - '0';
    std::vector<ScriptValue> args;
    while (i < lines.size() && !lines[i].empty()) args.push_back(ReadArgument(lines[i++]));
    std::optional<Lexiscope::Testing::ScopedFakeBrowser> browser;
    if (flags & 1) browser.emplace();
    rig.host->defaultWindowExists = (flags & 2) != 0;
    rig.handler.Execute(std::string(head.substr(1)), args);
    rig.host->calls.clear();
  }
  // Every command is a command URL, and the state holds no more than the input and our
  // fixed texts; a script may carry a text percent-encoded (at most 9 characters a unit).
  for (const std::u16string& command : rig.processor.TakeQueuedCommands()) {
    if (command.rfind(u"oxdic://", 0) != 0) std::abort();
  }
  const size_t bound = 2 * size + 256;
  const Lexiscope::PendingWork work = rig.page.TakePendingWork();
  for (const std::u16string& script : work.scripts) {
    if (script.size() > 9 * bound) std::abort();
  }
  if (work.pageUrl.size() > bound || rig.page.CurrentPageText().size() > bound ||
      rig.page.CurrentDirection().size() > bound || rig.page.SavedDirection().size() > bound) {
    std::abort();
  }
  return 0;
}
