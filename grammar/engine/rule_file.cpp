#include "grammar/engine/rule_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Ondrix::Grammar {

namespace {

constexpr uint32_t kModulus = 2147483647;
constexpr uint32_t kFnvBasis = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;
constexpr size_t kHashBucketBytes = 10;
constexpr size_t kTextBucketBytes = 6;
constexpr size_t kEntryBytes = 8;

uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The bucket index of a hash; n is at least 1.
uint32_t BucketIndex(uint32_t hash, size_t n) { return hash & static_cast<uint32_t>(n - 1); }

}  // namespace

void ReportRuleFileProblem(std::string_view path, std::string_view message) {
  std::string line;
  line.reserve(path.size() + message.size() + 3);
  line.append(path).append(": ").append(message).push_back('\n');
  // One write, so that messages of two engines never interleave within a line.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string RuleFileProblem(const std::string& path) {
  // O_NONBLOCK keeps a FIFO from waiting for a writer; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::string("cannot open: ") + std::strerror(errno);
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular ? std::string() : "not a regular file";
}

uint32_t ParkMiller(uint32_t x) {
  const int64_t q = x / 127773, r = x % 127773;
  int64_t t = 16807 * r - 2836 * q;
  if (t < 0) t += kModulus;
  return static_cast<uint32_t>(t);
}

uint32_t HashNumber(uint32_t key) { return ParkMiller((key ^ 0xDEADBEEFu) & 0x7FFFFFFFu); }

uint32_t HashText(std::string_view bytes) {
  uint32_t h = kFnvBasis;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes from 0x80 are widened with their sign.
    h = (h * kFnvPrime) ^ (b < 0x80 ? uint32_t{b} : (uint32_t{b} | 0xFFFFFF00u));
  }
  return ParkMiller(h & 0x7FFFFFFFu);
}

bool ReadCountedString(PositionedFile& file, uint64_t position, std::string* text) {
  text->clear();
  uint32_t length = 0;
  if (!file.ReadU32(position, &length) || length > file.Remaining(position + 4)) return false;
  text->resize(length);
  if (length != 0 &&
      !file.ReadExact(position + 4, length, reinterpret_cast<uint8_t*>(text->data()))) {
    text->clear();
    return false;
  }
  return true;
}

// ---- CDiskHashTable ----------------------------------------------------------------------

bool CDiskHashTable::Load(PositionedFile& file, uint32_t position) {
  data_.clear();
  buckets_.clear();
  uint32_t n = 0;
  if (!file.ReadU32(position, &n)) return false;
  if (n == 0) return true;
  const uint64_t bucketBytes = uint64_t{n} * kHashBucketBytes;
  if (bucketBytes + 8 > file.Remaining(uint64_t{position} + 4)) return false;
  std::vector<uint8_t> raw(bucketBytes + 8);
  if (!file.ReadExact(uint64_t{position} + 4, raw.size(), raw.data())) return false;
  const uint32_t dataPos = U32At(raw.data() + bucketBytes);
  const uint32_t dataSize = U32At(raw.data() + bucketBytes + 4);
  if (dataSize > file.Remaining(dataPos)) return false;
  std::vector<uint8_t> data(dataSize);
  if (dataSize != 0 && !file.ReadExact(dataPos, dataSize, data.data())) return false;
  buckets_.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* r = raw.data() + i * kHashBucketBytes;
    buckets_[i] = {U32At(r), U32At(r + 4), U16At(r + 8)};
  }
  data_ = std::move(data);
  return true;
}

const uint8_t* CDiskHashTable::Entries(const Bucket& bucket) const {
  const uint64_t end = uint64_t{bucket.entriesDataOffset} + uint64_t{bucket.count} * kEntryBytes;
  return end <= data_.size() ? data_.data() + bucket.entriesDataOffset : nullptr;
}

std::optional<size_t> CDiskHashTable::Translate(const Bucket& bucket, uint32_t stored,
                                                size_t need) const {
  const int64_t offset =
      int64_t{stored} - int64_t{bucket.entriesFilePos} + int64_t{bucket.entriesDataOffset};
  if (offset < 0 || static_cast<uint64_t>(offset) + need > data_.size()) return std::nullopt;
  return static_cast<size_t>(offset);
}

template <typename Match>
std::optional<std::pair<const CDiskHashTable::Bucket*, uint32_t>> CDiskHashTable::Find(
    uint32_t hash, Match match) const {
  if (IsEmpty()) return std::nullopt;
  const Bucket& bucket = buckets_[BucketIndex(hash, buckets_.size())];
  const uint8_t* entries = bucket.count ? Entries(bucket) : nullptr;
  if (!entries) return std::nullopt;
  for (uint16_t i = 0; i < bucket.count; ++i) {
    const uint8_t* e = entries + size_t{i} * kEntryBytes;
    if (match(bucket, U32At(e))) return std::pair{&bucket, U32At(e + 4)};
  }
  return std::nullopt;
}

std::optional<uint32_t> CDiskHashTable::FindValue(std::string_view key) const {
  const auto found = Find(HashText(key), [&](const Bucket& bucket, uint32_t keyPos) {
    const auto at = Translate(bucket, keyPos, 4);
    if (!at) return false;
    const uint32_t length = U32At(data_.data() + *at);
    if (length != key.size() || !Translate(bucket, keyPos, 4 + size_t{length})) return false;
    return std::memcmp(data_.data() + *at + 4, key.data(), key.size()) == 0;
  });
  if (!found) return std::nullopt;
  return found->second;
}

std::optional<size_t> CDiskHashTable::FindRecordOffset(std::string_view key) const {
  std::optional<size_t> offset;
  const auto found = Find(HashText(key), [&](const Bucket& bucket, uint32_t keyPos) {
    const auto at = Translate(bucket, keyPos, 4);
    if (!at) return false;
    const uint32_t length = U32At(data_.data() + *at);
    return length == key.size() && Translate(bucket, keyPos, 4 + size_t{length}) &&
           std::memcmp(data_.data() + *at + 4, key.data(), key.size()) == 0;
  });
  if (found) offset = Translate(*found->first, found->second, 0);
  return offset;
}

std::optional<std::vector<DiskRecord>> CDiskHashTable::FindRecords(uint32_t key) const {
  const auto found = Find(HashNumber(key), [&](const Bucket&, uint32_t k) { return k == key; });
  if (!found) return std::nullopt;
  const auto at = Translate(*found->first, found->second, 4);
  if (!at) return std::nullopt;
  const uint32_t count = U32At(data_.data() + *at);
  if (!Translate(*found->first, found->second, 4 + uint64_t{count} * kEntryBytes)) {
    return std::nullopt;
  }
  std::vector<DiskRecord> records(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = data_.data() + *at + 4 + size_t{i} * kEntryBytes;
    records[i] = {U32At(r), U32At(r + 4)};
  }
  return records;
}

// ---- CDiskTextTable ----------------------------------------------------------------------

bool CDiskTextTable::Load(PositionedFile& file, uint32_t position, bool preload) {
  file_ = &file;
  position_ = position;
  count_ = 0;
  buckets_.clear();
  cache_.clear();
  if (!file.ReadU32(position, &count_)) return false;
  if (uint64_t{count_} * kTextBucketBytes > file.Remaining(uint64_t{position} + 4)) {
    count_ = 0;
    return false;
  }
  if (preload && count_ != 0) {
    std::vector<uint8_t> raw(size_t{count_} * kTextBucketBytes);
    if (file.ReadExact(uint64_t{position} + 4, raw.size(), raw.data())) {
      buckets_.resize(count_);
      for (uint32_t i = 0; i < count_; ++i) {
        buckets_[i] = {U32At(raw.data() + i * kTextBucketBytes),
                       U16At(raw.data() + i * kTextBucketBytes + 4)};
      }
    }
  }
  return true;
}

std::optional<CDiskTextTable::Bucket> CDiskTextTable::BucketOf(uint32_t index) {
  if (!buckets_.empty()) return buckets_[index];
  uint8_t raw[kTextBucketBytes];
  if (!file_->ReadExact(uint64_t{position_} + 4 + uint64_t{index} * kTextBucketBytes, sizeof raw,
                        raw)) {
    return std::nullopt;
  }
  return Bucket{U32At(raw), U16At(raw + 4)};
}

std::optional<std::string> CDiskTextTable::Find(uint32_t key) {
  if (const auto cached = cache_.find(key); cached != cache_.end()) return cached->second;
  if (!file_ || count_ == 0) return std::nullopt;
  const auto bucket = BucketOf(BucketIndex(HashNumber(key), count_));
  if (!bucket || bucket->count == 0) return std::nullopt;
  const size_t bytes = size_t{bucket->count} * kEntryBytes;
  if (bytes > file_->Remaining(bucket->entriesPos)) return std::nullopt;
  std::vector<uint8_t> entries(bytes);
  if (!file_->ReadExact(bucket->entriesPos, bytes, entries.data())) return std::nullopt;
  for (uint16_t i = 0; i < bucket->count; ++i) {
    const uint8_t* e = entries.data() + size_t{i} * kEntryBytes;
    if (U32At(e) != key) continue;
    std::string text;
    if (!ReadCountedString(*file_, U32At(e + 4), &text)) return std::nullopt;
    return cache_[key] = std::move(text);
  }
  return std::nullopt;
}

}  // namespace Ondrix::Grammar
