#include "flexana/property_table.h"

#include <cstddef>

#include "platform/files.h"
#include "platform/locale.h"

namespace Ondrix {
namespace {

constexpr size_t kMaxPropertyFileBytes = size_t{64} << 20;
constexpr char16_t kByteOrderMark = 0xFEFF;

std::u16string DecodeUtf16Le(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  if (!text.empty() && text.front() == kByteOrderMark) text.erase(0, 1);
  return text;
}

bool IsWordSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view NextWord(std::string_view text, size_t* pos) {
  while (*pos < text.size() && IsWordSpace(text[*pos])) ++*pos;
  const size_t start = *pos;
  while (*pos < text.size() && !IsWordSpace(text[*pos])) ++*pos;
  return text.substr(start, *pos - start);
}

std::vector<std::string> Find(
    const std::map<std::string, std::vector<std::string>, std::less<>>& index,
    std::string_view key) {
  const auto found = index.find(key);
  return found == index.end() ? std::vector<std::string>() : found->second;
}

std::string Joined(std::string_view a, std::string_view b) {
  std::string key;
  key.reserve(a.size() + 1 + b.size());
  key.append(a).append(1, '\t').append(b);
  return key;
}

}  // namespace

int CPropertyTable::Load(const std::string& path, UINT codePage) {
  Clear();
  try {
    std::string bytes;
    if (!ReadWholeFile(path, kMaxPropertyFileBytes, &bytes, nullptr)) return 0;
    std::string text;
    if (!ToCodePage(codePage, DecodeUtf16Le(bytes), &text)) return 0;
    size_t pos = 0;
    for (;;) {
      const std::string_view lemma = NextWord(text, &pos);
      const std::string_view form = NextWord(text, &pos);
      const std::string_view tag = NextWord(text, &pos);
      if (tag.empty()) break;
      Add(lemma, form, tag);
    }
    return 1;
  } catch (...) {
    Clear();
    return 0;
  }
}

void CPropertyTable::Add(std::string_view lemma, std::string_view form, std::string_view tag) {
  byForm_[std::string(form)].push_back(Joined(lemma, tag));
  byLemmaTag_[Joined(lemma, tag)].emplace_back(form);
  byLemmaPos_[Joined(lemma, tag.substr(0, 1))].push_back(Joined(form, tag));
}

std::vector<std::string> CPropertyTable::FindByForm(std::string_view form) const {
  return Find(byForm_, form);
}

std::vector<std::string> CPropertyTable::FindForms(std::string_view lemma,
                                                   std::string_view tag) const {
  return Find(byLemmaTag_, Joined(lemma, tag));
}

std::vector<std::string> CPropertyTable::FindLemmaForms(std::string_view lemma, char letter) const {
  return Find(byLemmaPos_, Joined(lemma, std::string_view(&letter, 1)));
}

void CPropertyTable::Clear() {
  byForm_.clear();
  byLemmaTag_.clear();
  byLemmaPos_.clear();
}

}  // namespace Ondrix
