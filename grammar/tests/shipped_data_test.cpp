// The rule files and the lexicon that the build ships in bin/grammar, as a user has them after
// set-up: sentences through gramhost and the real library, the false alarms over correct text,
// and the chart's cost on a sentence of 32,000 tokens.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "chart_test_support.h"
#include "grammar/engine/chart.h"
#include "grammar/engine/parse_rules.h"
#include "grammar/engine/sentence_start.h"
#include "grammar/morphology/duzarev_morph.h"
#include "lexicon_fixture.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"

namespace Ondrix::Grammar {
namespace {

namespace fs = std::filesystem;
using Ondrix::Testing::BinDir;
using Ondrix::Testing::ReadFileBytes;
using Ondrix::Testing::RunProgram;
using Ondrix::Testing::ScopedRegistry;
using Ondrix::Testing::SourceDir;
using Ondrix::Testing::TempDir;

fs::path ShippedDir() { return BinDir() / "grammar"; }

// A scratch registry whose "LexFile" names the shipped lexicon, as set-up writes it.
class ShippedLexicon {
 public:
  ShippedLexicon() { Testing::SetLexFile((ShippedDir() / "1063_a.fst").string()); }

 private:
  ScopedRegistry registry_{"gramreg"};
};

// Per paragraph, gramhost's errors as "message(start,length)" and "=replacement" words, with
// the rules of a folder (the shipped ones unless named).
std::vector<std::string> CheckParagraphs(const std::vector<std::string>& paragraphs,
                                         const fs::path& rules = ShippedDir()) {
  TempDir dir("gramshipped");
  const fs::path input = dir.Path() / "in.txt";
  {
    std::ofstream out(input, std::ios::binary);
    for (const auto& p : paragraphs) out << p << "\n";
  }
  std::string output;
  EXPECT_EQ(
      RunProgram("gramhost", {"--rules", (rules / "x.mdt").string(), input.string()}, &output), 0)
      << output;
  EXPECT_NE(output.find("rules rc=0 "), std::string::npos) << output;
  std::vector<std::string> results;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("paragraph ", 0) == 0) {
      results.emplace_back();
      continue;
    }
    if (line.rfind("entry ", 0) != 0 || results.empty()) continue;
    // entry I kind=K start=S length=L text="T" replacement="R"
    int index = 0, kind = 0, start = 0, length = 0;
    if (std::sscanf(line.c_str(), "entry %d kind=%d start=%d length=%d", &index, &kind, &start,
                    &length) != 4) {
      continue;
    }
    const size_t text = line.find(" text=\"") + 7;
    const size_t replacement = line.rfind("\" replacement=\"");
    std::string& r = results.back();
    if (!r.empty()) r += " ";
    if (kind == 2) {
      r += "=" + line.substr(replacement + 15, line.size() - replacement - 16);
    } else {
      r += line.substr(text, replacement - text) + "(" + std::to_string(start) + "," +
           std::to_string(length) + ")";
    }
  }
  EXPECT_EQ(results.size(), paragraphs.size()) << output;
  results.resize(paragraphs.size());
  return results;
}

TEST(ShippedData, TheBuildShipsTheRuleFilesAndTheLexicon) {
  for (const char* name :
       {"gramrules.grm", "CAPrules.grm", "Lexrules.grm", "1063_a.fst", "1063_s.fst", "1063.chr"}) {
    EXPECT_TRUE(fs::is_regular_file(ShippedDir() / name)) << name;
  }
}

TEST(ShippedData, TheMorphologyReadsTheSentencesWords) {
  ShippedLexicon lexicon;
  CDuzArevMorph morphology;
  ASSERT_TRUE(morphology.IsLoaded());
  const struct {
    const char16_t* word;
    const char* tag;  // the start of one of its readings
  } cases[] = {
      {u"gražus", "a0msn"},
      {u"graži", "a0fsn"},
      {u"mergaitė", "n0fsn"},
      {u"gražių", "a0fpg"},
      {u"mergaičių", "n0fpg"},
      {u"dvi", "m0fpn"},
      {u"tą", "p0fsa"},
      {u"dirbsiu", "vf0s00100i"},
      // Forms of our own list's lemmas that the generators add.
      {u"nėra", "vp0s00300i000000y"},
      {u"būtų", "v00s00300c"},
      {u"esantis", "gpmsn000000a0l"},
      {u"negalima", "a0fsnp0n00000000y"},
      {u"raudonojo", "a0msgp0y"},
      {u"gražiausia", "a0fsns0n"},
      {u"parašytasis", "gsmsn00y000p0l"},
      {u"matydamas", "g0ms000000000d"},
      {u"sakykite", "v00p00200m"},
      {u"nerašo", "vp0s00300i000000y"},
      {u"meniu", "n0msl"},
  };
  for (const auto& c : cases) {
    TokenList tokens = Testing::MakeSentence({{c.word, {}}}, false);
    morphology.AnalyseTokens(tokens);
    std::string tags;
    bool found = false;
    for (const CAnalysis& r : tokens[0].readings) {
      tags += r.tag + " ";
      found = found || r.tag.rfind(c.tag, 0) == 0;
    }
    EXPECT_TRUE(found) << Utf16ToUtf8(c.word) << ": " << tags;
  }
}

// A rule names a word by its lemma: a word of a rule file that the lexicon gives another lemma
// ("rūmai" is a form of "rūmas") never matches, and its rules are dead.
TEST(ShippedData, EveryWordOfTheRuleFilesIsALemmaOfTheLexicon) {
  ShippedLexicon lexicon;
  CDuzArevMorph morphology;
  ASSERT_TRUE(morphology.IsLoaded());
  size_t words = 0;
  for (const char* file : {"gramrules.desc", "CAPrules.desc"}) {
    std::istringstream description(ReadFileBytes(SourceDir() / "data" / "grammar" / file));
    for (std::string line; std::getline(description, line);) {
      if (line.rfind("symbol ", 0) != 0) continue;
      const std::string symbol = line.substr(7, line.find(' ', 7) - 7);
      const std::u16string word = Utf8ToUtf16(symbol);
      // Parts of speech are one letter, groups are in capitals, marks are no letters.
      const auto lower = [](char16_t c) { return u_islower(c) || c == u'_'; };
      if (word.size() < 2 || !std::all_of(word.begin(), word.end(), lower)) continue;
      ++words;
      TokenList tokens = Testing::MakeSentence({{word.c_str(), {}}}, false);
      morphology.AnalyseTokens(tokens);
      const bool lemma = std::any_of(tokens[0].readings.begin(), tokens[0].readings.end(),
                                     [&](const CAnalysis& r) { return r.lemma == word; });
      EXPECT_TRUE(lemma) << file << ": " << symbol;
    }
  }
  EXPECT_GT(words, 100u);
}

TEST(ShippedData, SentencesThroughTheLibrary) {
  ShippedLexicon lexicon;
  const struct {
    const char* text;
    const char* errors;  // "" for a sentence that stays clean
  } cases[] = {
      // Gender.
      {"Tai gražus mergaitė.", "Nesuderinta giminė(4,15) =graži mergaitė"},
      {"Ten stovi didelė namas.", "Nesuderinta giminė(10,12) =didelis namas"},
      {"Mačiau gražią namą.", "Nesuderinta giminė(7,11) =gražų namą"},
      {"Tas mergaitė dainuoja.", "Nesuderinta giminė(0,12) =Ta mergaitė"},
      {"Atėjo du mergaitės.", "Nesuderinta giminė(6,12) =dvi mergaitės"},
      {"Tai pirmas knyga.", "Nesuderinta giminė(4,12) =pirma knyga"},
      {"Jis turi naują automobilį ir didelę šunį.", "Nesuderinta giminė(29,11) =didelį šunį"},
      // Number.
      {"Geri draugas atėjo.", "Nesuderintas skaičius(0,12) =Geras draugas"},
      {"Mes matėme gražias gėlę.", "Nesuderintas skaičius(11,12) =gražią gėlę"},
      // Case.
      {"Ji gyvena gražios gatvėje.", "Nesuderintas linksnis(10,15) =gražioje gatvėje"},
      {"Padėjau knygą mažo vaikui.", "Nesuderintas linksnis(14,11) =mažam vaikui"},
      {"Mes gyvename gražų mieste.", "Nesuderintas linksnis(13,12) =gražiame mieste"},
      {"Jis davė knygą gražiam vaikas.", "Nesuderintas linksnis(15,14) =gražus vaikas"},
      {"Jis gyvena tą mieste.", "Nesuderintas linksnis(11,9) =tame mieste"},
      // An accusative before a dative it may govern, and "tam tikras", are correct.
      {"Parinkite lauką, tinkamą adresų knygelės įrašui.", ""},
      {"Jis naudoja tam tikrą paieškos algoritmą.", ""},
      {"Jis davė knygą gražiam vaikui.", ""},
      // Through a group: the word before agrees with the group's noun.
      {"Tai didelė gražus namas.", "Nesuderinta giminė(4,19) =didelis gražus namas"},
      // Before a genitive group the word may belong to the group's first noun instead:
      // both alignments are offered.
      {"Tai gražus miesto aikštė.",
       "Nesuderinta giminė(4,20) =graži miesto aikštė =gražaus miesto aikštė"},
      {"Ten stovi gražios miesto namai.",
       "Nesuderinta giminė(10,20) =gražūs miesto namai =gražaus miesto namai"},
      // A feminine dative singular that is also an adverb or a particle is left alone before
      // a noun; one that is not is an error.
      {"Jis greitai knygą perskaitė.", ""},
      {"Dažniausiai naudojama veiksena yra tiesinė.", ""},
      {"Ten stovi pagrindinei gatvė.", "Nesuderintas linksnis(10,17) =pagrindinė gatvė"},
      {"Pažymėkite šiai parinktį.", "Nesuderintas linksnis(11,13) =šią parinktį"},
      // A nominative before an accusative: the feminine singular is the neuter predicate only
      // where it is also the instrumental ("šalta").
      {"Jis skaito graži knygą.", "Nesuderintas linksnis(11,11) =gražią knygą"},
      // A passive participle in an oblique case before a genitive agrees with it; in the
      // nominative the genitive is its agent or object.
      {"Jis mato parašytos laiško pabaigą.",
       "Nesuderintas linksnis(9,24) =parašytą laiško pabaigą =parašyto laiško pabaigą"},
      {"Jis mato parašyto laiško pabaigą.", ""},
      {"Rasta sintaksės klaidų.", ""},
      // A noun with a capital after the word is a name or a label.
      {"Laukai išvardyti pažymėtam Tipas sąraše.", ""},
      {"Laukai išvardyti pažymėtam tipas sąraše.", "Nesuderintas linksnis(17,15) =pažymėtas tipas"},
      // A capitalised label before the noun of a window's part keeps its own form; in lower
      // case, or as the sentence's first word, it is a modifier that must agree.
      {"Spustelėkite Kitas mygtuką lango apačioje.", ""},
      {"Spustelėkite kitas mygtuką lango apačioje.", "Nesuderintas linksnis(13,13) =kitą mygtuką"},
      {"Įjunkite Paslėptas žymimąjį langelį.", ""},
      {"Įjunkite paslėptas žymimąjį langelį.",
       "Nesuderinta giminė ir skaičius(9,26) =paslėptą žymimąjį langelį"},
      {"Atverkite Naujas dialogo langą.", ""},
      {"Spalvotas kortelę rasite dešinėje.", "Nesuderintas skaičius(0,17) =Spalvotą kortelę"},
      // A locative before a participle belongs to the participle, not to the word before.
      {"Jis mato kiekvieną sąraše esantį failą.", ""},
      {"Jis mato kiekvieną sąraše failą.", "Nesuderintas linksnis(9,16) =kiekviename sąraše"},
      // A word in the case of neither noun of a genitive group, in the gender and number of
      // its first noun, belongs to that noun; a nominative may be a predicate.
      {"Ten yra didelio miesto gatvė.", ""},
      {"Ten yra dideliame miesto gatvė.", "Nesuderintas linksnis(8,22) =didelio miesto gatvė"},
      {"Lentelė yra tuščia programos lange.", ""},
      // Genitives joined by a conjunction depend on the noun after them.
      {"Rodomas kitas teksto ar formato atvejis.", ""},
      {"Rodomas kitą teksto ar formato atvejis.",
       "Nesuderintas linksnis(8,30) =kitas teksto ar formato atvejis =kito teksto ar formato "
       "atvejis"},
      {"Ten stovi naujas didelio miesto ir mažo kaimo namas.", ""},
      {"Tai gražios didelio miesto ar mažo kaimo parkas.",
       "Nesuderinta giminė ir skaičius(4,43) =gražus didelio miesto ar mažo kaimo parkas "
       "=gražaus didelio miesto ar mažo kaimo parkas"},
      // A pronoun in another case before a genitive noun.
      {"Nepavyko įrašyti visų požymių.", ""},
      {"Nepavyko įrašyti visiems požymių.", "Nesuderintas linksnis(17,15) =visų požymių"},
      // Lexicon: "strigtis" is feminine; "garsų" is also the genitive plural of "garsas".
      {"Apie tokią strigtį jau pranešta.", ""},
      {"Apie tokį strigtį jau pranešta.", "Nesuderinta giminė(5,12) =tokią strigtį"},
      {"Rodomas garsų sąrašas.", ""},
      {"Rodomas gražų sąrašas.", "Nesuderintas linksnis(8,13) =gražus sąrašas"},
      {"Nustatomos žodžių kėlimo parinktys.", ""},
      // Words that do not modify the noun after them, beside errors of the same shape:
      // "vienas" of a genitive plural, "vieni" alone; the nominative plural of an adjective
      // that governs a dative, a predicate with it; a modifier whose noun follows a genitive
      // and a prepositional phrase; "kiti" as the subject before a genitive object. Nouns
      // spelt as forms of the list's verbs ("aplankai"), "kintamasis"; "po to"; a noun after
      // "antrą kartą".
      {"Pasirinkite vieną šio sąrašo įrašų.", ""},
      {"Pasirinkite vienas šio sąrašo įrašą.",
       "Nesuderinta giminė ir skaičius(12,23) =vieną šio sąrašo įrašą =vieno šio sąrašo įrašą"},
      {"Tarpai lieka vieni eilutės gale.", ""},
      {"Ten stovi vieni namas.", "Nesuderintas skaičius(10,11) =vienas namas"},
      {"Eilutės, kurios lygios pasirinktai eilutei, paslepiamos.", ""},
      {"Teisės nepakankamos šiai užklausai.", ""},
      {"Jis davė knygą gražaus vaikui.", "Nesuderintas linksnis(15,14) =gražiam vaikui"},
      {"Taisyklės, kurios reikalingos šiai paskyrai, pažymėtos.", ""},
      {"Teksto eilutė puslapinės poraštei.", "Nesuderintas linksnis(14,19) =puslapinei poraštei"},
      {"Nežinomas prieigos prie informacijos metodas.", ""},
      {"Nežinomas prieigos prie informacijos.", "Nesuderintas linksnis(0,18) =Nežinomos prieigos"},
      {"Negalite pašalinti paskutinės įrašo iš lentelės.",
       "Nesuderinta giminė(19,16) =paskutinio įrašo"},
      {"Kiti failų nemato.", ""},
      {"Kiti failų sąrašas nerastas.",
       "Nesuderintas skaičius(0,18) =Kitas failų sąrašas =Kitų failų sąrašas"},
      {"Šie aplankai tušti.", ""},
      {"Šios aplankai tušti.", "Nesuderinta giminė(0,13) =Šie aplankai"},
      {"Kintamųjų vardai turi būti unikalūs.", ""},
      {"Pasirašytojo raktas nerastas.", ""},
      {"Šios kintamieji yra netinkami.", "Nesuderinta giminė(0,15) =Šie kintamieji"},
      {"Po to programa užsidarė.", ""},
      // "kitų" (of others) owns a genitive group of a modifier and its noun, not a bare noun.
      {"Negaliu susikaupti dėl kitų garsaus kalbėjimo.", ""},
      {"Negaliu susikaupti dėl kitų vaiko.", "Nesuderintas skaičius(23,10) =kito vaiko"},
      {"Antrą kartą langas nebus rodomas.", ""},
      // A participle after its locative agrees with its noun in gender and number; in the
      // nominative it may be the predicate, as may a nominative before a locative group.
      {"Spustelėkite lange esantį mygtuką.", ""},
      {"Spustelėkite lange esančius mygtuką.",
       "Nesuderintas skaičius(13,22) =lange esantį mygtuką"},
      {"Pasirinkite sąraše esantį eilutę.", "Nesuderinta giminė(12,20) =sąraše esančią eilutę"},
      {"Perduokite jame esančias failus.", "Nesuderinta giminė(11,20) =jame esančius failus"},
      {"Kiekvienas sluoksnis sąraše rodomas plona linija.", ""},
      {"Šiame lange jūsų įvedamas informaciją matys kiti.",
       "Nesuderintas skaičius(17,20) =įvedamą informaciją"},
      {"Laukas (nematomas vienos eilutės veiksenoje) rodomas.", ""},
      // A participle of "būti" after its locative or an adverb of place governs no noun: it
      // agrees in case too, but not with an instrumental of manner or, after the adverb, a
      // locative that is its complement.
      {"Paspauskite sąraše esantis mygtuką.",
       "Nesuderintas linksnis(12,22) =sąraše esantį mygtuką"},
      {"Pasirinkite šalia esančiam laukelį.", "Nesuderintas linksnis(12,22) =šalia esantį laukelį"},
      {"Pasirinkite šalia esantį laukelį.", ""},
      {"Nuspauskite žemiau esančią mygtuką.", "Nesuderinta giminė(12,22) =žemiau esantį mygtuką"},
      {"Nukopijuokite aplanke esančius PNG formatu failus.", ""},
      {"Pažymėtas kiekvienas sluoksnis, visiškai esantis pažymėtame plote.", ""},
      {"Perskaičiuokite aukščiau esančius laukuose.",
       "Nesuderintas linksnis(16,26) =aukščiau esančiuose laukuose"},
      // After a comma its locative says where its noun is.
      {"Parinktis yra sekcijoje, esančioje Nustatymuose.", ""},
      {"Parinktis yra sekcijoje esančioje Nustatymuose.",
       "Nesuderinta giminė ir skaičius(24,22) =esančiuose Nustatymuose"},
      // A dative or locative modifier, or a passive participle, before a genitive that ends
      // the sentence: no head follows, the genitive is its own noun. Not before a comma (a
      // list of genitives before their head), nor where a reading agrees, nor for an active
      // participle that governs the genitive.
      {"Sąraše nėra įdiegtuose įskiepių.", "Nesuderintas linksnis(12,19) =įdiegtų įskiepių"},
      {"Ar ištrinti pažymėtus failų?", "Nesuderintas linksnis(12,15) =pažymėtų failų"},
      {"Sąraše nėra įdiegtų įskiepių.", ""},
      {"Nustatymai rodomi išskleidžiamame meniu.", ""},
      {"Langas rodo bendrą disko, atminties ir tinklo apkrovą.", ""},
      {"Pranešimas laukiantiems atsakymo.", ""},
      // The same before a noun in another case that ends the sentence; not an instrumental,
      // nor after a comma, where a participle follows its noun and governs what comes next.
      {"Formas galima pasirinkti išskleidžiamam sąraše.",
       "Nesuderintas linksnis(25,21) =išskleidžiamame sąraše"},
      {"Rodo eilutę, pažymėtą žvaigždute.", ""},
      {"Tai skirta failui, sukurtam naudotojo.", ""},
      {"Tai skirta pranešimams, rodomiems lange.", ""},
      // A modifier before an instrumental and a participle that agrees with the modifier: the
      // instrumental is the participle's complement; without that participle it is marked.
      {"Bus naudojamas mažiau sudėtingas taisyklėmis paremtas mechanizmas.", ""},
      {"Bus naudojamas sudėtingas taisyklėmis mechanizmas.",
       "Nesuderintas linksnis(15,22) =sudėtingomis taisyklėmis"},
      // After a preposition that governs the genitive, a participle's nominative plural
      // reading hides nothing; it may still belong to the head of a genitive group, and a
      // noun spelt like a participle begins one.
      {"Negalima vykdyti komandų iš nutolusios serverio.",
       "Nesuderinta giminė(28,19) =nutolusio serverio"},
      {"Duomenys paimti iš pasirinktų failo.", "Nesuderintas skaičius(19,16) =pasirinkto failo"},
      {"Duomenys paimti iš pasirinktos failo dalies.", ""},
      {"Programa paleista be naudotojo sąsajos.", ""},
      // A definite participle governs no noun: it agrees in case, but a dative of purpose may
      // stand between it and its head.
      {"Programa gaus numatytoji valiutą.", "Nesuderintas linksnis(14,18) =numatytąją valiutą"},
      {"Išsaugokite numatytąjį šriftą.", ""},
      {"Tai numatytasis naudojimui spausdintuvas.", ""},
      {"Sąraše rodomos failo dydis.",
       "Nesuderinta giminė ir skaičius(7,19) =rodomas failo dydis =rodomo failo dydis"},
      // Participles before their noun: gender and number.
      {"Ant stalo gulėjo parašyta laiškas.", "Nesuderinta giminė(17,16) =parašytas laiškas"},
      // An active participle in the accusative has its object before it, so it agrees with the
      // accusative after it; after a comma or right after a noun that agrees with it, it
      // follows that noun and the accusative is its object.
      {"Keičiate pasikartojančius įvykį.", "Nesuderintas skaičius(9,22) =pasikartojantį įvykį"},
      {"Matau vaiką, skaitantį knygas.", ""},
      {"Ar rodyti eilutes rodančias pokyčius.", ""},
      {"Jis pamatęs moteris nusišypsojo.", ""},
      {"Jonas pamatė atėjusiems vaikus.", "Nesuderintas linksnis(13,17) =atėjusius vaikus"},
      {"Padėkite vaikams, skaitantiems knygas.", ""},
      {"Padėkite knygas skaitantiems vaikams.", ""},
      {"Atėjusi tėvas sėdėjo.", "Nesuderinta giminė(0,13) =Atėjęs tėvas"},
      {"Parašytas laiškai gulėjo ant stalo.", "Nesuderintas skaičius(0,17) =Parašyti laiškai"},
      {"Ji skaito parašytus knygas.", "Nesuderinta giminė(10,16) =parašytas knygas"},
      // Shapes that modify no noun after them, each beside the same words that disagree: a
      // predicate after "nėra" before a locative; a definite genitive plural standing for a
      // noun; a genitive group coordinated with a modifier before their noun; a genitive with
      // its own prepositional phrase; a plural passive predicate after its subject; after a
      // comma a genitive participle with its genitive object.
      {"Šios funkcijos nėra naudingos esamoje sistemoje.", ""},
      {"Šios funkcijos veikia naudingos esamoje sistemoje.",
       "Nesuderintas linksnis(22,27) =naudingoje esamoje sistemoje"},
      {"Sudarykite stebimųjų sąrašus.", ""},
      {"Šie numatytųjų klavišai veikia.", "Nesuderintas linksnis(4,19) =numatytieji klavišai"},
      {"Visos šio lango rodymo ir papildomos parinktys yra išjungtos.", ""},
      {"Visos šio lango rodymo ir papildomas parinktys yra išjungtos.",
       "Nesuderinta giminė(0,22) =Viso šio lango rodymo Nesuderintas linksnis(26,20) "
       "=papildomos parinktys"},
      {"Žemėlapio projektavimo į kreivą paviršių būdas keičiamas.", ""},
      {"Čia rasite daug naudingos informacijos apie šio failo struktūrą.", ""},
      {"Teksto vertimo į kitą kalbų algoritmas.",
       "Nesuderintas linksnis(17,21) =kitas kalbų algoritmas =kitų kalbų algoritmas"},
      {"Dujos pašalinamos talpą palaikant šiltame vandenyje.", ""},
      {"Šis įrankis suspaustas failą išsaugo.",
       "Nesuderinta giminė ir skaičius(12,16) =suspaustą failą"},
      {"Tai savybių, nusakančių planetos sukimosi greitį.", ""},
      {"Tai savybių, naujų planetos sukimosi greitį.",
       "Nesuderintas skaičius(13,23) =naujo planetos sukimosi =naujos planetos sukimosi"},
      // A dative complement before the participle or adjective that governs it, inside the
      // group of the noun they modify; an accusative before a dative-headed genitive group;
      // the neuter predicate before a dative that also reads as a nominative; "kiekvieno"
      // standing for a noun; a locative noun before an object, where it also reads as a
      // participle; words in capitals throughout; "kartą" (once) after a participle; a noun in
      // -inė; a word before an instrumental group of manner; an adjective with its genitive; a
      // dative before a passive participle. Beside each, the same words where they disagree.
      {"Šiame vaikų žaidimui skirtame aplanke laikomi failai.", ""},
      {"Failai laikomi vaikų žaidimui skirtoje aplanke.",
       "Nesuderinta giminė(30,16) =skirtame aplanke"},
      {"Nurodo failo vardą, santykinį paveikslėlio katalogui.", ""},
      {"Tai yra būtina daugumai projektų.", ""},
      {"Kiekvieno dydis turi būti bent 3.", ""},
      {"Kiekvieno failą reikia atverti.", "Nesuderintas linksnis(0,15) =Kiekvieną failą"},
      {"Rodyti meniu juostoje piktogramą.", ""},
      {"Atveriami tik pėstiesiems skirti keliai.", ""},
      {"Pašalintos visos šiai sąskaitai priklausančios operacijos.", ""},
      {"Tai atvers raštelius, kiekvieną atskirame lange.", ""},
      {"Programa teikiama BE JOKIŲ GARANTIJŲ; net be numanomų PERKAMUMO ar TINKAMUMO garantijų.",
       ""},
      {"Teikiama be numanomų perkamumo.", "Nesuderintas skaičius(12,18) =numanomo perkamumo"},
      {"Alt klavišas paspaustas kartą.", ""},
      {"Jūs turite paleisti vieną rankiniu būdu.", ""},
      {"Jis naudojo rankinį būdu.", "Nesuderintas linksnis(12,12) =rankiniu būdu"},
      {"Kalvos dažnai būna gausios resursų.", ""},
      {"Ketinate atšaukti visus saitams atliktus keitimus.", ""},
      {"Nėra slaptažodinės failas.", ""},
      // An accusative object before its active participle, inside the noun's group.
      {"Užverkite kitas fotoaparatą naudojančias programas.", ""},
      {"Užverkite kitas fotoaparatą naudojantį programas.",
       "Nesuderintas linksnis(10,17) =kitą fotoaparatą"},
      // Singular modifiers with a locative before one, coordinated before a plural noun.
      {"Pasirenkami suaktyvintas ir dešinėje esantis langeliai.", ""},
      {"Pasirenkami suaktyvintas ir dešinėje esanti langeliai.",
       "Nesuderinta giminė ir skaičius(37,16) =esantys langeliai"},
      // Nouns with their genitives joined by "ir": a plural group.
      {"Patikrinkite, ar teisingi kompiuterio vardas ir prievado numeris.", ""},
      {"Patikrinkite, ar teisingos kompiuterio vardas ir prievado numeris.",
       "Nesuderinta giminė ir skaičius(17,28) =teisingas kompiuterio vardas =teisingo kompiuterio "
       "vardas"},
      // A list of genitives with commas before their noun.
      {"Tai viena pirmaujančių tabako, cukraus ir kavos gamintojų.", ""},
      {"Tai gražių tabako, cukraus ir kavos gamintojo sąrašas.",
       "Nesuderintas skaičius(4,41) =gražaus tabako, cukraus ir kavos gamintojo =gražaus tabako, "
       "cukraus ir kavos gamintojo"},
      // The same when the genitives have genitives of their own.
      {"Galimi sudedamieji rašybos tikrinimo, žodžių kėlybos ir tezauro moduliai.", ""},
      {"Galimi sudedamųjų rašybos tikrinimo, žodžių kėlybos ir tezauro moduliai.",
       "Nesuderintas linksnis(7,64) Derinkite linksnį(7,64) Derinkite su artimesniu "
       "daiktavardžiu(7,64)"},
      // An instrumental of manner or time with genitives before it.
      {"Ji rodo suvestinę žiedinės diagramos ar medžių žemėlapio pavidalu.", ""},
      {"Visi šio svečio sesijos metu sukurti duomenys bus ištrinti.", ""},
      {"Visi šių svečio sesijos metu sukurti duomenys bus ištrinti.",
       "Nesuderintas skaičius(5,18) =šios svečio sesijos =šio svečio sesijos"},
      // "iš tikrųjų" (indeed) before a noun it does not modify.
      {"Iš tikrųjų žaidimo pradžioje reikia laukti.", ""},
      {"Tikrųjų žaidimo pradžia buvo sunki.", "Nesuderintas skaičius(0,15) =Tikrojo žaidimo"},
      // An adjective with its dative complement after it, genitives between.
      {"Parinkite išvaizdą, tinkamą paprasto teksto rašymui.", ""},
      {"Pagreitis yra tiesiogiai proporcingas planetos masei.", ""},
      {"Tai vaikams pavojingos medžiagos.", ""},
      {"Tai vaikams pavojingas medžiagos.", "Nesuderintas linksnis(12,20) =pavojingos medžiagos"},
      {"Parinkite išvaizdą, tinkamą paprastos teksto rašymui.",
       "Nesuderinta giminė(28,16) =paprasto teksto"},
      // A capitalised word joined by a hyphen to the next: a compound name.
      {"Atveria kitą Gnome-Pie langą.", ""},
      {"Atveria kitą Pyragą.", "Nereikalinga didžioji raidė(13,6) =pyragą"},
      {"Aš esu Ras-Tabanas.", ""},
      // A capitalised word of another part of speech before a name the lexicon does not know.
      {"Aš esu Kai Krelis.", ""},
      {"Aš esu Kai nori.", "Nereikalinga didžioji raidė(7,3) =kai"},
      // A word the guesser cannot read is no name after a capital ("Bus" stays marked).
      {"Ši sritis Bus nenaudojama.", "Nereikalinga didžioji raidė(10,3) =bus"},
      // The holy books and God are written with a capital.
      {"Xiphos negali tęsti be Biblijos ir Dievo žodžio.", ""},
      {"Xiphos negali tęsti be Knygos.", "Nereikalinga didžioji raidė(23,6) =knygos"},
      // A planet, and a person that a unit is named after, in the genitive singular; the unit
      // itself stays in lower case.
      {"Koks yra Urano dydis? Išmok Brailio rašto sistemą; galioja Omo dėsnis.", ""},
      {"Galia matuojama Vatais.", "Nereikalinga didžioji raidė(16,6) =vatais"},
      // The Earth or the Sun as the subject of a verb.
      {"Per kiek laiko Žemė apsisuka apie savo ašį?", ""},
      {"Tai derlinga Žemė.", "Nereikalinga didžioji raidė(13,4) =žemė"},
      // An adjective with the infinitive it governs, before its noun or the infinitive's object.
      {"Galimų įdiegti apipavidalinimų pavadinimai neturėtų būti tokie.", ""},
      {"Laiko tarpas, skirtas pažymėti laiškus kaip perskaitytus.", ""},
      {"Galimas įdiegti apipavidalinimų pavadinimai neturėtų būti tokie.",
       "Nesuderintas skaičius(0,43) =Galimi įdiegti apipavidalinimų pavadinimai"},
      // "manęs" (of me) is also spelt as a participle.
      {"Aš miriau, ir be manęs karalystė prarasta.", ""},
      // A number, then a name of capitalised words.
      {"Rašykite Free Software Foundation, 59 Temple Place, Boston.", ""},
      {"Terminai turi 16 Spalvų paletę.", "Nereikalinga didžioji raidė(17,6) =spalvų"},
      // A capitalised genitive names an applet, a cache or an environment before its noun; a
      // modifier that agrees with the genitive makes it a common word.
      {"Dešiniu pelės klavišu paspauskite ant Akių įtaiso.", ""},
      {"Paspauskite ant mažojo Kelio įtaiso.", "Nereikalinga didžioji raidė(23,5) =kelio"},
      {"Tai štai kaip atrodo Perlų įlanka.", ""},
      {"Tai štai kaip atrodo gražių Perlų įlanka.", "Nereikalinga didžioji raidė(28,5) =perlų"},
      {"Pagrindinė traukos vieta yra Popiežių rūmai.", ""},
      // A button is named by its label whatever its part of speech.
      {"Spustelėkite mygtuką Kitas.", ""},
      {"Spustelėkite namą Kitas.", "Nereikalinga didžioji raidė(18,5) =kitas"},
      // A program named after the verb that starts or configures it; a subwindow's label.
      {"Jums reikia iš naujo paleisti Konsolę; kad sukonfigūruotumėte Akis, spauskite.", ""},
      {"Jums reikia iš naujo pamatyti Konsolę.", "Nereikalinga didžioji raidė(30,7) =konsolę"},
      {"Pasirinkite Taisa Rasti, kad matytumėte polangį Rasti.", ""},
      // A capitalised participle with its genitive names a folder or a list before that noun.
      {"Pranešti gavus naujų laiškų tik Gautų laiškų aplanke.", ""},
      {"Pranešti tik Gautų laiškus.", "Nereikalinga didžioji raidė(13,5) =gautų"},
      // A passive participle begins a name in apposition to a noun in another case; after a
      // pronoun it is the predicate.
      {"Perkelkite raštelį į užrašinę Neįkelti rašteliai.", ""},
      {"Tai Pažymėti failai.", "Nereikalinga didžioji raidė(4,8) =pažymėti"},
      // A name with a capital inside is no common word written with a capital.
      // "kovą" is a fight as well as the month of the lists.
      {"Pradėkime šią beprotišką kovą!", ""},
      {"Užvėrus langą, NeT veiks dėkle.", ""},
      {"Užvėrus langą, Net veiks dėkle.", "Nereikalinga didžioji raidė(15,3) =net"},
      // A capital inside that does not end the word leaves the word the lexicon's: its capital
      // and its agreement are checked as without it.
      {"Tai graži MerGaitė.", "Nereikalinga didžioji raidė(10,8) =mergaitė"},
      {"Tai gražus MerGaitė.",
       "Nereikalinga didžioji raidė(11,8) =mergaitė Nesuderinta giminė(4,15) =graži MerGaitė"},
      // A value, a property, a function and a note are named by their labels; "visas" is a
      // choice's label; "pavadinimu" names what follows it.
      {"Parinkus reikšmę Automatiškai, savybę Žymė ir funkciją Atšaukti.", ""},
      {"Pasirinkite reikšmę Visi failai.", ""},
      {"Jei reikšmė Visas dokumentas, sukurkite raštelį pavadinimu Egzaminas.", ""},
      {"Parinkus reikšmę, Visi failai rodomi.", "Nereikalinga didžioji raidė(18,4) =visi"},
      {"Ši savybė Yra svarbi.", "Nereikalinga didžioji raidė(10,3) =yra"},
      // An action, a grid's row and a command are named by their labels; "Taip" or "Ne" with a
      // capital before a mark is a property's value.
      {"Su veiksmu Atverti dokumentą, eilutėje Laukas ir komanda Visus viskas veikia.", ""},
      {"Jei savybės reikšmė bus Taip, spustelėkite; jei yra Ne (numatytoji), ne.", ""},
      {"Jis daro Taip ir ne kitaip.", "Nereikalinga didžioji raidė(9,4) =taip"},
      // "niekas kitas" stands for a noun, before a verb that is spelt as a noun.
      {"Failas liks užblokuotas ir niekas kitas negalės jo taisyti.", ""},
      {"Failas liks užblokuotas ir gražus negalės liks.",
       "Nesuderinta giminė ir skaičius(27,14) =gražios negalės"},
      // "netrukus" (soon) is an adverb; the settings page is named in any case.
      {"Netrukus kontaktai bus eksportuoti; eik į Nustatymus.", ""},
      {"Eik į Namus.", "Nereikalinga didžioji raidė(6,5) =namus"},
      // "tiktai" (only) is a particle that modifies no noun.
      {"Jūs rasite tiktai mirtį.", ""},
      {"Jūs rasite tikrą mirtis.", "Nesuderintas skaičius(11,12) =tikras mirtis"},
      {"Tai atvers raštelius, kiekvieną lange.", "Nesuderintas linksnis(22,15) =kiekviename lange"},
      {"Rodyti gražioje piktogramą.", "Nesuderintas linksnis(7,19) =gražią piktogramą"},
      // The neuter predicate before an infinitive spelt as a passive participle, which takes
      // the noun after it as its object; a masculine adjective there is still marked.
      {"Tai galima padaryti meniu, kuris atsiveria.", ""},
      {"Tai geras padaryti meniu.", "Nesuderintas skaičius(4,20) =geri padaryti meniu"},
      // Correct sentences stay clean.
      {"Tai graži mergaitė.", ""},
      {"Ant stalo gulėjo parašytas laiškas.", ""},
      {"Atėjusi mama sėdėjo.", ""},
      {"Mačiau vaiką, skaitantį knygą.", ""},
      {"Nėra knygos, parašytos rašytojo.", ""},
      {"Vyras, pamatęs moteris, nusišypsojo.", ""},
      {"Mama, pamačiusi sūnus, apsidžiaugė.", ""},
      {"Lange matyti aukštas medis.", ""},
      {"Tai didelis gražus namas.", ""},
      {"Tai gražus miesto parkas.", ""},
      {"Ten stovi dvi gražios mergaitės.", ""},
      {"Jis turi du brolius.", ""},
      {"Buvo labai šalta naktį.", ""},
      // A plural predicate before an adverb of time spelt as a noun; before a noun, marked.
      {"Nors ypač agresyvios naktį, šios būtybės nekelia grėsmės.", ""},
      {"Jos matė agresyvios katę.", "Nesuderintas linksnis(9,15) =agresyvią katę"},
      {"Ji buvo laiminga vakare.", ""},
      {"Mes gyvename dideliame name.", ""},
      {"Gražaus miesto parkas buvo pilnas.", ""},
      // Capitalisation.
      {"Mes gyvename Mieste.", "Nereikalinga didžioji raidė(13,6) =mieste"},
      // An unknown capitalised word reads as an acronym ("Xyz" as "HTTP"): not doubtful.
      {"Jis naudoja Xyz saugų ryšį.", ""},
      {"Mieste gyvena daug žmonių.", ""},
      // Acronyms, and the first word of a sentence that the lexicon does not know, are not
      // doubtful capitals; the main grammar still sees the sentence.
      {"Jis naudoja HTTP saugų ryšį.", ""},
      {"Xyz gražus mergaitė.", "Nesuderinta giminė(4,15) =graži mergaitė"},
      {"Trūksta gražus mergaitė.", "Nesuderinta giminė(8,15) =graži mergaitė"},
      {"Nustatyta graži spalva.", ""},
      // Names and labels made of common words; a capitalised word after a verb is marked.
      {"Posėdžiavo Seimo Ekonomikos komitetas.", ""},
      {"Įstatymą priėmė Vyriausybė.", ""},
      {"Susitikimas vyko Prezidentūroje.", ""},
      {"Koncertas vyko Nacionalinėje filharmonijoje.", ""},
      // A capitalised adjective begins a name only before a noun that heads one.
      {"Laivai plaukė Ramiuoju vandenynu.", ""},
      {"Eikite į Pirmą puslapį.", "Nereikalinga didžioji raidė(9,5) =pirmą"},
      // A capitalised noun spelt as a feminine nominative plural is a genitive of the group.
      {"Tai yra Paieškos rodyklė.", "Nereikalinga didžioji raidė(8,8) =paieškos"},
      {"Mes susitikome Kalnų parke.", ""},
      {"Spustelėkite mygtuką Gerai.", ""},
      {"Laukelių Plotis ir Aukštis keičiasi.", ""},
      {"Jis perskaitė Knygą.", "Nereikalinga didžioji raidė(14,5) =knygą"},
      // Labels: a capitalised word after a verb of choosing, pressing or naming, after a noun
      // that names a part of a window; a verb of the indicative after a noun, and a
      // conjunction or relative pronoun after a comma, are marked, the suggestion being the
      // word itself.
      {"Tada spauskite Gerai.", ""},
      {"Galite naudoti Sujungti su žemesniu.", ""},
      {"Sukurkite kanalą su papildomu Alfa kanalu.", ""},
      {"Spustelėkite meniu Spalvos.", ""},
      {"Blokuotės failas Yra sugadintas.", "Nereikalinga didžioji raidė(17,3) =yra"},
      {"Būkite atidūs, Kad pelė nepajudėtų.", "Nereikalinga didžioji raidė(15,3) =kad"},
      {"Pasirinkite formatą, Kurį norite pritaikyti.", "Nereikalinga didžioji raidė(21,4) =kurį"},
      // Capitalised words joined by a conjunction or comma are labels; one alone is not.
      {"Jos rodo Raudono, Žalio arba Mėlyno kanalo lygį.", ""},
      {"Jis perskaitė Knygą ir laikraštį.", "Nereikalinga didžioji raidė(14,5) =knygą"},
      // A capital error and an agreement error of one sentence are both shown.
      {"graži namas stovi kalne.",
       "Sakinys pradėtas mažąja raide(0,5) =Graži Nesuderinta giminė(0,11) =gražus namas"},
      {"Jis matė gražų Mergaitę.",
       "Nereikalinga didžioji raidė(15,8) =mergaitę Nesuderinta giminė(9,14) =gražią Mergaitę"},
      // A label after a verb of pressing, in whatever case it is quoted.
      {"Paspauskite Ankstesnis mygtuką.", ""},
      // Inside a sentence a capital is a label only where something marks one: a verb of
      // choosing, pressing or naming in any form, quotation marks, a name made of a genitive
      // and its noun, a title after a part of a text, a genitive's property, a menu path, the
      // polite "Jūs". A capital after a pronoun subject or after a verb is not a label.
      {"Jis Eina namo.", "Nereikalinga didžioji raidė(4,4) =eina"},
      {"Jis eina namo.", ""},
      {"Tai Graži mergaitė.", "Nereikalinga didžioji raidė(4,5) =graži"},
      {"Namas yra Didelis.", "Nereikalinga didžioji raidė(10,7) =didelis"},
      {"Namas yra didelis.", ""},
      {"Ten stovi Namas.", "Nereikalinga didžioji raidė(10,5) =namas"},
      {"Meniu pasirinkę Pridėti kanalą, spauskite Gerai.", ""},
      {"Jis vadinasi Naikinti apsaugą.", ""},
      {"Pasirinkite veikseną „Normali“.", ""},
      {"Jis atvėrė Sluoksnių dialogą.", ""},
      {"Be to, Jūs galite rinktis.", ""},
      {"Daugiau rasite sekcijoje Kaip nustatyti raštą.", ""},
      {"Nurodykite rėmelio Storumą pikseliais.", ""},
      {"Nurodykite rėmelio storį Pikseliais.", "Nereikalinga didžioji raidė(25,10) =pikseliais"},
      {"Langas yra Vaizdas > Mastelis.", ""},
      {"Langas yra Vaizdas ir mastelis.", "Nereikalinga didžioji raidė(11,7) =vaizdas"},
      {"Lietuvos Respublika yra valstybė.", ""},
      {"Jis sakė: Labas rytas.", ""},
      // What tells a label from a doubtful capital. A genitive before a capitalised word is a
      // mark only after a verb of choosing; a genitive noun that names a part of a window
      // marks a label in the nominative, not one in another case; a modifier that agrees with
      // a capitalised genitive makes it a common noun, not the start of a name.
      {"Jis pakeitė sluoksnio Spalvą.", "Nereikalinga didžioji raidė(22,6) =spalvą"},
      {"Pasirinkite gairės Kryptį sąraše.", ""},
      {"Galite pasirinkti naujos gairės Poziciją.", ""},
      {"Šiame dialogo Lange yra parinktys.", "Nereikalinga didžioji raidė(14,5) =lange"},
      {"Mygtukai yra dialogo Sluoksniai apačioje.", ""},
      {"Nepermatomi aktyvaus Sluoksnio pikseliai lieka.",
       "Nereikalinga didžioji raidė(21,9) =sluoksnio"},
      {"Jis aktyvuoja Gradientų rengyklę.", ""},
      // After a comma a finite verb, an adverb or an active participle starts no label.
      {"Jei lėtesnis, Imkite tik laisvą atmintį.", "Nereikalinga didžioji raidė(14,6) =imkite"},
      {"Atsiras dialogas, Leidžiantis nustatyti parametrus.",
       "Nereikalinga didžioji raidė(18,11) =leidžiantis"},
      {"Fono spalva, Kaip matote, yra balta.", "Nereikalinga didžioji raidė(13,4) =kaip"},
      // After a preposition a pronoun in the governed case is marked; a noun may be a place.
      {"Pasirinkite vieną iš Šių būdų.", "Nereikalinga didžioji raidė(21,3) =šių"},
      {"Perkelkite failą į Šiukšlinę.", ""},
      // "taip pat" is one word of the lexicon, so the capital after it is inside the sentence.
      {"Taip pat Galite pridėti raštų.", "Nereikalinga didžioji raidė(9,6) =galite"},
      {"Taip pat galite pridėti raštų.", ""},
      // Lists of labels: joined by a slash, after a bracket, of infinitives but not of
      // imperatives; an infinitive after a past passive participle names a command, one after
      // a neuter adjective does not.
      {"Jis rodomas įrankinės Teptukų / Raštų srityje.", ""},
      {"Galimos formos: Kūginis (simetriškas) ir Kūginis (asimetriškas).", ""},
      {"Komandos Kopijuoti ir Įklijuoti veikia.", ""},
      {"Spustelėkite ir Vilkite trikampį.", "Nereikalinga didžioji raidė(16,7) =vilkite"},
      {"Mygtukas skirtas Keisti dydį.", ""},
      {"Tai galima Padaryti dviem būdais.", "Nereikalinga didžioji raidė(11,8) =padaryti"},
      // A noun that names a kind of program takes the program's name in apposition.
      {"Nepavyko paleisti programos Terminalas.", ""},
      {"Nepavyko paleisti sistemos Terminalas.", "Nereikalinga didžioji raidė(27,10) =terminalas"},
      // Labels after a part of a window that ask or name a choice, after a part of a text that
      // begin with an imperative, after "pavyzdžiui," and labels quoted with their colons; beside
      // each, the same words where a sentence goes on: another pronoun, an adverb after the
      // subject, a verb of the indicative, an active participle, a genitive plural modifier
      // that agrees.
      {"Įrašykite žodį laukelyje Ką rasti.", ""},
      {"Spustelėjus sluoksnyje Kurį nors tašką, jis parenkamas.",
       "Nereikalinga didžioji raidė(23,4) =kurį"},
      {"Ši programa turi langelį Visada.", ""},
      {"Ši programa turi parinktį Kai reikia.", ""},
      {"Ši parinktis Dažnai naudinga.", "Nereikalinga didžioji raidė(13,6) =dažnai"},
      {"Failas su tipu Tekstas įrašomas.", ""},
      {"Šis tipas Naudojamas visur.", "Nereikalinga didžioji raidė(10,10) =naudojamas"},
      {"Jo meniu juostoje Esanti komanda veikia.", "Nereikalinga didžioji raidė(18,6) =esanti"},
      {"Šiame skyriuje Naudokite sluoksnius.", ""},
      {"Šiame skyriuje Aprašome įrankius.", "Nereikalinga didžioji raidė(15,8) =aprašome"},
      {"Šiame puslapyje Aplankai galite pakeisti aplanką.", ""},
      {"Tai svarbių Duomenų kopija.", "Nereikalinga didžioji raidė(12,7) =duomenų"},
      // A modifier that agrees with the noun after a capitalised genitive takes the genitive
      // into a common noun group (its vocative reading counts as the nominative).
      {"Tai gražus Sluoksnio kraštas.", "Nereikalinga didžioji raidė(11,9) =sluoksnio"},
      // A comparative or superlative begins no name, after a preposition neither, but may begin
      // the label of a part of a window; a half participle after a window's part is no label.
      {"Pradėsime nuo Paprasčiausių.", "Nereikalinga didžioji raidė(14,13) =paprasčiausių"},
      {"Paprastai gaunamas Tamsesnis paveikslėlis.",
       "Nereikalinga didžioji raidė(19,9) =tamsesnis"},
      {"Tai galite pakeisti Sudėtingesnėse parinktyse.", ""},
      {"Pakeiskite rodinį Spustelėdami mygtuką.",
       "Nereikalinga didžioji raidė(18,12) =spustelėdami"},
      // A window's title may begin with an imperative; after another noun an imperative or a
      // conditional goes on the sentence.
      {"Tada atsiras langas Pasirinkite šriftą.", ""},
      {"Šiame dialoge Nurodykite dydį.", "Nereikalinga didžioji raidė(14,10) =nurodykite"},
      {"Ši reikšmė Būtų per maža.", "Nereikalinga didžioji raidė(11,4) =būtų"},
      {"Galite perrinkti Nuostatas.", ""},
      {"Kai kurios funkcijos (pavyzdžiui, Greitai išsaugoti) veikia.", ""},
      {"Kai kurios funkcijos (pavyzdžiui Greitai išsaugoti) veikia.",
       "Nereikalinga didžioji raidė(33,7) =greitai"},
      {"Tai naudinga, pavyzdžiui, Kai failų daug.", "Nereikalinga didžioji raidė(26,3) =kai"},
      {"Pridėkite bent vieną Kam: arba Kopija: gavėją.", ""},
      {"Pridėkite bent vieną Kam: gavėją.", "Nereikalinga didžioji raidė(21,3) =kam"},
      // A quoted label ends at its closing mark: a finite verb after it is no part of it.
      {"Komanda „Nauja paletė“ sukuria naują paletę.", ""},
      {"Komanda „Nauja paletė“ Sukuria naują paletę.",
       "Nereikalinga didžioji raidė(23,7) =sukuria"},
      // After a preposition a capitalised noun or adjective in its case is marked, unless it
      // names a place of a program or of the world, someone after "pas", or a label with its
      // variant in brackets.
      {"Jis įėjo į Kambarį.", "Nereikalinga didžioji raidė(11,7) =kambarį"},
      {"Pameni tą solidų vyrą pas Bepirštį?", ""},
      {"Knyga guli po Stalu.", "Nereikalinga didžioji raidė(14,5) =stalu"},
      {"Vaikai bėgo per Lauką.", "Nereikalinga didžioji raidė(16,5) =lauką"},
      {"Palydovas grįžo į Žemę.", ""},
      {"Nuotraukas vilkite į Darbalaukį.", ""},
      {"Šis teptukas panašus į Apvalų (minkštą).", ""},
      {"Šis teptukas panašus į Apvalų, bet didesnis.", "Nereikalinga didžioji raidė(23,6) =apvalų"},
      // A capitalised genitive after a genitive or a verb goes on a common noun group; before a
      // noun that heads names it starts one, with a lower-case genitive between them too.
      {"Nepavyko nuskaityti disko Sektoriaus duomenų.",
       "Nereikalinga didžioji raidė(26,10) =sektoriaus"},
      {"Jis taiso Automobilio ratą.", "Nereikalinga didžioji raidė(10,11) =automobilio"},
      {"Kaukė matoma Sluoksnių dialoge.", ""},
      {"Įrašai rodomi Keitimų istorijos sąraše.", ""},
      // A legal text names itself with a capital after a form of "šis"; other nouns do not.
      {"Ginčai sprendžiami pagal šio Įstatymo nuostatas.", ""},
      {"Šalys laikosi šios Konvencijos.", ""},
      {"Tai nurodyta šioje Sutartyje.", ""},
      {"Tai parašyta šioje Knygoje.", "Nereikalinga didžioji raidė(19,7) =knygoje"},
      {"Valstybės veikia pagal Jungtinių Tautų Organizacijos chartiją.", ""},
      // A capitalised adjective begins an institution's name over a lower-case genitive group
      // when an institution heads it; a celestial body in the genitive before a noun, a key's
      // label with its foreign name in brackets, a name between a modifier and its noun, a
      // system's name in apposition and the Trash keep their capitals. Without such a mark they
      // are marked.
      {"Projektą remia Atvirosios programinės įrangos fondas.", ""},
      {"Projektą remia Atvirosios programinės įrangos kūrėjai.",
       "Nereikalinga didžioji raidė(15,10) =atvirosios"},
      {"Normas tvirtina Tarptautinė svorių ir matų konferencija.", ""},
      {"Normas tvirtina Tarptautinė svorių ir matų lentelė.",
       "Nereikalinga didžioji raidė(16,11) =tarptautinė"},
      {"Metras yra Tarptautinės vienetų sistemos vienetas.", ""},
      {"Programa rodo apšviestos Mėnulio dalies plotą.", ""},
      {"Naktį matėme ryškų Mėnulį.", "Nereikalinga didžioji raidė(19,6) =mėnulį"},
      {"Langą užverkite pele arba Grįžimo (Esc) klavišu.", ""},
      {"Langą užverkite pele arba Grįžimo (Esc) judesiu.",
       "Nereikalinga didžioji raidė(26,7) =grįžimo"},
      {"Įdiekite visus naujus Kreida papildinius.", ""},
      {"Jis piešė ryškiais Dažais potėpiais.", "Nereikalinga didžioji raidė(19,6) =dažais"},
      {"Jei naudojate rinkimo sistemą Kreida, įdiekite ją.", ""},
      {"Patikrinkite sistemos Laiką.", "Nereikalinga didžioji raidė(22,5) =laiką"},
      {"Ar norite išvalyti Šiukšlinę?", ""},
      {"Ar norite išvalyti Dėžę?", "Nereikalinga didžioji raidė(19,4) =dėžę"},
      // The sides of the world after a preposition; the Earth after a verb; the settings as a
      // place; a menu's item, a link and a button in any case carry labels; so does a colon
      // after a label that follows a participle; a capital after "kt.", "t. t." or a year
      // starts the next sentence; a state heads a name. Beside each, the same shape with a
      // common word.
      {"Judėjimo į Šiaurę klavišas.", ""},
      {"Judėjimo į Kambarį klavišas.", "Nereikalinga didžioji raidė(11,7) =kambarį"},
      {"Mygtukai pasuks Žemę aplink jos ašį.", ""},
      {"Mygtukai pasuks Ratą aplink jo ašį.", "Nereikalinga didžioji raidė(16,4) =ratą"},
      {"Kelią pakeiskite Nustatymuose.", ""},
      {"Kelią pakeiskite Languose.", "Nereikalinga didžioji raidė(17,8) =languose"},
      {"Pasirinkite meniu punktą Eksportuoti.", ""},
      {"Spauskite nuorodą Konfigūruoti.", ""},
      {"Paspauskite klavišą Įvesti arba piktogramą.", ""},
      {"Jei prieinamas mygtukas Daugiau, spauskite jį.", ""},
      {"Kuria sąrašus ir kt. Čia galite pasirinkti.", ""},
      {"Kuria sąrašus ir t. t. Čia galite pasirinkti.", ""},
      {"Valstybė įkurta 681 m. Tai buvo pirmoji tokia.", ""},
      {"Jis valdė Persų imperiją.", ""},
      {"Jis valdė Persų kalbą.", "Nereikalinga didžioji raidė(10,5) =persų"},
      {"Priežastis pateikta Nesėkmė: antraštės lauke.", ""},
      {"Kuria sąrašus ir Čia galite pasirinkti.", "Nereikalinga didžioji raidė(17,3) =čia"},
      {"Rašykite el. paštu.", ""},
      {"Rašykite el. Paštu.", "Nereikalinga didžioji raidė(13,5) =paštu"},
      // A capitalised genitive inside a common noun group: after a modifier whose accusative
      // has one form for both genders, after a genitive spelt as a nominative plural.
      {"Įveskite naują Pašto adresą.", "Nereikalinga didžioji raidė(15,5) =pašto"},
      {"Keisti spalvos Pokyčio ženklą.", "Nereikalinga didžioji raidė(15,7) =pokyčio"},
      {"Rodyti lapelį Užduočių juostoje.", ""},
      // A sentence that starts in lower case; a quoted one is marked inside the quote.
      {"labas rytas.", "Sakinys pradėtas mažąja raide(0,5) =Labas"},
      {"šiandien labai šalta!", "Sakinys pradėtas mažąja raide(0,8) =Šiandien"},
      {"ar tu ateisi?", "Sakinys pradėtas mažąja raide(0,2) =Ar"},
      {"Tai namas.  jis didelis.",
       "Nereikalingi tarpai(10,2) =  Sakinys pradėtas mažąja raide(12,3) =Jis"},
      // Text without an end mark may be a title in lower case, not a sentence after its full
      // stop; "!" there may be part of a name.
      {"Tai namas. jis didelis", "Sakinys pradėtas mažąja raide(11,3) =Jis"},
      {"Jungtis prie Yahoo! serverių", ""},
      {"Tai namas. jis didelis.", "Sakinys pradėtas mažąja raide(11,3) =Jis"},
      {"Ar tai namas? taip.", "Sakinys pradėtas mažąja raide(14,4) =Taip"},
      {"Kaina išaugo 5 proc. palyginti su pernai.", ""},
      {"Jis tylėjo... ir tada išėjo.", ""},
      {"Jis gimė 1990 m. gruodžio 5 d. ir augo Kaune.", ""},
      {"Paspauskite Psl. aukštyn/Psl. žemyn.", ""},
      {"Rinkitės aukštyn/žemyn. kitas žingsnis.", "Sakinys pradėtas mažąja raide(24,5) =Kitas"},
      {"„labas“, – tarė jis.", "Sakinys pradėtas mažąja raide(1,5) =Labas"},
      // A mark that ends a bracket or quotation inside the sentence ends only that text; a
      // bracket that opened the sentence held one of its own.
      {"Tarpeliais (ne kableliais!) atskirkite tipus; jis sušuko „Bėk!“ ir nubėgo.", ""},
      {"(Jis didelis!) tai gerai.", "Sakinys pradėtas mažąja raide(15,3) =Tai"},
      {"Tai namas (jis didelis!). tai gerai.", "Sakinys pradėtas mažąja raide(26,3) =Tai"},
      // The main grammar still sees the sentence.
      {"tai gražus mergaitė.",
       "Sakinys pradėtas mažąja raide(0,3) =Tai Nesuderinta giminė(4,15) =graži mergaitė"},
      // Not a sentence start, or not a word that a capital would begin.
      {"Jis gimė 1990 m. gruodžio mėnesį.", ""},
      {"Pvz. namas yra didelis.", ""},
      {"Reikia: duonos ir pieno.", ""},
      {"Jis atėjo; ji išėjo.", ""},
      {"5 vaikai žaidžia kieme.", ""},
      {"(čia buvo klaida.)", ""},
      {"- obuolių;", ""},
      {"a) obuoliai;", ""},
      {"iii) kriaušės.", ""},
      {"b. kriaušės.", ""},
      {"obuolių;", ""},
      {"obuoliai ir kriaušės", ""},
      {"jonas@pastas.lt yra mano adresas.", ""},
      {"www.lrt.lt yra svetainė.", ""},
      {"https://lrt.lt yra svetainė.", ""},
      {"iPhone yra telefonas.", ""},
      {"µ yra raidė.", ""},
      // A word before a genitive whose head cannot be seen (an unknown word, a label, a slash
      // after it) is not checked against the group; a known noun after the group is.
      {"Čia aprašytos naujos programos Xyzw funkcijos.", ""},
      {"Keičiamos labai mažos parametro Kontrasto reikšmės.", ""},
      {"Keičiamos labai mažas parametro reikšmės.",
       "Nesuderintas linksnis(16,24) =mažos parametro reikšmės =mažo parametro reikšmės"},
      {"Rodomi visuose paveikslėlių / sluoksnių kanaluose.", ""},
      {"Rodomi visuose paveikslėlių kanale.",
       "Nesuderintas skaičius(7,27) =visame paveikslėlių kanale =visų paveikslėlių kanale"},
      // Words that modify nothing after them: the reciprocal "vienas po kito", the adverbial
      // "pirmą kartą", a verb before its subject, a gerund before its object, "nebėra".
      {"Segmentas yra erdvė tarp dviejų vienas po kito einančių trikampių.", ""},
      {"Segmentas yra erdvė tarp dviejų kito einančių trikampių.",
       "Nesuderintas skaičius(32,23) =kitų einančių trikampių"},
      {"Langas rodomas pirmą kartą.", ""},
      {"Langas rodomas pirmas kartą.", "Nesuderintas skaičius(15,12) =pirmą kartą"},
      {"Turėsite papildomą kartą keltis anksti.", ""},
      {"Kai nulūžta įrankis, darbas sustoja.", ""},
      {"Kai nulūžusi įrankis, darbas sustoja.", "Nesuderinta giminė(4,16) =nulūžęs įrankis"},
      {"Apsukus paveikslėlį, kraštai lieka.", ""},
      // After a preposition a modifier in the case it governs ("po" governs three) is its
      // object by itself before a noun in another case; without the preposition the pair
      // disagrees. A personal
      // pronoun with "visas" beside it owns the noun after them; in another number it does
      // not.
      {"Valdo perėjimo nuo vieno taško iki kito tipą.", ""},
      {"Valdo perėjimo kito tipą.", "Nesuderintas linksnis(15,9) =kitą tipą"},
      {"Jos gyvena po vieną dykynėje.", ""},
      {"Jos gyvena vieną dykynėje.", "Nesuderintas linksnis(11,14) =vienoje dykynėje"},
      {"Jų visų kvadrato centras sutampa.", ""},
      {"Jo visų kvadrato centras sutampa.", "Nesuderintas skaičius(3,13) =viso kvadrato"},
      // Words that agree with no noun after them: "kito" after "kieno nors", its owner; a
      // participle after its noun and a comma, or before its own noun, with the dative it
      // governs, and an adjective so after the noun it agrees with; "vienas" (alone) and an
      // adjective after the object they tell of; an accusative of time; an adjective in the
      // place of a participle's locative. Beside each, the same shape where the pair disagrees.
      {"Užšifravęs laišką kieno nors kito raktu, jo neperskaitysi.", ""},
      {"Užšifravęs laišką kito raktu, jo neperskaitysi.",
       "Nesuderintas linksnis(18,10) =kitu raktu"},
      {"Premijos skirtos mokytojams, ypač nusipelniusiems mokyklai.", ""},
      {"Premijos skirtos nusipelniusiems mokyklai mokytojams.", ""},
      {"Premijos skirtos nusipelniusiai mokytojams.",
       "Nesuderinta giminė ir skaičius(17,25) =nusipelniusiems mokytojams"},
      {"Lėšos skirtos projektams, svarbiems savivaldybei.", ""},
      {"Kambariuose, įrengtuose palėpėje, gyvena studentai.", ""},
      {"Jei reikšmė teigiama, atvertose languose bus rodoma juosta.",
       "Nesuderinta giminė(22,18) =atvertuose languose"},
      {"Jo teigimu, metinėms infliacijai įtakos turėjo kainos.",
       "Nesuderintas skaičius(12,20) =metinei infliacijai"},
      {"Nepalikite šuns vieno automobilyje.", ""},
      {"Nepalikite šuns vienam automobilyje.",
       "Nesuderintas linksnis(16,19) =viename automobilyje"},
      {"Nukentėjusių šeimos gaus paramą.", ""},
      {"Gražių gėlės žydi sode.", "Nesuderintas skaičius(0,12) =Gražios gėlės"},
      {"Vaiką radome vieną kieme.", ""},
      {"Vaiką radome vienam kieme.", "Nesuderintas linksnis(13,12) =viename kieme"},
      {"Jį išsaugokite naują aplanke.", "Nesuderintas linksnis(15,13) =naujame aplanke"},
      {"Gydytojai rado jį gyvą ligoninėje.", ""},
      {"Gydytojai paguldė jį naujos ligoninėje.",
       "Nesuderintas linksnis(21,17) =naujoje ligoninėje"},
      {"Jis dirbo vienas visą naktį.", ""},
      {"Jis dirbo visos naktį.", "Nesuderintas linksnis(10,11) =visą naktį"},
      // A noun of time in the accusative after genitives of time, maybe with words that agree
      // with it, follows a nominative predicate that it does not agree with; a word that
      // modifies it still agrees, and a participle before the time is its noun's.
      {"Pasitarimas numatomas spalio mėnesį.", ""},
      {"Pasitarimas numatomas kitų metų rudenį.", ""},
      {"Kelias uždarytas visą gruodžio mėnesį.", ""},
      {"Kelias uždarytas visas gruodžio mėnesį.",
       "Nesuderintas linksnis(17,21) =visą gruodžio mėnesį =viso gruodžio mėnesį"},
      {"Ežeras ramus kiekvienų metų liepos mėnesį.", ""},
      {"Susitikimas numatytas kitą ketvirtadienį.", ""},
      {"Susitikimas numatytas kitus ketvirtadienį.",
       "Nesuderintas skaičius(22,19) =kitą ketvirtadienį"},
      {"Darbas atliktas šių metų antrąjį ketvirtį.", ""},
      {"Kursas dėstomas mokslo metų pirmąjį semestrą.", ""},
      {"Jie praleido gražias spalio mėnesį.",
       "Nesuderinta giminė ir skaičius(13,21) =gražų spalio mėnesį =gražaus spalio mėnesį"},
      {"Spalio mėnesį numatomas pasitarimas neįvyko.", ""},
      {"Spalio mėnesį numatomos pasitarimas neįvyko.",
       "Nesuderinta giminė ir skaičius(14,21) =numatomas pasitarimas"},
      // A bare weekday, season, month or part of the day after a nominative predicate is its
      // adverbial; a modifier in another case before it is still marked.
      {"Prašymas išnagrinėtas trečiadienį.", ""},
      {"Sezonas atidarytas pavasarį.", ""},
      {"Dviratis pavogtas naktį.", ""},
      {"Jie praleido gražius penktadienį.", "Nesuderintas skaičius(13,19) =gražų penktadienį"},
      // "iš viso" (in all) before a noun group at the start or before a group that is no
      // genitive; "iš viso šalies" is still marked.
      {"Iš viso stipendijos didėja.", ""},
      {"Savivaldybėje iš viso mokyklos uždaromos.", ""},
      {"Delegatai atvyko iš viso apskrities.", "Nesuderinta giminė(20,15) =visos apskrities"},
      // Loans that do not change take a modifier in any case.
      {"Paroda veikia mažojoje fojė.", ""},
      {"Jis davė išsamią interviu.", "Nesuderinta giminė(9,16) =išsamų interviu"},
      // An adjective that names players or patients owns the genitive group after it; an
      // adjective of the same shape is still marked.
      // A reflexive gerund spelt as a participle ("vadovaujantis", "remiantis") agrees with
      // nothing; a participle with its object before its noun still agrees.
      {"Remiantis šia tvarka išduodama pažyma.", ""},
      {"Taisyklės, kuriomis vadovaujantis skiriama šią sąlygą atitinkanti išmoka, pakeistos.", ""},
      {"Parenkama šiuos kriterijus atitinkantis priemonė.",
       "Nesuderinta giminė(27,21) =atitinkanti priemonė"},
      // Two genitives joined by a spaced dash are one compound before their noun.
      {"Šios darbo – poilsio taisyklės galioja.", ""},
      {"Šios darbo – poilsio taisyklė galioja.",
       "Nesuderintas skaičius(0,29) =Ši darbo – poilsio taisyklė =Šio darbo – poilsio taisyklė"},
      {"Mušamųjų ansamblio nariai koncertavo.", ""},
      {"Neįgaliųjų sąjunga kreipėsi į merą.", ""},
      {"Senųjų ansamblio nariai koncertavo.",
       "Nesuderintas linksnis(0,23) =Senieji ansamblio nariai =Senojo ansamblio nariai"},
      {"Programa tikrina failų viduję esančio teksto kodavimą.", ""},
      {"Programa tikrina failų viduje esančią teksto kodavimą.",
       "Nesuderinta giminė(30,23) =esantį teksto kodavimą =esančio teksto kodavimą"},
      // "vartas" (a gate of a network) is masculine; "vartai" too.
      {"Nurodykite numatytąjį tinklų vartą.", ""},
      {"Šuo išbėgo pro atviras kiemo vartus.",
       "Nesuderinta giminė(15,20) =atvirus kiemo vartus =atviro kiemo vartus"},
      // A genitive personal pronoun as a participle's agent after a locative; the adverb of a
      // passive participle before a group; a genitive adjective standing for a noun after
      // another; a group before a group in another case ("meniu" reads in every case), not
      // before a nominative; the neuter predicate before a quantity with its genitive. Beside
      // each, the same words where the pair disagrees.
      {"Slaptažodžius ir kitą šiame puslapyje jūsų įvedamą informaciją mato kiti.", ""},
      {"Slaptažodžius ir kitą šiame puslapyje jūsų informaciją mato kiti.",
       "Nesuderintas linksnis(17,20) =kitame šiame puslapyje"},
      {"Naudokite centralizuotai tvarkomą paskyrą.", ""},
      {"Naudokite centralizuotai paskyrą.", "Nesuderintas linksnis(10,22) =centralizuotą paskyrą"},
      {"Wi-Fi bei mobilaus plačiajuosčio naudojimas padidina tikslumą.", ""},
      {"Wi-Fi bei mobilaus naudojimas padidina tikslumą.",
       "Nesuderintas linksnis(10,19) =mobilus naudojimas"},
      {"Rodyti kontekstiniame meniu trynimo elementą.", ""},
      {"Rodyti kontekstiniame lango elementą.",
       "Nesuderintas linksnis(7,29) =kontekstinį lango elementą =kontekstinio lango elementą"},
      {"Jeigu nėra pažymėjimo, šio meniu įrašas yra išjungtas.", ""},
      {"Jeigu nėra pažymėjimo, šiam meniu įrašas yra išjungtas.",
       "Nesuderintas linksnis(23,17) =šis meniu įrašas =šių meniu įrašas"},
      {"Skaičiuojama per tam tikrą periodų skaičių pagrindu.", ""},
      {"Pažymėta keletas priminimų.", ""},
      {"Pažymėta laiškas.", "Nesuderinta giminė(0,16) =Pažymėtas laiškas"},
      // Lexicon: a quality noun in -umas is masculine, though the dictionary lists only the
      // feminine doublet "skaidruma".
      {"Jis mato didelį šrifto spalvos skaidrumą.", ""},
      {"Jis mato didelę šrifto spalvos skaidrumą.",
       "Nesuderinta giminė(9,31) =didelį šrifto spalvos skaidrumą =didelio šrifto spalvos "
       "skaidrumą"},
      // A word of six letters that the lexicon does not know, before a period, is an
      // abbreviation; a known word ends the sentence.
      {"Kokybiškas kintam. bitų dažnis.", ""},
      {"Kokybiškas kintamas. bitų dažnis.", "Sakinys pradėtas mažąja raide(21,4) =Bitų"},
      // A passive participle after the noun it agrees with takes its agent in the genitive;
      // without that noun the participle agrees with the genitive.
      {"Naudoti datos formatą apibrėžtą sistemos lokalės.", ""},
      {"Naudoti datos apibrėžtą sistemos lokalės.",
       "Nesuderintas linksnis(14,26) =apibrėžtos sistemos lokalės"},
      // A quoted word that the lexicon does not know keeps its case at a sentence start.
      {"Valdo dydį. „default“ vertė leidžia rinktis.", ""},
      {"Valdo dydį. „labas“ vertė leidžia rinktis.", "Sakinys pradėtas mažąja raide(13,5) =Labas"},
      // A mark named in brackets ends no sentence; used, it does.
      {"Skiriama taškais (.) ir kableliais (,).", ""},
      {"Skiriama taškais. ir kableliais.", "Sakinys pradėtas mažąja raide(18,2) =Ir"},
      {"Diske nebėra vietos.", ""},
      {"Diske nebėra laisvas vietos.", "Nesuderintas linksnis(13,14) =laisvos vietos"},
      // Several features at once: one report with both aligned.
      {"Ten stovi gražios namas.", "Nesuderinta giminė ir skaičius(10,13) =gražus namas"},
      {"Jis turi nauji knyga.", "Nesuderinta giminė ir skaičius(9,11) =nauja knyga"},
      {"Ten stovi gražūs mergaitė.", "Nesuderinta giminė ir skaičius(10,15) =graži mergaitė"},
      {"Ten stovi graži namai.", "Nesuderinta giminė ir skaičius(10,11) =gražūs namai"},
      {"Jis gyvena labai gražiems namams šalia.", ""},
      // Coordinated singular modifiers of a plural noun, a predicate after a copula, an
      // adverb spelt as an adjective, a verb with its object; the same shapes with errors.
      {"Matome horizontalios ir vertikalios linijų sankirtas.", ""},
      {"Matome horizontalios linijų sankirtas.",
       "Nesuderintas skaičius(7,20) =horizontalių linijų"},
      {"Nustatykite paraštes kairei, dešinei, viršutinei ir apatinei pusėms.", ""},
      {"Nustatykite kairę, dešinę ir apatinę paraštes.", ""},
      {"Nustatykite apatinę paraštes.", "Nesuderintas skaičius(12,16) =apatines paraštes"},
      {"Nurodykite viršutinį kairįjį ir apatinį dešinįjį kampus.", ""},
      {"Nurodykite apatinį dešinįjį kampus.", "Nesuderintas skaičius(19,15) =dešiniuosius kampus"},
      {"Šie laukai yra matomi programos pranešimams.", ""},
      {"Ten matomi programos pranešimams.", ""},
      {"Ten matoma namas.", "Nesuderinta giminė(4,12) =matomas namas"},
      {"Pradeda iš naujo eilučių numeravimą.", ""},
      {"Galite keisti nuostatas.", ""},
      {"Matome horizontalios bei vertikalios linijų sankirtas.", ""},
      {"Savaitgalio dienomis laikomi šeštadienis ir sekmadienis.", ""},
      {"Ten stovi gražus namai ir sodai.", "Nesuderintas skaičius(10,12) =gražūs namai"},
      // A participle with the noun or group it governs, in another case; the same shapes where
      // the cases agree and the gender or number does not, in every case.
      {"Legenda įterpiama diagramos apačioje.", ""},
      {"Papildomi tarpai, taikomi progreso juostos aukščiui.", ""},
      {"Apsaugo langelius esamame lakšte.", ""},
      {"Apsaugo langelius esamoje lakšte.", "Nesuderinta giminė(18,14) =esamame lakšte"},
      {"Nustatykite pasirinktai kategorijai.", ""},
      {"Nustatykite pasirinktam kategorijai.",
       "Nesuderinta giminė(12,23) =pasirinktai kategorijai"},
      // An oblique participle before a nominative noun; the genitive plural of a passive
      // participle is spelt as the conditional, a negated one too, which takes a genitive.
      {"Kampe turėtų kyšoti apvalūs galai.", ""},
      {"Programa niekada nekeistų šio failo turinio.", ""},
      {"Nurodykite parašyto laiškas.", "Nesuderintas linksnis(11,16) =parašytas laiškas"},
      // A passive participle takes no accusative object; an active one does.
      {"Mačiau vaiką, skaitantį knygas.", ""},
      {"Nurodoma, kad langeliai pagal numatytosioms nuostatas turėtų kraštinę.",
       "Nesuderintas linksnis(30,23) =numatytąsias nuostatas"},
      {"Pyptelėti, kai paspaudžiamam modifikatorius.",
       "Nesuderintas linksnis(15,28) =paspaudžiamas modifikatorius"},
      // A genitive noun or group before a group (an error inside one is still found: "gražus
      // miesto aikštė" above), a participle with an adjective that agrees.
      {"Įveskite turinį į naudotojo aprašytą lauką.", ""},
      {"Gali būti, kad perrašysite kitų naudotojų atliktus pakeitimus.", ""},
      {"Šio objekto pirminis objektas.", ""},
      {"Santykis išlaikomas pastovus.", ""},
      // A feminine dative singular reads like the adverb; a dative pronoun before a
      // nominative is adverbial; a noun before a group in another case does not modify it.
      {"Dydis nustatomas proporcingai baziniam šrifto dydžiui.", ""},
      {"Nustatykite teigiamai dydžio keitimui.", ""},
      {"Jis davė knygą gražiam mergaitei.", "Nesuderinta giminė(15,17) =gražiai mergaitei"},
      {"Išskirti papildomai vietos vaikui.", ""},
      {"Išskirti papildomam vietai.", "Nesuderinta giminė(9,17) =papildomai vietai"},
      {"Jos tam naudojamas metodas turi didelį poveikį.", ""},
      {"Jis gyvena tam mieste.", "Nesuderintas linksnis(11,10) =tame mieste"},
      // A nominative noun spelt as a pronoun ("kelias" of "keli") before a genitive.
      {"Naudotinas kelias užklausos vykdymui iš failo.", ""},
      {"Kelias kelio juostos būsenai atkurti.", ""},
      {"Jis matė kitas užklausos.", "Nesuderintas linksnis(9,15) =kitos užklausos"},
      // Pronouns in the genitive and the nominative; "tas" standing for a noun.
      {"Po to vaikai žaidė kieme.", ""},
      {"Jei šio lauką paliksite tuščią, failas bus atvertas.",
       "Nesuderintas linksnis(4,9) =šį lauką"},
      {"Ši komandą įdeda buferio turinį.", "Nesuderintas linksnis(0,10) =Šią komandą"},
      {"Užpildykite įrankinėje parodytą fono spalvą.", ""},
      // A nominative before an accusative; not before a dative it may govern, nor as the
      // neuter predicate.
      {"Jei skaičius nelygus nuliui, jis apvalinamas.", ""},
      {"Jei pašalinsite stulpelį, pašalinsite ir pirminis raktą.",
       "Nesuderintas linksnis(41,14) =pirminį raktą"},
      {"Mes gyvename gražiame namą.", "Nesuderintas linksnis(13,13) =gražų namą"},
      // The -inis adjectives: plural -iai, -iams, as the dictionary has them.
      {"Tai pagrindiniai nustatymai.", ""},
      {"Tai pagrindinis nustatymai.", "Nesuderintas skaičius(4,22) =pagrindiniai nustatymai"},
      {"Knygas davė pagrindiniams vaikams.", ""},
      {"Knygas davė pagrindinėms vaikams.", "Nesuderinta giminė(12,20) =pagrindiniams vaikams"},
      {"Tai dabartiniai grafiniai nustatymai.", ""},
      {"Tai dideli namai ir didesniems vaikams.", ""},
      // A lower-case word after an abbreviation goes on with the sentence, whatever the
      // spacing; after a full stop it starts one.
      {"Yra knygų, laikraščių ir kt.  tekstas jų daug.", "Nereikalingi tarpai(28,2) = "},
      {"Yra knygų, laikraščių ir kt.  Tekstų daug.", "Nereikalingi tarpai(28,2) = "},
      {"Yra knygų ir laikraščių.  tekstų daug.",
       "Nereikalingi tarpai(24,2) =  Sakinys pradėtas mažąja raide(26,6) =Tekstų"},
      // Spaces doubled between sentences, and a comma that no space follows between words;
      // one space, and a comma inside a number or a list of numbers, are correct.
      {"Tai namas.  Jis didelis.", "Nereikalingi tarpai(10,2) = "},
      {"Tai namas. Jis didelis.", ""},
      {"Tai namas,kuris stovi gatvėje.", "Trūksta tarpo(4,11) =namas, kuris"},
      {"Tai namas, kuris stovi gatvėje.", ""},
      {"Taip,bet ne šiandien.", "Trūksta tarpo(0,8) =Taip, bet"},
      {"Taip, bet ne šiandien.", ""},
      {"Skaičius pi lygus 3,14, o kaina 1,5 mln. eurų.", ""},
      {"Pasirinkite 1,2,3 punktus.", ""},
      // A word joined to an identifier starts no sentence; a hyphenated word does.
      {"x-content/image-dcf yra laikmenos tipas.", ""},
      {"e-paštas yra svarbus.", "Sakinys pradėtas mažąja raide(0,1) =E"},
      // Code: a space before a file extension or a version is no space before a full stop; an
      // empty quoted text in brackets is no doubled closing mark.
      {"Šriftų failai .ttf yra čia.", ""},
      {"Šriftų failai . Jie yra čia.", "Nereikalingas tarpas(7,8) =failai."},
      {"Versija .1 yra nauja.", ""},
      {"Masyvas [\"\"] yra tuščias.", ""},
      {"Jis sakė \"\"labas\"\" man.", "Nereikalingas uždaromasis skyrybos ženklas(9,2) =\\\""},
      // A gloss opened by an abbreviation goes on to its closing bracket, one inside it too.
      {"Protokolas (angl. Internet Control Message Protocol (ICMP)) siunčia paketus.", ""},
      {"Protokolas (angl. Internet Control Message Protocol (ICMP) siunčia paketus.",
       "Skiriasi pradžios ir pabaigos skliaustų skaičius(11,1) Sakinyje naudojant pradžios "
       "skliaustus, turi būti ir pabaigos skliaustai(11,1)"},
      // Code keeps its own marks: a space before a mark after an option or a path, ASCII
      // quotes or backquotes around a command, an option or one character, a dash named in
      // quotes. After a word, around prose, or used in a sentence they are still faults; a
      // closing mark after a space is a space too many, not a foreign opening mark.
      {"Paleiskite diegimą su --install ?", ""},
      {"Paleiskite diegimą su parinktimi ?", "Nereikalingas tarpas(22,12) =parinktimi?"},
      {"Failas yra /usr/share/doc .", ""},
      {"Failas yra aplanke doc .", "Nereikalingas tarpas(19,5) =doc."},
      {"Surinkite 'apt --fix-broken install' ir palaukite.", ""},
      {"Tipas 'P' arba 'R' tinka.", ""},
      {"Įrašykite spalvos kodą, pavyzdžiui '#1234AF'.", ""},
      {"Skyriklis gali būti '.' arba '-'.", ""},
      {"Skyriklis gali būti '.' arba \".\" ir pan.", ""},
      {"Skyriklis yra taškas. 'arba' yra žodis.", "Sakinys pradėtas mažąja raide(23,4) =Arba"},
      {"Surinkite `ls` ir palaukite.", ""},
      {"Pasirinkite 'Įrašyti' ir palaukite.", "Neteisingas citatos pradžios simbolis(11,2) = „"},
      {"Ženklas „—“ yra brūkšnys.", ""},
      {"Jis atėjo — ir išėjo.", "Neteisingas brūkšnio naudojimas(10,1) =–"},
      {"Žr. skyrių „ Sluoksniai “ toliau.",
       "Nereikalingas tarpas(10,3) = „ Nereikalingas tarpas(23,3) =“ "},
      {"Žodis “svetimas” čia netinka.", "Neteisingas citatos pradžios simbolis(5,2) = „"},
      // A sentence may start with a program's or a setting's name in lower case, or with a
      // quoted name before its noun that cannot agree with it; a lower-case word cannot.
      {"Tema keičiama. gtk-theme-name nurodo jos vardą.", ""},
      {"Tema keičiama. juoda-balta tema yra paprasta.",
       "Sakinys pradėtas mažąja raide(15,5) =Juoda"},
      {"Nurodo vietą. „meta“ gairė ją žymi.", ""},
      {"Nurodo vietą. 'meta' gairė ją žymi.", ""},
      {"Nurodo vietą. „meta“ ją žymi.", "Sakinys pradėtas mažąja raide(15,4) =Meta"},
      // A name that the lexicon does not know, written in lower case inside the same text too,
      // is kept so at a sentence start; a quoted key's name, value or command in lower case keeps
      // its ASCII marks, a label does not.
      {"Įjungia rustfmt naudojimą. rustfmt galimybė yra nauja.", ""},
      {"Tai data (nuo ... iki, tarp, ...), arba kita data.", "Nereikalingas tarpas(9,6) =(nuo."},
      // An acronym takes no abbreviation's period: the sentence ends after it.
      {"Įdiegtas ABC. pažymėkite langelį.", "Sakinys pradėtas mažąja raide(14,10) =Pažymėkite"},
      {"Įdiegtas kt. paketas.", ""},
      {"Įjungia rustfmt naudojimą. rustfmtx galimybė yra nauja.",
       "Sakinys pradėtas mažąja raide(27,8) =Rustfmtx"},
      {"Nepavyko sukurti 'color-scheme' aplanko.", ""},
      {"Daugiau rasite 'man' puslapiuose; nurodykite 'sessionId'.", ""},
      {"Pasirinkite 'Baigti' iš meniu.", "Neteisingas citatos pradžios simbolis(11,2) = „"},
      {"Nepavyko sukurti 'spalvų' aplanko.", "Neteisingas citatos pradžios simbolis(16,2) = „"},
      // Calls, names in capitals and marks alone are code too; a label with a bracket is not.
      {"Trūksta failo 'DESCRIPTION'; surinkite 'q()' arba 'help.start()', ne '..'.", ""},
      {"Bus įrašyta su 'urn:ogc:def:crs:EPSG::' arba 'EPSG:' prefiksu.", ""},
      {"Pasirinkite 'Kam:' lauke.", "Neteisingas citatos pradžios simbolis(11,2) = „"},
      {"Pasirinkite 'Rodyti (visus)' iš meniu.", "Neteisingas citatos pradžios simbolis(11,2) = „"},
      // Prose: a man named by a noun in -ė, nouns of either sex, the adverb of a negated
      // adjective, the hour of a day, an adjective that governs a genitive; a title before a
      // name and the "Tu" of a letter. The same shapes without them are still marked.
      {"Mano dėdė yra geras žmogus.", ""},
      {"Atėjo graži dėdė.", "Nesuderinta giminė(6,10) =gražus dėdė"},
      {"Jis didelis vargeta, o ji didelė vargeta.", ""},
      {"Kabelį pragraužė geltonas neūžauga.", ""},
      {"Tie pabaisos puolė kaimą, o maži išperos bėgo į mišką.", ""},
      {"Tie mergaitės puolė kaimą.", "Nesuderinta giminė(0,13) =Tos mergaitės"},
      {"Jie aplankė tolimus gimines.", ""},
      {"Nemažai dėmesio knygoje skiriama asmenybėms.", ""},
      {"Aštuntą ryto moteris atėjo į restoraną.", ""},
      {"Aštuntą namo moteris atėjo į restoraną.",
       "Nesuderintas skaičius(0,20) =Aštuntas namo moteris =Aštunto namo moteris"},
      {"Jos pasidarė sklidinos pieno.", ""},
      {"Jos pasidarė sklidinos pienas.", "Nesuderinta giminė ir skaičius(13,16) =sklidinas pienas"},
      {"Raminti galėjo tik imperatorius Skėrys.", ""},
      {"Raminti galėjo tik vaikas Skėrys.", "Nereikalinga didžioji raidė(26,6) =skėrys"},
      {"Ir aš bijojau Tau įsipareigoti.", ""},
      {"Ir aš bijojau Namui įsipareigoti.", "Nereikalinga didžioji raidė(14,5) =namui"},
      // A definite adjective standing for a person owns the noun after it; a feast's name.
      {"Jis sulaukė artimųjų pagalbos.", ""},
      {"Nuo šventojo palaikų sklinda šiluma.", ""},
      {"Jie susitiks per Velykas.", ""},
      {"Jie susitiks per Namus.", "Nereikalinga didžioji raidė(17,5) =namus"},
      // A name after a word of kinship or a nickname, a party's name, a name right after a
      // sentence's first word, a given name that is also a common word, an institution named by
      // two genitives joined by "ir", and three genitives in a list before their noun.
      {"Pirmas sūnus Tomas gimė vasarą.", ""},
      {"Pirmas sūnus Namą matė.", "Nereikalinga didžioji raidė(13,4) =namą"},
      {"Jį vadino pravarde Vilkas.", ""},
      {"Jį vadino kartais Vilkas.", "Nereikalinga didžioji raidė(18,6) =vilkas"},
      {"Jis buvo Socialdemokratų partijos narys.", ""},
      {"Jis buvo Gražių partijos narys.",
       "Nereikalinga didžioji raidė(9,6) =gražių Nesuderintas skaičius(9,15) =Gražios partijos"},
      {"Aš Mažosios Lietuvos fondo veiklą vertinu pozityviai.", ""},
      {"Aš Gražią knygą skaitau.", "Nereikalinga didžioji raidė(3,6) =gražią"},
      {"Atsitiko tai, ko Tomas labiausiai bijojo.", ""},
      {"Atsitiko tai, ko Namas labiausiai bijojo.", "Nereikalinga didžioji raidė(17,5) =namas"},
      {"Klausimas apsvarstytas Biudžeto ir finansų komitete.", ""},
      {"Klausimas apsvarstytas Biudžeto ir finansų kieme.",
       "Nereikalinga didžioji raidė(23,8) =biudžeto"},
      {"Tai svarbūs tėvynės, laisvės, tautos idealai.", ""},
      {"Tai svarbūs tėvynės, laisvės, tautos idealas.",
       "Nesuderintas skaičius(4,40) =svarbus tėvynės, laisvės, tautos idealas =svarbios tėvynės, "
       "laisvės, tautos idealas"},
      // A foreign mark that opens a quotation starts a quoted sentence; one that closes a label
      // does not. A participle naming people owns the noun after it, and a definite one in the
      // nominative addresses them; "visų" and "kitų" own the noun after them.
      {"Jis tarė: “Eik namo”.", "Neteisingas citatos pradžios simbolis(9,2) = „"},
      {"Komanda “Nauja paletė” Sukuria naują paletę.",
       "Neteisingas citatos pradžios simbolis(7,2) = „ Nereikalinga didžioji raidė(23,7) =sukuria"},
      {"Neoficialios nuteistųjų sankcijos paverčia gyvenimą košmaru.", ""},
      {"Ačiū, gerbiamasis pone.", ""},
      {"Pasirinkite numatytoji valiutą.", "Nesuderintas linksnis(12,18) =numatytąją valiutą"},
      {"Tos pačios visų pareigos liko.", ""},
      {"Jis lygino kitų darbus.", ""},
      {"Tai kitų failo dalis.", "Nesuderintas linksnis(4,16) =kitas failo dalis =kito failo dalis"},
      {"Beveik visos naktį nemiegojo.", "Nesuderintas linksnis(7,11) =visą naktį"},
      // "visi", "kiti" as the subject before their object; "ši" does not stand for a noun there.
      // "reikalingas" of a thing needed in the genitive.
      {"Tačiau ne visi skydelius priima palankiai.", ""},
      {"Ši parinktį keičia.", "Nesuderintas linksnis(0,11) =Šią parinktį"},
      {"Pareina į Lietuvą, taip reikalingą dvasios paramos.", ""},
      {"Jie atsparūs žiemos šalčiams.", ""},
      {"Dar kartą košmaras, dar kartą.", ""},
      // A capitalised word that the lexicon lacks ends a sentence as a name, not as an
      // abbreviation; an interjection written twice is still a word of the lexicon.
      {"Jis įsitaisė priešais Beną. ligoniui patogu.",
       "Sakinys pradėtas mažąja raide(28,8) =Ligoniui"},
      {"Ačiū, ministre. ačiū, kolegos.", "Sakinys pradėtas mažąja raide(16,4) =Ačiū"},
      // A question or an exclamation left unfinished ends its sentence; an ellipsis may go on.
      {"Ar tu tik tiek ir tesugebi?.. ir štai jis atklysta.",
       "Sakinys pradėtas mažąja raide(30,2) =Ir"},
      {"Nežinau, ar turiu teisę... norėčiau, kad liktum.", ""},
      // A mark inside straight quotation marks ends only the quoted title.
      {"Filmą \"Babymugs!\" sugalvojo kelios moterys.", ""},
      {"Tai \"namas\". jis didelis.", "Sakinys pradėtas mažąja raide(13,3) =Jis"},
      // A capitalised word after a modifier that agrees with it goes on a name when a
      // capitalised word in its case or after its genitive follows; a capitalised definite
      // participle starts a name before its noun; a state or a season named by its kind alone.
      {"Linkiu laimingų Naujųjų Metų!", ""},
      {"Aišku, ši Šventovė Lenkijoje buvo žinoma.", "Nereikalinga didžioji raidė(10,8) =šventovė"},
      {"Tai numato Baudžiamasis kodeksas.", ""},
      {"Smurtas buvo Baudžiamas griežtai.", "Nereikalinga didžioji raidė(13,10) =baudžiamas"},
      {"Vėliau į Kunigaikštystę įėjo Minsko žemės.", ""},
      {"Prasideda Advento laikas.", ""},
      // The speaker named after the words said; a capital inside the clause is still marked.
      {"Ko čia seilėjies, suriko Kuoja.", ""},
      {"Eik miegot, tarė Kuoja ir išėjo.", "Nereikalinga didžioji raidė(17,5) =kuoja"},
      {"O aš vaikų neturiu, sielvartingai tarė Raudė.", ""},
      {"Taip, pritaria Tykusis, bet jį uždarė.", ""},
      // A saint's or a feast's name after "šv.", the regions of the sides of the world, a world
      // war, an era, and an address in a letter.
      {"Ateis moterukė užsakyt šv. Mišias.", ""},
      {"Po revoliucijos dideliuose Vakarų miestuose atsirado rusų.", ""},
      {"Elektrinę pastatė vokiečiai per Pirmąjį pasaulinį karą.", ""},
      {"Tai buvo Pirmasis gražus karas.", "Nereikalinga didžioji raidė(9,8) =pirmasis"},
      {"Po Antro pasaulinio karo šaliai suteikta nepriklausomybė.", ""},
      {"Tai buvo Antro gražaus karo pradžia.", "Nereikalinga didžioji raidė(9,5) =antro"},
      {"Tiražas šoktelėjo per Atgimimą.", ""},
      {"Su švente, mielas Redaktoriau, ilgiausių metų!", ""},
      {"Paprastai tarp šių dviejų Aš esti atotrūkis.", ""},
      {"Jis ir Aš einame.", "Nereikalinga didžioji raidė(7,2) =aš"},
      {"Turiu Viešpačiui pageidavimą.", ""},
      {"Senato nariai tai aptarė su Rektoriumi.", ""},
      {"Petrauskas prasitarė Archyvų valdyboje.", ""},
      {"Petrauskas prasitarė Archyvų kieme.", "Nereikalinga didžioji raidė(21,7) =archyvų"},
      // A place or a person that the dictionary names, spelt like a rarer word, is that name;
      // a common word of the lists is not, though the dictionary has a name spelt so.
      {"Amerika ir Anglija nesivels į karą.", ""},
      {"Tai pareiškė Maltos ministras pirmininkas.", ""},
      {"Ir Kristus išeidavo iš olos.", ""},
      {"Ten stovi Labai gražus namas.", "Nereikalinga didžioji raidė(10,5) =labai"},
      // A reflexive verb's action noun in a genitive group.
      {"Tokią respublikos vystymosi kryptį lemia daug priežasčių.", ""},
      {"Jis matė tokią respublikos vystymosi kryptis.",
       "Nesuderintas skaičius(9,35) =tokias respublikos vystymosi kryptis =tokios respublikos "
       "vystymosi kryptis"},
      // "pirmiausia" as an adverb.
      {"Pirmiausia pinigai bus išmokėti.", ""},
      // "visai" before a modifier and its noun that do not agree with it is the adverb.
      {"Jiems buvo nurodytos visai atsitiktinės pavardės.", ""},
      {"Jis dirbo visai laikui.", "Nesuderinta giminė(10,12) =visam laikui"},
      // A noun of either sex.
      {"Aš juk dabar visiškas menkysta.", ""},
      // A name in the genitive with its epithet owns the noun after it.
      {"Mokėsi Vytauto Didžiojo universitete.", ""},
      {"Mokėsi Vytauto didžiojo universitete.",
       "Nesuderintas linksnis(15,21) =didžiajame universitete"},
      // A word whose ending is joined by an apostrophe is a foreign name declined.
      {"Tai pasakė Aš'ui ir Namui.", "Nereikalinga didžioji raidė(20,5) =namui"},
      // The main grammar after a capitalisation error: the shipped rules let it run.
      {"Jis matė gražų Mergaitę.",
       "Nereikalinga didžioji raidė(15,8) =mergaitę Nesuderinta giminė(9,14) =gražią Mergaitę"},
      // An adjective that governs a dative takes the dative after a genitive group as its
      // complement; a modifier before a group whose nominative head disagrees is still marked.
      {"Fondo valdybos direktorius yra atskaitingas socialinės apsaugos ir darbo ministrui.", ""},
      {"Ekonominė sistema labai svarbi konkrečios įmonės vadybos teorijai.", ""},
      {"Tai svarbūs vaikų priežiūros klausimas.",
       "Nesuderintas skaičius(4,34) =svarbus vaikų priežiūros klausimas =svarbių vaikų priežiūros "
       "klausimas"},
      // "kito" before a nominative is the past of "kisti"; before an accusative it is "kitas".
      {"Jei taip, tai kaip vėliau kito šios sąvokos supratimas?", ""},
      {"Pasirinkite kito tipą.", "Nesuderintas linksnis(12,9) =kitą tipą"},
      // A verb spelt like a modifier before a noun in another case; a modifier is still marked.
      {"Žinia greitai pasklido mieste.", ""},
      {"Jis gyvena gražaus mieste.", "Nesuderintas linksnis(11,14) =gražiame mieste"},
      // An instrumental of time after genitives, and how many times.
      {"Visoms šeimoms aktualus vaikų priežiūros vasaros laikotarpiu klausimas.", ""},
      {"Failas nukopijuotas du kartus.", ""},
      {"Turi būti pažymėtos du pastabos.", "Nesuderinta giminė(20,11) =dvi pastabos"},
      // Text typed in is a label.
      {"Įrašykite Pažymėti nustatymai paieškos laukelyje.", ""},
      {"Jis rašo Pažymėti nustatymai.", "Nereikalinga didžioji raidė(9,8) =pažymėti"},
      // Lexical rules: never a correct longer phrase.
      {"Tuo pačiu metu jis dirbo.", ""},
      {"Jis dirbo tuo pačiu būdu.", ""},
      {"Jis atėjo išanksto.", "Netaisyklingas žodis ar junginys(10,8) =iš anksto"},
      {"Nežiūrint į tai, jis atėjo.", "Netaisyklingas žodis ar junginys(0,15) =Nepaisant to"},
      {"Jis atėjo, nežiūrint į lietų.", ""},
      {"Vis dėlto, failas įrašytas.", ""},
      {"Failas įrašytas; vis dėlto, jo vardas kitas.", ""},
      // Lexical rules.
      {"Jis vistiek atėjo.", "Netaisyklingas žodis ar junginys(4,7) =vis tiek"},
      {"Tame tarpe buvo ir vaikų.", "Netaisyklingas žodis ar junginys(0,10) =Iš jų"},
      // A name begins with a capitalised word and runs in lower case to the noun that heads
      // it, in every genre: a regulation, a programme, a ministry, a law, a code, a program's
      // mode; before another noun the capital is marked, as is a modifier that agrees with
      // neither the head nor the word after it.
      {"Lietuva pasirašė Bendrąjį duomenų apsaugos reglamentą.", ""},
      {"Vyriausybė paskelbė Nacionalinę pažangos programą.", ""},
      {"Vyriausybė paskelbė Nacionalinę pažangos knygą.",
       "Nereikalinga didžioji raidė(20,11) =nacionalinę"},
      {"Prašymą reikia pateikti Socialinės apsaugos ir darbo ministerijai.", ""},
      {"Konkursą paskelbė Švietimo, mokslo ir sporto ministerija.", ""},
      {"Sprendimas priimtas remiantis Viešųjų pirkimų įstatymu.", ""},
      {"Seimas priėmė Civilinio kodekso pakeitimo įstatymą.", ""},
      {"Perjunkite į Viso ekrano veikseną.", ""},
      {"Jis perskaitė Viso ekrano knygą.", "Nereikalinga didžioji raidė(14,4) =viso"},
      {"Asmuo, pažeidęs Šio įstatymo reikalavimus, atsako.",
       "Nereikalinga didžioji raidė(16,3) =šio"},
      {"Programa, kuriai Taikomos šios taisyklės.", "Nereikalinga didžioji raidė(17,8) =taikomos"},
      // More heads of names: an institution's unit, a hall (its modifier in the definite form), a
      // system begun by an adjective, a nickname of a land, a day begun by a genitive, the feast
      // of All Saints.
      {"Prašymą reikia pateikti administracijos Švietimo skyriui.", ""},
      {"Prašymą reikia pateikti administracijos Švietimo knygai.",
       "Nereikalinga didžioji raidė(40,8) =švietimo"},
      {"Koncertas vyks Mažojoje salėje.", ""},
      {"Koncertas vyks Didelėje salėje.", "Nereikalinga didžioji raidė(15,8) =didelėje"},
      {"Duomenys skelbiami Elektroninėje viešųjų pirkimų sistemoje.", ""},
      {"Negalima įmontuoti Failų sistemos.", "Nereikalinga didžioji raidė(19,5) =failų"},
      // A publication's name begins with a genitive; an adjective alone begins none.
      {"Įsakymas paskelbtas Valstybės žiniose prieš dešimt metų.", ""},
      {"Straipsnis išspausdintas Mokslo ir gyvenimo žurnale.", ""},
      {"Mes gavome Gerą žinią iš ligoninės.", "Nereikalinga didžioji raidė(11,4) =gerą"},
      {"Mes sukūrėme Informacinę sistemą.", "Nereikalinga didžioji raidė(13,11) =informacinę"},
      {"Rinktinė žaidė Senojo žemyno pirmenybėse.", ""},
      {"Gyventojai švęs Motinos dieną.", ""},
      {"Mokytojai pagerbti Tarptautinės mokytojų dienos proga.", ""},
      {"Jis grįžo Pirmąją dieną.", "Nereikalinga didžioji raidė(10,7) =pirmąją"},
      {"Kaip ir kasmet, Visų šventųjų dieną eismas bus intensyvus.", ""},
      {"Tai buvo Visų mūsų darbas.", "Nereikalinga didžioji raidė(9,4) =visų"},
      // Pronouns of respect: "Tavo" of a letter; God's "Jis" after His name in the sentence.
      {"Linkiu sveikatos visai Tavo šeimai.", ""},
      {"Linkiu sveikatos visai Mano šeimai.", "Nereikalinga didžioji raidė(23,4) =mano"},
      {"Dievas mus myli, nes Jis gailestingas.", ""},
      {"Viešpats yra geras, ir Jo malonė amžina.", ""},
      {"Mes kalbėjomės su Juo vakare.", "Nereikalinga didžioji raidė(18,3) =juo"},
      // A legal text's defined terms, in a sentence that names a contract or a party.
      {"Asmenys galės dalyvauti Projektuose ir teikti prašymus sutartims sudaryti.", ""},
      {"Gyventojai dalyvavo Projektuose visą vasarą.",
       "Nereikalinga didžioji raidė(20,11) =projektuose"},
      {"Rangovas atlieka Darbus savo rizika.", ""},
      {"Jis atlieka Darbus savo rizika.", "Nereikalinga didžioji raidė(12,6) =darbus"},
      {"Jis informuoja Duomenų subjektą pagal Taisykles.", ""},
      {"Jie kalbėjosi su Klientu vakare.", "Nereikalinga didžioji raidė(17,7) =klientu"},
      // Terms of use, privacy policies and statutes: a term that starts the sentence, a
      // capitalised genitive or definite adjective before a term in lower case, a statute.
      {"Naudotojui draudžiama perleisti Paskyrą kitiems asmenims.", ""},
      {"Jis nenorėjo perleisti Paskyrą kitiems asmenims.",
       "Nereikalinga didžioji raidė(23,7) =paskyrą"},
      {"Bendrovė saugo Asmens duomenis ir teikia Paslaugas.", ""},
      {"Jie saugo Asmens duomenis namuose.", "Nereikalinga didžioji raidė(10,6) =asmens"},
      {"Balsuoja penktadalis Tikrųjų narių ir Taryba.", ""},
      {"Balsuoja penktadalis Tikrųjų žmonių ir Taryba.",
       "Nereikalinga didžioji raidė(21,7) =tikrųjų"},
      {"Balsuoja dauguma Gerųjų narių.", "Nereikalinga didžioji raidė(17,6) =gerųjų"},
      {"Naudotojas skelbia įrašus savo naujoje Socialinėje paskyroje.", ""},
      {"Jis skelbia įrašus savo naujoje Socialinėje paskyroje.",
       "Nereikalinga didžioji raidė(32,11) =socialinėje"},
      {"Jis pagal 2020-01-02 Paslaugų teikimo sutartį sumokėjo.", ""},
      {"Jis 2020-01-02 Paslaugų negavo.", "Nereikalinga didžioji raidė(15,8) =paslaugų"},
      {"Tai numatyta Įstatuose.", ""},
      {"Tai numatyta Dokumentuose.", "Nereikalinga didžioji raidė(13,12) =dokumentuose"},
      // A street abbreviated after its name, a name read as a verb after a word of kinship,
      // the state's gateway.
      {"Susitikome prie namo Pušų pr. 14.", ""},
      {"Susitikome prie namo Pušų kitą dieną.", "Nereikalinga didžioji raidė(21,4) =pušų"},
      {"Rašau dėl savo brolio Mato ligos.", ""},
      {"Mano brolis Mato ežerą.", "Nereikalinga didžioji raidė(12,4) =mato"},
      {"Prašymą pateikite per Elektroninius valdžios vartus.", ""},
      {"Prašymą pateikite per Elektroninius vartus.",
       "Nereikalinga didžioji raidė(22,13) =elektroninius"},
      // Labels offered as a choice or compared, a program's name after its kind.
      {"Pasirinkite Indeksuota, o ne Indeksuota.", ""},
      {"Tai veikia kaip Horizontalų pagrindą.", ""},
      {"Failus dalijasi programa Samba.", ""},
      {"Pasirinkite Skaičius, o Tekstinė eilutė lieka.", ""},
      {"Pasirinkite Tekstinė eilutė arba Skaičius.", ""},
      // A capitalised verb after the adverb that starts the sentence.
      {"Vakar Eina jis namo.", "Nereikalinga didžioji raidė(6,4) =eina"},
      {"Vakar jis ėjo namo.", ""},
      // A participle before an accusative of time, a predicate noun after a locative.
      {"Naujasis tiltas bus atidarytas kitų metų pavasarį.", ""},
      {"Mano sesuo dirba ligoninėje slaugytoja.", ""},
      // The case a preposition governs, for each case; "po", "už" and "ties" govern more than
      // one, and the fix offers each.
      {"Jis grįžo iš darbo.", ""},
      {"Jis grįžo iš darbą.", "Prielinksnis valdo kitą linksnį(10,8) =iš darbo =iš darbų"},
      {"Jis sėdėjo prie bibliotekos.", ""},
      {"Jis sėdėjo prie bibliotekai.",
       "Prielinksnis valdo kitą linksnį(11,16) =prie bibliotekos =prie bibliotekų"},
      {"Jis įėjo į kambarį.", ""},
      {"Jis įėjo į kambaryje.", "Prielinksnis valdo kitą linksnį(9,11) =į kambarį =į kambarius"},
      {"Jis kalbėjo apie knygą.", ""},
      {"Jis kalbėjo apie knygos.",
       "Prielinksnis valdo kitą linksnį(12,11) =apie knygą =apie knygas"},
      {"Jis nuėjo pas draugą.", ""},
      {"Jis nuėjo pas draugui.", "Prielinksnis valdo kitą linksnį(10,11) =pas draugą =pas draugus"},
      {"Jis ėjo su gražia mergaite.", ""},
      {"Jis ėjo su gražus mergaitė.", "Prielinksnis valdo kitą linksnį(8,18) =su gražia mergaite"},
      {"Jis ėjo su gražia mergaitė.", "Prielinksnis valdo kitą linksnį(8,18) =su gražia mergaite"},
      {"Jis sėdėjo už stalo.", ""},
      {"Jis sumokėjo už darbą.", ""},
      {"Jis sėdėjo už stalas.",
       "Prielinksnis valdo kitą linksnį(11,9) =už stalą =už stalo =už stalus"},
      {"Katinas miegojo po stalu.", ""},
      {"Po pietų vaikai išėjo.", ""},
      {"Katinas miegojo po stalas.",
       "Prielinksnis valdo kitą linksnį(16,9) =po stalą =po stalo =po stalu =po stalus"},
      {"Jis stovėjo ties langu.", ""},
      {"Jis stovėjo ties langas.",
       "Prielinksnis valdo kitą linksnį(12,11) =ties lango =ties langu =ties langų"},
      // A genitive after a preposition of another case may depend on a noun still to come;
      // before the sentence's end it has none.
      {"Jis nuėjo į ministerijos, savivaldybės ar kitos institucijos pastatą.", ""},
      {"Jis įėjo į kambario.", "Prielinksnis valdo kitą linksnį(9,10) =į kambarį =į kambarius"},
      // A word in a case the preposition never takes before a noun in one it governs depends on
      // that noun; a modifier after it may govern it; a genitive group begun by the object.
      {"Slinkti turinį už darbalaukio ribų.", ""},
      {"Slinkti turinį už darbalaukis ribų.",
       "Prielinksnis valdo kitą linksnį(15,14) =už darbalaukį =už darbalaukio"},
      {"Pagal įstatymu nustatytą tvarką jis pateikė prašymą.", ""},
      {"Jis žiūri į šis aplankas.",
       "Prielinksnis valdo kitą linksnį(10,14) =į šį aplanką =į šiuos aplankus"},
      {"Ryšys su serveriu nutrūko.", ""},
      {"Ryšys su serveris nutrūko.",
       "Prielinksnis valdo kitą linksnį(6,11) =su serveriu =su serveriais"},
      {"Laukti iki klavišai pradeda veikti.", ""},
      {"Vertikalaus tarpo tarp laukelių dydis.", ""},
      // A possessive pronoun that does not decline between the preposition and its noun.
      {"Jis pasiliko be savo pinigų.", ""},
      {"Jis pasiliko be savo pinigus.",
       "Prielinksnis valdo kitą linksnį(13,15) =be savo pinigų =be savo pinigo"},
      // "per" before a nominative is "too"; "to" after a preposition stands for a noun.
      {"Failas per didelis.", ""},
      {"Po to vaikai žaidė kieme.", ""},
      {"Po to vaikas atėjo.", ""},
      // A genitive modifier before a nominative after a preposition that governs another case.
      {"Jis kalbėjo pagal kiekvieno žmogaus sugebėjimus.", ""},
      {"Jis kalbėjo pagal kiekvieno žmogus sugebėjimus.",
       "Prielinksnis valdo kitą linksnį(18,16) =kiekvieno žmogaus"},
      // Idioms of a preposition and an adverb, or a dative of side, are adverbials; another dative
      // after "po" is still its error.
      {"Lėšos paskirstytos po lygiai, todėl ginčų nėra.", ""},
      {"Po kairei stovi mokykla.", ""},
      {"Jie sėdėjo po medžiui.",
       "Prielinksnis valdo kitą linksnį(11,10) =po medį =po medžio =po medžiu =po medžius"},
      // A genitive chain begun by the object closes the phrase before a group in another case.
      {"Nuo kovo pirmosios dienos gyventojai privalo registruotis.", ""},
      {"Iš pradžių komisija dokumentų nesvarstė.", ""},
      {"Tikrinkite dėl klaidų disko sistemą skaidinyje.", ""},
      {"Nuo kovas pirmosios dienos gyventojai privalo registruotis.",
       "Prielinksnis valdo kitą linksnį(0,9) =Nuo kovo"},
      {"Tikrinkite dėl klaidoms disko sistemą skaidinyje.",
       "Prielinksnis valdo kitą linksnį(11,12) =dėl klaidų"},
      {"Galite keisti spustelėjimo ant antraštės juostos ar rėmelio elgseną.", ""},
      {"Galite keisti spustelėjimo ant antraštei juostos ar rėmelio elgseną.",
       "Prielinksnis valdo kitą linksnį(27,13) =ant antraštės"},
      // "tai" closes the phrase of a preposition that governs the accusative.
      {"Apie tai pranešti klasės auklėtojai būtina.", ""},
      {"Už tai savivaldybė skyrė premiją.", ""},
      {"Apie šis klausimas pranešti būtina.",
       "Prielinksnis valdo kitą linksnį(0,18) =Apie šį klausimą =Apie šiuos klausimus"},
      // A genitive with the dative it governs belongs to the group after it.
      {"Ataskaitą apie paramos šeimoms programą parengė ministerija.", ""},
      {"Pauzė tarp pranešimo gavėjams paketų trumpa.", ""},
      {"Ataskaitą apie paramos šeimoms programa parengė ministerija.",
       "Prielinksnis valdo kitą linksnį(10,29) =apie paramos šeimoms programą =apie paramos "
       "šeimoms programas"},
      // A genitive modifier and its genitive before a quoted name, the head after it.
      {"Remontas yra tarp svarbiausių įmonės „Kelias“ darbų.", ""},
      {"Remontas yra tarp svarbiausių įmonėms „Kelias“ darbų.",
       "Prielinksnis valdo kitą linksnį(13,24) =tarp svarbiausių įmonių"},
      // After a word of comparison the genitive's head is left out; without one it is an error.
      {"Šių metų kainos panašios į praėjusių metų.", ""},
      {"Pajamos išaugo, palyginti su praėjusių metų.", ""},
      {"Kainos panašios į praėjusių metų, kai paklausa buvo mažesnė.", ""},
      {"Jis pateikė prašymą į ministerijos.",
       "Prielinksnis valdo kitą linksnį(20,14) =į ministeriją =į ministerijas"},
      {"Kainos kyla į praėjusių metų, kai paklausa buvo mažesnė.",
       "Prielinksnis valdo kitą linksnį(12,16) =į praėjusių metus"},
      // A word a participle governs stands between the preposition and the participle, which
      // agrees with the object; a word in another case there is still marked.
      {"Policija pranešė apie gatvėje rastą piniginę.", ""},
      {"Policija pranešė apie gatvėje rasta piniginė.",
       "Prielinksnis valdo kitą linksnį(17,27) =apie gatvėje rastą piniginę =apie gatvėje rastas "
       "pinigines"},
      {"Pinigus jis pervedė į draugu apsimetusio asmens sąskaitą.", ""},
      {"Dėl sparčiai augančio vandens lygio keliai uždaryti.", ""},
      {"Pinigus jis pervedė į draugas apsimetusio asmens sąskaitą.",
       "Prielinksnis valdo kitą linksnį(20,9) =į draugo =į draugą"},
      // A locative inside the object's genitive group, or after the object, is an adverbial of
      // place.
      {"Atkreipkite dėmesį į bilietų automatuose galiojimo terminą.", ""},
      {"Tarnyba įspėjo apie liūčių pavojų Neries slėnyje.", ""},
      {"Atkreipkite dėmesį į automatuose galiojimo terminą.",
       "Prielinksnis valdo kitą linksnį(19,13) =į automatų =į automatus"},
      {"Tarnyba įspėjo apie liūčių pavojaus Neries slėnyje.",
       "Prielinksnis valdo kitą linksnį(15,35) =apie liūčių pavojaus Neries slėnį =apie liūčių "
       "pavojaus Neries slėnius"},
      // An object in the governed case before a new clause, though another reading of it is a
      // genitive; a genitive before a bracket, whose head follows it.
      {"Apverskite puodelį dugnu į viršų, kad nutekėtų vanduo.", ""},
      {"Kreipkitės pas savo šeimos (ar vaikų) gydytoją.", ""},
      {"Apverskite puodelį dugnu į viršaus, kad nutekėtų vanduo.",
       "Prielinksnis valdo kitą linksnį(25,9) =į viršų =į viršus"},
      {"Kreipkitės pas savo šeimai (ar vaikų) gydytoją.",
       "Prielinksnis valdo kitą linksnį(11,15) =pas savo šeimą =pas savo šeimas"},
      // A relative clause between a genitive and its head; no head after the clause is an error.
      {"Komisija įrašė mokyklą į įstaigų, kurios gaus paramą šiais metais, sąrašą.", ""},
      {"Komisija įrašė mokyklą į įstaigų, kurios gaus paramą šiais metais, sąrašas.",
       "Prielinksnis valdo kitą linksnį(23,9) =į įstaigas =į įstaigą"},
      // Coordinated modifiers, the first in another case.
      {"Jis davė laisvą ir visišką sutikimą.", ""},
      {"Jei teigiama, rodomos detalės.", ""},
      {"Tai dvejetainis arba bendro naudojimo failas.", ""},
      {"Jis davė laisva ir visišką sutikimą.",
       "Nesuderintas linksnis(9,26) =laisvą ir visišką sutikimą"},
      // A modifier before an instrumental; a predicate before an instrumental of time.
      {"Naudokite tik kontūriniais šriftais.", ""},
      {"Naudokite tik kontūriniai šriftais.",
       "Nesuderintas linksnis(14,20) =kontūriniais šriftais"},
      {"Vaikai būna alkani rytais.", ""},
      // A modifier, a quoted name and the noun: the modifier agrees with the noun.
      {"Tai suderinama su keliomis „Debian“ versijomis.", ""},
      {"Tai nauja „Debian“ versija.", ""},
      {"Tai suderinama su kelios „Debian“ versijomis.",
       "Nesuderintas linksnis(18,26) =keliomis „Debian“ versijomis"},
      // A hyphen between words stands for a dash; not inside a word, nor a minus.
      {"Tai nemokamas – bent jau kol kas.", ""},
      {"Tai nemokamas - bent jau kol kas.",
       "Vietoj brūkšnelio rašomas brūkšnys(4,16) =nemokamas – bent"},
      {"Parodė poemą-feljetoną ir laidą naudotojams-administratoriams.", ""},
      {"Tema yra juoda-balta.", ""},
      {"Rezultatas lygus 5 - 3.", ""},
      // Official prose: scores, times, legal references, list markers, ranges, nested
      // quotations, abbreviations, addresses, dates, numbers, degrees and section numbers.
      {"Trečiadienį krepšininkai 94:70 nugalėjo svečius, o rungtynės baigėsi 2:1 (1:0).", ""},
      {"Gyventojai priimami 8.30 val. ir pirmadieniais 10:00–12:00.", ""},
      {"Pareiškėjas rėmėsi Įstatymo 1 str. 2 d. 3 p. nuostatomis (Žin., 2000, Nr. 1-1).", ""},
      {"Ieškovas pateikė įrodymus (b. l. 1–2), o įsakymas Nr. V-123 įsigalioja rytoj.", ""},
      {"Prašymą galima pateikti: 1) paštu; 2) el. paštu; a) raštu; i) asmeniškai.", ""},
      {"Direktorius pasakė: „Mūsų šūkis – ‚Mokslas visiems‘, ir jo laikysimės.“", ""},
      {"Dokumentus pateikite, pvz., paštu, t. y. iki kovo 1 d., tel. 8 612 34567.", ""},
      {"Rašykite el. p. info@vilnius.lt arba žr. https://www.e-tar.lt/portal/lt/.", ""},
      {"Sutartis pasirašyta 2024-01-15, jos vertė 20 000 Lt, t. y. 6,5 proc. daugiau.", ""},
      {"Naktį bus +5 °C, o reikalavimas nustatytas Taisyklių 1.2.3. punkte.", ""},
      // Code and notations in prose: a drive's colon before a bracket or a comma, a colon
      // spaced between numbers, spaces quoted as a prefix, two ASCII quotations closed at once,
      // an emoji's code. The same marks after words are faults.
      {"Kopija saugoma kitame diske (paprastai D:) kas savaitę.", ""},
      {"Kopija saugoma kitame diske (paprastai D: kas savaitę.",
       "Skiriasi pradžios ir pabaigos skliaustų skaičius(28,1) Sakinyje naudojant pradžios "
       "skliaustus, turi būti ir pabaigos skliaustai(28,1)"},
      {"Failus laikykite diskuose C:, D: ir E: atskirai.", ""},
      {"Rodyti žymelę, turinčią :q:, žemėlapyje.", ""},
      {"Žemėlapio mastelis 1 : 50 000, o dalijant 6 : 2 gaunama 3.", ""},
      {"Žemėlapio mastelis : 50 000.", "Nereikalingas tarpas(10,11) =mastelis: "},
      {"Tai pridės „-- “ prie kiekvienos eilutės.", ""},
      {"Jis pasakė „ labas “ ir išėjo.",
       "Nereikalingas tarpas(10,3) = „ Nereikalingas tarpas(18,3) =“ "},
      {"Sutartį pasirašė UAB \"Statyba \"Plius\"\" direktorius.", ""},
      {"Jis sakė \"labas\"\" man.", "Nereikalingas uždaromasis skyrybos ženklas(15,2) =\\\""},
      {"Ši mada atėjo nuo '90-ųjų pradžios.", ""},
      {"Jis parašė '90' ir išėjo.", "Neteisingas citatos pradžios simbolis(10,2) = „"},
      {"Slaptažodyje leidžiami ženklai ! ir @, bet ne !?#.", ""},
      {"Kas čia ?! Nieko nesuprantu.", "Nereikalingas tarpas(4,5) =čia?"},
      {"Pažymėkite atsakymą: ( ) sutinku, [ ] nesutinku.", ""},
      {"Pažymėkite atsakymą ( sutinku ) lauke.", "Nereikalingas tarpas(22,9) =sutinku)"},
      // A sentence ended inside brackets, after an abbreviation before a capital: the bracket
      // closes later on the line, past one nested in it.
      {"Transliacija prasidės vakare (21 val. Lietuvos (Vilniaus) laiku).", ""},
      {"Transliacija prasidės vakare (21 val. Lietuvos (Vilniaus) laiku.",
       "Skiriasi pradžios ir pabaigos skliaustų skaičius(29,1) Sakinyje naudojant pradžios "
       "skliaustus, turi būti ir pabaigos skliaustai(29,1)"},
  };
  std::vector<std::string> texts;
  for (const auto& c : cases) texts.push_back(c.text);
  const std::vector<std::string> results = CheckParagraphs(texts);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(results[i], cases[i].errors) << cases[i].text;
  }
}

// A sentence's errors with the shipped rules and with rules without some switch.
struct WithAndWithout {
  const char* text;
  const char* shipped;
  const char* without;
};

void ExpectShippedAndWithout(const std::vector<WithAndWithout>& cases, const fs::path& without) {
  std::vector<std::string> texts;
  for (const auto& c : cases) texts.push_back(c.text);
  const std::vector<std::string> shipped = CheckParagraphs(texts);
  const std::vector<std::string> other = CheckParagraphs(texts, without);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(shipped[i], cases[i].shipped) << cases[i].text;
    EXPECT_EQ(other[i], cases[i].without) << cases[i].text;
  }
}

// The shipped rule files in folder, with a capitalisation grammar built from the shipped
// description without the switch statements that begin with the given words.
void ShippedRulesWithout(const TempDir& folder, const std::vector<std::string>& switches) {
  for (const char* name : {"gramrules.grm", "Lexrules.grm"}) {
    fs::copy_file(ShippedDir() / name, folder.Path() / name);
  }
  std::istringstream description(ReadFileBytes(SourceDir() / "data" / "grammar" / "CAPrules.desc"));
  std::string withoutSwitches;
  size_t dropped = 0;
  for (std::string line; std::getline(description, line);) {
    const bool drop = std::any_of(switches.begin(), switches.end(), [&](const std::string& s) {
      return line.rfind(s + " ", 0) == 0;
    });
    dropped += drop;
    if (!drop) withoutSwitches += line + "\n";
  }
  ASSERT_EQ(dropped, switches.size()) << "the shipped description has each switch once";
  std::ofstream(folder.Path() / "CAPrules.desc") << withoutSwitches;
  std::string output;
  ASSERT_EQ(RunProgram("grm-build",
                       {(folder.Path() / "CAPrules.desc").string(), "-o",
                        (folder.Path() / "CAPrules.grm").string()},
                       &output),
            0)
      << output;
}

// The shipped capitalisation grammar lets the main grammar run after its errors; built without
// that line, it keeps the main grammar off a sentence with a capitalisation error, and a
// sentence without one still gets it.
TEST(ShippedData, WithoutItsSwitchTheCapitalGrammarKeepsTheMainGrammarOff) {
  ShippedLexicon lexicon;
  TempDir folder("gramorder");
  ShippedRulesWithout(folder, {"main-grammar-after-capitals"});
  const std::vector<WithAndWithout> cases = {
      {"Jis matė gražų Mergaitę.",
       "Nereikalinga didžioji raidė(15,8) =mergaitę Nesuderinta giminė(9,14) =gražią Mergaitę",
       "Nereikalinga didžioji raidė(15,8) =mergaitę"},
      {"tai gražus mergaitė.",
       "Sakinys pradėtas mažąja raide(0,3) =Tai Nesuderinta giminė(4,15) =graži mergaitė",
       "Sakinys pradėtas mažąja raide(0,3) =Tai"},
      {"Tai gražus mergaitė.", "Nesuderinta giminė(4,15) =graži mergaitė",
       "Nesuderinta giminė(4,15) =graži mergaitė"},
      {"Tai  gražus mergaitė.", "Nereikalingi tarpai(3,2) = ", "Nereikalingi tarpai(3,2) = "},
  };
  ExpectShippedAndWithout(cases, folder.Path());
}

// Without their switches the words get the morphology's standard readings: an opening "“"
// reads as itself, a word before an apostrophe is looked up, and a name with a capital last
// reads as the lexicon's word with a capital.
TEST(ShippedData, WithoutTheirSwitchesTheReadingsAreTheStandardOnes) {
  ShippedLexicon lexicon;
  TempDir folder("gramreadings");
  ShippedRulesWithout(
      folder, {"foreign-opening-quote", "name-before-apostrophe", "name-with-capital-last"});
  const std::vector<WithAndWithout> cases = {
      {"Jis tarė: “Eik namo”.", "Neteisingas citatos pradžios simbolis(9,2) = „",
       "Neteisingas citatos pradžios simbolis(9,2) = „ Nereikalinga didžioji raidė(11,3) =eik"},
      {"Tai pasakė Aš'ui ir Namui.", "Nereikalinga didžioji raidė(20,5) =namui",
       "Nereikalinga didžioji raidė(11,2) =aš Nereikalinga didžioji raidė(20,5) =namui"},
      {"Užvėrus langą, NeT veiks dėkle.", "", "Nereikalinga didžioji raidė(15,3) =net"},
      // A word of the lexicon with a capital inside is that word either way.
      {"Tai gražus MerGaitė.",
       "Nereikalinga didžioji raidė(11,8) =mergaitė Nesuderinta giminė(4,15) =graži MerGaitė",
       "Nereikalinga didžioji raidė(11,8) =mergaitė Nesuderinta giminė(4,15) =graži MerGaitė"},
  };
  ExpectShippedAndWithout(cases, folder.Path());
}

// The shipped capitalisation grammar switches the sentence-start check on, and the check's
// rule byte is one that no other error of the shipped files has: the host resets ignored
// rules by that byte, so resetting another rule never resets the check.
TEST(ShippedData, TheSentenceStartCheckHasARuleByteOfItsOwn) {
  CParseRules cap((ShippedDir() / "CAPrules.grm").string(), kCapitalGrammarCodeFlag);
  CParseRules main((ShippedDir() / "gramrules.grm").string(), kMainGrammarCodeFlag);
  const std::optional<SentenceStartRule> start = ReadSentenceStartRule(cap);
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->message, u"Sakinys pradėtas mažąja raide");
  EXPECT_FALSE(start->explanation.empty());
  EXPECT_FALSE(ReadSentenceStartRule(main).has_value());
  const uint8_t own = start->code & 0xFF;
  // The codes of the locators and the lexical rules.
  for (const uint32_t code : {0x1000001u, 0x1000002u, 0x2000001u}) EXPECT_NE(code & 0xFF, own);
  size_t errorRules = 0;
  for (CParseRules* rules : {&cap, &main}) {
    for (uint32_t rule = 1; rule <= 0xFFFF; ++rule) {
      if ((rules->RuleCodeFlag() ^ rule) == start->code) continue;
      if (rules->GetRuleCustomInfo(rule).empty()) continue;  // reports nothing
      ++errorRules;
      EXPECT_NE(rule & 0xFF, own) << "rule " << rule;
    }
  }
  EXPECT_GT(errorRules, 100u);
}

// Correct sentences of our own: the shipped rules raise no alarm on any of them.
TEST(ShippedData, FewFalseAlarmsOnCorrectText) {
  ShippedLexicon lexicon;
  std::vector<std::string> sentences;
  std::istringstream in(
      ReadFileBytes(SourceDir() / "grammar" / "tests" / "data" / "correct-sentences.txt"));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) sentences.push_back(line);
  }
  ASSERT_GE(sentences.size(), 300u);
  const std::vector<std::string> results = CheckParagraphs(sentences);
  size_t alarms = 0;
  std::string report;
  for (size_t i = 0; i < sentences.size(); ++i) {
    if (results[i].empty()) continue;
    ++alarms;
    report += sentences[i] + " -> " + results[i] + "\n";
  }
  std::printf("false alarms: %zu in %zu sentences\n", alarms, sentences.size());
  EXPECT_EQ(alarms, 0u) << report;
}

// A paragraph without sentence ends is one sentence: with the shipped main grammar and the
// shipped lexicon's readings, the combination costs what the cells cost, not the square of
// the length.
TEST(ShippedData, TheChartOfALongSentenceStaysLinear) {
  ShippedLexicon lexicon;
  CDuzArevMorph morphology;
  ASSERT_TRUE(morphology.IsLoaded());
  const char16_t* const words[] = {u"gražus",   u"miesto",   u"parkas", u"ir",     u"graži",
                                   u"mergaitė", u"dainuoja", u"tas",    u"didelė", u"namas"};
  constexpr size_t kTokens = 32000;
  std::vector<Testing::Word> sentence;
  while (sentence.size() < kTokens) sentence.push_back({words[sentence.size() % 10], {}});
  TokenList tokens = Testing::MakeSentence(sentence);
  morphology.AnalyseTokens(tokens);
  CParseRules rules((ShippedDir() / "gramrules.grm").string(), kMainGrammarCodeFlag);
  CParseChart chart(tokens.size());
  rules.SeedChart(chart, tokens);
  std::printf("combination steps: %llu for %zu tokens\n",
              static_cast<unsigned long long>(rules.LastCombineSteps()), kTokens);
  EXPECT_GT(rules.LastCombineSteps(), kTokens);
  EXPECT_LE(rules.LastCombineSteps(), 40 * kTokens);
  std::vector<CErrorNode> nodes;
  EXPECT_EQ(rules.ParseChart(chart, &nodes, morphology, tokens), kTokens / 10)
      << "one error per \"didelė namas\"";
}

}  // namespace
}  // namespace Ondrix::Grammar
