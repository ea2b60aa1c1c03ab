// The encyclopedia page: the synonyms page's search and history, with articles from the
// context service.
"use strict";

ViewType = "reference";
useServiceTranslateText(Dictionary.prototype);
useSearchHistory(Dictionary.prototype);

(function (D) {
  D.initDictionary = function () {
    var view = this;
    this.history = new SearchHistory();
    this.lastSearch = "";
    $("body").append(
        "<div id='reference-page' class='service-page'><div class='search-bar'>" +
        "<input id='search-input' type='text'><button id='btn-search' type='button'></button>" +
        "</div><div id='reference-related'></div><div id='reference-article'></div>" +
        "<div id='reference-source'></div></div>");
    $("#btn-search").text(MessageBag.label_search).on("click", function () {
      view.search($.trim($("#search-input").val()), true, "");
    });
    $("#search-input").on("keydown", function (e) {
      if (e.which === 13) view.search($.trim($(this).val()), true, "");
    });
    $("#reference-related").on("click", "a[data-id]", function (e) {
      e.preventDefault();
      view.search($(this).text(), false, $(this).attr("data-id"));
    });
    $("#reference-source").text(MessageBag.text_referenceSource || "");
    if (!this.showNotSetUp()) {
      showServiceHtml("#reference-article", MessageBag.text_referenceWelcomeHtml, "welcome");
    }
  };

  // Without a service address a request would go to the page's own address, which answers:
  // the page says so instead, offers no search, and sends nothing. True when it is not set up.
  D.showNotSetUp = function () {
    if (isServiceAddress(Settings.ContextUrl)) return false;
    $("#reference-article").text(MessageBag.text_serviceNotSetUp);
    $("#btn-search").prop("disabled", true);
    $("#reference-related, #reference-source").empty();
    return true;
  };

  D.search = function (text, updateList, id) {
    if (this.showNotSetUp()) return;
    this.addSearch({ text: text, updateList: !!updateList, id: id || "" });
  };

  D.run = function (entry) {
    this.lastSearch = entry.text;
    $("#search-input").val(entry.text);
    var hash = Model.getHashValue(entry.text + entry.id);
    this.request(entry, 1, hash, $("#reference-article"));
    if (entry.updateList) this.request(entry, 0, hash, $("#reference-related"));
  };

  // e: 1 the article, 0 the related entries.
  D.request = function (entry, type, hash, target) {
    if (this.showNotSetUp()) return;
    var view = this;
    var query = { appID: APP_ID, q: entry.text, h: hash, e: type, lang: Settings.DefaultLang };
    if (entry.id) query.id = entry.id;
    $.ajax({ type: "GET", url: serviceAddress(Settings.ContextUrl, Services.encyclopedia),
             data: query, dataType: "text" })
        .done(function (answer) {
          if (entry.text !== view.lastSearch) return;
          if (!answer || answer.indexOf("<error>No data") >= 0) {
            target.text(type === 1 ? MessageBag.text_nothingFound : "");
            return;
          }
          showServiceHtml(target, answer, type === 1 ? "encyclopedia" : "entries");
        })
        .fail(function () {
          // One notice is enough: the related list stays empty beside it.
          target.text(type === 1 ? MessageBag.text_referenceUnavailable : "");
        });
  };
})(Dictionary.prototype);
