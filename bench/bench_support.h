// The setup the benchmark programs share: loud failure, scratch folders and registries, the
// run-time secrets, servers built beside the program, dictionary sets and profiles.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/interfaces.h"
#include "platform/com_ptr.h"
#include "platform/dynlib.h"
#include "platform/registry.h"
#include "platform/testing/scratch.h"
#include "platform/wintypes.h"
#include "tools/oxdic-build/dictionary_source.h"

namespace Ondrix::Bench {

// The reader classes of profile entries, as the registry names them.
inline constexpr char16_t kMainHandler[] = u"{C1EB4D4D-70F1-44B6-931B-35B8F6A094FA}";
inline constexpr char16_t kUserCsvHandler[] = u"{790EC6C4-2820-455A-BA96-E42D0EC90ECE}";

// A Morphology object created by ProgID through the current registry whose Init(lang) answered
// 1; null otherwise.
ComPtr<IMorphology> CreateReadyMorphology(LONG lang);

// Analyzes each word (UTF-8) once per iteration, one word per call, and reports words/s.
void AnalyzeEachWord(benchmark::State& state, IMorphology* morphology,
                     const std::vector<std::string>& words);

// Reports a setup fault under the program's name and aborts: no figure would mean anything.
[[noreturn]] void Fail(const std::string& what);

// Scratch folders (removed with all they hold) and scratch registries (ONDRIX_REGISTRY_DIR).
using ScratchFolder = Testing::TempDir;
using ScratchRegistry = Testing::ScopedRegistry;

// 16 random bytes, the size of a dictionary file key.
std::vector<uint8_t> RandomFileKey();

// A text secret: its value name under the keys and its text.
using SecretText = std::pair<std::u16string_view, std::u16string_view>;

// Writes a random DictionaryFileKey and the given text secrets under HKCU's
// "Software\Ondrix\Keys"; returns the key.
std::vector<uint8_t> WriteRandomFileKey(std::initializer_list<SecretText> texts = {});

// Writes the given DictionaryFileKey and text secrets the same way.
void WriteFileKey(const std::vector<uint8_t>& key, std::initializer_list<SecretText> texts = {});

// Synthetic dictionaries shaped like real ones: a quarter of the titles phrases, a third under
// one letter.
inline constexpr OxdicBuild::SyntheticShape kRealShape{27, 33};

// A random file key with the handshake suffix and the lookup-hash prefix that the profile
// manager and its readers need, written as WriteRandomFileKey does; returns the key.
std::vector<uint8_t> WriteRunTimeKeys();

// Times of single calls, in microseconds, summed up.
struct CallTimes {
  double p50 = 0, p95 = 0, p99 = 0, worst = 0, mean = 0;
};
CallTimes Summarize(std::vector<double> micros);
// Sets the counters p50_us, p95_us and mean_us of the times.
void ReportCallTimes(benchmark::State& state, std::vector<double> micros);

// The command words that run a peer program on a processor of its own: "taskset -c N" with N
// from BENCH_PEER_CPU, or else the processor after BENCH_CPU; none when neither is set.
std::vector<std::string> PeerPinning();

// Runs sdcv once (pinned by PeerPinning), exact and non-interactive, on the StarDict dictionaries
// in dataDir with the words as one batch, output discarded, with home as its home and cache folder
// so that no dictionary or cache of the user takes part; returns the wall time in microseconds, or
// -1.
double RunSdcv(const std::string& dataDir, const std::string& home,
               const std::vector<std::u16string>& words);

// Loads the server library at fullPath and runs its DllRegisterServer; the result keeps it
// loaded.
SharedLibrary RegisterServer(const std::filesystem::path& fullPath);

// The same for a library built beside this program, named by file name.
SharedLibrary RegisterBuiltServer(std::string_view fileName);

// Copies a library built beside this program into folder (replacing a copy there); returns the
// copy's path.
std::filesystem::path CopyBuiltLibrary(std::string_view fileName,
                                       const std::filesystem::path& folder);

// Builds source into the file set at base (its path without extension), encrypted with fileKey.
void WriteDictionarySet(const OxdicBuild::DictionarySource& source,
                        const std::vector<uint8_t>& fileKey, const std::string& base);

// A profile key "name" under HKLM's dictionaries root with its two languages.
RegKey CreateProfile(std::u16string_view name, LCID from, LCID to);

// The same with the description that lists it among the profile manager's profiles, its
// English title and short title given.
RegKey CreateDescribedProfile(std::u16string_view name, LCID from, LCID to,
                              std::u16string_view title, std::u16string_view shortTitle);

// An enabled dictionary "id" of the profile, at url, read by the handler class.
void AddDictionary(RegKey& profile, const std::u16string& id, const std::u16string& url,
                   const char16_t* handler);

// A Latvian-English user CSV dictionary "mine" of generated lines, with its description beside
// it, in folder; returns the CSV's path.
std::string WriteUserCsv(const std::filesystem::path& folder, uint32_t lines);

// The worst lookups the entry budgets allow (common/entry_budget.h), beside a small one, each a
// word (UTF-8, ending in a letter a-z, to be typed) with its entries ("<entry>" elements, as a
// builder's source holds them): the small entry; an entry of the bytes an entry may have (one long
// translation); of the elements (short translations); of the attributes on each element, as many
// elements as the bytes hold; as deep as an entry may nest; and entries of the most elements, or of
// the most bytes, more than a lookup shows together, so that the lookup is cut at its own budget;
// and a word of 2,000 small entries, which a reader reads only as far as the lookup shows.
struct BudgetLookup {
  std::string name;
  std::string word;
  std::vector<std::string> entries;
};
std::vector<BudgetLookup> WorstLookupsOfTheBudgets();

// A dictionary source (as oxdic-build reads it) of those lookups, each entry under its word.
std::string BudgetLookupsSource(const std::vector<BudgetLookup>& lookups);

}  // namespace Ondrix::Bench
