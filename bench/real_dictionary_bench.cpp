// Lookups and title lists on real dictionaries, side by side with sdcv and dictd serving the
// same titles and texts. bench/real/prepare.sh writes the data (Debian's dictd databases
// converted into our file sets, StarDict and dictd forms) into the folder named by
// ONDRIX_REAL_DATA; without it the program says so and measures nothing.
//
// The German profile "1031-1033" holds deu-eng, de-en and the reverse of eng-deu; its opposite
// "1033-1031" holds eng-deu and the reverses of the other two. sdcv reads the StarDict forms of
// the same three (the reverse one written from the same articles), dictd their dictd forms.
// Every call of ours is timed alone (p50/p95/p99/worst), after one untimed round. sdcv answers a
// batch of thousands of words in one run, so its figure is (batch - empty batch) / words, a mean;
// dictd answers DEFINE requests over one connection, each timed alone.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "bench/bench_support.h"
#include "common/guids.h"
#include "common/handshake.h"
#include "common/secrets.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"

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
constexpr size_t kTitleCount = 100;  // titles asked of GetTitles, a screenful and more
constexpr size_t kTwoLetterPrefixes = 200;
constexpr size_t kThreeLetterPrefixes = 300;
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
    std::vector<std::string> args = {
        "dictd",      "-d",   "nodetach", "-c", conf, "-p", std::to_string(kDictdPort),
        "--pid-file", pidFile};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "dictd", &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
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
    }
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
  int fd_ = -1;
  std::string buffer_;
  size_t at_ = 0;
};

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
    for (const std::string& word : all) {
      // Words that a DICT request would have to escape are left out for all three.
      if (word.find_first_of("\"\\") != std::string::npos) continue;
      const bool phrase = word.find(' ') != std::string::npos;
      if (mixed.size() < kWordsPerKind) mixed.push_back(Utf8ToUtf16(word));
      auto& kind = phrase ? phrases : singles;
      if (kind.size() < kWordsPerKind) kind.push_back(Utf8ToUtf16(word));
      if (singles.size() == kWordsPerKind && phrases.size() == kWordsPerKind &&
          mixed.size() == kWordsPerKind)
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
    // Prefixes: every first letter, and samples of the first two and three letters.
    std::map<std::u16string, size_t> two, three;
    for (const std::string& title : titles) {
      const std::u16string text = LowerCase(Utf8ToUtf16(title));
      if (text.empty() || !std::iswalpha(text[0])) continue;
      ++one[text.substr(0, 1)];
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
    onePrefixes = sample(one, one.size());
    twoPrefixes = sample(two, kTwoLetterPrefixes);
    threePrefixes = sample(three, kThreeLetterPrefixes);

    rssBeforeKiB = ResidentKiB();
    const auto start = Clock::now();
    manager = NewManager();
    BStr result;
    manager->LookupEx(BStr(singles.front()).Get(), 0, result.Put());
    coldFirstMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    rssLoadedKiB = ResidentKiB();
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
  std::vector<std::u16string> singles, phrases, mixed, misses;
  std::map<std::u16string, size_t> one;
  std::vector<std::u16string> onePrefixes, twoPrefixes, threePrefixes;
  double coldFirstMs = 0;
  long rssBeforeKiB = 0, rssLoadedKiB = 0;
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

// The peers' figures per kind of word, for the ratios of ours.
std::map<std::string, double> sdcvMeanUs, dictdP50Us;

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

double RunSdcv(const std::vector<std::u16string>& words) {
  return Bench::RunSdcv(The().folder + "/stardict/de", The().folder, words);
}

void BM_Sdcv(benchmark::State& state) {
  if (Skipped(state)) return;
  const std::string kind = kKinds[state.range(0)];
  state.SetLabel(kind);
  const auto& words = WordsOf(kind);
  RunSdcv(words);  // its files into the cache, as ours are
  double batch = 0, empty = 0;
  int runs = 0;
  for (auto _ : state) {
    const double startup = RunSdcv({});
    const double whole = RunSdcv(words);
    if (startup < 0 || whole < 0) return state.SkipWithError("sdcv did not run");
    empty += startup;
    batch += whole;
    ++runs;
  }
  const double perLookup = (batch - empty) / runs / static_cast<double>(words.size());
  sdcvMeanUs[kind] = perLookup;
  state.counters["mean_us"] = perLookup;
  state.counters["startup_ms"] = empty / runs / 1000;
}
BENCHMARK(BM_Sdcv)->DenseRange(0, 3)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Dictd(benchmark::State& state) {
  if (Skipped(state)) return;
  const std::string kind = kKinds[state.range(0)];
  state.SetLabel(kind);
  static Dictd* dictd = new Dictd(The().folder);  // ended at exit by its destructor below
  static const struct Ender {
    ~Ender() { delete dictd; }
  } ender;
  if (!dictd->Ready()) return state.SkipWithError("dictd did not start");
  const auto& words = WordsOf(kind);
  std::vector<std::string> utf8;
  for (const std::u16string& word : words) utf8.push_back(Utf16ToUtf8(word));
  std::vector<double> micros;
  size_t found = 0;
  for (const std::string& word : utf8) {
    bool hit = false;
    dictd->Define(word, &hit);
  }
  for (auto _ : state) {
    for (const std::string& word : utf8) {
      bool hit = false;
      const auto start = Clock::now();
      if (!dictd->Define(word, &hit)) return state.SkipWithError("dictd did not answer");
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      found += hit;
    }
  }
  const CallTimes times = Summarize(micros);
  dictdP50Us[kind] = times.p50;
  Report(state, times);
  state.counters["found_share"] = static_cast<double>(found) / micros.size();
}
BENCHMARK(BM_Dictd)->DenseRange(0, 3)->Iterations(2)->Unit(benchmark::kMillisecond);

// LookupEx with flags 0 over the kind's words, each call timed.
void BM_LookupEx(benchmark::State& state) {
  if (Skipped(state)) return;
  const std::string kind = kKinds[state.range(0)];
  state.SetLabel(kind);
  const auto& words = WordsOf(kind);
  std::vector<double> micros, cpuMicros;
  size_t withEntries = 0;
  // One round untimed, as the peers get: every word's pages in memory.
  for (const std::u16string& word : words) {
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
  const CallTimes times = Summarize(micros);
  Report(state, times);
  ReportCpu(state, Summarize(cpuMicros));
  state.counters["found_share"] = static_cast<double>(withEntries) / micros.size();
  if (sdcvMeanUs.count(kind)) {
    state.counters["p50_over_sdcv"] = times.p50 / sdcvMeanUs[kind];
    state.counters["mean_over_sdcv"] = times.mean / sdcvMeanUs[kind];
  }
  if (dictdP50Us.count(kind)) state.counters["p50_over_dictd"] = times.p50 / dictdP50Us[kind];
}
BENCHMARK(BM_LookupEx)->DenseRange(0, 3)->Iterations(2)->Unit(benchmark::kMillisecond);

// The profile's GetTitles for prefixes of one, two and three letters.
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
  for (const std::u16string& prefix : prefixes) {
    BStr titles;
    LONG position = 0;
    reader->GetTitles(BStr(prefix).Get(), kTitleCount, &position, titles.Put());
  }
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
  Report(state, Summarize(micros));
  ReportCpu(state, Summarize(cpuMicros));
  state.counters["prefixes"] = static_cast<double>(prefixes.size());
}
BENCHMARK(BM_ProfileGetTitles)->DenseRange(1, 3)->Iterations(3)->Unit(benchmark::kMillisecond);

// A new profile manager: loading the profile and its first lookup, and the memory it holds.
void BM_ColdFirstLookup(benchmark::State& state) {
  if (Skipped(state)) return;
  for (auto _ : state) {
  }
  state.counters["first_ms"] = The().coldFirstMs;
  state.counters["rss_loaded_mib"] = The().rssLoadedKiB / 1024.0;
  state.counters["rss_added_mib"] = (The().rssLoadedKiB - The().rssBeforeKiB) / 1024.0;
}
BENCHMARK(BM_ColdFirstLookup)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
