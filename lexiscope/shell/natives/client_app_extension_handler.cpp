#include "lexiscope/shell/natives/client_app_extension_handler.h"

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/shell/browser_handle.h"
#include "lexiscope/shell/natives/native_host.h"
#include "lexiscope/shell/natives/natives.h"
#include "lexiscope/shell/page_state.h"

namespace Lexiscope {

ClientAppExtensionHandler::ClientAppExtensionHandler(std::shared_ptr<NativeHost> host)
    : ClientAppExtensionHandler(std::move(host), TheCommandProcessor(), thePageState) {}

ClientAppExtensionHandler::ClientAppExtensionHandler(std::shared_ptr<NativeHost> host,
                                                     CCommandProcessor& processor, PageState& page)
    : host_(host ? std::move(host) : std::make_shared<NativeHost>()),
      processor_(processor),
      page_(page) {
  for (const NativeEntry& entry : kNativeTable) names_.emplace(entry.name, entry.id);
}

int ClientAppExtensionHandler::IdOf(std::string_view name) const {
  auto found = names_.find(name);
  return found == names_.end() ? -1 : found->second;
}

NativeResult ClientAppExtensionHandler::Execute(std::string_view name,
                                                const std::vector<ScriptValue>& args) {
  try {
    page_.RefreshSharedBrowser();
    // The frame comes from a second look at the current browser, as the shared one may be
    // replaced by another thread meanwhile.
    const std::shared_ptr<BrowserHandle> browser = ClientHandler::GetBrowser();
    BrowserHandle* frame = browser && browser->HasMainFrame() ? browser.get() : nullptr;
    const int id = IdOf(name);
    if (id < 0 || id >= static_cast<int>(kNativeCount)) return {};
    const NativeHandler handler = kNativeTable[static_cast<size_t>(id)].handler;
    if (!handler) return {};
    NativeCall call(args, frame, *host_, processor_, page_, TheAppState());
    return handler(call);
  } catch (...) {
    LogEvent(u"A native call failed");
    return {};
  }
}

}  // namespace Lexiscope
