#include "lexiscope/vocabulary/language_detector.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/locale.h"

namespace Lexiscope {
namespace {

std::string Narrow(const std::u16string& text) { return Ondrix::Utf16ToUtf8(text); }

TEST(LanguageDetector, Table) {
  struct Row {
    std::u16string text;
    const char* expected;
  };
  const Row rows[] = {
      {u"Labrīt, kā jums šodien klājas? Es eju uz veikalu nopirkt maizi.", "LATVIAN"},
      {u"Labas rytas, kaip jums sekasi šiandien? Aš einu į parduotuvę nusipirkti duonos.",
       "LITHUANIAN"},
      {u"Tere hommikust, kuidas teil täna läheb? Ma lähen poodi leiba ostma.", "ESTONIAN"},
      {u"Dzień dobry, jak się dzisiaj masz? Idę do sklepu kupić chleb.", "POLISH"},
      {u"Good morning, how are you today? I am going to the shop to buy bread.", "ENGLISH"},
      {u"Доброе утро, как у вас сегодня дела? Я иду в магазин купить хлеба.", "RUSSIAN"},
      {u"Guten Morgen, wie geht es Ihnen heute? Ich gehe in den Laden, um Brot zu kaufen.",
       "GERMAN"},
      {u"Bonjour, comment allez-vous aujourd'hui ? Je vais au magasin acheter du pain.", "FRENCH"},
      {u"1234567890 123", "Unknown"},
      {u"", "Unknown"},
      {u"namas", "Unknown"},
  };
  for (const Row& row : rows) {
    const LanguageDetector detector(row.text);
    EXPECT_EQ(Narrow(detector.name()), row.expected) << Narrow(row.text);
    EXPECT_EQ(detector.text(), row.text);
  }
}

TEST(LanguageDetector, DetectsOnlyUpToTheFirstZero) {
  const std::u16string latvian = u"Labrīt, kā jums šodien klājas? Es eju uz veikalu nopirkt maizi.";
  const std::u16string english =
      u" Good morning, how are you today? I am going to the shop to buy bread. It is a fine day "
      u"and the sun is shining over the whole town, so we walk slowly.";
  const LanguageDetector detector(latvian + std::u16string(1, u'\0') + english);
  EXPECT_EQ(Narrow(detector.name()), "LATVIAN");
  EXPECT_EQ(detector.text(), latvian);

  const LanguageDetector leadingZero(std::u16string(1, u'\0') + english);
  EXPECT_EQ(Narrow(leadingZero.name()), "Unknown");
  EXPECT_EQ(leadingZero.text(), u"");
}

TEST(LanguageDetector, LoneSurrogatesDoNotDisturbDetection) {
  std::u16string text =
      u"Labas rytas, kaip jums sekasi šiandien? Aš einu į parduotuvę nusipirkti duonos.";
  text.insert(text.begin() + 5, char16_t{0xD800});
  EXPECT_EQ(Narrow(LanguageDetector(text).name()), "LITHUANIAN");
}

}  // namespace
}  // namespace Lexiscope
