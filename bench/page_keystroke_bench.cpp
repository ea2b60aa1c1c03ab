// A keystroke in the program's own full page, end to end in one process. The application
// object starts as the program does (engine thread, shell services, main frame, default window
// and the real natives), over the sample dictionary and a 250,000-title profile in a scratch
// registry. Each keystroke is a real key event in the page's input; the page looks up through
// the bridge and the natives, the engine thread runs the queued commands over the dictionary
// servers and the translation page, the default window runs the result in its page, and the
// page fills its panel. Timed in the page, from the key's keydown to a MutationObserver that
// sees the entry (or the proposal) and writes the time to the console.
// - keystroke -> rendered entry, with the page's lookup delay at 0 (the work) and at its own
//   value (what the user waits);
// - keystroke -> proposal shown, over the 250,000 titles;
// - keystroke -> rendered entry for the worst lookup each entry budget allows, beside a small one.
// The first keystroke of each benchmark (profile switch, title list, first page) is reported
// apart, as first_ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <fstream>
#include <sstream>

#include "bench/bench_support.h"
#include "bench/page_bench_main.h"
#include "lexiscope/shell/client_view.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/natives/app_native_host.h"
#include "lexiscope/shell/natives/client_app_extension_handler.h"
#include "lexiscope/shell/web_client.h"
#include "lexiscope/shell/web_engine.h"
#include "lexiscope/tests/support/page_test.h"
#include "platform/locale.h"
#include "tools/oxdic-build/dictionary_source.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Bench;
using Lexiscope::Testing::EvalSync;
using Lexiscope::Testing::WaitFor;

constexpr uint32_t kProposalTitles = 250000;
constexpr size_t kWords = 60;
// The page's own lookup delay, in place of a figure.
constexpr int kPageLookupDelay = -1;
constexpr int kFirstKeystrokeTimeoutMs = 60000;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The observers: each writes "bench <kind> <ms>" once the kind it waits for is in the page.
constexpr char kObservers[] = R"js(
  window.benchPageLookupDelay = Timers.lookup;
  document.getElementById('search-input').addEventListener('keydown', function () {
    window.benchStart = performance.now();
  });
  function benchWatch(id, test, name) {
    new MutationObserver(function () {
      if (window.benchStart && window.benchWant === name && test()) {
        console.log('bench ' + name + ' ' + (performance.now() - window.benchStart));
        window.benchWant = '';
      }
    }).observe(document.getElementById(id), {childList: true, subtree: true});
  }
  benchWatch('results', function () {
    return document.querySelector('#results .dic-entry, #results .dic-message') !== null;
  }, 'entry');
  benchWatch('autocomplete', function () {
    return document.querySelector('#autocomplete .proposal') !== null;
  }, 'proposal');
  true)js";

struct Setup {
  Setup() {
    const std::string folder = registry.Dir().string();
    for (const char* name : {"XDG_DOCUMENTS_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                             "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
      setenv(name, folder.c_str(), 1);
    }
    const std::vector<uint8_t> key = WriteRunTimeKeys();

    // The sample dictionary, as the build makes it.
    OxdicBuild::DictionarySource sample;
    std::string problem;
    if (!OxdicBuild::ParseDictionarySource(ReadFile(ONDRIX_SAMPLE_DICTIONARY), &sample, &problem))
      Fail("the sample dictionary: " + problem);
    for (const auto& record : sample.forward) {
      const std::u16string& title = record.title;
      if (title.size() >= 2 && title.back() >= u'a' && title.back() <= u'z' &&
          title.find(u' ') == std::u16string::npos && words.size() < kWords) {
        words.push_back(title);
      }
    }
    WriteDictionarySet(sample, key, folder + "/sample");
    RegKey lv = CreateDescribedProfile(u"1062-1033", 1062, 1033, u"Latvian - English", u"LV-EN");
    AddDictionary(lv, u"sample", Utf8ToUtf16(folder + "/sample"), kMainHandler);

    // The worst lookups the entry budgets allow, beside the sample's entries.
    OxdicBuild::DictionarySource budgets;
    if (!OxdicBuild::ParseDictionarySource(BudgetLookupsSource(WorstLookupsOfTheBudgets()),
                                           &budgets, &problem))
      Fail("the budget lookups: " + problem);
    WriteDictionarySet(budgets, key, folder + "/budgets");
    AddDictionary(lv, u"budgets", Utf8ToUtf16(folder + "/budgets"), kMainHandler);

    // 250,000 titles for the proposals.
    const auto big = OxdicBuild::MakeSyntheticSource(kProposalTitles, 3, 1063, kRealShape);
    for (size_t i = 0; i < big.forward.size() && prefixes.size() < kWords; i += 4001) {
      const std::u16string& title = big.forward[i].title;
      if (title.size() >= 3 && title[2] >= u'a' && title[2] <= u'z') {
        prefixes.push_back(title.substr(0, 3));
      }
    }
    WriteDictionarySet(big, key, folder + "/big");
    RegKey lt = CreateDescribedProfile(u"1063-1033", 1063, 1033, u"Lithuanian - English", u"LT-EN");
    AddDictionary(lt, u"big", Utf8ToUtf16(folder + "/big"), kMainHandler);
    if (words.size() < 2 || prefixes.size() < 2) Fail("no words to type");

    libraries.push_back(RegisterBuiltServer("libwordhold.so"));
    libraries.push_back(RegisterBuiltServer("libvocatree.so"));
    libraries.push_back(RegisterBuiltServer("libflexana.so"));

    // The program's start-up, its browser hooks as in main(); the QApplication, the page
    // scheme and the web client are the benchmark main's.
    app = std::make_unique<Lexiscope::CLexiscopeApp>();
    Lexiscope::SetNativeDispatcher(std::make_shared<Lexiscope::ClientAppExtensionHandler>(
        std::make_shared<Lexiscope::AppNativeHost>()));
    Lexiscope::ShellHooks& hooks = app->Hooks();
    hooks.windowCreated = [](Lexiscope::CBrowserWindow& window) {
      Lexiscope::WebClient::CreateViewIn(&window, window.ViewKind(),
                                         QUrl(QString::fromStdU16String(window.PageAddress())));
    };
    hooks.disposeWindow = [](Lexiscope::CBrowserWindow& window) {
      Lexiscope::WebClient::DisposeWindow(&window);
    };
    static char name[] = "bench_page_keystroke";
    static char* argv[] = {name, nullptr};
    static int argc = 1;
    if (!app->InitInstance(argc, argv)) Fail("the program did not start");
    if (!app->DefaultWindow()) Fail("the program opened no default window");
  }

  void Stop() {
    if (!app) return;
    app->ExitInstance();
    app.reset();
    Lexiscope::SetNativeDispatcher(nullptr);
  }

  Lexiscope::ClientView* View() const {
    Lexiscope::CBrowserWindow* window = app ? app->DefaultWindow() : nullptr;
    return window ? window->findChild<Lexiscope::ClientView*>() : nullptr;
  }
  QWebEnginePage* Page() const {
    Lexiscope::ClientView* view = View();
    return view ? view->page() : nullptr;
  }
  QVariant Eval(const QString& script) const {
    QWebEnginePage* page = Page();
    return page ? EvalSync(page, script) : QVariant();
  }
  bool Ready(const char* page) const {
    return Eval(QStringLiteral("!!(location.pathname.endsWith('%1') && window.View &&"
                               " View.status === 2)")
                    .arg(QString::fromLatin1(page)))
        .toBool();
  }

  // From the welcome page that the program opened, to the full page with the first word
  // looked up, as a search from the welcome page goes; then the observers.
  void OpenFullPage() {
    if (fullPageOpen) return;
    if (!WaitFor([&] { return Ready("/"); }, Lexiscope::Testing::kLoadTimeoutMs))
      Fail("the welcome page did not become ready");
    Eval(QStringLiteral("Model.showTranslatorPage('1062-1033', encodeString(%1[0])); true")
             .arg(QStringLiteral("[\"%1\"]").arg(QString::fromStdU16String(words.front()))));
    if (!WaitFor([&] { return Ready("dict.full.html"); }, Lexiscope::Testing::kLoadTimeoutMs))
      Fail("the full page did not become ready");
    if (!WaitFor(
            [&] { return Eval(QStringLiteral("$('#results .dic-entry').length > 0")).toBool(); },
            kFirstKeystrokeTimeoutMs))
      Fail("the full page showed no entry for the search from the welcome page");
    Eval(QString::fromLatin1(kObservers));
    fullPageOpen = true;
  }

  ScratchRegistry registry{"bench-page-keystroke"};
  std::vector<SharedLibrary> libraries;
  std::unique_ptr<Lexiscope::CLexiscopeApp> app;
  std::vector<std::u16string> words;
  std::vector<std::u16string> prefixes;
  bool fullPageOpen = false;
};

Setup& The() {
  static Setup setup;
  return setup;
}

// Puts all but the last letter of the text into the input, presses the last letter as a real
// key and returns the page's time of the kind of rendering in ms; negative when none came.
double TimeKeystroke(Setup& setup, const std::u16string& text, const QString& kind, QString& logged,
                     int timeoutMs) {
  const QString typed = QString::fromStdU16String(text);
  setup.Eval(QStringLiteral("View.clearResults(); View.clearProposal(); window.benchStart = 0;"
                            " window.benchWant = '%2'; $('#search-input').val(%1[0]).focus(); true")
                 .arg(QStringLiteral("[\"%1\"]").arg(typed.chopped(1)), kind));
  logged.clear();
  Lexiscope::Testing::TypeText(setup.View(), QString(typed.back()));
  if (!WaitFor([&] { return !logged.isEmpty(); }, timeoutMs)) return -1;
  return logged.toDouble();
}

void TimeKeystrokes(benchmark::State& state, const char* direction,
                    const std::vector<std::u16string>& texts, const QString& kind,
                    int lookupDelayMs) {
  Setup& setup = The();
  setup.OpenFullPage();
  setup.Eval(QStringLiteral("Timers.lookup = %1; View.setDirection('%2', '%3'); true")
                 .arg(lookupDelayMs == kPageLookupDelay ? QStringLiteral("benchPageLookupDelay")
                                                        : QString::number(lookupDelayMs))
                 .arg(QString::fromLatin1(direction, 4), QString::fromLatin1(direction + 5, 4)));
  QString logged;
  Lexiscope::WebClient::SetLogSink([&logged, kind](const QString& line) {
    const QString marker = QStringLiteral("bench ") + kind + QStringLiteral(" ");
    const qsizetype at = line.indexOf(marker);
    if (at >= 0) logged = line.mid(at + marker.size());
  });
  // The last text first, untimed: a profile switch and its title list come with it.
  const double first = TimeKeystroke(setup, texts.back(), kind, logged, kFirstKeystrokeTimeoutMs);
  std::vector<double> micros;
  size_t next = 0;
  std::u16string typed;
  for (auto _ : state) {
    if (first < 0) {
      state.SkipWithError("nothing was rendered");
      break;
    }
    typed = texts[next++ % (texts.size() - 1)];
    const double ms = TimeKeystroke(setup, typed, kind, logged, Lexiscope::Testing::kEvalTimeoutMs);
    if (ms < 0) {
      state.SkipWithError("nothing was rendered");
      break;
    }
    micros.push_back(ms * 1000.0);
    state.SetIterationTime(ms / 1000.0);
  }
  Lexiscope::WebClient::SetLogSink(nullptr);
  // What was timed must be what was typed: the last entry or proposal holds the last text.
  const QString shown = setup
                            .Eval(kind == QStringLiteral("entry")
                                      ? QStringLiteral("$('#results .dic-entry').first().text()")
                                      : QStringLiteral("$('#autocomplete').text()"))
                            .toString();
  if (!typed.empty() && !shown.contains(QString::fromStdU16String(typed), Qt::CaseInsensitive)) {
    state.SkipWithError("the page showed something other than the text typed");
  }
  state.counters["first_ms"] = first;
  ReportCallTimes(state, std::move(micros));
}

void BM_KeystrokeToRenderedEntry(benchmark::State& state) {
  TimeKeystrokes(state, "1062-1033", The().words, QStringLiteral("entry"), 0);
}
BENCHMARK(BM_KeystrokeToRenderedEntry)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kWords);

void BM_KeystrokeToRenderedEntryWithLookupDelay(benchmark::State& state) {
  TimeKeystrokes(state, "1062-1033", The().words, QStringLiteral("entry"), kPageLookupDelay);
}
BENCHMARK(BM_KeystrokeToRenderedEntryWithLookupDelay)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The last letter of the word of the worst lookup each entry budget allows, beside a small one
// (range(0) indexes WorstLookupsOfTheBudgets; the label names the budget): from its keydown to
// the entry in the page, the engine's lookup, transform and the page's rendering of it all.
void BM_KeystrokeToWorstEntryAtTheBudgets(benchmark::State& state) {
  const BudgetLookup lookup = WorstLookupsOfTheBudgets().at(static_cast<size_t>(state.range(0)));
  const std::u16string word = Utf8ToUtf16(lookup.word);
  state.SetLabel(lookup.name);
  TimeKeystrokes(state, "1062-1033", {word, word}, QStringLiteral("entry"), 0);
}
BENCHMARK(BM_KeystrokeToWorstEntryAtTheBudgets)
    ->DenseRange(0, static_cast<int64_t>(WorstLookupsOfTheBudgets().size()) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_KeystrokeToProposal250k(benchmark::State& state) {
  TimeKeystrokes(state, "1063-1033", The().prefixes, QStringLiteral("proposal"), 0);
}
BENCHMARK(BM_KeystrokeToProposal250k)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kWords);

}  // namespace

int main(int argc, char** argv) {
  // The default window raises itself for each result; offscreen, each raise says it cannot.
  static const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message != QStringLiteral("This plugin does not support raise()"))
          previous(type, context, message);
      });
  return Ondrix::Bench::RunPageBenchmarks(argc, argv, [] { The().Stop(); });
}
