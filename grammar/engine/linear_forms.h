// Equivalent forms of the checker's patterns that the matcher runs in linear time.
//
// Several patterns, run as written, try every start inside a long run (of letters, digits,
// white space, punctuation) and rescan the run from each: quadratic work on a long URL or a
// line of dashes. Their leftmost match can only begin where such a run begins, so each form
// below adds a one-character look-behind that refuses every other start (\G keeps the start
// of the search and the end of the previous match, where the written pattern may begin too),
// and makes a repetition possessive where the element after it can never give characters
// back. Each form reports the same leftmost match, groups included, on every text.
#pragma once

#include <optional>
#include <string_view>

namespace Ondrix::Grammar {

struct LinearForm {
  std::u16string_view pattern;
  // The group that holds the written pattern's match (0: the whole match). A form whose
  // match is a group serves leftmost searches only, never replacement.
  int matchGroup = 0;
  // A group that takes part only in a stretch the form passes over: a match in which it
  // took part is no match of the written pattern, and the search goes on after it (0: none).
  int skipGroup = 0;
};

// The linear form of a written pattern; none when the written one is linear already.
std::optional<LinearForm> FindLinearForm(std::u16string_view written);

}  // namespace Ondrix::Grammar
