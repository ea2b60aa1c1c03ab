// The shell's string packs as the program carries them, for tests: the built-in texts (English)
// and the language packs, read from LEXISCOPE_RESOURCES_DIR, which the test target defines.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "lexiscope/engine/resource_facility.h"

namespace Lexiscope::Testing {

// 1062 and 1063 give their language packs; any other language the built-in texts.
inline std::shared_ptr<const TextPack> ProgramStringPack(uint32_t language) {
  const std::string folder = LEXISCOPE_RESOURCES_DIR;
  const std::string path = language == 1062 || language == 1063
                               ? folder + "/lang/" + std::to_string(language) + "/LexiscopeRes.txt"
                               : folder + "/shell-strings.txt";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::make_shared<TextPack>(ParseTextPack(bytes.str(), nullptr));
}

}  // namespace Lexiscope::Testing
