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
// The action nouns of reflexive verbs, in -asis ("mokymasis", "mokymosi", "mokymąsi"),
// masculine, without vocatives.
bool ReflexiveNounForms(const std::string& lemma, std::vector<Form>* out);
// Nouns of the consonant-stem declensions: -is masculine ("dantis", dative "dančiui") or
// feminine ("padėtis", "padėčiai"), -uo feminine ("sesuo", "sesers") and -ė ("duktė",
// "dukters"), and plural-only -ys ("durys"). genitivePlural: 'i' for -ių, 'u' for -ų, 0 for
// none.
bool ConsonantStemNounForms(const std::string& lemma, char gender, char genitivePlural,
                            std::vector<Form>* out);
// Nouns that have only plural forms: -ai masculine ("marškiniai"), -os and -ės feminine
// ("varžybos", "kelnės").
bool PluralNounForms(const std::string& lemma, std::vector<Form>* out);
// Adjectives (-as, -ias, -us, -is), both genders, positive degree. partOfSpeech 'a', or 'm'
// with numeralType for the numerals declined like adjectives. The masculine plural of an -is
// adjective is -iai, -iams ("pagrindiniai", "pagrindiniams"); with plainPlural, and for every
// comparative in -esnis, it is -i, -iems ("dideli", "geresniems").
bool AdjectiveForms(const std::string& lemma, char partOfSpeech, char numeralType,
                    std::vector<Form>* out, bool plainPlural = false);
// The definite (pronominal) forms of an adjective in -as, -ias or -us ("numatytas" →
// "numatytasis", "kairiojo"), or of one given in the definite form ("kairysis"): tag position
// 7 'y' where the plain forms have 'n'.
bool DefiniteAdjectiveForms(const std::string& lemma, std::vector<Form>* out);
// The adverb of an adjective ("greitas" → "greitai", "gražus" → "gražiai", "atsitiktinis" →
// "atsitiktinai"): part of speech 'r', positive degree.
bool AdverbForm(const std::string& lemma, std::vector<Form>* out);
// The comparative (-esnis) and superlative (-iausias) degrees of an adjective in -as, -ias or
// -us, both genders, with the positive as their lemma; tag position 5 'c' or 's'.
bool DegreeForms(const std::string& lemma, std::vector<Form>* out);
// A verb from its infinitive, present and past third person: the infinitive and the
// indicative present, past and future in both numbers and three persons.
bool VerbForms(const std::string& infinitive, const std::string& present, const std::string& past,
               std::vector<Form>* out);
// The moods and forms the infinitive gives: conditional ("rašyčiau", "rašytų"; position 9
// 'c'), imperative ("rašyk", "rašykite"; 'm') and the half participle ("rašydamas": 'g' with
// 'd' at 13, no case). The frequentative past ("rašydavo") is left out: rare in text.
bool InfinitiveMoodForms(const std::string& infinitive, std::vector<Form>* out);
// The declined participles of that verb: passive past (-tas) and present (-mas), active past
// (-ęs, -usi) and present (-antis, -anti), both genders, without vocatives, with the
// infinitive as their lemma; with definite, also the definite passive ones ("numatytasis",
// "žymimoji"; position 7 'y') and the gerunds of the present and past ("rašant", "rašius":
// 'p' at 13, no gender).
bool ParticipleForms(const std::string& infinitive, const std::string& present,
                     const std::string& past, std::vector<Form>* out, bool definite = false);
// The reflexive forms of a verb: infinitive "-tis", the present, past and future third person
// and first and second plural, the imperative plural ("rašytis", "rašosi", "rašėsi",
// "rašysis", "rašykitės"), tagged as the plain forms.
bool ReflexiveVerbForms(const std::string& infinitive, const std::string& present,
                        const std::string& past, std::vector<Form>* out);
// A table of 24 forms (masculine singular n g d a i l, masculine plural, feminine singular,
// feminine plural; "-" where there is none) with a tag head that the gender, number and case
// fill at positions 2 to 4.
bool TableForms(const std::string& tagHead, const std::vector<std::string>& forms,
                std::vector<Form>* out);

}  // namespace Ondrix::LexiconParadigms
