// Loaded into a peer's process (LD_PRELOAD) so that its work is timed from inside it, without
// the pipe between it and the benchmark. A process that reads its words from standard input
// works on a word from the moment it has the word's line until it asks for the next one: from
// readline's return to its next call (the line editor's own work per line, its prompt and the
// writes to the pipe left out), or for a process reading without readline, from the read that
// brings the line end until it next waits for input (select, pselect, poll or read on standard
// input). Each span, wall clock and the process's processor time, is one line "wall_ns cpu_ns". A
// process given its words as arguments gets one line "whole wall_ns cpu_ns", from before its main
// to its exit. The lines go to the file ONDRIX_PEER_TIMES names, written at exit.
#include <dlfcn.h>
#include <poll.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kInput = 0;
constexpr size_t kMaxSpans = 1 << 16;

struct Span {
  int64_t wallNs;
  int64_t cpuNs;
};

int64_t Now(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

Span gSpans[kMaxSpans];
size_t gSpanCount = 0;
bool gWorking = false;  // a line end was read and no wait for input has come since
Span gStart{};
Span gProcessStart{};

void WorkBegins() {
  gWorking = true;
  gStart = {Now(CLOCK_MONOTONIC), Now(CLOCK_PROCESS_CPUTIME_ID)};
}

void WorkEnds() {
  if (!gWorking) return;
  gWorking = false;
  if (gSpanCount < kMaxSpans)
    gSpans[gSpanCount++] = {Now(CLOCK_MONOTONIC) - gStart.wallNs,
                            Now(CLOCK_PROCESS_CPUTIME_ID) - gStart.cpuNs};
}

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void ProcessBegins() {
  gProcessStart = {Now(CLOCK_MONOTONIC), Now(CLOCK_PROCESS_CPUTIME_ID)};
}

__attribute__((destructor)) void ProcessEnds() {
  const char* path = std::getenv("ONDRIX_PEER_TIMES");
  if (!path) return;
  FILE* out = std::fopen(path, "w");
  if (!out) return;
  for (size_t i = 0; i < gSpanCount; ++i)
    std::fprintf(out, "%lld %lld\n", static_cast<long long>(gSpans[i].wallNs),
                 static_cast<long long>(gSpans[i].cpuNs));
  std::fprintf(out, "whole %lld %lld\n",
               static_cast<long long>(Now(CLOCK_MONOTONIC) - gProcessStart.wallNs),
               static_cast<long long>(Now(CLOCK_PROCESS_CPUTIME_ID) - gProcessStart.cpuNs));
  std::fclose(out);
}

bool WatchesInput(int count, const fd_set* fds) {
  return fds && kInput < count && FD_ISSET(kInput, fds);
}

}  // namespace

// Exported whatever the build's default visibility: they stand in for the C library's own.
#define PEER_CLOCK_HOOK __attribute__((visibility("default")))

extern "C" {

PEER_CLOCK_HOOK char* readline(const char* prompt) {
  static const auto real = Real<char* (*)(const char*)>("readline");
  WorkEnds();
  char* line = real(prompt);
  if (line) WorkBegins();
  return line;
}

PEER_CLOCK_HOOK ssize_t read(int fd, void* buffer, size_t size) {
  static const auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
  if (fd == kInput) WorkEnds();
  const ssize_t got = real(fd, buffer, size);
  if (fd == kInput && got > 0 && std::memchr(buffer, '\n', static_cast<size_t>(got))) WorkBegins();
  return got;
}

PEER_CLOCK_HOOK int select(int count, fd_set* readable, fd_set* writable, fd_set* failing,
                           timeval* timeout) {
  static const auto real = Real<int (*)(int, fd_set*, fd_set*, fd_set*, timeval*)>("select");
  if (WatchesInput(count, readable)) WorkEnds();
  return real(count, readable, writable, failing, timeout);
}

PEER_CLOCK_HOOK int pselect(int count, fd_set* readable, fd_set* writable, fd_set* failing,
                            const timespec* timeout, const sigset_t* mask) {
  static const auto real =
      Real<int (*)(int, fd_set*, fd_set*, fd_set*, const timespec*, const sigset_t*)>("pselect");
  if (WatchesInput(count, readable)) WorkEnds();
  return real(count, readable, writable, failing, timeout, mask);
}

PEER_CLOCK_HOOK int poll(pollfd* fds, nfds_t count, int timeout) {
  static const auto real = Real<int (*)(pollfd*, nfds_t, int)>("poll");
  for (nfds_t i = 0; i < count; ++i)
    if (fds[i].fd == kInput && (fds[i].events & POLLIN)) WorkEnds();
  return real(fds, count, timeout);
}

}  // extern "C"
