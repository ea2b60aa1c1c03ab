// The entry form of a file set: the builder accepts only one well-formed `entry` element, and
// the main reader sets its attributes on it through the XML tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Ondrix {

// The values as the description holds them (attribute text, references allowed).
struct EntryAttributes {
  std::u16string resourceId;
  std::u16string type;
  std::u16string order;
};

// The entry serialised again with resource_id, type and order set on its root when the root
// is an `entry` element: any present are replaced, and the three come first. Another root is
// returned unchanged in meaning. Nothing when the entry is not one well-formed element or
// carries a document type declaration (its entities would not resolve in the page).
std::optional<std::u16string> SetEntryAttributes(std::u16string_view entry,
                                                 const EntryAttributes& values);

// Whether the entry is one well-formed element named `entry` (no namespace), without a
// document type declaration.
bool IsEntryElement(std::string_view utf8);

// Whether a dictionary description can stand among the others in a profile's description
// document: one well-formed element, with nothing but blanks and comments beside it, no document
// type or XML declaration, and no reference to an undeclared entity.
bool IsDescriptionElement(std::string_view utf8);

}  // namespace Ondrix
