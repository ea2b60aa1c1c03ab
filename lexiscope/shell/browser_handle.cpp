#include "lexiscope/shell/browser_handle.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

namespace Lexiscope {
namespace {

struct Current {
  std::mutex lock;
  std::shared_ptr<BrowserHandle> browser;
  std::shared_ptr<const ClientHandler::ZoomImplementation> zoom;
};

Current& TheCurrent() {
  static Current current;
  return current;
}

}  // namespace

std::shared_ptr<BrowserHandle> ClientHandler::GetBrowser() {
  std::lock_guard guard(TheCurrent().lock);
  return TheCurrent().browser;
}

void ClientHandler::SetBrowser(std::shared_ptr<BrowserHandle> browser) {
  std::shared_ptr<BrowserHandle> previous;
  std::lock_guard guard(TheCurrent().lock);
  previous = std::exchange(TheCurrent().browser, std::move(browser));
}

void ClientHandler::BrowserClosed(const BrowserHandle* browser) {
  std::shared_ptr<BrowserHandle> previous;
  std::lock_guard guard(TheCurrent().lock);
  if (TheCurrent().browser.get() == browser) previous = std::move(TheCurrent().browser);
}

void ClientHandler::SetZoomPercent(const std::shared_ptr<BrowserHandle>& browser,
                                   std::u16string_view percentText) {
  std::shared_ptr<const ZoomImplementation> zoom;
  {
    std::lock_guard guard(TheCurrent().lock);
    zoom = TheCurrent().zoom;
  }
  if (zoom && *zoom) (*zoom)(browser, percentText);
}

void ClientHandler::SetZoomImplementation(ZoomImplementation implementation) {
  auto shared = std::make_shared<const ZoomImplementation>(std::move(implementation));
  std::lock_guard guard(TheCurrent().lock);
  TheCurrent().zoom = std::move(shared);
}

double ZoomDelta(double percent, double previousPercent, int dpi) {
  return (percent - previousPercent) / 5.0 * dpi / 96.0;
}

double ZoomUnitsOfSteps(double steps) {
  constexpr double kLevelFactor = 1.2;
  constexpr double kSmallestSize = 0.25;
  const double size = std::max(1.0 + steps / 4.0, kSmallestSize);
  return 5.0 * std::log(size) / std::log(kLevelFactor);
}

}  // namespace Lexiscope
