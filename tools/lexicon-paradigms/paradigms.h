// Lithuanian paradigms: every form of a lemma with its 28-character tag, from the lemma's
// class (part of speech, gender) and its ending. Text is UTF-8.
#pragma once

#include <string>
#include <vector>

namespace Ondrix::LexiconParadigms {

struct Form {
  std::string surface;
  std::string tag;
};

// A tag from its first positions, padded with '0' to 28 characters.
std::string PaddedTag(const std::string& head);

// Nouns: gender 'm' or 'f'; the declension follows the ending (-as, -ias, -jas, -is, -ys,
// -us, -ius, -jus, -uo masculine; -a, -ia, -ė, -is feminine). False for an ending without
// one. A feminine -is noun has its genitive plural in -ių, or in -ų when plainGenitivePlural.
bool NounForms(const std::string& lemma, char gender, std::vector<Form>* out,
               bool plainGenitivePlural = false);
// Adjectives (-as, -ias, -us, -is), both genders, positive degree. partOfSpeech 'a', or 'm'
// with numeralType for the numerals declined like adjectives.
bool AdjectiveForms(const std::string& lemma, char partOfSpeech, char numeralType,
                    std::vector<Form>* out);
// A verb from its infinitive, present and past third person: the infinitive and the
// indicative present, past and future in both numbers and three persons.
bool VerbForms(const std::string& infinitive, const std::string& present, const std::string& past,
               std::vector<Form>* out);
// The declined participles of that verb: passive past (-tas) and present (-mas), active past
// (-ęs, -usi) and present (-antis, -anti), both genders, with the infinitive as their lemma.
bool ParticipleForms(const std::string& infinitive, const std::string& present,
                     const std::string& past, std::vector<Form>* out);
// A table of 24 forms (masculine singular n g d a i l, masculine plural, feminine singular,
// feminine plural; "-" where there is none) with a tag head that the gender, number and case
// fill at positions 2 to 4.
bool TableForms(const std::string& tagHead, const std::vector<std::string>& forms,
                std::vector<Form>* out);

}  // namespace Ondrix::LexiconParadigms
