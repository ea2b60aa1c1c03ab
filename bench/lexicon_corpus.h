// The shared harness of the lexicon benchmarks: a generated pseudo-Latvian lexicon built once
// per run in a scratch folder with its query words, and the hfst peer over the same words.
// ONDRIX_BENCH_FORMS sets the size of the list (default 300000).
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "tools/lexicon-build/lexicon_builder.h"

namespace Ondrix::Bench {

namespace fs = std::filesystem;

constexpr size_t kDefaultForms = 300000;
constexpr size_t kQueryWords = 20000;
constexpr uint32_t kSeed = 1062;
// The peer reads the query words this many times over, so that its start and load are small
// beside the lookups.
constexpr size_t kPeerRounds = 10;
constexpr const char* kHunspellFolder = "/usr/share/hunspell";

// The generated lexicon files, built once per run in a scratch folder.
struct Corpus {
  ScratchFolder scratch{"ondrix-lexicon-bench"};
  fs::path dir = scratch.Path();
  std::vector<std::string> known;
  std::vector<std::string> unknown;
  std::string largestVerb;  // the lemma with the most forms (a verb of about 200)
  size_t largestVerbForms = 0;
  bool ok = false;

  Corpus() {
    const char* forms = std::getenv("ONDRIX_BENCH_FORMS");
    const size_t count = forms ? std::strtoul(forms, nullptr, 10) : kDefaultForms;
    const auto entries = LexiconBuild::GenerateEntries(count, kSeed);
    std::string error;
    LexiconBuild::BuildOptions unsorted;
    unsorted.arcSort = false;
    if (!LexiconBuild::WriteFiles(
            dir / "sorted", LexiconBuild::BuildWordListFiles(1062, entries, nullptr, {}), &error) ||
        !LexiconBuild::WriteFiles(
            dir / "unsorted", LexiconBuild::BuildWordListFiles(1062, entries, nullptr, unsorted),
            &error)) {
      return;
    }
    auto [strings, symbols] = LexiconBuild::ExportAnalysisStrings(entries);
    std::ofstream(dir / "strings.txt") << strings;
    std::ofstream(dir / "multichar.txt") << symbols;
    std::map<std::string, size_t> formsOfVerb;
    for (const auto& e : entries) {
      if (!e.tag.empty() && e.tag[0] == 'v') ++formsOfVerb[e.lemma];
    }
    for (const auto& [lemma, forms] : formsOfVerb) {
      if (forms > largestVerbForms) {
        largestVerb = lemma;
        largestVerbForms = forms;
      }
    }
    const size_t step = std::max<size_t>(1, entries.size() / kQueryWords);
    for (size_t i = 0; i < entries.size(); i += step) {
      known.push_back(entries[i].surface);
      // The same letters in another order: words of the alphabet that the list lacks.
      unknown.push_back("\xC5\xAB" + entries[i].surface + "\xC5\xAB");
    }
    std::ofstream queries(dir / "known.txt");
    for (size_t round = 0; round < kPeerRounds; ++round) {
      for (const std::string& w : known) queries << w << '\n';
    }
    std::ofstream(dir / "empty.txt");
    ok = true;
  }
};

inline Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

// Runs a program with stdin from a file and stdout discarded; the child's CPU time (user and
// system) in seconds, or a negative number when it could not run or failed.
inline double RunTimed(const std::vector<std::string>& argv, const fs::path& input) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (!freopen(input.c_str(), "r", stdin) || !freopen("/dev/null", "w", stdout)) _exit(127);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  const double cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? cpu : -1;
}

inline bool HaveProgram(const char* name) {
  for (const char* folder : {"/usr/bin", "/usr/local/bin"}) {
    if (access((fs::path(folder) / name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// hfst-optimized-lookup in its fast mode (-f) over the known words (read kPeerRounds times) on
// the minimised transducer of the same list: the child's CPU time, less that of a run on empty
// input (start and load).
inline void HfstOptimizedLookupKnown(benchmark::State& state) {
  Corpus& corpus = TheCorpus();
  if (!corpus.ok) return state.SkipWithError("could not build the lexicon");
  for (const char* tool :
       {"hfst-strings2fst", "hfst-minimize", "hfst-fst2fst", "hfst-optimized-lookup"}) {
    if (!HaveProgram(tool)) return state.SkipWithError("hfst is not installed (peer missing)");
  }
  const fs::path hfst = corpus.dir / "a.hfst", minimal = corpus.dir / "a.min.hfst";
  const fs::path hfstol = corpus.dir / "a.hfstol", empty = corpus.dir / "empty.txt";
  if (!fs::exists(hfstol)) {
    if (RunTimed({"hfst-strings2fst", "-j", "-m", (corpus.dir / "multichar.txt").string(), "-i",
                  (corpus.dir / "strings.txt").string(), "-o", hfst.string()},
                 empty) < 0 ||
        RunTimed({"hfst-minimize", "-i", hfst.string(), "-o", minimal.string()}, empty) < 0 ||
        RunTimed({"hfst-fst2fst", "-O", "-i", minimal.string(), "-o", hfstol.string()}, empty) <
            0) {
      return state.SkipWithError("hfst could not compile the list");
    }
  }
  for (auto _ : state) {
    const double full =
        RunTimed({"hfst-optimized-lookup", "-q", "-f", hfstol.string()}, corpus.dir / "known.txt");
    const double idle = RunTimed({"hfst-optimized-lookup", "-q", "-f", hfstol.string()}, empty);
    if (full < 0 || idle < 0) return state.SkipWithError("hfst-optimized-lookup failed");
    state.SetIterationTime(std::max(full - idle, 1e-9));
  }
  state.SetItemsProcessed(
      static_cast<int64_t>(state.iterations() * corpus.known.size() * kPeerRounds));
  state.counters["fst_bytes"] = static_cast<double>(fs::file_size(hfstol));
}

}  // namespace Ondrix::Bench
