#include "lexiscope/engine/page_stylesheets.h"

#include "lexiscope/engine/resource_facility.h"

namespace Lexiscope {

namespace {

constexpr char kXslType[] = "XSL";

bool LoadFragment(uint32_t id, std::u16string* out) {
  return ResourceFacility::Instance().LoadTextResource(kXslType, id, out) == 0 &&
         Xml::ExtractImportedXsl(out);
}

}  // namespace

bool LoadPageFragments(PageFragments* fragments, std::u16string* fatalText) {
  if (!LoadFragment(kLanguageFragmentXsl, &fragments->language)) {
    *fatalText = u"Language XSL could not be loaded";
    return false;
  }
  if (!LoadFragment(kGrammarInfoFragmentXsl, &fragments->grammarInfo)) {
    *fatalText = u"Grammar info XSL could not be loaded";
    return false;
  }
  return true;
}

std::u16string PageLoadFailureText(uint32_t pageId) {
  switch (pageId) {
    case kTranslationPageXsl:
      return u"Translation page XSL could not be loaded";
    case kGrammarPageXsl:
      return u"Grammar page XSL could not be loaded";
    case kOptionsPageXsl:
      return u"Options page XSL could not be loaded";
    default:
      return {};
  }
}

Xml::StylesheetPtr LoadPageStylesheet(uint32_t pageId, const PageFragments& fragments,
                                      Xml::StylesheetError* error) {
  const std::u16string failure = PageLoadFailureText(pageId);
  if (failure.empty()) {
    *error = {u"", "resource " + std::to_string(pageId) + " is not a page stylesheet"};
    return nullptr;
  }
  std::u16string text;
  std::u16string spliced;
  if (ResourceFacility::Instance().LoadTextResource(kXslType, pageId, &text) != 0 ||
      !Xml::SpliceXslFragments(text, fragments.language, fragments.grammarInfo, &spliced)) {
    *error = {failure, "the page resource is missing or its markers are open"};
    return nullptr;
  }
  return Xml::LoadStylesheet(spliced, error);
}

}  // namespace Lexiscope
