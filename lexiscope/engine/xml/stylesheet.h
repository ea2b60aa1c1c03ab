// Page stylesheets: compiling (with the fragments spliced in) and applying them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lexiscope/engine/xml/dom.h"

namespace Lexiscope::Xml {

// A compiled stylesheet. Read-only once compiled, so one instance serves any number of
// transforms; each transform gets its own context and extension data.
class Stylesheet;
using StylesheetPtr = std::shared_ptr<const Stylesheet>;

// The outcome of LoadStylesheet: the fatal text for the caller's report (empty on success)
// and what the libraries said.
struct StylesheetError {
  std::u16string fatalText;
  std::string detail;
};

// Compiles a stylesheet text. Network, file reads and writes and folder creation are forbidden
// to it and to every transform it runs, so document() and includes fail closed.
StylesheetPtr LoadStylesheet(std::u16string_view text, StylesheetError* error);

// Replaces the "<!--LANGDATA_START-->"…"<!--LANGDATA_END-->" span by languageFragment and the
// "<!--GRAMINFO_START-->"…"<!--GRAMINFO_END-->" span by grammarFragment (each span from the
// first start marker to the end of the first end marker after it). False, with *out untouched,
// when a start marker has no end marker or the spans overlap.
bool SpliceXslFragments(std::u16string_view text, std::u16string_view languageFragment,
                        std::u16string_view grammarFragment, std::u16string* out);

// Keeps what lies between "<!--IMPORT_BEGIN-->" and "<!--IMPORT_END-->"; a text without the
// begin marker is left as it is. False when the begin marker has no end marker.
bool ExtractImportedXsl(std::u16string* text);

// Parameters in the order they are passed; every value is a literal string.
using TransformParams = std::vector<std::pair<std::string, std::u16string>>;

// Applies sheet to an XML text and serialises the result as its xsl:output says (never with
// an XML declaration). False with empty *out and the libraries' messages in *error on failure.
bool Transform(const Stylesheet& sheet, xmlDoc* document, const TransformParams& params,
               std::u16string* out, std::string* error);
// The same for a document text, parsed with ParseXml first.
bool Transform(const Stylesheet& sheet, std::u16string_view document, const TransformParams& params,
               std::u16string* out, std::string* error);

}  // namespace Lexiscope::Xml
