// Names the language of a text, for the hot key, the pipe, the page's detect direction and
// the engine's detection commands.
#pragma once

#include <string>
#include <string_view>

namespace Lexiscope {

// Detects on construction. The name is the detector's name of the most likely language:
// upper-case English names for most languages ("LATVIAN", "LITHUANIAN", "ENGLISH", "POLISH",
// ...), a few in mixed case ("Unknown", "Japanese"), or "invalid_language" for a code past
// the range the callers know. Callers map the seven names of our languages and treat every
// other name as not mapped.
// Cost: one UTF-8 conversion and one detector call; nothing is cached.
class LanguageDetector {
 public:
  // Only the text up to its first U+0000 is detected (and kept).
  explicit LanguageDetector(std::u16string_view text);

  std::u16string name() const { return name_; }
  std::u16string text() const { return text_; }

 private:
  std::u16string name_;
  std::u16string text_;
};

}  // namespace Lexiscope
