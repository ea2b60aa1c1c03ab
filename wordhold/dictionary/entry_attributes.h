// The entry form of a file set: the builder accepts only one well-formed `entry` element, and
// the main reader sets its attributes on it through the XML tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Ondrix {

// How deep an entry's elements may nest, its root counting 1: the lookup result holds every
// entry inside its own root, and the XML parser of the lookup refuses a document nested deeper
// than its own limit (xmlParserMaxDepth) plus one.
size_t MaxEntryDepth();

enum class EntryForm {
  kSound,
  kMalformed,  // not one well-formed `entry` element, or it declares a document type
  kTooDeep,    // nested deeper than MaxEntryDepth()
};

// The values as the description holds them (attribute text, references allowed).
struct EntryAttributes {
  std::u16string resourceId;
  std::u16string type;
  std::u16string order;
};

// The entry serialised again with resource_id, type and order set on its root when the root
// is an `entry` element: any present are replaced, and the three come first. Another root is
// returned unchanged in meaning. Nothing when the entry is not one well-formed element,
// carries a document type declaration (its entities would not resolve in the page) or nests
// deeper than MaxEntryDepth().
// *form, when given, tells why there is nothing.
std::optional<std::u16string> SetEntryAttributes(std::u16string_view entry,
                                                 const EntryAttributes& values,
                                                 EntryForm* form = nullptr);

// What the entry is as the lookup result would hold it.
EntryForm CheckEntry(std::string_view utf8);

// Whether the entry is one well-formed element named `entry` (no namespace), without a
// document type declaration, that the lookup result can hold (CheckEntry is kSound).
bool IsEntryElement(std::string_view utf8);

// Whether a dictionary description can stand among the others in a profile's description
// document: one well-formed element, with nothing but blanks and comments beside it, no document
// type or XML declaration, and no reference to an undeclared entity.
bool IsDescriptionElement(std::string_view utf8);

}  // namespace Ondrix
