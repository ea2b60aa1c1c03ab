// One lexicon transducer with its symbol table: loads a symbol file and an OpenFst vector
// transducer, and looks words up by walking the lexicon along the word (by composition where
// a walk cannot stand in for it). Shared by the morphology server and the grammar library.
#pragma once

#include <fst/fst-decl.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrix {

struct FstWalk;
struct FstWalkScratch;

class CFstLexicon {
 public:
  CFstLexicon();
  ~CFstLexicon();
  CFstLexicon(const CFstLexicon&) = delete;
  CFstLexicon& operator=(const CFstLexicon&) = delete;

  // Reads the symbol file (scrambled unless unscramble is false) and the transducer file.
  // On any failure the lexicon is left empty and the result is false; a transducer that is
  // unreadable, malformed or points outside itself never loads. Each failure is reported on
  // stderr, one line naming the file ("Error: Cannot open dictionary file PATH", set apart by
  // empty lines).
  bool Load(const std::string& symPath, const std::string& fstPath, bool unscramble = true);

  // Whether the symbol file names every label of the loaded transducer (ε aside); false when
  // nothing is loaded. A lexicon whose symbols fall short still loads: a lookup fails where it
  // meets a label without a symbol. Cost: one pass over the arcs.
  bool SymbolsCoverLabels() const;

  // Appends one line per path of lexicon ∘ word: the input-side symbols of the path, then
  // "\n". False, with out untouched, when the word has a symbol the table lacks, is not
  // well-formed UTF-8, or nothing matches; also when the result loops or runs past a fixed
  // number of lines.
  // One lookup at a time per object: the walk keeps its scratch here, and after the first
  // lookups it allocates nothing.
  // Cost: O(|word| × arcs tried) for the walk, pruned by length bounds and labels, with the
  // (state, position) pairs known to be dead skipped once a lookup opens many; plus the
  // lines written. The composition costs O(|lexicon states reached| × |word|).
  bool Lookup(std::string_view word, std::string& out) const;

  // For tests and benchmarks: every lookup by composition, as the walk's reference.
  void UseCompositionOnly(bool on) { compositionOnly_ = on; }

 private:
  bool BuildWordFst(fst::StdVectorFst& wordFst, std::string_view word) const;
  bool LookupByComposition(std::string_view word, std::string& out) const;
  bool LookupByWalk(std::string_view word, std::string& out) const;
  // The word's labels after its leading spaces into *labels; false as BuildWordFst.
  bool WordLabels(std::string_view word, std::vector<int32_t>* labels) const;
  void Clear();

  std::unique_ptr<fst::StdVectorFst> fst_;
  std::map<std::string, int32_t, std::less<>> symbolToLabel_;
  std::map<int32_t, std::string> labelToSymbol_;
  std::unique_ptr<const FstWalk> walk_;  // null where only the composition is right
  std::unique_ptr<FstWalkScratch> scratch_;
  bool compositionOnly_ = false;
};

// Splits UTF-8 text into lexicon symbols: one per character, and after a character a '<'
// that has a '>' later in the text begins one symbol running through that '>'. Stops at a
// NUL, at a continuation byte where a character should begin, or at a character cut off by
// the end of the text; the symbols found so far are kept.
std::vector<std::string> SplitSymbols(std::string_view text);
// The same split into *symbols (replaced); returns the number of symbols.
size_t SplitSymbols(std::string_view text, std::vector<std::string>& symbols);

// Length of the UTF-8 character at text[pos], or 0 where the split must stop: a NUL, a
// continuation byte, or a character cut off by the end of the text.
inline size_t NextUtf8Char(std::string_view text, size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  size_t length = 1;
  if (lead == 0) return 0;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  } else if (lead >= 0x80) {
    return 0;
  }
  return length <= text.size() - pos ? length : 0;
}

// The split of SplitSymbols without making strings: symbol(view) for each symbol, in order;
// returns how many bytes were split (the whole text when the split is complete).
template <typename Symbol>
size_t ForEachSymbol(std::string_view text, Symbol symbol) {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t length = NextUtf8Char(text, pos);
    if (length == 0) break;
    symbol(text.substr(pos, length));
    pos += length;
    if (pos < text.size() && text[pos] == '<') {
      const size_t close = text.find('>', pos + 1);
      if (close != std::string_view::npos) {
        symbol(text.substr(pos, close - pos + 1));
        pos = close + 1;
      }
    }
  }
  return pos;
}

}  // namespace Ondrix
