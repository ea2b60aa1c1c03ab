#include "grammar/engine/linear_forms.h"

namespace Ondrix::Grammar {

namespace {

struct Entry {
  std::u16string_view written;
  LinearForm form;
};

// The run where the form failed, then one or more runs of white space other than the plain
// space, each after plain spaces and ending at one or at the end.
#define SKIP_WHITE_RUNS u"[^:^ ]++(?: ++[^\\S ]++(?=[ ]|\\z))++()"

const Entry kForms[] = {
    // "[^:^ ]+", "\s+", then a character that is not white space: a match starts where a
    // run of [^:^ ] starts. "\s+" can only stop where white space stops, and of the ends of
    // "[^:^ ]+" inside one stretch of white space the greedy order tries the last first, so
    // " \s*+" (the run ends at a plain space) or one "\s" (the last white space inside the
    // run) is all that can succeed. When that fails, every later run in the same stretch of
    // white space made only of white space other than the plain space (" \t \t ...") fails
    // at the same place, so the form passes over them (the empty group marks it).
    {u"(?:([^:^ ]+)\\s+(,|\\:) )",
     {u"(?:\\G|(?<![^:^ ]))(?:([^:^ ]+)(?: \\s*+|\\s)(,|\\:) |" SKIP_WHITE_RUNS ")", 0, 3}},
    {u"(?:([^:^ ]+)\\s+(,|\\:)(\\w))",
     {u"(?:\\G|(?<![^:^ ]))(?:([^:^ ]+)(?: \\s*+|\\s)(,|\\:)(\\w)|" SKIP_WHITE_RUNS ")", 0, 4}},
    {u"(?:([^:^ ]+)\\s+(\\.|\\?|!|;|\\)|\\}|\\]))",
     {u"(?:\\G|(?<![^:^ ]))(?:([^:^ ]+)(?: \\s*+|\\s)(\\.|\\?|!|;|\\)|\\}|\\])|" SKIP_WHITE_RUNS
      ")",
      0, 3}},
    {u"([^:^ ]+)(\\s+\\.)",
     {u"(?:\\G|(?<![^:^ ]))(?:([^:^ ]+)((?: \\s*+|\\s)\\.)|" SKIP_WHITE_RUNS ")", 0, 3}},
    // Digits: a match starts where a digit run starts.
    {u"(?:(\\d+)(%|kg))", {u"(?:\\G|(?<!\\d))(?:(\\d++)(%|kg))"}},
    {u"(\\d+\\.\\d+\\.(\\d+\\.?)*)", {u"(?:\\G|(?<!\\d))(\\d++\\.\\d++\\.(\\d+\\.?)*)"}},
    // White space before a mark: a match starts where the white space starts.
    {u"(\\s+[«‹“”'’‘`])", {u"(?:\\G|(?<!\\s))(\\s++[«‹“”'’‘`])"}},
    {u"(\\s+\\))", {u"(?:\\G|(?<!\\s))(\\s++\\))"}},
    {u"(\\s+\\])", {u"(?:\\G|(?<!\\s))(\\s++\\])"}},
    {u"(\\s+\\})", {u"(?:\\G|(?<!\\s))(\\s++\\})"}},
    {u"(\\s+“\\s+)", {u"(?:\\G|(?<!\\s))(\\s++“\\s+)"}},
    {u"(\\s+„\\s+)", {u"(?:\\G|(?<!\\s))(\\s++„\\s+)"}},
    // Web domains: a match starts where a run of the domain's characters starts.
    {u"([a-z\u00EBA-Z0-9]+\\.(?:lv|lt))",
     {u"(?:\\G|(?<![a-z\u00EBA-Z0-9]))([a-z\u00EBA-Z0-9]++\\.(?:lv|lt))"}},
    // Bracketed numbers: every "(" of one run of [^a-zA-Z)] reaches the same end, so only the
    // first "(" of the run can match; the form starts at the run and skips to that "(".
    {u"(\\([^a-zA-Z\\)]+\\))",
     {u"(?:\\G|(?<![^a-zA-Z\\)]))[^a-zA-Z\\)\\(]*+(\\([^a-zA-Z\\)]++\\))", 1}},
};

#undef SKIP_WHITE_RUNS

}  // namespace

std::optional<LinearForm> FindLinearForm(std::u16string_view written) {
  for (const Entry& entry : kForms) {
    if (entry.written == written) return entry.form;
  }
  return std::nullopt;
}

}  // namespace Ondrix::Grammar
