// The main dictionary reader through COM on a 100k-title synthetic set: a Lookup hit and a
// three-item Search, each paying the per-call open and header reads (the file key is read and
// keyed once, by Init); beside them, those costs measured alone; and the Lookup of the worst
// words the entry budgets allow.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "common/handshake.h"
#include "common/interfaces.h"
#include "common/secrets.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "tools/oxdic-build/dictionary_source.h"
#include "wordhold/dictionary/blowfish.h"
#include "wordhold/dictionary/dictionary.h"

namespace {

using namespace Ondrix;

constexpr uint32_t kTitles = 100000;
constexpr uint64_t kSeed = 1;
constexpr LCID kLatvian = 1062;
constexpr char16_t kSuffix[] = u"3C0B5E7A-1D24-4F86-9B3E-A27C5D10E4F9";

// An isolated registry with the keys, Wordhold registered, a synthetic set and one reader
// that has passed the handshake and is bound to the set. Removed at exit.
struct Setup {
  Setup() {
    key = Bench::WriteRandomFileKey({{kHandshakeSuffix, kSuffix}});
    const auto source = OxdicBuild::MakeSyntheticSource(kTitles, kSeed, kLatvian);
    base = (registry.Dir() / "synthetic").string();
    Bench::WriteDictionarySet(source, key, base);
    hitWord = source.forward[kTitles / 2].title;
    query = u"3";
    for (uint32_t at : {kTitles / 4, kTitles / 2, 3 * kTitles / 4}) {
      query += u'\t';
      query += source.forward[at].title;
    }

    OxdicBuild::DictionarySource budgets;
    std::string error;
    if (!OxdicBuild::ParseDictionarySource(Bench::BudgetLookupsSource(budgetLookups), &budgets,
                                           &error, false))
      Bench::Fail("cannot read the budgets' source: " + error);
    budgetsBase = (registry.Dir() / "budgets").string();
    Bench::WriteDictionarySet(budgets, key, budgetsBase);

    library = Bench::RegisterBuiltServer("libwordhold.so");
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    VARIANT_BOOL bound = VARIANT_FALSE;
    if (CoCreateInstance(CLSID_OXDictionaryDataHandlerMain, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IDictionaryReader2, reader.PutVoid()) != S_OK ||
        !PassHandshake(reader.Get()) ||
        reader->Init(BStr(Utf8ToUtf16(base)).Get(), &bound) != S_OK || bound != VARIANT_TRUE)
      Bench::Fail("cannot bind the reader");
    if (CoCreateInstance(CLSID_OXDictionaryDataHandlerMain, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IDictionaryReader2, budgetsReader.PutVoid()) != S_OK ||
        !PassHandshake(budgetsReader.Get()) ||
        budgetsReader->Init(BStr(Utf8ToUtf16(budgetsBase)).Get(), &bound) != S_OK ||
        bound != VARIANT_TRUE)
      Bench::Fail("cannot bind the budgets' reader");
  }

  Bench::ScratchRegistry registry{"bench-main-reader"};
  std::string base;
  std::vector<uint8_t> key;
  std::u16string hitWord;
  std::u16string query;
  const std::vector<Bench::BudgetLookup> budgetLookups = Bench::WorstLookupsOfTheBudgets();
  std::string budgetsBase;
  SharedLibrary library;
  ComPtr<IDictionaryReader2> reader;
  ComPtr<IDictionaryReader2> budgetsReader;  // bound to the budgets' worst lookups
};

Setup& The() {
  static Setup setup;
  return setup;
}

void BM_MainReaderLookupHit(benchmark::State& state) {
  const BStr word(The().hitWord);
  size_t length = 0;
  for (auto _ : state) {
    BStr result;
    if (The().reader->Lookup(word.Get(), result.Put()) != S_OK) {
      state.SkipWithError("Lookup failed");
      return;
    }
    length = result.Length();
  }
  state.counters["reply_units"] = static_cast<double>(length);
}
BENCHMARK(BM_MainReaderLookupHit)->Unit(benchmark::kMicrosecond);

// range(0): the lookup's index in WorstLookupsOfTheBudgets: the reader's Lookup as the profile
// manager asks it, every entry read, deciphered, measured and parsed, up to the lookup's budgets.
// entries: those in the reply of the word's stored ones (stored_entries).
void BM_MainReaderLookupAtTheBudgets(benchmark::State& state) {
  const Bench::BudgetLookup& lookup = The().budgetLookups.at(static_cast<size_t>(state.range(0)));
  const BStr word(Utf8ToUtf16(lookup.word));
  std::u16string reply;
  for (auto _ : state) {
    BStr result;
    if (The().budgetsReader->Lookup(word.Get(), result.Put()) != S_OK) {
      state.SkipWithError("Lookup failed");
      return;
    }
    reply = result.Str();
  }
  size_t entries = 0;
  for (size_t at = 0; (at = reply.find(u"<entry ", at)) != std::u16string::npos; ++at) ++entries;
  state.SetLabel(lookup.name);
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["stored_entries"] = static_cast<double>(lookup.entries.size());
  state.counters["reply_bytes"] = static_cast<double>(Utf16ToUtf8(reply).size());
}
BENCHMARK(BM_MainReaderLookupAtTheBudgets)
    ->DenseRange(0, static_cast<int64_t>(Bench::WorstLookupsOfTheBudgets().size()) - 1)
    ->Unit(benchmark::kMillisecond);

void BM_MainReaderSearchThreeItems(benchmark::State& state) {
  const BStr query(The().query);
  size_t length = 0;
  for (auto _ : state) {
    BStr result;
    if (The().reader->Search(query.Get(), 20, result.Put()) != S_OK) {
      state.SkipWithError("Search failed");
      return;
    }
    length = result.Length();
  }
  state.counters["reply_units"] = static_cast<double>(length);
}
BENCHMARK(BM_MainReaderSearchThreeItems)->Unit(benchmark::kMicrosecond);

// The costs of Init, paid once per reader.
void BM_ReadFileKeySetting(benchmark::State& state) {
  The();
  std::vector<uint8_t> key;
  for (auto _ : state) {
    if (!ReadSecretBytes(kDictionaryFileKey, &key)) state.SkipWithError("no key");
    benchmark::DoNotOptimize(key.data());
  }
}
BENCHMARK(BM_ReadFileKeySetting)->Unit(benchmark::kMicrosecond);

void BM_KeySchedule(benchmark::State& state) {
  BlowfishContext context;
  for (auto _ : state) {
    BlowfishInit(&context, The().key.data(), The().key.size());
    benchmark::DoNotOptimize(&context);
  }
}
BENCHMARK(BM_KeySchedule)->Unit(benchmark::kMicrosecond);

// The fixed cost inside every call above.
void BM_OpenSetAndReadHeaders(benchmark::State& state) {
  const auto cipher = MakeFileCipher(The().key);
  for (auto _ : state) {
    Dictionary dictionary(cipher);
    if (!dictionary.Open(The().base)) state.SkipWithError("cannot open");
  }
}
BENCHMARK(BM_OpenSetAndReadHeaders)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
