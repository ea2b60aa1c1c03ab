// The typographic and bracket locators, run through an engine without rule files.
#include <gtest/gtest.h>

#include <cstring>

#include "grammar/engine/host_records.h"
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
      {"Jis (ne) atėjo (vakar.", std::string("15+1 ") + kBracket},
      {"((a) b", ""},
      {"a) b", ""},
      {"Tai (2013) metai.", ""},
      {"(a (b [c", std::string("3+1 ") + kBracket + "; 0+1 " + kBracket + "; 6+1 " + kBracket},
      {"Žodis ( a", std::string("6+1 ") + kBracket},
      {"Kaina 5kg, o (ne",
       std::string("6+3 0x1000001 0 Trūksta tarpo {įrašyti tarpą|5 kg}; 13+1 ") + kBracket},
      {"Labas rytas.", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorsOf(c.text), c.errors) << c.text;
}

// Each locator starts clean for the next sentence.
TEST(Locators, KeepNothingBetweenSentences) {
  EXPECT_NE(ErrorsOf("(a b"), "");
  EXPECT_EQ(ErrorsOf("a b"), "");
}

}  // namespace
}  // namespace Ondrix::Grammar
