// lexicon-build's word, property and pair lists: whatever a parser accepts is built, written,
// loaded as the engine loads it, and every entry is found again by a lookup.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/fst/fst_lexicon.h"
#include "flexana/property_table.h"
#include "fuzz/lexicon_fuzz_common.h"
#include "platform/locale.h"

using namespace Ondrix;
using namespace Ondrix::LexiconBuild;

namespace {

constexpr LCID kLatvian = 1062;
constexpr UINT kLatvianCodePage = 1257;
// Larger inputs only cost time: every entry is looked up.
constexpr size_t kMaxInput = 4096;

std::string Path(const std::string& name) { return (FuzzSupport::ScratchDir() / name).string(); }

void CheckFound(const CFstLexicon& lexicon, std::string_view word) {
  std::string out;
  if (!lexicon.Lookup(word, out) || out.empty()) __builtin_trap();
}

void WordLists(std::string_view words, std::string_view properties) {
  std::vector<WordEntry> entries;
  std::vector<PropertyEntry> table;
  std::string error;
  if (!ParseWordList(words, "words", &entries, &error) || entries.empty()) return;
  const bool withTable = ParsePropertyList(properties, "properties", &table, &error);
  if (!WriteFiles(FuzzSupport::ScratchDir(),
                  BuildWordListFiles(kLatvian, entries, withTable ? &table : nullptr, {}), &error))
    __builtin_trap();
  CFstLexicon analysis;
  if (!analysis.Load(Path("1062.chr"), Path("1062_a.fst"))) __builtin_trap();
  for (const WordEntry& entry : entries) CheckFound(analysis, entry.surface);
  if (!withTable) return;
  CPropertyTable loaded;
  if (!loaded.Load(Path("1062.txt"), kLatvianCodePage)) __builtin_trap();
  for (const PropertyEntry& entry : table) {
    std::string form;
    ToCodePage(kLatvianCodePage, Utf8ToUtf16(entry.form), &form);
    if (loaded.FindByForm(form).empty()) __builtin_trap();
  }
}

void PairList(std::string_view text) {
  std::vector<LookupPair> pairs;
  std::string error;
  if (!ParsePairList(text, "pairs", &pairs, &error) || pairs.empty()) return;
  const auto [fst, chr] = BuildPairFiles(pairs, {});
  if (!WriteFiles(FuzzSupport::ScratchDir(), {{"pairs.fst", fst}, {"pairs.chr", chr}}, &error))
    __builtin_trap();
  CFstLexicon lexicon;
  if (!lexicon.Load(Path("pairs.chr"), Path("pairs.fst"))) __builtin_trap();
  for (const LookupPair& pair : pairs) CheckFound(lexicon, pair.lookedUp);
}

}  // namespace

// The first byte chooses the list; a word list and its property list are split at the first
// NUL byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kMaxInput) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    PairList(text);
  } else {
    const size_t split = text.find('\0');
    WordLists(text.substr(0, split),
              split == std::string_view::npos ? std::string_view() : text.substr(split + 1));
  }
  return 0;
}
