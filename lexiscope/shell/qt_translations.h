// Qt's own texts (the file dialog, the message boxes' buttons) in the interface language.
#pragma once

#include <QString>

#include "platform/wintypes.h"

class QFileDialog;
class QMessageBox;

namespace Lexiscope {

// Installs Qt's catalogues of the interface language into the application, where the system
// has them ("qtbase_<ll>", else the older whole "qt_<ll>"). False when none was found.
bool InstallQtTranslations(LCID language);

// The short locale name ("lv") of an interface language; empty for English and unknown ones.
QString QtLocaleName(LCID language);

// The buttons of our dialogs with the program's own texts, which every interface language has
// even where Qt's catalogue lacks them.
void ApplyOwnButtonTexts(QMessageBox& box);
void ApplyOwnButtonTexts(QFileDialog& dialog, bool save);

}  // namespace Lexiscope
