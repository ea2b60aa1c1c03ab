// The engine's DOM layer over libxml2: parsing, root serialisation, XPath with variables and
// per-thread capture of library errors.
#pragma once

#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lexiscope::Xml {

// Sets up libxml2, libxslt and libexslt once for the process (the extension module too);
// every function below calls it, so callers need not.
void InitXml();

struct DocDeleter {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

struct XPathObjectDeleter {
  void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};
using XPathObjectPtr = std::unique_ptr<xmlXPathObject, XPathObjectDeleter>;

// Collects the messages libxml2 and libxslt report on this thread while the object lives,
// instead of letting them reach stderr. Captures nest; the innermost one receives.
class ErrorCapture {
 public:
  ErrorCapture();
  ~ErrorCapture();
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  // The messages so far, one per line (UTF-8), capped in length.
  const std::string& Text() const { return text_; }
  void Append(std::string_view message);

 private:
  std::string text_;
  ErrorCapture* outer_;
  xmlGenericErrorFunc previousGeneric_;
  void* previousGenericContext_;
  xmlStructuredErrorFunc previousStructured_;
  void* previousStructuredContext_;
};

// Parses text as UTF-8 whatever its declaration says, without network, DTD loading or entity
// expansion, dropping whitespace-only text nodes. Null on failure, with the reason in *error
// (may be null).
DocPtr ParseXml(std::u16string_view text, std::string* error);
DocPtr ParseXmlUtf8(std::string_view utf8, std::string* error);
// The same for a document of our own making that may be larger than the parser takes by
// default (a lookup result of long entries): without its limits on size and depth, so the
// caller bounds what it then uses.
DocPtr ParseLargeXml(std::u16string_view text, std::string* error);

// The root element serialised without formatting and without an XML declaration,
// non-ASCII characters written as they are. Empty when there is no root.
std::u16string SerializeRoot(xmlDoc* doc);
// The same for any node of a document.
std::u16string SerializeNode(xmlDoc* doc, xmlNode* node);

// String variables for an XPath expression: data never goes into the expression text.
using XPathVariables = std::vector<std::pair<std::string, std::u16string>>;

// Evaluates expression with context as the context node (the document when null). Null on a
// compile or evaluation error, with the reason in *error (may be null).
XPathObjectPtr EvalXPath(xmlDoc* doc, xmlNode* context, const char* expression,
                         const XPathVariables& variables = {}, std::string* error = nullptr);
// The nodes an expression selects, in document order; empty on error or for a non-node result.
std::vector<xmlNode*> SelectNodes(xmlDoc* doc, xmlNode* context, const char* expression,
                                  const XPathVariables& variables = {});

// The string value of a node (its text content).
std::u16string NodeText(const xmlNode* node);
// The value of an attribute; false when the attribute is missing.
bool GetAttribute(const xmlNode* node, const char* name, std::u16string* value);

// Builders for text from outside: characters XML cannot carry become U+FFFD first, and the
// text is stored as text, never parsed for markup or entities.
void SetAttribute(xmlNode* node, const char* name, std::u16string_view value);
void SetText(xmlNode* node, std::u16string_view text);
xmlNode* AppendElement(xmlNode* parent, const char* name);

}  // namespace Lexiscope::Xml
