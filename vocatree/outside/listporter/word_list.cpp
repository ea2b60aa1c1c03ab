#include "vocatree/outside/listporter/word_list.h"

#include <utf8.h>

#include "platform/locale.h"
#include "wordhold/user_csv.h"

namespace Listporter {

namespace {

constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kNul = u'\0';
constexpr std::u16string_view kWhiteSpace = u" \t\r\v\f\u00A0";
// What the standard CSV line adds after the word: empty translation and comment.
constexpr std::u16string_view kEmptyFields = u";;";

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// UTF-16LE bytes after the byte-order mark; false for an odd byte count or a lone surrogate.
bool DecodeUtf16Le(std::string_view bytes, std::u16string* text) {
  if (bytes.size() % 2 != 0) return false;
  text->resize(bytes.size() / 2);
  for (size_t i = 0; i < text->size(); ++i) {
    (*text)[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  for (size_t i = 0; i < text->size(); ++i) {
    const char16_t c = (*text)[i];
    if (IsHighSurrogate(c) && i + 1 < text->size() && IsLowSurrogate((*text)[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      return false;
    }
  }
  return true;
}

bool Decode(std::string_view list, std::u16string* text) {
  if (list.starts_with(kUtf16LeBom)) return DecodeUtf16Le(list.substr(kUtf16LeBom.size()), text);
  if (list.starts_with(Ondrix::kUtf8Bom)) list.remove_prefix(Ondrix::kUtf8Bom.size());
  // Any other byte-order mark is ill-formed UTF-8 and fails here.
  if (!utf8::is_valid(list.begin(), list.end())) return false;
  *text = Ondrix::Utf8ToUtf16(list);
  return true;
}

std::u16string_view Trimmed(std::u16string_view line) {
  const size_t first = line.find_first_not_of(kWhiteSpace);
  if (first == std::u16string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(kWhiteSpace) - first + 1);
}

}  // namespace

bool WordListToCsv(std::string_view list, std::string* csv) {
  std::u16string text;
  if (!Decode(list, &text) || text.find(kNul) != std::u16string::npos) return false;

  std::string out(Ondrix::kUtf8Bom);
  out += Ondrix::kCsvHeader;
  out += "\r\n";
  std::u16string_view rest = text;
  while (!rest.empty()) {
    const size_t end = rest.find(kLineFeed);
    const std::u16string_view word = Trimmed(rest.substr(0, end));
    rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
    if (word.empty()) continue;
    std::u16string line = Ondrix::QuoteCsvField(word, Ondrix::kStandardSeparator);
    line += kEmptyFields;
    line += kLineFeed;
    Ondrix::AppendWithCrLf(&out, line);
  }
  *csv = std::move(out);
  return true;
}

}  // namespace Listporter
