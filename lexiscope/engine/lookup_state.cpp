#include "lexiscope/engine/lookup_state.h"

#include <algorithm>

namespace Lexiscope {

CLookupState theLookupState;
SharedText SuggestionsText;
std::atomic<bool> theLastLookupHadEntries{false};

void CLookupState::SetSelection(std::u16string text) {
  std::lock_guard guard(lock_);
  selection_.swap(text);
}

std::u16string CLookupState::GetSelection() const {
  std::lock_guard guard(lock_);
  std::u16string copy = selection_;
  std::replace(copy.begin(), copy.end(), u'/', u' ');
  return copy;
}

uint8_t CLookupState::GetLookupMode() const {
  std::lock_guard guard(lock_);
  return lookupMode_;
}

void CLookupState::SetLookupMode(uint8_t mode) {
  std::lock_guard guard(lock_);
  lookupMode_ = mode;
}

bool CLookupState::IsTitleListLoaded() const {
  std::lock_guard guard(lock_);
  return titleListLoaded_;
}

void CLookupState::SetTitleListLoaded(bool loaded) {
  std::lock_guard guard(lock_);
  titleListLoaded_ = loaded;
}

int32_t CLookupState::GetMinMTWordCount() const {
  std::lock_guard guard(lock_);
  return minMTWordCount_;
}

void CLookupState::SetMinMTWordCount(int32_t count) {
  std::lock_guard guard(lock_);
  minMTWordCount_ = count;
}

std::u16string SharedText::Get() const {
  std::lock_guard guard(lock_);
  return text_;
}

void SharedText::Set(std::u16string text) {
  std::lock_guard guard(lock_);
  text_.swap(text);
}

}  // namespace Lexiscope
