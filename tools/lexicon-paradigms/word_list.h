// A word list for lexicon-build from lemma lists with their classes and, optionally, a
// hunspell dictionary's nouns and adjectives; the statements are listed in main.cpp.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/lexicon-paradigms/paradigms.h"

namespace Ondrix::LexiconParadigms {

struct WordList {
  // The lines "surface TAB lemma TAB tag LF", as views into one buffer that Add grows; each
  // once and sorted after Finish. Add invalidates them.
  std::vector<std::string_view> Lines() const;
  size_t LineCount() const { return lines_.size(); }
  // Sorts the lines and drops the repeated ones.
  void Finish();
  // Lemmas of the lists by part of speech: the dictionary does not add them again.
  std::set<std::pair<char, std::string>> lemmas;
  // The surfaces of the lists, with the parts of speech (tag letters) that they give them.
  std::map<std::string, std::string> listedSurfaces;

  enum class Source {
    kList,              // decides about its surfaces: the dictionary's same forms are left out
                        // (its nouns and verbs stay where the lists have adjectives only)
    kBesideDictionary,  // of a list, but the dictionary's same forms stay
    kDictionary,
    kName,  // a proper name of the dictionary, written with its capital; marked apart, and left
            // out where a form is a word of the lists other than a participle ("Yra", "Labai")
  };
  void Add(const std::string& lemma, const std::vector<Form>& forms, Source source = Source::kList);

 private:
  // One buffer, not a string a line: millions of lines cost millions of allocations.
  std::string text_;
  std::vector<std::pair<size_t, size_t>> lines_;  // offset and length in text_
};

// The statements of one list; false with "name:line: reason".
bool ReadStatements(std::string_view text, const std::string& name, WordList* list,
                    std::string* error);
// What the hunspell dictionary gave, by class (lemmas; a verb with each of its prefixes).
struct HunspellCounts {
  size_t nouns = 0;
  size_t adjectives = 0;
  size_t verbs = 0;
  size_t actionNouns = 0;    // -imas, -ymas
  size_t unlinkedVerbs = 0;  // infinitives without a present or past of their own
  size_t names = 0;          // capitalised nouns: places, people
  size_t Lemmas() const { return nouns + adjectives + verbs + actionNouns + names; }
};

// The nouns, adjectives and verbs of a hunspell dictionary's bytes (ISO 8859-13, lt_LT's
// flags) whose class its flags and their ending tell, and its capitalised nouns as names.
HunspellCounts ReadHunspell(std::string_view bytes, WordList* list);

}  // namespace Ondrix::LexiconParadigms
