// The current lookup, shared by the shell (which writes the selection) and the command
// handlers (which read it), and the lookup results the engine hands back to the shell.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace Lexiscope {

constexpr uint8_t kLookupExact = 0;
constexpr uint8_t kLookupAutocomplete = 1;

// Every field is read and written under the object's own lock; no other lock is taken while
// it is held.
class CLookupState {
 public:
  void SetSelection(std::u16string text);
  // A copy of the selection with every "/" turned into a space (the stored text keeps them).
  std::u16string GetSelection() const;

  uint8_t GetLookupMode() const;
  void SetLookupMode(uint8_t mode);
  // Whether the current profile's title list has been handed to the view.
  bool IsTitleListLoaded() const;
  void SetTitleListLoaded(bool loaded);
  // A text is a machine-translation candidate from this many words on.
  int32_t GetMinMTWordCount() const;
  void SetMinMTWordCount(int32_t count);

 private:
  mutable std::mutex lock_;
  std::u16string selection_;
  uint8_t lookupMode_ = kLookupAutocomplete;
  bool titleListLoaded_ = false;
  int32_t minMTWordCount_ = 3;
};

extern CLookupState theLookupState;

// A text written whole by one thread and read whole by others: a reader gets the old or the
// new text, never a mixture.
class SharedText {
 public:
  std::u16string Get() const;
  void Set(std::u16string text);

 private:
  mutable std::mutex lock_;
  std::u16string text_;
};

// The suggestions of the last lookup, joined by "!-!" (engine thread writes, shell reads).
extern SharedText SuggestionsText;
// Whether the last lookup's result held a dictionary entry (engine thread writes, shell reads).
extern std::atomic<bool> theLastLookupHadEntries;

}  // namespace Lexiscope
