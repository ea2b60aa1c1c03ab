#include "tools/lexicon-paradigms/word_list.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>

#include "common/morph_tag.h"
#include "platform/locale.h"

namespace Ondrix::LexiconParadigms {

namespace {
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

// The negated copy of forms: "ne" before the surface, position 16 'y'.
std::vector<Form> Negated(const std::vector<Form>& forms) {
  std::vector<Form> out;
  out.reserve(forms.size());
  for (const Form& f : forms) {
    Form n{"ne" + f.surface, f.tag};
    n.tag[16] = 'y';
    out.push_back(std::move(n));
  }
  return out;
}

// Every form of a verb: finite forms, moods and the half participle in forms, participles and
// gerunds in participles, and in negatable the forms that text uses with "ne" ("nėra",
// "nenurodyta", "nespauskite", "nekeistų": finite forms, infinitive, imperative, the third
// person of the conditional, passive past participle).
bool VerbParadigm(const std::string& infinitive, const std::string& present,
                  const std::string& past, std::vector<Form>* forms, std::vector<Form>* participles,
                  std::vector<Form>* negatable) {
  if (!VerbForms(infinitive, present, past, forms) || !InfinitiveMoodForms(infinitive, forms) ||
      !ParticipleForms(infinitive, present, past, participles, true)) {
    return false;
  }
  for (const Form& f : *forms) {
    if (f.tag[0] == 'v' && (f.tag[9] != 'c' || f.tag[6] == '3')) negatable->push_back(f);
  }
  for (const Form& f : *participles) {
    if (f.tag[1] == 's' && f.tag[11] == 'p' && f.tag[7] != 'y') negatable->push_back(f);
  }
  return true;
}

// One statement; false with a reason.
bool Statement(const std::vector<std::string>& w, WordList* lexicon, std::string* why) {
  const std::string& kind = w[0];
  std::vector<Form> forms;
  if (kind == "nm" || kind == "nf" || kind == "nf2" || kind == "a" || kind == "a2" || kind == "o" ||
      kind == "c") {
    for (size_t i = 1; i < w.size(); ++i) {
      forms.clear();
      const bool ok = kind[0] == 'n'   ? NounForms(w[i], kind[1], &forms, kind == "nf2")
                      : kind[0] == 'a' ? AdjectiveForms(w[i], 'a', '0', &forms, kind == "a2")
                                       : AdjectiveForms(w[i], 'm', kind[0], &forms);
      if (!ok) {
        *why = "no paradigm for the ending of " + w[i];
        return false;
      }
      if (kind[0] == 'a') {
        // "negalimas", "nereikalingas": negated adjectives, beside the dictionary's.
        std::vector<Form> negated = Negated(forms);
        DefiniteAdjectiveForms(w[i], &forms);
        DegreeForms(w[i], &forms);
        // none of "didelis"; "nemažai" beside "mažai"
        if (kind == "a" && AdverbForm(w[i], &forms)) {
          negated.push_back(Negated({forms.back()}).front());
        }
        lexicon->Add(w[i], forms);
        lexicon->Add("ne" + w[i], negated, WordList::Source::kBesideDictionary);
      } else {
        lexicon->Add(w[i], forms);
      }
    }
    return true;
  }
  if (kind == "v") {
    std::vector<Form> participles, negated;
    if (w.size() != 4 || !VerbParadigm(w[1], w[2], w[3], &forms, &participles, &negated)) {
      *why =
          "a verb needs an infinitive in -ti, a present in -a, -ia, -i or -o and a past in "
          "-o or -ė";
      return false;
    }
    lexicon->Add(w[1], forms);
    // A participle is spelt as many a dictionary adjective or noun ("mokytas", "grotos"):
    // both readings stay.
    lexicon->Add(w[1], participles, WordList::Source::kBesideDictionary);
    lexicon->Add("ne" + w[1], Negated(negated), WordList::Source::kBesideDictionary);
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

std::string Cut(const std::string& text, const std::string& ending) {
  return text.substr(0, text.size() - ending.size());
}

const std::u16string kLowerLetters = u"abcdefghijklmnopqrstuvwxyząčęėįšųūž";

bool LowerCaseWord(const std::u16string& word) {
  return !word.empty() && word.find_first_not_of(kLowerLetters) == std::u16string::npos;
}

const std::u16string kCapitals = u"ABCDEFGHIJKLMNOPQRSTUVWXYZĄČĘĖĮŠŲŪŽ";

// "Kristus", "Šakiai": a capital, then lower-case letters only (not "Adobe's" or "ES").
bool CapitalisedWord(const std::u16string& word) {
  return word.size() >= 2 && kCapitals.find(word[0]) != std::u16string::npos &&
         word.find_first_not_of(kLowerLetters, 1) == std::u16string::npos;
}

// A capitalised word with its first letter lowered.
std::string LowerFirst(const std::string& utf8) {
  std::u16string wide = Ondrix::Utf8ToUtf16(utf8);
  if (const size_t i = kCapitals.find(wide[0]); i != std::u16string::npos) {
    wide[0] = kLowerLetters[i];
  }
  return Ondrix::Utf16ToUtf8(wide);
}

}  // namespace

void WordList::Add(const std::string& lemma, const std::vector<Form>& forms, Source source) {
  for (const Form& f : forms) {
    // The lists decide about the words they hold: a dictionary form that is one of them
    // ("stovi", a verb of the lists, read as an adjective) is left out. A noun or a verb of
    // the dictionary stays where the lists make the surface an adjective only: "šviesų" of
    // "šviesa" beside "šviesus", the infinitive "užimti" beside the plural of "užimtas".
    if (source == Source::kDictionary) {
      const auto listed = listedSurfaces.find(f.surface);
      if (listed != listedSurfaces.end() &&
          ((f.tag[0] != 'n' && f.tag[0] != 'v') || listed->second != "a")) {
        continue;
      }
    }
    if (source == Source::kList) {
      std::string& parts = listedSurfaces[f.surface];
      if (parts.find(f.tag[0]) == std::string::npos) parts += f.tag[0];
    }
    // Marks the readings of this list, all of lower-case words, apart from the guesser's.
    const size_t begin = text_.size();
    text_.append(f.surface).append(1, '\t').append(lemma).append(1, '\t').append(f.tag);
    // A proper name's forms get their own mark: the grammar takes a word written so for a name.
    text_[begin + f.surface.size() + lemma.size() + 2 + MorphTag::kLexiconSource] =
        source == Source::kName ? MorphTag::kLexiconName : MorphTag::kLexiconWord;
    text_.push_back('\n');
    lines_.emplace_back(begin, text_.size() - begin);
  }
  if (!forms.empty() && source != Source::kBesideDictionary) {
    lemmas.insert({forms.front().tag[0], lemma});
  }
}

void WordList::Finish() {
  const auto view = [this](const std::pair<size_t, size_t>& line) {
    return std::string_view(text_).substr(line.first, line.second);
  };
  std::sort(lines_.begin(), lines_.end(),
            [&](const auto& a, const auto& b) { return view(a) < view(b); });
  lines_.erase(std::unique(lines_.begin(), lines_.end(),
                           [&](const auto& a, const auto& b) { return view(a) == view(b); }),
               lines_.end());
}

std::vector<std::string_view> WordList::Lines() const {
  std::vector<std::string_view> lines;
  lines.reserve(lines_.size());
  for (const auto& [offset, length] : lines_) {
    lines.push_back(std::string_view(text_).substr(offset, length));
  }
  return lines;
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

namespace {

// One entry of the dictionary: a lower-case word in UTF-8 and its flags.
struct Entry {
  std::string word;
  std::string flags;
  bool Has(char flag) const { return flags.find(flag) != std::string::npos; }
};

// lt_LT's verb prefixes by flag (each flag also allows the prefix with "ne" in front); "at"
// and "ap" take an "i" before the consonant they would merge with.
struct Prefix {
  char flag;
  const char* text;
};
constexpr Prefix kPrefixes[] = {
    {'a', "ap"},    {'b', "at"},    {'c', "į"},     {'d', "iš"},    {'e', "nu"},   {'f', "pa"},
    {'g', "par"},   {'h', "per"},   {'i', "pra"},   {'j', "pri"},   {'k', "su"},   {'l', "už"},
    {'m', "apsi"},  {'n', "atsi"},  {'o', "įsi"},   {'p', "išsi"},  {'q', "nusi"}, {'r', "pasi"},
    {'s', "parsi"}, {'t', "persi"}, {'u', "prasi"}, {'v', "prisi"}, {'w', "susi"}, {'x', "užsi"},
};

std::string Prefixed(const Prefix& p, const std::string& word) {
  const std::string text = p.text;
  if ((text == "at" && (word.rfind('d', 0) == 0 || word.rfind('t', 0) == 0)) ||
      (text == "ap" && (word.rfind('p', 0) == 0 || word.rfind('b', 0) == 0))) {
    return text + "i" + word;
  }
  return text + word;
}

// The verb flags of lt_LT: T the infinitive's forms, E the present's, P and Y the past's (Y
// with the softened -iusi and the -ymas noun, P with -usi and -imas), O a past's reflexive
// forms, R the reflexive forms, N and S the forms with "ne".
std::string PrefixFlags(const std::string& flags) {
  std::string out;
  for (const Prefix& p : kPrefixes) {
    if (flags.find(p.flag) != std::string::npos) out += p.flag;
  }
  return out;
}

size_t CommonPrefix(const std::string& a, const std::string& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// The nasal vowels spelt as vowel + "n", as the present has them ("spręsti" → "sprendžia").
std::u16string Denasalised(const std::u16string& word) {
  std::u16string out;
  for (char16_t c : word) {
    const char16_t* vowel = c == u'ą'   ? u"an"
                            : c == u'ę' ? u"en"
                            : c == u'į' ? u"in"
                            : c == u'ų' ? u"un"
                                        : nullptr;
    if (vowel) {
      out += vowel;
    } else {
      out += c;
    }
  }
  return out;
}

// Levenshtein distance over letters.
size_t EditDistance(const std::u16string& a, const std::u16string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1] ? 1 : 0)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// The first letter of a UTF-8 word.
std::string FirstLetter(const std::string& word) {
  size_t n = 1;
  while (n < word.size() && (static_cast<unsigned char>(word[n]) & 0xC0) == 0x80) ++n;
  return word.substr(0, n);
}

std::vector<size_t> Flatten(const std::vector<const std::vector<size_t>*>& lists) {
  std::vector<size_t> all;
  for (const auto* list : lists) all.insert(all.end(), list->begin(), list->end());
  return all;
}

// A verb's three stems as the dictionary lists them.
struct VerbEntry {
  const Entry* infinitive = nullptr;
  const Entry* present = nullptr;
  const Entry* past = nullptr;
  // Other prefix flags (0 or 1), distance, letters not shared: lower is better.
  using Score = std::tuple<size_t, size_t, size_t>;
  Score presentScore;
  Score pastScore;
};

// Links each present and past to an infinitive with the same first letter, at most two letters
// or a third of the infinitive's stem away from its own stem ("renka" → "rinkti", "kūrė" →
// "kurti"): best one with the same prefix flags, then the nearest, then the one that shares
// the longer beginning.
std::vector<VerbEntry> LinkVerbs(const std::vector<Entry>& entries) {
  std::vector<VerbEntry> verbs;
  std::map<std::string, std::vector<size_t>> groups;
  std::vector<std::u16string> stems;  // of the infinitives, without -ti
  std::vector<std::string> prefixFlags;
  for (const Entry& e : entries) {
    if (e.Has('T') && EndsWith(e.word, "ti")) {
      groups[FirstLetter(e.word)].push_back(verbs.size());
      VerbEntry verb;
      verb.infinitive = &e;
      verbs.push_back(verb);
      stems.push_back(Denasalised(Ondrix::Utf8ToUtf16(Cut(e.word, "ti"))));
      prefixFlags.push_back(PrefixFlags(e.flags));
    }
  }
  for (const Entry& e : entries) {
    if (e.Has('T')) continue;
    const bool present =
        e.Has('E') && (EndsWith(e.word, "a") || EndsWith(e.word, "o") || EndsWith(e.word, "i"));
    const bool past =
        (e.Has('P') || e.Has('Y')) && (EndsWith(e.word, "o") || EndsWith(e.word, "ė"));
    if (!present && !past) continue;
    // "ėmė" and "ėjo" are the pasts of "imti" and "eiti".
    std::vector<const std::vector<size_t>*> candidates;
    const std::string first = FirstLetter(e.word);
    for (const std::string& letter :
         first == "ė" ? std::vector<std::string>{"ė", "e", "i"} : std::vector<std::string>{first}) {
      const auto group = groups.find(letter);
      if (group != groups.end()) candidates.push_back(&group->second);
    }
    std::string stem = e.word;
    for (const char* ending : {"ia", "a", "o", "i", "ė"}) {
      if (EndsWith(stem, ending)) {
        stem = Cut(stem, ending);
        break;
      }
    }
    const std::u16string wideStem = Denasalised(Ondrix::Utf8ToUtf16(stem));
    const std::string flags = PrefixFlags(e.flags);
    VerbEntry* best = nullptr;
    VerbEntry::Score bestScore;
    for (size_t i : Flatten(candidates)) {
      const std::string& infinitive = verbs[i].infinitive->word;
      const size_t distance = EditDistance(wideStem, stems[i]);
      if (distance > std::max<size_t>(2, stems[i].size() / 3)) continue;
      const VerbEntry::Score score{prefixFlags[i] == flags ? 0 : 1, distance,
                                   infinitive.size() - CommonPrefix(e.word, infinitive)};
      if (!best || score < bestScore) {
        best = &verbs[i];
        bestScore = score;
      }
    }
    if (!best) continue;
    if (present && (!best->present || bestScore < best->presentScore)) {
      best->present = &e;
      best->presentScore = bestScore;
    } else if (past && (!best->past || bestScore < best->pastScore)) {
      best->past = &e;
      best->pastScore = bestScore;
    }
  }
  return verbs;
}

std::vector<Form> WithPrefix(const Prefix& p, const std::vector<Form>& forms) {
  std::vector<Form> out;
  out.reserve(forms.size());
  for (const Form& f : forms) out.push_back({Prefixed(p, f.surface), f.tag});
  return out;
}

// The forms of a noun entry whose class its flags and ending tell; none for another entry.
std::vector<Form> NounFormsOf(const Entry& e) {
  const std::string& w = e.word;
  std::vector<Form> forms;
  if (e.Has('D')) {
    if (EndsWith(w, "ai") || EndsWith(w, "os") || EndsWith(w, "ės")) {
      PluralNounForms(w, &forms);
    } else {
      const bool masculine =
          EndsWith(w, "as") || EndsWith(w, "is") || EndsWith(w, "ys") || EndsWith(w, "us");
      const bool feminine = EndsWith(w, "a") || EndsWith(w, "ė");
      if (masculine || feminine) NounForms(w, masculine ? 'm' : 'f', &forms);
    }
  }
  // V: masculine consonant stems ("dantis", "akmuo"); M: feminine ones ("padėtis", "sesuo",
  // "duktė"); I and K: the genitive plural in -ių or -ų.
  const char genitivePlural = e.Has('I') ? 'i' : e.Has('K') ? 'u' : 0;
  if (e.Has('V')) {
    if (EndsWith(w, "uo")) {
      NounForms(w, 'm', &forms);
    } else {
      ConsonantStemNounForms(w, 'm', genitivePlural, &forms);
    }
  }
  if (e.Has('M')) ConsonantStemNounForms(w, 'f', genitivePlural, &forms);
  return forms;
}

void AddNouns(const Entry& e, WordList* lexicon, HunspellCounts* counts) {
  const std::vector<Form> forms = NounFormsOf(e);
  if (!forms.empty()) {
    lexicon->Add(e.word, forms, WordList::Source::kDictionary);
    ++counts->nouns;
  }
}

void AddAdjectives(const Entry& e, WordList* lexicon, HunspellCounts* counts) {
  const std::string& w = e.word;
  std::vector<Form> forms;
  // Adjectives carry B (declension) with N (the negated forms); B alone also marks a few
  // possessive and pronoun stems. Q adds the definite forms and the degrees; W gives an -is
  // adjective the plural in -i, -iems ("dideli"), where the others (U) have -iai, -iams.
  if (e.Has('B') && e.Has('N') && AdjectiveForms(w, 'a', '0', &forms, e.Has('W'))) {
    std::vector<Form> negated = Negated(forms);
    if (e.Has('Q')) {
      DefiniteAdjectiveForms(w, &forms);
      DegreeForms(w, &forms);
    }
    if (!e.Has('W')) {  // none of "didelis" or "vyresnis"
      // The negated adjective has its adverb too: "nemažai dėmesio", "negerai".
      if (AdverbForm(w, &forms)) negated.push_back(Negated({forms.back()}).front());
    }
    lexicon->Add(w, forms, WordList::Source::kDictionary);
    lexicon->Add("ne" + w, negated, WordList::Source::kDictionary);
    ++counts->adjectives;
  } else if (EndsWith(w, "ysis") && !e.Has('B') && !e.Has('D') &&
             DefiniteAdjectiveForms(w, &forms)) {
    // A definite adjective listed by itself ("kairysis", "didysis").
    lexicon->Add(w, forms, WordList::Source::kDictionary);
    ++counts->adjectives;
  }
}

void AddVerb(const VerbEntry& v, WordList* lexicon, HunspellCounts* counts) {
  const std::string& infinitive = v.infinitive->word;
  const std::string& present = v.present->word;
  const std::string& past = v.past->word;
  std::vector<Form> forms, participles, negated;
  if (!VerbParadigm(infinitive, present, past, &forms, &participles, &negated)) return;
  if (!v.infinitive->Has('N') && !v.infinitive->Has('S')) negated.clear();
  std::vector<Form> reflexive;
  if (v.infinitive->Has('R')) ReflexiveVerbForms(infinitive, present, past, &reflexive);
  // -imas (P) and -ymas (Y) nouns from the past: "naudojo" → "naudojimas", "rodė" → "rodymas".
  std::vector<std::string> actionNouns;
  const std::string pastBase = past.substr(0, past.size() - (EndsWith(past, "ė") ? 2 : 1));
  if (v.past->Has('P')) actionNouns.push_back(pastBase + "imas");
  if (v.past->Has('Y') && EndsWith(past, "ė")) actionNouns.push_back(pastBase + "ymas");
  std::vector<std::vector<Form>> nounForms;
  for (const std::string& noun : actionNouns) {
    nounForms.emplace_back();
    NounForms(noun, 'm', &nounForms.back());
  }
  const auto addVariant =
      [&](const std::string& lemma,
          const std::function<std::vector<Form>(const std::vector<Form>&)>& shape,
          const std::function<std::string(const std::string&)>& spell) {
        // A verb of the lists keeps its own forms; its nouns come from here.
        if (!lexicon->lemmas.count({'v', lemma})) {
          std::vector<Form> all = shape(forms);
          const std::vector<Form> p = shape(participles);
          all.insert(all.end(), p.begin(), p.end());
          lexicon->Add(lemma, all, WordList::Source::kDictionary);
          if (!negated.empty()) {
            lexicon->Add("ne" + lemma, Negated(shape(negated)), WordList::Source::kDictionary);
          }
          ++counts->verbs;
        }
        for (size_t i = 0; i < actionNouns.size(); ++i) {
          const std::string noun = spell(actionNouns[i]);
          if (lexicon->lemmas.count({'n', noun})) continue;
          lexicon->Add(noun, shape(nounForms[i]), WordList::Source::kDictionary);
          ++counts->actionNouns;
        }
      };
  const auto same = [](const std::vector<Form>& f) { return f; };
  const auto itself = [](const std::string& s) { return s; };
  addVariant(infinitive, same, itself);
  if (!reflexive.empty() && !lexicon->lemmas.count({'v', infinitive + "s"})) {
    lexicon->Add(infinitive + "s", reflexive, WordList::Source::kDictionary);
  }
  // The reflexive verb's action noun ends in -masis: "vystytis" → "vystymasis", "vystymosi".
  // (A prefixed one takes the particle after its prefix, "išsivystymas", from its own flag.)
  for (const std::string& noun : reflexive.empty() ? std::vector<std::string>() : actionNouns) {
    const std::string lemma = noun.substr(0, noun.size() - 2) + "asis";
    std::vector<Form> nounOfReflexive;
    if (lexicon->lemmas.count({'n', lemma}) || !ReflexiveNounForms(lemma, &nounOfReflexive)) {
      continue;
    }
    lexicon->Add(lemma, nounOfReflexive, WordList::Source::kDictionary);
    ++counts->actionNouns;
  }
  for (const Prefix& p : kPrefixes) {
    if (!v.infinitive->Has(p.flag)) continue;
    addVariant(
        Prefixed(p, infinitive), [&p](const std::vector<Form>& f) { return WithPrefix(p, f); },
        [&p](const std::string& s) { return Prefixed(p, s); });
  }
}

}  // namespace

HunspellCounts ReadHunspell(std::string_view bytes, WordList* lexicon) {
  HunspellCounts counts;
  std::vector<Entry> entries, names;
  std::istringstream in{std::string(bytes)};
  std::string line;
  std::getline(in, line);  // the entry count
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    std::u16string wide;
    Ondrix::FromCodePage(kHunspellCodePage, line.substr(0, slash), &wide);
    if (CapitalisedWord(wide)) {
      names.push_back({Ondrix::Utf16ToUtf8(wide), line.substr(slash + 1)});
    } else if (LowerCaseWord(wide)) {
      entries.push_back({Ondrix::Utf16ToUtf8(wide), line.substr(slash + 1)});
    }
  }
  // Places and people spelt like a rarer word ("Anglija", "Malta", "Kristus") are names where
  // they stand with their capital inside a sentence.
  for (const Entry& e : names) {
    std::vector<Form> forms = NounFormsOf(e);
    // A word of the lists other than a participle is too common to pass for a name: "Yra",
    // "Labai" are written so at the start of a sentence, not as the names they also are.
    std::erase_if(forms, [&](const Form& f) {
      const auto listed = lexicon->listedSurfaces.find(LowerFirst(f.surface));
      return listed != lexicon->listedSurfaces.end() && listed->second != "g";
    });
    if (forms.empty()) continue;
    lexicon->Add(e.word, forms, WordList::Source::kName);
    ++counts.names;
  }
  for (const Entry& e : entries) {
    if (!lexicon->lemmas.count({'n', e.word})) AddNouns(e, lexicon, &counts);
    if (!lexicon->lemmas.count({'a', e.word})) AddAdjectives(e, lexicon, &counts);
  }
  for (const VerbEntry& v : LinkVerbs(entries)) {
    if (v.present && v.past) {
      AddVerb(v, lexicon, &counts);
    } else {
      ++counts.unlinkedVerbs;
    }
  }
  return counts;
}

}  // namespace Ondrix::LexiconParadigms
