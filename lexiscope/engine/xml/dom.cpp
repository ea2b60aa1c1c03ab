#include "lexiscope/engine/xml/dom.h"

#include <libexslt/exslt.h>
#include <libxml/SAX2.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xpathInternals.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltutils.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

#include "common/xml_text.h"
#include "lexiscope/engine/xml/extensions.h"
#include "platform/locale.h"
#include "platform/stop_request.h"

namespace Lexiscope::Xml {

namespace {

// One runaway document must not fill memory with messages.
constexpr size_t kMaxCapturedBytes = 8192;
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_IGNORE_ENC;

thread_local ErrorCapture* tCurrentCapture = nullptr;

void GenericError(void*, const char* format, ...) {
  ErrorCapture* capture = tCurrentCapture;
  if (!capture) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n > 0) capture->Append(std::string_view(buffer, std::min<size_t>(n, sizeof buffer - 1)));
}

void StructuredError(void*, xmlErrorPtr error) {
  ErrorCapture* capture = tCurrentCapture;
  if (!capture || !error || !error->message) return;
  std::string text;
  if (error->line > 0) text = "line " + std::to_string(error->line) + ": ";
  text += error->message;
  capture->Append(text);
}

std::u16string FromXmlChars(const xmlChar* text) {
  if (!text) return {};
  return Ondrix::Utf8ToUtf16(reinterpret_cast<const char*>(text));
}

std::string ToXmlUtf8(std::u16string_view text) {
  return Ondrix::Utf16ToUtf8(Ondrix::ReplaceNonXmlCharacters(text));
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

void InitXml() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    // libxslt's handler is process-wide; it forwards to the capture of the calling thread.
    xsltSetGenericErrorFunc(nullptr, GenericError);
    exsltRegisterAll();
    RegisterExtensionModule();
  });
}

// libxml2 keeps its handlers per thread: a capture installs ours on its own thread and gives
// back what was there, so other users of the library on that thread keep theirs.
ErrorCapture::ErrorCapture()
    : outer_(tCurrentCapture),
      previousGeneric_(xmlGenericError),
      previousGenericContext_(xmlGenericErrorContext),
      previousStructured_(xmlStructuredError),
      previousStructuredContext_(xmlStructuredErrorContext) {
  InitXml();
  xmlSetGenericErrorFunc(nullptr, GenericError);
  xmlSetStructuredErrorFunc(nullptr, StructuredError);
  tCurrentCapture = this;
}

ErrorCapture::~ErrorCapture() {
  tCurrentCapture = outer_;
  xmlSetGenericErrorFunc(previousGenericContext_, previousGeneric_);
  xmlSetStructuredErrorFunc(previousStructuredContext_, previousStructured_);
}

void ErrorCapture::Append(std::string_view message) {
  if (text_.size() >= kMaxCapturedBytes) return;
  text_.append(message.substr(0, kMaxCapturedBytes - text_.size()));
}

namespace {

// The tree builder's handlers of elements and text, which also look at the thread's stop
// request now and then (a parse's StopCheck is the parser's _private): a stop ends the parse as
// an error.
void LookForStop(void* context) {
  auto* parser = static_cast<xmlParserCtxt*>(context);
  if (static_cast<Ondrix::StopCheck*>(parser->_private)->Requested()) xmlStopParser(parser);
}

void StartElement(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri,
                  int namespaceCount, const xmlChar** namespaces, int attributeCount,
                  int defaultedCount, const xmlChar** attributes) {
  xmlSAX2StartElementNs(context, name, prefix, uri, namespaceCount, namespaces, attributeCount,
                        defaultedCount, attributes);
  LookForStop(context);
}

void Characters(void* context, const xmlChar* text, int length) {
  xmlSAX2Characters(context, text, length);
  LookForStop(context);
}

DocPtr ParseWithOptions(std::string_view utf8, int options, std::string* error) {
  ErrorCapture capture;
  if (utf8.size() > static_cast<size_t>(INT_MAX)) {
    SetError(error, "document too large");
    return nullptr;
  }
  const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser(xmlNewParserCtxt(),
                                                                            &xmlFreeParserCtxt);
  if (!parser || !parser->sax) {
    SetError(error, "cannot create a parser");
    return nullptr;
  }
  Ondrix::StopCheck stop;
  parser->_private = &stop;
  parser->sax->startElementNs = StartElement;
  parser->sax->characters = Characters;
  DocPtr doc(xmlCtxtReadMemory(parser.get(), utf8.data(), static_cast<int>(utf8.size()), nullptr,
                               "UTF-8", options));
  // A stopped parse gives the part it read as if it were whole.
  if (parser->errNo == XML_ERR_USER_STOP) {
    SetError(error, "stopped");
    return nullptr;
  }
  if (!doc) SetError(error, capture.Text().empty() ? "cannot parse the document" : capture.Text());
  return doc;
}

}  // namespace

DocPtr ParseXmlUtf8(std::string_view utf8, std::string* error) {
  return ParseWithOptions(utf8, kParseOptions, error);
}

DocPtr ParseLargeXml(std::u16string_view text, std::string* error) {
  return ParseWithOptions(Ondrix::Utf16ToUtf8(text), kParseOptions | XML_PARSE_HUGE, error);
}

DocPtr ParseXml(std::u16string_view text, std::string* error) {
  return ParseXmlUtf8(Ondrix::Utf16ToUtf8(text), error);
}

std::u16string SerializeNode(xmlDoc* doc, xmlNode* node) {
  if (!doc || !node) return {};
  ErrorCapture capture;
  // Without a document encoding libxml2 writes non-ASCII characters as character references.
  if (!doc->encoding) doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
  xmlBufferPtr buffer = xmlBufferCreate();
  if (!buffer) return {};
  std::u16string out;
  if (xmlNodeDump(buffer, doc, node, 0, 0) >= 0)
    out = Ondrix::Utf8ToUtf16(std::string_view(
        reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  return out;
}

std::u16string SerializeRoot(xmlDoc* doc) {
  return doc ? SerializeNode(doc, xmlDocGetRootElement(doc)) : std::u16string();
}

XPathObjectPtr EvalXPath(xmlDoc* doc, xmlNode* context, const char* expression,
                         const XPathVariables& variables, std::string* error) {
  ErrorCapture capture;
  if (!doc || !expression) {
    SetError(error, "no document or expression");
    return nullptr;
  }
  xmlXPathContextPtr ctxt = xmlXPathNewContext(doc);
  if (!ctxt) {
    SetError(error, "cannot create an XPath context");
    return nullptr;
  }
  ctxt->node = context ? context : reinterpret_cast<xmlNode*>(doc);
  for (const auto& [name, value] : variables) {
    // The context owns the value from here on.
    xmlXPathRegisterVariable(ctxt, BAD_CAST name.c_str(),
                             xmlXPathNewString(BAD_CAST Ondrix::Utf16ToUtf8(value).c_str()));
  }
  XPathObjectPtr result(xmlXPathEvalExpression(BAD_CAST expression, ctxt));
  xmlXPathFreeContext(ctxt);
  if (!result) SetError(error, capture.Text().empty() ? "XPath evaluation failed" : capture.Text());
  return result;
}

std::vector<xmlNode*> SelectNodes(xmlDoc* doc, xmlNode* context, const char* expression,
                                  const XPathVariables& variables) {
  std::vector<xmlNode*> nodes;
  XPathObjectPtr result = EvalXPath(doc, context, expression, variables);
  if (!result || result->type != XPATH_NODESET || !result->nodesetval) return nodes;
  const xmlNodeSet* set = result->nodesetval;
  nodes.assign(set->nodeTab, set->nodeTab + set->nodeNr);
  return nodes;
}

std::u16string NodeText(const xmlNode* node) {
  if (!node) return {};
  xmlChar* content = xmlNodeGetContent(node);
  std::u16string text = FromXmlChars(content);
  xmlFree(content);
  return text;
}

bool GetAttribute(const xmlNode* node, const char* name, std::u16string* value) {
  if (!node || node->type != XML_ELEMENT_NODE) return false;
  xmlChar* raw = xmlGetProp(node, BAD_CAST name);
  if (!raw) return false;
  *value = FromXmlChars(raw);
  xmlFree(raw);
  return true;
}

void SetAttribute(xmlNode* node, const char* name, std::u16string_view value) {
  // xmlSetProp stores the value as a text child: no entity or markup parsing.
  xmlSetProp(node, BAD_CAST name, BAD_CAST ToXmlUtf8(value).c_str());
}

void SetText(xmlNode* node, std::u16string_view text) {
  // xmlNodeSetContent would read "&" as the start of an entity reference.
  xmlNodeSetContent(node, nullptr);
  xmlAddChild(node, xmlNewDocText(node->doc, BAD_CAST ToXmlUtf8(text).c_str()));
}

xmlNode* AppendElement(xmlNode* parent, const char* name) {
  return xmlNewChild(parent, nullptr, BAD_CAST name, nullptr);
}

}  // namespace Lexiscope::Xml
