// A language pack's copy of the page texts, of any content: the check never crashes, and a copy
// it accepts, made the current pack's, gives fragments with which every page compiles.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/resource_facility.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  if (!Lexiscope::CheckLanguageFragmentCopy(text, &problem)) {
    if (problem.empty()) std::abort();
    return 0;
  }
  auto pack = std::make_shared<Lexiscope::TextPack>();
  pack->xsl[Lexiscope::kLanguageFragmentXsl] = std::string(text);
  Lexiscope::ResourceFacility& facility = Lexiscope::ResourceFacility::Instance();
  facility.SetLanguagePack(pack);
  Lexiscope::PageFragments fragments;
  std::u16string fatal;
  if (!Lexiscope::LoadPageFragments(&fragments, &fatal)) std::abort();
  for (uint32_t id :
       {Lexiscope::kTranslationPageXsl, Lexiscope::kGrammarPageXsl, Lexiscope::kOptionsPageXsl}) {
    Lexiscope::Xml::StylesheetError error;
    if (!Lexiscope::LoadPageStylesheet(id, fragments, &error)) std::abort();
  }
  facility.SetLanguagePack(nullptr);
  return 0;
}
