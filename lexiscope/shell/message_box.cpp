#include "lexiscope/shell/message_box.h"

#include <QMessageBox>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "lexiscope/shell/qt_text.h"
#include "lexiscope/shell/qt_translations.h"
#include "lexiscope/shell/shell_log.h"

namespace Lexiscope {
namespace {

std::optional<MessageBoxAnswer> PresetAnswer() {
  const char* value = std::getenv("ONDRIX_MESSAGEBOX_ANSWER");
  if (!value) return std::nullopt;
  const std::string_view answer(value);
  if (answer == "yes") return MessageBoxAnswer::Yes;
  if (answer == "no") return MessageBoxAnswer::No;
  if (answer == "ok") return MessageBoxAnswer::Ok;
  return std::nullopt;
}

std::u16string_view AnswerName(MessageBoxAnswer answer) {
  switch (answer) {
    case MessageBoxAnswer::Yes:
      return u"yes";
    case MessageBoxAnswer::No:
      return u"no";
    case MessageBoxAnswer::Ok:
      break;
  }
  return u"ok";
}

}  // namespace

MessageBoxAnswer ShowMessageBox(QWidget* parent, const std::u16string& caption,
                                const std::u16string& text, MessageBoxButtons buttons,
                                MessageBoxIcon icon) {
  MessageBoxAnswer answer = MessageBoxAnswer::Ok;
  if (std::optional<MessageBoxAnswer> preset = PresetAnswer()) {
    answer = *preset;
  } else if (icon == MessageBoxIcon::Warning || buttons == MessageBoxButtons::YesNo) {
    QMessageBox box(
        icon == MessageBoxIcon::Warning ? QMessageBox::Warning : QMessageBox::Question,
        ToQString(caption), ToQString(text),
        buttons == MessageBoxButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        parent);
    ApplyOwnButtonTexts(box);
    if (buttons == MessageBoxButtons::YesNo) {
      if (icon == MessageBoxIcon::Warning) box.setDefaultButton(QMessageBox::No);
      answer = box.exec() == QMessageBox::Yes ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
    } else {
      box.exec();
    }
  } else {
    QMessageBox::information(parent, ToQString(caption), ToQString(text));
  }
  ShellLog(u"message box\t" + caption + u"\t" + text + u"\t" + std::u16string(AnswerName(answer)));
  return answer;
}

}  // namespace Lexiscope
