#include "lexiscope/engine/xml/extensions.h"

#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>
#include <libxslt/xsltutils.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "lexiscope/vocabulary/escape_js.h"
#include "lexiscope/vocabulary/url_segment.h"
#include "platform/locale.h"

namespace Lexiscope::Xml {

namespace {

const xmlChar* Uri() { return BAD_CAST kExtensionNamespace; }

bool IsScriptWhitespace(char16_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// Per-transform data of the module: the compact-sample number.
struct TransformData {
  double sampleInCompact = 0;
};

void* InitTransform(xsltTransformContextPtr, const xmlChar*) { return new TransformData(); }

void ShutdownTransform(xsltTransformContextPtr, const xmlChar*, void* data) {
  delete static_cast<TransformData*>(data);
}

TransformData* DataOf(xmlXPathParserContextPtr ctxt) {
  xsltTransformContextPtr tctxt = xsltXPathGetTransformContext(ctxt);
  return tctxt ? static_cast<TransformData*>(xsltGetExtData(tctxt, Uri())) : nullptr;
}

// Pops the one string argument; false (with an XPath error set) on a wrong argument count.
bool PopText(xmlXPathParserContextPtr ctxt, int nargs, int expected, std::u16string* text) {
  if (nargs != expected) {
    xmlXPathSetArityError(ctxt);
    return false;
  }
  xmlChar* raw = xmlXPathPopString(ctxt);
  if (xmlXPathCheckError(ctxt)) {
    xmlFree(raw);
    return false;
  }
  *text = raw ? Ondrix::Utf8ToUtf16(reinterpret_cast<const char*>(raw)) : std::u16string();
  xmlFree(raw);
  return true;
}

void Return(xmlXPathParserContextPtr ctxt, const std::string& utf8) {
  valuePush(ctxt, xmlXPathNewString(BAD_CAST utf8.c_str()));
}

void Return(xmlXPathParserContextPtr ctxt, std::u16string_view text) {
  Return(ctxt, Ondrix::Utf16ToUtf8(text));
}

// The functions of one text argument: pop it, apply op, push the result.
template <typename Op>
void ApplyToText(xmlXPathParserContextPtr ctxt, int nargs, Op op) {
  std::u16string text;
  if (PopText(ctxt, nargs, 1, &text)) Return(ctxt, op(text));
}

void EncodeStringFunction(xmlXPathParserContextPtr ctxt, int nargs) {
  ApplyToText(ctxt, nargs, EncodeStringForPage);
}
void ReplaceFunction(xmlXPathParserContextPtr ctxt, int nargs) {
  ApplyToText(ctxt, nargs, ReplaceApostrophes);
}
void TrimFunction(xmlXPathParserContextPtr ctxt, int nargs) {
  ApplyToText(ctxt, nargs, TrimScriptWhitespace);
}
void RemoveIcoFunction(xmlXPathParserContextPtr ctxt, int nargs) {
  ApplyToText(ctxt, nargs, RemoveFirstIco);
}
void JsStringFunction(xmlXPathParserContextPtr ctxt, int nargs) {
  ApplyToText(ctxt, nargs, EscapeScriptLiteral);
}
void LowerCaseFunction(xmlXPathParserContextPtr ctxt, int nargs) {
  ApplyToText(ctxt, nargs, [](std::u16string_view text) { return Ondrix::ToLowerText(text); });
}

void SetSampleFunction(xmlXPathParserContextPtr ctxt, int nargs) {
  if (nargs != 1) {
    xmlXPathSetArityError(ctxt);
    return;
  }
  const double value = xmlXPathPopNumber(ctxt);
  if (xmlXPathCheckError(ctxt)) return;
  if (TransformData* data = DataOf(ctxt)) data->sampleInCompact = value;
  Return(ctxt, std::string());
}

void GetSampleFunction(xmlXPathParserContextPtr ctxt, int nargs) {
  if (nargs != 0) {
    xmlXPathSetArityError(ctxt);
    return;
  }
  const TransformData* data = DataOf(ctxt);
  valuePush(ctxt, xmlXPathNewFloat(data ? data->sampleInCompact : 0));
}

void CollationKeyFunction(xmlXPathParserContextPtr ctxt, int nargs) {
  if (nargs != 2) {
    xmlXPathSetArityError(ctxt);
    return;
  }
  const double lcid = xmlXPathPopNumber(ctxt);
  if (xmlXPathCheckError(ctxt)) return;
  std::u16string text;
  if (!PopText(ctxt, 1, 1, &text)) return;
  const bool validLcid = std::isfinite(lcid) && lcid >= 0 && lcid <= UINT32_MAX;
  Return(ctxt, validLcid ? CollationKeyHex(static_cast<unsigned>(lcid), text) : std::string());
}

}  // namespace

void RegisterExtensionModule() {
  xsltRegisterExtModule(Uri(), InitTransform, ShutdownTransform);
  const struct {
    const char* name;
    xmlXPathFunction function;
  } kFunctions[] = {
      {"encodeString", EncodeStringFunction},
      {"replace", ReplaceFunction},
      {"trimStr", TrimFunction},
      {"SetSampleInCompact", SetSampleFunction},
      {"GetSampleInCompact", GetSampleFunction},
      {"removeICO", RemoveIcoFunction},
      {"collationKey", CollationKeyFunction},
      {"jsString", JsStringFunction},
      {"lowerCase", LowerCaseFunction},
  };
  for (const auto& f : kFunctions)
    xsltRegisterExtModuleFunction(BAD_CAST f.name, Uri(), f.function);
}

std::u16string_view TrimScriptWhitespace(std::u16string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsScriptWhitespace(text[begin])) ++begin;
  while (end > begin && IsScriptWhitespace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string EncodeStringForPage(std::u16string_view text) {
  const std::u16string encoded = PercentEncodeSegment(TrimScriptWhitespace(text));
  // Percent-encoding leaves only ASCII.
  return std::string(encoded.begin(), encoded.end());
}

std::u16string ReplaceApostrophes(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'\'')
      out += u"&apos;";
    else
      out += c;
  }
  return out;
}

std::u16string RemoveFirstIco(std::u16string_view text) {
  std::u16string out(text);
  const size_t at = out.find(u".ico");
  if (at != std::u16string::npos) out.erase(at, 4);
  return out;
}

std::string CollationKeyHex(unsigned lcid, std::u16string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  if (!Ondrix::CollationSortKey(lcid, 0, text, &key)) return {};
  std::string out;
  out.reserve(key.size() * 2);
  for (unsigned char c : key) {
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
  return out;
}

}  // namespace Lexiscope::Xml
