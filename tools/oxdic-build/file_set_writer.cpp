#include "tools/oxdic-build/file_set_writer.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>

#include "platform/files.h"
#include "platform/locale.h"
#include "wordhold/dictionary/dictionary.h"

namespace Ondrix::OxdicBuild {

namespace {

constexpr uint32_t kFormatVersion = 1;  // the second header word; no reader uses it
constexpr uint64_t kMaxFileSize = std::numeric_limits<uint32_t>::max();

void AppendU32(std::string* out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<char>(value >> shift));
}

void PutU32(std::string* out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<char>(value >> (8 * i));
}

void AppendUtf16Le(std::string* out, std::u16string_view text) {
  for (char16_t unit : text) {
    out->push_back(static_cast<char>(unit & 0xFF));
    out->push_back(static_cast<char>(unit >> 8));
  }
}

// The reader's order: the language's collation with case and diacritics ignored, ties by
// code units so that the order is total.
std::vector<std::u16string> SortedTitles(std::vector<std::u16string> titles, LCID lcid) {
  std::sort(titles.begin(), titles.end(), [lcid](const auto& a, const auto& b) {
    const int order = CompareStringLang(lcid, NORM_IGNORECASE | NORM_IGNORENONSPACE, a, b);
    if (order == CSTR_LESS_THAN) return true;
    if (order == CSTR_GREATER_THAN) return false;
    return a < b;
  });
  titles.erase(std::unique(titles.begin(), titles.end()), titles.end());
  return titles;
}

bool BuildIndex(const std::vector<SourceRecord>& records, const std::vector<uint32_t>& entryOffsets,
                LCID lcid, uint32_t buckets, std::string* out, std::string* error) {
  // Only titles that lead to an entry are listed; search-only words live in the buckets.
  std::vector<std::u16string> listed;
  std::vector<std::u16string> all;
  for (const SourceRecord& record : records) {
    if (record.lookup != 0) listed.push_back(record.title);
    all.push_back(record.title);
  }
  listed = SortedTitles(std::move(listed), lcid);
  std::sort(all.begin(), all.end());
  const size_t distinct = std::unique(all.begin(), all.end()) - all.begin();
  if (buckets == 0)
    buckets = NextPrime(static_cast<uint32_t>(std::max<size_t>(1, (distinct + 1) / 2)));

  std::string area;
  for (const std::u16string& title : listed) {
    AppendUtf16Le(&area, title);
    AppendUtf16Le(&area, std::u16string_view(u"\0", 1));
  }
  std::vector<std::string> blocks(buckets);
  for (const SourceRecord& record : records) {
    std::string& block = blocks[Dictionary::HashTitle(record.title) % buckets];
    AppendU32(&block, static_cast<uint32_t>(record.title.size() * 2));
    AppendUtf16Le(&block, record.title);
    AppendU32(&block, static_cast<uint32_t>(record.display.size() * 2));
    AppendUtf16Le(&block, record.display);
    std::string tail(FileSet::kRecordTailSize, '\0');
    PutU32(&tail, FileSet::kTailMemberKey, record.member);
    PutU32(&tail, FileSet::kTailGroupKey, record.group);
    tail[FileSet::kTailWeight] = static_cast<char>(record.weight);
    tail[FileSet::kTailSense] = static_cast<char>(record.sense);
    tail[FileSet::kTailLookup] = static_cast<char>(record.lookup);
    PutU32(&tail, FileSet::kTailDataOffset, entryOffsets[record.entry]);
    block += tail;
  }

  out->clear();
  AppendU32(out, buckets);
  AppendU32(out, static_cast<uint32_t>(area.size()));
  *out += area;
  const size_t table = out->size();
  out->resize(table + FileSet::kBucketOffsetSize * buckets, '\0');
  for (uint32_t bucket = 0; bucket < buckets; ++bucket) {
    const std::string& block = blocks[bucket];
    if (block.empty()) continue;
    if (out->size() + 4 + block.size() > kMaxFileSize) {
      *error = "the index would exceed 4 GiB";
      return false;
    }
    PutU32(out, table + FileSet::kBucketOffsetSize * bucket, static_cast<uint32_t>(out->size()));
    AppendU32(out, static_cast<uint32_t>(block.size()));
    *out += block;
  }
  return true;
}

}  // namespace

uint32_t NextPrime(uint32_t n) {
  auto isPrime = [](uint32_t v) {
    if (v < 2) return false;
    for (uint64_t d = 2; d * d <= v; ++d)
      if (v % d == 0) return false;
    return true;
  };
  for (uint32_t v = std::max<uint32_t>(n, 2);; ++v)
    if (isPrime(v)) return v;
}

bool BuildFileSet(const DictionarySource& source, const std::vector<uint8_t>& key, uint32_t buckets,
                  FileSetBytes* out, std::string* error) {
  BlowfishContext cipher;
  if (!BlowfishInit(&cipher, key.data(), key.size())) {
    *error = "the dictionary file key must hold 1 to 56 bytes";
    return false;
  }
  std::string& data = out->data;
  data.clear();
  AppendU32(&data, source.lcid);
  AppendU32(&data, kFormatVersion);
  AppendU32(&data, static_cast<uint32_t>(source.description.size() * 2));
  AppendUtf16Le(&data, source.description);

  std::vector<uint32_t> offsets;
  offsets.reserve(source.entries.size());
  for (const std::string& entry : source.entries) {
    std::string bytes = entry;
    bytes.resize((bytes.size() + kBlowfishBlockSize - 1) / kBlowfishBlockSize * kBlowfishBlockSize,
                 '\0');
    if (data.size() + FileSet::kEntryLengthSize + bytes.size() > kMaxFileSize) {
      *error = "the data file would exceed 4 GiB";
      return false;
    }
    BlowfishEncipherBlocks(cipher,
                           std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
    offsets.push_back(static_cast<uint32_t>(data.size()));
    AppendU32(&data, static_cast<uint32_t>(bytes.size()));
    data += bytes;
  }
  return BuildIndex(source.forward, offsets, source.lcid, buckets, &out->forward, error) &&
         BuildIndex(source.reverse, offsets, source.lcid, buckets, &out->reverse, error);
}

bool WriteFileSet(const FileSetBytes& bytes, const std::string& outBase, std::string* error) {
  const std::pair<std::string_view, const std::string*> files[] = {
      {DataFileExtension, &bytes.data},
      {kForwardIndexExtension, &bytes.forward},
      {kReverseIndexExtension, &bytes.reverse},
  };
  std::vector<std::filesystem::path> written;
  for (const auto& [extension, content] : files) {
    const std::filesystem::path path = outBase + std::string(extension);
    if (!ReplaceFileAtomically(path, *content, error)) {
      std::error_code ignored;
      for (const auto& done : written) std::filesystem::remove(done, ignored);
      return false;
    }
    written.push_back(path);
  }
  return true;
}

}  // namespace Ondrix::OxdicBuild
