// The user dictionary reader over generated 10k- and 50k-line files: loading (parse and
// sort), lookups, title lists, the full-scan search, and an edit followed by a lookup that
// reloads through the file stamp.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "wordhold/readers.h"

namespace {

namespace fs = std::filesystem;
using Ondrix::BStr;
using Ondrix::ComPtr;

// Words of 3 to 10 letters drawn from the Latvian alphabet, reproducible run to run.
std::u16string MakeWord(uint32_t* seed) {
  static const std::u16string kLetters = u"aābcčdeēfgģhiījkķlļmnņoprsštuūvzž";
  const auto next = [seed] {
    *seed = *seed * 1664525u + 1013904223u;
    return *seed >> 8;
  };
  std::u16string word(3 + next() % 8, u'a');
  for (char16_t& c : word) c = kLetters[next() % kLetters.size()];
  return word;
}

// A folder with a dictionary of `lines` records; removed at exit.
class Dictionary {
 public:
  explicit Dictionary(int lines) {
    csv_ = folder_.Path() / "bench.csv";
    std::ofstream(folder_.Path() / "bench.xml", std::ios::binary)
        << "<resource id=\"B\" lang_from=\"1062\" lang_to=\"1033\" type=\"user\" "
           "name=\"b\"><title>b</title></resource>";
    std::string text = "\xEF\xBB\xBFword;translation;comment\r\n";
    uint32_t seed = 12345;
    for (int i = 0; i < lines; ++i) {
      const std::u16string word = MakeWord(&seed);
      if (i % 100 == 0) sample_.push_back(word);
      text += Ondrix::Utf16ToUtf8(word + u";" + MakeWord(&seed) + u";\r\n");
    }
    std::ofstream(csv_, std::ios::binary) << text;
  }

  ComPtr<IDictionaryReader2> Load() const {
    ComPtr<IDictionaryReader2> reader;
    Ondrix::CreateComObject<COXDictionaryDataHandlerUserCSV>(IID_IDictionaryReader2,
                                                             reader.PutVoid());
    VARIANT_BOOL success = VARIANT_FALSE;
    reader->Init(BStr(Path()).Get(), &success);
    if (success != VARIANT_TRUE) std::abort();
    return reader;
  }
  std::u16string Path() const { return Ondrix::Utf8ToUtf16(csv_.string()); }
  const std::vector<std::u16string>& Sample() const { return sample_; }

 private:
  Ondrix::Bench::ScratchFolder folder_{"ondrix-bench"};
  fs::path csv_;
  std::vector<std::u16string> sample_;
};

void BM_Init(benchmark::State& state) {
  const Dictionary dictionary(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(dictionary.Load().Get());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Init)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

void BM_Lookup(benchmark::State& state) {
  const Dictionary dictionary(static_cast<int>(state.range(0)));
  const auto reader = dictionary.Load();
  std::vector<BStr> queries;
  for (const auto& word : dictionary.Sample()) queries.emplace_back(word);
  size_t i = 0;
  for (auto _ : state) {
    BStr result;
    reader->Lookup(queries[i++ % queries.size()].Get(), result.Put());
    benchmark::DoNotOptimize(result.Get());
  }
}
BENCHMARK(BM_Lookup)->Arg(10'000)->Arg(50'000);

void BM_GetTitles(benchmark::State& state) {
  const Dictionary dictionary(static_cast<int>(state.range(0)));
  const auto reader = dictionary.Load();
  std::vector<BStr> prefixes;
  for (const auto& word : dictionary.Sample()) prefixes.emplace_back(word.substr(0, 2));
  size_t i = 0;
  for (auto _ : state) {
    BStr result;
    LONG position = 0;
    reader->GetTitles(prefixes[i++ % prefixes.size()].Get(), 20, &position, result.Put());
    benchmark::DoNotOptimize(result.Get());
  }
}
BENCHMARK(BM_GetTitles)->Arg(10'000)->Arg(50'000);

void BM_Search(benchmark::State& state) {
  const Dictionary dictionary(static_cast<int>(state.range(0)));
  const auto reader = dictionary.Load();
  const BStr query(dictionary.Sample().front().substr(0, 3));
  for (auto _ : state) {
    BStr result;
    reader->Search(query.Get(), -1, result.Put());
    benchmark::DoNotOptimize(result.Get());
  }
}
BENCHMARK(BM_Search)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMicrosecond);

// Each round adds a new record and looks it up: the lookup finds the file changed and
// reloads it whole.
void BM_AddThenLookup(benchmark::State& state) {
  const Dictionary dictionary(static_cast<int>(state.range(0)));
  const auto reader = dictionary.Load();
  ComPtr<IDictionaryEditor> editor;
  reader->QueryInterface(IID_IDictionaryEditor, editor.PutVoid());
  const BStr path(dictionary.Path());
  const BStr translation(u"tulkojums");
  const BStr comment(u"");
  int round = 0;
  for (auto _ : state) {
    const BStr word(u"jauns" + Ondrix::Utf8ToUtf16(std::to_string(round++)));
    VARIANT_BOOL success = VARIANT_FALSE;
    editor->AddTranslation(path.Get(), word.Get(), translation.Get(), comment.Get(), &success);
    BStr result;
    reader->Lookup(word.Get(), result.Put());
    if (success != VARIANT_TRUE || result.Empty()) state.SkipWithError("edit not seen");
  }
}
BENCHMARK(BM_AddThenLookup)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
