// Socket messages of the pipe through decoding and the message handler, and the same text
// through the hot key's lookup, with the recording browser in place of the page. The first
// byte chooses the page: none, the default page, the settings page, or no main frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lexiscope/shell/hotkey/hotkey_lookup.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/pipe/pipe_handler.h"
#include "lexiscope/shell/pipe/pipe_message.h"
#include "lexiscope/shell/testing/fake_browser.h"

namespace {

using namespace Lexiscope;

// Each script is one call whose string arguments are closed where they should be.
void CheckScript(const std::u16string& script) {
  if (!script.starts_with(u"View.translateText(\"") &&
      !script.starts_with(u"View.printDetectedLanguage(\"")) {
    std::abort();
  }
  if (!script.ends_with(u"\", true);") && !script.ends_with(u"\");")) std::abort();
  int quotes = 0;
  bool backslashed = false;
  for (char16_t c : script) {
    if (c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029') std::abort();
    if (c == u'"' && !backslashed) ++quotes;
    backslashed = c == u'\\' && !backslashed;
  }
  if (quotes != 4 && quotes != 2) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > kMaxPipeMessageBytes + 1) return 0;
  const uint8_t page = data[0] % 4;
  const std::u16string text = DecodePipeMessage(data + 1, size - 1);
  // A complete message holds its U+0000, so its text is shorter than its bytes' half.
  if (IsCompletePipeMessage(data + 1, size - 1) && text.size() >= (size - 1) / 2) std::abort();

  thePageState.Update([](PageStateValues& values) { values = PageStateValues(); });
  PipeMessageActions actions;
  int activations = 0;
  actions.showWindow = [&] { ++activations; };
  actions.defaultLanguage = [] { return std::u16string(u"1063"); };
  {
    Testing::ScopedFakeBrowser browser;
    browser.Browser().SetMainFrameUrl(page == 2 ? u"lexiscope://default/dict.settings.html"
                                                : u"lexiscope://default/");
    browser.Browser().SetHasMainFrame(page != 3);
    if (page == 0) ClientHandler::SetBrowser(nullptr);
    HandlePipeMessage(text, actions);
    RunHotKeyLookup(text);
    for (const std::u16string& script : browser.Browser().Scripts()) CheckScript(script);
  }
  for (int slot = 1; slot <= 5; ++slot) {
    const std::u16string script = thePageState.PendingScript(slot);
    if (!script.empty()) CheckScript(script);
  }
  if (activations > 1) std::abort();
  thePageState.Update([](PageStateValues& values) { values = PageStateValues(); });
  return 0;
}
