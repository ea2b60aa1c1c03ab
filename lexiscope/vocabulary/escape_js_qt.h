// EscapeJsString for QString texts (header-only, QtCore), as the shell holds them.
#pragma once

#include <QString>

#include "lexiscope/vocabulary/escape_js.h"

namespace Lexiscope {

inline QString EscapeJsString(const QString& text) {
  const std::u16string escaped = EscapeJsString(std::u16string_view(
      reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
  return QString::fromUtf16(escaped.data(), static_cast<qsizetype>(escaped.size()));
}

}  // namespace Lexiscope
