#include "flexana/syntax_lexicon.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/positioned_file.h"

namespace Ondrix {
namespace {

constexpr size_t kIndexEntryBytes = 6;  // u32 child offset, u16 child count
constexpr size_t kMaxCountWidth = 4;

constexpr std::string_view kCopyrightText = "\r\nCopyright (c) the Ondrix developers\r\n";
constexpr std::string_view kTitleText = "\r\nMain dictionary for Latvian morphology\r\n";
constexpr std::string_view kCreatedText = "\r\nCreated: ";
constexpr std::string_view kVersionText = "\r\nLexVersion 2.0\r\n";
constexpr size_t kTitleAt = 60;
constexpr size_t kCreatedAt = 120;
constexpr size_t kVersionAt = 160;

uint32_t ReadLittleEndian(const uint8_t* bytes, size_t width) {
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= uint32_t{bytes[i]} << (8 * i);
  return value;
}

void PutLittleEndian(uint8_t* bytes, size_t width, uint32_t value) {
  for (size_t i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Copies text into the header field [at, end), cut to leave the field's last byte NUL.
void PutText(std::string& header, size_t at, size_t end, std::string_view text) {
  header.replace(at, std::min(text.size(), end - at - 1), text.substr(0, end - at - 1));
}

}  // namespace

void ScrambleSegmentBytes(uint8_t* bytes, size_t length, uint8_t key, ScrambleDirection direction) {
  for (size_t i = 0; i < length; ++i) {
    const uint8_t b = bytes[i];
    bytes[i] = direction == ScrambleDirection::kScramble
                   ? static_cast<uint8_t>(key + (key ^ b))
                   : static_cast<uint8_t>(key ^ static_cast<uint8_t>(b - key));
  }
}

std::string BuildLexFileHeader(std::string_view created, uint32_t indexOffset) {
  std::string header(kLexFileHeaderSize, '\0');
  PutText(header, 0, kTitleAt, kCopyrightText);
  PutText(header, kTitleAt, kCreatedAt, kTitleText);
  std::string createdLine(kCreatedText);
  createdLine.append(created).append("\r\n");
  PutText(header, kCreatedAt, kVersionAt, createdLine);
  PutText(header, kVersionAt, kLexIndexOffsetAt, kVersionText);
  PutLittleEndian(reinterpret_cast<uint8_t*>(header.data()) + kLexIndexOffsetAt, 4, indexOffset);
  return header;
}

// ---- FileSegmentWithoutHeader ----------------------------------------------------------

FileSegmentWithoutHeader::FileSegmentWithoutHeader(PositionedFile* file, int64_t offset,
                                                   uint32_t recordLength, uint8_t countWidth)
    : recordLength_(recordLength), countWidth_(countWidth) {
  valid_ = countWidth >= 1 && countWidth <= kMaxCountWidth && recordLength > 0;
  if (file && offset != -1) {
    AttachToFile(file, offset);
  } else {
    records_ = std::make_unique<std::vector<uint8_t>>();
    records_->reserve(recordLength);
  }
}

FileSegmentWithoutHeader::~FileSegmentWithoutHeader() = default;

void FileSegmentWithoutHeader::AttachToFile(PositionedFile* file, int64_t offset) {
  file_ = file;
  offset_ = offset;
  records_.reset();
  count_ = 0;
  if (!valid_ || offset < 0) {
    valid_ = false;
    return;
  }
  uint8_t bytes[kMaxCountWidth] = {};
  if (!file->ReadExact(static_cast<uint64_t>(offset), countWidth_, bytes)) {
    valid_ = false;
    return;
  }
  const uint32_t count = ReadLittleEndian(bytes, countWidth_);
  const uint64_t end =
      static_cast<uint64_t>(offset) + countWidth_ + uint64_t{count} * recordLength_;
  if (end > file->Size()) {
    valid_ = false;
    return;
  }
  count_ = count;
}

bool FileSegmentWithoutHeader::ReadBytes(uint64_t offset, size_t length, uint8_t* out) const {
  if (!file_ || !file_->ReadExact(offset, length, out)) return false;
  if (scrambled_) {
    ScrambleSegmentBytes(out, length, kSegmentScrambleKey, ScrambleDirection::kUnscramble);
  }
  return true;
}

void FileSegmentWithoutHeader::WriteBytes(std::string* image, uint64_t offset, const uint8_t* bytes,
                                          size_t length, bool scramble) const {
  if (image->size() < offset + length) image->resize(offset + length, '\0');
  auto* target = reinterpret_cast<uint8_t*>(image->data()) + offset;
  std::memcpy(target, bytes, length);
  if (scramble && scrambled_) {
    ScrambleSegmentBytes(target, length, kSegmentScrambleKey, ScrambleDirection::kScramble);
  }
}

uint64_t FileSegmentWithoutHeader::RecordOffset(uint32_t i) const {
  return static_cast<uint64_t>(offset_) + countWidth_ + uint64_t{i} * recordLength_;
}

std::unique_ptr<FileSegmentWithoutHeader> FileSegmentWithoutHeader::Clone() const {
  std::unique_ptr<FileSegmentWithoutHeader> copy;
  if (records_ || !file_) {
    copy = std::make_unique<FileSegmentWithoutHeader>(nullptr, -1, recordLength_, countWidth_);
    if (records_) *copy->records_ = *records_;
    copy->count_ = count_;
  } else {
    copy = std::make_unique<FileSegmentWithoutHeader>(file_, offset_, recordLength_, countWidth_);
  }
  copy->scrambled_ = scrambled_;
  return copy;
}

bool FileSegmentWithoutHeader::IsLoaded() const { return records_ != nullptr; }

int FileSegmentWithoutHeader::CompareKey(const uint8_t* key, const uint8_t* record,
                                         size_t n) const {
  for (size_t i = 0; i < n; ++i) {
    if (key[i] != record[i]) return key[i] < record[i] ? -1 : 1;
  }
  return 0;
}

int FileSegmentWithoutHeader::Load() {
  if (records_ || !valid_) return 0;
  auto loaded = std::make_unique<std::vector<uint8_t>>(size_t{count_} * recordLength_);
  if (!loaded->empty() && !ReadBytes(RecordOffset(0), loaded->size(), loaded->data())) return 0;
  records_ = std::move(loaded);
  return 1;
}

void FileSegmentWithoutHeader::Unload() {
  if (file_) records_.reset();
}

void FileSegmentWithoutHeader::SetScrambled(bool scrambled) { scrambled_ = scrambled; }

bool FileSegmentWithoutHeader::Write(std::string* image, int64_t offset) {
  if (!records_) return false;
  if (offset != -1) offset_ = offset;
  if (offset_ < 0) return false;
  if (countWidth_ < kMaxCountWidth && (count_ >> (8 * countWidth_)) != 0) return false;
  uint8_t count[kMaxCountWidth];
  PutLittleEndian(count, countWidth_, count_);
  WriteBytes(image, static_cast<uint64_t>(offset_), count, countWidth_, false);
  if (!records_->empty()) {
    WriteBytes(image, RecordOffset(0), records_->data(), records_->size(), true);
  }
  return true;
}

uint64_t FileSegmentWithoutHeader::GetSize() const {
  return countWidth_ + uint64_t{count_} * recordLength_;
}

SegmentRecord FileSegmentWithoutHeader::GetRecord(uint32_t i) {
  if (i >= count_) return {};
  current_ = i;
  if (records_) {
    const auto* first = records_->data() + size_t{i} * recordLength_;
    return SegmentRecord(first, first + recordLength_);
  }
  SegmentRecord record(recordLength_);
  if (!ReadBytes(RecordOffset(i), recordLength_, record.data())) return {};
  return record;
}

int FileSegmentWithoutHeader::SetRecord(uint32_t i, const uint8_t* bytes) {
  if (!records_ || i >= count_) return 0;
  current_ = i;
  std::memcpy(records_->data() + size_t{i} * recordLength_, bytes, recordLength_);
  return 1;
}

SegmentRecord FileSegmentWithoutHeader::GetFirst() { return GetRecord(0); }

SegmentRecord FileSegmentWithoutHeader::GetNext() {
  if (uint64_t{current_} + 1 >= count_) return {};
  return GetRecord(current_ + 1);
}

int64_t FileSegmentWithoutHeader::Find(const uint8_t* key, size_t n) {
  n = std::min<size_t>(n, recordLength_);
  std::vector<uint8_t> probe(n);
  // -2: unreadable; compared as a miss.
  const auto compare = [&](uint32_t i) {
    const uint8_t* record = nullptr;
    if (records_) {
      record = records_->data() + size_t{i} * recordLength_;
    } else {
      if (!ReadBytes(RecordOffset(i), n, probe.data())) return -2;
      record = probe.data();
    }
    return CompareKey(key, record, n);
  };
  if (count_ == 0) return -1;
  int result = compare(0);
  if (result == 0) return 0;
  if (result < 0) return -1;
  const uint32_t last = count_ - 1;
  result = compare(last);
  if (result == 0) return last;
  if (result > 0 || result == -2) return -1;
  uint32_t lo = 0;
  uint32_t hi = last;
  while (lo != hi && hi - lo != 1) {
    const uint32_t mid = lo + (hi - lo) / 2;
    result = compare(mid);
    if (result == 0) return mid;
    if (result == -2) return -1;
    if (result < 0) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return -1;
}

int FileSegmentWithoutHeader::Append(const uint8_t* bytes) {
  if (!records_ || count_ == std::numeric_limits<uint32_t>::max()) return 0;
  records_->insert(records_->end(), bytes, bytes + recordLength_);
  current_ = count_++;
  return 1;
}

// ---- FileSegmentWithHeader -------------------------------------------------------------

FileSegmentWithHeader::FileSegmentWithHeader(PositionedFile* file, int64_t offset,
                                             uint32_t recordLength, uint8_t countWidth,
                                             const uint8_t* header, uint8_t headerLength)
    : FileSegmentWithoutHeader(nullptr, -1, recordLength, countWidth) {
  if (file && offset != -1) {
    ownOffset_ = offset;
    uint8_t length = 0;
    if (offset < 0 || !file->ReadExact(static_cast<uint64_t>(offset), 1, &length)) {
      file_ = file;
      records_.reset();
      valid_ = false;
      return;
    }
    headerLength_ = length;
    AttachToFile(file, offset + 1 + length);
  } else {
    headerLength_ = headerLength;
    header_ = std::make_unique<std::vector<uint8_t>>(header, header + (header ? headerLength : 0));
    header_->resize(headerLength, 0);
  }
}

FileSegmentWithHeader::~FileSegmentWithHeader() = default;

std::unique_ptr<FileSegmentWithoutHeader> FileSegmentWithHeader::Clone() const {
  std::unique_ptr<FileSegmentWithHeader> copy;
  if (IsLoaded() || !file_) {
    copy =
        std::make_unique<FileSegmentWithHeader>(nullptr, -1, recordLength_, countWidth_,
                                                header_ ? header_->data() : nullptr, headerLength_);
    if (records_) *copy->records_ = *records_;
    copy->count_ = count_;
  } else {
    copy = std::make_unique<FileSegmentWithHeader>(file_, ownOffset_, recordLength_, countWidth_,
                                                   nullptr, 0);
  }
  copy->scrambled_ = scrambled_;
  return copy;
}

bool FileSegmentWithHeader::IsLoaded() const {
  return FileSegmentWithoutHeader::IsLoaded() && header_ != nullptr;
}

int FileSegmentWithHeader::Load() {
  if (IsLoaded()) return 1;
  if (!FileSegmentWithoutHeader::IsLoaded() && !FileSegmentWithoutHeader::Load()) return 0;
  auto header = std::make_unique<std::vector<uint8_t>>(headerLength_);
  if (headerLength_ > 0 &&
      !ReadBytes(static_cast<uint64_t>(ownOffset_) + 1, headerLength_, header->data())) {
    FileSegmentWithoutHeader::Unload();
    return 0;
  }
  header_ = std::move(header);
  return 1;
}

void FileSegmentWithHeader::Unload() {
  FileSegmentWithoutHeader::Unload();
  if (file_) header_.reset();
}

bool FileSegmentWithHeader::Write(std::string* image, int64_t offset) {
  if (!IsLoaded()) return false;
  if (offset != -1) ownOffset_ = offset;
  if (ownOffset_ < 0) return false;
  const auto at = static_cast<uint64_t>(ownOffset_);
  WriteBytes(image, at, &headerLength_, 1, false);
  if (headerLength_ > 0) WriteBytes(image, at + 1, header_->data(), headerLength_, true);
  return FileSegmentWithoutHeader::Write(image, ownOffset_ + 1 + headerLength_);
}

uint64_t FileSegmentWithHeader::GetSize() const {
  return 1 + uint64_t{headerLength_} + FileSegmentWithoutHeader::GetSize();
}

std::vector<uint8_t> FileSegmentWithHeader::GetHeader() const {
  if (header_) return *header_;
  std::vector<uint8_t> header(headerLength_);
  if (headerLength_ > 0 &&
      !ReadBytes(static_cast<uint64_t>(ownOffset_) + 1, headerLength_, header.data())) {
    return {};
  }
  return header;
}

// ---- FileWithIndex ---------------------------------------------------------------------

FileWithIndex::FileWithIndex(PositionedFile* file, int64_t offset, uint32_t keyLength,
                             uint8_t countWidth, const uint8_t* header, uint8_t headerLength,
                             uint8_t childType, uint32_t childRecordLength,
                             uint32_t childCountWidth)
    : FileSegmentWithHeader(file, offset, keyLength + kIndexEntryBytes, countWidth, header,
                            headerLength),
      keyLength_(keyLength),
      childType_(childType),
      childRecordLength_(childRecordLength),
      childCountWidth_(childCountWidth) {
  if (!file || offset == -1) {
    children_ = std::make_unique<std::vector<std::unique_ptr<FileSegmentWithoutHeader>>>();
  }
}

FileWithIndex::~FileWithIndex() = default;

std::unique_ptr<FileSegmentWithoutHeader> FileWithIndex::Clone() const { return nullptr; }

bool FileWithIndex::IsLoaded() const { return children_ != nullptr && IsIndexLoaded(); }

bool FileWithIndex::IsIndexLoaded() const { return FileSegmentWithHeader::IsLoaded(); }

int FileWithIndex::LoadIndex() { return FileSegmentWithHeader::Load(); }

void FileWithIndex::UnloadIndex() { FileSegmentWithHeader::Unload(); }

bool FileWithIndex::EntryAt(uint32_t i, IndexEntry* entry) const {
  if (i >= count_) return false;
  uint8_t bytes[kIndexEntryBytes];
  if (records_) {
    std::memcpy(bytes, records_->data() + size_t{i} * recordLength_ + keyLength_, sizeof bytes);
  } else if (!ReadBytes(RecordOffset(i) + keyLength_, sizeof bytes, bytes)) {
    return false;
  }
  entry->childOffset = ReadLittleEndian(bytes, 4);
  entry->childCount = static_cast<uint16_t>(ReadLittleEndian(bytes + 4, 2));
  return true;
}

void FileWithIndex::StoreChildOffset(uint32_t i, uint32_t childOffset) {
  SegmentRecord record = GetRecord(i);
  if (record.size() != recordLength_) return;
  PutLittleEndian(record.data() + keyLength_, 4, childOffset);
  SetRecord(i, record.data());
}

int FileWithIndex::Load() {
  if (IsLoaded()) return 1;
  if (!LoadIndex()) return 0;
  children_ = std::make_unique<std::vector<std::unique_ptr<FileSegmentWithoutHeader>>>();
  const auto fail = [this] {
    Unload();
    return 0;
  };
  for (uint32_t i = 0; i < count_; ++i) {
    IndexEntry entry{};
    if (!EntryAt(i, &entry)) return fail();
    uint64_t position = entry.childOffset;
    StoreChildOffset(i, static_cast<uint32_t>(children_->size()));
    for (uint16_t k = 0; k < entry.childCount; ++k) {
      std::unique_ptr<FileSegmentWithoutHeader> child = MakeChildOnFile(position);
      if (!child || !child->Valid()) return fail();
      child->SetScrambled(scrambled_);
      if (!child->Load()) return fail();
      position += child->GetSize();
      children_->push_back(std::move(child));
    }
  }
  return 1;
}

void FileWithIndex::Unload() {
  if (!file_) return;  // an in-memory tree has nowhere to reload from
  UnloadIndex();
  children_.reset();
}

void FileWithIndex::SetScrambled(bool scrambled) {
  FileSegmentWithHeader::SetScrambled(scrambled);
  if (!children_) return;
  for (const auto& child : *children_) child->SetScrambled(scrambled);
}

bool FileWithIndex::Write(std::string* image, int64_t offset) {
  if (!IsLoaded()) return false;
  const int64_t at = offset != -1 ? offset : ownOffset_;
  if (at < 0) return false;
  uint64_t position = static_cast<uint64_t>(at) + FileSegmentWithHeader::GetSize();
  std::vector<uint32_t> listIndexes(count_);
  bool ok = true;
  for (uint32_t i = 0; i < count_ && ok; ++i) {
    IndexEntry entry{};
    ok = EntryAt(i, &entry) && position <= std::numeric_limits<uint32_t>::max() &&
         uint64_t{entry.childOffset} + entry.childCount <= children_->size();
    if (!ok) break;
    listIndexes[i] = entry.childOffset;
    StoreChildOffset(i, static_cast<uint32_t>(position));
    for (uint16_t k = 0; k < entry.childCount && ok; ++k) {
      FileSegmentWithoutHeader& child = *(*children_)[entry.childOffset + k];
      ok = child.Write(image, static_cast<int64_t>(position));
      position += child.GetSize();
    }
  }
  ok = ok && FileSegmentWithHeader::Write(image, at);
  for (uint32_t i = 0; i < count_; ++i) StoreChildOffset(i, listIndexes[i]);
  return ok;
}

uint64_t FileWithIndex::GetSize() const {
  uint64_t size = FileSegmentWithHeader::GetSize();
  if (children_) {
    for (const auto& child : *children_) size += child->GetSize();
    return size;
  }
  for (uint32_t i = 0; i < count_; ++i) {
    IndexEntry entry{};
    if (!EntryAt(i, &entry)) break;
    uint64_t position = entry.childOffset;
    for (uint16_t k = 0; k < entry.childCount; ++k) {
      const std::unique_ptr<FileSegmentWithoutHeader> child = MakeChildOnFile(position);
      if (!child || !child->Valid()) return size;
      size += child->GetSize();
      position += child->GetSize();
    }
  }
  return size;
}

std::unique_ptr<FileSegmentWithoutHeader> FileWithIndex::MakeChildOnFile(uint64_t position) const {
  if (position > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return nullptr;
  const auto at = static_cast<int64_t>(position);
  const auto width = static_cast<uint8_t>(childCountWidth_);
  if (childType_ == kChildWithoutHeader) {
    return std::make_unique<FileSegmentWithoutHeader>(file_, at, childRecordLength_, width);
  }
  if (childType_ == kChildWithHeader) {
    return std::make_unique<FileSegmentWithHeader>(file_, at, childRecordLength_, width, nullptr,
                                                   0);
  }
  return nullptr;
}

std::unique_ptr<FileSegmentWithoutHeader> FileWithIndex::FindChild(const uint8_t* key,
                                                                   int64_t* offset) {
  const int64_t found = Find(key, keyLength_);
  if (found < 0) {
    foundIndex_ = 0;
    return nullptr;
  }
  foundIndex_ = static_cast<uint32_t>(found);
  IndexEntry entry{};
  if (!EntryAt(foundIndex_, &entry)) return nullptr;
  childOrdinal_ = 1;
  if (entry.childCount == 0) return nullptr;
  childPosition_ = entry.childOffset;
  return OpenChild(offset);
}

std::unique_ptr<FileSegmentWithoutHeader> FileWithIndex::FindNextChild(int64_t* offset) {
  IndexEntry entry{};
  if (!EntryAt(foundIndex_, &entry)) return nullptr;
  if (entry.childCount < childOrdinal_ + 1) return nullptr;
  ++childOrdinal_;
  childPosition_ += IsLoaded() ? 1 : lastChildSize_;
  return OpenChild(offset);
}

std::unique_ptr<FileSegmentWithoutHeader> FileWithIndex::OpenChild(int64_t* offset) {
  const bool loaded = IsLoaded();
  if (!loaded && offset) *offset = static_cast<int64_t>(childPosition_);
  if (childType_ != kChildWithoutHeader && childType_ != kChildWithHeader) return nullptr;
  std::unique_ptr<FileSegmentWithoutHeader> child;
  if (loaded) {
    if (childPosition_ >= children_->size()) return nullptr;
    child = (*children_)[childPosition_]->Clone();
  } else {
    child = MakeChildOnFile(childPosition_);
  }
  if (!child || !child->Valid()) return nullptr;
  child->SetScrambled(scrambled_);
  lastChildSize_ = child->GetSize();
  return child;
}

bool FileWithIndex::AppendChild(std::unique_ptr<FileSegmentWithoutHeader> child) {
  if (!children_ || file_ || !child) return false;
  child->SetScrambled(scrambled_);
  children_->push_back(std::move(child));
  return true;
}

// ---- CWordSyntaxProperties -------------------------------------------------------------

CWordSyntaxProperties::CWordSyntaxProperties(PositionedFile* file, int64_t offset)
    : FileWithIndex(file, offset, kKeyLength, kCountWidth, nullptr, 0, kChildWithHeader,
                    kRecordLength, kCountWidth) {}

std::string CWordSyntaxProperties::MakeKey(char partOfSpeech, std::string_view lemma) {
  std::string key;
  switch (partOfSpeech) {
    case 'c':
      key = "CJ";
      break;
    case 'r':
      key = "AV";
      break;
    case 's':
      key = "PP";
      break;
    case 'v':
      key = "V ";
      break;
    default:
      key = "  ";
  }
  key.append("   ");
  key.append(lemma.substr(0, kLemmaStart));
  key.resize(kKeyLength, '\0');
  return key;
}

bool CWordSyntaxProperties::ApplySyntaxProperties(
    std::string_view word, std::string_view tag,
    const std::function<void(std::string_view tag)>& emit) {
  const std::string key = MakeKey(tag.empty() ? ' ' : tag[0], word);
  const std::string_view rest = word.size() > kLemmaStart ? word.substr(kLemmaStart) : "";
  std::unique_ptr<FileSegmentWithoutHeader> child =
      FindChild(reinterpret_cast<const uint8_t*>(key.data()), nullptr);
  while (child) {
    const auto* withHeader = dynamic_cast<const FileSegmentWithHeader*>(child.get());
    if (!withHeader) return false;
    if (withHeader->GetHeaderLength() == rest.size()) {
      const std::vector<uint8_t> header = withHeader->GetHeader();
      if (header.size() != rest.size()) return false;  // unreadable: stop
      if (std::equal(header.begin(), header.end(), rest.begin(),
                     [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); })) {
        break;
      }
    }
    child = FindNextChild(nullptr);
  }
  if (!child) return false;

  const bool everyRecord = tag.size() > 16 && tag[16] == 'y';
  bool applied = false;
  for (SegmentRecord record = child->GetFirst(); record.size() == kRecordLength;
       record = child->GetNext()) {
    if (record[kScopeByte] != '0' && !everyRecord) continue;
    const size_t n = std::min<size_t>(record[kCountByte], kPropertyLetters);
    std::string copy(tag);
    if (copy.size() < kFirstTagPosition + n) copy.resize(kFirstTagPosition + n, '0');
    copy.replace(kFirstTagPosition, n, reinterpret_cast<const char*>(record.data()), n);
    emit(copy);
    applied = true;
  }
  return applied;
}

// ---- SyntaxLexicon ---------------------------------------------------------------------

SyntaxLexicon::SyntaxLexicon() = default;

SyntaxLexicon::~SyntaxLexicon() = default;

SyntaxLexicon::OpenResult SyntaxLexicon::Open(const std::string& path) {
  Close();
  auto file = std::make_unique<PositionedFile>();
  if (!file->Open(path)) return OpenResult::kAbsent;
  uint8_t header[kLexFileHeaderSize];
  if (!file->ReadExact(0, sizeof header, header)) return OpenResult::kShortHeader;
  const uint32_t indexOffset = ReadLittleEndian(header + kLexIndexOffsetAt, 4);
  auto properties = std::make_unique<CWordSyntaxProperties>(file.get(), indexOffset);
  if (!properties->Valid()) return OpenResult::kAbsent;
  properties->SetScrambled(true);
  if (!properties->LoadIndex()) return OpenResult::kAbsent;
  file_ = std::move(file);
  properties_ = std::move(properties);
  return OpenResult::kOpened;
}

void SyntaxLexicon::Close() {
  if (file_) file_->Close();
  file_.reset();
  properties_.reset();
}

bool SyntaxLexicon::Apply(std::string_view word, std::string_view tag,
                          const std::function<void(std::string_view tag)>& emit) {
  return properties_ && properties_->ApplySyntaxProperties(word, tag, emit);
}

}  // namespace Ondrix
