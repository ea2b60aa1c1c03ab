// The shell's one way to show a message box. With ONDRIX_MESSAGEBOX_ANSWER=yes|no|ok every box
// is answered at once without being shown; each box is written to the shell log.
#pragma once

#include <string>

class QWidget;

namespace Lexiscope {

enum class MessageBoxButtons { Ok, YesNo };
enum class MessageBoxAnswer { Ok, Yes, No };
// A warning box with Yes and No has No as its default button.
enum class MessageBoxIcon { Information, Warning };

MessageBoxAnswer ShowMessageBox(QWidget* parent, const std::u16string& caption,
                                const std::u16string& text,
                                MessageBoxButtons buttons = MessageBoxButtons::Ok,
                                MessageBoxIcon icon = MessageBoxIcon::Information);

}  // namespace Lexiscope
