// Test fixtures of the speller layer: our tiny dictionaries and a scoped folder override.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/testing/test_support.h"

namespace Ondrix::Testing {

// lv_LV (UTF-8: kaķis, māja, mājas, suns) and lt_LT (ISO8859-13: namas, šuo, katė,
// šeimininkė), small enough to load in a moment.
inline std::filesystem::path TinySpellerDictionaries() {
  return SourceDir() / "platform/speller/tests/data";
}

// Points ONDRIX_HUNSPELL_DIR at a folder for the object's lifetime.
class ScopedHunspellDir {
 public:
  explicit ScopedHunspellDir(const std::filesystem::path& folder) {
    if (const char* previous = std::getenv(kVariable)) previous_ = previous;
    setenv(kVariable, folder.c_str(), 1);
  }
  ~ScopedHunspellDir() {
    if (previous_)
      setenv(kVariable, previous_->c_str(), 1);
    else
      unsetenv(kVariable);
  }
  ScopedHunspellDir(const ScopedHunspellDir&) = delete;
  ScopedHunspellDir& operator=(const ScopedHunspellDir&) = delete;

 private:
  static constexpr const char* kVariable = "ONDRIX_HUNSPELL_DIR";
  std::optional<std::string> previous_;
};

}  // namespace Ondrix::Testing
