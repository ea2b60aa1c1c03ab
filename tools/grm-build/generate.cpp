// Random grammars for benchmarks, shaped like real ones: terminals are the part-of-speech
// letters, rules join them into complete, auxiliary and error constituents under agreement
// conditions.
#include <algorithm>
#include <iterator>
#include <random>

#include "tools/grm-build/grm_builder.h"

namespace Ondrix::GrmBuild {

RuleSet GenerateRules(uint32_t count, uint32_t seed) {
  // Only raw engine output is used, so a seed gives the same grammar everywhere.
  std::mt19937 random(seed);
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };

  RuleSet g;
  const std::vector<std::string> terminals = {"0", "a", "n", "v", "q", "c", "p",
                                              "m", "d", "s", "i", "y", "x"};
  for (const std::string& t : terminals) g.symbols.push_back({t, 0, "", -1});
  const uint32_t phrases = std::max<uint32_t>(8, count / 20);
  const uint32_t auxiliaries = std::max<uint32_t>(2, count / 100);
  const uint32_t errors = std::max<uint32_t>(2, count / 50);
  std::vector<std::string> inner;  // symbols that may be children
  for (const std::string& t : terminals) {
    if (t != "0") inner.push_back(t);
  }
  std::vector<std::string> complete, auxiliary, error;
  for (uint32_t i = 0; i < phrases; ++i) complete.push_back("P" + std::to_string(i));
  for (uint32_t i = 0; i < auxiliaries; ++i) auxiliary.push_back("X" + std::to_string(i));
  for (uint32_t i = 0; i < errors; ++i) error.push_back("E" + std::to_string(i));
  for (const auto& s : complete) g.symbols.push_back({s, 0, "", -1});
  for (const auto& s : auxiliary) g.symbols.push_back({s, 2, "", -1});
  for (const auto& s : error) g.symbols.push_back({s, 3, "ERR-" + s, -1});
  inner.insert(inner.end(), complete.begin(), complete.end());
  inner.insert(inner.end(), auxiliary.begin(), auxiliary.end());

  g.functions = {{1, "1.2 == 2.2\n"},
                 {2, "1.2 != 2.2\n"},
                 {3, "1.3 == 2.3\n0.2 = 1.2\n0.3 = 1.3\n0.4 = 2.4\n"},
                 {4, "1.3 != 2.3 || 1.4 != 2.4\n"},
                 {5, "0.27 = (1.0 == 'n' || 1.0 == 'a')\n1.2 === 2.2\n"}};
  const std::string custom[] = {
      "MARK:\nSUGGEXPLAN:Derinkite giminę\n1.2=2.2\nSUGGEST:1+2\n",
      "MARK:1\nSUGGEXPLAN:Patikrinkite\n2.3=1.3\nSUGGEST:1+2\n",
      "MARKW:2\nSUGGEXPLAN:Pakeiskite\nSUGGEST:1+\"ir\"+2\n",
      "MARK:1+2\nSUGGEXPLAN:Abejotina\n",
  };
  for (uint32_t id = 1; id <= count; ++id) {
    Rule r;
    r.id = id;
    r.first = inner[pick(inner.size())];
    r.second = inner[pick(inner.size())];
    const size_t kind = pick(20);
    if (kind == 0) {
      r.parent = error[pick(error.size())];
      r.function = pick(2) ? 2 : 4;
      r.description = "Klaida " + std::to_string(id);
      r.rebuild = "2 1 2 !'x'\n3 1 2\n";
      r.custom = custom[pick(std::size(custom))];
    } else if (kind < 3) {
      r.parent = auxiliary[pick(auxiliary.size())];
      r.function = 0;
    } else {
      r.parent = complete[pick(complete.size())];
      r.function = static_cast<uint32_t>(pick(6));  // 0: no condition
      if (r.function == 2 || r.function == 4) r.function = 1;
      // Some lexical unary rules: a terminal with the partner "0".
      if (pick(25) == 0) {
        r.first = terminals[1 + pick(terminals.size() - 1)];
        r.second = "0";
      }
    }
    g.rules.push_back(std::move(r));
  }
  return g;
}

}  // namespace Ondrix::GrmBuild
