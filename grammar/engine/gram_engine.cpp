#include "grammar/engine/gram_engine.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "grammar/engine/host_records.h"
#include "grammar/engine/parse_rules.h"
#include "grammar/engine/word_lists.h"
#include "platform/locale.h"

namespace Ondrix::Grammar {

namespace {

constexpr unsigned kCodePage = 1257;
constexpr char kMainGrammarFile[] = "gramrules.grm";
constexpr char kCapitalGrammarFile[] = "CAPrules.grm";
constexpr char kLexicalRulesFile[] = "Lexrules.grm";
constexpr char16_t kBracketMessage[] = u"Skiriasi pradžios ir pabaigos skliaustų skaičius";
constexpr char16_t kBracketExplanation[] =
    u"Sakinyje naudojant pradžios skliaustus, turi būti ir pabaigos skliaustai";

WordList LoadWordList(uint16_t id) { return ParseWordList(LoadWordListResource(id)); }

// Everything up to and including the last '/' or '\'; empty when there is none, or when the
// first character is the only one.
std::string RuleFolder(const std::string& path) {
  const size_t last = path.find_last_of("/\\");
  if (last == std::string::npos || last == 0) return {};
  return path.substr(0, last + 1);
}

// Whether the rules file can be read; says on stderr why not. Never waits on a FIFO.
bool CanOpen(const std::string& path) {
  const std::string problem = RuleFileProblem(path);
  if (!problem.empty()) ReportRuleFileProblem(path, problem);
  return problem.empty();
}

}  // namespace

CGramEngine::CGramEngine() : CGramEngine(MakeEngineMorphology()) {}

CGramEngine::CGramEngine(std::unique_ptr<CGenericMorphology> morphology) : rules_(MakeTypoRules()) {
  WordList typoPatterns;
  for (const auto& [pattern, rule] : rules_) {
    patterns_.Add(pattern);
    typoPatterns.insert(pattern);
  }
  for (const std::u16string& pattern : CTokenizer::BuiltInPatterns()) patterns_.Add(pattern);

  locators_.push_back(std::make_unique<COtherErrorLocator>(rules_, patterns_));
  for (const auto& [opening, closing] : {std::pair{u'(', u')'}, {u'{', u'}'}, {u'[', u']'}}) {
    locators_.push_back(std::make_unique<CSingleCloseErrorLocator>(
        kBracketMessage, kBracketExplanation, opening, closing));
  }

  WordList multiWordUnits = LoadWordList(kMultiWordUnitsResource);
  AddCapitalisedVariants(multiWordUnits);
  tokenizer_ = std::make_unique<CTokenizer>(
      LoadWordList(kSentenceFinalAbbreviationsResource), LoadWordList(kAbbreviationsResource),
      std::move(typoPatterns), std::move(multiWordUnits), patterns_);
  morphology_ = std::move(morphology);
}

CGramEngine::~CGramEngine() = default;

int CGramEngine::OpenRules(const char* path) {
  std::u16string wide;
  FromCodePage(kCodePage, path, &wide);
  const std::string folder = RuleFolder(Utf16ToUtf8(wide));

  const std::string mainPath = folder + kMainGrammarFile;
  if (CanOpen(mainPath))
    SetMainGrammar(std::make_unique<CParseRules>(mainPath, kMainGrammarCodeFlag));
  if (!mainGrammar_) return kResultFailed;

  const std::string capPath = folder + kCapitalGrammarFile;
  if (CanOpen(capPath))
    SetCapitalGrammar(std::make_unique<CParseRules>(capPath, kCapitalGrammarCodeFlag));
  const std::string lexPath = folder + kLexicalRulesFile;
  if (CanOpen(lexPath)) lexRules_ = std::make_unique<CLexRules>(lexPath);
  return kResultOk;
}

void CGramEngine::SetMainGrammar(std::unique_ptr<CGrammar> grammar) {
  mainGrammar_ = std::move(grammar);
  UpdateReadingSwitches();
}

void CGramEngine::SetCapitalGrammar(std::unique_ptr<CGrammar> grammar) {
  capGrammar_ = std::move(grammar);
  sentenceStart_ = capGrammar_ ? ReadSentenceStartRule(*capGrammar_) : std::nullopt;
  mainGrammarAfterCapitals_ = capGrammar_ && capGrammar_->MainGrammarAfterCapitals();
  UpdateReadingSwitches();
}

void CGramEngine::UpdateReadingSwitches() {
  const auto on = [this](const char* symbol) {
    return (mainGrammar_ && mainGrammar_->HasSwitch(symbol)) ||
           (capGrammar_ && capGrammar_->HasSwitch(symbol));
  };
  ReadingSwitches switches;
  switches.foreignOpeningQuote = on(kForeignOpeningQuoteSymbol);
  switches.nameBeforeApostrophe = on(kNameBeforeApostropheSymbol);
  switches.nameWithCapitalLast = on(kNameWithCapitalLastSymbol);
  morphology_->SetSwitches(switches);
}

bool CGramEngine::GoesOnFromAnAbbreviation(const CheckInput& input) const {
  if (!goingOn_ || input.text != goingOn_->text || input.start != goingOn_->start) return false;
  const std::string_view range = input.Range();
  const std::string_view rest = goingOn_->bytes;
  // The host may end the next range earlier or later; the shared part must be the same.
  const size_t shared = std::min(range.size(), rest.size());
  return shared > 0 && range.substr(0, shared) == rest.substr(0, shared);
}

void CGramEngine::RememberWhatGoesOn(const CheckInput& input, const CSentenceResult& result) {
  goingOn_.reset();
  const std::string_view range = input.Range();
  const uint64_t length = result.SentenceLength();
  if (!sentenceStart_ || length == 0 || length >= range.size() ||
      !EndsAtAnAbbreviation(result.Tokens())) {
    return;
  }
  goingOn_ = GoingOn{input.text, static_cast<uint16_t>(input.start + length),
                     std::string(range.substr(length))};
}

void CGramEngine::RunCheckSteps(CSentenceResult& result, bool goesOn) {
  result.RunLocators(locators_);
  if (lexRules_) result.RunLexicalRules(*lexRules_, *morphology_);
  const bool cleanBeforeCapitals = result.Errors().empty();
  if (capGrammar_) {
    result.RunGrammar(*capGrammar_, *morphology_);
    if (sentenceStart_) result.CheckSentenceStarts(*sentenceStart_, goesOn);
  }
  // Only a sentence without errors gets the main grammar, unless the capitalisation grammar
  // asks for it after its own errors too.
  const bool clean = mainGrammarAfterCapitals_ ? cleanBeforeCapitals : result.Errors().empty();
  if (mainGrammar_ && clean) result.RunGrammar(*mainGrammar_, *morphology_);
}

int CGramEngine::Report(const CSentenceResult& result, const CheckInput& input,
                        CResultBlock& block) const {
  const auto length = static_cast<uint16_t>(result.SentenceLength());
  block.SetWord(Host::kBlockStart, input.start);
  block.SetWord(Host::kBlockLength, length);
  block.SetWord(Host::kBlockLengthAgain, length);
  const bool hasErrors = !result.Errors().empty();
  block.SetWord(Host::kBlockStatus, hasErrors ? Host::kStatusErrors : 0);
  block.SetWord(Host::kBlockZero1, 0);
  block.SetWord(Host::kBlockErrorCount, static_cast<uint16_t>(result.Errors().size()));
  block.SetWord(Host::kBlockZero2, 0);
  return hasErrors ? kResultErrorsFound : kResultOk;
}

int CGramEngine::Check(uint16_t mode, const CheckInput& input, CResultBlock& block) {
  if (input.end == input.start) {
    block.Free();
    block.SetWord(Host::kBlockStart, input.start);
    block.SetWord(Host::kBlockLength, 0);
    block.SetWord(Host::kBlockLengthAgain, input.end);
    for (size_t offset :
         {Host::kBlockStatus, Host::kBlockZero1, Host::kBlockErrorCount, Host::kBlockZero2}) {
      block.SetWord(offset, 0);
    }
    return kResultOk;
  }

  CSentenceResult* held = block.Held();
  const bool same = held && held->IsSameText(input);
  auto freshTokenized = [&]() {
    CSentenceResult* result = block.Install(std::make_unique<CSentenceResult>());
    result->Tokenize(input.Range(), *tokenizer_, decoder_);
    return result;
  };

  switch (mode) {
    case kModeCheck: {
      CSentenceResult* result = same ? held : block.Install(std::make_unique<CSentenceResult>());
      if (result->SentenceLength() == 0) result->Tokenize(input.Range(), *tokenizer_, decoder_);
      if (!result->Parsed()) {
        result->DeleteErrors();  // a kept result reports each error once
        RunCheckSteps(*result, GoesOnFromAnAbbreviation(input));
      }
      RememberWhatGoesOn(input, *result);
      return Report(*result, input, block);
    }
    case kModeRecheck: {
      if (same && held->Parsed()) {
        const auto count = static_cast<uint16_t>(held->Errors().size());
        block.SetWord(Host::kBlockErrorCount, count);
        block.SetWord(Host::kBlockZero1, 0);
        block.SetWord(Host::kBlockZero2, 0);
        if (count == 0) {
          block.SetWord(Host::kBlockStatus, 0);
          return kResultOk;
        }
        return kResultErrorsFound;
      }
      CSentenceResult* result = freshTokenized();
      RunCheckSteps(*result, GoesOnFromAnAbbreviation(input));
      RememberWhatGoesOn(input, *result);
      return Report(*result, input, block);
    }
    case kModeTokenizeOnly: {
      CSentenceResult* result = same ? held : freshTokenized();
      return Report(*result, input, block);
    }
    default:
      return kResultOk;
  }
}

}  // namespace Ondrix::Grammar
