#include "lexiscope/engine/title_list.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "common/md5.h"
#include "lexiscope/engine/event_log.h"
#include "platform/files.h"
#include "platform/locale.h"

namespace Lexiscope {

namespace {

constexpr LCID kLatvian = 1062;
constexpr LCID kLithuanian = 1063;

constexpr std::u16string_view kBasicLatin = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const struct {
  int32_t key;
  std::u16string_view letters;
} kAlphabets[] = {
    {0, kBasicLatin},
    {1062, u"AĀBCČDEĒFGĢHIĪJKĶLĻMNŅOPRSŠTUŪVZŽaābcčdeēfgģhiījkķlļmnņoprsštuūvzž"},
    {1033, kBasicLatin},
    {1049, u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
    {1063, u"AĄBCČDEĘĖFGHIĮYJKLMNOPRSŠTUŲŪVZŽaąbcčdeęėfghiįyjklmnoprsštuųūvzž"},
    {1031, u"AÄBCDEFGHIJKLMNOÖPQRSTUÜVWXYZßaäbcdefghijklmnoöpqrstuüvwxyzß"},
    {1036, u"AÀÂÆBCÇDEÉÈÊËFGHIÎÏJKLMNOŒÔPQRSTUÙÛÜVWXYŸZaàâæbcçdeéèêëfghiîïjklmnoœôpqrstuùûüvwxyÿz"},
};

constexpr std::u16string_view kFoldFrom = u"āčēģīķļņšūžĀČĒĢĪĶĻŅŠŪŽąęėįųĄĘĖĮŲ";
constexpr std::u16string_view kFoldTo = u"acegiklnsuzACEGIKLNSUZaeeiuAEEIU";
static_assert(kFoldFrom.size() == kFoldTo.size());

const std::u16string kTitleListCom = u"COM error while preparing title list";
const std::u16string kTitleListIo = u"IO error while preparing title list";

// Cache file: magic, format version, key length, key, then
// - in the first format: payload length, scrambled payload (the title text);
// - in the second: title count, text length in units, payload checksum, zeros up to a multiple
//   of 8 bytes, scrambled payload (an offset per title and one past the last, then the text).
constexpr char kCacheMagic[4] = {'O', 'X', 'T', 'L'};
constexpr uint32_t kLegacyCacheVersion = 1;
constexpr uint32_t kCacheVersion = 2;
constexpr size_t kMaxKeyBytes = 256;
constexpr size_t kMaxCacheHeaderBytes = sizeof kCacheMagic + 4 + 4 + kMaxKeyBytes + 4;
constexpr size_t kPayloadAlignment = 8;
constexpr unsigned kCacheFileMode = 0600;

uint8_t MaskAt(size_t offset) {
  return static_cast<uint8_t>(0x5A ^ (offset * 167) ^ (offset >> 8) ^ (offset >> 16));
}

// The mask split for reading a few bytes anywhere: the product's low byte depends only on the
// offset's low byte, the shifted terms only on the higher bytes.
constexpr std::array<uint8_t, 256> kLowMask = [] {
  std::array<uint8_t, 256> t{};
  for (size_t j = 0; j < 256; ++j) t[j] = static_cast<uint8_t>(j * 167);
  return t;
}();

uint8_t HighMask(size_t offset) {
  return static_cast<uint8_t>(0x5A ^ (offset >> 8) ^ (offset >> 16));
}

// Unscrambles count bytes that lie at payload offset from.
void UnscrambleCopy(const unsigned char* payload, size_t from, size_t count, unsigned char* out) {
  for (size_t i = 0; i < count;) {
    const size_t at = from + i;
    const uint8_t high = HighMask(at);
    const size_t run = std::min(count - i, 256 - (at & 255));
    for (size_t k = 0; k < run; ++k) out[i + k] = payload[at + k] ^ kLowMask[(at + k) & 255] ^ high;
    i += run;
  }
}

uint32_t ScrambledU32(const unsigned char* payload, size_t at) {
  unsigned char b[4];
  UnscrambleCopy(payload, at, 4, b);
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

// Eight bytes as a little-endian number: one load on the machines we run on.
uint64_t LoadU64(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// A checksum of the stored payload that any flipped bit changes: four lanes of multiply and
// rotate over 32 bytes at a time, so that a payload of a hundred megabytes takes milliseconds.
uint64_t PayloadChecksum(const unsigned char* p, size_t n) {
  constexpr uint64_t kP1 = 0x9E3779B185EBCA87u, kP2 = 0xC2B2AE3D27D4EB4Fu;
  constexpr uint64_t kP3 = 0x165667B19E3779F9u, kP4 = 0x85EBCA77C2B2AE63u;
  const auto round = [](uint64_t acc, uint64_t input) {
    return std::rotl(acc + input * kP2, 31) * kP1;
  };
  uint64_t lanes[4] = {kP1 + kP2, kP2, 0, 0 - kP1};
  size_t at = 0;
  for (; n - at >= 32; at += 32)
    for (int k = 0; k < 4; ++k) lanes[k] = round(lanes[k], LoadU64(p + at + 8 * k));
  unsigned char tail[32] = {};
  std::memcpy(tail, p + at, n - at);
  for (int k = 0; k < 4; ++k) lanes[k] = round(lanes[k], LoadU64(tail + 8 * k));
  uint64_t h = std::rotl(lanes[0], 1) + std::rotl(lanes[1], 7) + std::rotl(lanes[2], 12) +
               std::rotl(lanes[3], 18) + n * kP3;
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP4;
  return h ^ (h >> 32);
}

// XORs bytes (the payload from its offset from, a multiple of 256) with the mask, in place; the
// same call scrambles and unscrambles. Within a block of 256 bytes from a multiple of 256 the
// shifted terms of the mask are constant and the product's low byte repeats, so whole blocks
// take a table and one constant eight bytes at a time.
void ScrambleInPlace(unsigned char* bytes, size_t count, size_t from = 0) {
  static const auto kBlockMask = [] {
    unsigned char masks[256];
    for (size_t j = 0; j < 256; ++j) masks[j] = MaskAt(j) ^ MaskAt(0);
    std::array<uint64_t, 32> words;
    std::memcpy(words.data(), masks, sizeof masks);
    return words;
  }();
  size_t offset = 0;
  for (; count - offset >= 256; offset += 256) {
    const uint64_t constant = uint64_t{MaskAt(from + offset)} * 0x0101010101010101u;
    unsigned char* block = bytes + offset;
    for (size_t k = 0; k < kBlockMask.size(); ++k) {
      uint64_t word;
      std::memcpy(&word, block + 8 * k, 8);
      word ^= kBlockMask[k] ^ constant;
      std::memcpy(block + 8 * k, &word, 8);
    }
  }
  for (; offset < count; ++offset) bytes[offset] ^= MaskAt(from + offset);
}

// The payload is little-endian UTF-16.
void ToLittleEndian(std::u16string* text) {
  if constexpr (std::endian::native == std::endian::big)
    for (char16_t& c : *text) c = static_cast<char16_t>((c >> 8) | (c << 8));
}

void PutU32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool GetU32(std::string_view* in, uint32_t* v) {
  if (in->size() < 4) return false;
  *v = 0;
  for (int i = 0; i < 4; ++i) *v |= uint32_t{static_cast<unsigned char>((*in)[i])} << (8 * i);
  in->remove_prefix(4);
  return true;
}

void PutU64(std::string* out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool IsLineEnd(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
bool IsTrailingTrim(char16_t c) { return IsLineEnd(c) || c == u'\\'; }

std::u16string_view TrimQuery(std::u16string_view s) {
  const bool anyOutsideLeading =
      std::any_of(s.begin(), s.end(), [](char16_t c) { return !IsLineEnd(c); });
  const bool anyOutsideTrailing =
      std::any_of(s.begin(), s.end(), [](char16_t c) { return !IsTrailingTrim(c); });
  if (!anyOutsideLeading || !anyOutsideTrailing) return s;
  size_t begin = 0;
  while (begin < s.size() && IsLineEnd(s[begin])) ++begin;
  size_t end = s.size();
  while (end > begin && IsTrailingTrim(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// The folding into a buffer the caller reuses, so that a walk over many titles does not
// allocate per title.
void FoldInto(LCID lcid, std::u16string_view text, size_t count, std::u16string* out) {
  out->assign(text.substr(0, std::min(count, text.size())));
  if (lcid != kLatvian && lcid != kLithuanian) return;
  for (char16_t& c : *out) {
    if (c < 0x100) continue;  // no folded letter is below U+0100
    const size_t at = kFoldFrom.find(c);
    if (at != std::u16string_view::npos) c = kFoldTo[at];
  }
}

bool IsAsciiLetter(char16_t c) { return (c | 0x20) >= u'a' && (c | 0x20) <= u'z'; }

// Texts that differ at most in the case of ASCII letters; no language of ours contracts
// ASCII letters, so the collators tell them apart only by case.
bool EqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && !(IsAsciiLetter(a[i]) && (a[i] | 0x20) == (b[i] | 0x20))) return false;
  return true;
}

// CompareStringLang, with the answers that need no collator given at once: a text equals
// itself in every collation, and ignoring case it equals its ASCII case variants. In a walk
// over one letter's titles most prefixes are one or the other.
int Compare(LCID lcid, DWORD flags, std::u16string_view a, std::u16string_view b) {
  if (a == b) return Ondrix::CSTR_EQUAL;
  if (flags == Ondrix::NORM_IGNORECASE && EqualIgnoringAsciiCase(a, b)) return Ondrix::CSTR_EQUAL;
  return Ondrix::CompareStringLang(lcid, flags, a, b);
}

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Whether the first lowered.size() units of title, mapped to lower case, equal lowered (which
// is mapped already). Per unit without allocating, except around surrogates.
bool LowerPrefixEquals(std::u16string_view title, std::u16string_view lowered) {
  if (title.size() < lowered.size()) return false;
  const std::u16string_view head = title.substr(0, lowered.size());
  for (size_t i = 0; i < head.size(); ++i) {
    if (IsSurrogate(head[i])) return Ondrix::ToLowerText(head) == lowered;
    if (Ondrix::ToLowerChar(head[i]) != lowered[i]) return false;
  }
  return true;
}

// Steps 1 to 6 of autocomplete: true when a title matched (and then Q, R and F are set).
bool SearchTitles(const CAutocompleteData& data, std::u16string_view alphabet, LCID lcid,
                  std::u16string_view s, int32_t* q, std::u16string* r, bool* f) {
  const TitleArray& titles = data.Titles();
  const int32_t high = data.Count() - 1;
  const int32_t start = FindTitle(titles, high, s, lcid);
  int32_t first = -1;
  int32_t last = 0;
  FindTitleRange(titles, s, &first, &last, start, high, lcid);
  *f = false;
  std::u16string buffer;
  const auto matched = [&](int32_t i, std::u16string_view title) {
    *q = i;
    *r = std::u16string(title);
    *f = true;
    return true;
  };
  for (int32_t i = first; i <= last; ++i)
    if (const auto title = titles.View(i, &buffer); title == s) return matched(i, title);
  // Simple case mapping keeps lengths, so only titles of the right length are compared.
  const std::u16string lowerS = Ondrix::ToLowerText(s);
  for (int32_t i = first; i <= last; ++i)
    if (const auto title = titles.View(i, &buffer);
        title.size() == lowerS.size() && LowerPrefixEquals(title, lowerS))
      return matched(i, title);
  for (int32_t i = first; i <= last; ++i)
    if (const auto title = titles.View(i, &buffer);
        title.size() > lowerS.size() && LowerPrefixEquals(title, lowerS))
      return matched(i, title);
  return false;
}

bool IsValidProfileId(std::u16string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'-';
  });
}

}  // namespace

std::u16string_view BuiltInAlphabet(int32_t key) {
  for (const auto& a : kAlphabets)
    if (a.key == key) return a.letters;
  return {};
}

const std::vector<int32_t>& BuiltInAlphabetKeys() {
  static const std::vector<int32_t> keys = [] {
    std::vector<int32_t> k;
    for (const auto& a : kAlphabets) k.push_back(a.key);
    return k;
  }();
  return keys;
}

std::u16string FoldBalticCharacters(LCID lcid, std::u16string_view text, size_t count) {
  std::u16string out;
  FoldInto(lcid, text, count, &out);
  return out;
}

std::u16string_view TitleArray::View(int32_t i, std::u16string* buffer) const {
  // The offsets are bounded here, not trusted: a file made to look valid reads as odd titles,
  // never beyond its text.
  if (i < 0 || i >= count_) {
    buffer->clear();
    return *buffer;
  }
  const size_t textAt = (size_t{static_cast<uint32_t>(count_)} + 1) * 4;
  const uint32_t begin =
      std::min(ScrambledU32(payload_, size_t{static_cast<uint32_t>(i)} * 4), units_);
  const uint32_t end =
      std::min(ScrambledU32(payload_, (size_t{static_cast<uint32_t>(i)} + 1) * 4), units_);
  const size_t length = end > begin ? end - begin - 1 : 0;
  buffer->resize(length);
  UnscrambleCopy(payload_, textAt + size_t{begin} * 2, length * 2,
                 reinterpret_cast<unsigned char*>(buffer->data()));
  if constexpr (std::endian::native == std::endian::big)
    for (char16_t& c : *buffer) c = static_cast<char16_t>((c >> 8) | (c << 8));
  return *buffer;
}

std::u16string TitleArray::operator[](int32_t i) const {
  std::u16string title;
  View(i, &title);
  return title;
}

CAutocompleteData::~CAutocompleteData() {
  if (mapping_) munmap(mapping_, size_);
}

std::shared_ptr<const CAutocompleteData> CAutocompleteData::Build(char16_t keyLetter, LCID lcid,
                                                                  const char16_t* text,
                                                                  size_t sizeBytes) {
  if (!text) sizeBytes = 0;
  return Build(keyLetter, lcid, std::u16string_view(text, sizeBytes / sizeof(char16_t)));
}

std::shared_ptr<const CAutocompleteData> CAutocompleteData::Build(char16_t keyLetter, LCID lcid,
                                                                  std::u16string_view text) {
  auto data = FromCacheBytes(EncodeTitleListCache(text, {}), {}, keyLetter, lcid);
  // Only a list beyond the cache's limits is refused; it is kept empty.
  return data ? data : FromCacheBytes(EncodeTitleListCache({}, {}), {}, keyLetter, lcid);
}

std::shared_ptr<const CAutocompleteData> CAutocompleteData::FromCacheBytes(
    std::string bytes, std::string_view validityKey, char16_t keyLetter, LCID lcid) {
  std::shared_ptr<CAutocompleteData> data(new CAutocompleteData());
  data->owned_ = std::move(bytes);
  if (!data->Attach(data->owned_.data(), data->owned_.size(), validityKey, keyLetter, lcid))
    return nullptr;
  return data;
}

std::shared_ptr<const CAutocompleteData> CAutocompleteData::MapCacheFile(
    const std::filesystem::path& path, std::string_view validityKey, char16_t keyLetter,
    LCID lcid) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st;
  void* mapping = MAP_FAILED;
  size_t size = 0;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
      static_cast<uint64_t>(st.st_size) <= kMaxTitleListCacheBytes) {
    size = static_cast<size_t>(st.st_size);
    // Populated at once: the checksum reads every page, and one call maps them cheaper than a
    // fault each.
    mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  }
  close(fd);
  if (mapping == MAP_FAILED) return nullptr;
  std::shared_ptr<CAutocompleteData> data(new CAutocompleteData());
  data->mapping_ = mapping;
  data->size_ = size;
  if (!data->Attach(static_cast<const char*>(mapping), size, validityKey, keyLetter, lcid))
    return nullptr;
  return data;
}

bool CAutocompleteData::Attach(const char* bytes, size_t size, std::string_view validityKey,
                               char16_t keyLetter, LCID lcid) {
  bytes_ = bytes;
  size_ = size;
  validityKey = validityKey.substr(0, kMaxKeyBytes);
  std::string_view in(bytes, size);
  uint32_t version = 0, keyBytes = 0, count = 0, units = 0, low = 0, high = 0;
  if (in.substr(0, sizeof kCacheMagic) != std::string_view(kCacheMagic, sizeof kCacheMagic))
    return false;
  in.remove_prefix(sizeof kCacheMagic);
  if (!GetU32(&in, &version) || version != kCacheVersion || !GetU32(&in, &keyBytes) ||
      keyBytes != validityKey.size() || in.substr(0, keyBytes) != validityKey)
    return false;
  in.remove_prefix(keyBytes);
  if (!GetU32(&in, &count) || !GetU32(&in, &units) || !GetU32(&in, &low) || !GetU32(&in, &high))
    return false;
  const size_t headerBytes = size - in.size();
  const size_t padding = (kPayloadAlignment - headerBytes % kPayloadAlignment) % kPayloadAlignment;
  if (in.size() < padding ||
      in.substr(0, padding).find_first_not_of('\0') != std::string_view::npos)
    return false;
  in.remove_prefix(padding);
  if (count >= static_cast<uint32_t>(INT32_MAX) || units == 0 ||
      (uint64_t{count} + 1) * 4 + uint64_t{units} * 2 != in.size())
    return false;
  const auto* payload = reinterpret_cast<const unsigned char*>(in.data());
  if (PayloadChecksum(payload, in.size()) != (uint64_t{high} << 32 | low)) return false;
  titles_.payload_ = payload;
  titles_.count_ = static_cast<int32_t>(count);
  titles_.units_ = units;
  // The list ends with its empty title: the last offset is the closing U+0000.
  const size_t textAt = (size_t{count} + 1) * 4;
  unsigned char closing[2];
  UnscrambleCopy(payload, textAt + (size_t{units} - 1) * 2, 2, closing);
  if (ScrambledU32(payload, size_t{count} * 4) != units - 1 || closing[0] != 0 || closing[1] != 0 ||
      (count > 0 && ScrambledU32(payload, 0) != 0))
    return false;
  defaultIndex_ = 0;
  if (count == 0) return true;
  const std::u16string key(1, keyLetter);
  const int32_t last = titles_.count_ - 1;
  const int32_t start = FindTitle(titles_, last, key, lcid);
  int32_t first = -1;
  int32_t end = 0;
  // Only the first title under the letter is wanted: the walk over the rest is left out.
  FindTitleRange(titles_, key, &first, &end, start, start, lcid);
  defaultIndex_ = std::min(first != 0 ? first + 1 : first, last);
  return true;
}

int32_t FindTitle(const TitleArray& titles, int32_t high, std::u16string_view key, LCID lcid) {
  int32_t low = 0;
  int32_t index = 0;
  std::u16string buffer;
  while (high >= low) {
    index = low + (high - low) / 2;
    const int r = Compare(lcid, 0, key, titles.View(index, &buffer));
    if (r == Ondrix::CSTR_GREATER_THAN)
      low = index + 1;
    else if (r == Ondrix::CSTR_LESS_THAN)
      high = index - 1;
    else
      break;
  }
  return index;
}

void FindTitleRange(const TitleArray& titles, std::u16string_view key, int32_t* first,
                    int32_t* last, int32_t start, int32_t high, LCID lcid) {
  *first = *last = start;
  if (titles.empty()) return;
  const int32_t lowest = std::max(0, start - kMaxTitlesPerPrefix);
  const int32_t highest = std::min(high, start + std::min(high - start, kMaxTitlesPerPrefix));
  std::u16string buffer;
  while (*first > lowest) {
    const std::u16string_view title = titles.View(*first, &buffer);
    const int r = Compare(lcid, Ondrix::NORM_IGNORECASE, key,
                          title.substr(0, std::min(key.size(), title.size())));
    if (r != Ondrix::CSTR_LESS_THAN && r != Ondrix::CSTR_EQUAL) break;
    --*first;
  }
  std::u16string folded;
  while (*last < highest) {
    const std::u16string_view title = titles.View(*last, &buffer);
    if (title.empty()) break;
    FoldInto(lcid, title, std::min(key.size(), title.size()), &folded);
    const int r = Compare(lcid, Ondrix::NORM_IGNORECASE, key, folded);
    if (r != Ondrix::CSTR_GREATER_THAN && r != Ondrix::CSTR_EQUAL) break;
    ++*last;
  }
}

void Autocomplete(const CAutocompleteData* data, std::u16string_view alphabet, LCID lcid,
                  std::u16string_view word, int32_t prefixLength, int32_t* q, std::u16string* r,
                  bool* f) {
  const int32_t wordLength = static_cast<int32_t>(std::min<size_t>(word.size(), INT32_MAX));
  int32_t p = std::clamp(prefixLength, 0, wordLength);
  std::u16string s(TrimQuery(word.substr(0, static_cast<size_t>(p))));
  if (!data) return;
  if (data->Count() == 0) {
    *q = 0;
    *r = s;
    *f = true;
    return;
  }
  if (s.empty() && !alphabet.empty()) s.assign(1, alphabet[alphabet.size() / 2]);
  if (s.empty()) return;
  if (SearchTitles(*data, alphabet, lcid, s, q, r, f)) return;

  const TitleArray& titles = data->Titles();
  if (p == wordLength && p == 1) {
    *q = data->DefaultIndex();
    *r = titles[*q];
    return;
  }
  if (p == wordLength && p > 1) {
    *q = 0;
    p = 1;
    *f = true;
  }
  // Every shorter prefix in turn; a prefix without a match leaves the last match standing.
  // The inner call ends with found true, so this loop runs over all of them.
  while (p < wordLength && *f) {
    Autocomplete(data, alphabet, lcid, word, p, q, r, f);
    ++p;
  }
  *f = true;
  // An index the caller passed in that no title has counts as none.
  if (*q <= 0 || *q >= data->Count()) *q = data->DefaultIndex();
  *r = titles[*q];
}

std::string TitleListValidityKey(std::u16string_view description,
                                 const std::vector<std::filesystem::path>& files) {
  Ondrix::MD5_CTX context;
  Ondrix::MD5Init(&context);
  const std::string utf8 = Ondrix::Utf16ToUtf8(description);
  Ondrix::MD5Update(&context, reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size());
  for (const auto& file : files) {
    std::string stamp = "\n" + file.string() + "\t";
    struct stat st;
    if (stat(file.c_str(), &st) == 0)
      stamp += std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
               std::to_string(st.st_mtim.tv_nsec);
    else
      stamp += "missing";
    Ondrix::MD5Update(&context, reinterpret_cast<const unsigned char*>(stamp.data()), stamp.size());
  }
  unsigned char digest[16];
  Ondrix::MD5Final(digest, &context);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  for (unsigned char b : digest) {
    key += kHex[b >> 4];
    key += kHex[b & 0xF];
  }
  return key;
}

std::filesystem::path TitleListCachePath(const std::filesystem::path& localDataFolder,
                                         std::u16string_view profileId) {
  if (!IsValidProfileId(profileId) || localDataFolder.empty()) return {};
  return localDataFolder / (Ondrix::Utf16ToUtf8(profileId) + ".oxc");
}

uint64_t TitleListCacheChecksum(std::string_view payload) {
  return PayloadChecksum(reinterpret_cast<const unsigned char*>(payload.data()), payload.size());
}

std::string EncodeTitleListCache(std::u16string_view titles, std::string_view validityKey) {
  validityKey = validityKey.substr(0, kMaxKeyBytes);
  // Titles up to the empty one or the end; a last title without its terminator ends there.
  std::vector<uint32_t> offsets;
  size_t pos = 0;
  constexpr size_t kMaxUnits = UINT32_MAX - 1;
  while (pos < titles.size() && titles[pos] != 0 && offsets.size() < INT32_MAX - 1) {
    size_t end = titles.find(u'\0', pos);
    if (end == std::u16string_view::npos) end = titles.size();
    if (end + 2 > kMaxUnits) break;
    offsets.push_back(static_cast<uint32_t>(pos));
    pos = end + 1;
  }
  const size_t textUnits = std::min(pos, titles.size());  // the titles as stored, each ended
  const size_t units = (offsets.empty() ? 0 : pos) + 1;
  offsets.push_back(static_cast<uint32_t>(units - 1));
  std::string file(kCacheMagic, sizeof kCacheMagic);
  PutU32(&file, kCacheVersion);
  PutU32(&file, static_cast<uint32_t>(validityKey.size()));
  file.append(validityKey);
  PutU32(&file, static_cast<uint32_t>(offsets.size() - 1));
  PutU32(&file, static_cast<uint32_t>(units));
  const size_t checksumAt = file.size();
  PutU64(&file, 0);
  file.append((kPayloadAlignment - file.size() % kPayloadAlignment) % kPayloadAlignment, '\0');
  // The payload is written in place: no second copy of many megabytes.
  const size_t payloadAt = file.size();
  const size_t payloadBytes = offsets.size() * 4 + units * 2;
  file.resize(payloadAt + payloadBytes, '\0');
  auto* out = reinterpret_cast<unsigned char*>(file.data() + payloadAt);
  for (size_t i = 0; i < offsets.size(); ++i)
    for (int b = 0; b < 4; ++b) out[4 * i + b] = static_cast<unsigned char>(offsets[i] >> (8 * b));
  // Units past the given text (a missing last terminator, the closing empty title) stay 0.
  unsigned char* text = out + offsets.size() * 4;
  if (units > 1)
    for (size_t i = 0; i < textUnits; ++i) {
      text[2 * i] = static_cast<unsigned char>(titles[i] & 0xFF);
      text[2 * i + 1] = static_cast<unsigned char>(titles[i] >> 8);
    }
  ScrambleInPlace(out, payloadBytes);
  std::string checksum;
  PutU64(&checksum, PayloadChecksum(out, payloadBytes));
  file.replace(checksumAt, checksum.size(), checksum);
  return file;
}

namespace {

// Consumes the header from bytes; false when its magic, version or key does not match.
bool TakeCacheHeader(std::string_view* bytes, std::string_view validityKey,
                     uint32_t* payloadBytes) {
  validityKey = validityKey.substr(0, kMaxKeyBytes);
  if (bytes->substr(0, sizeof kCacheMagic) != std::string_view(kCacheMagic, sizeof kCacheMagic))
    return false;
  bytes->remove_prefix(sizeof kCacheMagic);
  uint32_t version = 0;
  uint32_t keyBytes = 0;
  if (!GetU32(bytes, &version) || version != kLegacyCacheVersion || !GetU32(bytes, &keyBytes) ||
      keyBytes != validityKey.size() || bytes->substr(0, keyBytes) != validityKey)
    return false;
  bytes->remove_prefix(keyBytes);
  return GetU32(bytes, payloadBytes) && *payloadBytes % 2 == 0 && *payloadBytes >= 2;
}

// Puts an unscrambled payload in native order; false unless it ends with the list's empty title.
bool FinishPayload(std::u16string* text) {
  ToLittleEndian(text);
  return text->back() == 0;
}

// A fresh buffer of many megabytes faults in page by page, which costs more than filling it;
// in huge pages it takes a few hundred faults instead of tens of thousands.
void AdviseHugePages(void* buffer, size_t bytes) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<uintptr_t>(buffer) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<uintptr_t>(buffer) + bytes) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

bool PreadAll(int fd, char* out, size_t count, off_t offset) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = pread(fd, out + done, count - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads a scrambled payload and unscrambles it a chunk at a time, while the chunk is still in
// the processor's cache, instead of in a second pass over many megabytes.
bool ReadPayload(int fd, unsigned char* out, size_t count, off_t offset) {
  constexpr size_t kChunkBytes = size_t{256} << 10;  // a multiple of the mask's 256-byte blocks
  for (size_t done = 0; done < count; done += kChunkBytes) {
    const size_t chunk = std::min(kChunkBytes, count - done);
    if (!PreadAll(fd, reinterpret_cast<char*>(out + done), chunk,
                  offset + static_cast<off_t>(done)))
      return false;
    ScrambleInPlace(out + done, chunk, done);
  }
  return true;
}

}  // namespace

bool DecodeTitleListCache(std::string_view bytes, std::string_view validityKey,
                          std::u16string* titles) {
  uint32_t payloadBytes = 0;
  if (!TakeCacheHeader(&bytes, validityKey, &payloadBytes) || payloadBytes != bytes.size())
    return false;
  std::u16string text(payloadBytes / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), payloadBytes);
  ScrambleInPlace(reinterpret_cast<unsigned char*>(text.data()), payloadBytes);
  if (!FinishPayload(&text)) return false;
  *titles = std::move(text);
  return true;
}

bool ReadTitleListCache(const std::filesystem::path& path, std::string_view validityKey,
                        std::u16string* titles) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  // Not const: the text is moved out below, never copied.
  auto text = [&]() -> std::optional<std::u16string> {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<uint64_t>(st.st_size) > kMaxTitleListCacheBytes)
      return std::nullopt;
    const auto fileBytes = static_cast<size_t>(st.st_size);
    std::string head(std::min(fileBytes, kMaxCacheHeaderBytes), '\0');
    if (!PreadAll(fd, head.data(), head.size(), 0)) return std::nullopt;
    std::string_view rest = head;
    uint32_t payloadBytes = 0;
    if (!TakeCacheHeader(&rest, validityKey, &payloadBytes)) return std::nullopt;
    const size_t headerBytes = head.size() - rest.size();
    if (headerBytes + payloadBytes != fileBytes) return std::nullopt;
    // Read straight into the list's own text: no second copy of a file of many megabytes.
    std::u16string payload;
    payload.reserve(payloadBytes / 2);
    AdviseHugePages(payload.data(), payloadBytes);
    payload.resize(payloadBytes / 2);
    if (!ReadPayload(fd, reinterpret_cast<unsigned char*>(payload.data()), payloadBytes,
                     static_cast<off_t>(headerBytes)) ||
        !FinishPayload(&payload))
      return std::nullopt;
    return payload;
  }();
  close(fd);
  if (!text) return false;
  *titles = std::move(*text);
  return true;
}

namespace {

char16_t KeyLetter(std::u16string_view alphabet) {
  return alphabet.empty() ? u'\0' : alphabet[alphabet.size() / 2];
}

// A valid cache of the current format, mapped; or one of the first format, then *rewrite.
std::shared_ptr<const CAutocompleteData> FromCache(const std::filesystem::path& cache,
                                                   const TitleListInputs& inputs, bool* rewrite) {
  *rewrite = false;
  if (cache.empty()) return nullptr;
  const std::string& key = inputs.validityKey;
  const char16_t letter = KeyLetter(inputs.alphabet);
  if (auto data = CAutocompleteData::MapCacheFile(cache, key, letter, inputs.lcid)) return data;
  std::u16string text;
  if (!ReadTitleListCache(cache, key, &text)) return nullptr;
  *rewrite = true;
  return CAutocompleteData::FromCacheBytes(EncodeTitleListCache(text, key), key, letter,
                                           inputs.lcid);
}

// The list exported from source; null on failure. A profile without titles has an empty
// list, which autocomplete answers with the word.
std::shared_ptr<const CAutocompleteData> ExportList(TitleSource* source, const std::string& key,
                                                    char16_t letter, LCID lcid) {
  std::u16string exported;
  if (!source || !source->GetTitles(&exported)) return nullptr;
  return CAutocompleteData::FromCacheBytes(EncodeTitleListCache(exported, key), key, letter, lcid);
}

bool WriteCache(const std::filesystem::path& cache, const CAutocompleteData& data) {
  std::string error;
  return cache.empty() ||
         Ondrix::ReplaceFileAtomically(cache, data.CacheBytes(), &error, kCacheFileMode);
}

}  // namespace

struct TitleList::Export {
  std::mutex mutex;
  bool done = false;
  std::shared_ptr<const CAutocompleteData> data;  // null when the export failed
  bool writeFailed = false;
  std::string validityKey;
  bool outdated = false;  // marked stale while under way: engine thread only
};

TitleList::~TitleList() {
  if (thread_.joinable()) thread_.join();
}

void TitleList::Take() const {
  thread_.join();
  if (export_->data) {
    data_ = export_->data;
    if (!export_->outdated) stale_ = false;
  } else {
    LogEvent(kTitleListCom);
  }
  if (export_->writeFailed) LogEvent(kTitleListIo);
  export_.reset();
}

void TitleList::Poll() const {
  if (export_ && !IsExporting()) Take();
}

void TitleList::FinishExport() {
  if (export_) Take();
}

bool TitleList::IsExporting() const {
  if (!export_) return false;
  const std::lock_guard<std::mutex> lock(export_->mutex);
  return !export_->done;
}

bool TitleList::IsStale() const {
  Poll();
  return stale_;
}

std::shared_ptr<const CAutocompleteData> TitleList::Current() const {
  Poll();
  return data_;
}

void TitleList::Load(bool force, const TitleListInputs& inputs) {
  Poll();
  if (export_) {
    if (!force) return;
    // Forced: the export under way is waited for; its cache then serves when nothing changed.
    FinishExport();
  }
  if (!force && data_) return;
  const std::filesystem::path cache = TitleListCachePath(inputs.localDataFolder, inputs.profileId);
  // The validity key covers everything the list is made of, so a cache that matches it serves
  // whether or not the list was marked stale.
  bool write = false;
  std::shared_ptr<const CAutocompleteData> data = FromCache(cache, inputs, &write);
  if (!data) {
    data = ExportList(inputs.source, inputs.validityKey, KeyLetter(inputs.alphabet), inputs.lcid);
    if (!data) {
      LogEvent(kTitleListCom);
      return;
    }
    write = true;
  }
  if (write && !WriteCache(cache, *data)) LogEvent(kTitleListIo);
  data_ = std::move(data);
  stale_ = false;
}

void TitleList::Start(bool force, const TitleListInputs& inputs) {
  Poll();
  // An export of the same list under way goes on; one of another is waited for.
  if (export_ && (!force || export_->validityKey == inputs.validityKey)) return;
  FinishExport();
  if (!force && data_) return;
  const std::filesystem::path cache = TitleListCachePath(inputs.localDataFolder, inputs.profileId);
  if (cache.empty() || !inputs.exportSource) return Load(force, inputs);
  bool write = false;
  if (std::shared_ptr<const CAutocompleteData> data = FromCache(cache, inputs, &write)) {
    if (write && !WriteCache(cache, *data)) LogEvent(kTitleListIo);
    data_ = std::move(data);
    stale_ = false;
    return;
  }
  auto state = std::make_shared<Export>();
  state->validityKey = inputs.validityKey;
  export_ = state;
  thread_ = std::thread([state, make = inputs.exportSource, cache, key = inputs.validityKey,
                         letter = KeyLetter(inputs.alphabet), lcid = inputs.lcid] {
    std::shared_ptr<const CAutocompleteData> data;
    bool writeFailed = false;
    try {
      if (std::unique_ptr<TitleSource> source = make()) {
        data = ExportList(source.get(), key, letter, lcid);
        writeFailed = data && !WriteCache(cache, *data);
      }
    } catch (const std::exception&) {
      data.reset();  // no memory for the list: it fails as a failed export does
    }
    const std::lock_guard<std::mutex> lock(state->mutex);
    state->data = std::move(data);
    state->writeFailed = writeFailed;
    state->done = true;
  });
}

namespace {

// Titles asked per window: what begins with a query lies at the start of its window, and a
// match is found among the first few.
constexpr int32_t kWindowTitles = 256;
// The titles the profile gives before the first that begins with the query, at most.
constexpr int32_t kWindowContext = 5;

// Proposals from windows of a profile's title list, the same as the whole list would give
// except for the index, which is not known (-1), and 0 only for the list's first title.
class WindowedProposals {
 public:
  WindowedProposals(TitleSource& source, std::u16string_view alphabet, LCID lcid)
      : source_(source), alphabet_(alphabet), lcid_(lcid) {}

  void Complete(std::u16string_view word, int32_t prefixLength, int32_t* q, std::u16string* r,
                bool* f) {
    const int32_t wordLength = static_cast<int32_t>(std::min<size_t>(word.size(), INT32_MAX));
    const int32_t p = std::clamp(prefixLength, 0, wordLength);
    std::u16string s(TrimQuery(word.substr(0, static_cast<size_t>(p))));
    std::u16string first;
    if (!source_.GetWindow(u"", 1, &first)) return;
    if (first.empty() || first[0] == 0) {
      *q = 0;
      *r = s;
      *f = true;
      return;
    }
    if (s.empty() && !alphabet_.empty()) s.assign(1, alphabet_[alphabet_.size() / 2]);
    if (s.empty()) return;
    bool listStart = false;
    if (Search(s, r, &listStart)) {
      *q = listStart ? 0 : -1;
      *f = true;
      return;
    }
    *f = false;
    *q = -1;
    if (p == wordLength && p == 1) {
      *r = DefaultTitle();
      return;
    }
    // The longest shorter prefix that matches; a match at the list's first title counts as none.
    std::u16string title;
    bool matched = false;
    for (int32_t shorter = p == wordLength ? 1 : wordLength; shorter < wordLength; ++shorter) {
      const std::u16string prefix(TrimQuery(word.substr(0, static_cast<size_t>(shorter))));
      std::u16string candidate;
      if (Search(prefix, &candidate, &listStart)) {
        matched = !listStart;
        title = std::move(candidate);
      }
    }
    *f = true;
    *r = matched ? title : DefaultTitle();
  }

 private:
  std::shared_ptr<const CAutocompleteData> Window(std::u16string_view start) {
    std::u16string text;
    if (!source_.GetWindow(start, kWindowTitles, &text)) text.clear();
    return CAutocompleteData::Build(KeyLetter(alphabet_), lcid_, text);
  }

  // Steps 1 to 6 of autocomplete in the window of s; *listStart when the match is the list's
  // first title (the window then holds every title before the first that begins with s).
  bool Search(std::u16string_view s, std::u16string* title, bool* listStart) {
    const auto window = Window(s);
    int32_t at = 0;
    bool found = false;
    if (window->Count() == 0 || !SearchTitles(*window, alphabet_, lcid_, s, &at, title, &found))
      return false;
    *listStart = false;
    if (at == 0) {
      int32_t before = 0;
      std::u16string buffer;
      while (before < window->Count() &&
             Compare(lcid_, 0, window->Titles().View(before, &buffer), s) == Ondrix::CSTR_LESS_THAN)
        ++before;
      *listStart = before < kWindowContext;
    }
    return true;
  }

  // The first title under the alphabet's middle letter, from its window; the list's first
  // title when none begins with the letter.
  std::u16string DefaultTitle() {
    auto window = Window(std::u16string(1, KeyLetter(alphabet_)));
    if (window->Count() == 0) window = Window(u"");
    return window->Count() == 0 ? std::u16string() : window->Titles()[window->DefaultIndex()];
  }

  TitleSource& source_;
  std::u16string_view alphabet_;
  LCID lcid_;
};

}  // namespace

void TitleList::Autocomplete(const TitleListInputs& inputs, std::u16string_view word,
                             int32_t prefixLength, int32_t* index, std::u16string* result,
                             bool* found) const {
  Poll();
  if (!data_ && export_ && inputs.source) {
    WindowedProposals(*inputs.source, inputs.alphabet, inputs.lcid)
        .Complete(word, prefixLength, index, result, found);
    return;
  }
  Lexiscope::Autocomplete(data_.get(), inputs.alphabet, inputs.lcid, word, prefixLength, index,
                          result, found);
}

void TitleList::MarkStale() {
  stale_ = true;
  if (export_) export_->outdated = true;
}

}  // namespace Lexiscope
