#include "lexiscope/shell/lexiscope_app.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/autostart.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_startup.h"
#include "lexiscope/engine/engine_thread.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/engine/translation_history.h"
#include "lexiscope/shell/gui_shell_services.h"
#include "lexiscope/shell/main_frame.h"
#include "lexiscope/shell/message_box.h"
#include "lexiscope/shell/natives/settings_dialog.h"
#include "lexiscope/shell/qt_text.h"
#include "lexiscope/shell/shell_log.h"
#include "lexiscope/shell/startup_steps.h"
#include "platform/locale.h"
#include "platform/sync.h"

namespace Lexiscope {
namespace {

constexpr uint32_t kOleFailedString = 100;
constexpr uint32_t kWindowTitleString = 132;
constexpr uint32_t kNoDocumentString = 61700;
constexpr std::u16string_view kEngineEndedText =
    u"The dictionary engine stopped before it was ready. The program cannot start.";
constexpr auto kEngineWaitSlice = std::chrono::milliseconds(20);

CLexiscopeApp* theApp = nullptr;

// SIGTERM and SIGINT write a byte here; the GUI thread reads it and closes in order.
int theSignalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(theSignalPipe[1], &byte, 1);
}

void InstallSignalHandlers() {
  if (theSignalPipe[0] >= 0 || pipe2(theSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

std::string SizeText(const QWidget& window) {
  return std::to_string(window.width()) + "x" + std::to_string(window.height());
}

// Hiding the active window deactivates its widgets at once, while Qt drops it as the focus
// window only when the window system's focus-out has settled. Shown again before that (a hot
// key right after Escape, a busy event loop), the focus it gets back is no change to Qt: its
// widgets would stay inactive and the page would not have the keyboard.
// Told on the terminal, and in a box when the program has none (started from a menu or at
// logon): without the lock it would run as one more instance each time.
void TellRefusedRuntimeFolder(const std::string& reason, int& argc, char** argv) {
  const std::string text = RefusedRuntimeFolderText(reason);
  std::fprintf(stderr, "%s\n", text.c_str());
  if (isatty(STDERR_FILENO)) return;
  std::unique_ptr<QApplication> application;
  if (!QApplication::instance()) application = std::make_unique<QApplication>(argc, argv);
  ShowMessageBox(nullptr, LoadString(kWindowTitleString), Ondrix::Utf8ToUtf16(text),
                 MessageBoxButtons::Ok, MessageBoxIcon::Warning);
}

void ResumeActivation(QWidget& window) {
  if (QGuiApplication::focusWindow() == window.windowHandle() &&
      QApplication::activeWindow() != &window) {
    QApplication::setActiveWindow(&window);
  }
}

}  // namespace

CLexiscopeApp::CLexiscopeApp(StartupSeams seams) : seams_(std::move(seams)) {
  theApp = this;
  hooks_.beforeApplication = [] {};
  hooks_.initializeBrowser = [] {};
  hooks_.windowCreated = [](CBrowserWindow&) {};
  hooks_.disposeWindow = [](CBrowserWindow& window) { window.deleteLater(); };
  hooks_.shutdownBrowser = [] {};
  hooks_.activateRunningInstance = [] {};
  hooks_.startPipeServer = [] {};
  hooks_.stopPipeServer = [] {};
  hooks_.registerHotKey = [] {};
  hooks_.unregisterHotKey = [] {};
  hooks_.openSettings = [](const std::u16string& profile) {
    ShellLog(u"settings driver " + profile);
    CSettingsDialog::OfProcess().ShowSettingsPage(profile);
  };
}

CLexiscopeApp::~CLexiscopeApp() {
  if (theApp == this) theApp = nullptr;
}

CLexiscopeApp* CLexiscopeApp::Instance() { return theApp; }

int CLexiscopeApp::Run(int& argc, char** argv) {
  const bool started = InitInstance(argc, argv);
  // Without a main frame the event loop would end at once.
  if (started && frame_ && !quitRequested_) QApplication::exec();
  ExitInstance();
  return started || handedOver_ ? 0 : 1;
}

bool CLexiscopeApp::InitInstance(int& argc, char** argv) {
  // The history loads itself, the settings object reads the settings, and the shell's
  // services are in place before anything uses them.
  history_ = std::make_unique<CTranslationHistory>();
  SetTheTranslationHistory(history_.get());
  appState_ = std::make_unique<CAppState>();
  SetTheAppState(appState_.get());
  services_ = std::make_shared<GuiShellServices>(*this);
  SetShellServices(services_);

  // 1. Folders. 2. The machine-translation systems lock is a plain mutex of the engine.
  appState_->InitFolders();
  // 3, 4. One instance per user.
  names_ = MakeInstanceNames(CurrentUserName());
  switch (instanceLock_.Acquire(names_.lock)) {
    case InstanceState::AlreadyExists:
      hooks_.activateRunningInstance();
      handedOver_ = true;
      return false;
    case InstanceState::AccessDenied:
      hooks_.activateRunningInstance();
      return true;
    case InstanceState::FolderRefused:
      TellRefusedRuntimeFolder(instanceLock_.Refusal(), argc, argv);
      return false;
    case InstanceState::First:
      break;
  }
  // Only now: a second start keeps the default SIGTERM, which ends it even while it waits on
  // the running instance.
  InstallSignalHandlers();

  // 5. The command line. 6. The client handler belongs to the embedded browser.
  CCustomCommandLineInfo commandLine;
  commandLine.ParseCommandLine(argc, argv);
  options_ = commandLine.Options();
  startupFlag_ = commandLine.StartupFlag();
  // 7. Started at logon without the setting: end before any event, thread or window exists.
  if (startupFlag_ && !appState_->GetLaunchOnStartUp()) return false;

  // 8. The engine's work and quit flags live in its loop; engine-ready is ours.
  engineReady_ = std::make_unique<Ondrix::ManualResetEvent>();
  // 9. The embedded browser's scheme and switches must exist before QApplication.
  hooks_.beforeApplication();
  if (!QApplication::instance()) application_ = std::make_unique<QApplication>(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    appState_->SetScreenDpi(static_cast<int32_t>(screen->logicalDotsPerInchX()));
  }
  if (theSignalPipe[0] >= 0) {
    auto* notifier = new QSocketNotifier(theSignalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [this] {
      char bytes[16];
      while (read(theSignalPipe[0], bytes, sizeof bytes) > 0) {
      }
      RequestClose();
    });
  }

  // 10. COM on this thread.
  const HRESULT com = seams_.coInitialize ? seams_.coInitialize()
                                          : CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(com)) {
    ShowMessageBox(nullptr, LoadString(kWindowTitleString), LoadString(kOleFailedString));
    return false;
  }

  // 11, 12. The keyboard-language switcher and the user-interface language.
  const std::string programFolder = Ondrix::Utf16ToUtf8(appState_->GetProgramFolder());
  binding_ = LoadGlotter(programFolder);
  uiLanguage_.store(ChosenUiLanguage(GetProductLanguage(binding_)));
  // 13 to 16.
  StoreSwitcherValues(binding_, uiLanguage_.load(), *appState_);
  // 17. The language pack; the built-in texts serve when it cannot be read.
  LoadUiLanguagePack(*appState_, uiLanguage_.load(), ResourceFacility::Instance());

  // 18. The engine thread.
  CCommandProcessor& processor = TheCommandProcessor();
  CommandHandlers handlers;
  FillEngineSlots(handlers);
  processor.SetHandlers(std::move(handlers));
  std::shared_ptr<EngineFactory> factory = seams_.engineFactory;
  if (!factory) factory = std::make_shared<TranslationEngineFactory>();
  engineThread_ = std::make_unique<EngineThread>(
      EngineThreadParts{&TheEngineLoop(), engineReady_.get(), &processor, factory, nullptr});
  engineThread_->Start();

  // 19 to 22. The window title and the main frame.
  windowTitle_ = LoadString(kWindowTitleString);
  if (!CreateMainFrame()) {
    ShowMessageBox(nullptr, windowTitle_, LoadString(kNoDocumentString));
  }
  // 23 to 25.
  GetOSVersionText(*appState_);
  QueueCommand(u"oxdic://updateinternalvars/");
  std::u16string profile;
  if (ReadRegistryStringUserFirst(kSettingsKey, u"DefaultProfile", &profile) == kRegistryOk) {
    appState_->SetCurrentProfile(profile);
  }
  // 26 is evaluated where the first window is chosen. 27, 28.
  hooks_.initializeBrowser();
  // 29. A quit asked for while the engine starts ends the program without its windows.
  if (!StartEngineAndWait()) return quitRequested_;
  // The built-in and the stored profiles may name directions this installation lacks.
  SettleStartProfiles(*appState_, theProfileList.Snapshot());
  // What the settings page shows for the start at login is what the desktop will do, from the
  // first start on (the setting is on by default).
  MatchAutostartEntry(appState_->GetLaunchOnStartUp());
  // 30.
  if (!startupFlag_) OpenFirstWindow();
  // 31.
  hooks_.startPipeServer();
  return true;
}

bool CLexiscopeApp::StartEngineAndWait() {
  // In slices with the events running between them, so that the GUI thread never blocks on
  // the engine, and an engine that ends without getting ready, or a SIGTERM, ends the wait.
  ShellLog(u"engine starting");
  int status = 0;
  EngineStart start = EngineStart::Pending;
  while (start == EngineStart::Pending && !quitRequested_) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, kEngineWaitSlice.count());
    start = engineThread_->WaitForEngineStart(kEngineWaitSlice, &status);
  }
  if (start == EngineStart::Ready) {
    ShellLog(u"engine ready");
    return true;
  }
  if (start == EngineStart::Pending) {
    ShellLog(u"quit while the engine was starting");
    return false;
  }
  ReportErrorEvent(u"The engine thread ended before the engine was ready (status " +
                   Ondrix::Utf8ToUtf16(std::to_string(status)) + u")");
  ShowMessageBox(nullptr, windowTitle_, std::u16string(kEngineEndedText));
  return false;
}

void CLexiscopeApp::OpenFirstWindow() {
  const WindowChoice choice = EvaluateOptions(options_);
  if (choice.showPrevious) {
    OpenPreviousView();
  } else if (choice.wantDefault) {
    ShowDefaultWindow();
  } else if (choice.wantCompact) {
    ShowCompactWindow();
  }
}

void CLexiscopeApp::OpenPreviousView() {
  if (TheAppState() && TheAppState()->GetActiveView() == u"compact") {
    ShowCompactWindow();
  } else {
    ShowDefaultWindow();
  }
}

int CLexiscopeApp::ExitInstance() {
  if (services_) services_->BeginShutdown();
  // 1. The settings.
  if (appState_) appState_->Save();
  // 2. The engine thread (it gives up outstanding web requests itself).
  if (engineThread_) {
    engineThread_->Stop();
    engineThread_.reset();
  }
  engineReady_.reset();
  // 3. The pipe server and its connection threads, before the browser goes.
  hooks_.stopPipeServer();
  // 4. The switcher binding; the library stays loaded.
  binding_ = GlotterBinding();
  // 5. Windows, then views and pages, then the profile, all before QApplication ends.
  CloseBrowserWindows();
  if (QCoreApplication::instance()) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  delete defaultWindow_.data();
  delete compactWindow_.data();
  hooks_.shutdownBrowser();
  if (services_) services_->SetFrame(nullptr);
  SetActiveWindow(nullptr);
  frame_.reset();
  application_.reset();
  // 6. The history, last; it honours SaveHistory itself.
  if (history_) history_->Save();
  SetTheTranslationHistory(nullptr);
  if (services_) SetShellServices(nullptr);
  if (appState_) SetTheAppState(nullptr);
  return 0;
}

void CLexiscopeApp::RequestClose() {
  if (frame_) frame_->OnClose();
  QuitEventLoop();
}

void CLexiscopeApp::QuitEventLoop() {
  quitRequested_ = true;
  QCoreApplication::exit(0);
}

bool CLexiscopeApp::CreateMainFrame() {
  if (!frame_) {
    frame_ = std::make_unique<CMainFrame>(*this);
    if (services_) services_->SetFrame(frame_.get());
    frame_->Create();
  }
  SetActiveWindow(frame_.get());
  return frame_ != nullptr;
}

template <class Window>
void CLexiscopeApp::ShowBrowserWindow(QPointer<Window>& window, CBrowserWindow* other) {
  if (other) other->close();
  if (window) {
    if (hooks_.windowShownAgain) hooks_.windowShownAgain(*window);
    window->show();
    window->raise();
    window->activateWindow();
    ResumeActivation(*window);
  } else {
    window = new Window(*this);
    window->setWindowTitle(ToQString(windowTitle_));
    window->Create();
    window->activateWindow();
  }
  SetActiveWindow(window.data());
  ShellLog("window shown " + std::string(window->ViewName()) + " " + SizeText(*window) + " " +
           window->windowTitle().toStdString());
}

void CLexiscopeApp::ShowDefaultWindow() {
  ShowBrowserWindow(defaultWindow_, compactWindow_.data());
}

void CLexiscopeApp::ShowCompactWindow() {
  ShowBrowserWindow(compactWindow_, defaultWindow_.data());
}

void CLexiscopeApp::CloseBrowserWindows() {
  if (compactWindow_) compactWindow_->close();
  if (defaultWindow_) defaultWindow_->close();
}

void CLexiscopeApp::OnBrowserWindowClosed(CBrowserWindow& window) {
  ShellLog("window closed " + std::string(window.ViewName()) + " " + SizeText(window));
  // The window is deleted later; from now on it no longer counts as open.
  if (defaultWindow_ == &window) defaultWindow_.clear();
  if (compactWindow_ == &window) compactWindow_.clear();
  if (activeWindow_ == &window) SetActiveWindow(frame_.get());
}

void CLexiscopeApp::OnBrowserWindowHidden(CBrowserWindow& window) {
  if (activeWindow_ == &window) SetActiveWindow(frame_.get());
}

CBrowserWindow* CLexiscopeApp::DefaultWindow() const { return defaultWindow_.data(); }
CBrowserWindow* CLexiscopeApp::CompactWindow() const { return compactWindow_.data(); }

CBrowserWindow* CLexiscopeApp::ActiveBrowserWindow() const {
  switch (GetActiveViewKind()) {
    case kCompactView:
      return CompactWindow();
    case kDefaultView:
      return DefaultWindow();
    default:
      return nullptr;
  }
}

void CLexiscopeApp::SetActiveWindow(AppMessageHandler* window) {
  activeWindow_ = window;
  int kind = kNoActiveView;
  uint64_t windowId = 0;
  if (window && compactWindow_ &&
      window == static_cast<AppMessageHandler*>(compactWindow_.data())) {
    kind = kCompactView;
    windowId = compactWindow_->winId();
  } else if (window && defaultWindow_ &&
             window == static_cast<AppMessageHandler*>(defaultWindow_.data())) {
    kind = kDefaultView;
    windowId = defaultWindow_->winId();
  }
  activeWindowId_.store(windowId);
  activeViewKind_.store(kind);
  hasActiveWindow_.store(window != nullptr);
}

void CLexiscopeApp::QueueCommand(std::u16string_view command) {
  TheCommandProcessor().QueueCommand(command);
}

}  // namespace Lexiscope
