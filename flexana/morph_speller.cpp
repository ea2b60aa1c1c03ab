#include "flexana/morph_speller.h"

#include <utility>

namespace Ondrix {
namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u00A0';
}

}  // namespace

CMorphSpeller::CMorphSpeller(LCID lcid) : lcid_(lcid) {
  SpellerFiles files;
  if (FindSpellerFiles(lcid, &files)) files_ = std::move(files);
}

std::unique_ptr<CMorphSpellerSession> CMorphSpeller::CreateSession() const {
  if (!files_) return nullptr;
  return std::make_unique<CMorphSpellerSession>(lcid_, *files_);
}

CMorphSpellerSession::CMorphSpellerSession(LCID lcid, SpellerFiles files)
    : lcid_(lcid), files_(std::move(files)) {}

void CMorphSpellerSession::Open() { speller_ = OpenSpeller(files_); }

bool CMorphSpellerSession::Check(std::u16string_view text, size_t start) {
  if (!speller_) return false;
  if (start >= text.size()) return true;
  std::u16string_view rest = text.substr(start);
  try {
    while (!rest.empty()) {
      size_t begin = 0;
      while (begin < rest.size() && IsBlank(rest[begin])) ++begin;
      size_t end = begin;
      while (end < rest.size() && !IsBlank(rest[end])) ++end;
      if (end > begin && !speller_->Spell(rest.substr(begin, end - begin))) return false;
      rest.remove_prefix(end);
    }
  } catch (...) {
    return false;
  }
  return true;
}

void CMorphSpellerSession::Close() { speller_.reset(); }

}  // namespace Ondrix
