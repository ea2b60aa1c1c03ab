#include "lexiscope/engine/window_commands.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/engine/url_decode.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

constexpr int kOk = 0;
constexpr uint32_t kHelpFolderString = 113;
constexpr std::u16string_view kHelpIndex = u"index.html";

bool IsFile(const std::u16string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(Ondrix::Utf16ToUtf8(path)), error);
}

}  // namespace

std::u16string HelpFolder() {
  std::u16string folder;
  if (const CAppState* state = TheAppState()) folder = state->GetProgramFolder();
  std::u16string name;
  if (!ResourceFacility::Instance().LoadStringResource(kHelpFolderString, &name) || name.empty())
    name = u"help/";
  if (name.back() != u'/') name += u'/';
  return folder + name;
}

int OpenHelpTopic(int32_t topic) {
  const std::u16string folder = HelpFolder();
  std::u16string page = folder + std::u16string(kHelpIndex);
  if (topic != 0) {
    const std::u16string own = folder + Ondrix::Utf8ToUtf16(std::to_string(topic)) + u".html";
    if (IsFile(own)) page = own;
  }
  Shell()->OpenDocument(page);
  return kOk;
}

int ChangeInterfaceLanguage() {
  std::vector<std::u16string> args = {u"/re:" + Ondrix::Utf8ToUtf16(std::to_string(getpid()))};
  if (Shell()->HasActiveWindow()) args.emplace_back(u":/dictionary");
  if (!Shell()->StartProgram(std::u16string(kSwitcherProgram), std::move(args))) {
    LogEvent(u"The interface language switcher could not be started");
  }
  return kOk;
}

int StepFont(std::u16string_view step) {
  if (CAppState* state = TheAppState()) {
    auto lock = state->LockSettings();
    const int32_t size = state->GetFontSize();
    if (step == u"larger" && size < kMaxFontSize) state->SetFontSize(size + kFontStep);
    if (step == u"smaller" && size > kMinFontSize) state->SetFontSize(size - kFontStep);
  }
  Shell()->Post(WM_ZOOMCHANGED, nullptr, 0);
  return kOk;
}

int EditAccelerator(std::u16string_view command) {
  // Inside the browser the page handles its own edit keys; only a focus change needs a refresh.
  if (!Shell()->BrowserHasFocus() || command == u"focus") {
    Shell()->Post(WM_REFRESHVIEW, nullptr, 0);
  }
  return kOk;
}

int ShowWelcome() {
  Shell()->Post(WM_MTNOTAPPLICABLE, nullptr, 0);
  Shell()->Post(WM_SHOWRESULTS, NewTextPayload(u""), 0);
  return kOk;
}

int OpenSettingsPage(std::u16string_view profile) {
  Shell()->Post(WM_OPENSETTINGS, NewTextPayload(profile), 0);
  return kOk;
}

void FillWindowSlots(CommandHandlers& handlers) {
  const auto slot = [&handlers](Command command) -> CommandSlot& {
    return handlers[static_cast<size_t>(command)];
  };
  slot(Command::OpenHelp) = [](CCommandProcessor&, const CommandArgs& args) {
    return OpenHelpTopic(args.number);
  };
  slot(Command::ChangeInterfaceLanguage) = [](CCommandProcessor&, const CommandArgs&) {
    return ChangeInterfaceLanguage();
  };
  slot(Command::Font) = [](CCommandProcessor&, const CommandArgs& args) {
    return StepFont(args.segments[0]);
  };
  slot(Command::Copy) = [](CCommandProcessor&, const CommandArgs& args) {
    Shell()->SetClipboardText(UrlDecodeUtf8(args.segments[0]));
    return kOk;
  };
  slot(Command::EditAcc) = [](CCommandProcessor&, const CommandArgs& args) {
    return EditAccelerator(args.segments[0]);
  };
  slot(Command::ShowWelcome) = [](CCommandProcessor&, const CommandArgs&) { return ShowWelcome(); };
  slot(Command::OpenSettings) = [](CCommandProcessor&, const CommandArgs& args) {
    return OpenSettingsPage(args.text);
  };
}

}  // namespace Lexiscope
