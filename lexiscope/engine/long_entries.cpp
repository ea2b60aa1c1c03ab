#include "lexiscope/engine/long_entries.h"

#include <libxml/xmlstring.h>

#include <algorithm>

#include "common/tree_walk.h"

namespace Lexiscope {
namespace {

struct Budget {
  size_t bytes;
  size_t elements;
};

const xmlChar* Chars(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

bool IsEntry(const xmlNode* node) {
  return node->type == XML_ELEMENT_NODE && !node->ns && xmlStrEqual(node->name, Chars("entry"));
}

// Removes every node after node, up to and including the following siblings of entry's
// children: what comes after the cut in document order, inside entry.
void RemoveAfter(xmlNode* node, xmlNode* entry) {
  for (xmlNode* at = node; at && at != entry; at = at->parent) {
    while (xmlNode* next = at->next) {
      xmlUnlinkNode(next);
      xmlFreeNode(next);
    }
  }
}

// The bytes of an element's attribute values.
size_t AttributeBytes(const xmlNode* element) {
  size_t bytes = 0;
  for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next)
    for (const xmlNode* value = attribute->children; value; value = value->next)
      if (value->content) bytes += static_cast<size_t>(xmlStrlen(value->content));
  return bytes;
}

// The longest start of text with at most limit bytes that ends between UTF-8 characters.
int Utf8Prefix(const xmlChar* text, size_t limit) {
  size_t end = std::min(limit, static_cast<size_t>(xmlStrlen(text)));
  while (end > 0 && (text[end] & 0xC0) == 0x80) --end;
  return static_cast<int>(end);
}

// Cuts entry where it goes past budget; what it used is taken from budget. True when cut.
bool ShortenEntry(xmlNode* entry, Budget* budget) {
  // The entry's own attributes are the reader's values: never cut.
  xmlNode* node = entry->children;
  size_t depth = 2;
  while (node) {
    if (node->type == XML_ELEMENT_NODE) {
      const size_t bytes = AttributeBytes(node);
      if (budget->elements == 0 || bytes > budget->bytes || depth > Ondrix::kMaxEntryDepth) {
        // The element goes with all after it.
        RemoveAfter(node, entry);
        xmlUnlinkNode(node);
        xmlFreeNode(node);
        return true;
      }
      budget->bytes -= bytes;
      --budget->elements;
    } else if (node->content &&
               (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)) {
      const size_t bytes = static_cast<size_t>(xmlStrlen(node->content));
      if (bytes > budget->bytes) {
        // A copy first: setting the content frees the old one.
        xmlChar* kept = xmlStrndup(node->content, Utf8Prefix(node->content, budget->bytes));
        xmlNodeSetContent(node, kept ? kept : Chars(""));
        xmlFree(kept);
        budget->bytes = 0;
        RemoveAfter(node, entry);
        return true;
      }
      budget->bytes -= bytes;
    }
    node = Ondrix::NextInDocumentOrder(node, entry, node->type == XML_ELEMENT_NODE, &depth);
  }
  return false;
}

}  // namespace

size_t ShortenLongEntries(xmlNode* root) {
  if (!root) return 0;
  using namespace Ondrix;
  Budget lookup{kMaxLookupBytes, kMaxLookupElements};
  size_t cut = 0;
  for (xmlNode* child = root->children; child; child = child->next) {
    if (!IsEntry(child)) continue;
    Budget entry{std::clamp(lookup.bytes, kMinShownEntryBytes, kMaxEntryBytes),
                 std::clamp(lookup.elements, kMinShownEntryElements, kMaxEntryElements)};
    const Budget given = entry;
    // A reader's mark says it left entries out after this one.
    if (ShortenEntry(child, &entry)) {
      xmlSetProp(child, Chars(kShortenedAttribute), Chars("true"));
      ++cut;
    }
    lookup.bytes -= std::min(lookup.bytes, given.bytes - entry.bytes);
    lookup.elements -= std::min(lookup.elements, given.elements - entry.elements);
  }
  return cut;
}

}  // namespace Lexiscope
