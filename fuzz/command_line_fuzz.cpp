// A command line of any arguments (NUL-separated): only the four known options are kept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "lexiscope/shell/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"lexiscope"};
  args.emplace_back();
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  Lexiscope::CCustomCommandLineInfo info;
  info.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (info.Options().size() >= args.size()) std::abort();
  for (const std::string& option : info.Options()) {
    if (option != "dictionary" && option != "compact" && option != "silent") std::abort();
  }
  return 0;
}
