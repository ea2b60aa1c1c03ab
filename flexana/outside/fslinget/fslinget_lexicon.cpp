#include "flexana/outside/fslinget/fslinget_lexicon.h"

#include "flexana/outside/data_lines.h"
#include "platform/locale.h"

namespace Ondrix::Fslinget {
namespace {

constexpr size_t kFields = 5;
constexpr char16_t kReplacement = 0xFFFD;

}  // namespace

bool ParseLexicon(std::string_view text, std::vector<LexiconLine>* lines, std::string* error) {
  lines->clear();
  return Outside::ForEachDataLine(text, [&](size_t number, std::string_view line) {
    const auto fail = [&](std::string_view reason) {
      *error = "fslinget.lex:" + std::to_string(number) + ": " + std::string(reason);
      return false;
    };
    const std::u16string wide = Utf8ToUtf16(line);
    if (wide.find(kReplacement) != std::u16string::npos ||
        wide.find(u'\0') != std::u16string::npos) {
      return fail("not UTF-8 text");
    }
    const auto fields = Outside::SplitAtTabs(std::u16string_view(wide));
    if (fields.size() != kFields) return fail("expected 5 TAB-separated fields");
    LexiconLine entry{std::u16string(fields[0]), std::u16string(fields[1]),
                      std::u16string(fields[2]), std::u16string(fields[3]),
                      std::u16string(fields[4])};
    if (entry.lemma.empty()) return fail("empty lemma");
    if (entry.partOfSpeech.size() != 1 ||
        kPartsOfSpeech.find(entry.partOfSpeech[0]) == std::u16string_view::npos) {
      return fail("unknown part of speech");
    }
    if (entry.stem.empty()) return fail("empty stem");
    if (entry.ending.empty()) return fail("empty ending (\"0\" for none)");
    lines->push_back(std::move(entry));
    return true;
  });
}

}  // namespace Ondrix::Fslinget
