// The synonyms page: a search with its history, the entry list and letter index, and the
// context examples.
"use strict";

ViewType = "synonyms";
useServiceTranslateText(Dictionary.prototype);
useSearchHistory(Dictionary.prototype);

(function (D) {
  var LETTERS = "AĀBCČDEĒFGĢHIĪJKĶLĻMNŅOPRSŠTUŪVZŽ";

  D.initDictionary = function () {
    var view = this;
    this.history = new SearchHistory();
    this.lastSearch = "";
    $("body").append(
        "<div id='synonyms-page' class='service-page'><div class='search-bar'>" +
        "<input id='search-input' type='text'><button id='btn-search' type='button'></button>" +
        "</div><div id='letter-index'></div><div id='entry-list'></div>" +
        "<div id='synonym-results'></div><label class='context-switch'>" +
        "<input id='context-switch' type='checkbox'><span></span></label>" +
        "<div id='context-panel'></div></div>");
    $("#btn-search").text(MessageBag.label_search).on("click", function () {
      view.search($.trim($("#search-input").val()), true, false, "");
    });
    $("#search-input").on("keydown", function (e) {
      if (e.which === 13) view.search($.trim($(this).val()), true, false, "");
    });
    var index = $("#letter-index");
    LETTERS.split("").forEach(function (letter) {
      $("<a href='#' class='letter'></a>").text(letter).appendTo(index).on("click", function (e) {
        e.preventDefault();
        view.request(letter, 0, { page: 1, search: 0 }, Model.getHashValue(letter));
      });
    });
    $("#entry-list").on("click", "a[data-id]", function (e) {
      e.preventDefault();
      view.search($(this).text(), false, false, $(this).attr("data-id"));
    });
    $("#context-switch").prop("checked", !!Settings.ContextEnabled).on("change", function () {
      var on = $(this).prop("checked");
      Settings.ContextEnabled = on;
      $("#context-panel").toggle(on);
      Model.changeSetting("context", on, "-1");
    });
    $("#context-switch + span").text(MessageBag.label_contextTitle);
    // Examples only where a context service is set up.
    $(".context-switch").toggle(isServiceAddress(Settings.ContextUrl));
    $("#context-panel").toggle(isServiceAddress(Settings.ContextUrl) && !!Settings.ContextEnabled);
    if (!this.showNotSetUp()) {
      showServiceHtml("#synonym-results", MessageBag.text_synonymsWelcomeHtml, "welcome");
    }
  };

  // Without a service address a request would go to the page's own address, which answers:
  // the page says so instead, offers no search, and sends nothing. True when it is not set up.
  D.showNotSetUp = function () {
    if (isServiceAddress(Settings.LetAPIUrl)) return false;
    $("#synonym-results").text(MessageBag.text_serviceNotSetUp);
    $("#btn-search").prop("disabled", true);
    $("#letter-index, #entry-list").empty();
    return true;
  };

  D.search = function (text, updateList, phrase, id) {
    if (this.showNotSetUp()) return;
    this.addSearch({ text: text, updateList: !!updateList, phrase: !!phrase, id: id || "" });
  };

  D.run = function (entry) {
    this.lastSearch = entry.text;
    $("#search-input").val(entry.text);
    var hash = Model.getHashValue(entry.text + entry.id);
    var extra = entry.id ? { id: entry.id } : {};
    this.request(entry.text, 1, extra, hash);
    if (entry.updateList) {
      this.request(entry.text, 0, $.extend({ search: entry.phrase ? 1 : 0 }, extra), hash);
    }
    if (Settings.ContextEnabled) this.requestContexts(entry, hash);
  };

  // Type 1 the synonyms of the text, type 0 the entry list.
  D.request = function (text, type, extra, hash) {
    if (this.showNotSetUp()) return;
    var view = this;
    var query = $.extend({
      appID: APP_ID, q: text, h: hash, e: type, lang: Settings.DefaultLang, uilang: Settings.UILang
    }, extra);
    var target = type === 1 ? $("#synonym-results") : $("#entry-list");
    $.ajax({ type: "GET", url: serviceAddress(Settings.LetAPIUrl, Services.synonyms),
             data: query, dataType: "text" })
        .done(function (answer) {
          if (type === 1 && text !== view.lastSearch) return;
          showServiceHtml(target, answer, type === 1 ? "synonyms" : "entries");
        })
        .fail(function () {
          // One notice is enough: the entry list stays empty beside it.
          if (type === 1) target.text(MessageBag.text_synonymsUnavailable);
          else target.empty();
        });
  };

  D.requestContexts = function (entry, hash) {
    if (!isServiceAddress(Settings.ContextUrl)) return;
    var view = this;
    var query = { appID: APP_ID, search: entry.text, langFrom: Settings.DefaultLang,
                  langTo: "1033", hash: hash };
    if (entry.id) query.id = entry.id;
    $.ajax({ type: "GET", url: serviceAddress(Settings.ContextUrl, Services.contexts), data: query,
             dataType: "text" })
        .done(function (answer) {
          if (entry.text === view.lastSearch) showServiceHtml("#context-panel", answer, "contexts");
        })
        .fail(function () { $("#context-panel").text(MessageBag.text_contextUnavailable); });
  };
})(Dictionary.prototype);
