#include "tools/oxdic-build/stardict_writer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "platform/files.h"
#include "platform/locale.h"

namespace Ondrix::OxdicBuild {

namespace {

constexpr size_t kMaxWordBytes = 255;  // longer words are not allowed in the format

int AsciiCaseCompare(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    const int d = lower(static_cast<unsigned char>(a[i])) - lower(static_cast<unsigned char>(b[i]));
    if (d != 0) return d;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

void AppendU32Be(std::string* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>(value >> shift));
}

}  // namespace

bool WriteStarDict(const DictionarySource& source, const std::string& folder,
                   const std::string& name, std::string* error) {
  std::map<std::string, std::set<size_t>> articles;  // word -> entries, in data-file order
  for (const SourceRecord& record : source.forward) {
    if (record.lookup == 0) continue;
    std::string word = Utf16ToUtf8(record.title);
    if (word.size() <= kMaxWordBytes) articles[std::move(word)].insert(record.entry);
  }
  std::vector<const std::pair<const std::string, std::set<size_t>>*> order;
  for (const auto& article : articles) order.push_back(&article);
  std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
    const int folded = AsciiCaseCompare(a->first, b->first);
    return folded != 0 ? folded < 0 : std::strcmp(a->first.c_str(), b->first.c_str()) < 0;
  });

  std::string dict, idx;
  for (const auto* article : order) {
    const size_t offset = dict.size();
    for (size_t entry : article->second) dict += source.entries[entry];
    idx += article->first;
    idx.push_back('\0');
    AppendU32Be(&idx, static_cast<uint32_t>(offset));
    AppendU32Be(&idx, static_cast<uint32_t>(dict.size() - offset));
  }
  const std::string ifo =
      "StarDict's dict ifo file\nversion=2.4.2\nwordcount=" + std::to_string(order.size()) +
      "\nidxfilesize=" + std::to_string(idx.size()) + "\nbookname=" + name +
      "\nsametypesequence=h\n";

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path base = std::filesystem::path(folder) / name;
  return ReplaceFileAtomically(base.string() + ".dict", dict, error) &&
         ReplaceFileAtomically(base.string() + ".idx", idx, error) &&
         ReplaceFileAtomically(base.string() + ".ifo", ifo, error);
}

}  // namespace Ondrix::OxdicBuild
