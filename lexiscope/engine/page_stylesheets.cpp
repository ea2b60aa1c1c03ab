#include "lexiscope/engine/page_stylesheets.h"

#include <utf8.h>

#include <algorithm>

#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/engine/xml/dom.h"
#include "platform/files.h"
#include "platform/locale.h"

namespace Lexiscope {

namespace {

constexpr char kXslType[] = "XSL";
constexpr size_t kMaxFragmentBytes = size_t{1} << 20;
constexpr std::u16string_view kImportBegin = u"<!--IMPORT_BEGIN-->";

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

bool LanguageFragmentNames(std::u16string_view importPart, std::vector<std::string>* names,
                           std::string* problem) {
  names->clear();
  std::u16string wrapped =
      u"<xsl:stylesheet version=\"1.0\" "
      u"xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";
  wrapped.append(importPart);
  wrapped += u"</xsl:stylesheet>";
  std::string error;
  const Xml::DocPtr doc = Xml::ParseXml(wrapped, &error);
  if (!doc) {
    *problem = "not well-formed: " + error;
    return false;
  }
  // The parser drops whitespace-only text, so what is left must be comments and variables.
  for (const xmlNode* node = xmlDocGetRootElement(doc.get())->children; node; node = node->next) {
    if (node->type == XML_COMMENT_NODE) continue;
    std::u16string name;
    const bool plainVariable =
        node->type == XML_ELEMENT_NODE && node->ns &&
        xmlStrEqual(node->ns->href, BAD_CAST "http://www.w3.org/1999/XSL/Transform") &&
        xmlStrEqual(node->name, BAD_CAST "variable") && Xml::GetAttribute(node, "name", &name) &&
        !node->properties->next && xmlFirstElementChild(const_cast<xmlNode*>(node)) == nullptr;
    if (!plainVariable) {
      *problem = "holds something other than plain-text variables (line " +
                 std::to_string(xmlGetLineNo(node)) + ")";
      return false;
    }
    names->push_back(Ondrix::Utf16ToUtf8(name));
  }
  return true;
}

bool CheckLanguageFragmentCopy(std::string_view utf8, std::string* problem) {
  if (!utf8::is_valid(utf8.begin(), utf8.end())) {
    *problem = "not UTF-8";
    return false;
  }
  std::u16string copy = Ondrix::Utf8ToUtf16(utf8);
  if (copy.find(kImportBegin) == std::u16string::npos || !Xml::ExtractImportedXsl(&copy)) {
    *problem = "no IMPORT_BEGIN … IMPORT_END part";
    return false;
  }
  std::u16string builtIn;
  const auto bytes = ResourceFacility::Instance().FindBuiltIn(kXslType, kLanguageFragmentXsl);
  if (!bytes) {
    *problem = "no built-in copy to compare with";
    return false;
  }
  builtIn = Ondrix::Utf8ToUtf16(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  std::vector<std::string> expected;
  std::vector<std::string> names;
  if (!Xml::ExtractImportedXsl(&builtIn) || !LanguageFragmentNames(builtIn, &expected, problem) ||
      !LanguageFragmentNames(copy, &names, problem))
    return false;
  std::sort(expected.begin(), expected.end());
  std::sort(names.begin(), names.end());
  if (std::adjacent_find(names.begin(), names.end()) != names.end()) {
    *problem = "a variable defined twice";
    return false;
  }
  std::vector<std::string> missing;
  std::set_difference(expected.begin(), expected.end(), names.begin(), names.end(),
                      std::back_inserter(missing));
  std::vector<std::string> unknown;
  std::set_difference(names.begin(), names.end(), expected.begin(), expected.end(),
                      std::back_inserter(unknown));
  if (!missing.empty()) {
    *problem = "lacks the variable " + missing.front();
    return false;
  }
  if (!unknown.empty()) {
    *problem = "has the unknown variable " + unknown.front();
    return false;
  }
  return true;
}

void ReadPackLanguageFragment(const std::u16string& path, TextPack* pack) {
  std::string bytes;
  std::string problem;
  if (Ondrix::ReadWholeFile(Ondrix::Utf16ToUtf8(path), kMaxFragmentBytes, &bytes, &problem) &&
      CheckLanguageFragmentCopy(bytes, &problem)) {
    pack->xsl[kLanguageFragmentXsl] = std::move(bytes);
    return;
  }
  LogEvent(u"Language pack " + path + u": " + Ondrix::Utf8ToUtf16(problem) +
           u"; the built-in page texts serve");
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
