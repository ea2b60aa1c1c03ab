// Shared helpers of the engine tests: one engine per test program (building it compiles
// every pattern and parses the word lists) and readable dumps of tokens and errors.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/errors.h"
#include "grammar/engine/gram_engine.h"
#include "grammar/engine/token.h"
#include "platform/locale.h"

namespace Ondrix::Grammar::Testing {

inline CGramEngine& SharedEngine() {
  static CGramEngine engine;
  return engine;
}

// "[type|gap|text]" per token.
inline std::string Describe(const TokenList& tokens) {
  std::string out;
  for (const CToken& t : tokens) {
    out += "[" + std::to_string(static_cast<unsigned>(t.type)) + "|" + Utf16ToUtf8(t.GapText()) +
           "|" + Utf16ToUtf8(t.Text()) + "]";
  }
  return out;
}

// "start+length code flag message {first|second}..." per error, separated by "; ".
inline std::string Describe(const ErrorList& errors) {
  std::string out;
  for (const auto& e : errors) {
    if (!out.empty()) out += "; ";
    char code[16];
    std::snprintf(code, sizeof code, "%#x", e->Code());
    out += std::to_string(e->Start()) + "+" + std::to_string(e->Length()) + " " + code + " " +
           std::to_string(e->Flag()) + " " + Utf16ToUtf8(e->Message());
    std::vector<SuggestionPair> pairs;
    e->GetSuggestions(&pairs);
    for (const auto& p : pairs) {
      out += " {" + Utf16ToUtf8(p.first) + "|" + Utf16ToUtf8(p.second) + "}";
    }
  }
  return out;
}

// Code page 1257 bytes of a UTF-8 text.
inline std::string Cp1257(std::string_view utf8) {
  std::string bytes;
  ToCodePage(1257, Utf8ToUtf16(utf8), &bytes);
  return bytes;
}

}  // namespace Ondrix::Grammar::Testing
