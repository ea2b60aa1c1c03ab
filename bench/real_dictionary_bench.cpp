// Lookups and title lists on real dictionaries, side by side with sdcv and dictd serving the
// same titles and texts. bench/real/prepare.sh writes the data (Debian's dictd databases
// converted into our file sets, StarDict and dictd forms) into the folder named by
// ONDRIX_REAL_DATA; without it the program says so and measures nothing.
//
// The German profile "1031-1033" holds deu-eng, de-en and the reverse of eng-deu; its opposite
// "1033-1031" holds eng-deu and the reverses of the other two. sdcv reads the StarDict forms of
// the same three (the reverse one written from the same articles), dictd their dictd forms.
// Every side measures first look-ups of the same words: each side warms up on other words, then
// looks up every measured word once, each timed alone, and the ratios set p50 against p50 and
// p99 against p99. sdcv is one process fed the words on its standard input, each timed from
// the word sent to its answer and prompt read back; dictd answers DEFINE requests over one
// connection. Beside the wall times each peer's own processor time per word is read from the
// kernel's run-time account of its process. The peers run pinned to a processor other than ours
// (PeerPinning). Phrases are timed for us only: the reverse peer does other work for them than
// our reverse set does. A miss in a fresh process is timed the same way on both sides: a new
// process (sdcv, or this program as a lookup child), loaded, then its first word.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "bench/bench_support.h"
#include "common/guids.h"
#include "common/handshake.h"
#include "common/secrets.h"
#include "lexiscope/engine/title_list.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "platform/paths.h"
#include "wordhold/dictionary/dictionary.h"

extern char** environ;

namespace {

using namespace Ondrix;
using namespace Ondrix::Bench;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr char16_t kProfile[] = u"1031-1033";
constexpr char16_t kOpposite[] = u"1033-1031";
constexpr LCID kGerman = 1031;
constexpr LCID kEnglish = 1033;
constexpr char16_t kSuffix[] = u"3F1C2B7A-95D4-4E0B-8A61-0C2D9E4F7B13";
constexpr size_t kWordsPerKind = 3000;
constexpr size_t kWarmupWords = 1000;  // other words, looked up before the measured ones
constexpr size_t kBatchRuns = 3;       // sdcv runs with all words and without in the cross-check
constexpr size_t kFreshWords = 60;     // misses, each the first word of a new process
constexpr size_t kReadMethodWords = 1000;  // words per way of reading the files
constexpr size_t kHeadwordSample = 200;
constexpr size_t kTitleCount = 100;  // titles asked of GetTitles, a screenful and more
constexpr size_t kTwoLetterPrefixes = 200;
constexpr size_t kThreeLetterPrefixes = 300;
constexpr size_t kWarmupPrefixes = 100;  // other prefixes, asked before the measured ones
constexpr size_t kColdRuns = 5;          // new processes per page-cache state
constexpr int kDictdPort = 26281;
constexpr std::u16string_view kMissLetters = u"abcdefghijklmnopqrstuvwxyzäöüß";

// Our sets in the German profile: file name and whether it is read in reverse.
struct Member {
  const char* name;
  bool reverse;
};
constexpr Member kGermanMembers[] = {{"deu-eng", false}, {"de-en", false}, {"eng-deu", true}};
constexpr Member kOppositeMembers[] = {{"eng-deu", false}, {"deu-eng", true}, {"de-en", true}};

std::string DataFolder() {
  const char* folder = std::getenv("ONDRIX_REAL_DATA");
  return folder ? folder : "";
}

// The headwords of a StarDict index.
std::vector<std::string> StarDictWords(const fs::path& idx) {
  std::ifstream in(idx, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::string> words;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find('\0', at);
    if (end == std::string::npos) break;
    words.push_back(bytes.substr(at, end - at));
    at = end + 1 + 8;
  }
  return words;
}

std::vector<uint8_t> HexBytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// A dictd of our own on the profile's dictd forms, ended when the program ends.
class Dictd {
 public:
  explicit Dictd(const std::string& folder) {
    signal(SIGPIPE, SIG_IGN);  // a closed connection shows as a failed write
    const std::string conf = folder + "/dictd-de.conf";
    // dictd gives up root before it writes its files: its pid file goes where anyone may
    // write, and it keeps no log.
    const std::string pidFile = "/tmp/ondrix-bench-dictd-" + std::to_string(getpid()) + ".pid";
    std::vector<std::string> args = PeerPinning();
    for (const std::string& arg :
         {std::string("dictd"), std::string("-d"), std::string("nodetach"), std::string("-c"), conf,
          std::string("-p"), std::to_string(kDictdPort), std::string("--pid-file"), pidFile})
      args.push_back(arg);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    for (int attempt = 0; pid_ != 0 && attempt < 600 && fd_ < 0; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      Connect();
    }
  }
  ~Dictd() {
    if (fd_ >= 0) close(fd_);
    if (pid_ != 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Ready() const { return fd_ >= 0; }
  // The process serving the connection: dictd answers each in a process of its own.
  pid_t Server() const { return server_; }

  // DEFINE * "word": true when answered (found or not), *found telling which. dictd ends a
  // connection after a number of queries; the request is then sent again on a new one.
  bool Define(const std::string& word, bool* found) {
    if (Ask(word, found)) return true;
    close(fd_);
    fd_ = -1;
    buffer_.clear();
    at_ = 0;
    Connect();
    return fd_ >= 0 && Ask(word, found);
  }

 private:
  bool Ask(const std::string& word, bool* found) {
    const std::string request = "DEFINE * \"" + word + "\"\r\n";
    if (write(fd_, request.data(), request.size()) != static_cast<ssize_t>(request.size()))
      return false;
    for (;;) {
      std::string line;
      if (!ReadLine(&line)) return false;
      if (line.size() < 4 || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
      const int code = std::stoi(line.substr(0, 3));
      // 250 found, 552 no match; another 5xx refuses the request, which counts as no match.
      if (code == 250 || code >= 500) {
        *found = code == 250;
        return true;
      }
      if (code == 151) SkipText();
    }
  }

  void Connect() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kDictdPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd);
      return;
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    fd_ = fd;
    std::string banner;
    if (!ReadLine(&banner) || banner.rfind("220", 0) != 0) {
      close(fd_);
      fd_ = -1;
      return;
    }
    // Its newest child, once the banner shows it forked for us; dictd itself without one.
    server_ = pid_;
    std::ifstream children("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) +
                           "/children");
    for (pid_t child = 0; children >> child;) server_ = std::max(server_, child);
  }
  bool ReadLine(std::string* line) {
    line->clear();
    for (;;) {
      if (at_ == buffer_.size()) {
        // dictd writes a reply in pieces; acknowledged at once, the next piece is not held
        // back waiting for a delayed acknowledgement.
        const int on = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
        char chunk[65536];
        const ssize_t got = read(fd_, chunk, sizeof chunk);
        if (got <= 0) return false;
        buffer_.assign(chunk, static_cast<size_t>(got));
        at_ = 0;
      }
      const size_t end = buffer_.find('\n', at_);
      if (end == std::string::npos) {
        line->append(buffer_, at_);
        at_ = buffer_.size();
        continue;
      }
      line->append(buffer_, at_, end - at_);
      at_ = end + 1;
      if (!line->empty() && line->back() == '\r') line->pop_back();
      return true;
    }
  }
  // The text of a definition, up to its line holding one dot.
  void SkipText() {
    std::string line;
    while (ReadLine(&line) && line != ".") {
    }
  }

  pid_t pid_ = 0;
  pid_t server_ = 0;
  int fd_ = -1;
  std::string buffer_;
  size_t at_ = 0;
};

// The processor time a process has run so far, in microseconds: the sum of its threads' run
// times as the kernel's scheduler accounts them (nanoseconds, not clock ticks); -1 when gone.
double ProcessCpuMicros(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return -1;
  double nanos = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
    double run = 0;
    if (stat >> run) nanos += run;
  }
  closedir(dir);
  return nanos / 1000;
}

// One word's time on a peer or a child: wall clock as we wait for it, and its own processor time.
struct WordTime {
  double wallMicros = -1;
  double cpuMicros = -1;
  bool found = false;
};

// A peer process (pinned by PeerPinning) talked to through its standard input and output.
class LineProcess {
 public:
  LineProcess(std::vector<std::string> command, std::vector<std::string> environment) {
    std::vector<std::string> args = PeerPinning();
    args.insert(args.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (std::string& variable : environment) env.push_back(variable.data());
    env.push_back(nullptr);
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~LineProcess() { Finish(); }
  // Ends its input, which ends it, and waits for it.
  void Finish() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (pid_ != 0) waitpid(pid_, nullptr, 0);
    in_ = out_ = -1;
    pid_ = 0;
  }
  LineProcess(const LineProcess&) = delete;
  LineProcess& operator=(const LineProcess&) = delete;

  bool Send(const std::string& line) {
    const std::string text = line + "\n";
    return pid_ != 0 && write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  // Sends word and reads its answer, up to and including end, into *text, timed.
  WordTime Ask(const std::string& word, std::string_view end, std::string* text) {
    WordTime time;
    const double cpuStart = ProcessCpuMicros(pid_);
    const auto start = Clock::now();
    if (!Send(word) || !ReadUntil(end, text)) return time;
    time.wallMicros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    time.cpuMicros = ProcessCpuMicros(pid_) - cpuStart;
    return time;
  }
  // Everything up to and including token; false when the output ends first.
  bool ReadUntil(std::string_view token, std::string* text) {
    for (;;) {
      if (const size_t at = buffer_.find(token); at != std::string::npos) {
        text->assign(buffer_, 0, at + token.size());
        buffer_.erase(0, at + token.size());
        return true;
      }
      char chunk[65536];
      const ssize_t got = pid_ == 0 ? -1 : read(out_, chunk, sizeof chunk);
      if (got <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(got));
    }
  }

 private:
  pid_t pid_ = 0;
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
};

// The library that times a peer's work from inside its process (bench/peer_clock.cpp).
std::string PeerClockLibrary() { return (ProgramFolder() / "ondrix_peer_clock.so").string(); }

// A file of this process's own for a peer's times.
std::string PeerTimesFile(const char* what) {
  return (fs::temp_directory_path() /
          ("ondrix-bench-" + std::string(what) + "-" + std::to_string(getpid())))
      .string();
}

// What the peer clock wrote: the spans of the words in order, and the whole process.
struct PeerClock {
  std::vector<double> wallMicros, cpuMicros;
  double wholeWallMicros = -1, wholeCpuMicros = -1;
};

PeerClock ReadPeerClock(const std::string& file) {
  PeerClock clock;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    if (line.rfind("whole ", 0) == 0) {
      std::string word;
      double wall = 0, cpu = 0;
      if (fields >> word >> wall >> cpu) {
        clock.wholeWallMicros = wall / 1000;
        clock.wholeCpuMicros = cpu / 1000;
      }
      continue;
    }
    double wall = 0, cpu = 0;
    if (fields >> wall >> cpu) {
      clock.wallMicros.push_back(wall / 1000);
      clock.cpuMicros.push_back(cpu / 1000);
    }
  }
  fs::remove(file);
  return clock;
}

// sdcv's environment: its own home and cache, so that no dictionary or cache of the user takes
// part; with timesFile, the peer clock loaded into it, writing there.
std::vector<std::string> SdcvEnvironment(const std::string& home, const std::string& timesFile) {
  std::vector<std::string> variables = {"HOME=" + home, "XDG_CACHE_HOME=" + home + "/cache",
                                        "LANG=C.UTF-8"};
  if (!timesFile.empty()) {
    variables.push_back("LD_PRELOAD=" + PeerClockLibrary());
    variables.push_back("ONDRIX_PEER_TIMES=" + timesFile);
  }
  return variables;
}

// sdcv reading words from its standard input (exact search, JSON answers: one line per word),
// then its prompt; the prompt comes once the dictionaries are loaded and after every answer.
class SdcvStream {
 public:
  static constexpr std::string_view kPrompt = "Enter word or phrase: ";

  // With timesFile, its own work per word is timed inside it (Finish).
  SdcvStream(const std::string& dataDir, const std::string& home, const std::string& timesFile = {})
      : timesFile_(timesFile),
        process_({"sdcv", "-e", "-x", "-0", "-1", "-j", "--data-dir", dataDir},
                 SdcvEnvironment(home, timesFile)) {
    std::string text;
    ready_ = process_.ReadUntil(kPrompt, &text);
  }
  bool Ready() const { return ready_; }

  // The wall time is the round trip through the pipe, as this program waits for the answer.
  WordTime Lookup(const std::string& word) {
    std::string text;
    WordTime time = process_.Ask(word, kPrompt, &text);
    time.found = text.find("[{") != std::string::npos;
    return time;
  }

  // Ends sdcv; what it timed inside itself, one span per word sent.
  PeerClock Finish() {
    process_.Finish();
    return timesFile_.empty() ? PeerClock{} : ReadPeerClock(timesFile_);
  }

 private:
  std::string timesFile_;
  LineProcess process_;
  bool ready_ = false;
};

// One sdcv run (pinned by PeerPinning) given the words as arguments, exact and
// non-interactive, output discarded: timed inside its process from before its main to its exit
// (the peer clock), and its processor time as wait4 reports it.
struct BatchRun {
  double insideMicros = -1;
  double insideCpuMicros = -1;
  double waitedCpuMicros = -1;
};

BatchRun RunSdcvBatch(const std::string& dataDir, const std::string& home,
                      const std::vector<std::u16string>& words) {
  BatchRun run;
  std::vector<std::string> args = PeerPinning();
  for (const char* arg : {"sdcv", "-n", "-e", "-x", "-0", "-1", "-j", "--data-dir"})
    args.push_back(arg);
  args.push_back(dataDir);
  for (const std::u16string& word : words) args.push_back(Utf16ToUtf8(word));
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string timesFile = PeerTimesFile("sdcv-batch");
  std::vector<std::string> variables = SdcvEnvironment(home, timesFile);
  std::vector<char*> env;
  for (std::string& variable : variables) env.push_back(variable.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return run;
  const auto micros = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec);
  };
  run.waitedCpuMicros = micros(usage.ru_utime) + micros(usage.ru_stime);
  const PeerClock clock = ReadPeerClock(timesFile);
  run.insideMicros = clock.wholeWallMicros;
  run.insideCpuMicros = clock.wholeCpuMicros;
  return run;
}

// This program as a lookup child: it loads the profile, says "ready", then answers each word
// with "found" or "miss" (see FreshLookupChild).
constexpr char kChildFlag[] = "--lookup-child";

class LookupChild {
 public:
  LookupChild() : process_({SelfPath(), kChildFlag}, Environment()) {
    std::string text;
    ready_ = process_.ReadUntil("ready\n", &text);
  }
  bool Ready() const { return ready_; }

  WordTime Lookup(const std::string& word) {
    std::string text;
    WordTime time = process_.Ask(word, "\n", &text);
    time.found = text == "found\n";
    return time;
  }

  static std::string SelfPath() { return fs::read_symlink("/proc/self/exe").string(); }
  // This process's environment, for a child of this program.
  static std::vector<std::string> Environment() {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    return variables;
  }

 private:
  LineProcess process_;
  bool ready_ = false;
};

// Every side's files read through once, so that the page cache holds them all alike however
// much of them the machine's other work (or BM_ColdFirstLookup) pushed out.
void ReadThroughEverySide(const std::string& folder) {
  std::vector<char> chunk(1 << 20);
  for (const char* part : {"/ours", "/stardict/all", "/dictd"}) {
    for (const auto& file : fs::directory_iterator(folder + part)) {
      std::ifstream in(file.path(), std::ios::binary);
      while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()))) {
      }
    }
  }
}

struct Setup {
  Setup() {
    folder = DataFolder();
    if (folder.empty() || !fs::exists(folder + "/key.hex")) return;
    std::ifstream keyFile(folder + "/key.hex");
    std::string hex;
    keyFile >> hex;
    WriteFileKey(HexBytes(hex), {{kHandshakeSuffix, kSuffix}});

    RegKey profile = CreateProfile(kProfile, kGerman, kEnglish);
    RegKey opposite = CreateProfile(kOpposite, kEnglish, kGerman);
    const auto add = [&](RegKey& key, const Member& member) {
      const std::u16string base = Utf8ToUtf16(folder + "/ours/" + member.name);
      AddDictionary(key, Utf8ToUtf16(member.name), member.reverse ? base + u"*Rev" : base,
                    kMainHandler);
    };
    for (const Member& member : kGermanMembers) add(profile, member);
    for (const Member& member : kOppositeMembers) add(opposite, member);

    ReadThroughEverySide(folder);
    libraries.push_back(RegisterBuiltServer("libwordhold.so"));
    libraries.push_back(RegisterBuiltServer("libvocatree.so"));
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    // The peers' titles are ours: every headword of the StarDict forms of the profile.
    std::vector<std::string> all;
    for (const auto& file : fs::directory_iterator(folder + "/stardict/de")) {
      if (file.path().extension() != ".idx") continue;
      for (std::string& word : StarDictWords(file.path())) all.push_back(std::move(word));
    }
    titles.insert(all.begin(), all.end());
    std::mt19937 random(1031);
    std::shuffle(all.begin(), all.end(), random);
    // Each measured word is in one list only, so that every list's words are first look-ups;
    // the mixed list takes every third word as it comes, singles and phrases as they occur.
    size_t dealt = 0;
    for (const std::string& word : all) {
      // Words that a DICT request would have to escape are left out for all three.
      if (word.find_first_of("\"\\") != std::string::npos) continue;
      const bool phrase = word.find(' ') != std::string::npos;
      if (headwords.size() < kHeadwordSample) headwords.push_back(Utf8ToUtf16(word));
      if (!phrase && warmups.size() < kWarmupWords) {
        warmups.push_back(Utf8ToUtf16(word));
        continue;
      }
      if (!phrase && coldWords.size() < 2 * kColdRuns) {
        coldWords.push_back(Utf8ToUtf16(word));
        continue;
      }
      if (dealt++ % 3 == 0 && mixed.size() < kWordsPerKind) {
        mixed.push_back(Utf8ToUtf16(word));
        continue;
      }
      auto& kind = phrase ? phrases : singles;
      if (kind.size() < kWordsPerKind) {
        kind.push_back(Utf8ToUtf16(word));
      } else if (!phrase && readWords.size() < 3 * kReadMethodWords) {
        readWords.push_back(Utf8ToUtf16(word));
      }
      if (singles.size() == kWordsPerKind && phrases.size() == kWordsPerKind &&
          mixed.size() == kWordsPerKind && readWords.size() == 3 * kReadMethodWords)
        break;
    }
    // Misses: single words with one letter changed, known to no dictionary in any case.
    std::unordered_set<std::u16string> folded;
    for (const std::string& title : titles) folded.insert(LowerCase(Utf8ToUtf16(title)));
    for (const std::u16string& word : singles) {
      if (misses.size() == kWordsPerKind) break;
      std::u16string miss = word;
      miss[random() % miss.size()] = kMissLetters[random() % kMissLetters.size()];
      if (folded.count(LowerCase(miss)) == 0) misses.push_back(miss);
    }
    // Prefixes: every letter of the language's alphabet in lower case (its non-ASCII initials
    // too), and samples of the first two and three letters of the titles; each is asked once,
    // after a warm-up on other three-letter prefixes.
    std::set<std::u16string> letters;
    for (const char16_t letter : Lexiscope::BuiltInAlphabet(kGerman))
      letters.insert(LowerCase(std::u16string(1, letter)));
    std::map<std::u16string, size_t> two, three;
    for (const std::string& title : titles) {
      const std::u16string text = LowerCase(Utf8ToUtf16(title));
      if (text.empty() || !letters.count(text.substr(0, 1))) continue;
      if (text.size() >= 2) ++two[text.substr(0, 2)];
      if (text.size() >= 3) ++three[text.substr(0, 3)];
    }
    const auto sample = [&](const std::map<std::u16string, size_t>& counts, size_t n) {
      std::vector<std::u16string> chosen;
      for (const auto& [prefix, count] : counts) chosen.push_back(prefix);
      std::shuffle(chosen.begin(), chosen.end(), random);
      chosen.resize(std::min(n, chosen.size()));
      return chosen;
    };
    onePrefixes.assign(letters.begin(), letters.end());
    twoPrefixes = sample(two, kTwoLetterPrefixes);
    threePrefixes = sample(three, kThreeLetterPrefixes + kWarmupPrefixes);
    warmupPrefixes.assign(threePrefixes.begin() + static_cast<ptrdiff_t>(kThreeLetterPrefixes),
                          threePrefixes.end());
    threePrefixes.resize(std::min(threePrefixes.size(), kThreeLetterPrefixes));
    // The millions of small blocks of these lists are given back before anything is measured:
    // the peers run in processes of their own, and ours should not look up in a heap left
    // fragmented by this program's preparations, nor build a title list in memory they left
    // mapped (a real start maps its memory afresh).
    std::unordered_set<std::string>().swap(titles);
    all.clear();
    all.shrink_to_fit();
    folded = {};
    letters = {};
    two = {};
    three = {};
    malloc_trim(0);

    manager = NewManager();
    ready = true;
  }

  static std::u16string LowerCase(const std::u16string& text) { return Ondrix::ToLowerText(text); }

  static ComPtr<IProfileManager2> NewManager() {
    ComPtr<IProfileManager2> profile;
    ComPtr<IDictionaryReader2> reader;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (CoCreateInstance(CLSID_OXDictionaryProfileManager, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IProfileManager2, profile.PutVoid()) != S_OK ||
        profile->LoadProfile(BStr(kProfile).Get(), &loaded) != S_OK ||
        profile.As(IID_IDictionaryReader2, &reader) != S_OK || !PassHandshake(reader.Get()))
      Fail("cannot load the profile");
    return profile;
  }

  ScratchRegistry registry{"bench-real-dictionaries"};
  std::string folder;
  bool ready = false;
  std::vector<SharedLibrary> libraries;
  ComPtr<IProfileManager2> manager;
  std::unordered_set<std::string> titles;
  std::vector<std::u16string> singles, phrases, mixed, misses, warmups, headwords;
  std::vector<std::u16string> readWords;  // looked up by BM_ReadMethod alone
  std::vector<std::u16string> coldWords;  // the first words of BM_ColdFirstLookup's processes
  std::vector<std::u16string> onePrefixes, twoPrefixes, threePrefixes, warmupPrefixes;
};

Setup& The() {
  static Setup setup;
  return setup;
}

bool Skipped(benchmark::State& state) {
  if (The().ready) return false;
  state.SkipWithError("no real-dictionary data: run make bench-real (ONDRIX_REAL_DATA)");
  return true;
}

// The peers' figures per kind of word, wall and processor time, for the ratios of ours.
std::map<std::string, CallTimes> sdcvTimes, dictdTimes, sdcvCpu, dictdCpu;
// sdcv's mean processor time per word in its batch runs, per kind of word.
std::map<std::string, double> sdcvBatchCpuMean;

// The figures of the closing table.
struct Figures {
  std::map<std::string, double> values;
  void Set(const std::string& name, double value) { values[name] = value; }
  double Get(const std::string& name) const {
    const auto it = values.find(name);
    return it == values.end() ? std::nan("") : it->second;
  }
} figures;

double ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The same calls in this thread's processor time: on a shared machine the wall-clock tail is
// mostly waiting for the processor (a scheduler tick is 4 ms), which this leaves out.
void ReportCpu(benchmark::State& state, const CallTimes& times) {
  state.counters["cpu_p50_us"] = times.p50;
  state.counters["cpu_p95_us"] = times.p95;
  state.counters["cpu_p99_us"] = times.p99;
  state.counters["cpu_worst_us"] = times.worst;
}

void Report(benchmark::State& state, const CallTimes& times) {
  state.counters["p50_us"] = times.p50;
  state.counters["p95_us"] = times.p95;
  state.counters["p99_us"] = times.p99;
  state.counters["worst_us"] = times.worst;
  state.counters["mean_us"] = times.mean;
}

const std::vector<std::u16string>& WordsOf(const std::string& kind) {
  if (kind == "single") return The().singles;
  if (kind == "phrase") return The().phrases;
  if (kind == "mixed") return The().mixed;
  return The().misses;
}
const char* const kKinds[] = {"single", "phrase", "mixed", "miss"};
// The kinds compared with the peers: single words, found or not.
const char* const kPeerKinds[] = {"single", "miss"};

std::vector<std::string> Utf8Words(const std::vector<std::u16string>& words) {
  std::vector<std::string> out;
  for (const std::u16string& word : words) out.push_back(Utf16ToUtf8(word));
  return out;
}

// A peer's per-word times reported, and kept for the ratios of ours.
void ReportPeer(benchmark::State& state, const std::vector<double>& micros,
                const std::vector<double>& cpuMicros, size_t found, CallTimes* times,
                CallTimes* cpu) {
  *times = Summarize(micros);
  *cpu = Summarize(cpuMicros);
  Report(state, *times);
  ReportCpu(state, *cpu);
  state.counters["found_share"] = static_cast<double>(found) / micros.size();
}

// sdcv's own work per word, timed inside its process by the peer clock: one process fed the
// words on its standard input, warmed up on other words, each measured word from readline
// returning it to sdcv's next call of readline. The round trip through the pipe, as this program
// waits for each answer, is reported apart (pipe_*). Cross-check by batches: runs given all the
// words as arguments less runs without words (medians of kBatchRuns runs each), per word, as
// wait4's processor time (batch_cpu_mean_us) and timed inside the process from before its main to
// its exit (batch_mean_us).
void BM_Sdcv(benchmark::State& state) {
  if (Skipped(state)) return;
  const std::string kind = kPeerKinds[state.range(0)];
  state.SetLabel(kind);
  const std::string dataDir = The().folder + "/stardict/de";
  const auto& words = WordsOf(kind);
  std::vector<double> micros, cpuMicros, roundTrips;
  size_t found = 0;
  double batchMean = 0, batchCpuMean = 0;
  for (auto _ : state) {
    SdcvStream sdcv(dataDir, The().folder, PeerTimesFile("sdcv-stream"));
    if (!sdcv.Ready()) return state.SkipWithError("sdcv did not start");
    for (const std::string& word : Utf8Words(The().warmups)) sdcv.Lookup(word);
    for (const std::string& word : Utf8Words(words)) {
      const WordTime time = sdcv.Lookup(word);
      if (time.wallMicros < 0) return state.SkipWithError("sdcv did not answer");
      roundTrips.push_back(time.wallMicros);
      found += time.found;
    }
    const PeerClock clock = sdcv.Finish();
    const size_t sent = The().warmups.size() + words.size();
    if (clock.wallMicros.size() != sent)
      return state.SkipWithError("sdcv's own times per word were not recorded");
    micros.assign(clock.wallMicros.end() - static_cast<ptrdiff_t>(words.size()),
                  clock.wallMicros.end());
    cpuMicros.assign(clock.cpuMicros.end() - static_cast<ptrdiff_t>(words.size()),
                     clock.cpuMicros.end());

    // All the words in one run: the processor time per word is then large beside the noise of
    // a whole process's processor time on a busy machine.
    std::vector<double> empty, emptyCpu, batch, batchCpu;
    for (size_t run = 0; run < kBatchRuns; ++run) {
      const BatchRun none = RunSdcvBatch(dataDir, The().folder, {});
      const BatchRun all = RunSdcvBatch(dataDir, The().folder, words);
      if (none.insideMicros < 0 || all.insideMicros < 0)
        return state.SkipWithError("sdcv's batch run was not timed");
      empty.push_back(none.insideMicros);
      emptyCpu.push_back(none.waitedCpuMicros);
      batch.push_back(all.insideMicros);
      batchCpu.push_back(all.waitedCpuMicros);
    }
    const double count = static_cast<double>(words.size());
    batchMean = (Summarize(batch).p50 - Summarize(empty).p50) / count;
    batchCpuMean = (Summarize(batchCpu).p50 - Summarize(emptyCpu).p50) / count;
  }
  ReportPeer(state, micros, cpuMicros, found, &sdcvTimes[kind], &sdcvCpu[kind]);
  const CallTimes pipe = Summarize(roundTrips);
  state.counters["pipe_p50_us"] = pipe.p50;
  state.counters["pipe_p99_us"] = pipe.p99;
  state.counters["batch_mean_us"] = batchMean;
  state.counters["batch_cpu_mean_us"] = batchCpuMean;
  sdcvBatchCpuMean[kind] = batchCpuMean;
}
BENCHMARK(BM_Sdcv)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);
// dictd: DEFINE requests over one connection, each timed from the request to the end of its
// answer; its processor time is that of the process serving the connection.
void BM_Dictd(benchmark::State& state) {
  if (Skipped(state)) return;
  const std::string kind = kPeerKinds[state.range(0)];
  state.SetLabel(kind);
  static Dictd* dictd = new Dictd(The().folder);  // ended at exit by its destructor below
  static const struct Ender {
    ~Ender() { delete dictd; }
  } ender;
  if (!dictd->Ready()) return state.SkipWithError("dictd did not start");
  std::vector<double> micros, cpuMicros;
  size_t found = 0;
  for (const std::string& word : Utf8Words(The().warmups)) {
    bool hit = false;
    dictd->Define(word, &hit);
  }
  for (auto _ : state) {
    for (const std::string& word : Utf8Words(WordsOf(kind))) {
      bool hit = false;
      const pid_t server = dictd->Server();
      const double cpuStart = ProcessCpuMicros(server);
      const auto start = Clock::now();
      if (!dictd->Define(word, &hit)) return state.SkipWithError("dictd did not answer");
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      // A request that needed a new connection is served by a new process: no figure.
      if (server == dictd->Server() && cpuStart >= 0)
        cpuMicros.push_back(ProcessCpuMicros(server) - cpuStart);
      found += hit;
    }
  }
  ReportPeer(state, micros, cpuMicros, found, &dictdTimes[kind], &dictdCpu[kind]);
}
BENCHMARK(BM_Dictd)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

// LookupEx with flags 0: warmed up on other words, then each of the kind's words once, timed.
void BM_LookupEx(benchmark::State& state) {
  if (Skipped(state)) return;
  const std::string kind = kKinds[state.range(0)];
  state.SetLabel(kind);
  const auto& words = WordsOf(kind);
  std::vector<double> micros, cpuMicros;
  size_t withEntries = 0;
  for (const std::u16string& word : The().warmups) {
    BStr result;
    The().manager->LookupEx(BStr(word).Get(), 0, result.Put());
  }
  for (auto _ : state) {
    for (const std::u16string& word : words) {
      BStr result;
      const BStr text(word);
      const double cpuStart = ThreadCpuMicros();
      const auto start = Clock::now();
      if (The().manager->LookupEx(text.Get(), 0, result.Put()) != S_OK)
        return state.SkipWithError("LookupEx failed");
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      cpuMicros.push_back(ThreadCpuMicros() - cpuStart);
      withEntries += result.View().find(u"<entry ") != std::u16string_view::npos;
    }
  }
  const CallTimes times = Summarize(micros), cpu = Summarize(cpuMicros);
  Report(state, times);
  ReportCpu(state, cpu);
  state.counters["found_share"] = static_cast<double>(withEntries) / micros.size();
  figures.Set(kind + " p50", times.p50);
  figures.Set(kind + " p99", times.p99);
  figures.Set(kind + " cpu p99", cpu.p99);
  const auto compare = [&](const char* peer, std::map<std::string, CallTimes>& wall,
                           std::map<std::string, CallTimes>& processor) {
    if (!wall.count(kind)) return;
    const std::string over = std::string("_over_") + peer;
    state.counters["p50" + over] = times.p50 / wall[kind].p50;
    state.counters["p99" + over] = times.p99 / wall[kind].p99;
    state.counters["cpu_p50" + over] = cpu.p50 / processor[kind].p50;
    figures.Set(kind + " p50" + over, times.p50 / wall[kind].p50);
    figures.Set(kind + " p99" + over, times.p99 / wall[kind].p99);
    figures.Set(kind + " cpu p50" + over, cpu.p50 / processor[kind].p50);
  };
  compare("sdcv", sdcvTimes, sdcvCpu);
  compare("dictd", dictdTimes, dictdCpu);
  // The cross-check in processor time, which the machine's load moves least: means, as a batch
  // gives only its mean.
  if (sdcvCpu.count(kind)) {
    state.counters["cpu_mean_over_sdcv"] = cpu.mean / sdcvCpu[kind].mean;
    figures.Set(kind + " cpu mean_over_sdcv", cpu.mean / sdcvCpu[kind].mean);
  }
  if (sdcvBatchCpuMean.count(kind) && sdcvBatchCpuMean[kind] > 0) {
    state.counters["cpu_mean_over_sdcv_batch"] = cpu.mean / sdcvBatchCpuMean[kind];
    figures.Set(kind + " cpu mean_over_sdcv_batch", cpu.mean / sdcvBatchCpuMean[kind]);
  }
}
// One iteration: a second would look the same words up again.
BENCHMARK(BM_LookupEx)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// A miss as a fresh process meets it, the same way on both sides: a new process (sdcv, or this
// program as a lookup child) pinned to the peers' processor loads its dictionaries, says so
// (sdcv's prompt, the child's "ready"), and its first word is timed from sending it to the
// answer. The two sides take turns word by word, so that both meet the same machine.
void BM_FreshMiss(benchmark::State& state) {
  if (Skipped(state)) return;
  const auto& misses = The().misses;
  std::vector<double> ours, oursCpu, sdcv, sdcvCpu;
  for (auto _ : state) {
    for (size_t i = 0; i < std::min(kFreshWords, misses.size()); ++i) {
      const std::string word = Utf16ToUtf8(misses[i]);
      {
        LookupChild child;
        if (!child.Ready()) return state.SkipWithError("the lookup child did not start");
        const WordTime time = child.Lookup(word);
        if (time.wallMicros < 0) return state.SkipWithError("the lookup child did not answer");
        ours.push_back(time.wallMicros);
        oursCpu.push_back(time.cpuMicros);
      }
      SdcvStream peer(The().folder + "/stardict/de", The().folder);
      if (!peer.Ready()) return state.SkipWithError("sdcv did not start");
      const WordTime time = peer.Lookup(word);
      if (time.wallMicros < 0) return state.SkipWithError("sdcv did not answer");
      sdcv.push_back(time.wallMicros);
      sdcvCpu.push_back(time.cpuMicros);
    }
  }
  const CallTimes times = Summarize(ours), peer = Summarize(sdcv);
  Report(state, times);
  ReportCpu(state, Summarize(oursCpu));
  state.counters["sdcv_p50_us"] = peer.p50;
  state.counters["sdcv_cpu_p50_us"] = Summarize(sdcvCpu).p50;
  state.counters["p50_over_sdcv"] = times.p50 / peer.p50;
  state.counters["cpu_p50_over_sdcv"] = Summarize(oursCpu).p50 / Summarize(sdcvCpu).p50;
  figures.Set("fresh miss p50_over_sdcv", times.p50 / peer.p50);
  figures.Set("fresh miss cpu p50_over_sdcv", Summarize(oursCpu).p50 / Summarize(sdcvCpu).p50);
}
BENCHMARK(BM_FreshMiss)->Iterations(1)->Unit(benchmark::kMillisecond);

// The ways of reading a set's parts side by side: each way opens the German profile's three
// sets anew and looks up its own words, not met before in this process, in all three (the
// entries and the title search of each): pread into a buffer, a mapping faulted in as touched,
// and a mapping whose ranges are made present by madvise(MADV_POPULATE_READ) before each read.
// The ways take turns word by word, so that all meet the same machine.
void BM_ReadMethod(benchmark::State& state) {
  if (Skipped(state)) return;
  using Access = PositionedFile::Access;
  constexpr Access kAccesses[] = {Access::kRead, Access::kMap, Access::kMapPopulate};
  constexpr const char* kNames[] = {"pread", "mmap", "mmap+madvise(populate)"};
  constexpr size_t kWays = std::size(kAccesses);
  std::ifstream keyFile(The().folder + "/key.hex");
  std::string hex;
  keyFile >> hex;
  const std::vector<uint8_t> key = HexBytes(hex);
  std::vector<std::unique_ptr<Dictionary>> sets[kWays];
  for (size_t way = 0; way < kWays; ++way) {
    for (const Member& member : kGermanMembers) {
      auto set = std::make_unique<Dictionary>(key);
      set->SetFileAccess(kAccesses[way]);
      if (member.reverse) set->SetReverse();
      if (!set->Open(The().folder + "/ours/" + member.name))
        return state.SkipWithError("cannot open a set");
      sets[way].push_back(std::move(set));
    }
  }
  std::vector<double> micros[kWays], cpuMicros[kWays];
  for (auto _ : state) {
    const auto& words = The().readWords;
    for (size_t i = 0; i < words.size(); ++i) {
      const size_t way = i % kWays;
      const double cpuStart = ThreadCpuMicros();
      const auto start = Clock::now();
      for (const auto& set : sets[way]) {
        std::vector<std::u16string> titles;
        uint32_t position = 0;
        benchmark::DoNotOptimize(set->LookupXml(words[i]));
        set->FindTitles(words[i], 6, 5, &titles, &position);
      }
      micros[way].push_back(
          std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      cpuMicros[way].push_back(ThreadCpuMicros() - cpuStart);
    }
  }
  for (size_t way = 0; way < kWays; ++way) {
    const CallTimes times = Summarize(micros[way]), cpu = Summarize(cpuMicros[way]);
    const std::string name = way == 0 ? "pread" : way == 1 ? "mmap" : "populate";
    state.counters[name + "_p50_us"] = times.p50;
    state.counters[name + "_p99_us"] = times.p99;
    state.counters[name + "_cpu_p50_us"] = cpu.p50;
    state.counters[name + "_cpu_p99_us"] = cpu.p99;
    figures.Set(std::string("read ") + kNames[way] + " p50", times.p50);
    figures.Set(std::string("read ") + kNames[way] + " p99", times.p99);
  }
}
BENCHMARK(BM_ReadMethod)->Iterations(1)->Unit(benchmark::kMillisecond);

// The profile's GetTitles for prefixes of one, two and three letters, each asked once, after a
// warm-up on other prefixes (the first run only).
void BM_ProfileGetTitles(benchmark::State& state) {
  if (Skipped(state)) return;
  const auto letters = state.range(0);
  const auto& prefixes = letters == 1   ? The().onePrefixes
                         : letters == 2 ? The().twoPrefixes
                                        : The().threePrefixes;
  ComPtr<IDictionaryReader2> reader;
  if (The().manager.As(IID_IDictionaryReader2, &reader) != S_OK)
    return state.SkipWithError("no reader");
  std::u16string slowest;
  double slowestMicros = 0;
  std::vector<double> micros, cpuMicros;
  static bool warmedUp = false;
  for (const std::u16string& prefix : The().warmupPrefixes) {
    if (warmedUp) break;
    BStr titles;
    LONG position = 0;
    reader->GetTitles(BStr(prefix).Get(), kTitleCount, &position, titles.Put());
  }
  warmedUp = true;
  for (auto _ : state) {
    for (const std::u16string& prefix : prefixes) {
      BStr titles;
      LONG position = 0;
      const BStr text(prefix);
      const double cpuStart = ThreadCpuMicros();
      const auto start = Clock::now();
      if (reader->GetTitles(text.Get(), kTitleCount, &position, titles.Put()) != S_OK)
        return state.SkipWithError("GetTitles failed");
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      cpuMicros.push_back(ThreadCpuMicros() - cpuStart);
      if (cpuMicros.back() > slowestMicros) {
        slowestMicros = cpuMicros.back();
        slowest = prefix;
      }
    }
  }
  state.SetLabel("slowest " + Utf16ToUtf8(slowest));
  const CallTimes times = Summarize(micros);
  Report(state, times);
  figures.Set("titles " + std::to_string(letters) + " p95", times.p95);
  figures.Set("titles " + std::to_string(letters) + " worst", times.worst);
  ReportCpu(state, Summarize(cpuMicros));
  state.counters["prefixes"] = static_cast<double>(prefixes.size());
}
// One iteration: a second would ask the same prefixes again.
BENCHMARK(BM_ProfileGetTitles)->DenseRange(1, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// A new process (this program with kColdFlag, on the peers' processor) loading the profile
// and looking up its first word, timed inside it from before the profile manager is made to the
// end of that lookup, with the memory it then holds. Two states of the page cache, kColdRuns
// processes each, taking turns: "dropped", our file sets' pages dropped before the process
// starts (posix_fadvise DONTNEED on every file of ours/; the registry and the libraries stay
// cached), as after a reboot or a long pause; "cached", a fresh process whose files an earlier
// one read, as a later start meets them.
constexpr char kColdFlag[] = "--cold-first-lookup";

void DropOurPages() {
  for (const auto& file : fs::directory_iterator(The().folder + "/ours")) {
    const int fd = open(file.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
  }
}

void BM_ColdFirstLookup(benchmark::State& state) {
  if (Skipped(state)) return;
  std::vector<double> dropped, cached, rssLoaded, rssAdded;
  for (auto _ : state) {
    for (size_t run = 0; run < kColdRuns; ++run) {
      for (const bool drop : {true, false}) {
        if (drop) DropOurPages();
        const std::string word = Utf16ToUtf8(The().coldWords[2 * run + (drop ? 0 : 1)]);
        LineProcess child({LookupChild::SelfPath(), kColdFlag, word}, LookupChild::Environment());
        std::string line;
        double micros = -1, before = 0, loaded = 0;
        if (!child.ReadUntil("\n", &line) ||
            !(std::istringstream(line) >> micros >> before >> loaded) || micros < 0)
          return state.SkipWithError("the cold child did not answer");
        (drop ? dropped : cached).push_back(micros / 1000);
        rssLoaded.push_back(loaded / 1024);
        rssAdded.push_back((loaded - before) / 1024);
      }
    }
  }
  ReadThroughEverySide(The().folder);
  const double droppedMs = Summarize(dropped).p50, cachedMs = Summarize(cached).p50;
  state.counters["dropped_cache_first_ms"] = droppedMs;
  state.counters["cached_first_ms"] = cachedMs;
  state.counters["rss_loaded_mib"] = Summarize(rssLoaded).p50;
  state.counters["rss_added_mib"] = Summarize(rssAdded).p50;
  figures.Set("cold first dropped ms", droppedMs);
  figures.Set("cold first cached ms", cachedMs);
}
BENCHMARK(BM_ColdFirstLookup)->Iterations(1)->Unit(benchmark::kMillisecond);

// The profile's whole title list, as the browser's autocomplete holds it.
class ProfileTitles : public Lexiscope::TitleSource {
 public:
  bool GetTitles(std::u16string* text) override {
    ComPtr<IDictionaryReader2> reader;
    BStr titles;
    LONG position = 0;
    if (The().manager.As(IID_IDictionaryReader2, &reader) != S_OK ||
        reader->GetTitles(BStr(u"").Get(), 0x7FFFFFFF, &position, titles.Put()) != S_OK ||
        !titles.Get())
      return false;
    *text = titles.Str();
    return true;
  }
};

// Start to the first proposal: with no cache (the export), then as every later start meets it,
// with a valid cache (its key made from the description and the files, then the list read and
// one proposal). Then proposals for random headwords of the profile.
void BM_TitleListStart(benchmark::State& state) {
  if (Skipped(state)) return;
  ProfileTitles source;
  Lexiscope::TitleListInputs inputs;
  inputs.source = &source;
  inputs.lcid = kGerman;
  inputs.alphabet = std::u16string(Lexiscope::BuiltInAlphabet(kGerman));
  inputs.profileId = kProfile;
  inputs.localDataFolder = The().folder;
  std::vector<fs::path> files;
  for (const Member& member : kGermanMembers)
    for (const char* extension : {".oxidx", ".oxrev", ".oxdic"})
      files.emplace_back(The().folder + "/ours/" + member.name + extension);
  const auto key = [&] {
    ComPtr<IDictionaryReader2> reader;
    BStr description;
    The().manager.As(IID_IDictionaryReader2, &reader);
    reader->GetDescription(description.Put());
    return Lexiscope::TitleListValidityKey(description.View(), files);
  };
  fs::remove(Lexiscope::TitleListCachePath(inputs.localDataFolder, inputs.profileId));
  const auto propose = [&](Lexiscope::TitleList& list, std::u16string_view word) {
    int32_t index = 0;
    std::u16string result;
    bool found = false;
    list.Autocomplete(inputs, word, static_cast<int32_t>(word.size()), &index, &result, &found);
    return found && Ondrix::ToLowerText(result).starts_with(Ondrix::ToLowerText(word));
  };
  double exportMs = 0, startMs = 0;
  int proposals = 0, titles = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    inputs.validityKey = key();
    Lexiscope::TitleList first;
    first.Load(true, inputs);
    propose(first, u"Haus");
    exportMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    start = Clock::now();
    inputs.validityKey = key();
    Lexiscope::TitleList later;
    later.Load(true, inputs);
    propose(later, u"Haus");
    startMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    titles = later.Current() ? later.Current()->Count() : 0;
    for (const std::u16string& word : The().headwords) proposals += propose(later, word);
  }
  state.counters["no_cache_ms"] = exportMs;
  state.counters["cached_start_ms"] = startMs;
  state.counters["titles"] = titles;
  state.counters["headwords_proposed"] = proposals;
  state.counters["headwords"] = static_cast<double>(The().headwords.size());
  figures.Set("cached start ms", startMs);
  figures.Set("headwords proposed", proposals);
  figures.Set("headwords", static_cast<double>(The().headwords.size()));
}
BENCHMARK(BM_TitleListStart)->Iterations(1)->Unit(benchmark::kMillisecond);

// The lookup child of BM_FreshMiss: the profile loaded as NewManager loads it, then one line
// out for each word in.
int FreshLookupChild() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ComPtr<IProfileManager2> manager = Setup::NewManager();
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  char line[4096];
  while (std::fgets(line, sizeof line, stdin)) {
    std::string word(line);
    if (!word.empty() && word.back() == '\n') word.pop_back();
    BStr result;
    const bool found = manager->LookupEx(BStr(Utf8ToUtf16(word)).Get(), 0, result.Put()) == S_OK &&
                       result.View().find(u"<entry ") != std::u16string_view::npos;
    std::fputs(found ? "found\n" : "miss\n", stdout);
    std::fflush(stdout);
  }
  std::fflush(stdout);
  std::_Exit(0);  // the servers stay loaded; nothing to tidy for a child
}

// The child of BM_ColdFirstLookup: the profile loaded as NewManager loads it and the word
// looked up, timed; one line out: microseconds, resident KiB before and after.
int ColdFirstLookupChild(const char* word) {
  const long before = ResidentKiB();
  const auto start = Clock::now();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ComPtr<IProfileManager2> manager = Setup::NewManager();
  BStr result;
  const HRESULT hr = manager->LookupEx(BStr(Utf8ToUtf16(word)).Get(), 0, result.Put());
  const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  std::printf("%.1f %ld %ld\n", hr == S_OK ? micros : -1.0, before, ResidentKiB());
  std::fflush(stdout);
  std::_Exit(0);  // the servers stay loaded; nothing to tidy for a child
}

void PrintMethod() {
  std::printf(
      "Method: every figure printed as a first look-up is of words (or prefixes) not looked up "
      "or asked before in its process: each list's words are in that list only, each side warmed "
      "up on %zu other words. Ours: LookupEx with flags 0, timed in this thread (wall, and "
      "processor time as cpu_). sdcv (-e -x -0 -1 -j): one process fed the words on standard "
      "input, its own work per word timed inside it by ondrix_peer_clock.so (LD_PRELOAD), from "
      "readline returning the word to its next call (wall, and the process's processor time as "
      "cpu_); the ratios use these. pipe_ figures are the round trip as we "
      "wait for its answers, reported apart. Cross-check: runs given all %zu words as arguments "
      "less runs without words (medians of %zu), per word, as wait4's processor time "
      "(batch_cpu_mean_us, set against the stream's processor mean) and timed inside the "
      "process from before its main to its exit (batch_mean_us). "
      "dictd: DEFINE over one connection, timed as we wait (its loopback round trip included), "
      "processor time of its serving process from /proc/PID/task/*/schedstat. Peers pinned to "
      "their own processor (BENCH_PEER_CPU, else BENCH_CPU + 1). GetTitles: each prefix asked "
      "once, after a warm-up on %zu other prefixes; 1 letter: every lower-case letter of the "
      "German alphabet, its non-ASCII initials included. Cold first lookup: a new process of this "
      "program (%s) on the peers' processor, timed inside from before its profile manager is "
      "made to the end of its first lookup, medians of %zu; 'pages dropped': our file sets' "
      "pages dropped with posix_fadvise(DONTNEED) before it starts (registry and libraries stay "
      "cached); 'cached': the files as the previous process left them in the page cache. Fresh "
      "miss: a new process on the peers' processor (sdcv, or this program with %s), loaded, then "
      "its first word timed from sending it to its answer on both sides; ours and sdcv's "
      "alternate.\n",
      kWarmupWords, kWordsPerKind, kBatchRuns, kWarmupPrefixes, kColdFlag, kColdRuns, kChildFlag);
}

void PrintTable() {
  const auto row = [](const char* name, double value, const char* target) {
    if (std::isnan(value)) return;
    std::printf("  %-52s %10.3f   %s\n", name, value, target);
  };
  std::printf("\nSummary of the figures (ratios are ours / the peer's)\n");
  row("single-word hit p50 / sdcv p50", figures.Get("single p50_over_sdcv"), "target <= 0.8");
  row("single-word hit p99 / sdcv p99", figures.Get("single p99_over_sdcv"), "");
  row("single-word hit p50 / dictd p50", figures.Get("single p50_over_dictd"), "target <= 0.5");
  row("single-word hit p99 / dictd p99", figures.Get("single p99_over_dictd"), "");
  row("single-word hit processor p50 / sdcv's", figures.Get("single cpu p50_over_sdcv"), "");
  row("single-word hit processor p50 / dictd's", figures.Get("single cpu p50_over_dictd"), "");
  for (const char* kind : {"single", "miss"}) {
    const std::string k = kind;
    const double streamed = figures.Get(k + " cpu mean_over_sdcv");
    const double batch = figures.Get(k + " cpu mean_over_sdcv_batch");
    row((k + " processor mean / sdcv's, streamed, timed inside").c_str(), streamed, "");
    row((k + " processor mean / sdcv's, batch (wait4)").c_str(), batch, "");
    row((k + ": the two differ by %").c_str(), 100 * std::abs(streamed - batch) / batch,
        "target <= 15");
  }
  row("hit p99 ms, single words", figures.Get("single p99") / 1000, "target < 2");
  row("hit p99 ms, phrases", figures.Get("phrase p99") / 1000, "target < 2");
  row("hit p99 ms, mixed", figures.Get("mixed p99") / 1000, "target < 2");
  row("miss p50 in a fresh process / sdcv's", figures.Get("fresh miss p50_over_sdcv"),
      "target <= 2");
  row("miss processor p50 in a fresh process / sdcv's", figures.Get("fresh miss cpu p50_over_sdcv"),
      "");
  row("cold first lookup ms, our pages dropped", figures.Get("cold first dropped ms"), "");
  row("cold first lookup ms, cached", figures.Get("cold first cached ms"), "");
  for (int letters = 1; letters <= 3; ++letters) {
    const std::string n = std::to_string(letters);
    row(("GetTitles p95 ms, " + n + "-letter prefixes").c_str(),
        figures.Get("titles " + n + " p95") / 1000, "");
    row(("GetTitles worst ms, " + n + "-letter prefixes").c_str(),
        figures.Get("titles " + n + " worst") / 1000, "");
  }
  row("start -> first proposal ms, valid cache", figures.Get("cached start ms"), "target < 300");
  row("headwords proposed (of the next figure)", figures.Get("headwords proposed"), "target all");
  row("headwords asked", figures.Get("headwords"), "");
  for (const char* way : {"pread", "mmap", "mmap+madvise(populate)"}) {
    row((std::string("set reading p50 us, ") + way).c_str(),
        figures.Get(std::string("read ") + way + " p50"), "");
    row((std::string("set reading p99 us, ") + way).c_str(),
        figures.Get(std::string("read ") + way + " p99"), "");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == kChildFlag) return FreshLookupChild();
  if (argc == 3 && std::string_view(argv[1]) == kColdFlag) return ColdFirstLookupChild(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PrintMethod();
  benchmark::RunSpecifiedBenchmarks();
  PrintTable();
  benchmark::Shutdown();
  return 0;
}
