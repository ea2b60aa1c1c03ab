// The page set in the embedded engine, offscreen: the first load of the welcome, full and
// compact pages until their view is ready, and View.inflectionRetrieved of a Russian verb's
// 150 and 192 forms until the tables are in the page. Page-side timings come from a
// MutationObserver that writes them to the console.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdlib>

#include "bench/bench_support.h"
#include "bench/grammar_documents.h"
#include "bench/page_bench_main.h"
#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/client_page.h"
#include "lexiscope/shell/web_client.h"
#include "lexiscope/shell/web_engine.h"
#include "lexiscope/tests/support/page_test.h"
#include "platform/locale.h"

namespace {

using Lexiscope::NativeResult;
using Lexiscope::ScriptValue;
using Lexiscope::Testing::EvalSync;
using Lexiscope::Testing::PageWindow;
using Lexiscope::Testing::WaitFor;

constexpr char kSettings[] =
    R"({"UILang":"1062","Autotranslate":true,"LanguagePairs":["1062-1033","1033-1062",)"
    R"("1049-1062","1062-1049"],"LastProfile":"1049-1062","DefaultProf":"1062-1033",)"
    R"("MTUrl":"","MTSystems":[],"Holidays":{"date":"2999-01-01","nameDay":"-1"}})";

// A dispatcher that answers the settings and nothing else, for the life of the program.
void InstallDispatcher() {
  static auto dispatcher = [] {
    auto d = std::make_shared<Lexiscope::Testing::RecordingDispatcher>();
    d->respond = [](std::string_view name, const std::vector<ScriptValue>&) -> NativeResult {
      if (name == "getDictionarySettings") return QString::fromUtf8(kSettings).toStdU16String();
      return {};
    };
    Lexiscope::SetNativeDispatcher(d);
    return d;
  }();
  (void)dispatcher;
}

bool ViewReady(PageWindow& window) {
  return EvalSync(window.Page(), QStringLiteral("!!(window.View && View.status === 2)")).toBool();
}

// From load() until the page's view is ready, in a new window each time.
void BM_FirstLoadToReady(benchmark::State& state, int kind, const char* address) {
  InstallDispatcher();
  std::vector<double> micros;
  for (auto _ : state) {
    PageWindow window(kind);
    QElapsedTimer timer;
    timer.start();
    window.Page()->load(QUrl(QString::fromLatin1(address)));
    if (!WaitFor([&] { return ViewReady(window); }, 20000)) {
      state.SkipWithError("the page did not become ready");
      break;
    }
    const double elapsed = timer.nsecsElapsed() / 1e3;
    micros.push_back(elapsed);
    state.SetIterationTime(elapsed / 1e6);
  }
  Ondrix::Bench::ReportCallTimes(state, std::move(micros));
}
BENCHMARK_CAPTURE(BM_FirstLoadToReady, welcome, Lexiscope::kDefaultView, "lexiscope://default/")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_FirstLoadToReady, full, Lexiscope::kDefaultView,
                  "lexiscope://default/dict.full.html")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_FirstLoadToReady, compact, Lexiscope::kCompactView, "lexiscope://compact/")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The grammar page's HTML of a Russian verb with this many forms.
QString WordFormsHtml(size_t forms) {
  Lexiscope::PageFragments fragments;
  std::u16string fatal;
  if (!Lexiscope::LoadPageFragments(&fragments, &fatal)) return {};
  Lexiscope::Xml::StylesheetError error;
  const auto page = Lexiscope::LoadPageStylesheet(Lexiscope::kGrammarPageXsl, fragments, &error);
  if (!page) return {};
  std::u16string out;
  std::string transformError;
  Lexiscope::Xml::Transform(*page, Ondrix::Utf8ToUtf16(Ondrix::Bench::RussianVerbDocument(forms)),
                            {}, &out, &transformError);
  return QString::fromStdU16String(out);
}

// The observer writes "bench rendered <ms> <cells>" when the result panel changes.
constexpr char kObserver[] = R"js(
  window.benchObserver = new MutationObserver(function () {
    var cells = document.querySelectorAll('#results td').length;
    console.log('bench rendered ' + (performance.now() - window.benchStart) + ' ' + cells);
  });
  benchObserver.observe(document.getElementById('results'), {childList: true, subtree: true});
  true)js";

void BM_InflectionRetrieved(benchmark::State& state) {
  InstallDispatcher();
  const QString html = WordFormsHtml(static_cast<size_t>(state.range(0)));
  if (html.isEmpty()) return state.SkipWithError("no word-form page");
  PageWindow window(Lexiscope::kDefaultView);
  window.Load(QUrl(QStringLiteral("lexiscope://default/dict.full.html")));
  if (!WaitFor([&] { return ViewReady(window); }, 20000)) {
    return state.SkipWithError("the page did not become ready");
  }
  QString logged;
  Lexiscope::WebClient::SetLogSink([&logged](const QString& line) {
    const qsizetype at = line.indexOf(QStringLiteral("bench rendered "));
    if (at >= 0) logged = line.mid(at + 15);
  });
  EvalSync(
      window.Page(),
      QStringLiteral("window.benchHtml = %1[0]; %2")
          .arg(QString::fromUtf8(QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact)),
               QString::fromLatin1(kObserver)));
  std::vector<double> micros;
  double cells = 0;
  for (auto _ : state) {
    EvalSync(window.Page(), QStringLiteral("$('#results').empty(); true"));
    logged.clear();
    EvalSync(window.Page(), QStringLiteral("window.benchStart = performance.now();"
                                           " View.inflectionRetrieved(window.benchHtml); true"));
    if (!WaitFor([&] { return !logged.isEmpty(); }, 20000)) {
      state.SkipWithError("no rendering was observed");
      break;
    }
    const double ms = logged.section(u' ', 0, 0).toDouble();
    cells = logged.section(u' ', 1, 1).toDouble();
    micros.push_back(ms * 1000.0);
    state.SetIterationTime(ms / 1000.0);
  }
  Lexiscope::WebClient::SetLogSink(nullptr);
  state.counters["forms"] = static_cast<double>(state.range(0));
  state.counters["cells"] = cells;
  Ondrix::Bench::ReportCallTimes(state, std::move(micros));
}
BENCHMARK(BM_InflectionRetrieved)
    ->Arg(150)
    ->Arg(192)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  return Ondrix::Bench::RunPageBenchmarks(argc, argv, [] {
    Lexiscope::SetNativeDispatcher(nullptr);
    for (QWidget* window : QApplication::topLevelWidgets()) delete window;
  });
}
