#include "flexana/outside/morphrus/morphrus_lexicon.h"

#include <charconv>

#include "flexana/outside/data_lines.h"
#include "platform/locale.h"

namespace Ondrix::Morphrus {
namespace {

constexpr size_t kFields = 7;
constexpr unsigned kMaxClass = 63;
constexpr uint8_t kFlagBit = 0x40;

template <typename T>
bool ParseNumber(std::string_view text, T max, T* value) {
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    base = 16;
  }
  unsigned long long parsed = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed, base);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || parsed > max) {
    return false;
  }
  *value = static_cast<T>(parsed);
  return true;
}

// The UTF-8 text in code page 1251; false when a character is not in it.
bool To1251(std::string_view utf8, std::string* bytes) {
  const std::u16string wide = Utf8ToUtf16(utf8);
  if (wide.find(u'\uFFFD') != std::u16string::npos || wide.find(u'?') != std::u16string::npos) {
    return false;
  }
  ToCodePage(1251, wide, bytes);
  return bytes->find('?') == std::string::npos && bytes->find('\0') == std::string::npos;
}

}  // namespace

std::string LowerCase1251(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDF)) {
      c = static_cast<char>(byte + 0x20);
    } else if (byte == 0xA8) {
      c = static_cast<char>(0xB8);
    }
  }
  return lower;
}

bool ParseLexicon(std::string_view text, std::vector<FormLine>* lines, std::string* error) {
  lines->clear();
  return Outside::ForEachDataLine(text, [&](size_t number, std::string_view line) {
    const auto fail = [&](std::string_view reason) {
      *error = "morphrus.lex:" + std::to_string(number) + ": " + std::string(reason);
      return false;
    };
    const auto fields = Outside::SplitAtTabs(line);
    if (fields.size() != kFields) return fail("expected 7 TAB-separated fields");
    FormLine entry;
    if (!ParseNumber<uint32_t>(fields[0], UINT32_MAX, &entry.lexemeId)) {
      return fail("bad lexeme id");
    }
    if (fields[1].empty() || !To1251(fields[1], &entry.lemma)) return fail("bad lemma");
    if (fields[2].empty() || !To1251(fields[2], &entry.form)) return fail("bad form");
    unsigned wordClass = 0;
    if (fields[3] == "-") {
      entry.hasGrammar = false;
    } else if (!ParseNumber<unsigned>(fields[3], kMaxClass, &wordClass)) {
      return fail("the class must be 0 to 63 or -");
    }
    unsigned flag = 0;
    if (!ParseNumber<unsigned>(fields[4], 1, &flag)) return fail("the flag must be 0 or 1");
    entry.classAndFlag = static_cast<uint8_t>(wordClass | (flag ? kFlagBit : 0));
    if (!ParseNumber<uint16_t>(fields[5], UINT16_MAX, &entry.info)) return fail("bad info");
    unsigned mark = 0;
    if (!ParseNumber<unsigned>(fields[6], 2, &mark)) return fail("the mark must be 0, 1 or 2");
    entry.mark25 = static_cast<uint8_t>(mark);
    lines->push_back(std::move(entry));
    return true;
  });
}

}  // namespace Ondrix::Morphrus
