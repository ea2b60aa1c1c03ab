#include "lexiscope/shell/client_page.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <algorithm>
#include <cmath>
#include <utility>

#include "lexiscope/engine/event_log.h"
#include "lexiscope/shell/native_bridge.h"
#include "lexiscope/shell/page_browser_handle.h"
#include "lexiscope/shell/page_table.h"
#include "lexiscope/shell/web_client.h"
#include "lexiscope/vocabulary/escape_js.h"

namespace Lexiscope {
namespace {

constexpr double kMinZoomFactor = 0.25;
constexpr double kMaxZoomFactor = 5.0;
constexpr double kZoomStep = 1.2;  // Chromium's factor per zoom level
constexpr int kPopupLifetimeMs = 30000;
constexpr qsizetype kLoggedAddressLength = 300;
constexpr qsizetype kLoggedScriptLength = 80;
constexpr std::string_view kBridgeKeyPlaceholder = "@BRIDGE_KEY@";
// Our pages hold no frames. A frame of a document of its own (srcdoc) never asks to navigate,
// and its script could reach dict.minimal of its parent: every frame element goes as soon as
// it is inserted, before it loads.
constexpr char kFrameSweeper[] = R"js((function () {
  var frames = "iframe,frame";
  function sweep(node) {
    if (node.nodeType !== 1) return;
    if (node.matches(frames)) {
      node.remove();
      return;
    }
    node.querySelectorAll(frames).forEach(function (frame) { frame.remove(); });
  }
  new MutationObserver(function (records) {
    records.forEach(function (record) { record.addedNodes.forEach(sweep); });
  }).observe(document, {childList: true, subtree: true});
})();)js";

// Run before the page's own scripts, out of their reach. Our pages use no shadow trees, and a
// frame inside one is out of the sweeper's sight: every way a page's script could make one is
// refused, and cannot be put back. That holds in every realm the page can reach as well (a
// fresh frame's runs script of the page's origin until the sweeper removes it): each is locked
// in the same way before the page gets hold of it, through the frame elements, the documents,
// new windows, and the insertion that makes a frame reachable by the window's index. That
// insertion is watched by the DOM's insertion methods themselves, so that a frame is locked
// before their caller goes on, and by a mutation observer behind them for any other way (the
// mutation events that once did this are gone from newer engines). A document is never
// rewritten, which would drop that watch. Built-ins are taken before the
// page can replace them. A link whose address does not parse would make the engine blank the
// page without asking: its click does nothing (the listener comes first of all).
constexpr char kPageGuards[] = R"js((function () {
  var apply = Reflect.apply;
  var define = Object.defineProperty;
  var describe = Object.getOwnPropertyDescriptor;
  var locked = new WeakSet();
  var isLocked = WeakSet.prototype.has;
  var markLocked = WeakSet.prototype.add;
  var listen = EventTarget.prototype.addEventListener;
  var eventTarget = describe(Event.prototype, "target").get;
  var matches = Element.prototype.matches;
  var nodeTypeOf = describe(Node.prototype, "nodeType").get;
  var parentOf = describe(Node.prototype, "parentNode").get;
  // querySelectorAll of an element, a fragment and a document, by node type.
  var selectAllOf = {1: Element.prototype.querySelectorAll,
                     9: Document.prototype.querySelectorAll,
                     11: DocumentFragment.prototype.querySelectorAll};
  var Observer = MutationObserver;
  var observe = MutationObserver.prototype.observe;
  var addedOf = describe(MutationRecord.prototype, "addedNodes").get;
  var countOf = describe(NodeList.prototype, "length").get;
  var itemOf = NodeList.prototype.item;
  var hasOwn = Object.prototype.hasOwnProperty;
  var frameKinds = ["HTMLIFrameElement", "HTMLFrameElement", "HTMLObjectElement",
                    "HTMLEmbedElement"];
  var frames = "iframe,frame,object,embed";
  var windowOf = [];
  for (var k = 0; k < frameKinds.length; ++k) {
    var kind = window[frameKinds[k]];
    var found = kind && describe(kind.prototype, "contentWindow");
    if (found && found.get) windowOf[windowOf.length] = found.get;
  }
  function refuse() {
    throw new DOMException("Shadow roots are not allowed in this page", "NotSupportedError");
  }
  function refuseRewrite() {
    throw new DOMException("Documents are not rewritten in this page", "NotSupportedError");
  }
  function lock(target, name, value) {
    if (!target || typeof target[name] !== "function") return;
    define(target, name, {value: value, writable: false, configurable: false, enumerable: false});
  }
  function watchGetter(target, name, guard) {
    var found = target && describe(target, name);
    if (!found || !found.get || !found.configurable) return;
    var get = found.get;
    define(target, name, {
      get: function () {
        var value = apply(get, this, []);
        guard(value);
        return value;
      },
      configurable: false, enumerable: found.enumerable
    });
  }
  function watchMethod(target, name, guard) {
    var method = target && target[name];
    if (typeof method !== "function") return;
    lock(target, name, function () {
      var value = apply(method, this, arguments);
      guard(value);
      return value;
    });
  }
  function guardDocument(document) {
    try {
      if (document) guardWindow(document.defaultView);
    } catch (e) {}
  }
  // Adds the frame elements of node (an element, a fragment or a document) and below it.
  function collectFrames(node, found) {
    try {
      var type = apply(nodeTypeOf, node, []);
      var selectAll = selectAllOf[type];
      if (!selectAll) return;
      if (type === 1 && apply(matches, node, [frames])) found[found.length] = node;
      var inner = apply(selectAll, node, [frames]);
      var count = apply(countOf, inner, []);
      for (var i = 0; i < count; ++i) found[found.length] = apply(itemOf, inner, [i]);
    } catch (e) {}
  }
  // Locks the realms of frames that an insertion made reachable by the window's index.
  function guardFrames(found) {
    for (var j = 0; j < found.length; ++j) {
      for (var g = 0; g < windowOf.length; ++g) {
        try {
          guardWindow(apply(windowOf[g], found[j], []));
        } catch (e) {}
      }
    }
  }
  // The node whose subtree markup inserted beside or into target lands in.
  function around(target) {
    try {
      return apply(parentOf, target, []) || target;
    } catch (e) {
      return target;
    }
  }
  // An insertion method: the frames among the nodes it is given (taken before a fragment is
  // emptied) and, for markup, those around its target are locked before it returns.
  function watchInsertion(target, name, markup) {
    var method = target && target[name];
    if (typeof method !== "function") return;
    lock(target, name, function () {
      var found = [];
      var scope = markup ? around(this) : null;
      if (!markup) {
        for (var i = 0; i < arguments.length; ++i) collectFrames(arguments[i], found);
      }
      var value = apply(method, this, arguments);
      if (scope) collectFrames(scope, found);
      guardFrames(found);
      return value;
    });
  }
  function watchMarkupSetter(target, name) {
    var found = target && describe(target, name);
    if (!found || !found.set || !found.configurable) return;
    var set = found.set;
    define(target, name, {
      get: found.get,
      set: function (value) {
        var scope = around(this);
        apply(set, this, [value]);
        var inserted = [];
        collectFrames(scope, inserted);
        guardFrames(inserted);
      },
      configurable: false, enumerable: found.enumerable
    });
  }
  function onMutations(records) {
    for (var r = 0; r < records.length; ++r) {
      var found = [];
      try {
        var added = apply(addedOf, records[r], []);
        var count = apply(countOf, added, []);
        for (var i = 0; i < count; ++i) collectFrames(apply(itemOf, added, [i]), found);
      } catch (e) {}
      guardFrames(found);
    }
  }
  function watchInsertions(realm) {
    var node = realm.Node && realm.Node.prototype;
    watchInsertion(node, "appendChild", false);
    watchInsertion(node, "insertBefore", false);
    watchInsertion(node, "replaceChild", false);
    var kinds = ["Element", "CharacterData", "DocumentType", "Document"];
    var moves = ["append", "prepend", "before", "after", "replaceWith", "replaceChildren",
                 "insertAdjacentElement"];
    for (var k = 0; k < kinds.length; ++k) {
      var kind = realm[kinds[k]] && realm[kinds[k]].prototype;
      for (var m = 0; m < moves.length; ++m) {
        if (kind && apply(hasOwn, kind, [moves[m]]))
          watchInsertion(kind, moves[m], false);
      }
    }
    var element = realm.Element && realm.Element.prototype;
    watchInsertion(element, "insertAdjacentHTML", true);
    watchMarkupSetter(element, "innerHTML");
    watchMarkupSetter(element, "outerHTML");
    var range = realm.Range && realm.Range.prototype;
    watchInsertion(range, "insertNode", false);
    watchInsertion(range, "surroundContents", false);
    watchInsertion(realm.Document && realm.Document.prototype, "execCommand", true);
    try {
      apply(observe, new Observer(onMutations), [realm.document, {childList: true, subtree: true}]);
    } catch (e) {}
  }
  function guardWindow(realm) {
    var element;
    try {
      element = realm && realm.Element && realm.Element.prototype;
      if (!element || apply(isLocked, locked, [element])) return;
    } catch (e) {
      return;  // another origin's: nothing of it can be reached
    }
    apply(markLocked, locked, [element]);
    lock(element, "attachShadow", refuse);
    // Declarative shadow roots come only through these.
    lock(element, "setHTMLUnsafe", refuse);
    if (realm.ShadowRoot) lock(realm.ShadowRoot.prototype, "setHTMLUnsafe", refuse);
    lock(realm.Document, "parseHTMLUnsafe", refuse);
    var parser = realm.DOMParser && realm.DOMParser.prototype;
    var parse = parser && parser.parseFromString;
    if (parse) {
      lock(parser, "parseFromString", function (text, type) {
        return apply(parse, this, [text, type]);
      });
    }
    lock(realm.Document.prototype, "open", refuseRewrite);
    lock(realm.Document.prototype, "write", refuseRewrite);
    lock(realm.Document.prototype, "writeln", refuseRewrite);
    for (var i = 0; i < frameKinds.length; ++i) {
      var kind = realm[frameKinds[i]];
      if (!kind) continue;
      watchGetter(kind.prototype, "contentWindow", guardWindow);
      watchGetter(kind.prototype, "contentDocument", guardDocument);
      watchMethod(kind.prototype, "getSVGDocument", guardDocument);
    }
    var open = realm.open;
    if (typeof open === "function") {
      define(realm, "open", {
        value: function () {
          var opened = apply(open, realm, arguments);
          guardWindow(opened);
          return opened;
        },
        writable: false, configurable: false, enumerable: true
      });
    }
    watchInsertions(realm);
  }
  guardWindow(window);
  var parseUrl = URL;
  var closest = Element.prototype.closest;
  var attributeOf = Element.prototype.getAttribute;
  var nameOf = describe(Element.prototype, "localName").get;
  var preventDefault = Event.prototype.preventDefault;
  function guardLink(event) {
    var target = apply(eventTarget, event, []);
    var link = null;
    try {
      link = target && target.nodeType === 1 ? apply(closest, target, ["[href]"]) : null;
    } catch (e) {}
    var name = link ? apply(nameOf, link, []) : "";
    if (name !== "a" && name !== "area") return;
    try {
      new parseUrl(apply(attributeOf, link, ["href"]), document.baseURI);
    } catch (e) {
      apply(preventDefault, event, []);
    }
  }
  apply(listen, window, ["click", guardLink, true]);
  apply(listen, window, ["auxclick", guardLink, true]);
})();)js";

// The page function that hands a page its word: the text goes into its input and, on a lookup
// page, is looked up.
constexpr QLatin1String kWordScriptStart("View.translateText(");

// The page functions that hand a lookup's answer to the page; a text whose language has no
// dictionary is answered by saying so.
bool IsLookupAnswer(const QString& script) {
  return script.startsWith(u"View.translationsRetrieved(") ||
         script.startsWith(u"View.inflectionRetrieved(") ||
         script.startsWith(u"View.noDictionaryFor(");
}

// A native script goes to our page layer, which makes View in the page's own scripts. A
// document that has not run them yet (one just committed by a navigation) keeps the call until
// they have run; a finished document without View cannot show it and answers 0, so that the
// call waits for the next load end instead of failing there.
constexpr char kGuardStart[] = "(function () {\nfunction call() {\n";
constexpr char kGuardEnd[] = R"js(
}
if (typeof View !== "undefined") {
  call();
  return 1;
}
if (document.readyState === "loading") {
  document.addEventListener("DOMContentLoaded", function () {
    if (typeof View !== "undefined") call();
  });
  return 1;
}
return 0;
})())js";

QString NewBridgeKey() {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  QString key;
  for (quint32 word : words) key += QString::number(word, 16).rightJustified(8, u'0');
  return key;
}

// The page table's entry for an address of ours, a fragment aside: its id (0 for none), and its
// MIME type in mime.
uint32_t FindOwnFile(const QUrl& url, std::string_view* mime) {
  return FindPageResource(
      url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded).toStdString(), mime);
}

bool IsWebScheme(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == u"http" || scheme == u"https";
}

// Takes the address a popup navigates to, hands web addresses to the user's browser and
// goes away: a popup never becomes a browser of ours.
class PopupCatcher : public QWebEnginePage {
 public:
  PopupCatcher(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    // A popup that never navigates anywhere does not stay.
    QTimer::singleShot(kPopupLifetimeMs, this, &QObject::deleteLater);
  }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    if (isMainFrame && !handled_) {
      handled_ = true;
      if (IsWebScheme(url)) WebClient::OpenInUserBrowser(url);
      deleteLater();
    }
    return false;
  }

 private:
  bool handled_ = false;
};

}  // namespace

ClientPage::ClientPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent),
      handle_(std::make_shared<PageBrowserHandle>(this)),
      bridgeKey_(NewBridgeKey()) {
  // ONDRIX_RESTART_WINDOW_S lengthens the time the restarts are counted in, for tests that
  // end render processes one after another on a loaded machine.
  bool windowSet = false;
  const int windowSeconds = qEnvironmentVariableIntValue("ONDRIX_RESTART_WINDOW_S", &windowSet);
  if (windowSet && windowSeconds > 0) restartWindow_ = std::chrono::seconds(windowSeconds);
  QWebEngineScript extension;
  extension.setName(QStringLiteral("dict"));
  const std::string_view source = DictExtensionSource();
  extension.setSourceCode(
      QString::fromLatin1(source.data(), static_cast<qsizetype>(source.size()))
          .replace(QLatin1String(kBridgeKeyPlaceholder.data(),
                                 static_cast<qsizetype>(kBridgeKeyPlaceholder.size())),
                   bridgeKey_));
  extension.setInjectionPoint(QWebEngineScript::DocumentCreation);
  extension.setWorldId(QWebEngineScript::MainWorld);
  extension.setRunsOnSubFrames(false);
  scripts().insert(extension);

  QWebEngineScript guards;
  guards.setName(QStringLiteral("guards"));
  guards.setSourceCode(QString::fromLatin1(kPageGuards));
  guards.setInjectionPoint(QWebEngineScript::DocumentCreation);
  guards.setWorldId(QWebEngineScript::MainWorld);
  guards.setRunsOnSubFrames(false);
  scripts().insert(guards);

  QWebEngineScript sweeper;
  sweeper.setName(QStringLiteral("frames"));
  sweeper.setSourceCode(QString::fromLatin1(kFrameSweeper));
  sweeper.setInjectionPoint(QWebEngineScript::DocumentCreation);
  sweeper.setWorldId(QWebEngineScript::ApplicationWorld);
  sweeper.setRunsOnSubFrames(false);
  scripts().insert(sweeper);

  connect(this, &QWebEnginePage::urlChanged, this, &ClientPage::OnUrlChanged);
  connect(this, &QWebEnginePage::loadStarted, this, [this] {
    loaded_ = false;
    broken_ = false;
  });
  connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) loadingUrl_ = info.url();
  });
  connect(this, &QWebEnginePage::loadFinished, this, &ClientPage::OnLoadFinished);
  connect(this, &QWebEnginePage::renderProcessTerminated, this, &ClientPage::OnRenderProcessEnded);
  retry_.setSingleShot(true);
  connect(&retry_, &QTimer::timeout, this, &ClientPage::ReturnToOwnPage);
}

const QUrl& ClientPage::StoppedPageUrl() {
  static const QUrl url(QStringLiteral("lexiscope://default/dict.stopped.html"));
  return url;
}

ClientPage::~ClientPage() {
  handle_->MarkClosing();
  ClientHandler::BrowserClosed(handle_.get());
}

void ClientPage::AddZoomLevel(double delta) {
  zoomLevel_ += delta;
  setZoomFactor(std::clamp(std::pow(kZoomStep, zoomLevel_), kMinZoomFactor, kMaxZoomFactor));
}

void ClientPage::AfterNativeCall(std::function<void()> step) {
  if (nativeDepth_ == 0) {
    step();
    return;
  }
  afterNative_.push_back(std::move(step));
}

void ClientPage::ReturnToOwnPage() {
  if ((IsOwnOrigin(url()) && !broken_) || !ReturnAddress().isValid() || returning_) return;
  returning_ = true;
  comingBack_ = true;
  BringWordBack();
  Load(ReturnAddress());
}

void ClientPage::BringWordBack() {
  if (wordScript_.isEmpty()) return;
  const bool handed =
      std::any_of(waitingScripts_.begin(), waitingScripts_.end(),
                  [](const QString& script) { return script.startsWith(kWordScriptStart); });
  if (!handed) waitingScripts_.insert(waitingScripts_.begin(), wordScript_);
}

void ClientPage::OnUrlChanged(const QUrl& url) {
  handle_->SetMainFrameUrl(url.toString(QUrl::FullyEncoded).toStdU16String());
  const bool returned = std::exchange(returning_, false);
  // A page of ours becomes the one to return to only once it has loaded (OnLoadFinished).
  if (!IsOwnOrigin(url) && !url.isEmpty()) {
    // Committed without acceptNavigationRequest: the engine's own about:blank#blocked for
    // an address it cannot load. The window goes back to its page.
    LogEvent(u"Navigation refused: " +
             url.toString(QUrl::FullyEncoded).left(kLoggedAddressLength).toStdU16String());
    QTimer::singleShot(0, this, &ClientPage::ReturnToOwnPage);
    return;
  }
  if (!IsOwnPage(url)) return;
  // The word belongs to the document: another page of ours drops it, unless the window comes
  // back to the page that showed it. The stopped page stands for that page, and its "Try
  // again" goes back in the history to it.
  const QUrl page = url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
  const QUrl before = std::exchange(committedPage_, page);
  if (page == StoppedPageUrl() || returned || before.isEmpty()) return;
  if (before == StoppedPageUrl()) {
    BringWordBack();
  } else if (before != page) {
    wordScript_.clear();
  }
}

void ClientPage::RunNativeScript(const QString& script) {
  const bool word = script.startsWith(kWordScriptStart);
  // A word handed over comes back in place of the one the page showed.
  if (word) wordScript_.clear();
  // The stopped page stands in until a word, a show, its button or the retry brings the page
  // back: an answer still on its way to the page that stopped waits for it, and would bring
  // back a page that takes its render process down with it.
  const bool standing =
      url().adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery) == StoppedPageUrl();
  if (word || !standing) ReturnToOwnPage();
  if (word) wordScript_ = script;
  if (!loaded_ || standing) {
    waitingScripts_.push_back(script);
    return;
  }
  // Which answers reached the page, for whoever waits for one in the log.
  WebClient::Log(
      QStringLiteral("script %1").arg(script.section(u'\n', 0, 0).left(kLoggedScriptLength)));
  QPointer<ClientPage> self(this);
  runJavaScript(QLatin1String(kGuardStart) + script + QLatin1String(kGuardEnd),
                [self, script](const QVariant& delivered) {
                  if (self && delivered.isValid() && delivered.toInt() == 0)
                    self->waitingScripts_.push_back(script);
                });
  if (IsLookupAnswer(script)) emit lookupAnswered();
}

void ClientPage::Load(const QUrl& url) {
  if (loaded_ && !broken_ && IsOwnOrigin(this->url()) && IsOwnOrigin(url)) emit leavingOwnPage();
  // loadStarted comes later, from the event loop.
  loaded_ = false;
  load(url);
}

// Until its load ends, a script would run in the document being replaced, or in the empty
// one of a new page, or in the new document before its own scripts have made View: the page
// function it calls would fail there and be lost. A load that failed while another one runs
// was replaced by it: the scripts wait for that one.
void ClientPage::OnLoadFinished(bool ok) {
  if (!ok && isLoading()) return;
  returning_ = false;
  comingBack_ = false;
  // Which process shows the page, for whoever looks at the log.
  if (const qint64 pid = renderProcessPid(); pid > 0 && pid != loggedPid_) {
    loggedPid_ = pid;
    WebClient::Log(QStringLiteral("render process %1").arg(pid));
  }
  const QUrl shown = url();
  // A navigation refused, or cut short by a render process that ended, before it replaced the
  // document: the page stays as it was, or as OnRenderProcessEnded found it.
  const bool replaced =
      ok || loadingUrl_.adjusted(QUrl::RemoveFragment) == shown.adjusted(QUrl::RemoveFragment);
  if (IsOwnOrigin(shown) && replaced) {
    if (!ok || !IsOwnPage(shown)) {
      // The engine shows its error page in place of ours. An address of ours without a page is
      // refused as any other; the page to return to (its render process ended while it
      // loaded) comes back through OnRenderProcessEnded, a hand-over or a show, not here.
      broken_ = true;
      if (ok || shown != ReturnAddress()) {
        LogEvent(u"Navigation refused: " +
                 shown.toString(QUrl::FullyEncoded).left(kLoggedAddressLength).toStdU16String());
        QTimer::singleShot(0, this, &ClientPage::ReturnToOwnPage);
      }
    } else if (shown.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery) == StoppedPageUrl()) {
      // It stands for the page that stopped: a hand-over or a show still returns to that one.
      broken_ = true;
    } else {
      lastOwnUrl_ = shown;
    }
  }
  loaded_ = true;
  for (const QString& script : std::exchange(waitingScripts_, {})) RunNativeScript(script);
  if (ok && !broken_ && IsOwnOrigin(shown)) emit ownPageLoaded();
}

// A render process ends of memory exhaustion or an engine fault; the page then shows nothing
// and answers nothing. It comes back by itself, but a page that takes its render process down
// each time would go round for good: past a few restarts a minute it says what happened.
void ClientPage::OnRenderProcessEnded(RenderProcessTerminationStatus status, int exitCode) {
  LogEvent(u"Render process ended: status " +
           QString::number(static_cast<int>(status)).toStdU16String() + u", exit code " +
           QString::number(exitCode).toStdU16String());
  if (status == NormalTerminationStatus) return;
  broken_ = true;
  returning_ = false;
  comingBack_ = false;
  if (TakeRestart(restarts_)) {
    QTimer::singleShot(0, this, &ClientPage::ReturnToOwnPage);
    return;
  }
  // The stopped page stands in until the first of the restarts leaves the window; so does it
  // when its own render process ends, as often as the page's restarts.
  const auto wait = restarts_.front() + restartWindow_ - std::chrono::steady_clock::now();
  retry_.start(std::max(std::chrono::duration_cast<std::chrono::milliseconds>(wait),
                        std::chrono::milliseconds(0)));
  if (TakeRestart(stoppedShown_)) QTimer::singleShot(0, this, [this] { Load(StoppedPageUrl()); });
}

bool ClientPage::TakeRestart(std::deque<std::chrono::steady_clock::time_point>& steps) {
  const auto now = std::chrono::steady_clock::now();
  while (!steps.empty() && now - steps.front() >= restartWindow_) steps.pop_front();
  if (steps.size() >= static_cast<size_t>(kMaxRestarts)) return false;
  steps.push_back(now);
  return true;
}

bool ClientPage::IsOwnOrigin(const QUrl& origin) {
  if (origin.scheme() != QLatin1String(kPageScheme.data(), kPageScheme.size())) return false;
  const QString host = origin.host();
  return host == u"default" || host == u"compact";
}

bool ClientPage::IsOwnPage(const QUrl& url) {
  std::string_view mime;
  return FindOwnFile(url, &mime) != 0 && mime == "text/html";
}

bool ClientPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                                  const QString& defaultValue, QString* result) {
  const QString marker =
      QString::fromStdU16String(std::u16string(kBridgeMarker)) + bridgeKey_ + u':';
  // Anything else is refused without a dialog: our pages never prompt the user.
  if (!msg.startsWith(marker) || !IsOwnOrigin(securityOrigin) || !IsOwnOrigin(url())) {
    return false;
  }
  *result = CallNative(msg.mid(marker.size()), defaultValue);
  return true;
}

QString ClientPage::CallNative(const QString& name, const QString& arguments) {
  const NativeFunction* native = FindNative(name.toStdString());
  auto dispatcher = TheNativeDispatcher();
  if (!native || !dispatcher) return QStringLiteral("u");
  auto args = DecodeBridgeArguments(std::u16string_view(
      reinterpret_cast<const char16_t*>(arguments.utf16()), static_cast<size_t>(arguments.size())));
  if (!args) return QStringLiteral("u");

  if (native->name == "getTranslations" || native->name == "getInflection") emit lookupAsked();
  // The word a lookup page shows, as a hand-over would give it back.
  if (native->name == "getTranslations" && args->size() >= 2 && (*args)[0].IsString() &&
      (*args)[1].IsString() && !(*args)[1].text.empty()) {
    wordScript_ = kWordScriptStart +
                  QString::fromStdU16String(u"\"" + EscapeJsString((*args)[0].text) + u"\",\"" +
                                            EscapeJsString((*args)[1].text) + u"\");");
  }
  NativeResult answer;
  ++nativeDepth_;
  try {
    answer = dispatcher->Execute(native->name, *args);
  } catch (...) {
    answer = std::monostate{};
  }
  --nativeDepth_;
  if (nativeDepth_ == 0 && !afterNative_.empty()) {
    auto steps = std::exchange(afterNative_, {});
    for (auto& step : steps) step();
  }
  return QString::fromStdU16String(EncodeBridgeAnswer(answer));
}

bool ClientPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  // Our pages hold no frames: a frame could only come from outside content. Our other files
  // are no page to show or to return to. An address of ours that is missing fails to load,
  // and the window goes back (OnLoadFinished).
  if (isMainFrame && url.scheme() == QLatin1String(kPageScheme.data(), kPageScheme.size())) {
    std::string_view mime;
    if (FindOwnFile(url, &mime) == 0 || mime == "text/html") {
      if (!openedUrl_.isValid() && IsOwnPage(url)) openedUrl_ = url;
      return true;
    }
  }
  if (isMainFrame && type == NavigationTypeLinkClicked && IsWebScheme(url)) {
    WebClient::OpenInUserBrowser(url);
  } else {
    LogEvent(u"Navigation refused: " +
             url.toString(QUrl::FullyEncoded).left(kLoggedAddressLength).toStdU16String());
  }
  return false;
}

QWebEnginePage* ClientPage::createWindow(WebWindowType) {
  return new PopupCatcher(profile(), this);
}

void ClientPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                          const QString& message, int lineNumber,
                                          const QString& sourceID) {
  if (!IsOwnOrigin(url())) return;
  WebClient::Log(QStringLiteral("console %1:%2: %3").arg(sourceID).arg(lineNumber).arg(message));
}

}  // namespace Lexiscope
