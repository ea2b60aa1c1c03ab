// The per-language property table: entries "lemma form tag" that supplement or override the
// lexicons, indexed by form, by lemma and tag, and by lemma and part of speech.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

namespace Ondrix {

class CPropertyTable {
 public:
  // Reads a UTF-16LE file (a leading byte-order mark skipped, an odd last byte ignored),
  // converts it to the code page ('?' for what it lacks) and adds its white-space separated
  // triples lemma, form, tag until one is incomplete. 1 when read, 0 otherwise (the table is
  // then empty). Replaces what the table held.
  // Cost: O(n log n) in the number of entries.
  int Load(const std::string& path, UINT codePage);

  // Copies of the lists, in file order with duplicates; empty when the key is absent. Keys
  // compare byte by byte.
  std::vector<std::string> FindByForm(std::string_view form) const;  // "lemma\ttag"
  std::vector<std::string> FindForms(std::string_view lemma, std::string_view tag) const;
  std::vector<std::string> FindLemmaForms(std::string_view lemma,
                                          char letter) const;  // "form\ttag"

  void Clear();

 private:
  using Index = std::map<std::string, std::vector<std::string>, std::less<>>;
  void Add(std::string_view lemma, std::string_view form, std::string_view tag);

  Index byForm_;
  Index byLemmaTag_;
  Index byLemmaPos_;
};

}  // namespace Ondrix
