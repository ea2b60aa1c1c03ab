// Synthesis and form listing of the word-forms engine.
#include <string>
#include <string_view>

#include "common/morph_tag.h"
#include "flexana/base_word_forms.h"
#include "flexana/narrow_text.h"
#include "platform/locale.h"

namespace Ondrix {
namespace {

using NarrowText::ForEachLine;
using NarrowText::TrimWhiteSpace;

constexpr UINT kBalticCodePage = 1257;

// Letters whose tags the engines are not asked for: unknown words, numbers, punctuation.
bool IsSpecialLetter(char letter) {
  return letter == MorphTag::kUnknownWordPos || letter == MorphTag::kNumberPos ||
         letter == MorphTag::kPunctuationPos;
}

// The next word of a line between runs of spaces.
std::string_view NextWord(std::string_view line, size_t* pos) {
  while (*pos < line.size() && line[*pos] == ' ') ++*pos;
  const size_t start = *pos;
  while (*pos < line.size() && line[*pos] != ' ') ++*pos;
  return line.substr(start, *pos - start);
}

// The present stem of the verbs in "-tikt" ("tiek"), and of "patikt" ("tīk"), in code page 1257.
const std::string& PatiktStem() {
  static const std::string stem = [] {
    std::string bytes;
    ToCodePage(kBalticCodePage, u"tīk", &bytes);
    return bytes;
  }();
  return stem;
}

constexpr std::string_view kTiktEnding = "tikt";
constexpr std::string_view kPatiktEnding = "patikt";
constexpr std::string_view kTiktStem = "tiek";

}  // namespace

void CBaseWordForms::ParseLemmaLines(std::u16string_view text) {
  std::string buffer = ToCodePageText(text);
  buffer.push_back('\n');
  ForEachLine(buffer, [this](std::string_view line) {
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return;
    const std::string_view lemma = line.substr(0, space);
    const char letter = space + 1 < line.size() ? line[space + 1] : '\0';
    if (IsSpecialLetter(letter)) {
      std::string tag(MorphTag::kLength, MorphTag::kNotApplicable);
      tag[MorphTag::kPartOfSpeech] = letter;
      results_.Set(FormatFormLine(lemma, lemma, tag), lemma);
    } else if (!AddPropertyLemmaForms(letter, lemma)) {
      GetLemmaForms(letter, lemma);
    }
  });
}

int CBaseWordForms::GetAllForms(std::u16string_view text, std::u16string* out) {
  ClearMaps();
  ParseLemmaLines(text);
  std::string output;
  for (const OrderedStringMap::Entry& entry : results_) output += entry.key;
  ClearMaps();
  *out = FromCodePageText(output);
  return 1;
}

int CBaseWordForms::Synthesize(std::u16string_view text, std::u16string* out) {
  ClearMaps();
  std::string buffer = ToCodePageText(text);
  buffer.push_back('\n');
  std::string output;
  ForEachLine(buffer, [&](std::string_view rawLine) {
    const std::string_view line = TrimWhiteSpace(rawLine);
    size_t pos = 0;
    const std::string_view lemma = NextWord(line, &pos);
    const std::string_view tag = NextWord(line, &pos);
    if (lemma.empty() || tag.size() != MorphTag::kLength) return;
    if (IsSpecialLetter(tag[0])) {
      output.append(lemma).push_back(' ');
      return;
    }
    if (!AddPropertySynthesis(tag, lemma)) {
      std::string engineTag(tag);
      SynthesizeForm(engineTag, lemma);
    }
    output += JoinSynthesizedForms(lemma);
    results_.Clear();
    output.push_back(' ');
  });
  ClearMaps();
  *out = FromCodePageText(TrimWhiteSpace(output));
  return 1;
}

std::string CBaseWordForms::JoinSynthesizedForms(std::string_view lemma) const {
  // Forms of the verbs in "-tikt" with their present stem come first.
  const bool presentFirst = lemma.ends_with(kTiktEnding);
  const bool patikt = lemma.ends_with(kPatiktEnding);
  std::string joined;
  bool first = true;
  for (const OrderedStringMap::Entry& entry : results_) {
    const std::string_view form = entry.key;
    if (first) {
      joined = form;
      first = false;
    } else if (presentFirst && (form.find(kTiktStem) != std::string_view::npos ||
                                (patikt && form.find(PatiktStem()) != std::string_view::npos))) {
      joined.insert(0, "/").insert(0, form);
    } else {
      joined.append("/").append(form);
    }
  }
  return joined;
}

}  // namespace Ondrix
