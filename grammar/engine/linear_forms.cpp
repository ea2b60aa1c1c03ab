#include "grammar/engine/linear_forms.h"

namespace Ondrix::Grammar {

namespace {

struct Entry {
  std::u16string_view written;
  LinearForm form;
};

// Where a run of [^:^ ] may start a match.
#define RUN_START u"(?:\\G|(?<![^:^ ]))"
// At the plain spaces after a run (not where the previous match ended, as that run was not
// searched then): the runs of white space other than the plain space that follow, each after
// plain spaces and ending at one or at the end; the empty group marks the stretch.
#define PASS_WHITE_RUNS u"|(?<=[^:^ ])(?= ++[^\\S ])(?!\\G)(?: ++[^\\S ]++(?=[ ]|\\z))++())"

const Entry kForms[] = {
    // "[^:^ ]+", "\s+", then a character that is not white space: a match starts where a
    // run of [^:^ ] starts. "\s+" can only stop where white space stops, and of the ends of
    // "[^:^ ]+" inside one stretch of white space the greedy order tries the last first, so
    // " \s*+" (the run ends at a plain space) or one "\s" (the last white space inside the
    // run) is all that can succeed. When a run followed by plain spaces fails, so does every
    // later run in that stretch of white space made only of white space other than the plain
    // space (" \t \t ..."): each would end at the same place.
    {u"(?:([^:^ ]+)\\s+(,|\\:) )",
     {u"(?:" RUN_START "(?:([^:^ ]+)(?: \\s*+|\\s)(,|\\:) )" PASS_WHITE_RUNS, 0, 3}},
    {u"(?:([^:^ ]+)\\s+(,|\\:)(\\w))",
     {u"(?:" RUN_START "(?:([^:^ ]+)(?: \\s*+|\\s)(,|\\:)(\\w))" PASS_WHITE_RUNS, 0, 4}},
    {u"(?:([^:^ ]+)\\s+(\\.|\\?|!|;|\\)|\\}|\\]))",
     {u"(?:" RUN_START "(?:([^:^ ]+)(?: \\s*+|\\s)(\\.|\\?|!|;|\\)|\\}|\\]))" PASS_WHITE_RUNS, 0,
      3}},
    {u"([^:^ ]+)(\\s+\\.)",
     {u"(?:" RUN_START "(?:([^:^ ]+)((?: \\s*+|\\s)\\.))" PASS_WHITE_RUNS, 0, 3}},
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

#undef RUN_START
#undef PASS_WHITE_RUNS

}  // namespace

std::optional<LinearForm> FindLinearForm(std::u16string_view written) {
  for (const Entry& entry : kForms) {
    if (entry.written == written) return entry.form;
  }
  return std::nullopt;
}

}  // namespace Ondrix::Grammar
