#include "flexana/multi_words.h"

#include <string_view>
#include <vector>

#include "platform/locale.h"

namespace Ondrix {
namespace {

constexpr LCID kLatvian = 1062;
constexpr LCID kLithuanian = 1063;
constexpr UINT kBalticCodePage = 1257;

constexpr std::u16string_view kLatvianPhrases[] = {
    u"cik vien ",      u"itin kā ",     u"ja arī ",      u"kā rezultātā ", u"kā kad ",
    u"līdz kurienei ", u"no kurienes ", u"pēc tam kad ", u"pie tam ",      u"pie kam ",
    u"tamdēļ ka ",     u"tāpat kā ",    u"bet arī ",     u"bet tomēr ",    u"it kā ",
    u"jeb vai ",       u"kaut arī ",    u"kaut gan ",    u"kā arī ",       u"lai arī ",
    u"lai gan ",       u"ne tikai ",    u"ne tikvien ",  u"ne vien ",      u"tā ka ",
    u"tā kā ",         u"tādēļ ka ",    u"tālab ka ",    u"tāpēc ka ",     u"tiklīdz kā ",
    u"vai arī ",       u"kaut kas ",    u"kaut kā ",     u"kaut kam ",     u"kaut ko ",
    u"kaut kur ",      u"diez kas ",    u"diez kā ",     u"diez kam ",     u"diez ko ",
    u"diez kur ",      u"nez kas ",     u"nez kā ",      u"nez kam ",      u"nez ko ",
    u"nez kur ",       u"nezin kas ",   u"nezin kā ",    u"nezin kam ",    u"nezin ko ",
    u"nezin kur ",     u"diezin kas ",  u"diezin kā ",   u"diezin kam ",   u"diezin ko ",
    u"diezin kur ",    u"sazin kas ",   u"sazin kā ",    u"sazin kam ",    u"sazin ko ",
    u"sazin kur ",
};
static_assert(std::size(kLatvianPhrases) == 61);

constexpr std::u16string_view kLithuanianPhrases[] = {
    u"bet užtat ", u"bet vis dėlto ", u"dėl to kad ",  u"dėl to ",          u"iki kol ",
    u"iki kolei ", u"kad ir ",        u"kada tik ",    u"kai tik ",         u"kaip antai ",
    u"kaip kad ",  u"kol tik ",       u"lig tik ",     u"ligi tik ",        u"lyg kad ",
    u"lyg kaip ",  u"lyg tarytum ",   u"negu kad ",    u"nelyginant kaip ", u"nors ir ",
    u"o betgi ",   u"o tačiau ",      u"o vis dėlto ", u"tai ir ",          u"tai kad ",
    u"tai yra ",   u"taip jog ",      u"tegu ir ",     u"tegul ir ",        u"vis dėlto ",
    u"vis tiek ",  u"vos tik ",
};
static_assert(std::size(kLithuanianPhrases) == 32);

std::vector<std::string> ToBalticBytes(std::span<const std::u16string_view> phrases) {
  std::vector<std::string> bytes(phrases.size());
  for (size_t i = 0; i < phrases.size(); ++i) ToCodePage(kBalticCodePage, phrases[i], &bytes[i]);
  return bytes;
}

}  // namespace

std::span<const std::string> MultiWordList(LCID lcid) {
  if (lcid == kLatvian) {
    static const std::vector<std::string> latvian = ToBalticBytes(kLatvianPhrases);
    return latvian;
  }
  if (lcid == kLithuanian) {
    static const std::vector<std::string> lithuanian = ToBalticBytes(kLithuanianPhrases);
    return lithuanian;
  }
  return {};
}

}  // namespace Ondrix
