// Error locators: typographic faults and unclosed brackets, found from the tokens alone
// before any morphology or grammar runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grammar/engine/errors.h"
#include "grammar/engine/regex.h"
#include "grammar/engine/token.h"
#include "grammar/engine/typo_rules.h"

namespace Ondrix::Grammar {

constexpr uint32_t kTypographicLocatorKind = 1;
constexpr uint32_t kBracketLocatorKind = 2;

class CSimpleErrorLocator {
 public:
  CSimpleErrorLocator(uint32_t kind, std::u16string message, std::u16string explanation)
      : kind_(kind), message_(std::move(message)), explanation_(std::move(explanation)) {}
  virtual ~CSimpleErrorLocator() = default;
  CSimpleErrorLocator(const CSimpleErrorLocator&) = delete;
  CSimpleErrorLocator& operator=(const CSimpleErrorLocator&) = delete;

  // Looks at one token; called for every token of the sentence in text order.
  virtual void ProcessToken(const CToken& token) = 0;
  // Moves the errors found since the last call to the end of *errors; returns how many.
  virtual size_t ReportErrors(ErrorList* errors) = 0;

 protected:
  uint32_t Code() const { return kind_ ^ kLocatorCodeFlag; }

  uint32_t kind_;
  std::u16string message_;
  std::u16string explanation_;
};

// Applies the first typographic rule that changes a typographic span (or its gap and text).
class COtherErrorLocator final : public CSimpleErrorLocator {
 public:
  // Both the rules and the compiled patterns belong to the engine and outlive the locator.
  COtherErrorLocator(const TypoRuleMap& rules, const CPatternCache& patterns)
      : CSimpleErrorLocator(kTypographicLocatorKind, u"", u""),
        rules_(rules),
        patterns_(patterns) {}
  void ProcessToken(const CToken& token) override;
  size_t ReportErrors(ErrorList* errors) override;

 private:
  const TypoRuleMap& rules_;
  const CPatternCache& patterns_;
  ErrorList pending_;
  size_t openBrackets_ = 0;    // "(" not yet closed in this sentence
  size_t openQuotations_ = 0;  // "„" not yet closed in this sentence
};

// Reports the openers of a bracket pair that no closer matched; a closer matches the most
// recent opener.
class COCPErrorLocator : public CSimpleErrorLocator {
 public:
  COCPErrorLocator(std::u16string message, std::u16string explanation, char16_t opening,
                   char16_t closing)
      : CSimpleErrorLocator(kBracketLocatorKind, std::move(message), std::move(explanation)),
        opening_(opening),
        closing_(closing) {}
  void ProcessToken(const CToken& token) override;
  // Last opener first.
  size_t ReportErrors(ErrorList* errors) override;

 protected:
  enum class Role { kNone, kOpens, kCloses };
  // A punctuation token by its first character; a pattern span by its first or last one.
  Role RoleOf(const CToken& token) const;
  // What one closer does to the pending openers: closes the most recent.
  virtual void Close();

  std::vector<uint64_t> openers_;  // token starts
  SharedText rest_;                // the range of the last token seen
  uint64_t restStart_ = 0;         // where the sentence ended in it
  char16_t opening_;
  char16_t closing_;
};

// As its base, except that one closer closes every pending opener.
class CSingleCloseErrorLocator final : public COCPErrorLocator {
 public:
  using COCPErrorLocator::COCPErrorLocator;

 protected:
  void Close() override;
};

}  // namespace Ondrix::Grammar
