// A keystroke in the full page, end to end in one process: the real key event, the page's
// lookup, the real natives, the engine's command over the real dictionary servers and the
// translation page, the result handed to the page as the default window hands it, and the page
// filling its panel. Timed in the page from the key's keydown to a MutationObserver that sees
// the entry (or the proposal) and writes the time to the console. The page's lookup delay is
// set to 0, so that the figure is the work and not the wait.
// - keystroke -> rendered entry, over the sample dictionary (data/dictionaries/lv-en.txt);
// - keystroke -> proposal shown, over a 250,000-title synthetic profile.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <fstream>
#include <sstream>

#include "bench/bench_support.h"
#include "bench/page_bench_main.h"
#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_startup.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/translation_engine.h"
#include "lexiscope/engine/translation_history.h"
#include "lexiscope/shell/app_messages.h"
#include "lexiscope/shell/browser_handle.h"
#include "lexiscope/shell/client_page.h"
#include "lexiscope/shell/escape_js.h"
#include "lexiscope/shell/natives/client_app_extension_handler.h"
#include "lexiscope/shell/natives/native_host.h"
#include "lexiscope/shell/posted_payload.h"
#include "lexiscope/shell/web_client.h"
#include "lexiscope/shell/web_engine.h"
#include "lexiscope/tests/support/page_test.h"
#include "platform/locale.h"
#include "tools/oxdic-build/dictionary_source.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Bench;
using Lexiscope::Testing::EvalSync;
using Lexiscope::Testing::PageWindow;
using Lexiscope::Testing::WaitFor;

constexpr uint32_t kProposalTitles = 250000;
constexpr size_t kWords = 60;

// The engine's page posts and scripts go to the page as the program's windows send them.
class PageShell : public Lexiscope::Testing::RecordingShell {
 public:
  void Post(UINT message, std::unique_ptr<Lexiscope::PostedPayload> payload,
            Lexiscope::LPARAM) override {
    if (message != Lexiscope::WM_SHOWRESULTS || !payload || !payload->text) return;
    const bool found = Lexiscope::theLastLookupHadEntries.load();
    RunPageScript(u"View.translationsRetrieved(\"" + Lexiscope::EscapeJsString(*payload->text) +
                  (found ? u"\",true);" : u"\",false);"));
  }
  void RunPageScript(std::u16string script) override {
    if (auto browser = Lexiscope::ClientHandler::GetBrowser()) browser->RunScript(script);
  }
  bool HasBrowser() override { return true; }
  int ActiveViewKind() override { return Lexiscope::kDefaultView; }
};

// Carries out the queued commands on this thread, where the engine's objects live.
void RunEngineCommands() {
  auto& processor = Lexiscope::TheCommandProcessor();
  for (const std::u16string& command : processor.TakeQueuedCommands()) {
    processor.ProcessCommand(command);
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Setup {
  Setup() {
    const std::string folder = registry.Dir().string();
    setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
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
    RegKey lv = CreateProfile(u"1062-1033", 1062, 1033);
    AddDictionary(lv, u"sample", Utf8ToUtf16(folder + "/sample"), kMainHandler);

    // 250,000 titles for the proposals.
    const auto big = OxdicBuild::MakeSyntheticSource(kProposalTitles, 3, 1063, kRealShape);
    for (size_t i = 0; i < big.forward.size() && prefixes.size() < kWords; i += 4001) {
      const std::u16string& title = big.forward[i].title;
      if (title.size() >= 3 && title[2] >= u'a' && title[2] <= u'z') {
        prefixes.push_back(title.substr(0, 3));
      }
    }
    WriteDictionarySet(big, key, folder + "/big");
    RegKey lt = CreateProfile(u"1063-1033", 1063, 1033);
    AddDictionary(lt, u"big", Utf8ToUtf16(folder + "/big"), kMainHandler);
    if (words.empty() || prefixes.empty()) Fail("no words to type");

    libraries.push_back(RegisterBuiltServer("libwordhold.so"));
    libraries.push_back(RegisterBuiltServer("libvocatree.so"));
    libraries.push_back(RegisterBuiltServer("libflexana.so"));
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    Lexiscope::SetShellServices(shell);
    appState = std::make_unique<Lexiscope::CAppState>();
    appState->InitFolders();
    appState->SetDefaultProfile(u"1062-1033");
    appState->SetCurrentProfile(u"1062-1033");
    Lexiscope::SetTheAppState(appState.get());
    Lexiscope::SetTheTranslationHistory(&history);
    Lexiscope::theTranslationEngine = std::make_unique<Lexiscope::CTranslationEngine>();
    if (Lexiscope::theTranslationEngine->Init() != Lexiscope::kEngineOk)
      Fail("the engine did not start");
    Lexiscope::theProfileList.Clear();
    for (const char16_t* id : {u"1062-1033", u"1063-1033"}) {
      Lexiscope::ProfileRecord record;
      record.id = id;
      Lexiscope::theProfileList.Append(record);
    }
    Lexiscope::CommandHandlers handlers;
    Lexiscope::FillEngineSlots(handlers);
    Lexiscope::TheCommandProcessor().SetHandlers(std::move(handlers));
    Lexiscope::SetNativeDispatcher(std::make_shared<Lexiscope::ClientAppExtensionHandler>(
        std::make_shared<Lexiscope::NativeHost>()));
  }

  ~Setup() {
    window.reset();
    Lexiscope::SetNativeDispatcher(nullptr);
    Lexiscope::theTranslationEngine.reset();
    Lexiscope::SetTheTranslationHistory(nullptr);
    Lexiscope::SetTheAppState(nullptr);
    Lexiscope::SetShellServices(nullptr);
  }

  // The full page, its lookup delay 0, the observers in place and the profile loaded.
  void OpenFullPage(const char* direction) {
    window = std::make_unique<PageWindow>(Lexiscope::kDefaultView, QSize(900, 700));
    QWebEngineScript timers;
    timers.setName(QStringLiteral("bench-timers"));
    timers.setSourceCode(QStringLiteral("window.TimersOverride = {lookup: 0};"));
    timers.setInjectionPoint(QWebEngineScript::DocumentCreation);
    timers.setWorldId(QWebEngineScript::MainWorld);
    window->Page()->scripts().insert(timers);
    window->Load(QUrl(QStringLiteral("lexiscope://default/dict.full.html")));
    if (!WaitFor([&] {
          RunEngineCommands();
          return EvalSync(window->Page(), QStringLiteral("!!(window.View && View.status === 2)"))
              .toBool();
        })) {
      Fail("the full page did not become ready");
    }
    EvalSync(window->Page(), QStringLiteral(R"js(
      View.setDirection('%1'.split('-')[0], '%1'.split('-')[1]);
      document.getElementById('search-input').addEventListener('keydown', function () {
        window.benchStart = performance.now();
      });
      function benchWatch(id, test, name) {
        new MutationObserver(function () {
          if (window.benchStart && test()) {
            console.log('bench ' + name + ' ' + (performance.now() - window.benchStart));
            window.benchStart = 0;
          }
        }).observe(document.getElementById(id), {childList: true, subtree: true});
      }
      benchWatch('results', function () {
        return document.querySelector('#results .dic-entry, #results .dic-message') !== null;
      }, 'entry');
      benchWatch('autocomplete', function () {
        return document.querySelector('#autocomplete .proposal') !== null;
      }, 'proposal');
      true)js")
                                 .arg(QString::fromLatin1(direction)));
    WaitFor(
        [&] {
          RunEngineCommands();
          return false;
        },
        500);
  }

  ScratchRegistry registry{"bench-page-keystroke"};
  std::vector<SharedLibrary> libraries;
  std::shared_ptr<PageShell> shell = std::make_shared<PageShell>();
  std::unique_ptr<Lexiscope::CAppState> appState;
  Lexiscope::CTranslationHistory history;
  std::vector<std::u16string> words;
  std::vector<std::u16string> prefixes;
  std::unique_ptr<PageWindow> window;
};

Setup& The() {
  static Setup setup;
  return setup;
}

// Puts all but the last letter of each text into the input, then presses the last letter as a
// real key, and takes the page's time of the kind of rendering.
void TimeKeystrokes(benchmark::State& state, const char* direction,
                    const std::vector<std::u16string>& texts, const QString& kind) {
  Setup& setup = The();
  setup.OpenFullPage(direction);
  QString logged;
  Lexiscope::WebClient::SetLogSink([&logged, kind](const QString& line) {
    const QString marker = QStringLiteral("bench ") + kind + QStringLiteral(" ");
    const qsizetype at = line.indexOf(marker);
    if (at >= 0) logged = line.mid(at + marker.size());
  });
  std::vector<double> micros;
  size_t next = 0;
  for (auto _ : state) {
    const QString text = QString::fromStdU16String(texts[next++ % texts.size()]);
    EvalSync(setup.window->Page(),
             QStringLiteral("View.clearResults(); View.clearProposal(); window.benchStart = 0;"
                            " $('#search-input').val(%1[0]).focus(); true")
                 .arg(QStringLiteral("[\"%1\"]").arg(text.chopped(1))));
    logged.clear();
    const QChar last = text.back();
    Lexiscope::Testing::TypeText(setup.window->View(), QString(last));
    if (!WaitFor(
            [&] {
              RunEngineCommands();
              return !logged.isEmpty();
            },
            10000)) {
      state.SkipWithError("nothing was rendered");
      break;
    }
    const double ms = logged.toDouble();
    micros.push_back(ms * 1000.0);
    state.SetIterationTime(ms / 1000.0);
  }
  Lexiscope::WebClient::SetLogSink(nullptr);
  setup.window.reset();
  ReportCallTimes(state, std::move(micros));
}

void BM_KeystrokeToRenderedEntry(benchmark::State& state) {
  TimeKeystrokes(state, "1062-1033", The().words, QStringLiteral("entry"));
}
BENCHMARK(BM_KeystrokeToRenderedEntry)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

void BM_KeystrokeToProposal250k(benchmark::State& state) {
  TimeKeystrokes(state, "1063-1033", The().prefixes, QStringLiteral("proposal"));
}
BENCHMARK(BM_KeystrokeToProposal250k)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
  return Ondrix::Bench::RunPageBenchmarks(argc, argv, [] { The().window.reset(); });
}
