// Stand-ins for the lookup steps that the lookup-commands branch provides in
// lookup_commands.cpp; this file goes when that branch is merged.
#include "lexiscope/engine/lookup_commands.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/shell_services.h"

namespace Lexiscope {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

}  // namespace

std::u16string TrimSelection(std::u16string_view text) {
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  size_t last = text.size();
  while (last > 0 && (IsBlank(text[last - 1]) || text[last - 1] == u'\\')) --last;
  if (first == text.size() || last == 0) return std::u16string(text);
  return std::u16string(text.substr(first, last - first));
}

std::u16string GetSelectedText() {
  std::u16string text = TrimSelection(theLookupState.GetSelection());
  for (char16_t& c : text) {
    if (c == u'\\') c = u' ';
  }
  return text;
}

void SetSearchText(std::u16string_view text) {
  std::u16string trimmed = TrimSelection(text);
  Shell()->SetCurrentPageText(trimmed);
  Shell()->Post(WM_SETSELECTIONTEXT, NewTextPayload(trimmed), 1);
  Shell()->Post(WM_REFRESHVIEW, nullptr, 0);
}

int CCommandProcessor::SearchText(std::u16string_view) { return 0; }

int CCommandProcessor::GetWordForms(std::u16string_view) { return 0; }

}  // namespace Lexiscope
