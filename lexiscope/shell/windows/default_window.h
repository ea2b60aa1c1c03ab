// The full dictionary window: the welcome or the full dictionary page of the default view,
// through which lookup results, word forms and suggestions reach that page.
#pragma once

#include "lexiscope/shell/windows/common_wnd_logic.h"

namespace Lexiscope {

// Window command ids of the default window.
constexpr int ID_DEFAULT_CLOSE = 104;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;

class CDefaultWindow : public CCommonWndLogic {
 public:
  explicit CDefaultWindow(CLexiscopeApp& app);

  void OnCommand(int id) override;

 protected:
  void AfterShow() override;
  std::u16string TakePageAddress() override;
  void CreationTail() override;
  void OnResults(const std::u16string& html) override;
  // The hot key and the tray show it again at once, with its page, as the compact window.
  bool HidesOnUserClose() const override { return true; }
  void changeEvent(QEvent* event) override;
};

}  // namespace Lexiscope
