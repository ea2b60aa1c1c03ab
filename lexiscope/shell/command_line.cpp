#include "lexiscope/shell/command_line.h"

namespace Lexiscope {

void CCustomCommandLineInfo::ParseParam(std::string_view argument) {
  if (!argument.empty() && (argument.front() == '/' || argument.front() == '-')) {
    argument.remove_prefix(1);
  }
  if (argument == "dictionary" || argument == "compact" || argument == "silent") {
    options_.emplace_back(argument);
  } else if (argument == "startup") {
    startup_ = 1;
  }
}

void CCustomCommandLineInfo::ParseCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i]) ParseParam(argv[i]);
  }
}

WindowChoice EvaluateOptions(const std::vector<std::string>& options) {
  WindowChoice choice;
  for (const std::string& option : options) {
    if (option == "dictionary") choice.wantDefault = true;
    if (option == "compact") choice.wantCompact = true;
    if (option == "silent") choice.showPrevious = false;
  }
  return choice;
}

}  // namespace Lexiscope
