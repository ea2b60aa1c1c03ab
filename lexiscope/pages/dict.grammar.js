// The word-forms page: the forms of the text in the default language.
"use strict";

ViewType = "grammar";
useServiceTranslateText(Dictionary.prototype);

(function (D) {
  D.initDictionary = function () {
    var view = this;
    $("body").append(
        "<div id='grammar-page' class='service-page'><div class='search-bar'>" +
        "<input id='search-input' type='text'><button id='btn-inflect' type='button'></button>" +
        "</div><div id='results'></div></div>");
    showServiceHtml("#results", MessageBag.text_grammarWelcomeHtml, "welcome");
    $("#btn-inflect").text(MessageBag.label_inflect).on("click", function () { view.inflect(); });
    $("#search-input").on("keydown", function (e) {
      if (e.which === 13) view.inflect();
    });
    Model.switchPreviewProfile("gram");
    Model.setInputLanguage(Settings.DefaultLang, "");
  };

  // The natives take the page's text percent-encoded.
  D.inflect = function () {
    var text = $.trim($("#search-input").val());
    if (text) Model.getInflection(Settings.DefaultProf, encodeString(text), "");
  };

  // The word forms come from the native side, with their executable parts.
  D.inflectionRetrieved = function (html) {
    this.showResults(html === undefined || html === null ? "" : String(html));
  };
})(Dictionary.prototype);
