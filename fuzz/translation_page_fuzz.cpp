// Any lookup document through the translation page as the engine compiles it (fragments
// spliced in): the transform returns, and whatever it gives is a fragment without a
// declaration. The first byte picks the view: plain, compact or an online result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/xml/stylesheet.h"
#include "platform/locale.h"

namespace {

const Lexiscope::Xml::Stylesheet& Page() {
  static const Lexiscope::Xml::StylesheetPtr sheet = [] {
    Lexiscope::PageFragments fragments;
    std::u16string fatal;
    if (!Lexiscope::LoadPageFragments(&fragments, &fatal)) std::abort();
    Lexiscope::Xml::StylesheetError error;
    Lexiscope::Xml::StylesheetPtr s =
        Lexiscope::LoadPageStylesheet(Lexiscope::kTranslationPageXsl, fragments, &error);
    if (!s) std::abort();
    return s;
  }();
  return *sheet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Lexiscope::Xml::TransformParams views[] = {
      {},
      {{"compact", u"true"}, {"OnlDicEnabled", u"false"}},
      {{"isOnline", u"true"}, {"compact", u"false"}, {"isOnlDicResult", u"true"}},
  };
  const Lexiscope::Xml::TransformParams& params = views[data[0] % 3];
  const std::u16string text =
      Ondrix::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  std::u16string out;
  std::string error;
  if (Lexiscope::Xml::Transform(Page(), text, params, &out, &error) && out.rfind(u"<?xml", 0) == 0)
    std::abort();
  return 0;
}
