// The documents of the grammar page: the analyses of a word combined with the forms of the
// chosen analysis, and the document of a word whose language has no morphology.
#pragma once

#include <string>
#include <string_view>

#include "lexiscope/engine/xml/dom.h"

namespace Lexiscope {

// The analysis to expand: a base form and the first letter of its part of speech.
struct AnalysisChoice {
  std::u16string baseForm;
  std::u16string pos;
};

// The choice among the analyses of language lcid (decimal text), made from the given base form and
// part of speech: with one analysis the missing parts come from it; otherwise both must be given.
// False when there is nothing to expand.
bool ChooseAnalysis(xmlDoc* analysis, std::u16string_view lcid, std::u16string_view baseForm,
                    std::u16string_view partOfSpeech, AnalysisChoice* choice);

// True when the analysis of language lcid (decimal text) knows the word: at least one analysis
// with a part of speech, not only the unknown-word one. A language whose forms the grammar page
// does not show (Estonian) knows none.
bool HasKnownAnalysis(xmlDoc* analysis, std::u16string_view lcid);

// The analyses element of language lcid; null when there is none.
xmlNode* FindAnalyses(xmlDoc* analysis, std::u16string_view lcid);

// True when the document holds the chosen word's forms directly under its root.
bool HoldsChosenForms(xmlDoc* document, const AnalysisChoice& choice);

// The forms text with a copy of analyses as the first child of its root, the chosen analysis
// marked selected. Null when the forms text does not parse or has no root.
Xml::DocPtr CombineWordForms(xmlNode* analyses, std::u16string_view formsText,
                             const AnalysisChoice& choice);

// Marks the chosen analysis under source_info with selected="1"; false when it is not there.
bool MarkSelectedAnalysis(xmlDoc* document, const AnalysisChoice& choice);

// The document of a word in a language without morphology: the word is its own base form and
// only form, with the unknown-word tag, both as the selected analysis and as the forms.
Xml::DocPtr BuildUnknownWordDocument(std::u16string_view lcid, std::u16string_view word);

}  // namespace Lexiscope
