// A handler table that records each call as one line, for dispatch tests and fuzzing.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "lexiscope/engine/command_processor.h"
#include "platform/locale.h"

namespace Lexiscope::Testing {

// Lines look like "copy [abc]" or "switchprofile [1062-1033|] flag=0 number=0 text=".
class RecordingHandlers {
 public:
  // Every slot records and then calls onCall (when set) with the command; the slot returns
  // what result gives (0 by default).
  CommandHandlers Table() {
    CommandHandlers table;
    for (size_t i = 0; i < kCommandCount; ++i) {
      const auto command = static_cast<Command>(i);
      table[i] = [this, command](CCommandProcessor& processor, const CommandArgs& args) {
        Record(command, args);
        if (onCall) onCall(processor, command);
        return result;
      };
    }
    return table;
  }

  std::vector<std::string> Lines() const {
    std::lock_guard guard(lock_);
    return lines_;
  }
  void Clear() {
    std::lock_guard guard(lock_);
    lines_.clear();
  }

  std::function<void(CCommandProcessor&, Command)> onCall;
  int result = 0;

 private:
  void Record(Command command, const CommandArgs& args) {
    std::string line = Ondrix::Utf16ToUtf8(CommandName(command)) + " [";
    for (size_t i = 0; i < args.segments.size(); ++i) {
      line += (i ? "|" : "") + Ondrix::Utf16ToUtf8(args.segments[i]);
    }
    line += "] flag=" + std::to_string(args.flag) + " number=" + std::to_string(args.number) +
            " text=" + Ondrix::Utf16ToUtf8(args.text);
    std::lock_guard guard(lock_);
    lines_.push_back(std::move(line));
  }

  mutable std::mutex lock_;
  std::vector<std::string> lines_;
};

}  // namespace Lexiscope::Testing
