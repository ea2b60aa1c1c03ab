// The measure of an entry before it is parsed: whatever the text, when it says the entry is
// within the budgets and the parser takes the text, the tree the parser builds is within them
// too (elements, attributes of each element, depth), and the text within the bytes; what it
// says the entry takes of its lookup's budgets is never more than the tree below the entry holds.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/entry_budget.h"
#include "common/tree_walk.h"

using namespace Ondrix;

namespace {

// Whether the tree under root stays within the budgets, walked without recursion.
bool TreeWithinBudgets(const xmlNode* root) {
  size_t elements = 0;
  size_t depth = 1;
  for (const xmlNode* node = root; node;) {
    if (node->type == XML_ELEMENT_NODE) {
      size_t attributes = 0;
      for (const xmlAttr* a = node->properties; a; a = a->next) ++attributes;
      for (const xmlNs* ns = node->nsDef; ns; ns = ns->next) ++attributes;
      if (++elements > kMaxEntryElements || attributes > kMaxEntryAttributes ||
          depth > kMaxEntryDepth)
        return false;
    }
    node = NextInDocumentOrder(node, root, node->type == XML_ELEMENT_NODE, &depth);
  }
  return true;
}

// What the tree below root takes of a lookup's budgets, as the lookup's cut counts it.
EntryShare ShareBelow(const xmlNode* root) {
  EntryShare share;
  size_t depth = 1;
  for (const xmlNode* node = root; node;) {
    if (node->type == XML_ELEMENT_NODE && node != root) {
      ++share.elements;
      for (const xmlAttr* a = node->properties; a; a = a->next)
        for (const xmlNode* value = a->children; value; value = value->next)
          if (value->content) share.bytes += xmlStrlen(value->content);
    } else if (node->content &&
               (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)) {
      share.bytes += xmlStrlen(node->content);
    }
    node = NextInDocumentOrder(node, root, node->type == XML_ELEMENT_NODE, &depth);
  }
  return share;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  EntryShare share;
  const EntryCost cost = MeasureEntry(text, &share);
  if (cost == EntryCost::kWithin && size > kMaxEntryBytes) __builtin_trap();
  if (cost != EntryCost::kWithin) return 0;
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(size), nullptr, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return 0;
  const xmlNode* root = xmlDocGetRootElement(doc);
  const bool within = TreeWithinBudgets(root);
  // The readers leave out an entry with a document type: its references are not text.
  const EntryShare tree = doc->intSubset ? share : ShareBelow(root);
  xmlFreeDoc(doc);
  if (!within || share.elements > tree.elements || share.bytes > tree.bytes) __builtin_trap();
  return 0;
}
