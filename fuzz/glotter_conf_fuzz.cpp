// The stand-in switcher's conf of any content: every non-comment line is taken or reported.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lexiscope/outside/glotter/glotter_conf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> problems;
  const Glotter::Conf conf =
      Glotter::ParseConf(std::string_view(reinterpret_cast<const char*>(data), size), &problems);
  size_t lines = 1;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  if (conf.config.size() + problems.size() > lines) std::abort();
  return 0;
}
