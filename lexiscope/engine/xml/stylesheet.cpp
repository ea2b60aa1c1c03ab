#include "lexiscope/engine/xml/stylesheet.h"

#include <libxml/xmlIO.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <mutex>
#include <new>

#include "platform/locale.h"
#include "platform/stop_request.h"

namespace Lexiscope::Xml {

namespace {

constexpr std::u16string_view kLangStart = u"<!--LANGDATA_START-->";
constexpr std::u16string_view kLangEnd = u"<!--LANGDATA_END-->";
constexpr std::u16string_view kGramStart = u"<!--GRAMINFO_START-->";
constexpr std::u16string_view kGramEnd = u"<!--GRAMINFO_END-->";
constexpr std::u16string_view kImportBegin = u"<!--IMPORT_BEGIN-->";
constexpr std::u16string_view kImportEnd = u"<!--IMPORT_END-->";

struct Span {
  size_t begin = std::u16string_view::npos;
  size_t end = 0;
  bool Found() const { return begin != std::u16string_view::npos; }
};

// The span from the first start marker to the end of the first end marker after it; false
// when the start marker is there without its end marker.
bool FindSpan(std::u16string_view text, std::u16string_view start, std::u16string_view end,
              Span* span) {
  const size_t begin = text.find(start);
  if (begin == std::u16string_view::npos) return true;
  const size_t close = text.find(end, begin + start.size());
  if (close == std::u16string_view::npos) return false;
  span->begin = begin;
  span->end = close + end.size();
  return true;
}

// Forbids everything a stylesheet could reach outside its own text.
xsltSecurityPrefsPtr NewForbiddingPrefs() {
  xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
  if (!prefs) return nullptr;
  for (xsltSecurityOption option :
       {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
        XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK}) {
    if (xsltSetSecurityPrefs(prefs, option, xsltSecurityForbid) != 0) {
      xsltFreeSecurityPrefs(prefs);
      return nullptr;
    }
  }
  return prefs;
}

// The debugger hook of libxslt, the one place it calls at every instruction: a transform whose
// context holds a StopCheck (as _private) stops there once the thread's stop is requested.
void StopIfRequested(xmlNodePtr, xmlNodePtr, xsltTemplatePtr, xsltTransformContextPtr ctxt) {
  auto* stop = ctxt ? static_cast<Ondrix::StopCheck*>(ctxt->_private) : nullptr;
  if (stop && stop->Requested()) ctxt->state = XSLT_STATE_STOPPED;
}

// As xsltSetDebuggerCallbacks takes them: the instruction hook, then the template call's
// enter and leave hooks, which we leave out.
struct DebuggerCallbacks {
  xsltHandleDebuggerCallback handler;
  xsltAddCallCallback add;
  xsltDropCallCallback drop;
};

void LookForStopWhileTransforming(xsltTransformContextPtr ctxt, Ondrix::StopCheck* stop) {
  static std::once_flag once;
  std::call_once(once, [] {
    static DebuggerCallbacks callbacks{StopIfRequested, nullptr, nullptr};
    xsltSetDebuggerCallbacks(3, &callbacks);
  });
  ctxt->_private = stop;
  // Only this context calls the hook; libxslt acts on no other value than quit and restart.
  ctxt->debugStatus = XSLT_DEBUG_CONT;
}

// Includes and imports are resolved while compiling, under the default preferences.
void ForbidByDefault() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (xsltSecurityPrefsPtr prefs = NewForbiddingPrefs()) xsltSetDefaultSecurityPrefs(prefs);
  });
}

constexpr std::u16string_view kDeclarationStart = u"<?xml";

// The pages take fragments: a declaration written for method="xml" is dropped.
void DropDeclaration(std::u16string* text) {
  if (text->compare(0, kDeclarationStart.size(), kDeclarationStart) != 0) return;
  size_t end = text->find(u"?>");
  end = end == std::u16string::npos ? text->size() : end + 2;
  while (end < text->size() && ((*text)[end] == u'\n' || (*text)[end] == u'\r')) ++end;
  text->erase(0, end);
}

}  // namespace

class Stylesheet {
 public:
  Stylesheet(xsltStylesheetPtr sheet, xsltSecurityPrefsPtr prefs) : sheet_(sheet), prefs_(prefs) {}
  ~Stylesheet() {
    xsltFreeStylesheet(sheet_);
    xsltFreeSecurityPrefs(prefs_);
  }
  Stylesheet(const Stylesheet&) = delete;
  Stylesheet& operator=(const Stylesheet&) = delete;

  xsltStylesheetPtr Sheet() const { return sheet_; }
  xsltSecurityPrefsPtr Prefs() const { return prefs_; }

 private:
  xsltStylesheetPtr sheet_;
  xsltSecurityPrefsPtr prefs_;
};

StylesheetPtr LoadStylesheet(std::u16string_view text, StylesheetError* error) {
  StylesheetError local;
  StylesheetError& err = error ? *error : local;
  err = {};
  ErrorCapture capture;
  ForbidByDefault();
  const auto fail = [&](std::u16string fatal) {
    err.fatalText = std::move(fatal);
    err.detail = capture.Text();
    return nullptr;
  };
  xsltSecurityPrefsPtr prefs = NewForbiddingPrefs();
  if (!prefs) return fail(u"Stylesheet object initialization failed");
  std::string parseError;
  DocPtr doc = ParseXml(text, &parseError);
  if (!doc) {
    xsltFreeSecurityPrefs(prefs);
    err.fatalText = u"Could not load stylsheet xml";
    err.detail = parseError;
    return nullptr;
  }
  // A compiled stylesheet owns its document; a failed compile leaves it to us.
  xsltStylesheetPtr sheet = xsltParseStylesheetDoc(doc.get());
  if (sheet) doc.release();
  if (!sheet || sheet->errors > 0) {
    xsltFreeStylesheet(sheet);
    xsltFreeSecurityPrefs(prefs);
    return fail(u"Could not load the stylesheet");
  }
  try {
    return std::make_shared<const Stylesheet>(sheet, prefs);
  } catch (const std::bad_alloc&) {
    xsltFreeStylesheet(sheet);
    xsltFreeSecurityPrefs(prefs);
    return fail(u"Stylesheet processing failure");
  }
}

bool SpliceXslFragments(std::u16string_view text, std::u16string_view languageFragment,
                        std::u16string_view grammarFragment, std::u16string* out) {
  Span lang;
  Span gram;
  if (!FindSpan(text, kLangStart, kLangEnd, &lang) || !FindSpan(text, kGramStart, kGramEnd, &gram))
    return false;
  if (lang.Found() && gram.Found() && lang.begin < gram.end && gram.begin < lang.end) return false;
  struct Replacement {
    Span span;
    std::u16string_view with;
  };
  Replacement first{lang, languageFragment};
  Replacement second{gram, grammarFragment};
  if (second.span.Found() && (!first.span.Found() || second.span.begin < first.span.begin))
    std::swap(first, second);
  std::u16string result;
  size_t at = 0;
  for (const Replacement& r : {first, second}) {
    if (!r.span.Found()) continue;
    result.append(text.substr(at, r.span.begin - at));
    result.append(r.with);
    at = r.span.end;
  }
  result.append(text.substr(at));
  *out = std::move(result);
  return true;
}

bool ExtractImportedXsl(std::u16string* text) {
  const size_t begin = text->find(kImportBegin);
  if (begin == std::u16string::npos) return true;
  const size_t from = begin + kImportBegin.size();
  const size_t end = text->find(kImportEnd, from);
  if (end == std::u16string::npos) return false;
  *text = text->substr(from, end - from);
  return true;
}

bool Transform(const Stylesheet& sheet, xmlDoc* document, const TransformParams& params,
               std::u16string* out, std::string* error) {
  out->clear();
  ErrorCapture capture;
  const auto fail = [&](const char* what) {
    if (error) *error = capture.Text().empty() ? what : capture.Text();
    return false;
  };
  if (!document) return fail("no document");
  xsltTransformContextPtr ctxt = xsltNewTransformContext(sheet.Sheet(), document);
  if (!ctxt) return fail("cannot create a transform context");
  xsltSetCtxtSecurityPrefs(sheet.Prefs(), ctxt);
  Ondrix::StopCheck stop;
  LookForStopWhileTransforming(ctxt, &stop);

  std::vector<std::string> utf8;
  utf8.reserve(params.size() * 2);
  for (const auto& [name, value] : params) {
    utf8.push_back(name);
    utf8.push_back(Ondrix::Utf16ToUtf8(value));
  }
  std::vector<const char*> list;
  for (const std::string& s : utf8) list.push_back(s.c_str());
  list.push_back(nullptr);

  bool ok = xsltQuoteUserParams(ctxt, list.data()) == 0;
  xmlDocPtr result = nullptr;
  if (ok) {
    result = xsltApplyStylesheetUser(sheet.Sheet(), document, nullptr, nullptr, nullptr, ctxt);
    ok = result && ctxt->state == XSLT_STATE_OK;
  }
  xsltFreeTransformContext(ctxt);
  if (!ok) {
    xmlFreeDoc(result);
    return fail(Ondrix::StopRequested() ? "stopped" : "the transform failed");
  }
  // A buffer without an encoder keeps the text UTF-8 whatever xsl:output names.
  xmlOutputBufferPtr buffer = xmlAllocOutputBuffer(nullptr);
  if (!buffer) {
    xmlFreeDoc(result);
    return fail("cannot allocate the output");
  }
  ok = xsltSaveResultTo(buffer, result, sheet.Sheet()) >= 0;
  if (ok) {
    const auto* bytes = reinterpret_cast<const char*>(xmlOutputBufferGetContent(buffer));
    *out =
        Ondrix::Utf8ToUtf16(std::string_view(bytes ? bytes : "", xmlOutputBufferGetSize(buffer)));
    DropDeclaration(out);
  }
  xmlOutputBufferClose(buffer);
  xmlFreeDoc(result);
  if (!ok) return fail("cannot serialise the result");
  return true;
}

bool Transform(const Stylesheet& sheet, std::u16string_view document, const TransformParams& params,
               std::u16string* out, std::string* error) {
  out->clear();
  std::string parseError;
  DocPtr doc = ParseXml(document, &parseError);
  if (!doc) {
    if (error) *error = parseError;
    return false;
  }
  return Transform(sheet, doc.get(), params, out, error);
}

}  // namespace Lexiscope::Xml
