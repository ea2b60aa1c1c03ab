#include "grammar/engine/typo_rules.h"

namespace Ondrix::Grammar {

namespace {

constexpr char16_t kExtraSpaces[] = u"Nereikalingi tarpai";
constexpr char16_t kExtraSpace[] = u"Nereikalingas tarpas";
constexpr char16_t kMissingSpace[] = u"Trūksta tarpo";
constexpr char16_t kExtraClosingMark[] = u"Nereikalingas uždaromasis skyrybos ženklas";
constexpr char16_t kKeepOneClosingMark[] = u"Palikti vieną uždaromąjį skyrybos ženklą";
constexpr char16_t kNoSpaceBeforePunctuation[] =
    u"Prieš tašką, šauktuką, klaustuką, kablelį, dvitaškį, daugtaškį tarpo nerašome";
constexpr char16_t kInsertSpace[] = u"įrašyti tarpą";

}  // namespace

TypoRuleMap MakeTypoRules() {
  return {
      {u"( {2,})", {kExtraSpaces, {u"Pakeisti vienu tarpu", u" "}}},
      {u"(\"){2,}", {kExtraClosingMark, {kKeepOneClosingMark, u"$1"}}},
      {u"(?:([^:^ ]+)\\s+(,|\\:) )", {kExtraSpace, {kNoSpaceBeforePunctuation, u"$1$2 "}}},
      {u"(?:([^:^ ]+)\\s+(,|\\:)(\\w))", {kExtraSpace, {kNoSpaceBeforePunctuation, u"$1$2 $3"}}},
      {u"(?:([^:^ ]+)\\s+(\\.|\\?|!|;|\\)|\\}|\\]))",
       {kExtraSpace, {kNoSpaceBeforePunctuation, u"$1$2"}}},
      {u"(?:(\\d+)(%|kg))", {kMissingSpace, {kInsertSpace, u"$1 $2"}}},
      // A comma between two words of prose: a word of two letters or more, the last in lower
      // case, after white space, and a word of letters before white space or a closing mark.
      // Numbers ("3,14"), lists of values ("jpg,png,gif"), code ("f(ab,c)", "x=a,b"),
      // capitals ("PDF,DOCX"), quotes and addresses ("ab,cd.lt") are left alone. Written for
      // ICU: each start is refused at once unless it begins a word, so the search is linear.
      {kMissingSpaceAfterCommaPattern, {kMissingSpace, {u"įrašyti tarpą po kablelio", u"$1, $2"}}},
      // Seen here with its spaces, which the grammar rules cannot see.
      {kHyphenForDashPattern,
       {u"Vietoj brūkšnelio rašomas brūkšnys", {u"Tarp žodžių rašykite brūkšnį", u"$1 – $2"}}},
      {u"([^:^ ]+)(\\s+\\.)", {kExtraSpace, {kNoSpaceBeforePunctuation, u"$1."}}},
      {u"(\\)){2,}", {kExtraClosingMark, {kKeepOneClosingMark, u"$1"}}},
      {kForeignOpeningQuotePattern,
       {u"Neteisingas citatos pradžios simbolis",
        {u"Lietuviškame tekste turi būti vartojamos lietuviškos kabutės", u" „"}}},
      {u"(\\s+\\))", {kExtraSpace, {kNoSpaceBeforePunctuation, u")"}}},
      {u"(\\s+\\])", {kExtraSpace, {kNoSpaceBeforePunctuation, u"]"}}},
      {u"(\\s+\\})", {kExtraSpace, {kNoSpaceBeforePunctuation, u"}"}}},
      {u"(\\s+“\\s+)", {kExtraSpace, {kNoSpaceBeforePunctuation, u"“ "}}},
      {u"(\\s+„\\s+)", {kExtraSpace, {kNoSpaceBeforePunctuation, u" „"}}},
      {u"(^„\\s+)", {kExtraSpace, {kNoSpaceBeforePunctuation, u"„"}}},
      {u"(“\\s+„)",
       {u"Susidūrus dvejoms kabutėms, skliaustams",
        {u"Rašomos vienos kabutės, vieni skliaustai", u"“ "}}},
      {u"\\:([,.!;])",
       {kMissingSpace,
        {u"įrašyti tarpą tarp dvitaškio ir po jo einančio skyrybos ženklo", u": $1"}}},
      {u"—",
       {u"Neteisingas brūkšnio naudojimas",
        {u"Toks brūkšnys lietuvių kalboje nenaudojamas", u"–"}}},
  };
}

}  // namespace Ondrix::Grammar
