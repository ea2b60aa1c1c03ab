#include "platform/locale.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Ondrix {

namespace {

constexpr LanguageInfo kLanguages[] = {
    {1031, "de_DE", u"German", 1252},     {1033, "en_US", u"English", 1252},
    {1036, "fr_FR", u"French", 1252},     {1049, "ru_RU", u"Russian", 1251},
    {1061, "et_EE", u"Estonian", 1257},   {1062, "lv_LV", u"Latvian", 1257},
    {1063, "lt_LT", u"Lithuanian", 1257},
};

constexpr char16_t kReplacementChar = 0xFFFD;
constexpr char kUnmappableByte = '?';

// ---- Single-byte code pages ----
//
// Each code page is read from ICU once into a decode table and its reverse, so that a
// conversion is one table look-up per character with no converter state and no locking.
// Windows' "best-fit" mappings (e.g. U+0101 to 'a' in windows-1252) cannot be reproduced
// exactly, so only the code page's own characters convert; every other code point becomes
// '?'. Bytes that ICU leaves undefined decode to U+FFFD.
class CodePageTable {
 public:
  explicit CodePageTable(const char* icuName) {
    decode_.fill(kReplacementChar);
    pageOf_.fill(0);
    pages_.emplace_back();  // page 0: nothing maps
    pages_[0].fill(0);

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> cnv(ucnv_open(icuName, &status),
                                                           &ucnv_close);
    if (U_FAILURE(status)) return;
    ucnv_setToUCallBack(cnv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return;
    for (unsigned byte = 0; byte < 256; ++byte) {
      const char in = static_cast<char>(byte);
      UChar unit[2];
      UErrorCode err = U_ZERO_ERROR;
      ucnv_reset(cnv.get());
      const int32_t n = ucnv_toUChars(cnv.get(), unit, 2, &in, 1, &err);
      if (U_FAILURE(err) || n != 1) continue;
      decode_[byte] = unit[0];
      AddEncoding(unit[0], static_cast<uint8_t>(byte));
    }
    valid_ = true;
  }

  bool Valid() const { return valid_; }
  char16_t Decode(uint8_t byte) const { return decode_[byte]; }
  // 0 for an unmappable unit (only U+0000 maps to byte 0).
  uint8_t Encode(char16_t unit) const { return pages_[pageOf_[unit >> 8]][unit & 0xFF]; }

 private:
  void AddEncoding(char16_t unit, uint8_t byte) {
    uint16_t& page = pageOf_[unit >> 8];
    if (page == 0) {
      page = static_cast<uint16_t>(pages_.size());
      pages_.emplace_back();
      pages_.back().fill(0);
    }
    pages_[page][unit & 0xFF] = byte;
  }

  bool valid_ = false;
  std::array<char16_t, 256> decode_;
  // Two-level reverse map: the high byte of a unit selects one of the pages of 256 bytes
  // (index 0: the empty page), so only the blocks the code page uses take memory.
  std::array<uint16_t, 256> pageOf_;
  std::vector<std::array<uint8_t, 256>> pages_;
};

const CodePageTable* TableFor(UINT codePage) {
  const CodePageTable* table = nullptr;
  switch (codePage) {
    case CP_ACP:
    case 1252: {
      static const CodePageTable t("windows-1252");
      table = &t;
      break;
    }
    case 1251: {
      static const CodePageTable t("windows-1251");
      table = &t;
      break;
    }
    case 1257: {
      static const CodePageTable t("windows-1257");
      table = &t;
      break;
    }
    default:
      return nullptr;
  }
  return table->Valid() ? table : nullptr;
}

// ---- UTF-8 / UTF-16 ----

// ICU takes int32_t lengths; longer text is converted in pieces cut between code points,
// small enough that even the UTF-8 form of a piece (3 bytes per unit) fits.
constexpr size_t kMaxIcuPiece = size_t{1} << 29;

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Cuts before a lead byte when the cut would fall inside a well-formed sequence (at most three
// continuation bytes follow a lead).
size_t Utf8PieceLength(std::string_view in) {
  if (in.size() <= kMaxIcuPiece) return in.size();
  size_t n = kMaxIcuPiece;
  for (int back = 0; back < 3 && IsUtf8Continuation(in[n]); ++back) --n;
  return n;
}

size_t Utf16PieceLength(std::u16string_view in) {
  if (in.size() <= kMaxIcuPiece) return in.size();
  return U16_IS_LEAD(in[kMaxIcuPiece - 1]) ? kMaxIcuPiece - 1 : kMaxIcuPiece;
}

// ---- Collation ----

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

constexpr DWORD kKnownCompareFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE;

CollatorPtr OpenCollator(const char* locale, DWORD flags) {
  UErrorCode status = U_ZERO_ERROR;
  CollatorPtr c(ucol_open(locale, &status));
  if (U_FAILURE(status)) return nullptr;
  UColAttributeValue strength = UCOL_TERTIARY;
  bool caseLevel = false;
  if (flags & NORM_IGNORENONSPACE) {
    strength = UCOL_PRIMARY;
    // Accents ignored but case still counting is ICU's primary strength plus the case level.
    caseLevel = !(flags & NORM_IGNORECASE);
  } else if (flags & NORM_IGNORECASE) {
    strength = UCOL_SECONDARY;
  }
  ucol_setStrength(c.get(), strength);
  ucol_setAttribute(c.get(), UCOL_CASE_LEVEL, caseLevel ? UCOL_ON : UCOL_OFF, &status);
  // Precomposed and decomposed forms of a letter compare equal, as on Windows.
  ucol_setAttribute(c.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
  if (U_FAILURE(status)) return nullptr;
  return c;
}

// Collators are not thread-safe to share, so each thread keeps its own, one per language and
// flag set. Unknown languages share the root collator's entry, which keeps the cache bounded.
UCollator* CollatorFor(LCID lcid, DWORD flags) {
  thread_local std::unordered_map<uint64_t, CollatorPtr> cache;
  const LanguageInfo* lang = FindLanguage(lcid);
  const uint64_t key = (uint64_t{lang ? lcid : 0} << 32) | flags;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.get();
  CollatorPtr c = OpenCollator(lang ? lang->locale : "", flags);
  if (!c) return nullptr;
  return cache.emplace(key, std::move(c)).first->second.get();
}

// ---- Case ----

char16_t MapUnit(char16_t c, UChar32 (*map)(UChar32)) {
  if (U16_IS_SURROGATE(c)) return c;
  const UChar32 mapped = map(c);
  return U_IS_BMP(mapped) ? static_cast<char16_t>(mapped) : c;
}

std::u16string MapText(std::u16string_view text, UChar32 (*map)(UChar32)) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    if (!U_IS_SURROGATE(c)) c = map(c);
    if (U_IS_BMP(c)) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      out.push_back(U16_LEAD(c));
      out.push_back(U16_TRAIL(c));
    }
  }
  return out;
}

}  // namespace

const LanguageInfo* FindLanguage(LCID lcid) {
  for (const LanguageInfo& lang : kLanguages) {
    if (lang.lcid == lcid) return &lang;
  }
  return nullptr;
}

UINT AnsiCodePageOf(LCID lcid) {
  const LanguageInfo* lang = FindLanguage(lcid);
  return lang ? lang->ansiCodePage : 0;
}

bool ToCodePage(UINT codePage, std::u16string_view in, std::string* out) {
  const CodePageTable* table = TableFor(codePage);
  if (!table) return false;
  out->resize(in.size());  // never more bytes than units
  char* dest = out->data();
  size_t n = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    const char16_t c = in[i];
    const uint8_t byte = table->Encode(c);
    if (byte != 0 || c == 0) {
      dest[n++] = static_cast<char>(byte);
      continue;
    }
    if (U16_IS_LEAD(c) && i + 1 < in.size() && U16_IS_TRAIL(in[i + 1])) ++i;
    dest[n++] = kUnmappableByte;
  }
  out->resize(n);
  return true;
}

bool FromCodePage(UINT codePage, std::string_view in, std::u16string* out) {
  const CodePageTable* table = TableFor(codePage);
  if (!table) return false;
  out->resize(in.size());
  char16_t* dest = out->data();
  for (size_t i = 0; i < in.size(); ++i) dest[i] = table->Decode(static_cast<uint8_t>(in[i]));
  return true;
}

std::u16string Utf8ToUtf16(std::string_view in) {
  std::u16string out(in.size(), u'\0');  // never more units than bytes
  size_t written = 0;
  while (!in.empty()) {
    const size_t piece = Utf8PieceLength(in);
    int32_t produced = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data() + written),
                         static_cast<int32_t>(out.size() - written), &produced, in.data(),
                         static_cast<int32_t>(piece), kReplacementChar, nullptr, &status);
    if (U_FAILURE(status)) break;
    written += static_cast<size_t>(produced);
    in.remove_prefix(piece);
  }
  out.resize(written);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view in) {
  constexpr size_t kMaxBytesPerUnit = 3;
  std::string out(in.size() * kMaxBytesPerUnit, '\0');
  size_t written = 0;
  while (!in.empty()) {
    const size_t piece = Utf16PieceLength(in);
    int32_t produced = 0;
    UErrorCode status = U_ZERO_ERROR;
    const size_t room = std::min(out.size() - written, size_t{INT32_MAX});
    u_strToUTF8WithSub(out.data() + written, static_cast<int32_t>(room), &produced,
                       reinterpret_cast<const UChar*>(in.data()), static_cast<int32_t>(piece),
                       kReplacementChar, nullptr, &status);
    if (U_FAILURE(status)) break;
    written += static_cast<size_t>(produced);
    in.remove_prefix(piece);
  }
  out.resize(written);
  return out;
}

int CompareStringLang(LCID lcid, DWORD flags, std::u16string_view a, std::u16string_view b) {
  if (flags & ~kKnownCompareFlags) return 0;
  if (a.size() > INT32_MAX || b.size() > INT32_MAX) return 0;
  UCollator* collator = CollatorFor(lcid, flags);
  if (!collator) return 0;
  const UCollationResult r = ucol_strcoll(
      collator, reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
      reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()));
  return r == UCOL_LESS ? CSTR_LESS_THAN : r == UCOL_EQUAL ? CSTR_EQUAL : CSTR_GREATER_THAN;
}

bool CollationSortKey(LCID lcid, DWORD flags, std::u16string_view text, std::string* key) {
  if (flags & ~kKnownCompareFlags) return false;
  if (text.size() > INT32_MAX) return false;
  UCollator* collator = CollatorFor(lcid, flags);
  if (!collator) return false;
  const auto* units = reinterpret_cast<const UChar*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  // A key is rarely longer than a few bytes per unit; ask again when it is.
  constexpr size_t kFirstGuessPerUnit = 4;
  key->resize(text.size() * kFirstGuessPerUnit + 16);
  for (;;) {
    const int32_t needed =
        ucol_getSortKey(collator, units, length, reinterpret_cast<uint8_t*>(key->data()),
                        static_cast<int32_t>(std::min<size_t>(key->size(), INT32_MAX)));
    if (needed <= 0) return false;
    if (static_cast<size_t>(needed) <= key->size()) {
      key->resize(static_cast<size_t>(needed) - 1);  // without the terminating zero byte
      return true;
    }
    key->resize(static_cast<size_t>(needed));
  }
}

bool IsLetter(char32_t c) { return u_isalpha(static_cast<UChar32>(c)) != 0; }

char16_t ToLowerChar(char16_t c) { return MapUnit(c, &u_tolower); }
char16_t ToUpperChar(char16_t c) { return MapUnit(c, &u_toupper); }
std::u16string ToLowerText(std::u16string_view text) { return MapText(text, &u_tolower); }
std::u16string ToUpperText(std::u16string_view text) { return MapText(text, &u_toupper); }

}  // namespace Ondrix
