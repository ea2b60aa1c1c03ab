// The profile's lookup (LookupEx) through COM, on a profile "1062-1033" of three 100k-title
// synthetic dictionaries shaped like real ones (phrases, one letter holding a third of the
// titles), a dictionary of lemmas and inflected forms of a generated 300k-form
// lexicon, and a 10k-line user CSV, with the opposite profile "1033-1062" made of their reverse
// indexes, Debian's lv_LV speller and the real morphology server (a registered copy of
// libflexana.so beside that lexicon): hits, hits whose base forms are linked, and misses by how
// many suggestions the speller makes, each call timed and reported as p50 and p99. Beside it sdcv
// on the same three dictionaries in StarDict form, which compares with our hits and with our
// misses under flags 0 (it does no retry, reverse check or spelling).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/bench_support.h"
#include "common/guids.h"
#include "common/handshake.h"
#include "common/secrets.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/speller/speller.h"
#include "tools/lexicon-build/lexicon_builder.h"
#include "tools/oxdic-build/dictionary_source.h"
#include "tools/oxdic-build/stardict_writer.h"
#include "vocatree/speller_client.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Bench;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kTitles = 100000;
constexpr uint32_t kSets = 3;
constexpr uint32_t kCsvLines = 10000;
constexpr size_t kHitWordsPerSet = 1000;
constexpr size_t kMissWordsPerBucket = 20;
// The generated lexicon of the morphology server, and how many of its lemmas (each with one
// inflected form) the lexicon dictionary holds.
constexpr size_t kLexiconForms = 300000;
constexpr uint32_t kLexiconSeed = 1062;
constexpr size_t kLexiconLemmas = 1000;
// Non-words tried at most to fill the buckets.
constexpr int kMissCandidates = 1500;
constexpr LCID kLatvian = 1062;
constexpr LCID kEnglish = 1033;
constexpr char16_t kProfile[] = u"1062-1033";
constexpr char16_t kOpposite[] = u"1033-1062";
constexpr ULONG kAllFlags = 3;
constexpr size_t kSuggestionUnits = 1024;  // the profile manager's buffer
constexpr std::u16string_view kLatvianLetters = u"aābcčdeēfgģhiījkķlļmnņoprsštuūvzž";

// Suggestion counts of the miss buckets: none, about 5, and the most the speller gives.
struct Bucket {
  const char* name;
  size_t least;
  size_t most;
};
constexpr std::array<Bucket, 3> kBuckets = {
    {{"none", 0, 0}, {"about5", 4, 6}, {"many", 12, SIZE_MAX}}};

// The generated lexicon compiled into folder beside a copy of libflexana.so; returns the
// dictionary source of its first kLexiconLemmas lemmas and one inflected form of each, and
// those forms.
OxdicBuild::DictionarySource BuildLexicon(const std::filesystem::path& folder,
                                          std::vector<std::u16string>* inflected) {
  const auto entries = LexiconBuild::GenerateEntries(kLexiconForms, kLexiconSeed);
  std::string error;
  if (!LexiconBuild::WriteFiles(
          folder, LexiconBuild::BuildWordListFiles(kLatvian, entries, nullptr, {}), &error))
    Fail("cannot build the lexicon: " + error);
  CopyBuiltLibrary("libflexana.so", folder);

  std::map<std::string, std::string> formOf;  // lemma -> one other form
  for (const auto& e : entries) {
    if (formOf.size() == kLexiconLemmas) break;
    if (e.surface != e.lemma && e.lemma.find('\t') == std::string::npos) {
      formOf.emplace(e.lemma, e.surface);
    }
  }
  std::string text =
      "lcid\t1062\ndescription\t<resource id=\"lex\" type=\"main\" order=\"4\">"
      "<name>lex</name></resource>\n";
  for (const auto& [lemma, form] : formOf) {
    text += "simple\t" + lemma + "\tthe word " + lemma + "\n";
    text += "simple\t" + form + "\ta form of " + lemma + "\n";
    inflected->push_back(Utf8ToUtf16(form));
  }
  OxdicBuild::DictionarySource source;
  if (!OxdicBuild::ParseDictionarySource(text, &source, &error))
    Fail("bad lexicon dictionary: " + error);
  return source;
}

size_t SuggestionCount(CSpellerSession& speller, std::u16string_view word) {
  std::array<char16_t, kSuggestionUnits> buffer{};
  speller.Suggest(word, buffer.data(), buffer.size());
  const std::u16string_view text(buffer.data());
  return static_cast<size_t>(std::count(text.begin(), text.end(), u'\t'));
}

// Latvian-looking non-words: real words of the speller's list with one letter changed or
// added, and random letter strings.
std::vector<std::u16string> MissCandidates(std::mt19937& random) {
  SpellerFiles files;
  if (!FindSpellerFiles(kLatvian, &files)) Fail("no lv_LV speller dictionary");
  std::ifstream list(files.dictionaryPath);
  std::vector<std::u16string> words;
  for (std::string line; std::getline(list, line);) {
    const std::u16string word = Utf8ToUtf16(line.substr(0, line.find_first_of("/ \t")));
    if (word.size() >= 4 && word.size() <= 12) words.push_back(word);
  }
  if (words.empty()) Fail("the lv_LV word list is empty");
  std::vector<std::u16string> candidates;
  const auto letter = [&] { return kLatvianLetters[random() % kLatvianLetters.size()]; };
  for (int i = 0; i < kMissCandidates; ++i) {
    std::u16string word = words[random() % words.size()];
    switch (i % 3) {
      case 0:
        word[random() % word.size()] = letter();
        break;
      case 1:
        word.insert(word.begin() + static_cast<long>(random() % word.size()), letter());
        break;
      default:
        word.assign(6 + random() % 6, u'a');
        for (char16_t& c : word) c = letter();
        break;
    }
    candidates.push_back(std::move(word));
  }
  return candidates;
}

// Everything the benchmarks share, made once in an isolated registry and removed at exit.
struct Setup {
  Setup() {
    folder = registry.Dir().string();
    const std::vector<uint8_t> key = WriteRunTimeKeys();

    RegKey profile = CreateProfile(kProfile, kLatvian, kEnglish);
    RegKey opposite = CreateProfile(kOpposite, kEnglish, kLatvian);
    stardict = folder + "/stardict";
    std::filesystem::create_directories(stardict);
    std::mt19937 random(7);
    for (uint32_t set = 0; set <= kSets; ++set) {
      // The last set is the lexicon dictionary.
      const auto source =
          set < kSets ? OxdicBuild::MakeSyntheticSource(kTitles, set + 1, kLatvian, kRealShape)
                      : BuildLexicon(folder + "/flexana", &inflected);
      const std::string name = "synthetic" + std::to_string(set);
      const std::u16string base = Utf8ToUtf16(folder + "/" + name);
      WriteDictionarySet(source, key, Utf16ToUtf8(base));
      std::string error;
      if (set < kSets && !OxdicBuild::WriteStarDict(source, stardict, name, &error))
        Fail("cannot write a StarDict copy: " + error);
      const std::u16string id = Utf8ToUtf16(std::to_string(set));
      AddDictionary(profile, u"set" + id, base, kMainHandler);
      AddDictionary(opposite, u"rev" + id, base + u"*Rev", kMainHandler);
      for (const auto& record : source.forward) titles.insert(record.title);
      if (set == kSets) break;
      std::vector<std::u16string> sample;
      for (const auto& record : source.forward) sample.push_back(record.title);
      std::shuffle(sample.begin(), sample.end(), random);
      hits.insert(hits.end(), sample.begin(), sample.begin() + kHitWordsPerSet);
    }
    std::shuffle(hits.begin(), hits.end(), random);

    const std::string csv = WriteUserCsv(folder, kCsvLines);
    AddDictionary(profile, u"mine", Utf8ToUtf16(csv), kUserCsvHandler);

    libraries.push_back(RegisterBuiltServer("libwordhold.so"));
    libraries.push_back(RegisterBuiltServer("libvocatree.so"));
    libraries.push_back(RegisterServer(folder + "/flexana/libflexana.so"));
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (CoCreateInstance(CLSID_OXDictionaryDicManager, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IDictionaryManager2, dictionaries.PutVoid()) != S_OK)
      Fail("cannot create the dictionary manager");
    manager = NewManager(dictionaries.Get());
    // Once round, so that the first benchmark does not pay for cold files and collators.
    for (const std::u16string& word : hits) {
      BStr result;
      manager->LookupEx(BStr(word).Get(), 0, result.Put());
    }
  }

  ~Setup() {
    if (speller) speller->Close();
    manager.Reset();
    dictionaries.Reset();
  }

  // A profile manager made as the browser makes it, through the registry.
  static ComPtr<IProfileManager2> NewManager(IDictionaryManager2* dictionaries) {
    ComPtr<IProfileManager2> profile;
    ComPtr<IDictionaryReader2> reader;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (CoCreateInstance(CLSID_OXDictionaryProfileManager, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IProfileManager2, profile.PutVoid()) != S_OK ||
        profile->SetDictionaryManager(dictionaries) != S_OK ||
        profile->LoadProfile(BStr(kProfile).Get(), &loaded) != S_OK ||
        profile.As(IID_IDictionaryReader2, &reader) != S_OK || !PassHandshake(reader.Get()))
      Fail("cannot load the profile");
    return profile;
  }

  // Misses, bucketed by how many suggestions the speller makes for them; found on first use,
  // since each word costs a Suggest call.
  void FindMisses() {
    if (missesFound) return;
    missesFound = true;
    CSpellerLibrary library;
    library.Load(kLatvian);
    speller = library.CreateSession();
    if (!speller) Fail("no lv_LV speller");
    speller->Open();
    std::mt19937 random(11);
    for (const std::u16string& word : MissCandidates(random)) {
      if (titles.count(word) != 0 || speller->Check(word, 0)) continue;
      const size_t count = SuggestionCount(*speller, word);
      for (size_t b = 0; b < kBuckets.size(); ++b) {
        if (count >= kBuckets[b].least && count <= kBuckets[b].most &&
            misses[b].size() < kMissWordsPerBucket) {
          misses[b].push_back(word);
          suggestionTotals[b] += count;
        }
      }
      if (std::all_of(std::begin(misses), std::end(misses),
                      [](const auto& words) { return words.size() == kMissWordsPerBucket; }))
        break;
    }
  }

  std::vector<std::u16string> AllMisses() const {
    std::vector<std::u16string> words;
    for (const auto& bucket : misses) words.insert(words.end(), bucket.begin(), bucket.end());
    return words;
  }

  ScratchRegistry registry{"bench-profile-lookup"};
  std::string folder;
  std::string stardict;
  std::vector<SharedLibrary> libraries;
  ComPtr<IDictionaryManager2> dictionaries;
  ComPtr<IProfileManager2> manager;
  std::unique_ptr<CSpellerSession> speller;
  std::unordered_set<std::u16string> titles;
  bool missesFound = false;
  std::vector<std::u16string> hits;
  // Inflected forms in the lexicon dictionary whose lemma is there too.
  std::vector<std::u16string> inflected;
  std::array<std::vector<std::u16string>, kBuckets.size()> misses;
  std::array<size_t, kBuckets.size()> suggestionTotals{};
};

Setup& The() {
  static Setup setup;
  return setup;
}

Setup& WithMisses() {
  The().FindMisses();
  return The();
}

// Our mean times per lookup, for the ratios printed beside sdcv.
double ourHitMeanUs = 0;
double ourMissFlags0MeanUs = 0;

// Times each call of run over words, round and round, and reports p50, p99 and the mean in
// microseconds. Returns the mean.
template <class Run>
double TimeEachCall(benchmark::State& state, const std::vector<std::u16string>& words, Run run) {
  if (words.empty()) {
    state.SkipWithError("no words");
    return 0;
  }
  std::vector<double> micros;
  size_t next = 0;
  for (auto _ : state) {
    const std::u16string& word = words[next++ % words.size()];
    const auto start = Clock::now();
    if (!run(word)) {
      state.SkipWithError("the call failed");
      return 0;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  double mean = 0;
  for (double m : micros) mean += m;
  mean /= static_cast<double>(micros.size());
  std::sort(micros.begin(), micros.end());
  const auto at = [&](double q) {
    return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))];
  };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["mean_us"] = mean;
  state.counters["words"] = static_cast<double>(words.size());
  return mean;
}

bool LookupEx(const std::u16string& word, ULONG flags) {
  BStr result;
  return The().manager->LookupEx(BStr(word).Get(), flags, result.Put()) == S_OK && !result.Empty();
}

void BM_LookupHit(benchmark::State& state) {
  const ULONG flags = static_cast<ULONG>(state.range(0));
  const double mean =
      TimeEachCall(state, The().hits, [&](const std::u16string& w) { return LookupEx(w, flags); });
  if (flags == 0) ourHitMeanUs = mean;
}
BENCHMARK(BM_LookupHit)->Arg(kAllFlags)->Arg(0)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Hits on inflected forms: with flag 1 each links its lemma from the server's word-form
// document (Analyze and AnalyzeXML2 on every call).
void BM_LookupBaseFormHit(benchmark::State& state) {
  const ULONG flags = static_cast<ULONG>(state.range(0));
  const std::vector<std::u16string>& words = The().inflected;
  size_t linked = 0;
  size_t calls = 0;
  TimeEachCall(state, words, [&](const std::u16string& w) {
    BStr result;
    if (The().manager->LookupEx(BStr(w).Get(), flags, result.Put()) != S_OK) return false;
    ++calls;
    linked += result.View().find(u"type=\"baseform\"><link ") != std::u16string_view::npos;
    return true;
  });
  if (calls) state.counters["linked_share"] = static_cast<double>(linked) / calls;
}
BENCHMARK(BM_LookupBaseFormHit)
    ->Arg(kAllFlags)
    ->Arg(0)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

void BM_LookupMiss(benchmark::State& state) {
  const auto bucket = static_cast<size_t>(state.range(0));
  const ULONG flags = static_cast<ULONG>(state.range(1));
  const std::vector<std::u16string>& words = WithMisses().misses[bucket];
  state.SetLabel(std::string(kBuckets[bucket].name) + " suggestions, flags " +
                 std::to_string(flags));
  TimeEachCall(state, words, [&](const std::u16string& w) { return LookupEx(w, flags); });
  if (!words.empty())
    state.counters["suggestions"] = static_cast<double>(WithMisses().suggestionTotals[bucket]) /
                                    static_cast<double>(words.size());
}
BENCHMARK(BM_LookupMiss)
    ->Args({0, kAllFlags})
    ->Args({1, kAllFlags})
    ->Args({2, kAllFlags})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

// Every miss without the speller: the figure that compares with sdcv's misses.
void BM_LookupMissFlags0(benchmark::State& state) {
  ourMissFlags0MeanUs = TimeEachCall(state, WithMisses().AllMisses(),
                                     [](const std::u16string& w) { return LookupEx(w, 0); });
}
BENCHMARK(BM_LookupMissFlags0)->Iterations(90)->Unit(benchmark::kMillisecond);

// The speller's share of a miss: Suggest alone on the same words.
void BM_SuggestOnly(benchmark::State& state) {
  const auto bucket = static_cast<size_t>(state.range(0));
  state.SetLabel(std::string(kBuckets[bucket].name) + " suggestions");
  TimeEachCall(state, WithMisses().misses[bucket], [](const std::u16string& w) {
    std::array<char16_t, kSuggestionUnits> buffer{};
    The().speller->Suggest(w, buffer.data(), buffer.size());
    return true;
  });
}
BENCHMARK(BM_SuggestOnly)->Arg(0)->Arg(1)->Arg(2)->Iterations(60)->Unit(benchmark::kMillisecond);

double RunSdcv(const std::vector<std::u16string>& words) {
  return Bench::RunSdcv(The().stardict, The().folder, words);
}

// sdcv per lookup: (batch time - empty-batch time) / words, over a few runs.
void RunSdcvBatches(benchmark::State& state, const std::vector<std::u16string>& words,
                    double ourMeanUs) {
  double batch = 0, empty = 0;
  int runs = 0;
  for (auto _ : state) {
    const double startup = RunSdcv({});
    const double whole = RunSdcv(words);
    if (startup < 0 || whole < 0) {
      state.SkipWithError("sdcv did not run (Debian package sdcv)");
      return;
    }
    empty += startup;
    batch += whole;
    ++runs;
  }
  const double perLookup = (batch - empty) / runs / static_cast<double>(words.size());
  state.counters["startup_ms"] = empty / runs / 1000;
  state.counters["per_lookup_us"] = perLookup;
  state.counters["words"] = static_cast<double>(words.size());
  if (ourMeanUs > 0 && perLookup > 0) state.counters["ours_over_sdcv"] = ourMeanUs / perLookup;
}

void BM_SdcvHit(benchmark::State& state) { RunSdcvBatches(state, The().hits, ourHitMeanUs); }
BENCHMARK(BM_SdcvHit)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SdcvMiss(benchmark::State& state) {
  RunSdcvBatches(state, WithMisses().AllMisses(), ourMissFlags0MeanUs);
}
BENCHMARK(BM_SdcvMiss)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
