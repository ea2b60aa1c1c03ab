#include "vocatree/speller_client.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr char16_t kSuggestionEnd = u'\t';

}  // namespace

void CSpellerLibrary::Load(LCID lcid) {
  lcid_ = lcid;
  files_.reset();
  Ondrix::SpellerFiles files;
  if (Ondrix::FindSpellerFiles(lcid, &files)) files_ = std::move(files);
}

std::unique_ptr<CSpellerSession> CSpellerLibrary::CreateSession() const {
  if (!files_) return nullptr;
  return std::make_unique<CSpellerSession>(lcid_, *files_);
}

CSpellerSession::CSpellerSession(LCID lcid, Ondrix::SpellerFiles files)
    : lcid_(lcid), files_(std::move(files)) {}

void CSpellerSession::Open() { speller_ = Ondrix::OpenSpeller(files_); }

bool CSpellerSession::Check(std::u16string_view word, size_t start) {
  if (!speller_) return false;
  if (start >= word.size()) return true;
  try {
    return speller_->Spell(word.substr(start));
  } catch (...) {
    return false;
  }
}

bool CSpellerSession::Suggest(std::u16string_view word, char16_t* out, size_t size) {
  if (!out || size == 0) return false;
  out[0] = u'\0';
  if (!speller_) return false;
  std::vector<std::u16string> suggestions;
  try {
    suggestions = speller_->Suggest(word);
  } catch (...) {
    return false;
  }
  size_t written = 0;
  for (const std::u16string& suggestion : suggestions) {
    // The suggestion, its TAB and the final NUL must all fit.
    if (suggestion.size() + 2 > size - written) return false;
    suggestion.copy(out + written, suggestion.size());
    written += suggestion.size();
    out[written++] = kSuggestionEnd;
    out[written] = u'\0';
  }
  return true;
}

void CSpellerSession::Close() { speller_.reset(); }
