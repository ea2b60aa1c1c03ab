#include "wordhold/dictionary/dictionary.h"

#include <utf8.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/locale.h"

namespace Ondrix {

namespace {

constexpr std::u16string_view kHighlightText = u" highlight=\"true\"";

uint32_t LoadLe32(const uint8_t* b) {
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

// UTF-16LE text up to its first U+0000; an odd trailing byte is ignored.
std::u16string DecodeUtf16Le(const uint8_t* bytes, size_t size) {
  std::u16string text;
  text.reserve(size / 2);
  for (size_t i = 0; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    if (unit == u'\0') break;
    text.push_back(unit);
  }
  return text;
}

// Most index blocks and entries fit in this: their length and bytes come in one read.
constexpr uint64_t kFirstReadSize = 2048;

// The u32 length n at offset and the min(n, bytes left) bytes after it into *out; false when
// the length cannot be read. A short read of the bytes leaves what was read, as ReadClamped.
// The first read goes through first, which is kept between calls.
bool ReadPrefixed(PositionedFile& file, uint64_t offset, std::vector<uint8_t>& first,
                  std::vector<uint8_t>* out, uint64_t maxWanted = UINT64_MAX,
                  bool* tooLong = nullptr) {
  out->clear();
  if (tooLong) *tooLong = false;
  if (file.Remaining(offset) < 4) return false;
  if (!file.ReadClamped(offset, kFirstReadSize, &first) && first.size() < 4) return false;
  if (first.size() < 4) return false;
  const uint64_t length = LoadLe32(first.data());
  const uint64_t wanted = std::min(length, file.Remaining(offset + 4));
  if (wanted > maxWanted) {
    if (tooLong) *tooLong = true;
    return false;
  }
  const uint64_t have = first.size() - 4;
  // A first read that came back short keeps what it brought.
  const bool shortRead = first.size() < std::min<uint64_t>(kFirstReadSize, file.Remaining(offset));
  out->assign(first.begin() + 4,
              first.begin() + 4 + static_cast<ptrdiff_t>(std::min(have, wanted)));
  if (have >= wanted || shortRead) return true;
  std::vector<uint8_t> rest;
  file.ReadClamped(offset + first.size(), wanted - have, &rest);
  out->insert(out->end(), rest.begin(), rest.end());
  return true;
}

// The needle " nr="N"" of a sense number; the closing quote keeps 1 from matching 12.
std::u16string SenseNeedle(uint8_t sense) {
  std::u16string needle = u" nr=\"";
  for (char c : std::to_string(sense)) needle.push_back(static_cast<char16_t>(c));
  needle.push_back(u'"');
  return needle;
}

}  // namespace

std::shared_ptr<const BlowfishContext> MakeFileCipher(std::span<const uint8_t> key) {
  // A process uses one file key or very few; the schedule of each is made once.
  constexpr size_t kMaxKeys = 8;
  static std::mutex mu;
  static auto* schedules =
      new std::map<std::vector<uint8_t>, std::shared_ptr<const BlowfishContext>>;
  std::vector<uint8_t> bytes(key.begin(), key.end());
  std::lock_guard lock(mu);
  if (auto it = schedules->find(bytes); it != schedules->end()) return it->second;
  auto cipher = std::make_shared<BlowfishContext>();
  if (!BlowfishInit(cipher.get(), key.data(), key.size())) return nullptr;
  if (schedules->size() >= kMaxKeys) schedules->clear();
  schedules->emplace(std::move(bytes), cipher);
  return cipher;
}

Dictionary::Dictionary(std::span<const uint8_t> key) : Dictionary(MakeFileCipher(key)) {}

Dictionary::Dictionary(std::shared_ptr<const BlowfishContext> cipher)
    : cipher_(std::move(cipher)) {}

Dictionary::~Dictionary() = default;

void Dictionary::SetReverse() { indexExtension_ = kReverseIndexExtension; }

bool Dictionary::Open(const std::string& location) {
  index_.Close();
  data_.Close();
  if (!cipher_) return false;
  location_ = location;
  // Read by pread, not mapped: a set is kept open between calls that check FilesUnchanged
  // only now and then, and a mapped file shrunk in place meanwhile would fault; the few small
  // reads of a lookup also cost less than faulting their pages into a mapping.
  index_.Open(location + indexExtension_, access_);
  data_.Open(location + std::string(DataFileExtension), access_);
  if (!ReadHeaders()) return false;
  // The collator of the set's language is made now, on the opening thread, rather than at its
  // first title search: opening it costs more than a search.
  Compare(u"", u"");
  return true;
}

bool Dictionary::FilesUnchanged() const {
  return index_.StillAt(location_ + indexExtension_) &&
         data_.StillAt(location_ + std::string(DataFileExtension));
}

bool Dictionary::ReadHeaders() {
  if (!index_.IsOpen() || !data_.IsOpen()) return false;
  uint8_t header[FileSet::kDataHeaderSize];
  if (!data_.ReadExact(0, sizeof header, header)) return false;
  collationLcid_ = LoadLe32(header);
  secondHeaderWord_ = LoadLe32(header + 4);
  descriptionLength_ = LoadLe32(header + 8);
  if (!index_.ReadExact(0, FileSet::kIndexHeaderSize, header)) return false;
  bucketCount_ = LoadLe32(header);
  titleAreaLength_ = LoadLe32(header + 4);
  titleStart_ = static_cast<int64_t>(FileSet::kTitleAreaStart);
  // The area never reaches past the end of the file, whatever B says.
  titleEnd_ = titleStart_ + static_cast<int64_t>(std::min<uint64_t>(
                                titleAreaLength_, index_.Remaining(FileSet::kTitleAreaStart)));
  return true;
}

std::u16string Dictionary::ReadDescription() {
  std::vector<uint8_t> bytes;
  data_.ReadClamped(FileSet::kDescriptionOffset, descriptionLength_, &bytes);
  return DecodeUtf16Le(bytes.data(), bytes.size());
}

uint32_t Dictionary::HashTitle(std::u16string_view text) {
  uint32_t h = 0;
  for (char16_t c : text) {
    h += c;
    h += h << 10;
    h ^= h >> 6;
  }
  h += h << 3;
  h ^= h >> 11;
  h += h << 15;
  return h;
}

uint32_t Dictionary::ReadTitleOffset(uint32_t bucket) {
  const uint64_t at = FileSet::kTitleAreaStart + uint64_t{titleAreaLength_} +
                      FileSet::kBucketOffsetSize * uint64_t{bucket};
  uint32_t offset = 0;
  return index_.ReadU32(at, &offset) ? offset : 0;
}

void Dictionary::ReadIndexBlock(uint32_t offset, std::vector<IndexRecord>* records) {
  std::vector<uint8_t> block;
  if (offset == 0 || !ReadPrefixed(index_, offset, firstRead_, &block) || block.empty()) return;

  const uint8_t* const base = block.data();
  const size_t size = block.size();
  size_t at = 0;
  // Reads a length-prefixed UTF-16LE field; false when it runs past the block.
  auto readText = [&](std::u16string* text) {
    if (size - at < 4) return false;
    const uint32_t n = LoadLe32(base + at);
    at += 4;
    if (n > size - at) return false;
    *text = DecodeUtf16Le(base + at, n);
    at += n;
    return true;
  };
  while (at < size) {
    IndexRecord record;
    if (!readText(&record.title) || !readText(&record.display)) return;
    if (size - at < FileSet::kRecordTailSize) return;
    const uint8_t* tail = base + at;
    record.searchKey = uint64_t{LoadLe32(tail + FileSet::kTailGroupKey)} << 32 |
                       LoadLe32(tail + FileSet::kTailMemberKey);
    record.weight = tail[FileSet::kTailWeight];
    record.sense = tail[FileSet::kTailSense];
    record.lookup = tail[FileSet::kTailLookup];
    record.dataOffset = LoadLe32(tail + FileSet::kTailDataOffset);
    at += FileSet::kRecordTailSize;
    records->push_back(std::move(record));
  }
}

void Dictionary::ReadRecordsFor(std::u16string_view word, std::vector<IndexRecord>* records) {
  if (bucketCount_ == 0) return;
  ReadIndexBlock(ReadTitleOffset(HashTitle(word) % bucketCount_), records);
}

std::vector<EntryRef> Dictionary::CollectEntries(std::u16string_view word) {
  std::vector<IndexRecord> records;
  ReadRecordsFor(word, &records);
  std::vector<EntryRef> entries;
  for (const IndexRecord& record : records) {
    if (record.lookup != 0 && record.title == word)
      entries.push_back({record.dataOffset, record.sense});
  }
  return entries;
}

size_t Dictionary::CollectMatches(std::u16string_view item, std::vector<IndexRecord>* records) {
  std::vector<IndexRecord> block;
  ReadRecordsFor(item, &block);
  for (IndexRecord& record : block) {
    if (record.title == item) records->push_back(std::move(record));
  }
  return records->size();
}

std::vector<uint8_t> Dictionary::ReadEntry(uint32_t dataOffset, bool* tooLong) {
  std::vector<uint8_t> bytes;
  // The builder pads a text to whole cipher blocks, so a text within the entry budget is
  // stored in kMaxEntryBytes at most (a multiple of the block): a longer one is not read.
  static_assert(kMaxEntryBytes % kBlowfishBlockSize == 0);
  if (!ReadPrefixed(data_, dataOffset, firstRead_, &bytes, tooLong ? kMaxEntryBytes : UINT64_MAX,
                    tooLong)) {
    return {};
  }
  return DecipherBytes(std::move(bytes));
}

std::vector<uint8_t> Dictionary::DecipherBytes(std::vector<uint8_t> bytes) const {
  if (!cipher_) return {};
  const size_t tail = bytes.size() % kBlowfishBlockSize;
  if (tail != 0) bytes.resize(bytes.size() + kBlowfishBlockSize - tail, 0);
  BlowfishDecipherBlocks(*cipher_, bytes);
  return bytes;
}

std::vector<std::u16string> Dictionary::LookupXml(std::u16string_view word,
                                                  std::vector<EntryCost>* costs, bool* shortened) {
  std::map<uint32_t, std::set<uint8_t>> senses;  // ordered: entries come out by data offset
  for (const EntryRef& ref : CollectEntries(word)) senses[ref.dataOffset].insert(ref.sense);

  std::vector<std::u16string> texts;
  texts.reserve(senses.size());
  if (costs) costs->clear();
  if (shortened) *shortened = false;
  LookupBudget budget;
  for (const auto& [dataOffset, numbers] : senses) {
    if (shortened && budget.Full()) {
      *shortened = true;
      break;
    }
    const bool measured = costs || shortened;
    bool tooLong = false;
    const std::vector<uint8_t> bytes = ReadEntry(dataOffset, measured ? &tooLong : nullptr);
    std::string_view utf8(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    utf8 = utf8.substr(0, utf8.find('\0'));
    if (measured) {
      EntryShare share;
      const EntryCost cost = tooLong ? EntryCost::kTooLong : MeasureEntry(utf8, &share);
      if (costs) costs->push_back(cost);
      if (cost != EntryCost::kWithin) {
        // Reading and measuring it cost as much as showing as many bytes: a word of many
        // such entries is read no further than the lookup's budgets, like any other.
        budget.TakeLeftOut(bytes.size());
        texts.emplace_back();
        continue;
      }
      budget.Take(share);
    }
    // Bytes that are not UTF-8 (a wrong file key deciphers to such) give the empty text.
    std::u16string text = utf8::is_valid(utf8.begin(), utf8.end()) ? Utf8ToUtf16(utf8) : u"";
    for (uint8_t sense : numbers) {
      const size_t at = text.find(SenseNeedle(sense));
      if (at != std::u16string::npos) text.insert(at, kHighlightText);
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

uint64_t Dictionary::BytesRequested() const {
  return index_.BytesRequested() + data_.BytesRequested();
}

}  // namespace Ondrix
