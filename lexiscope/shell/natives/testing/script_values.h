// Argument values as a page hands them to the natives, for the natives' tests.
#pragma once

#include <string>
#include <utility>

#include "lexiscope/shell/native_bridge.h"

namespace Lexiscope::Testing {

inline ScriptValue S(std::u16string text) {
  ScriptValue v;
  v.kind = ScriptValue::Kind::String;
  v.text = std::move(text);
  return v;
}
inline ScriptValue B(bool flag) {
  ScriptValue v;
  v.kind = ScriptValue::Kind::Boolean;
  v.boolean = flag;
  return v;
}
inline ScriptValue N(double number) {
  ScriptValue v;
  v.kind = ScriptValue::Kind::Number;
  v.number = number;
  return v;
}
inline ScriptValue Z() {
  ScriptValue v;
  v.kind = ScriptValue::Kind::Null;
  return v;
}
inline ScriptValue U() { return {}; }

}  // namespace Lexiscope::Testing
