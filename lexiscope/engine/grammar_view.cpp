#include "lexiscope/engine/grammar_view.h"

#include "common/morph_tag.h"

namespace Lexiscope {

namespace {

constexpr char kAnalysesPath[] = "document/source_info[@lcid=$lcid]";
constexpr char kAnalysisWordsPath[] = "document/source_info[@lcid=$lcid]/word";
constexpr char kChosenFormsPath[] = "document/word[@baseform=$base and @pos=$pos]";
constexpr char kChosenAnalysisPath[] = "document/source_info/word[@baseform=$base and @pos=$pos]";

Xml::XPathVariables ChoiceVariables(const AnalysisChoice& choice) {
  return {{"base", choice.baseForm}, {"pos", choice.pos}};
}

std::u16string FirstLetter(std::u16string_view text) { return std::u16string(text.substr(0, 1)); }

// One word element holding the word as its only form with the unknown-word tag.
void AppendUnknownWord(xmlNode* parent, std::u16string_view word, bool selected) {
  static const std::u16string kUnknownTag(Ondrix::MorphTag::kUnknownWordTag.begin(),
                                          Ondrix::MorphTag::kUnknownWordTag.end());
  const std::u16string pos(1, static_cast<char16_t>(Ondrix::MorphTag::kUnknownWordPos));
  xmlNode* element = Xml::AppendElement(parent, "word");
  Xml::SetAttribute(element, "baseform", word);
  Xml::SetAttribute(element, "pos", pos);
  Xml::SetAttribute(element, "txt", word);
  if (selected) Xml::SetAttribute(element, "selected", u"1");
  xmlNode* form = Xml::AppendElement(element, "form");
  Xml::SetAttribute(form, "spelling", word);
  Xml::SetAttribute(form, "descr", kUnknownTag);
}

}  // namespace

bool ChooseAnalysis(xmlDoc* analysis, std::u16string_view lcid, std::u16string_view baseForm,
                    std::u16string_view partOfSpeech, AnalysisChoice* choice) {
  const std::vector<xmlNode*> words =
      Xml::SelectNodes(analysis, nullptr, kAnalysisWordsPath, {{"lcid", std::u16string(lcid)}});
  choice->baseForm = baseForm;
  choice->pos = FirstLetter(partOfSpeech);
  if (words.size() == 1 && (baseForm.empty() || partOfSpeech.empty())) {
    std::u16string pos;
    choice->baseForm.clear();
    Xml::GetAttribute(words.front(), "baseform", &choice->baseForm);
    Xml::GetAttribute(words.front(), "pos", &pos);
    choice->pos = FirstLetter(pos);
    return true;
  }
  return !baseForm.empty() && !partOfSpeech.empty();
}

bool HasKnownAnalysis(xmlDoc* analysis, std::u16string_view lcid) {
  if (lcid == u"1061") return false;
  for (xmlNode* word :
       Xml::SelectNodes(analysis, nullptr, kAnalysisWordsPath, {{"lcid", std::u16string(lcid)}})) {
    std::u16string pos;
    if (Xml::GetAttribute(word, "pos", &pos) && !pos.empty() &&
        pos[0] != static_cast<char16_t>(Ondrix::MorphTag::kUnknownWordPos))
      return true;
  }
  return false;
}

xmlNode* FindAnalyses(xmlDoc* analysis, std::u16string_view lcid) {
  const std::vector<xmlNode*> found =
      Xml::SelectNodes(analysis, nullptr, kAnalysesPath, {{"lcid", std::u16string(lcid)}});
  return found.empty() ? nullptr : found.front();
}

bool HoldsChosenForms(xmlDoc* document, const AnalysisChoice& choice) {
  return !Xml::SelectNodes(document, nullptr, kChosenFormsPath, ChoiceVariables(choice)).empty();
}

Xml::DocPtr CombineWordForms(xmlNode* analyses, std::u16string_view formsText,
                             const AnalysisChoice& choice) {
  // Importing the node gives what inserting its text behind "<document>" gave, whatever
  // declaration or blanks the forms text starts with.
  Xml::DocPtr forms = Xml::ParseXml(formsText, nullptr);
  if (!forms) return nullptr;
  xmlNode* root = xmlDocGetRootElement(forms.get());
  if (!root || !analyses) return nullptr;
  xmlNode* copy = xmlDocCopyNode(analyses, forms.get(), 1);
  if (!copy) return nullptr;
  const xmlNode* added =
      root->children ? xmlAddPrevSibling(root->children, copy) : xmlAddChild(root, copy);
  if (!added) {
    xmlFreeNode(copy);
    return nullptr;
  }
  MarkSelectedAnalysis(forms.get(), choice);
  return forms;
}

bool MarkSelectedAnalysis(xmlDoc* document, const AnalysisChoice& choice) {
  const std::vector<xmlNode*> found =
      Xml::SelectNodes(document, nullptr, kChosenAnalysisPath, ChoiceVariables(choice));
  if (found.empty()) return false;
  Xml::SetAttribute(found.front(), "selected", u"1");
  return true;
}

Xml::DocPtr BuildUnknownWordDocument(std::u16string_view lcid, std::u16string_view word) {
  Xml::InitXml();
  Xml::DocPtr doc(xmlNewDoc(BAD_CAST "1.0"));
  if (!doc) return nullptr;
  xmlNode* root = xmlNewDocNode(doc.get(), nullptr, BAD_CAST "document", nullptr);
  if (!root) return nullptr;
  xmlDocSetRootElement(doc.get(), root);
  xmlNode* source = Xml::AppendElement(root, "source_info");
  Xml::SetAttribute(source, "lcid", lcid);
  Xml::SetAttribute(source, "original", word);
  AppendUnknownWord(source, word, true);
  AppendUnknownWord(root, word, false);
  return doc;
}

}  // namespace Lexiscope
