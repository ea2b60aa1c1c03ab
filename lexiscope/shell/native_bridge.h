// The page bridge's contract: the 50 natives of dict.minimal, the typed arguments that a page
// call carries, what a native answers, and the dispatcher that carries the natives out.
// Nothing here needs the browser, so the dispatcher and the decoder are tested and fuzzed
// without it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Lexiscope {

struct NativeFunction {
  std::string_view name;
  int parameters;  // the wrapper's declared count; every call carries exactly this many
};

// In the order of the wrappers of dict_extension.js.
inline constexpr size_t kNativeCount = 50;
extern const std::array<NativeFunction, kNativeCount> kNativeFunctions;

// The native of that name; nothing for any other name.
const NativeFunction* FindNative(std::string_view name);

// A script value as the page handed it over. Numbers keep NaN and the infinities; an object,
// array or function arrives as Object with no content.
struct ScriptValue {
  enum class Kind { Undefined, Null, Boolean, Number, String, Object };
  Kind kind = Kind::Undefined;
  bool boolean = false;
  double number = 0.0;
  std::u16string text;

  bool IsString() const { return kind == Kind::String; }
  bool IsBoolean() const { return kind == Kind::Boolean; }
  bool IsNumber() const { return kind == Kind::Number; }
  bool IsUndefined() const { return kind == Kind::Undefined; }
};

// What a native hands back: nothing (the page sees undefined), a text or a boolean.
using NativeResult = std::variant<std::monostate, std::u16string, bool>;

// Decodes the argument text of one bridge call: a JSON array with one item per argument,
// ["u"] undefined, ["z"] null, ["b",true|false], ["n","<String(x)>"], ["s","<text>"] or
// ["o"]. Strings keep lone surrogates (\uD800 escapes). Nothing when the text is not exactly
// that form or holds more than maxArguments items. Cost: O(length).
std::optional<std::vector<ScriptValue>> DecodeBridgeArguments(std::u16string_view text,
                                                              size_t maxArguments = 16);

// The answer text the page's wrapper turns back into a value: "u", "b1", "b0" or "s" + text.
std::u16string EncodeBridgeAnswer(const NativeResult& result);

// The prompt message of a bridge call: the marker U+0001 "dict:", the key that the page's
// script was given, ":" and the native's name.
inline constexpr std::u16string_view kBridgeMarker = u"\u0001dict:";

// Carries out the natives. Called on the GUI thread, one call at a time, while the calling
// page waits; a native may run a nested event loop.
class NativeDispatcher {
 public:
  virtual ~NativeDispatcher() = default;
  virtual NativeResult Execute(std::string_view name, const std::vector<ScriptValue>& args) = 0;
};

// The installed dispatcher (start-up, tests); without one every call answers nothing.
std::shared_ptr<NativeDispatcher> TheNativeDispatcher();
void SetNativeDispatcher(std::shared_ptr<NativeDispatcher> dispatcher);

}  // namespace Lexiscope
