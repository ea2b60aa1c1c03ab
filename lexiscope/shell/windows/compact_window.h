// The small quick-view window: the compact page with the translation of the current
// selection; it can be dragged by its client area.
#pragma once

#include <QPoint>

#include "lexiscope/shell/windows/common_wnd_logic.h"

namespace Lexiscope {

class CCompactWindow : public CCommonWndLogic {
 public:
  explicit CCompactWindow(CLexiscopeApp& app);

  bool Dragging() const { return dragging_; }

 protected:
  std::u16string TakePageAddress() override;
  void CreationTail() override;
  void OnResults(const std::u16string& html) override;
  // Shown again by the hot key at once, with its page, as after Escape.
  bool HidesOnUserClose() const override { return true; }
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  bool dragging_ = false;
  QPoint pressPoint_;
};

}  // namespace Lexiscope
