// Fuzzes the chart parser and the rule actions: the input holds four parts separated by zero
// bytes: the custom info and rebuild info of the agreement error rule, the text of its
// condition, and a UTF-8 sentence. The end-to-end grammar is built with them, and the sentence
// is checked through the engine, which also holds the end-to-end capitalisation grammar, with
// a morphology that reads every word as an adjective and a noun.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/lexicon_fuzz_common.h"
#include "grammar/engine/gram_engine.h"
#include "grammar/engine/host_records.h"
#include "grammar/engine/parse_rules.h"
#include "grammar/engine/result_block.h"
#include "platform/locale.h"
#include "tools/grm-build/grm_builder.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Grammar;

constexpr size_t kMaxSentenceBytes = 2048;

class TwoReadings final : public CGenericMorphology {
 public:
  int32_t AnalyseTokens(TokenList& tokens) override {
    for (CToken& t : tokens) {
      if (t.IsEmpty()) continue;
      const std::u16string text(t.Text());
      t.readings.push_back({text, "a0msnp0n00000000000000000000"});
      t.readings.push_back({text, "n0fsn00000000000000000000000"});
    }
    return static_cast<int32_t>(tokens.size());
  }
  std::u16string GenerateForm(const std::u16string& lemma, const std::string& tag) override {
    if (tag.size() < 28) return {};
    return lemma + static_cast<char16_t>(static_cast<unsigned char>(tag[2]));
  }
};

GrmBuild::RuleSet EndToEndDescription(const char* name, const char* more = "") {
  std::ifstream in(std::string(ONDRIX_GRAMMAR_FIXTURES "/e2e/") + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf() << more;
  GrmBuild::Description d;
  std::string error;
  if (!GrmBuild::ParseDescription(text.str(), name, &d, &error)) {
    std::fprintf(stderr, "e2e grammar %s: %s\n", name, error.c_str());
    std::abort();
  }
  return d.grammar;
}

const GrmBuild::RuleSet& EndToEndGrammar() {
  static const GrmBuild::RuleSet grammar = EndToEndDescription("gramrules.desc");
  return grammar;
}

// The capitalisation grammar as the end-to-end tests have it, with a sentence-start rule: the
// engine also checks the words that start a sentence.
std::unique_ptr<CParseRules> EndToEndCapitalGrammar() {
  std::string bytes, error;
  const GrmBuild::RuleSet rules = EndToEndDescription(
      "CAPrules.desc",
      "\nsentence-start 9\n  description \"Mažoji\"\n  custom \"SUGGEXPLAN:Didžiąja\\n\"\n");
  if (!GrmBuild::BuildGrammarFile(rules, &bytes, &error)) {
    std::fprintf(stderr, "e2e capitalisation grammar: %s\n", error.c_str());
    std::abort();
  }
  const std::string path = FuzzSupport::WriteScratch(
      "CAPrules.grm", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return std::make_unique<CParseRules>(path, kCapitalGrammarCodeFlag);
}

std::vector<std::string> Parts(const uint8_t* data, size_t size) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && parts.size() < 4) {
      parts.emplace_back();
    } else {
      parts.back() += static_cast<char>(data[i]);
    }
  }
  parts.resize(4);
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CGramEngine engine(std::make_unique<TwoReadings>());
  static const bool withCapitals = (engine.SetCapitalGrammar(EndToEndCapitalGrammar()), true);
  (void)withCapitals;
  const std::vector<std::string> parts = Parts(data, size);
  GrmBuild::RuleSet g = EndToEndGrammar();
  for (auto& rule : g.rules) {
    if (rule.id != 2) continue;
    rule.custom = parts[0];
    rule.rebuild = parts[1];
  }
  for (auto& [id, text] : g.functions) {
    if (id == 2) text = parts[2];
  }
  std::string bytes, error;
  if (!GrmBuild::BuildGrammarFile(g, &bytes, &error)) return 0;
  const std::string path = FuzzSupport::WriteScratch(
      "gramrules.grm", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  engine.SetMainGrammar(std::make_unique<CParseRules>(path, kMainGrammarCodeFlag));

  std::string paragraph;
  ToCodePage(1257, Utf8ToUtf16(parts[3].substr(0, kMaxSentenceBytes)), &paragraph);
  unsigned char block[Host::kBlockSize] = {};
  CResultBlock result(block);
  for (uint16_t start = 0; start < paragraph.size();) {
    engine.Check(kModeCheck, {start, static_cast<uint16_t>(paragraph.size()), paragraph.data()},
                 result);
    if (const CSentenceResult* held = result.Held()) {
      for (const auto& e : held->Errors()) {
        std::vector<SuggestionPair> pairs;
        e->GetSuggestions(&pairs);
      }
    }
    const uint16_t length = Host::ReadAt<uint16_t>(block, Host::kBlockLength);
    result.Free();
    if (length == 0) break;
    start = static_cast<uint16_t>(start + length);
  }
  return 0;
}
