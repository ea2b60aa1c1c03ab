// The spelling engines behind the speller clients: hunspell dictionaries found by language id,
// behind a small backend interface whose factory tests can replace.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/export.h"
#include "platform/wintypes.h"

namespace Ondrix {

// The two files of one hunspell dictionary.
struct SpellerFiles {
  std::string affixPath;
  std::string dictionaryPath;
};

// Where the speller of lcid lives: lv_LV for 1062, lt_LT for 1063, in $ONDRIX_HUNSPELL_DIR
// when set, else in the system's hunspell folder. False for any other language, or when either
// file is missing; *files is written only on success.
ONDRIX_API bool FindSpellerFiles(LCID lcid, SpellerFiles* files);

// One open speller dictionary. Not thread-safe: one owner, one thread.
class SpellerBackend {
 public:
  virtual ~SpellerBackend() = default;
  // True when the dictionary accepts the word.
  virtual bool Spell(std::u16string_view word) = 0;
  // Suggestions in the engine's order, best first; empty when there are none.
  // Cost: tens of milliseconds a word on the system dictionaries, far above Spell's
  // microseconds (bench_speller).
  virtual std::vector<std::u16string> Suggest(std::u16string_view word) = 0;
};

using SpellerFactory = std::function<std::unique_ptr<SpellerBackend>(const SpellerFiles&)>;

// Opens a speller over the files through the current factory; null on any failure.
ONDRIX_API std::unique_ptr<SpellerBackend> OpenSpeller(const SpellerFiles& files);

// Replaces the process's factory, so that tests can script answers; an empty factory restores
// hunspell. Returns the factory it replaced (empty for hunspell).
ONDRIX_API SpellerFactory SetSpellerFactory(SpellerFactory factory);

// The hunspell backend (the default factory). Words travel in the dictionary's own encoding;
// a word with a character that encoding cannot hold is not accepted and gets no suggestions.
// Null when a file is missing or the encoding is unknown.
ONDRIX_API std::unique_ptr<SpellerBackend> OpenHunspell(const SpellerFiles& files);

}  // namespace Ondrix
