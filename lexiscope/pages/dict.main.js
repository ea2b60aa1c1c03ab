// The third script layer of the default-view pages: the page object Dictionary with a
// harmless default for every page function the native side or a stylesheet may call, the
// globals View, Settings, MessageBag and ViewType, the header and the start-up.
"use strict";

var ViewType = "full";
var View = new PendingView();
var Settings = null;
var MessageBag = null;

function Dictionary() {
  initViewState(this);
}

addPageFunctionDefaults(Dictionary.prototype);

Dictionary.prototype.historyBack = function () { window.history.back(); };
Dictionary.prototype.historyForward = function () { window.history.forward(); };

// The direction the header hands on: the lists' values ("99999-" with "Detect language"
// chosen), else the one a dictionary page would start in.
Dictionary.prototype.headerDirection = function () {
  var detect = String(DETECT_LANGUAGE);
  if (this.currentDirectionFrom === detect ||
      !this.currentDirectionFrom && toBoolean(Settings.DetectLanguage)) {
    return detect + "-";
  }
  if (this.currentDirectionFrom && this.currentDirectionTo) {
    return this.currentDirectionFrom + "-" + this.currentDirectionTo;
  }
  return Settings.LastProfile || Settings.DefaultProf || "";
};

Dictionary.prototype.inputText = function () {
  var input = document.getElementById("search-input");
  return input ? input.value : "";
};

var HEADER_HTML =
    '<div id="header" class="page-header">' +
    '<a id="btn-settings" class="header-button" href="#" data-tip="tip_settings">' +
    '<img src="Images/32_settings.svg" alt=""></a>' +
    '<a id="btn-compact" class="header-button" href="#" data-tip="tip_compactView">' +
    '<img src="Images/32_compact.svg" alt=""></a>' +
    '<a id="btn-home" class="header-button" href="#" data-tip="tip_home">' +
    '<img src="Images/32_home.svg" alt=""></a>' +
    '<a id="btn-back" class="header-button header-history" href="#" data-tip="tip_back">' +
    '<img src="Images/tile_back.svg" alt=""></a>' +
    '<a id="btn-forward" class="header-button header-history" href="#" data-tip="tip_forward">' +
    '<img src="Images/tile_forward.svg" alt=""></a>' +
    '<img id="progress" class="spinner" src="Images/301.gif" alt="" style="display:none">' +
    "</div>";

// A header button acts on a left click only, never on its own page, and not while a job is
// starting.
function headerAction(ownView, action) {
  return function (event) {
    event.preventDefault();
    if (event.which !== 1 || !View || ViewType === ownView || View.jobStarting) return;
    action();
  };
}

function buildHeader() {
  if (!document.getElementById("header")) $("body").prepend(HEADER_HTML);
  var header = $("#header");
  applyTooltips(header);
  // A press on a header button leaves the keyboard focus where it was (the search input), also
  // when the button has nothing to do on this page.
  header.on("mousedown", ".header-button", function (event) { event.preventDefault(); });
  // Without a direction the settings page opens on its general category.
  $("#btn-settings").on("click", headerAction("settings", function () {
    Model.openSettings();
  }));
  $("#btn-compact").on("click", headerAction(null, function () {
    Model.openCompactView(View.headerDirection(), encodeString(View.inputText()));
  }));
  $("#btn-home").on("click", headerAction("welcome", function () {
    Model.showWelcomePage(View.headerDirection(), encodeString(View.inputText()));
  }));
  $("#btn-back").on("click", headerAction(null, function () { View.historyBack(); }));
  $("#btn-forward").on("click", headerAction(null, function () { View.historyForward(); }));
}

// The page's input takes the keys typed after it opens, unless something else already has.
function focusSearchInput() {
  var input = document.getElementById("search-input");
  if (input && (!document.activeElement || document.activeElement === document.body)) {
    input.focus();
  }
}

var LANGUAGE_VIEWS = ["welcome", "full", "settings", "mt", "ocr"];

// Start-up of a default-view page once its document is ready.
function startDefaultViewPage() {
  Settings = loadSettings();
  MessageBag = UIMessages(Settings.UILang);
  var pending = View;
  View = new Dictionary();
  buildHeader();
  if (LANGUAGE_VIEWS.indexOf(ViewType) >= 0) {
    if (ViewType !== "settings" && ViewType !== "ocr") View.addDetectLanguage();
    View.registerLanguagePairs(Settings.LanguagePairs);
    View.initDictionary();
    View.setDirectionText(View.startDirection());
    if (ViewType === "full") View.getSystemList();
  } else {
    View.initDictionary();
  }
  View.status = Status.Ready;
  focusSearchInput();
  takeEarlyKeys(document.getElementById("search-input"));
  replayPendingCalls(pending, View);
}

Dictionary.prototype.setDirectionText = function (direction) {
  var parts = String(direction || "").split("-");
  if (parts.length === 2) this.setDirection(parts[0], parts[1]);
};

$(function () {
  try {
    startDefaultViewPage();
  } catch (e) {
    if (window.console) console.warn("start-up: " + e);
  }
  revealPageWhenStarted();
});

// The service pages other than mt and ocr: a text handed over goes to machine translation when
// it has more than MT_MIN_WORDS words, else to the full view; language pairs are not kept.
function useServiceTranslateText(prototype) {
  prototype.translateText = function (direction, text) {
    var trimmed = $.trim(decodeString(String(text === undefined || text === null ? "" : text)));
    if (!trimmed) return;
    Model.switchPreviewProfile("default");
    if (wordCount(trimmed) > MT_MIN_WORDS) {
      Model.showMachineTranslatorPage("", encodeString(trimmed), false);
    } else {
      Model.showTranslatorPage("", encodeString(trimmed));
    }
  };
  prototype.registerLanguagePair = function () {};
}

// A search history with a current position: a new search drops the entries after it.
function SearchHistory() {
  this.entries = [];
  this.position = -1;
}
SearchHistory.prototype.add = function (entry) {
  this.entries = this.entries.slice(0, this.position + 1);
  this.entries.push(entry);
  this.position = this.entries.length - 1;
};
// The pages with a search history: back and forward repeat a stored search without adding
// one; a new search (not the last one's text) is added and run. The page gives run(entry).
function useSearchHistory(prototype) {
  prototype.historyBack = function () { this.repeat(this.history.step(-1)); };
  prototype.historyForward = function () { this.repeat(this.history.step(1)); };
  prototype.repeat = function (entry) {
    if (!entry) return;
    this.lastSearch = "";
    this.run(entry);
  };
  prototype.addSearch = function (entry) {
    if (!entry.text || entry.text === this.lastSearch) return;
    this.history.add(entry);
    this.run(entry);
  };
}
SearchHistory.prototype.step = function (delta) {
  var next = this.position + delta;
  if (next < 0 || next >= this.entries.length) return null;
  this.position = next;
  return this.entries[next];
};
