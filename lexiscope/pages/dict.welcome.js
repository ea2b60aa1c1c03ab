// The welcome page: the search input that opens the dictionary or machine translation, the
// tiles of the tools, name days, the states of running jobs and the banner feed.
"use strict";

ViewType = "welcome";

var SOCIAL_LINKS = {
  "social-facebook": "https://social.ondrix.invalid/facebook",
  "social-twitter": "https://social.ondrix.invalid/twitter",
  "social-linkedin": "https://social.ondrix.invalid/linkedin",
  "social-draugiem": "https://social.ondrix.invalid/draugiem"
};

(function (D) {
  // Translate or Enter: longer texts go to machine translation when it may serve them.
  D.submitInput = function () {
    var text = $.trim(this.inputText());
    if (!text) return;
    var direction = this.currentDirection();
    if (wordCount(text) > MT_MIN_WORDS && text !== this.currentAutocomplete) {
      var listKnown = this.systemsStatus === Status.Ready;
      if (!listKnown || this.mtSystemFor(this.currentDirectionFrom, this.currentDirectionTo)) {
        Model.showMachineTranslatorPage(direction, encodeString(text), false);
        return;
      }
    }
    this.handedOverWord = text;
    keepTypedOn(text, this.inputText());
    Model.showTranslatorPage(direction, encodeString(text));
  };

  D.addNotification = function (target, count) {
    var badge = $("#tile-" + target + " .tile-badge");
    var n = parseInt(count, 10) || 0;
    if (n > 0) {
      badge.text(String(n)).show();
    } else {
      badge.empty().hide();
    }
  };

  D.bindTiles = function () {
    var self = this;
    var actions = {
      "tile-addin": function () { Model.openSettings("addin"); },
      "tile-sayvo": function () { Model.openExternalResource("sayvo"); },
      "tile-pennon": function () { Model.openExternalResource("pennon"); },
      "tile-updates": function () { Model.openExternalResource("upkeeper"); },
      "tile-templates": function () { Model.showTemplatePage(); },
      "tile-grammar": function () { Model.showGrammarPage(); },
      "tile-reference": function () { Model.showReferencePage(); },
      "tile-synonyms": function () { Model.showSynonymPage(); },
      "tile-doc": function () { Model.showMachineTranslatorPage(self.currentDirection(), "", true); },
      "tile-text": function () {
        Model.showMachineTranslatorPage(self.currentDirection(), "", false);
      },
      "tile-ocr": function () { Model.showOcrPage(self.currentDirection()); },
      "tile-involve": function () { Model.showInvolvePage(); }
    };
    Object.keys(actions).forEach(function (id) {
      $("#" + id).on("click", function (event) {
        event.preventDefault();
        if (event.which !== 1) return;
        // A greyed tile says why it does nothing, not only in its tooltip.
        if ($(this).hasClass("not-installed")) {
          self.showNotice(MessageBag.text_programNotInstalled.replace("%s", $(this).text()));
          return;
        }
        actions[id]();
      });
    });
    Object.keys(SOCIAL_LINKS).forEach(function (id) {
      $("#" + id).on("click", function (event) {
        event.preventDefault();
        Model.openExternalResource("link", SOCIAL_LINKS[id]);
      });
    });
    this.showComponentStates();
    $("#holiday-title").attr("src", "Images/title_holidays_" +
                             (MESSAGE_COLUMNS[String(Settings.UILang)] === undefined
                                  ? "1062" : String(Settings.UILang)) + ".svg");
  };

  // A line under the tiles that tells what a click could not do.
  D.showNotice = function (text) {
    var notice = $("#welcome-notice");
    if (!notice.length) {
      notice = $("<div id='welcome-notice' class='welcome-notice' role='status'></div>");
      $(".tiles").first().after(notice);
    }
    notice.text(text).show();
  };

  // Pennon and Sayvo tiles show whether those programs are installed.
  D.showComponentStates = function () {
    var states = {};
    try {
      var text = Model.getPennonSayvoStatus();
      if (typeof text === "string" && text) states = JSON.parse(text) || {};
    } catch (e) {
      states = {};
    }
    ["pennon", "sayvo"].forEach(function (name) {
      var installed = toBoolean(states[name]);
      $("#tile-" + name).toggleClass("not-installed", !installed)
          .attr("title", installed ? MessageBag.tip_enabled : MessageBag.tip_notInstalled);
    });
    // Updates come only through the updater: without it the tile would promise nothing.
    $("#tile-updates").toggle(toBoolean(states.upkeeper));
  };

  function today() {
    var d = new Date();
    function two(n) { return (n < 10 ? "0" : "") + n; }
    return d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate());
  }

  D.showNameDays = function () {
    var holidays = Settings.Holidays || {};
    if (!holidays.date || String(holidays.date) < today()) {
      try {
        var fragment = Model.reloadHolidays();
        if (typeof fragment === "string" && fragment) {
          var parsed = JSON.parse("{" + fragment + "}");
          holidays = parsed.Holidays && typeof parsed.Holidays === "object" ? parsed.Holidays
                                                                            : parsed;
          Settings.Holidays = holidays;
        }
      } catch (e) {
        // The old name days stay.
      }
    }
    var names = holidays.nameDay === undefined || holidays.nameDay === null
                    ? "-1" : String(holidays.nameDay);
    // The name-day tile always says something: today's names, or that there are none.
    if (names !== "-1" && names !== "") {
      $("#name-days").empty()
          .append($("<span class='greeting'></span>").text(MessageBag.text_greetings))
          .append(" ")
          .append($("<span class='names'></span>").text(names));
    } else {
      $("#name-days").text(MessageBag.text_noNameDays);
    }
  };

  function stateMark(tile, state) {
    var mark = $("#" + tile + " .tile-state");
    mark.removeClass("spinner").empty();
    if (state === "completed") {
      mark.append("<img src='Images/16_check.svg' alt=''>");
    } else if (state === "error") {
      mark.append("<img src='Images/16_exclamation.svg' alt=''>");
    } else if (state === "running") {
      mark.addClass("spinner").append("<img src='Images/302.gif' alt=''>");
    }
  }

  function parseState(value) {
    if (value && typeof value === "object") return value;
    if (typeof value === "string" && value) {
      try {
        return JSON.parse(value) || {};
      } catch (e) {
        return {};
      }
    }
    return {};
  }

  D.showDocumentState = function () {
    var state = parseState(Settings.MTDocumentStatus);
    var status = state.status;
    if (status === "completed" || status === "error") {
      stateMark("tile-doc", status);
      return;
    }
    if ((status !== "translating" && status !== "queuing") || !state.docid ||
        !isServiceAddress(Settings.MTUrl)) {
      stateMark("tile-doc", null);
      return;
    }
    stateMark("tile-doc", "running");
    $.ajax({
      url: serviceAddress(Settings.MTUrl, Services.mtDocumentStatus) +
           encodeURIComponent(state.docid),
      dataType: "text"
    }).done(function (answer) {
      var fresh = parseState(answer);
      if (!fresh.status) return;
      Settings.MTDocumentStatus = fresh;
      Model.setDocumentStatus(JSON.stringify(fresh));
      stateMark("tile-doc", fresh.status === "completed" || fresh.status === "error"
                                ? fresh.status : "running");
    });
  };

  D.showRecognitionState = function () {
    var state = parseState(Settings.OCRTextRecognitionStatus);
    var status = state.status;
    if (status === "completed" || status === "error") {
      stateMark("tile-ocr", status);
      return;
    }
    if ((status !== "recognizing" && status !== "queuing") || !state.guid ||
        !isServiceAddress(Settings.OcrAPIUrl)) {
      stateMark("tile-ocr", null);
      return;
    }
    stateMark("tile-ocr", "running");
    $.ajax({
      url: serviceAddress(Settings.OcrAPIUrl, Services.ocrCheck) + encodeURIComponent(state.guid),
      dataType: "text"
    }).done(function (answer) {
      answer = String(answer);
      if (answer.indexOf("@{{processing}}") === 0) return;
      var fresh;
      if (answer.indexOf("@{{error}}") === 0 || answer.indexOf("@{{invalid}}") === 0) {
        fresh = {};
        stateMark("tile-ocr", "error");
      } else {
        fresh = { status: "completed", guid: state.guid, hash: state.hash, result: answer };
        stateMark("tile-ocr", "completed");
      }
      Settings.OCRTextRecognitionStatus = fresh;
      Model.setOCRStatus(JSON.stringify(fresh));
    });
  };

  // The banner feed: RSS 2.0, each item's description a JSON object {link, background-color}
  // with the picture's address; a click opens the item's own link outside.
  D.showBanner = function () {
    var address = Settings.BannerUrl || Services.bannerUrl;
    if (!address) return;
    $.ajax({ url: address, dataType: "text" }).done(function (text) {
      var doc;
      try {
        doc = $.parseXML(String(text));
      } catch (e) {
        return;
      }
      var item = $(doc).find("item").first();
      if (!item.length) return;
      var look = {};
      try {
        look = JSON.parse(item.find("description").first().text()) || {};
      } catch (e) {
        look = {};
      }
      var link = $.trim(item.find("link").first().text());
      var picture = /^https?:\/\//i.test(String(look.link || "")) ? String(look.link)
                                                                  : "Images/banner.png";
      var image = $("<img alt=''>").attr("src", picture).attr("title", item.find("title").text());
      image.on("click", function () {
        if (link) Model.openExternalResource("link", link);
      });
      var banner = $("#banner").empty().append(image).show();
      var colour = String(look["background-color"] || "");
      if (/^#[0-9a-f]{3,8}$|^[a-z]+$/i.test(colour)) banner.css("background-color", colour);
    });
  };

  D.startWelcome = function () {
    var self = this;
    this.bindTiles();
    this.addNotification("updates", Settings.UpdateCount);
    // The name days are the program's own: shown in the first frame, not moving the tiles later.
    this.showNameDays();
    setTimeout(function () {
      self.showBanner();
      self.showDocumentState();
      self.showRecognitionState();
      if (!self.mtSystems || !self.mtSystems.length) self.getSystemList();
      if (!self.onlDicSystems || !self.onlDicSystems.length) self.getOnlDicSystemList();
    }, Timers.welcome);
  };
})(Dictionary.prototype);

$(function () {
  if (View && ViewType === "welcome") View.startWelcome();
});
