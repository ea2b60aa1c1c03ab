#include "lexiscope/shell/natives/desktop_opener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>
#include <thread>

extern char** environ;

namespace Lexiscope {
namespace {

// Latvian, English, Lithuanian.
constexpr std::array<std::u16string_view, 3> kNoOpenerTexts = {
    u"Nav atrasta programma xdg-open, ar ko atvērt saites un dokumentus. Lūdzu, uzstādiet "
    u"xdg-utils.",
    u"The program xdg-open, which opens links and documents, was not found. Please install "
    u"xdg-utils.",
    u"Nerasta programa xdg-open, kuria atidaromos nuorodos ir dokumentai. Įdiekite xdg-utils."};
constexpr std::array<std::u16string_view, 3> kNoOpenerCaptions = {
    u"Neizdevās atvērt", u"Could not open", u"Nepavyko atidaryti"};

size_t Row(uint32_t language) { return language == 1062 ? 0 : language == 1063 ? 2 : 1; }

}  // namespace

std::u16string NoOpenerText(uint32_t language) {
  return std::u16string(kNoOpenerTexts[Row(language)]);
}

std::u16string NoOpenerCaption(uint32_t language) {
  return std::u16string(kNoOpenerCaptions[Row(language)]);
}

bool StartDesktopOpener(const std::string& target, OpenerEnded onEnded) {
  posix_spawnattr_t attributes;
  if (int error = posix_spawnattr_init(&attributes); error != 0) {
    errno = error;
    return false;
  }
  // The opener gets default signal handling and no blocked signals, whatever this program
  // set up for its own shutdown.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  std::string program = "xdg-open";
  std::string argument = target;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    errno = error;
    return false;
  }
  // Reaped here in any case, so that no opener is left a zombie.
  std::thread([child, onEnded = std::move(onEnded)] {
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (!onEnded) return;
    if (waited < 0) return;
    onEnded(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }).detach();
  return true;
}

}  // namespace Lexiscope
