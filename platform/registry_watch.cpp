#include "platform/registry_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <vector>

namespace Ondrix::RegistryImpl {
namespace {

// The file itself written, cut, given another mode or link, renamed or removed.
constexpr uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
// Changes that need the watch made again: the file may be another one now, or exist now.
constexpr uint32_t kReplacingEvents = IN_MOVE_SELF | IN_DELETE_SELF | IN_IGNORED | IN_Q_OVERFLOW;
// The folder on the way to the file (the nearest that exists) gaining or losing the entry
// that leads to the file, or going itself.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

struct FolderWatch {
  int wd;
  std::string entry;  // the name in that folder that leads to the file
};

struct State {
  std::mutex mu;
  int fd = -1;
  bool started = false;  // a watch was tried in this generation; fd < 0 means it failed
  uint64_t generation = 0;
  uint64_t notices = 0;
  std::vector<int> files;
  std::vector<FolderWatch> folders;
};

State& TheState() {
  static State* state = new State;  // never destroyed: stores may be used during shutdown
  return *state;
}

void Close(State& s) {
  if (s.fd >= 0) close(s.fd);
  s.fd = -1;
  s.files.clear();
  s.folders.clear();
}

// Watches the file and the nearest existing folder on its way; false when the kernel refuses.
bool WatchPath(State& s, const std::string& path) {
  const int file = inotify_add_watch(s.fd, path.c_str(), kFileEvents);
  if (file >= 0) {
    s.files.push_back(file);
  } else if (errno != ENOENT && errno != ENOTDIR) {
    return false;
  }
  std::filesystem::path at = path;
  for (;;) {
    std::filesystem::path folder = at.parent_path();
    if (folder.empty()) folder = ".";
    const int wd = inotify_add_watch(s.fd, folder.c_str(), kFolderEvents);
    if (wd >= 0) {
      s.folders.push_back({wd, at.filename().string()});
      return true;
    }
    if ((errno != ENOENT && errno != ENOTDIR) || folder == at || folder == ".") return false;
    at = folder;
  }
}

// A new watch over the paths: whatever happened before it is read anew by the caller.
void Rebuild(State& s, const std::string paths[2]) {
  Close(s);
  ++s.notices;
  s.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (s.fd < 0) return;
  for (int i = 0; i < 2; ++i) {
    if (!paths[i].empty() && !WatchPath(s, paths[i])) return Close(s);
  }
}

enum class Seen { kNothing, kChange, kReplacement };

Seen Judge(const State& s, const inotify_event& event) {
  if (event.mask & kReplacingEvents) return Seen::kReplacement;
  for (int wd : s.files)
    if (wd == event.wd) return Seen::kChange;
  for (const FolderWatch& folder : s.folders) {
    if (folder.wd != event.wd) continue;
    // Other entries of the folder (the journal beside the file, anything else) do not count.
    if (event.len == 0 || folder.entry == event.name) return Seen::kReplacement;
  }
  return Seen::kNothing;
}

// Reads every notice waiting; the worst of what they tell.
Seen Drain(const State& s) {
  Seen seen = Seen::kNothing;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = read(s.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return seen;
    if (got <= 0) return Seen::kReplacement;
    // The kernel hands whole events, each padded so that the next one is aligned.
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      seen = std::max(seen, Judge(s, *event));
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

}  // namespace

std::optional<uint64_t> HiveChangeNotices(uint64_t generation, const std::string paths[2]) {
  State& s = TheState();
  std::lock_guard lock(s.mu);
  if (!s.started || s.generation != generation) {
    s.started = true;
    s.generation = generation;
    Rebuild(s, paths);
  } else if (s.fd >= 0) {
    const Seen seen = Drain(s);
    if (seen == Seen::kChange) ++s.notices;
    if (seen == Seen::kReplacement) Rebuild(s, paths);
  }
  if (s.fd < 0) return std::nullopt;
  return s.notices;
}

void HiveWatchForkPrepare() { TheState().mu.lock(); }
void HiveWatchForkParent() { TheState().mu.unlock(); }
void HiveWatchForkChild() {
  State& s = TheState();
  Close(s);  // the descriptor's notices are the parent's
  s.started = false;
  s.mu.unlock();
}

}  // namespace Ondrix::RegistryImpl
