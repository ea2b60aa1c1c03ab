// The external-resource natives: web links, the suite's sibling programs and its updater, and
// the downloads of templates and documents. Nothing here runs a shell: programs start by their
// fixed names with argument vectors, and documents open through the desktop's opener.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/engine/window_commands.h"
#include "lexiscope/shell/natives/desktop_opener.h"
#include "lexiscope/shell/natives/download_names.h"
#include "lexiscope/shell/natives/link_address.h"
#include "lexiscope/shell/natives/native_host.h"
#include "lexiscope/shell/natives/natives.h"
#include "lexiscope/vocabulary/url_segment.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/paths.h"

namespace Lexiscope {
namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kDaymark = u"daymark";
constexpr std::u16string_view kSayvo = u"sayvo";
constexpr std::u16string_view kPennon = u"pennon32";
constexpr std::u16string_view kUpkeeper = u"upkeeper";
constexpr int kMaxNumberedNames = 1000;
constexpr size_t kLoggedLinkLength = 300;

// The failure codes of the download box, as the opener's results map onto them.
enum class Failure { OutOfMemory, FileNotFound, PathNotFound, NoApplication, Network };
enum class Column { Template, Document };

struct BoxTexts {
  Failure failure;
  // Latvian, English, Lithuanian; the document column's when it differs, else empty.
  std::array<std::u16string_view, 3> templateTexts;
  std::array<std::u16string_view, 3> documentTexts;
};

constexpr std::array<std::u16string_view, 3> kBoxCaptions = {u"Lejupielādējot failu, radās kļūda",
                                                             u"Error occured during file download",
                                                             u"Atsiunčiant failą įvyko klaida"};

constexpr std::array<BoxTexts, 5> kBoxTexts = {{
    {Failure::OutOfMemory,
     {u"Nepietiek atmiņas vai resursu, lai veiktu šo darbību.",
      u"The operating system is out of memory or resources.",
      u"Operacinei sistemai nepakanka atminties arba išteklių."},
     {u"", u"Not enough memory or resources to perform this action.",
      u"Nepakanka atminties ir išteklių šiam veiksmui atlikti."}},
    {Failure::FileNotFound,
     {u"Norādītais fails nav atrasts.", u"The specified file was not found.",
      u"Nurodytas failas nerastas."},
     {u"", u"The specified file not found.", u""}},
    {Failure::PathNotFound,
     {u"Norādītais ceļš nav atrasts.", u"The specified path was not found.",
      u"Nurodytas kelias nerastas."},
     {u"", u"The specified path not found.", u""}},
    {Failure::NoApplication,
     {u"Nav programmas, ar ko atvērt .dot formāta failu.",
      u"There is no application to open .dot file.",
      u"Nėra programos, tinkamos .dot failui atidaryti."},
     {u"Nav programmas, ar ko atvērt .docx formāta failu.",
      u"There is no application to open .docx file.",
      u"Nėra programos, tinkamos .docx failui atidaryti."}},
    {Failure::Network,
     {u"Lūdzu, pārbaudiet tīkla savienojumu.", u"Please check your network connection!",
      u"Patikrink tinklo ryšį!"},
     {}},
}};

constexpr std::array<std::u16string_view, 7> kTemplateTypes = {u".dot", u".dotx", u".doc", u".docx",
                                                               u".odt", u".ott",  u".rtf"};
constexpr std::array<std::u16string_view, 10> kDocumentTypes = {
    u".doc", u".docx", u".rtf", u".odt", u".pdf", u".txt", u".xls", u".xlsx", u".ppt", u".pptx"};

// The browser makers' domains, each with the key of its browser's registered open command
// (the keys GetChromeOpenCommand and GetFirefoxOpenCommand read; read here directly, since
// the integration's object file would bring a second start-up step into the program).
struct BrowserDomain {
  std::u16string_view domain;
  std::u16string_view commandKey;
};
constexpr std::array<BrowserDomain, 2> kBrowserDomains = {{
    {u"google.", u"Software\\Clients\\StartMenuInternet\\Google Chrome\\shell\\open\\command"},
    {u"mozilla.", u"Software\\Clients\\StartMenuInternet\\FIREFOX.EXE\\shell\\open\\command"},
}};

template <size_t N>
bool IsOneOf(const std::array<std::u16string_view, N>& list, std::u16string_view value) {
  for (std::u16string_view item : list)
    if (item == value) return true;
  return false;
}

fs::path PathOf(std::u16string_view text) { return fs::path(Ondrix::Utf16ToUtf8(text)); }

std::u16string ProgramFolder(NativeCall& call) {
  return call.State() ? call.State()->GetProgramFolder() : std::u16string();
}

bool IsInstalled(NativeCall& call, std::u16string_view name) {
  std::ifstream file(PathOf(ProgramFolder(call) + std::u16string(name)));
  return file.is_open();
}

void Start(std::u16string_view name, std::vector<std::u16string> args = {}) {
  if (!Shell()->StartProgram(std::u16string(name), std::move(args)))
    LogEvent(u"Program not started: " + std::u16string(name));
}

size_t TextRow() {
  const LCID language = Shell()->UiLanguage();
  return language == 1062 ? 0 : language == 1063 ? 2 : 1;
}

void ShowFailure(NativeHost& host, Failure failure, Column column) {
  const size_t row = TextRow();
  for (const BoxTexts& texts : kBoxTexts) {
    if (texts.failure != failure) continue;
    std::u16string_view text = texts.templateTexts[row];
    if (column == Column::Document && !texts.documentTexts[row].empty())
      text = texts.documentTexts[row];
    host.AskUser(std::u16string(kBoxCaptions[row]), std::u16string(text), MessageBoxButtons::Ok,
                 false);
    return;
  }
}

// The opener's exit status as a failure: 2 a missing file; no opener, or none for the type (3,
// 4), is "no application"; anything else counts as the network's.
std::optional<Failure> OpenerFailure(int status) {
  if (status == 0) return std::nullopt;
  if (status == 2) return Failure::FileNotFound;
  if (status < 0 || status == 3 || status == 4) return Failure::NoApplication;
  return Failure::Network;
}

// The opener is not waited for: a failure to start it is told now, its error exit when it
// comes.
void OpenSaved(NativeCall& call, const fs::path& file, Column column) {
  NativeHost& host = call.Host();
  auto tell = [&host, column](int status) {
    if (auto failure = OpenerFailure(status)) ShowFailure(host, *failure, column);
  };
  if (const int started = host.OpenWithDesktop(Ondrix::Utf8ToUtf16(file.string()), tell);
      started != 0)
    tell(started);
}

// A link the desktop's opener did not open: not started at all, too long to be given to it, no
// application for it (3, 4), or another error exit, whose status is told.
void ShowLinkFailure(NativeHost& host, int status) {
  const OpenerFailureBox box = OpenerFailureTexts(status);
  host.AskUser(box.caption, box.text, MessageBoxButtons::Ok, false);
}

void OpenLinkWithDesktop(NativeHost& host, const std::u16string& url) {
  auto tell = [&host](int status) { ShowLinkFailure(host, status); };
  if (const int started = host.OpenWithDesktop(url, tell); started != 0) tell(started);
}

// A folder this user alone owns and reads: a real folder, not a link, mode 0700.
bool IsPrivateFolder(const fs::path& folder) {
  struct stat info;
  return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 0077) == 0;
}

// "<temporary folder>/ondrix-<uid>/templates/", created when missing and trusted only under
// the checks of the runtime folder's fallback; empty when it cannot be trusted.
fs::path TemplatesFolder() {
  const char* temp = std::getenv("TMPDIR");
  const fs::path base = temp && temp[0] == '/' ? fs::path(temp) : fs::path("/tmp");
  const fs::path own = base / ("ondrix-" + std::to_string(geteuid()));
  const fs::path templates = own / "templates";
  std::string error;
  if (!Ondrix::EnsureFolder(templates, &error) || !IsPrivateFolder(own) ||
      !IsPrivateFolder(templates)) {
    LogEvent(u"Template folder refused: " + Ondrix::Utf8ToUtf16(own.string()));
    return {};
  }
  return templates;
}

// The file's place in folder under name, or under the first free " (n)" form; never an
// existing file. Empty on failure.
fs::path SaveUnderFreeName(const fs::path& folder, const std::u16string& name,
                           const std::string& bytes) {
  for (int n = 0; n < kMaxNumberedNames; ++n) {
    const fs::path target = folder / Ondrix::Utf16ToUtf8(NumberedName(name, n));
    std::string error;
    errno = 0;
    if (Ondrix::CreateFileAtomically(target, bytes, &error)) return target;
    if (errno != EEXIST) {
      LogEvent(u"Download not saved: " + Ondrix::Utf8ToUtf16(error));
      return {};
    }
  }
  return {};
}

bool IsHelpPage(std::u16string_view url) {
  constexpr std::u16string_view kFileScheme = u"file://";
  if (url.substr(0, kFileScheme.size()) == kFileScheme) url.remove_prefix(kFileScheme.size());
  if (url.empty() || url.front() != u'/') return false;
  std::error_code error;
  const fs::path page = fs::canonical(PathOf(url), error);
  if (error || !fs::is_regular_file(page, error)) return false;
  const fs::path help = fs::canonical(PathOf(HelpFolder()), error);
  if (error) return false;
  const std::string helpText = help.string() + "/";
  return page.string().compare(0, helpText.size(), helpText) == 0;
}

void OpenWebLink(NativeCall& call, const std::u16string& url) {
  if (!IsWebAddress(url)) {
    LogEvent(u"Link not opened: " + url);
    return;
  }
  for (const BrowserDomain& browser : kBrowserDomains) {
    if (url.find(browser.domain) == std::u16string::npos) continue;
    // The registered command's program, when it is an absolute path.
    std::u16string command;
    ReadRegistryStringUserFirst(browser.commandKey, u"", &command);
    if (!command.empty() && command.front() == u'"') {
      const size_t close = command.find(u'"', 1);
      command = command.substr(1, close == std::u16string::npos ? close : close - 1);
    } else {
      command = command.substr(0, command.find(u' '));
    }
    if (command.empty()) continue;
    if (command.front() == u'/' && call.Host().StartBrowser(command, url)) return;
    break;
  }
  OpenLinkWithDesktop(call.Host(), url);
}

}  // namespace

namespace Natives {

NativeResult openLink(NativeCall& call) {
  const std::u16string* url = call.Text(0);
  if (!url) return {};
  if (std::optional<std::u16string> address = OpenableLinkAddress(*url)) {
    OpenLinkWithDesktop(call.Host(), *address);
  } else if (std::none_of(url->begin(), url->end(),
                          [](char16_t c) { return c < 0x20 || c == 0x7F; }) &&
             IsHelpPage(*url)) {
    OpenLinkWithDesktop(call.Host(), *url);
  } else {
    LogEvent(u"Link not opened: " + url->substr(0, kLoggedLinkLength));
  }
  return {};
}

NativeResult openExternalResource(NativeCall& call) {
  const std::u16string type = call.TextOr(0);
  if (type == u"daymark") {
    Start(kDaymark);
  } else if (type == u"sayvo" || type == u"pennon") {
    const std::u16string_view name = type == u"sayvo" ? kSayvo : kPennon;
    if (IsInstalled(call, name)) Start(name);
  } else if (type == u"langswitch") {
    if (CAppState* state = call.State()) state->Save();
    call.Queue(u"changeinterfacelanguage/");
  } else if (type == u"link") {
    if (const std::u16string* url = call.NonEmptyText(1)) OpenWebLink(call, *url);
  } else if (type == u"upkeeper") {
    CAppState* state = call.State();
    if (!state) return {};
    Start(kUpkeeper, {u"/type:" + state->GetProductType(), u"/product:" + state->GetProductName()});
  }
  return {};
}

NativeResult OpenTemplateWithSoft(NativeCall& call) {
  const std::u16string* link = call.Text(0);
  if (!link || !IsWebAddress(*link)) return {};
  const std::u16string name = NameFromAddressPath(*link);
  if (name.empty()) {
    ShowFailure(call.Host(), Failure::FileNotFound, Column::Template);
    return {};
  }
  const std::optional<std::string> body = call.Host().Download(*link);
  if (!body) {
    ShowFailure(call.Host(), Failure::Network, Column::Template);
    return {};
  }
  const fs::path folder = TemplatesFolder();
  if (folder.empty()) {
    ShowFailure(call.Host(), Failure::PathNotFound, Column::Template);
    return {};
  }
  std::string error;
  const fs::path target = folder / Ondrix::Utf16ToUtf8(name);
  if (!Ondrix::ReplaceFileAtomically(target, *body, &error, 0600, false)) {
    LogEvent(u"Template not saved: " + Ondrix::Utf8ToUtf16(error));
    ShowFailure(call.Host(), Failure::PathNotFound, Column::Template);
    return {};
  }
  if (!IsOneOf(kTemplateTypes, LowerExtension(name))) {
    ShowFailure(call.Host(), Failure::NoApplication, Column::Template);
    return {};
  }
  OpenSaved(call, target, Column::Template);
  return {};
}

NativeResult getTemplateDataUrl(NativeCall& call) {
  return ProgramFolder(call) + u"Ondrix_Template_" + call.DefaultLanguage() + u".xml";
}

NativeResult downloadFile(NativeCall& call) {
  const std::u16string* url = call.NonEmptyText(0);
  const std::u16string* decoded = call.Text(1);
  if (!url || !decoded) return {};
  if (!IsWebAddress(*url)) {
    LogEvent(u"Download refused: " + *url);
    return {};
  }
  const std::u16string name = DownloadFileName(*decoded);
  if (name.empty()) {
    ShowFailure(call.Host(), Failure::FileNotFound, Column::Document);
    return {};
  }
  const std::optional<std::string> body = call.Host().Download(*url);
  if (!body) {
    ShowFailure(call.Host(), Failure::Network, Column::Document);
    return {};
  }
  const fs::path folder = Ondrix::DownloadsFolder();
  std::string error;
  const fs::path target = Ondrix::EnsureFolder(folder, &error, 0755)
                              ? SaveUnderFreeName(folder, name, *body)
                              : fs::path();
  if (target.empty()) {
    ShowFailure(call.Host(), Failure::PathNotFound, Column::Document);
    return {};
  }
  if (IsOneOf(kDocumentTypes, LowerExtension(name))) OpenSaved(call, target, Column::Document);
  return {};
}

NativeResult getPennonSayvoStatus(NativeCall& call) {
  auto flag = [&](std::u16string_view name) {
    return std::u16string(IsInstalled(call, name) ? u"true" : u"false");
  };
  // The updater is the only source of updates: without it the pages offer none.
  return u"{\"pennon\":" + flag(kPennon) + u", \"sayvo\": " + flag(kSayvo) + u", \"daymark\": " +
         flag(kDaymark) + u", \"upkeeper\": " + flag(kUpkeeper) + u"}";
}

}  // namespace Natives
}  // namespace Lexiscope
