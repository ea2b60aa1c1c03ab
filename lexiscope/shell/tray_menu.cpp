#include "lexiscope/shell/tray_menu.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "lexiscope/shell/qt_text.h"

namespace Lexiscope {
namespace {

constexpr int kHighDpi = 120;
constexpr int kSmallIcon = 16;
constexpr int kLargeIcon = 24;
constexpr uint32_t kShowDictionary = 32771;
constexpr uint32_t kShowQuickView = 32900;
constexpr uint32_t kToggleLaunchOnStart = 32821;

}  // namespace

QIcon DrawProgramIcon(int id, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
  if (id == kTrayIconId) {
    // A blue page with a white "O".
    painter.setBrush(QColor(0x1f, 0x5f, 0xaf));
    painter.setPen(QPen(QColor(0x10, 0x3a, 0x70), 1));
    painter.drawRoundedRect(box, size / 5.0, size / 5.0);
    painter.setPen(QPen(Qt::white, size / 8.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(box.adjusted(size / 4.0, size / 4.0, -size / 4.0, -size / 4.0));
  } else {
    // An open book.
    QPainterPath left;
    left.moveTo(size / 2.0, size * 0.25);
    left.lineTo(size * 0.08, size * 0.15);
    left.lineTo(size * 0.08, size * 0.85);
    left.lineTo(size / 2.0, size * 0.95);
    left.closeSubpath();
    painter.setPen(QPen(QColor(0x10, 0x3a, 0x70), 1));
    painter.setBrush(QColor(0x1f, 0x5f, 0xaf));
    painter.drawPath(left);
    painter.drawPath(QTransform(-1, 0, 0, 1, size, 0).map(left));
  }
  return QIcon(pixmap);
}

int TrayIconSize(int dpi) { return dpi < kHighDpi ? kSmallIcon : kLargeIcon; }

std::u16string TrayToolTip(const std::u16string& tipTemplate, const std::u16string& productName) {
  std::u16string tip;
  for (char16_t c : tipTemplate) {
    if (c == u'%') {
      tip += productName;
    } else {
      tip += c;
    }
  }
  if (tip.size() > kMaxTrayTipLength) {
    // Never half a surrogate pair.
    const bool splitsPair =
        tip[kMaxTrayTipLength - 1] >= 0xD800 && tip[kMaxTrayTipLength - 1] <= 0xDBFF;
    tip.resize(splitsPair ? kMaxTrayTipLength - 1 : kMaxTrayTipLength);
  }
  return tip;
}

void FillTrayMenu(QMenu& menu, const std::vector<MenuItem>& items, bool launchOnStartUp,
                  const std::function<void(int)>& onCommand) {
  menu.clear();
  const QIcon itemIcon = DrawProgramIcon(kMenuIconId, kSmallIcon);
  for (const MenuItem& item : items) {
    if (item.separator) {
      menu.addSeparator();
      continue;
    }
    if (item.id == kRemovedTrayItem) continue;
    QAction* action = menu.addAction(ToQString(item.text));
    action->setData(static_cast<int>(item.id));
    if (item.id == kShowDictionary || item.id == kShowQuickView) action->setIcon(itemIcon);
    if (item.id == kToggleLaunchOnStart) {
      action->setCheckable(true);
      action->setChecked(launchOnStartUp);
    }
    const int id = static_cast<int>(item.id);
    QObject::connect(action, &QAction::triggered, &menu, [onCommand, id] { onCommand(id); });
  }
}

}  // namespace Lexiscope
