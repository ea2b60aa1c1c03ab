// Grammar view documents for the benchmarks of the grammar page and of the page set.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace Ondrix::Bench {

// The tag the Russian form listing writes for a verb form (position 26: a lower-case lemma).
inline std::string RussianVerbTag(char tense, char gender, char number, char person, char mood,
                                  char reflexive, char aspect, char transitive) {
  std::string tag(28, '0');
  tag[0] = 'v';
  tag[1] = tense;
  tag[2] = gender;
  tag[3] = number;
  tag[6] = person;
  tag[9] = mood;
  tag[15] = reflexive;
  tag[20] = aspect;
  tag[24] = transitive;
  tag[26] = 'l';
  return tag;
}

// A combined document of a Russian verb with up to 192 forms whose tags fill the Russian verb
// tables.
inline std::string RussianVerbDocument(size_t count) {
  std::vector<std::string> tags;
  for (char aspect : {'i', 'p', 't'})
    for (char transitive : {'y', 'n'})
      for (char reflexive : {'n', 'y'}) {
        for (char tense : {'p', 'f'})
          for (char number : {'s', 'p'})
            for (char person : {'1', '2', '3'})
              tags.push_back(
                  RussianVerbTag(tense, '0', number, person, '0', reflexive, aspect, transitive));
        for (const char* gn : {"ms", "fs", "bs", "0p"})
          tags.push_back(
              RussianVerbTag('s', gn[0], gn[1], '0', '0', reflexive, aspect, transitive));
      }
  tags.resize(std::min(count, tags.size()));
  std::string forms;
  for (size_t n = 0; n < tags.size(); ++n)
    forms += "<form spelling=\"форма" + std::to_string(n) + "\" descr=\"" + tags[n] + "\"/>";
  return "<document><source_info lcid=\"1049\" original=\"форма0\"><word baseform=\"глагол\" "
         "pos=\"v\" txt=\"глагол\" selected=\"1\"><form spelling=\"форма0\" descr=\"" +
         tags[0] + "\"/></word></source_info><word baseform=\"глагол\" pos=\"v\" txt=\"глагол\">" +
         forms + "</word></document>";
}

}  // namespace Ondrix::Bench
