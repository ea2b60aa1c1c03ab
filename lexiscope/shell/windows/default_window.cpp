#include "lexiscope/shell/windows/default_window.h"

#include <QEvent>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/vocabulary/escape_js.h"

namespace Lexiscope {
namespace {

const WindowTraits kDefaultTraits = {kDefaultView,
                                     "default",
                                     u"DefaultWndPlacement",
                                     QSize(915, 508),
                                     &CAppState::GetDefaultViewPinned,
                                     &CAppState::SetDefaultViewPinned};

constexpr std::u16string_view kWelcomePage = u"lexiscope://default/";
constexpr std::u16string_view kFullPage = u"lexiscope://default/dict.full.html";

}  // namespace

CDefaultWindow::CDefaultWindow(CLexiscopeApp& app) : CCommonWndLogic(app, kDefaultTraits) {}

void CDefaultWindow::AfterShow() {
  // The next lookup hands its title list to the new page.
  theLookupState.SetTitleListLoaded(false);
  theLookupState.SetLookupMode(kLookupAutocomplete);
}

std::u16string CDefaultWindow::TakePageAddress() {
  const bool pending = thePageState.Update([](PageStateValues& values) {
    const bool any = !values.pending.pageUrl.empty();
    values.pending.pageUrl.clear();
    return any;
  });
  return std::u16string(pending ? kFullPage : kWelcomePage);
}

void CDefaultWindow::CreationTail() {
  if (theLookupState.GetSelection().empty()) QueueCommand(u"oxdic://showwelcome/");
  if (ShowPending()) return;
  show();
  update();
}

void CDefaultWindow::OnCommand(int id) {
  switch (id) {
    case ID_DEFAULT_CLOSE:
      close();
      break;
    case ID_EDIT_COPY:
      QueueCommand(u"oxdic://editacc/copy/");
      break;
    case ID_EDIT_CUT:
      QueueCommand(u"oxdic://editacc/cut/");
      break;
    case ID_EDIT_PASTE:
      QueueCommand(u"oxdic://editacc/paste/");
      break;
    case ID_EDIT_UNDO:
      QueueCommand(u"oxdic://editacc/undo/");
      break;
    default:
      CCommonWndLogic::OnCommand(id);
      break;
  }
}

void CDefaultWindow::OnResults(const std::u16string& html) {
  // 1.
  if (auto* active = dynamic_cast<QWidget*>(app_.ActiveWindow()); active && active->isMinimized()) {
    active->showNormal();
  }
  raise();
  // 2. The first results after creation are not shown.
  if (skipFirstResults_) {
    skipFirstResults_ = false;
    return;
  }
  // 3. One results message is dropped.
  if (CAppState* state = TheAppState()) {
    auto lock = state->LockSettings();
    if (!state->GetShowNextResults()) {
      state->SetShowNextResults(true);
      return;
    }
  }
  // 4 to 6.
  const std::u16string e = EscapeJsString(html);
  std::u16string script1;
  std::u16string script2;
  if (TheCommandProcessor().GetCurrentView() == u"gram") {
    script1 = u"View.inflectionRetrieved(\"" + e + u"\");";
  } else {
    const bool entries = theLastLookupHadEntries.load();
    const bool found = thePageState.Update([entries](PageStateValues& values) {
      const bool result = entries || values.forceFoundOnce;
      if (result) values.forceFoundOnce = false;
      return result;
    });
    script1 = u"View.translationsRetrieved(\"" + e + (found ? u"\",true);" : u"\",false);");
    const std::u16string s = EscapeJsString(SuggestionsText.Get());
    if (!s.empty()) script2 = u"View.printSuggestions(\"" + s + u"\");";
  }
  // 7. Without a page yet, the page's load end runs them.
  const std::shared_ptr<BrowserHandle> browser = thePageState.RefreshSharedBrowser();
  if (browser && browser->HasMainFrame()) {
    browser->RunScript(std::move(script1));
    if (!script2.empty()) browser->RunScript(std::move(script2));
  } else {
    thePageState.SetPendingScript(1, std::move(script1));
    thePageState.SetPendingScript(2, std::move(script2));
  }
}

void CDefaultWindow::changeEvent(QEvent* event) {
  CCommonWndLogic::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow()) {
    QueueCommand(u"oxdic://activate/");
    if (IsPinned()) {
      SetOpaque();
      update();
    }
  } else {
    OnDeactivated();
  }
}

}  // namespace Lexiscope
