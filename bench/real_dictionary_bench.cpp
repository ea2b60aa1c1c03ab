// Lookups and title lists on real dictionaries, side by side with sdcv and dictd serving the
// same titles and texts. bench/real/prepare.sh writes the data (Debian's dictd databases
// converted into our file sets, StarDict and dictd forms) into the folder named by
// ONDRIX_REAL_DATA; without it the program says so and measures nothing.
//
// The German profile "1031-1033" holds deu-eng, de-en and the reverse of eng-deu; its opposite
// "1033-1031" holds eng-deu and the reverses of the other two. sdcv reads the StarDict forms of
// the same three (the reverse one written from the same articles), dictd their dictd forms.
// Every side measures first look-ups: each side warms up on other words, then looks up every
// measured word once, each timed alone, and the ratios set p50 against p50 and p99 against p99.
// sdcv runs once per word (less its run without a word); dictd answers DEFINE requests over one
// connection. The peers run pinned to a processor other than ours (PeerPinning). Phrases are
// timed for us only: the reverse peer does other work for them than our reverse set does.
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
#include "lexiscope/engine/title_list.h"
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
constexpr size_t kWarmupWords = 1000;  // other words, looked up before the measured ones
constexpr size_t kPeerRunWords = 300;  // words given to sdcv one process each
constexpr size_t kFreshWords = 100;    // misses each looked up by a new profile manager
constexpr size_t kHeadwordSample = 200;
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
      if (headwords.size() < kHeadwordSample) headwords.push_back(Utf8ToUtf16(word));
      if (!phrase && warmups.size() < kWarmupWords) {
        warmups.push_back(Utf8ToUtf16(word));
        continue;
      }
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
  std::vector<std::u16string> singles, phrases, mixed, misses, warmups, headwords;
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
std::map<std::string, CallTimes> sdcvTimes, dictdTimes;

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

double RunSdcv(const std::vector<std::u16string>& words) {
  return Bench::RunSdcv(The().folder + "/stardict/de", The().folder, words);
}

// sdcv, one process per word: its time less the median of its runs without a word, per word.
void BM_Sdcv(benchmark::State& state) {
  if (Skipped(state)) return;
  const std::string kind = kPeerKinds[state.range(0)];
  state.SetLabel(kind);
  const auto& all = WordsOf(kind);
  const std::vector<std::u16string> words(all.begin(),
                                          all.begin() + std::min(kPeerRunWords, all.size()));
  RunSdcv(The().warmups);  // its files into the cache, as ours are
  std::vector<double> empty, micros;
  for (auto _ : state) {
    for (int i = 0; i < 31; ++i) empty.push_back(RunSdcv({}));
    const double start = Summarize(empty).p50;
    for (const std::u16string& word : words) {
      const double whole = RunSdcv({word});
      if (whole < 0 || start < 0) return state.SkipWithError("sdcv did not run");
      micros.push_back(std::max(whole - start, 0.0));
    }
  }
  const CallTimes times = Summarize(micros);
  sdcvTimes[kind] = times;
  Report(state, times);
  state.counters["startup_ms"] = Summarize(empty).p50 / 1000;
}
BENCHMARK(BM_Sdcv)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Dictd(benchmark::State& state) {
  if (Skipped(state)) return;
  const std::string kind = kPeerKinds[state.range(0)];
  state.SetLabel(kind);
  static Dictd* dictd = new Dictd(The().folder);  // ended at exit by its destructor below
  static const struct Ender {
    ~Ender() { delete dictd; }
  } ender;
  if (!dictd->Ready()) return state.SkipWithError("dictd did not start");
  const auto utf8 = [](const std::vector<std::u16string>& words) {
    std::vector<std::string> out;
    for (const std::u16string& word : words) out.push_back(Utf16ToUtf8(word));
    return out;
  };
  std::vector<double> micros;
  size_t found = 0;
  for (const std::string& word : utf8(The().warmups)) {
    bool hit = false;
    dictd->Define(word, &hit);
  }
  for (auto _ : state) {
    for (const std::string& word : utf8(WordsOf(kind))) {
      bool hit = false;
      const auto start = Clock::now();
      if (!dictd->Define(word, &hit)) return state.SkipWithError("dictd did not answer");
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      found += hit;
    }
  }
  const CallTimes times = Summarize(micros);
  dictdTimes[kind] = times;
  Report(state, times);
  state.counters["found_share"] = static_cast<double>(found) / micros.size();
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
  const CallTimes times = Summarize(micros);
  Report(state, times);
  ReportCpu(state, Summarize(cpuMicros));
  state.counters["found_share"] = static_cast<double>(withEntries) / micros.size();
  if (sdcvTimes.count(kind)) {
    state.counters["p50_over_sdcv"] = times.p50 / sdcvTimes[kind].p50;
    state.counters["p99_over_sdcv"] = times.p99 / sdcvTimes[kind].p99;
  }
  if (dictdTimes.count(kind)) {
    state.counters["p50_over_dictd"] = times.p50 / dictdTimes[kind].p50;
    state.counters["p99_over_dictd"] = times.p99 / dictdTimes[kind].p99;
  }
}
// One iteration: a second would look the same words up again.
BENCHMARK(BM_LookupEx)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// A miss as a fresh process meets it: a new profile manager loads the profile and looks the
// word up; against sdcv's run with the word less its run without one.
void BM_FreshMiss(benchmark::State& state) {
  if (Skipped(state)) return;
  const auto& misses = The().misses;
  std::vector<double> micros;
  for (auto _ : state) {
    for (size_t i = 0; i < std::min(kFreshWords, misses.size()); ++i) {
      const auto start = Clock::now();
      ComPtr<IProfileManager2> manager = Setup::NewManager();
      BStr result;
      manager->LookupEx(BStr(misses[i]).Get(), 0, result.Put());
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
  }
  const CallTimes times = Summarize(micros);
  Report(state, times);
  if (sdcvTimes.count("miss")) state.counters["p50_over_sdcv"] = times.p50 / sdcvTimes["miss"].p50;
}
BENCHMARK(BM_FreshMiss)->Iterations(1)->Unit(benchmark::kMillisecond);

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
}
BENCHMARK(BM_TitleListStart)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
