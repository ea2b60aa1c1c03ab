// The translation page (381) on the engine's side of a lookup: the translator's work on a
// 20-50 KB lookup result with a 5 KB profile description (parse, decoration, description,
// transform), with and without the page, per call (p50/p95/p99/worst). The dictionary services
// answer through the recording profile manager, so their own share (bench_profile_lookup) is not
// in these figures. Also the compile of the spliced page, paid on the first lookup.
// BM_LookupAtTheBudgets: the same work for the worst lookup each entry budget allows beside a
// small one (bench_support.h), labelled by the budget; the page's own share, from Enter to the
// painted entry, is bench_page_keystroke's BM_KeystrokeToWorstEntryAtTheBudgets.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/entry_budget.h"
#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_profile_manager/recording_profile_manager.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/translator.h"
#include "lexiscope/engine/xml/stylesheet.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"

namespace {

constexpr size_t kDescriptionBytes = 5 * 1024;

std::u16string Number(size_t n) { return Ondrix::Utf8ToUtf16(std::to_string(n)); }

// Entries shaped like real dictionary entries: heads, endings, meanings, translations,
// samples, comments and links, spread over three dictionaries.
std::u16string ResultOf(size_t bytes) {
  std::u16string doc =
      u"<entries from=\"1062\" to=\"1033\" hash=\"0123456789abcdef0123456789abcdef\">";
  for (size_t i = 0; Ondrix::Utf16ToUtf8(doc).size() < bytes; ++i) {
    const std::u16string n = Number(i);
    doc += u"<entry resource_id=\"d" + Number(i % 3) + u"\" type=\"main\" order=\"" +
           Number(i % 3) + u"\" title=\"vārds" + n + u"\"><title>vārds" + n +
           u"</title><endings>-a, -am</endings><gram>v.</gram><mean digits=\"1\" symbol=\".\"/>"
           u"<transl>word " +
           n +
           u"</transl><transl>term</transl><comment>gramatikā</comment>"
           u"<from_sample>teikumā ir vārds " +
           n +
           u"</from_sample><to_sample>the sentence has a "
           u"word</to_sample><mean digits=\"2\" symbol=\".\"/><transl>name</transl>"
           u"<link text=\"sk.\" ref=\"vārds" +
           Number(i + 1) + u"\"/></entry>";
  }
  return doc + u"<info original=\"vārds\"/></entries>";
}

std::u16string Description() {
  std::u16string text = u"<description>";
  for (size_t i = 0; Ondrix::Utf16ToUtf8(text).size() < kDescriptionBytes; ++i) {
    const std::u16string id = u"d" + Number(i % 3);
    text += u"<resource id=\"" + id + u"\" type=\"main\" order=\"" + Number(i) +
            u"\"><title lang=\"1033\">Dictionary " + Number(i) +
            u"</title><title lang=\"1062\">Vārdnīca " + Number(i) +
            u"</title><copyright>Texts of this dictionary belong to their publisher; this line "
            u"stands for the copyright notice that real dictionaries carry, and it is long "
            u"enough to weigh.</copyright></resource>";
  }
  return text + u"<states><resource id=\"d0\" enabled=\"1\"/></states></description>";
}

Lexiscope::Xml::StylesheetPtr CompilePage() {
  Lexiscope::PageFragments fragments;
  std::u16string fatal;
  if (!Lexiscope::LoadPageFragments(&fragments, &fatal)) Ondrix::Bench::Fail("fragments");
  Lexiscope::Xml::StylesheetError error;
  Lexiscope::Xml::StylesheetPtr sheet =
      Lexiscope::LoadPageStylesheet(Lexiscope::kTranslationPageXsl, fragments, &error);
  if (!sheet) Ondrix::Bench::Fail("translation page: " + error.detail);
  return sheet;
}

struct Engine {
  Ondrix::Testing::ScopedRegistry registry{"ondrix-bench"};
  Lexiscope::Testing::ScopedEventLogCapture log;
  Lexiscope::Testing::ScopedRecordingShell shell;
  RecordingProfileManagerState* state = nullptr;
  std::unique_ptr<Lexiscope::CTranslator> translator;
  Lexiscope::Xml::StylesheetPtr page = CompilePage();

  Engine() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    state = RecordingProfileManager::ResetState();
    if (!state || RecordingProfileManager::Register() != S_OK)
      Ondrix::Bench::Fail("recording profile manager");
    state->description = Description();
    shell->SetUiLanguage(1033);
    translator =
        std::make_unique<Lexiscope::CTranslator>(u"1062-1033", u"1062", u"1033", u"Latvian-English",
                                                 u"LV-EN", u"latvian-english", u"ABab", nullptr);
    if (translator->Init() != Lexiscope::kEngineOk) Ondrix::Bench::Fail("translator");
  }
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

void Lookup(benchmark::State& state, bool withPage) {
  Engine& engine = TheEngine();
  engine.state->lookupReply = ResultOf(static_cast<size_t>(state.range(0)) * 1024);
  const Lexiscope::Xml::Stylesheet* sheet = withPage ? engine.page.get() : nullptr;
  std::vector<double> micros;
  std::u16string out;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.translator->Lookup(&out, u"vārds", u"vārds", sheet, false, 0, Lexiscope::kLookupPlain);
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
    if (out.empty()) Ondrix::Bench::Fail("empty page");
  }
  const Ondrix::Bench::CallTimes t = Ondrix::Bench::Summarize(std::move(micros));
  state.counters["p50_ms"] = t.p50 / 1000;
  state.counters["p95_ms"] = t.p95 / 1000;
  state.counters["p99_ms"] = t.p99 / 1000;
  state.counters["worst_ms"] = t.worst / 1000;
  state.counters["result_bytes"] =
      static_cast<double>(Ondrix::Utf16ToUtf8(engine.state->lookupReply).size());
  state.counters["output_units"] = static_cast<double>(out.size());
}

void BM_LookupWithTranslationPage(benchmark::State& state) { Lookup(state, true); }
BENCHMARK(BM_LookupWithTranslationPage)->Arg(20)->Arg(35)->Arg(50)->Unit(benchmark::kMillisecond);

// The same without the page: the translator's own share.
void BM_LookupWithoutPage(benchmark::State& state) { Lookup(state, false); }
BENCHMARK(BM_LookupWithoutPage)->Arg(20)->Arg(35)->Arg(50)->Unit(benchmark::kMillisecond);

// One entry of range(0) MB: a single translation of that length (as a huge field of a user
// dictionary), or range(1) = 1: many short senses.
std::u16string HugeEntryResult(size_t megabytes, bool manyElements) {
  const size_t bytes = megabytes << 20;
  std::u16string entry =
      u"<entry resource_id=\"d0\" type=\"main\" order=\"0\"><title>vārds</title>";
  if (manyElements) {
    for (size_t i = 0; entry.size() < bytes; ++i)
      entry += u"<mean digits=\"" + Number(i) + u"\" symbol=\".\"/><transl>word " + Number(i) +
               u"</transl><from_sample>teikumā ir vārds</from_sample>";
  } else {
    entry += u"<transl>";
    const std::u16string words = u"vārds word term ";
    while (entry.size() < bytes) entry += words;
    entry += u"</transl>";
  }
  return u"<entries from=\"1062\" to=\"1033\">" + entry +
         u"</entry><info original=\"vārds\"/></entries>";
}

void BM_LookupHugeEntry(benchmark::State& state) {
  Engine& engine = TheEngine();
  engine.state->lookupReply =
      HugeEntryResult(static_cast<size_t>(state.range(0)), state.range(1) != 0);
  std::u16string out;
  for (auto _ : state) {
    engine.translator->Lookup(&out, u"vārds", u"vārds", engine.page.get(), false, 0,
                              Lexiscope::kLookupPlain);
    if (out.empty()) Ondrix::Bench::Fail("empty page");
  }
  state.counters["output_units"] = static_cast<double>(out.size());
}
BENCHMARK(BM_LookupHugeEntry)
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The lookup result a reader gives for a budget's worst lookup: its values on each entry, the
// entries up to the lookup's budgets, the last one marked when some were left out.
std::u16string BudgetResult(const Ondrix::Bench::BudgetLookup& lookup) {
  std::u16string result = u"<entries from=\"1062\" to=\"1033\">";
  Ondrix::LookupBudget budget;
  for (size_t i = 0; i < lookup.entries.size(); ++i) {
    const std::string& entry = lookup.entries[i];
    const bool last = i + 1 == lookup.entries.size();
    Ondrix::EntryShare share;
    Ondrix::MeasureEntry(entry, &share);
    budget.Take(share);
    const bool leftOut = !last && budget.Full();
    result +=
        u"<entry resource_id=\"d0\" type=\"main\" order=\"0\"" +
        Ondrix::Utf8ToUtf16(leftOut ? std::string(" ") + Ondrix::kShortenedAttribute + "=\"true\""
                                    : std::string()) +
        Ondrix::Utf8ToUtf16(std::string_view(entry).substr(std::string_view("<entry").size()));
    if (leftOut) break;
  }
  return result + u"<info original=\"" + Ondrix::Utf8ToUtf16(lookup.word) + u"\"/></entries>";
}

// range(0): the lookup's index in WorstLookupsOfTheBudgets. p50_ms and worst_ms: the
// translator's lookup with the page (parse, cut, decoration, transform) per call;
// result_bytes: the lookup result (UTF-8); page_bytes: the page's HTML (UTF-8).
void BM_LookupAtTheBudgets(benchmark::State& state) {
  Engine& engine = TheEngine();
  const Ondrix::Bench::BudgetLookup lookup =
      Ondrix::Bench::WorstLookupsOfTheBudgets().at(static_cast<size_t>(state.range(0)));
  engine.state->lookupReply = BudgetResult(lookup);
  const std::u16string word = Ondrix::Utf8ToUtf16(lookup.word);
  std::vector<double> micros;
  std::u16string out;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.translator->Lookup(&out, word, word, engine.page.get(), false, 0,
                              Lexiscope::kLookupPlain);
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
    if (out.empty()) Ondrix::Bench::Fail("empty page for " + lookup.name);
  }
  const Ondrix::Bench::CallTimes t = Ondrix::Bench::Summarize(std::move(micros));
  state.SetLabel(lookup.name);
  state.counters["p50_ms"] = t.p50 / 1000;
  state.counters["worst_ms"] = t.worst / 1000;
  state.counters["result_bytes"] =
      static_cast<double>(Ondrix::Utf16ToUtf8(engine.state->lookupReply).size());
  state.counters["page_bytes"] = static_cast<double>(Ondrix::Utf16ToUtf8(out).size());
}
BENCHMARK(BM_LookupAtTheBudgets)
    ->DenseRange(0, static_cast<int64_t>(Ondrix::Bench::WorstLookupsOfTheBudgets().size()) - 1)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_CompileTranslationPage(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CompilePage());
}
BENCHMARK(BM_CompileTranslationPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
