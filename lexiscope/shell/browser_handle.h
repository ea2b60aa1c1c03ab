// The handle through which the shell and the engine layer reach the page of the current
// browser, and the process-wide place that holds the current one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Lexiscope {

// One embedded browser. Every method may be called from any thread and never blocks the
// caller: scripts and navigations are carried out on the GUI thread, in call order per
// calling thread, in the main frame of the browser's page, and are dropped once that page is
// gone.
class BrowserHandle {
 public:
  virtual ~BrowserHandle() = default;

  virtual void RunScript(std::u16string script) = 0;
  virtual void Navigate(std::u16string address) = 0;
  // The last known main-frame address (a copy the GUI thread keeps current).
  virtual std::u16string MainFrameUrl() const = 0;
  virtual bool HasMainFrame() const = 0;
  // Adds delta to the browser's zoom level, on the GUI thread.
  virtual void ApplyZoomDelta(double delta) = 0;
};

// The browser client's process-wide services.
class ClientHandler {
 public:
  // The current browser, empty when no browser window is open. Any thread.
  static std::shared_ptr<BrowserHandle> GetBrowser();
  // Called by the browser client when a browser is created (it becomes the current one) and
  // when one closes (the current one is emptied only when it is the closing one). Tests
  // install a fake handle the same way.
  static void SetBrowser(std::shared_ptr<BrowserHandle> browser);
  static void BrowserClosed(const BrowserHandle* browser);

  // Changes the browser's zoom to the percentage given as decimal text, by
  // ZoomDelta(percentage, previous, DPI) from the previously applied percentage. Carried out
  // by the installed implementation (the browser client, which knows the DPI and records the
  // previous percentage in the settings); without one the call does nothing.
  static void SetZoomPercent(const std::shared_ptr<BrowserHandle>& browser,
                             std::u16string_view percentText);
  using ZoomImplementation =
      std::function<void(const std::shared_ptr<BrowserHandle>&, std::u16string_view)>;
  static void SetZoomImplementation(ZoomImplementation implementation);
};

// The zoom-level change that takes the page from previousPercent to percent at a screen of
// dpi: (percent - previousPercent) / 5 * dpi / 96.
double ZoomDelta(double percent, double previousPercent, int dpi);

// The zoom setting counts the text-size control's steps of 25% from 100% (-2 is 50%, 2 is
// 150%). A zoom level l shows the page at 1.2^l, so a setting of s steps is 5 * log1.2(1 + s/4)
// in the fifths of a level that ZoomDelta works in; the size never goes below a quarter.
double ZoomUnitsOfSteps(double steps);

}  // namespace Lexiscope
