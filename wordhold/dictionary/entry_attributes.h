// The entry form of a file set: the builder accepts only one well-formed `entry` element within
// the entry budgets (common/entry_budget.h), and the main reader sets its attributes on it
// through the XML tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/entry_budget.h"

namespace Ondrix {

enum class EntryForm {
  kSound,
  kMalformed,   // not one well-formed `entry` element, or it declares a document type
  kOverBudget,  // past one of the entry budgets: its cost would hold up the lookup's page
};

// The values as the description holds them (attribute text, references allowed).
struct EntryAttributes {
  std::u16string resourceId;
  std::u16string type;
  std::u16string order;
};

// The entry serialised again with resource_id, type and order set on its root when the root
// is an `entry` element: any present are replaced, and the three come first; a stored
// kShortenedAttribute is the reader's to set and goes. Another root is
// returned unchanged in meaning. Nothing when the entry is not one well-formed element,
// carries a document type declaration (its entities would not resolve in the page) or goes
// past an entry budget; such an entry is measured before it is parsed (MeasureEntry), so its
// cost stays within the budgets whatever it holds. measured: the caller measured the entry as
// stored already, and what it holds now is that and a lookup's highlights (Dictionary::LookupXml),
// which are not counted again.
// *form and *cost, when given, tell why there is nothing.
std::optional<std::u16string> SetEntryAttributes(std::u16string_view entry,
                                                 const EntryAttributes& values,
                                                 EntryForm* form = nullptr,
                                                 EntryCost* cost = nullptr, bool measured = false);

// What the entry is as the lookup result would hold it; *cost (may be null) names the budget
// it goes past.
EntryForm CheckEntry(std::string_view utf8, EntryCost* cost = nullptr);

// Whether the entry is one well-formed element named `entry` (no namespace), without a
// document type declaration, that the lookup result can hold (CheckEntry is kSound).
bool IsEntryElement(std::string_view utf8);

// Whether a dictionary description can stand among the others in a profile's description
// document: one well-formed element, with nothing but blanks and comments beside it, no document
// type or XML declaration, and no reference to an undeclared entity.
bool IsDescriptionElement(std::string_view utf8);

}  // namespace Ondrix
