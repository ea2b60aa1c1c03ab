// The shell's side of the settings page: it loads the page and asks the engine thread for the
// page's HTML, which comes back through DeliverSettingsHtml. The GUI thread never waits for
// the engine; the engine's objects are reached only through queued commands.
#pragma once

#include <string>
#include <string_view>

namespace Lexiscope {

class CCommandProcessor;
class PageState;

class CSettingsDialog {
 public:
  CSettingsDialog(CCommandProcessor& processor, PageState& page)
      : processor_(processor), page_(page) {}
  // The process's own processor and page state.
  static CSettingsDialog OfProcess();

  // WM_APP+12: loads the settings page in the current browser; "" and "default" show the
  // general settings, any other text that profile's dictionaries once the page has loaded.
  void ShowSettingsPage(std::u16string_view profile);
  // Queue "settingshtml/general/" and "settingshtml/dict/<profile>/".
  void InjectSettingsHtml();
  void InjectDictionarySettingsHtml(std::u16string_view profile);
  // Queues "changedictionarystate/<id>/enable|disable/<profile>/".
  void ChangeDictionaryState(std::u16string_view profile, std::u16string_view id, bool enabled);
  // The engine's answer, on the GUI thread: runs the page's injection, which the page keeps
  // until the settings page has loaded.
  void DeliverSettingsHtml(std::u16string_view kind, std::u16string_view html);

 private:
  void Queue(std::u16string command);

  CCommandProcessor& processor_;
  PageState& page_;
};

}  // namespace Lexiscope
