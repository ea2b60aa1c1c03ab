// Builds lexicon transducers and their symbol files from word lists: the parsing of the
// inputs (errors name file:line), the compilation into minimal transducers, and the
// generated word lists of the benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/wintypes.h"

namespace Ondrix::LexiconBuild {

// One line of a word list: surface<TAB>lemma<TAB>tag[<TAB>U|F].
struct WordEntry {
  std::string surface;
  std::string lemma;
  std::string tag;
  char caseMarker = 0;  // 'U', 'F' or 0
};

// One line of a property list: lemma<TAB>form<TAB>tag.
struct PropertyEntry {
  std::string lemma;
  std::string form;
  std::string tag;
};

// One line of a pairs list: what Lookup returns, and what is looked up.
struct LookupPair {
  std::string returned;
  std::string lookedUp;
};

// Each parser reads the whole text; on the first bad line it returns false with
// "fileName:line: reason" in *error.
bool ParseWordList(std::string_view text, const std::string& fileName,
                   std::vector<WordEntry>* entries, std::string* error);
bool ParsePropertyList(std::string_view text, const std::string& fileName,
                       std::vector<PropertyEntry>* entries, std::string* error);
bool ParsePairList(std::string_view text, const std::string& fileName,
                   std::vector<LookupPair>* pairs, std::string* error);

struct BuildOptions {
  // Sort each state's arcs by (output label, input label): the lookup's matcher then searches
  // the lexicon's arcs instead of scanning them.
  bool arcSort = true;
};

// Output files by name, in memory.
using FileSet = std::vector<std::pair<std::string, std::string>>;

// LCID_a.fst, LCID_s.fst, LCID_f.fst, LCID.chr, LCIDf.chr and, with properties, LCID.txt.
// Cost: O(n log n) in the total length of the entries; memory linear in it.
FileSet BuildWordListFiles(LCID lcid, const std::vector<WordEntry>& entries,
                           const std::vector<PropertyEntry>* properties,
                           const BuildOptions& options);

// One transducer and its symbol file from pairs; returns {fst bytes, symbol file bytes}.
std::pair<std::string, std::string> BuildPairFiles(const std::vector<LookupPair>& pairs,
                                                   const BuildOptions& options);

// Writes every file to a temporary name in folder (created when missing), then renames them
// all; on failure removes what it wrote and says why.
bool WriteFiles(const std::filesystem::path& folder, const FileSet& files, std::string* error);

// About count surface forms of pseudo-Latvian nouns and verbs with full paradigms, one verb
// with about 200 forms among them; the same seed gives the same list.
std::vector<WordEntry> GenerateEntries(size_t count, uint32_t seed);

// Analysis pairs "surface:lemma<tag>" (':' and '\' escaped) for an outside lexicon compiler,
// and the list of its multi-character symbols, one a line.
std::pair<std::string, std::string> ExportAnalysisStrings(const std::vector<WordEntry>& entries);

}  // namespace Ondrix::LexiconBuild
