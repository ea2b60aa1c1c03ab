// The grammar page's combine step and stylesheet over arbitrary word-form texts: the first line
// of the input is the analysis document, the rest the forms document of the chosen analysis.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lexiscope/engine/grammar_view.h"
#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/xml/stylesheet.h"
#include "platform/locale.h"

namespace {

Lexiscope::Xml::StylesheetPtr LoadGrammarPage() {
  Lexiscope::PageFragments fragments;
  std::u16string fatal;
  if (!Lexiscope::LoadPageFragments(&fragments, &fatal)) std::abort();
  Lexiscope::Xml::StylesheetError error;
  Lexiscope::Xml::StylesheetPtr sheet =
      Lexiscope::LoadPageStylesheet(Lexiscope::kGrammarPageXsl, fragments, &error);
  if (!sheet) std::abort();
  return sheet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Lexiscope::Xml::StylesheetPtr sheet = LoadGrammarPage();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string_view first = input.substr(0, newline);
  const std::string_view rest =
      newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

  Lexiscope::Xml::DocPtr analysis = Lexiscope::Xml::ParseXmlUtf8(first, nullptr);
  if (!analysis) return 0;
  std::u16string lcid;
  for (xmlNode* info :
       Lexiscope::Xml::SelectNodes(analysis.get(), nullptr, "/document/source_info"))
    Lexiscope::Xml::GetAttribute(info, "lcid", &lcid);
  Lexiscope::AnalysisChoice choice;
  Lexiscope::Xml::DocPtr document;
  if (Lexiscope::ChooseAnalysis(analysis.get(), lcid, u"", u"", &choice)) {
    xmlNode* analyses = Lexiscope::FindAnalyses(analysis.get(), lcid);
    if (!analyses) return 0;
    document = Lexiscope::CombineWordForms(analyses, Ondrix::Utf8ToUtf16(rest), choice);
    // The combined document keeps the analyses as the first child of its root.
    if (document) {
      xmlNode* root = xmlDocGetRootElement(document.get());
      if (!root || !root->children || xmlStrcmp(root->children->name, BAD_CAST "source_info"))
        std::abort();
    }
  } else {
    document = std::move(analysis);
  }
  if (!document) return 0;
  std::u16string out;
  std::string error;
  Lexiscope::Xml::Transform(*sheet, document.get(), {}, &out, &error);
  if (out.rfind(u"<?xml", 0) == 0) std::abort();
  return 0;
}
