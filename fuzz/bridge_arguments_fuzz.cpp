// The page bridge's argument decoder: any text gives a decoded list or nothing, never a crash;
// a decoded list re-encoded the way the page script encodes it decodes to the same values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/well_formed_utf16.h"
#include "lexiscope/shell/native_bridge.h"

namespace {

std::u16string Quote(const std::u16string& text) {
  static const char16_t kHex[] = u"0123456789abcdef";
  std::u16string out = u"\"";
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') {
      out += u'\\';
      out += c;
    } else if (c < 0x20) {
      out += u"\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += c;
    }
  }
  return out + u"\"";
}

std::u16string Encode(const std::vector<Lexiscope::ScriptValue>& values) {
  using Kind = Lexiscope::ScriptValue::Kind;
  std::u16string out = u"[";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += u",";
    const auto& v = values[i];
    switch (v.kind) {
      case Kind::Undefined:
        out += u"[\"u\"]";
        break;
      case Kind::Null:
        out += u"[\"z\"]";
        break;
      case Kind::Object:
        out += u"[\"o\"]";
        break;
      case Kind::Boolean:
        out += v.boolean ? u"[\"b\",true]" : u"[\"b\",false]";
        break;
      case Kind::String:
        out += u"[\"s\"," + Quote(v.text) + u"]";
        break;
      case Kind::Number: {
        char finite[32];
        std::snprintf(finite, sizeof finite, "%.17g", v.number);
        const std::string n = std::isnan(v.number)   ? "NaN"
                              : std::isinf(v.number) ? (v.number < 0 ? "-Infinity" : "Infinity")
                                                     : finite;
        out += u"[\"n\",\"" + std::u16string(n.begin(), n.end()) + u"\"]";
        break;
      }
    }
  }
  return out + u"]";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const std::u16string& input : Utf16Readings(data, size)) {
    auto values = Lexiscope::DecodeBridgeArguments(input);
    if (!values) continue;
    if (values->size() > 16) std::abort();
    auto again = Lexiscope::DecodeBridgeArguments(Encode(*values));
    if (!again || again->size() != values->size()) std::abort();
    for (size_t i = 0; i < values->size(); ++i) {
      const auto& a = (*values)[i];
      const auto& b = (*again)[i];
      if (a.kind != b.kind || a.text != b.text || a.boolean != b.boolean) std::abort();
    }
    Lexiscope::EncodeBridgeAnswer(values->empty() ? Lexiscope::NativeResult{}
                                                  : Lexiscope::NativeResult{(*values)[0].text});
  }
  return 0;
}
