#include "tools/lexicon-paradigms/word_list.h"

#include <sstream>

#include "platform/locale.h"

namespace Ondrix::LexiconParadigms {

namespace {
// A tag position that the morphology leaves to the lexicon, and the mark of its words there.
constexpr size_t kKnownWordPosition = 25;
constexpr char kKnownWord = 'k';
// The hunspell dictionary's code page (its letters sit where code page 1257 has them).
constexpr unsigned kHunspellCodePage = 1257;

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool ValidTagHead(const std::string& head) {
  return !head.empty() && head.size() <= 28 && head.find_first_of("\t ") == std::string::npos;
}

// One statement; false with a reason.
bool Statement(const std::vector<std::string>& w, WordList* lexicon, std::string* why) {
  const std::string& kind = w[0];
  std::vector<Form> forms;
  if (kind == "nm" || kind == "nf" || kind == "nf2" || kind == "a" || kind == "o" || kind == "c") {
    for (size_t i = 1; i < w.size(); ++i) {
      forms.clear();
      const bool ok = kind[0] == 'n' ? NounForms(w[i], kind[1], &forms, kind == "nf2")
                      : kind == "a"  ? AdjectiveForms(w[i], 'a', '0', &forms)
                                     : AdjectiveForms(w[i], 'm', kind[0], &forms);
      if (!ok) {
        *why = "no paradigm for the ending of " + w[i];
        return false;
      }
      lexicon->Add(w[i], forms);
    }
    return true;
  }
  if (kind == "v") {
    std::vector<Form> participles;
    if (w.size() != 4 || !VerbForms(w[1], w[2], w[3], &forms) ||
        !ParticipleForms(w[1], w[2], w[3], &participles)) {
      *why =
          "a verb needs an infinitive in -ti, a present in -a, -ia, -i or -o and a past in "
          "-o or -ė";
      return false;
    }
    lexicon->Add(w[1], forms);
    // A participle is spelt as many a dictionary adjective or noun ("mokytas", "grotos"):
    // both readings stay.
    lexicon->Add(w[1], participles, WordList::Source::kBesideDictionary);
    return true;
  }
  if (kind == "t") {
    if (w.size() != 27 || !ValidTagHead(w[1]) ||
        !TableForms(w[1], std::vector<std::string>(w.begin() + 3, w.end()), &forms)) {
      *why = "a table needs a tag head, a lemma and 24 forms";
      return false;
    }
    lexicon->Add(w[2], forms);
    return true;
  }
  if (kind == "w" && w.size() >= 3 && ValidTagHead(w[1])) {
    for (size_t i = 2; i < w.size(); ++i) lexicon->Add(w[i], {{w[i], PaddedTag(w[1])}});
    return true;
  }
  if (kind == "x" && w.size() >= 4 && ValidTagHead(w[2])) {
    for (size_t i = 3; i < w.size(); ++i) forms.push_back({w[i], PaddedTag(w[2])});
    lexicon->Add(w[1], forms);
    return true;
  }
  *why = "unknown statement " + kind;
  return false;
}

bool EndsWith(const std::string& text, const char* ending) {
  const std::string e(ending);
  return text.size() > e.size() + 1 && text.compare(text.size() - e.size(), e.size(), e) == 0;
}

bool LowerCaseWord(const std::u16string& word) {
  static const std::u16string kLetters = u"abcdefghijklmnopqrstuvwxyząčęėįšųūž";
  return !word.empty() && word.find_first_not_of(kLetters) == std::u16string::npos;
}

}  // namespace

void WordList::Add(const std::string& lemma, const std::vector<Form>& forms, Source source) {
  for (const Form& f : forms) {
    // The lists decide about the words they hold: a dictionary form that is one of them
    // ("stovi", a verb of the lists, read as an adjective) is left out.
    if (source == Source::kDictionary && listedSurfaces.count(f.surface)) continue;
    if (source == Source::kList) listedSurfaces.insert(f.surface);
    // Marks the readings of this list, all of lower-case words, apart from the guesser's.
    std::string tag = f.tag;
    tag[kKnownWordPosition] = kKnownWord;
    std::string line = f.surface + "\t" + lemma + "\t" + tag + "\n";
    if (seen.insert(line).second) lines.push_back(std::move(line));
  }
  if (!forms.empty() && source != Source::kBesideDictionary) {
    lemmas.insert({forms.front().tag[0], lemma});
  }
}

bool ReadStatements(std::string_view text, const std::string& name, WordList* list,
                    std::string* error) {
  std::istringstream in{std::string(text)};
  size_t number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::vector<std::string> w = Words(line);
    std::string why;
    if (!w.empty() && !Statement(w, list, &why)) {
      *error = name + ":" + std::to_string(number) + ": " + why;
      return false;
    }
  }
  return true;
}

// Masculine -is and -uo nouns share their endings with feminine ones and are left out.
size_t ReadHunspell(std::string_view bytes, WordList* lexicon) {
  size_t added = 0;
  std::istringstream in{std::string(bytes)};
  std::string line;
  std::getline(in, line);  // the entry count
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string flags = line.substr(slash + 1);
    std::u16string wide;
    Ondrix::FromCodePage(kHunspellCodePage, line.substr(0, slash), &wide);
    if (!LowerCaseWord(wide)) continue;
    const std::string lemma = Ondrix::Utf16ToUtf8(wide);
    std::vector<Form> forms;
    if (flags.find('D') != std::string::npos && !lexicon->lemmas.count({'n', lemma})) {
      const char gender = EndsWith(lemma, "as") || EndsWith(lemma, "ys") || EndsWith(lemma, "us")
                              ? 'm'
                          : EndsWith(lemma, "a") || EndsWith(lemma, "ė") ? 'f'
                                                                         : 0;
      if (gender && NounForms(lemma, gender, &forms)) {
        lexicon->Add(lemma, forms, WordList::Source::kDictionary);
        ++added;
      }
    }
    forms.clear();
    // Adjectives carry B (declension) with N (the negated forms); B alone also marks a few
    // possessive and pronoun stems.
    if (flags.find('B') != std::string::npos && flags.find('N') != std::string::npos &&
        !lexicon->lemmas.count({'a', lemma}) && AdjectiveForms(lemma, 'a', '0', &forms)) {
      lexicon->Add(lemma, forms, WordList::Source::kDictionary);
      ++added;
    }
  }
  return added;
}

}  // namespace Ondrix::LexiconParadigms
