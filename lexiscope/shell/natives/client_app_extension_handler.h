// The real NativeDispatcher: finds a native by name, reads the call's arguments and carries
// the native out on the GUI thread, inside the page's call.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lexiscope/shell/native_bridge.h"

namespace Lexiscope {

class CCommandProcessor;
class NativeHost;
class PageState;

class ClientAppExtensionHandler : public NativeDispatcher {
 public:
  // Queues into processor and works on page; the defaults are the process's own.
  explicit ClientAppExtensionHandler(std::shared_ptr<NativeHost> host);
  ClientAppExtensionHandler(std::shared_ptr<NativeHost> host, CCommandProcessor& processor,
                            PageState& page);

  // Refreshes SharedBrowser, finds the id and runs the native with the current browser's
  // main frame (none without a browser). An unknown name gives nothing. Never throws: a
  // failure gives nothing and an event-log entry.
  NativeResult Execute(std::string_view name, const std::vector<ScriptValue>& args) override;

  // The id of a native's name; -1 for any other name. Cost: O(log 50).
  int IdOf(std::string_view name) const;

 private:
  std::shared_ptr<NativeHost> host_;
  CCommandProcessor& processor_;
  PageState& page_;
  std::map<std::string, int, std::less<>> names_;
};

}  // namespace Lexiscope
