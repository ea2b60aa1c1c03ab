#include "flexana/outside/fslinget/fslinget_lexicon.h"

#include "platform/locale.h"

namespace Ondrix::Fslinget {
namespace {

constexpr size_t kFields = 5;
constexpr char16_t kReplacement = 0xFFFD;

}  // namespace

bool ParseLexicon(std::string_view text, std::vector<LexiconLine>* lines, std::string* error) {
  lines->clear();
  size_t number = 0;
  const auto fail = [&](std::string_view reason) {
    *error = "fslinget.lex:" + std::to_string(number) + ": " + std::string(reason);
    return false;
  };
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::u16string wide = Utf8ToUtf16(line);
    if (wide.find(kReplacement) != std::u16string::npos ||
        wide.find(u'\0') != std::u16string::npos) {
      return fail("not UTF-8 text");
    }
    std::vector<std::u16string> fields;
    size_t start = 0;
    for (;;) {
      const size_t tab = wide.find(u'\t', start);
      fields.push_back(wide.substr(start, tab - start));
      if (tab == std::u16string::npos) break;
      start = tab + 1;
    }
    if (fields.size() != kFields) return fail("expected 5 TAB-separated fields");
    LexiconLine entry{fields[0], fields[1], fields[2], fields[3], fields[4]};
    if (entry.lemma.empty()) return fail("empty lemma");
    if (entry.partOfSpeech.size() != 1 ||
        kPartsOfSpeech.find(entry.partOfSpeech[0]) == std::u16string_view::npos) {
      return fail("unknown part of speech");
    }
    if (entry.stem.empty()) return fail("empty stem");
    if (entry.ending.empty()) return fail("empty ending (\"0\" for none)");
    lines->push_back(std::move(entry));
  }
  return true;
}

}  // namespace Ondrix::Fslinget
