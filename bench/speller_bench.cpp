// The speller client on the system's Latvian (1062) and Lithuanian (1063) dictionaries: the
// dictionary load when a session opens, word checks, and suggestions, which are the slow part
// of a lookup that finds nothing.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "vocatree/speller_client.h"

namespace {

constexpr size_t kSuggestionUnits = 1024;  // the profile manager's buffer

struct Words {
  std::u16string correct;
  std::u16string misspelledShort;
  std::u16string misspelledLong;
};

const Words& WordsOf(LCID lcid) {
  static const Words latvian{u"māja", u"kakis", u"neatkarīgumuss"};
  static const Words lithuanian{u"namas", u"namsa", u"nepriklausomybėss"};
  return lcid == 1062 ? latvian : lithuanian;
}

std::unique_ptr<CSpellerSession> OpenSession(LCID lcid) {
  CSpellerLibrary library;
  library.Load(lcid);
  std::unique_ptr<CSpellerSession> session = library.CreateSession();
  if (session) session->Open();
  return session;
}

// The session of each language, opened once for the benchmarks that use it.
CSpellerSession* SharedSession(LCID lcid) {
  static std::unique_ptr<CSpellerSession> latvian = OpenSession(1062);
  static std::unique_ptr<CSpellerSession> lithuanian = OpenSession(1063);
  return lcid == 1062 ? latvian.get() : lithuanian.get();
}

void BM_SessionOpen(benchmark::State& state) {
  const auto lcid = static_cast<LCID>(state.range(0));
  for (auto _ : state) {
    std::unique_ptr<CSpellerSession> session = OpenSession(lcid);
    if (!session) {
      state.SkipWithError("no system dictionary");
      break;
    }
    session->Close();
  }
}
BENCHMARK(BM_SessionOpen)->Arg(1062)->Arg(1063)->Unit(benchmark::kMillisecond);

void Check(benchmark::State& state, const std::u16string Words::*word) {
  const auto lcid = static_cast<LCID>(state.range(0));
  CSpellerSession* session = SharedSession(lcid);
  if (!session) {
    state.SkipWithError("no system dictionary");
    return;
  }
  const std::u16string& text = WordsOf(lcid).*word;
  for (auto _ : state) benchmark::DoNotOptimize(session->Check(text, 0));
}

void BM_CheckCorrect(benchmark::State& state) { Check(state, &Words::correct); }
BENCHMARK(BM_CheckCorrect)->Arg(1062)->Arg(1063)->Unit(benchmark::kMicrosecond);

void BM_CheckMisspelled(benchmark::State& state) { Check(state, &Words::misspelledShort); }
BENCHMARK(BM_CheckMisspelled)->Arg(1062)->Arg(1063)->Unit(benchmark::kMicrosecond);

void Suggest(benchmark::State& state, const std::u16string Words::*word) {
  const auto lcid = static_cast<LCID>(state.range(0));
  CSpellerSession* session = SharedSession(lcid);
  if (!session) {
    state.SkipWithError("no system dictionary");
    return;
  }
  const std::u16string& text = WordsOf(lcid).*word;
  std::array<char16_t, kSuggestionUnits> buffer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(session->Suggest(text, buffer.data(), buffer.size()));
  }
}

void BM_SuggestShort(benchmark::State& state) { Suggest(state, &Words::misspelledShort); }
BENCHMARK(BM_SuggestShort)->Arg(1062)->Arg(1063)->Unit(benchmark::kMillisecond);

void BM_SuggestLong(benchmark::State& state) { Suggest(state, &Words::misspelledLong); }
BENCHMARK(BM_SuggestLong)->Arg(1062)->Arg(1063)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
