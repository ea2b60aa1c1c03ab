// The tray icon's pieces that need no tray: the icons we draw, the tooltip and the menu.
#pragma once

#include <QIcon>
#include <QMenu>
#include <functional>
#include <string>
#include <vector>

#include "lexiscope/engine/resource_facility.h"

namespace Lexiscope {

// Menu and icon ids of the program's resources.
constexpr uint32_t kTrayMenuId = 310;
constexpr int kTrayIconId = 355;
constexpr int kMenuIconId = 128;
constexpr uint32_t kRemovedTrayItem = 32820;
constexpr size_t kMaxTrayTipLength = 127;

// Icon 355 (the tray) or 128 (the menu items), drawn at size × size pixels.
QIcon DrawProgramIcon(int id, int size);
// 16 pixels below 120 DPI, 24 otherwise.
int TrayIconSize(int dpi);

// String 116 with every "%" replaced by the product name, cut to 127 characters.
std::u16string TrayToolTip(const std::u16string& tipTemplate, const std::u16string& productName);

// Rebuilds the menu from menu 310's items: 32820 left out, 32771 and 32900 with icon 128,
// 32821 checked exactly when launchOnStartUp. Each item's data is its id; a triggered item
// calls onCommand with it.
void FillTrayMenu(QMenu& menu, const std::vector<MenuItem>& items, bool launchOnStartUp,
                  const std::function<void(int)>& onCommand);

}  // namespace Lexiscope
