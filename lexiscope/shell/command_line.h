// The browser program's command line: which window the first instance opens, and whether it
// was started at logon.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Lexiscope {

// Records "dictionary", "compact" and "silent" in the order given, and "startup" as a flag;
// every other argument is ignored, so unknown switches never stop the program.
class CCustomCommandLineInfo {
 public:
  // One argument: a single leading "/" or "-" is removed, then it is compared exactly.
  void ParseParam(std::string_view argument);
  // Every argument after the program name.
  void ParseCommandLine(int argc, const char* const* argv);

  const std::vector<std::string>& Options() const { return options_; }
  bool StartupFlag() const { return startup_ != 0; }

 private:
  std::vector<std::string> options_;
  uint8_t startup_ = 0;
};

// The first window that the options choose (the evaluation of step 26).
struct WindowChoice {
  bool showPrevious = true;
  bool wantDefault = false;
  bool wantCompact = false;
};
WindowChoice EvaluateOptions(const std::vector<std::string>& options);

}  // namespace Lexiscope
