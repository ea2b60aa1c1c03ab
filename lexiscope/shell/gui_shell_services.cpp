#include "lexiscope/shell/gui_shell_services.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <cstdlib>

#include "common/log_text.h"
#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/shell/browser_handle.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/main_frame.h"
#include "lexiscope/shell/main_frame_post.h"
#include "lexiscope/shell/message_box.h"
#include "lexiscope/shell/natives/desktop_opener.h"
#include "lexiscope/shell/natives/native_call.h"
#include "lexiscope/shell/natives/settings_dialog.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/qt_text.h"
#include "lexiscope/shell/qt_translations.h"
#include "lexiscope/shell/shell_log.h"
#include "lexiscope/vocabulary/url_segment.h"
#include "platform/locale.h"
#include "platform/paths.h"

namespace Lexiscope {

struct GuiShellServices::DialogWait {
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
  std::optional<std::u16string> answer;

  // The first answer counts.
  void Finish(std::optional<std::u16string> value) {
    std::lock_guard guard(lock);
    if (finished) return;
    answer = std::move(value);
    finished = true;
    done.notify_all();
  }
  bool Finished() {
    std::lock_guard guard(lock);
    return finished;
  }
};

QStringList ToNameFilters(std::u16string_view filters) {
  QStringList result;
  const QStringList parts = ToQString(filters).split(u'\n');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) break;
    QString pattern = parts[i + 1];
    pattern.replace(u';', u' ');
    result << parts[i] + QStringLiteral(" (") + pattern + u')';
  }
  return result;
}

GuiShellServices::GuiShellServices(CLexiscopeApp& app) : app_(app) {}

void GuiShellServices::SetFrame(CMainFrame* frame) {
  std::lock_guard guard(lock_);
  frame_ = frame;
}

void GuiShellServices::BeginShutdown() {
  std::list<std::shared_ptr<DialogWait>> waits;
  {
    std::lock_guard guard(lock_);
    shuttingDown_ = true;
    waits.swap(waits_);
  }
  for (auto& wait : waits) wait->Finish(std::nullopt);
}

bool GuiShellServices::PostTask(std::function<void()> task) {
  std::lock_guard guard(lock_);
  if (!frame_) return false;
  frame_->PostTask(std::move(task));
  return true;
}

void GuiShellServices::Post(UINT message, std::unique_ptr<PostedPayload> payload, LPARAM lParam) {
  // The frame's receiver queues it behind the tasks posted before it.
  std::lock_guard guard(lock_);
  PostToMainFrame(message, std::move(payload), lParam);
}

void GuiShellServices::RunPageScript(std::u16string script) {
  PostTask([script = std::move(script)]() mutable {
    std::shared_ptr<BrowserHandle> browser = thePageState.RefreshSharedBrowser();
    if (browser && browser->HasMainFrame()) browser->RunScript(std::move(script));
  });
}

bool GuiShellServices::HasBrowser() { return ClientHandler::GetBrowser() != nullptr; }

int GuiShellServices::ActiveViewKind() { return app_.GetActiveViewKind(); }

bool GuiShellServices::HasActiveWindow() { return app_.HasActiveWindow(); }

void GuiShellServices::ShowCompactWindow() {
  PostTask([this] { app_.ShowCompactWindow(); });
}

void GuiShellServices::FocusBrowser() {
  PostTask([this] {
    if (QWidget* window = app_.ActiveBrowserWindow()) {
      window->activateWindow();
      window->setFocus();
    }
  });
}

void GuiShellServices::SetWaitCursor(bool wait) {
  PostTask([this, wait] {
    if (wait) {
      ++waitCursorDepth_;
      QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (waitCursorDepth_ > 0) {
      --waitCursorDepth_;
      QApplication::restoreOverrideCursor();
    }
  });
}

void GuiShellServices::InvalidateActiveWindow() {
  PostTask([this] {
    if (QWidget* window = app_.ActiveBrowserWindow()) window->update();
  });
}

void GuiShellServices::ApplyZoomPercent(std::u16string percentText) {
  PostTask([text = std::move(percentText)] {
    ClientHandler::SetZoomPercent(ClientHandler::GetBrowser(), text);
  });
}

void GuiShellServices::SetClipboardText(std::u16string text) {
  PostTask([text = std::move(text)] { QGuiApplication::clipboard()->setText(ToQString(text)); });
}

std::optional<std::u16string> GuiShellServices::RunFileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(app_.ActiveBrowserWindow(), ToQString(request.title),
                     ToQString(request.folder));
  dialog.setAcceptMode(request.kind == FileDialogKind::Save ? QFileDialog::AcceptSave
                                                            : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.kind == FileDialogKind::Save ? QFileDialog::AnyFile
                                                          : QFileDialog::ExistingFile);
  const QStringList filters = ToNameFilters(request.filters);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!request.defaultExt.empty()) dialog.setDefaultSuffix(ToQString(request.defaultExt));
  if (!request.fileName.empty()) dialog.selectFile(ToQString(request.fileName));
  ApplyOwnButtonTexts(dialog, request.kind == FileDialogKind::Save);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return FromQString(dialog.selectedFiles().front());
}

std::optional<std::u16string> GuiShellServices::ShowFileDialog(const FileDialogRequest& request) {
  std::optional<std::u16string> answer;
  if (const char* preset = std::getenv("ONDRIX_FILEDIALOG_ANSWER")) {
    if (std::string_view(preset) != "cancel") answer = Ondrix::Utf8ToUtf16(preset);
  } else if (QThread::currentThread() == qApp->thread()) {
    answer = RunFileDialog(request);
  } else {
    auto wait = std::make_shared<DialogWait>();
    {
      std::lock_guard guard(lock_);
      if (shuttingDown_ || !frame_) return std::nullopt;
      waits_.push_back(wait);
      frame_->PostTask([this, wait, request] {
        if (!wait->Finished()) wait->Finish(RunFileDialog(request));
      });
    }
    {
      std::unique_lock guard(wait->lock);
      wait->done.wait(guard, [&] { return wait->finished; });
      answer = wait->answer;
    }
    std::lock_guard guard(lock_);
    waits_.remove(wait);
  }
  ShellLog(u"file dialog\t" + (answer ? *answer : std::u16string(u"cancel")));
  return answer;
}

bool GuiShellServices::OpenUrl(std::u16string url) {
  if (!StartsWithNoCase(url, u"http://") && !StartsWithNoCase(url, u"https://") &&
      !StartsWithNoCase(url, u"mailto:")) {
    LogEvent(u"Address not opened: " + url);
    return false;
  }
  return OpenWithDesktop(url);
}

bool GuiShellServices::OpenDocument(std::u16string path) {
  // Only an absolute path, so that the argument can never read as an option.
  if (path.empty() || path.front() != u'/') {
    LogEvent(u"Document not opened: " + path);
    return false;
  }
  return OpenWithDesktop(path);
}

bool GuiShellServices::OpenWithDesktop(const std::u16string& target) {
  // Told without holding up the caller, which may be the engine; an opener that fails after
  // the program has begun to end tells nobody.
  std::weak_ptr<GuiShellServices> self = weak_from_this();
  const auto tell = [self](int status) {
    if (std::shared_ptr<GuiShellServices> services = self.lock()) {
      services->PostTask([services, status] {
        const OpenerFailureBox box = OpenerFailureTexts(status);
        ShowMessageBox(services->app_.ActiveBrowserWindow(), box.caption, box.text,
                       MessageBoxButtons::Ok, MessageBoxIcon::Warning);
      });
    }
  };
  const int started = OpenLogged(target, tell);
  if (started != 0) tell(started);
  return started == 0;
}

bool StartSiblingProgram(const std::u16string& folder, const std::u16string& name,
                         const std::vector<std::u16string>& args) {
  if (!Ondrix::IsBareFileName(name) || folder.empty()) {
    LogEvent(u"Program not started: " + name);
    return false;
  }
  const std::u16string program = folder + name;
  QStringList arguments;
  for (const std::u16string& arg : args) arguments << ToQString(arg);
  if (!QProcess::startDetached(ToQString(program), arguments, ToQString(folder))) {
    LogEvent(u"Program not started: " + program);
    return false;
  }
  return true;
}

bool GuiShellServices::StartProgram(std::u16string name, std::vector<std::u16string> args) {
  return StartSiblingProgram(TheAppState()->GetProgramFolder(), name, args);
}

LCID GuiShellServices::UiLanguage() { return app_.UiLanguage(); }

std::u16string GuiShellServices::GlotterConfigString(std::u16string_view key, int index) {
  return GetGlotterConfigString(app_.Binding(), Ondrix::Utf16ToUtf8(key), index);
}

std::u16string GuiShellServices::CurrentPageText() { return thePageState.CurrentPageText(); }

void GuiShellServices::SetCurrentPageText(std::u16string text) {
  thePageState.SetCurrentPageText(std::move(text));
}

void GuiShellServices::DeliverSettingsHtml(std::u16string kind, std::u16string html) {
  ShellLog(u"settings html " + kind + u" " + std::u16string(LogExcerpt(html)));
  PostTask([kind = std::move(kind), html = std::move(html)] {
    CSettingsDialog::OfProcess().DeliverSettingsHtml(kind, html);
  });
}

}  // namespace Lexiscope
