// Fuzzes the grammar rules file reader: the input is the whole file; it is loaded and asked
// a fixed set of look-ups (names, symbol texts, rule texts, flags and types, rule pairs).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/lexicon_fuzz_common.h"
#include "grammar/engine/parse_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Ondrix::Grammar;
  const std::string path = Ondrix::FuzzSupport::WriteScratch("rules.grm", data, size);
  {
    CParseRules rules(path, kCapitalGrammarCodeFlag);
    for (const char16_t* name : {u"0", u"a", u"n", u"NP", u"ERR", u"š", u""}) {
      uint32_t id = 0;
      rules.FindWordId(name, &id);
    }
    std::u16string text;
    for (uint32_t k : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 0xFFFFu, 0xFFFFFFFFu}) {
      rules.GetRuleText(k, &text);
      rules.GetRuleDescription(k);
      rules.GetRuleRebuildInfo(k);
      rules.GetRuleCustomInfo(k);
      rules.GetRuleCustomInfo(k);
      rules.SymbolFlags(k);
      rules.SymbolType(k);
    }
    std::vector<DiskRecord> results;
    std::vector<std::string> parents;
    for (uint32_t first = 1; first <= 6; ++first) {
      for (uint32_t second = 1; second <= 6; ++second) {
        rules.CheckRule(first, "a0msnp0n00000000000000000000", second,
                        "n0fsn00000000000000000000000", &results, &parents);
      }
    }
    rules.SentenceStartRule();
    rules.MainGrammarAfterCapitals();
  }
  return 0;
}
