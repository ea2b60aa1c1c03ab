#include "lexiscope/shell/qt_translations.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <cstdint>

#include "lexiscope/shell/qt_text.h"
#include "lexiscope/shell/startup_steps.h"

namespace Lexiscope {
namespace {

// The program's own button texts (shell-strings.txt and the language packs).
constexpr uint32_t kYesString = 160;
constexpr uint32_t kNoString = 161;
constexpr uint32_t kSaveString = 162;
constexpr uint32_t kOpenString = 163;
constexpr uint32_t kCancelString = 164;

void SetButtonText(QMessageBox& box, QMessageBox::StandardButton which, uint32_t id) {
  QAbstractButton* button = box.button(which);
  const std::u16string text = LoadString(id);
  if (button && !text.empty()) button->setText(ToQString(text));
}

}  // namespace

QString QtLocaleName(LCID language) {
  switch (language) {
    case 1062:
      return QStringLiteral("lv");
    case 1063:
      return QStringLiteral("lt");
    default:
      return {};
  }
}

bool InstallQtTranslations(LCID language) {
  const QString name = QtLocaleName(language);
  if (name.isEmpty() || !QCoreApplication::instance()) return false;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* catalogue : {"qtbase_", "qt_"}) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLatin1String(catalogue) + name, folder) &&
        QCoreApplication::installTranslator(translator))
      return true;
    delete translator;
  }
  return false;
}

void ApplyOwnButtonTexts(QMessageBox& box) {
  SetButtonText(box, QMessageBox::Yes, kYesString);
  SetButtonText(box, QMessageBox::No, kNoString);
}

void ApplyOwnButtonTexts(QFileDialog& dialog, bool save) {
  const std::u16string accept = LoadString(save ? kSaveString : kOpenString);
  const std::u16string reject = LoadString(kCancelString);
  if (!accept.empty()) dialog.setLabelText(QFileDialog::Accept, ToQString(accept));
  if (!reject.empty()) dialog.setLabelText(QFileDialog::Reject, ToQString(reject));
}

}  // namespace Lexiscope
