// The typographic and bracket locators, run through an engine without rule files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "grammar/engine/host_records.h"
#include "grammar/engine/regex.h"
#include "grammar/engine/result_block.h"
#include "test_engine.h"

namespace Ondrix::Grammar {
namespace {

using Testing::Cp1257;
using Testing::Describe;
using Testing::SharedEngine;

constexpr char kE1[] =
    "Prieš tašką, šauktuką, klaustuką, kablelį, dvitaškį, daugtaškį tarpo nerašome";
constexpr char kBracket[] =
    "0x1000002 1 Skiriasi pradžios ir pabaigos skliaustų skaičius {Sakinyje naudojant "
    "pradžios skliaustus, turi būti ir pabaigos skliaustai|}";

// The errors of the first sentence of text.
std::string ErrorsOf(const std::string& utf8) {
  const std::string bytes = Cp1257(utf8);
  unsigned char block[Host::kBlockSize] = {};
  CResultBlock resultBlock(block);
  SharedEngine().Check(kModeCheck, {0, static_cast<uint16_t>(bytes.size()), bytes.data()},
                       resultBlock);
  const std::string errors = Describe(resultBlock.Held()->Errors());
  resultBlock.Free();
  return errors;
}

TEST(Locators, FindTypographicFaultsAndUnclosedBrackets) {
  const struct {
    const char* text;
    std::string errors;
  } cases[] = {
      {"Labas  rytas.", "5+2 0x1000001 0 Nereikalingi tarpai {Pakeisti vienu tarpu| }"},
      {"Kaina 5kg.", "6+3 0x1000001 0 Trūksta tarpo {įrašyti tarpą|5 kg}"},
      {"Jis sakė «labas»",
       "8+2 0x1000001 0 Neteisingas citatos pradžios simbolis {Lietuviškame tekste turi būti "
       "vartojamos lietuviškos kabutės| „}"},
      {"Tai — ne",
       "4+1 0x1000001 0 Neteisingas brūkšnio naudojimas {Toks brūkšnys lietuvių kalboje "
       "nenaudojamas|–}"},
      {"Tai žodis .", std::string("4+7 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|žodis.}"},
      // Spaces doubled between sentences belong to the first; one space, or spaces before
      // the text's end, are no fault.
      {"Tai namas.  Jis didelis.", "10+2 0x1000001 0 Nereikalingi tarpai {Pakeisti vienu tarpu| }"},
      {"Tai namas?   Taip.", "10+3 0x1000001 0 Nereikalingi tarpai {Pakeisti vienu tarpu| }"},
      {"Tai namas. Jis didelis.", ""},
      {"Tai namas.  ", ""},
      // A comma between two words of prose needs a space after it; one in a number, a list
      // of values, code, capitals, quotes or an address does not.
      {"Tai namas,kuris stovi.",
       "4+11 0x1000001 0 Trūksta tarpo {įrašyti tarpą po kablelio|namas, kuris}"},
      {"Taip,bet ne.", "0+8 0x1000001 0 Trūksta tarpo {įrašyti tarpą po kablelio|Taip, bet}"},
      {"Jis atėjo,o ji ne.", "4+7 0x1000001 0 Trūksta tarpo {įrašyti tarpą po kablelio|atėjo, o}"},
      {"Tai namas, kuris stovi.", ""},
      {"Pi yra 3,14, o kaina 1,5 mln. eurų.", ""},
      {"Eilė 1,2,3 baigta.", ""},
      {"Formatai jpg,png,gif tinka.", ""},
      {"Formatai PDF,DOCX tinka.", ""},
      {"Kvieskite f(ab,c) arba x=ab,cd.", ""},
      {"Jis sakė „taip,bet“ vakar.", ""},
      {"Adresas namas,kuris.lt veikia.", ""},
      {"Pvz.,kai lyja.", ""},
      // An emoticon after its space; the same mark before nothing is spaced.
      {"Rekordas neužskaitytas ;) o gaila.", ""},
      {"Rekordas neužskaitytas :-( o gaila.", ""},
      {"Rekordas neužskaitytas ; o gaila.",
       std::string("9+15 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|neužskaitytas;}"},
      {"Jis (ne) atėjo (vakar.", std::string("15+1 ") + kBracket},
      {"((a) b", ""},
      {"a) b", ""},
      {"Tai (2013) metai.", ""},
      {"(a (b [c", std::string("3+1 ") + kBracket + "; 0+1 " + kBracket + "; 6+1 " + kBracket},
      {"Žodis ( a", std::string("6+1 ") + kBracket},
      {"Kaina 5kg, o (ne",
       std::string("6+3 0x1000001 0 Trūksta tarpo {įrašyti tarpą|5 kg}; 13+1 ") + kBracket},
      {"Labas rytas.", ""},
      // Code: an extension or a version after a space, an empty quoted text in brackets or
      // between commas; the same marks as faults.
      {"Failai .ttf ir .otf", ""},
      // Spaces that line up a column after an option or a name; doubled between words.
      {"TRAY -f  nustato piktogramą.", ""},
      {"WebBrowser       - naršyklė.", ""},
      {"Jei VPN ir  norimo nėra.", "10+2 0x1000001 0 Nereikalingi tarpai {Pakeisti vienu tarpu| }"},
      {"Versija .1 nauja", ""},
      {"Tai žodis .Kitas", ""},
      {"Tai žodis . kitas",
       std::string("4+7 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|žodis.}"},
      {"Masyvas [\"\"] tuščias", ""},
      {"Reikšmės (\"\", \"a\") ir x=\"\"", ""},
      {"Jis sakė \"\"labas\"\" man",
       "9+2 0x1000001 0 Nereikalingas uždaromasis skyrybos ženklas {Palikti vieną uždaromąjį "
       "skyrybos ženklą|\"}"},
      // An empty quoted text standing alone; closers of nested brackets; a list-marker span
      // (" 5)"), a spaced closer or a closer before a spaced comma that ends a bracket; the same
      // marks without their opener.
      {"Laukas \"\" tuščias.", ""},
      {"Laukas \"\"tuščias.",
       "7+2 0x1000001 0 Nereikalingas uždaromasis skyrybos ženklas {Palikti vieną uždaromąjį "
       "skyrybos ženklą|\"}"},
      {"Dydis (jo skiltyje (Išvaizda)).", ""},
      {"Dydis (jo skiltyje Išvaizda)).",
       "27+2 0x1000001 0 Nereikalingas uždaromasis skyrybos ženklas {Palikti vieną uždaromąjį "
       "skyrybos ženklą|)}"},
      {"Įvyko klaida (kodas 5).", ""},
      {"Įvyko klaida (kodas a) vėl.", ""},
      {"Įvyko klaida (kodas 5 vėl.", std::string("13+1 ") + kBracket},
      {"Pažymėkite: ( ) taip, [ ] ne.", ""},
      {"Tai (žodis ) baigta",
       std::string("4+8 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|(žodis)}"},
      {"Tai (ne žodis ) baigta",
       std::string("8+7 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|žodis)}"},
      {"Tai (žodis) , baigta",
       std::string("4+10 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|(žodis), }"},
      {"Tai (ne žodis) , baigta",
       std::string("8+9 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|žodis), }"},
      {"Tai (žodis , baigta",
       std::string("4+9 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|(žodis, }; 4+1 " + kBracket},
      // An ellipsis after a comma stands for the items left out; after a word, apart.
      {"Vienetai (coliai, mm, ...).", ""},
      {"Vienetai (coliai, mm ...).",
       std::string("18+4 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|mm.}"},
      // A mark named after a conjunction, the sentence going on; one before a capital is used.
      {"Šablonai (* ir ? simboliai) tinka.", ""},
      {"Šablonai (* ar !) tinka.", ""},
      {"Tu eisi ar ? Taip.", std::string("8+4 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|ar?}"},
      {"Ženklai ! ir @ bei !?# tinka.", ""},
      {"Kas čia ? ir ką daryti.",
       std::string("4+5 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|čia?}"},
      {"Kas čia ?! Nieko.", std::string("4+5 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|čia?}"},
      // An option named with a colon; a colon apart from its word.
      {"Raidė. :parinktis nauja", ""},
      {"Raidė :parinktis nauja", ""},
      {"Raidė : parinktis nauja",
       std::string("0+8 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|Raidė: }"},
      // A label quoted with its colon at the end of a sentence; a mark after a colon inside.
      {"Įveskite laukelyje Kam:.", ""},
      {"Pastaba:, kitas",
       "7+2 0x1000001 0 Trūksta tarpo {įrašyti tarpą tarp dvitaškio ir po jo "
       "einančio skyrybos ženklo|: ,}"},
      // The tokenizer ends a sentence after an abbreviation before a capital, inside brackets
      // too: a closer that comes first after it closes the bracket; an opener does not.
      {"Slapukai (angl. Cookies) naudojami.", ""},
      {"Slapukai (angl. Cookies naudojami.", std::string("9+1 ") + kBracket},
      {"Jis (angl. Tada (vėl) išėjo.", std::string("4+1 ") + kBracket},
      {"Protokolas (angl. Internet Control Message Protocol (ICMP)) siunčia.", ""},
      {"Vyks (21 val. Lietuvos (Vilniaus) laiku) vakare.", ""},
      {"Vyks (21 val. Lietuvos (Vilniaus) laiku vakare.", std::string("5+1 ") + kBracket},
      // An emoticon's mouth is no bracket; a bracket after a colon that text follows is.
      {"Deja, nepavyko :( Bandykite vėl :-( arba rašykite :(", ""},
      {"Kodas:(a arba b.", std::string("6+1 ") + kBracket},
      // A drive's colon before a closing bracket is no emoticon's eyes; the bracket still needs
      // its closer.
      {"Kopija diske (pvz., D:) saugoma.", ""},
      {"Kopija diske (pvz., D: saugoma.", std::string("13+1 ") + kBracket},
      // A mark after a drive's or an emoji's colon; after a word's, a space is missing.
      {"Diskai C:, D: ir E: tušti, ašys x:, y: taip pat.", ""},
      {"Žymelė :q:, :smile:, ir kitos.", ""},
      {"Pastaba:, kitas", std::string("7+2 0x1000001 0 Trūksta tarpo {įrašyti tarpą tarp "
                                      "dvitaškio ir po jo einančio skyrybos ženklo|: ,}")},
      // A spaced colon between numbers divides; after a word it is apart from it.
      {"Dalijant 6 : 2 gaunama 3, mastelis 1 : 50 000.", ""},
      {"Kaina : 5 eurai.",
       std::string("0+8 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|Kaina: }"},
      {"Punktas 5 : taikomas.",
       std::string("8+4 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|5: }"},
      // Spaces quoted as a prefix to type, or alone; around words they are too many.
      {"Pridės „-- “ prie eilutės, o „# “ ir „> “ lieka.", ""},
      {"Tarpas „ “ skiria žodžius.", ""},
      {"Byla „/etc/apt “ tikrinama.",
       std::string("14+3 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|“ }"},
      {"Jis pasakė „labas “ vakar.",
       std::string("17+3 0x1000001 0 Nereikalingas tarpas {") + kE1 + "|“ }"},
      // An apostrophe for a year's century; one opening a quoted number is a quotation mark.
      {"Tai populiaru nuo '90-ųjų, o ’05 m. dar ne.", ""},
      {"Jis parašė '90' ir išėjo.",
       "10+2 0x1000001 0 Neteisingas citatos pradžios simbolis {Lietuviškame tekste turi būti "
       "vartojamos lietuviškos kabutės| „}"},
      // ASCII quotations closed at once when two are open; one closed twice is a fault.
      {"Bendrovė \"AB \"Grigeo\"\" pranešė.", ""},
      {"Jis sakė \"labas\"\" man",
       "15+2 0x1000001 0 Nereikalingas uždaromasis skyrybos ženklas {Palikti vieną uždaromąjį "
       "skyrybos ženklą|\"}"},
      // A bracket named between quotation marks; one opening a quotation is used.
      {"Serveris prasideda „[“, bet ne „(“ ar \"]\".", ""},
      {"Jis sakė „(ne“ vakar.", std::string("10+1 ") + kBracket},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorsOf(c.text), c.errors) << c.text;
}

// Every error of a paragraph checked sentence by sentence as a host does, as "start+length
// message" with starts in the paragraph. The walk stops early once the searches have spent
// budget step units, so that a slow path fails the test instead of stalling it.
struct Walk {
  std::vector<std::string> errors;
  RegexWork work;
};

Walk WalkParagraph(const std::string& bytes, uint64_t budget) {
  const RegexWork before = RegexWorkSoFar();
  Walk walk;
  const auto end = static_cast<uint16_t>(bytes.size());
  for (uint16_t start = 0; start < end;) {
    unsigned char block[Host::kBlockSize] = {};
    CResultBlock resultBlock(block);
    SharedEngine().Check(kModeCheck, {start, end, bytes.data()}, resultBlock);
    for (const auto& e : resultBlock.Held()->Errors()) {
      walk.errors.push_back(std::to_string(start + e->Start()) + "+" + std::to_string(e->Length()) +
                            " " + Utf16ToUtf8(e->Message()));
    }
    const uint16_t length = resultBlock.Word(Host::kBlockLength);
    resultBlock.Free();
    if (length == 0 || RegexWorkSoFar().stepUnits - before.stepUnits > budget) break;
    start = static_cast<uint16_t>(start + length);
  }
  const RegexWork after = RegexWorkSoFar();
  walk.work = {after.searches - before.searches, after.stepUnits - before.stepUnits,
               after.gaveUp - before.gaveUp};
  return walk;
}

std::string Repeat(std::string_view piece, size_t bytes) {
  std::string text;
  while (text.size() + piece.size() <= bytes) text += piece;
  return text;
}

// Long runs without a plain space made searches backtrack over the run from every start in
// it: each sentence before the run hit the step limit, and an error after the run was lost.
// One case per test, so that the long walks run side by side.
struct LongRun {
  const char* name;  // a test name
  std::string run;
};

void PrintTo(const LongRun& c, std::ostream* out) { *out << c.name; }

constexpr char kMarker[] = " x .";  // "x ." has a space before its period
constexpr size_t kLong = 65535 - (sizeof kMarker - 1);

class LongRuns : public testing::TestWithParam<LongRun> {};

TEST_P(LongRuns, CostLinearStepsAndHideNoErrorAfterThem) {
  const LongRun& c = GetParam();
  const std::string paragraph = c.run + kMarker;
  // Linear: ordinary 64 KB prose takes about 200 units; one search that gives up, 1000.
  const uint64_t budget = 4 + paragraph.size() / 128;
  const Walk walk = WalkParagraph(paragraph, budget);
  const std::string marker = std::to_string(c.run.size() + 1) + "+3 Nereikalingas tarpas";
  EXPECT_NE(std::find(walk.errors.begin(), walk.errors.end(), marker), walk.errors.end()) << marker;
  EXPECT_EQ(walk.work.gaveUp, 0u);
  EXPECT_LE(walk.work.stepUnits, budget);
}

INSTANTIATE_TEST_SUITE_P(
    Locators, LongRuns,
    testing::Values(
        LongRun{"TenSentencesAndA5000CharacterToken",
                Repeat(Cp1257("Labas rytas. "), 130) + std::string(5000, 'a')},
        LongRun{"Commas8K", std::string(8192, ',')}, LongRun{"Commas64K", std::string(kLong, ',')},
        LongRun{"OpeningParentheses8K", std::string(8192, '(')},
        LongRun{"OpeningParentheses64K", std::string(kLong, '(')},
        LongRun{"OpeningSquareBrackets8K", std::string(8192, '[')},
        LongRun{"OpeningSquareBrackets64K", std::string(kLong, '[')},
        LongRun{"EmDashes8K", std::string(8192, '\x97')},
        LongRun{"EmDashes64K", std::string(kLong, '\x97')},
        LongRun{"LowQuotationMarks8K", std::string(8192, '\x84')},
        LongRun{"LowQuotationMarks64K", std::string(kLong, '\x84')},
        LongRun{"Letters8K", std::string(8192, 'a')},
        LongRun{"Letters64K", std::string(kLong, 'a')},
        LongRun{"WordsJoinedByNoBreakSpaces",
                Repeat(Cp1257("žodis\u00A0"), kLong - 5) + Cp1257("žodis")},
        LongRun{"SpacesAndNoBreakSpacesInTurn", Repeat(Cp1257(" \u00A0"), kLong)},
        LongRun{"Spaces", std::string(kLong, ' ')},
        LongRun{"BracketedAbbreviations", Repeat("(a. b) ", kLong)},
        LongRun{"WordsJoinedByCommas", Repeat("ab,cd,", kLong)},
        LongRun{"PairsOfWordsJoinedByAComma", Repeat("Taip,bet ", kLong)},
        LongRun{"SentencesAfterDoubledSpaces", Repeat("Labas.  ", kLong)},
        LongRun{"QuotedPrefixes", Repeat(Cp1257("„-- “ "), kLong)},
        LongRun{"NestedAsciiQuotations", Repeat("\"a \"b\"\" ", kLong)},
        LongRun{"DrivesAndRatios", Repeat("(C:) C:, 6 : 2 ", kLong)},
        LongRun{"OrdinarySentences",
                Repeat(Cp1257("Rytą į mokyklą ėjome pro seną parką, kuriame žydėjo liepos, o "
                              "vaikai jau žaidė prie fontano (antrame kieme) ir garsiai "
                              "juokėsi. "),
                       kLong)}),
    [](const testing::TestParamInfo<LongRun>& info) { return std::string(info.param.name); });

// Each locator starts clean for the next sentence.
TEST(Locators, KeepNothingBetweenSentences) {
  EXPECT_NE(ErrorsOf("(a b"), "");
  EXPECT_EQ(ErrorsOf("a b"), "");
}

}  // namespace
}  // namespace Ondrix::Grammar
