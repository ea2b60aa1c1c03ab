#include "grammar/engine/host_text.h"

#include <array>
#include <cstring>

#include "platform/locale.h"

namespace Ondrix::Grammar {

namespace {

constexpr unsigned kCodePage = 1257;
constexpr char16_t kUndefined = 0xFFFD;  // what the code page gives for an undefined byte
// Undefined byte b stands for U+F700 + b inside the library: like U+FFFD it is no letter,
// digit, space or punctuation mark, so the checks see it as they saw the replacement.
constexpr char16_t kUndefinedByteBase = 0xF700;

// Byte → UTF-16 unit; a host walks a paragraph sentence by sentence and each check converts
// the rest of it, so this is one look-up per byte.
const std::array<char16_t, 256>& DecodeTable() {
  static const std::array<char16_t, 256> table = [] {
    std::string bytes(256, '\0');
    for (size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<char>(b);
    std::u16string units;
    FromCodePage(kCodePage, bytes, &units);
    std::array<char16_t, 256> decoded{};
    for (size_t b = 0; b < decoded.size(); ++b) {
      decoded[b] =
          units[b] == kUndefined ? static_cast<char16_t>(kUndefinedByteBase + b) : units[b];
    }
    return decoded;
  }();
  return table;
}

}  // namespace

std::u16string FromHostText(std::string_view bytes) {
  const auto& table = DecodeTable();
  std::u16string text(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) text[i] = table[static_cast<unsigned char>(bytes[i])];
  return text;
}

std::u16string CHostTextDecoder::Decode(std::string_view bytes) {
  if (bytes.size() <= bytes_.size() &&
      std::memcmp(bytes_.data() + bytes_.size() - bytes.size(), bytes.data(), bytes.size()) == 0) {
    return text_.substr(text_.size() - bytes.size());
  }
  bytes_.assign(bytes);
  text_ = FromHostText(bytes);
  return text_;
}

std::string ToHostText(std::u16string_view text) {
  std::u16string units(text);
  for (char16_t& c : units) {
    if (c >= 0xD800 && c <= 0xDFFF) c = kUndefined;  // not in the code page, so it becomes '?'
  }
  std::string bytes;
  ToCodePage(kCodePage, units, &bytes);
  const auto& table = DecodeTable();
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t c = units[i];
    if (c >= kUndefinedByteBase && c <= kUndefinedByteBase + 0xFF &&
        table[c - kUndefinedByteBase] == c) {
      bytes[i] = static_cast<char>(c - kUndefinedByteBase);
    }
  }
  return bytes;
}

}  // namespace Ondrix::Grammar
