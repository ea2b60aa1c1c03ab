#include "wordhold/dictionary/entry_attributes.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>
#include <mutex>

#include "common/xml_text.h"
#include "platform/locale.h"

namespace Ondrix {
namespace {

// No network, no entity substitution, no messages on the standard error stream.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

using DocPtr = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

const xmlChar* Chars(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Entries are parsed one after another on the thread of a lookup: its parser context is kept,
// so that a parse does not build a new context and name dictionary each time. The dictionary
// only grows with the names met; past this many the context starts over.
constexpr size_t kMaxContextNames = 10000;

struct ContextDeleter {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

xmlParserCtxt* ThreadContext() {
  thread_local std::unique_ptr<xmlParserCtxt, ContextDeleter> context;
  if (context && context->dict &&
      static_cast<size_t>(xmlDictSize(context->dict)) > kMaxContextNames)
    context.reset();
  if (!context) context.reset(xmlNewParserCtxt());
  return context.get();
}

DocPtr Parse(const std::string& utf8) {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
  if (utf8.size() > static_cast<size_t>(INT_MAX)) return DocPtr(nullptr, &xmlFreeDoc);
  xmlParserCtxt* const context = ThreadContext();
  if (!context) return DocPtr(nullptr, &xmlFreeDoc);
  return DocPtr(xmlCtxtReadMemory(context, utf8.data(), static_cast<int>(utf8.size()), nullptr,
                                  "UTF-8", kParseOptions),
                &xmlFreeDoc);
}

// The attribute text decoded as the parser reads it; the raw text when it is not valid
// attribute text (the serializer then escapes it).
std::string AttributeValueUtf8(std::u16string_view text) {
  const std::string raw = Utf16ToUtf8(ReplaceNonXmlCharacters(text));
  // Without references, markup or white space that the parser normalises, it reads the text
  // as it is.
  if (raw.find_first_of("&<\t\n\r") == std::string::npos) return raw;
  if (raw.find('"') == std::string::npos) {
    const DocPtr doc = Parse("<a v=\"" + raw + "\"/>");
    if (doc && xmlDocGetRootElement(doc.get())) {
      if (xmlChar* value = xmlGetProp(xmlDocGetRootElement(doc.get()), Chars("v"))) {
        std::string decoded(reinterpret_cast<const char*>(value));
        xmlFree(value);
        return decoded;
      }
    }
  }
  return raw;
}

// Sets the attribute, replacing any of that name, and moves it to the front of the list.
bool SetFirst(xmlNode* element, const char* name, std::u16string_view value) {
  xmlUnsetProp(element, Chars(name));
  xmlAttr* attribute = xmlNewProp(element, Chars(name), Chars(AttributeValueUtf8(value).c_str()));
  if (!attribute) return false;
  if (element->properties == attribute) return true;
  if (attribute->prev) attribute->prev->next = attribute->next;
  if (attribute->next) attribute->next->prev = attribute->prev;
  attribute->prev = nullptr;
  attribute->next = element->properties;
  element->properties->prev = attribute;
  element->properties = attribute;
  return true;
}

// The parsed entry, or why there is none: past a budget (measured before parsing), not one
// well-formed element, or a document type.
DocPtr ParseEntry(const std::string& utf8, EntryForm* form, EntryCost* cost,
                  bool measured = false) {
  *cost = measured ? EntryCost::kWithin : MeasureEntry(utf8);
  if (*cost != EntryCost::kWithin) {
    *form = EntryForm::kOverBudget;
    return DocPtr(nullptr, &xmlFreeDoc);
  }
  DocPtr doc = Parse(utf8);
  *form = EntryForm::kSound;
  if (!doc || doc->intSubset || doc->extSubset || !xmlDocGetRootElement(doc.get())) {
    *form = EntryForm::kMalformed;
    doc.reset();
  }
  return doc;
}

bool IsEntryRoot(const xmlNode* root) {
  return !root->ns && xmlStrEqual(root->name, Chars("entry"));
}

}  // namespace

EntryForm CheckEntry(std::string_view utf8, EntryCost* cost) {
  EntryForm form = EntryForm::kSound;
  EntryCost measured = EntryCost::kWithin;
  const DocPtr doc = ParseEntry(std::string(utf8), &form, &measured);
  if (doc && !IsEntryRoot(xmlDocGetRootElement(doc.get()))) form = EntryForm::kMalformed;
  if (cost) *cost = measured;
  return form;
}

bool IsEntryElement(std::string_view utf8) { return CheckEntry(utf8) == EntryForm::kSound; }

bool IsDescriptionElement(std::string_view utf8) {
  // Parsed as the profile's document holds it: inside an element of its own.
  const DocPtr doc = Parse("<d>" + std::string(utf8) + "</d>");
  if (!doc) return false;
  int elements = 0;
  for (const xmlNode* child = xmlDocGetRootElement(doc.get())->children; child;
       child = child->next) {
    if (child->type == XML_ELEMENT_NODE) {
      ++elements;
    } else if (child->type == XML_TEXT_NODE) {
      if (!xmlIsBlankNode(child)) return false;
    } else if (child->type != XML_COMMENT_NODE) {
      return false;
    }
  }
  return elements == 1;
}

std::optional<std::u16string> SetEntryAttributes(std::u16string_view entry,
                                                 const EntryAttributes& values, EntryForm* form,
                                                 EntryCost* cost, bool measured) {
  EntryForm parsed = EntryForm::kOverBudget;
  // Each unit is a byte at least: a longer entry is not even converted.
  EntryCost found = EntryCost::kTooLong;
  const DocPtr doc = entry.size() > kMaxEntryBytes && !measured
                         ? DocPtr(nullptr, &xmlFreeDoc)
                         : ParseEntry(Utf16ToUtf8(entry), &parsed, &found, measured);
  if (form) *form = parsed;
  if (cost) *cost = found;
  if (!doc) return std::nullopt;
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (IsEntryRoot(root)) {
    xmlUnsetProp(root, Chars(kShortenedAttribute));
    // Set in reverse, each going to the front.
    if (!SetFirst(root, "order", values.order) || !SetFirst(root, "type", values.type) ||
        !SetFirst(root, "resource_id", values.resourceId))
      return std::nullopt;
  }
  // With an encoding the serializer writes characters as they are, not as references.
  if (!doc->encoding) doc->encoding = xmlStrdup(Chars("UTF-8"));
  const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(),
                                                                    &xmlBufferFree);
  if (!doc->encoding || !buffer || xmlNodeDump(buffer.get(), doc.get(), root, 0, 0) < 0)
    return std::nullopt;
  return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                                      static_cast<size_t>(xmlBufferLength(buffer.get()))));
}

}  // namespace Ondrix
