// The two browser windows under the name the rest of the shell knows them by.
#pragma once

#include "lexiscope/shell/windows/compact_window.h"
#include "lexiscope/shell/windows/default_window.h"

namespace Lexiscope {

using CBrowserWindow = CCommonWndLogic;

}  // namespace Lexiscope
