#include "grammar/engine/parse_rules.h"

#include "grammar/engine/checked_utf.h"

namespace Ondrix::Grammar {

namespace {

constexpr size_t kRuleInfoBytes = 16;

}  // namespace

CParseRules::CParseRules(const std::string& path, uint32_t ruleCodeFlag)
    : path_(path), ruleCodeFlag_(ruleCodeFlag) {
  if (!file_.Open(path)) return;
  // A short header keeps the bytes it has; the rest read as zero.
  std::vector<uint8_t> header;
  if (!file_.ReadClamped(0, RulesHeader::kSize, &header) || header.size() < RulesHeader::kSize) {
    Report("Failed to read parse rules file header");
  }
  std::copy(header.begin(), header.end(), header_.begin());

  if (const uint32_t pos = Header(RulesHeader::kSymbolTextTablePos); pos == 0) {
    Report("Missing rule id to NT symbol and attribute vector map in data file");
  } else {
    symbolTexts_ = std::make_unique<CDiskTextTable>();
    if (!symbolTexts_->Load(file_, pos, false)) {
      symbolTexts_.reset();
      Report("Could not read rule id to NT symbol and attribute vector map from data file");
    }
  }
  LoadHashTable(RulesHeader::kSymbolIdTablePos, "NT symbol to rule id map", &symbolIds_);
  LoadRuleInfo();
  LoadHashTable(RulesHeader::kRuleMapPos, "rule map", &ruleMap_);
  LoadHashTable(RulesHeader::kParentItemsPos, "map to parent items", &parentItems_);
  LoadSymbolArrays();
  LoadFunctions();
}

void CParseRules::Report(std::string_view message) const { ReportRuleFileProblem(path_, message); }

uint32_t CParseRules::Header(size_t offset) const { return U32At(header_.data() + offset); }

bool CParseRules::LoadHashTable(size_t field, std::string_view name,
                                std::unique_ptr<CDiskHashTable>* table) {
  const uint32_t pos = Header(field);
  if (pos == 0) {
    Report("Missing " + std::string(name) + " in data file");
    return false;
  }
  auto loaded = std::make_unique<CDiskHashTable>();
  if (!loaded->Load(file_, pos)) {
    Report("Could not read " + std::string(name) + " from data file");
    return false;
  }
  *table = std::move(loaded);
  return true;
}

void CParseRules::LoadRuleInfo() {
  const uint32_t count = Header(RulesHeader::kRuleCount);
  const uint32_t pos = Header(RulesHeader::kRuleInfoPos);
  if (count == 0 || pos == 0) return;
  const uint64_t bytes = uint64_t{count} * kRuleInfoBytes;
  std::vector<uint8_t> raw;
  if (bytes > file_.Remaining(pos) || !file_.ReadClamped(pos, bytes, &raw)) {
    Report("Failed to read rule info from data file");
    return;
  }
  ruleInfo_.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = raw.data() + size_t{i} * kRuleInfoBytes;
    ruleInfo_[i] = {U32At(r), U32At(r + 4), U32At(r + 8), U32At(r + 12)};
  }
}

void CParseRules::LoadSymbolArrays() {
  const uint32_t count = Header(RulesHeader::kSymbolCount);
  const uint32_t flagsPos = Header(RulesHeader::kSymbolFlagsPos);
  if (flagsPos == 0 || count == 0) {
    Report("Missing map to second items in data file");
  } else if (count > file_.Remaining(flagsPos)) {
    Report("Could not read second items data from data file");
  } else {
    symbolFlags_.resize(count);
    if (!file_.ReadExact(flagsPos, count, symbolFlags_.data())) {
      Report("Could not read second items data from data file");
      symbolFlags_.clear();
    }
  }
  const uint32_t typesPos = Header(RulesHeader::kSymbolTypesPos);
  if (typesPos == 0 || count == 0) {
    Report("Missing map to Symbol types in data file");
  } else if (uint64_t{count} * 2 > file_.Remaining(typesPos)) {
    Report("Could not read Symbol types data from data file");
  } else {
    std::vector<uint8_t> raw(size_t{count} * 2);
    if (!file_.ReadExact(typesPos, raw.size(), raw.data())) {
      Report("Could not read Symbol types data from data file");
      return;
    }
    symbolTypes_.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
      symbolTypes_[i] = static_cast<uint16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
    }
  }
}

void CParseRules::LoadFunctions() {
  const uint32_t pos = Header(RulesHeader::kFunctionTablePos);
  if (pos == 0) return;
  auto table = std::make_unique<CDiskTextTable>();
  const bool loaded = table->Load(file_, pos, true);
  if (!loaded || !file_.ReadU32(table->BucketsEnd(), &functionCount_)) {
    functionCount_ = 0;
    Report("Could not read number of functions");
  }
  if (loaded) functions_ = std::move(table);
}

bool CParseRules::FindWordId(std::u16string_view name, uint32_t* id) const {
  std::string key;
  if (!symbolIds_ || !CheckedUtf8(name, key)) return false;
  const auto value = symbolIds_->FindValue(key);
  if (!value) return false;
  *id = *value;
  return true;
}

uint32_t CParseRules::SelfJoiningRule(std::string_view symbolName) {
  if (!symbolIds_) return 0;
  const auto symbol = symbolIds_->FindValue(symbolName);
  if (!symbol) return 0;
  std::vector<DiskRecord> results;
  std::vector<std::string> attributes;
  CheckRule(*symbol, "", *symbol, "", &results, &attributes);
  return results.empty() ? 0 : results.front().first;
}

uint32_t CParseRules::SentenceStartRule() { return SelfJoiningRule(kSentenceStartSymbol); }

bool CParseRules::MainGrammarAfterCapitals() {
  return SelfJoiningRule(kMainGrammarAfterCapitalsSymbol) != 0;
}

uint8_t CParseRules::SymbolFlags(uint32_t symbol) const {
  return symbol >= 1 && symbol <= symbolFlags_.size() ? symbolFlags_[symbol - 1] : 0;
}

uint16_t CParseRules::SymbolType(uint32_t symbol) const {
  return symbol >= 1 && symbol <= symbolTypes_.size() ? symbolTypes_[symbol - 1] : 0;
}

bool CParseRules::GetRuleText(uint32_t symbol, std::u16string* text) {
  text->clear();
  if (!symbolTexts_) return false;
  const auto found = symbolTexts_->Find(symbol);
  return found && CheckedUtf16(*found, *text);
}

const CParseRules::RuleInfo* CParseRules::InfoOf(uint32_t rule) const {
  if (rule == 0 || rule > ruleInfo_.size() || ruleInfo_[rule - 1].textsPos == 0) return nullptr;
  return &ruleInfo_[rule - 1];
}

std::u16string CParseRules::GetRuleDescription(uint32_t rule) {
  const RuleInfo* info = InfoOf(rule);
  if (!info || info->descriptionSize == 0) return {};
  std::string text;
  std::u16string wide;
  if (!ReadCountedString(file_, info->textsPos, &text) || !CheckedUtf16(text, wide)) {
    Report("Failed to read rule description from grammar file");
    return {};
  }
  return wide;
}

std::string CParseRules::GetRuleRebuildInfo(uint32_t rule) {
  const RuleInfo* info = InfoOf(rule);
  if (!info || info->rebuildSize == 0) return {};
  if (const auto cached = rebuildInfoCache_.find(rule); cached != rebuildInfoCache_.end()) {
    return cached->second;
  }
  std::string text;
  std::u16string wide;
  if (!ReadCountedString(file_, uint32_t{info->textsPos + info->descriptionSize}, &text) ||
      !CheckedUtf16(text, wide)) {
    Report("Failed to read rule rebuild info from grammar file");
    text.clear();
  }
  return rebuildInfoCache_[rule] = text;
}

std::u16string CParseRules::GetRuleCustomInfo(uint32_t rule) {
  const RuleInfo* info = InfoOf(rule);
  if (!info || info->customSize == 0) return {};
  std::u16string wide;
  if (const auto cached = customInfoCache_.find(rule); cached != customInfoCache_.end()) {
    CheckedUtf16(cached->second, wide);
    return wide;
  }
  std::string text;
  if (!ReadCountedString(
          file_, uint32_t{info->textsPos + info->descriptionSize + info->rebuildSize}, &text) ||
      !CheckedUtf16(text, wide)) {
    Report("Failed to read rule custom info from grammar file");
    return {};
  }
  customInfoCache_[rule] = std::move(text);
  return wide;
}

}  // namespace Ondrix::Grammar
