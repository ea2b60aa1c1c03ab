// The fourth script layer: the dictionary views (compact, full and welcome pages) as members of
// Dictionary.prototype. On the compact page, which has no dict.main.js, it also defines
// Dictionary and runs the start-up.
"use strict";

var COMPACT_PAGE = typeof Dictionary === "undefined";
if (COMPACT_PAGE) {
  window.ViewType = "compact";
  window.View = new PendingView();
  window.Settings = null;
  window.MessageBag = null;
  window.Dictionary = function () {
    initViewState(this);
  };
  addPageFunctionDefaults(window.Dictionary.prototype);
  window.Dictionary.prototype.headerDirection = function () {
    return this.currentDirection();
  };
  window.Dictionary.prototype.inputText = function () {
    var input = document.getElementById("search-input");
    return input ? input.value : "";
  };
}

(function (D) {
  var lastMouse = { x: 0, y: 0 };

  function isLookupView() {
    return ViewType === "compact" || ViewType === "full";
  }

  function isDetect(code) {
    return String(code) === String(DETECT_LANGUAGE);
  }

  function isDictionaryView() {
    return isLookupView() || ViewType === "welcome";
  }

  // ---- Languages and direction ---------------------------------------------------------

  D.findLanguage = function (code) {
    for (var i = 0; i < this.languages.length; i++) {
      if (String(this.languages[i].code) === String(code)) return this.languages[i];
    }
    return null;
  };

  D.ensureLanguage = function (code) {
    if (this.findLanguage(code)) return;
    var name = MessageBag["lang_" + code];
    if (name) this.languages.push(new Language(name, String(code), langCodeToISO(code)));
  };

  D.isRegistered = function (from, to) {
    var targets = this.languagePairs[String(from)];
    return !!targets && targets.indexOf(String(to)) >= 0;
  };

  D.addDetectLanguage = function () {
    this.languages.unshift(new Language(MessageBag.lang_detect, DETECT_LANGUAGE, null));
  };

  // Registers every direction of a list whose two languages differ.
  D.registerLanguagePairs = function (pairs) {
    for (var i = 0; i < pairs.length; i++) {
      var parts = String(pairs[i]).split("-");
      if (parts.length === 2 && parts[0] && parts[1] && parts[0] !== parts[1]) {
        this.registerLanguagePair(parts[0], parts[1]);
      }
    }
  };

  D.registerLanguagePair = function (from, to) {
    from = String(from);
    to = String(to);
    if (from === to || !MessageBag["lang_" + from] || !MessageBag["lang_" + to]) return;
    if (!this.languagePairs[from]) this.languagePairs[from] = [];
    if (this.languagePairs[from].indexOf(to) < 0) this.languagePairs[from].push(to);
    this.ensureLanguage(from);
    this.ensureLanguage(to);
  };

  D.fillSourceList = function () {
    var list = document.getElementById("direction-from");
    if (!list) return;
    var html = "";
    for (var i = 0; i < this.languages.length; i++) {
      var language = this.languages[i];
      if (!this.languagePairs[String(language.code)] && !isDetect(language.code)) continue;
      html += '<option value="' + escapeHTMLEntities(language.code) + '">' +
              escapeHTMLEntities(language.name) + "</option>";
    }
    list.innerHTML = html;
  };

  D.hasOption = function (list, value) {
    if (!list) return false;
    for (var i = 0; i < list.options.length; i++) {
      if (list.options[i].value === String(value)) return true;
    }
    return false;
  };

  // Sets the direction lists and tells the native side (unless quiet). fromList is true when
  // the change came from the keyboard in a list, which keeps the focus there.
  D.setDirection = function (from, to, quiet, fromList) {
    var fromSelect = document.getElementById("direction-from");
    var toSelect = document.getElementById("direction-to");
    this.fillSourceList();
    var known = function (code) {
      return code !== null && code !== undefined &&
             (!!this.languagePairs[String(code)] || isDetect(code) && !!this.findLanguage(code));
    }.bind(this);
    if (!known(from)) {
      from = this.currentDirectionFrom;
      if (!known(from)) {
        from = fromSelect && fromSelect.options.length ? fromSelect.options[0].value : null;
      }
    }
    from = from === null ? null : String(from);
    if (fromSelect && from !== null) fromSelect.value = from;

    var targets = (from !== null && this.languagePairs[from]) || [];
    var chosen = null;
    if (toSelect) {
      var html = "";
      for (var i = 0; i < this.languages.length; i++) {
        var language = this.languages[i];
        if (String(language.code) === String(DETECT_LANGUAGE)) continue;
        var available = targets.indexOf(String(language.code)) >= 0;
        if (available && chosen === null) chosen = String(language.code);
        html += '<option value="' + escapeHTMLEntities(language.code) + '"' +
                (available ? "" : " disabled") + ">" + escapeHTMLEntities(language.name) +
                "</option>";
      }
      if (!targets.length) {
        toSelect.innerHTML = "";
        toSelect.disabled = true;
        chosen = null;
      } else {
        toSelect.innerHTML = html;
        toSelect.disabled = false;
        if (to !== null && to !== undefined && targets.indexOf(String(to)) >= 0) chosen = String(to);
        toSelect.value = chosen;
      }
    } else if (targets.length) {
      chosen = targets.indexOf(String(to)) >= 0 ? String(to) : targets[0];
    }

    var sourceChanged = from !== this.currentDirectionFrom;
    this.currentDirectionFrom = from;
    this.currentDirectionTo = chosen;
    // The choice of "Detect language" outlives the page: the next page, window and start
    // begin with it, and the hot key hands its texts over to be detected.
    if (!quiet && isDictionaryView() && from !== null && Settings &&
        toBoolean(Settings.DetectLanguage) !== isDetect(from)) {
      Settings.DetectLanguage = isDetect(from);
      Model.changeSetting("detectlanguage", Settings.DetectLanguage, -1);
    }
    $("#btn-reverse").prop("disabled", !(chosen && this.isRegistered(chosen, from)));
    if (isDictionaryView()) {
      if (!quiet) this.currentSearch = "";
      if (sourceChanged) this.buildKeyboard();
    }
    if (from === String(DETECT_LANGUAGE)) {
      $("#btn-keyboard").prop("disabled", true);
      $("#keyboard").hide();
      $("#btn-pronounce").prop("disabled", true);
    }
    if (quiet) return;
    if (!fromList) $("#search-input").focus();
    if (from !== null) Model.setInputLanguage(from, chosen || "");
  };

  // The direction a dictionary page starts in: "Detect language" when it was chosen last,
  // else the last profile.
  D.startDirection = function () {
    if (toBoolean(Settings.DetectLanguage) && isDictionaryView() &&
        this.findLanguage(DETECT_LANGUAGE)) {
      return DETECT_LANGUAGE + "-";
    }
    return Settings.LastProfile || Settings.DefaultProf;
  };

  // "99999-" while the source is detected: the detect entry has no targets.
  D.currentDirection = function () {
    return this.currentDirectionFrom + "-" + (this.currentDirectionTo || "");
  };

  D.reverseDirection = function () {
    var from = this.currentDirectionFrom, to = this.currentDirectionTo;
    if (!to || !this.isRegistered(to, from)) return;
    this.setDirection(to, from);
    this.lookUpAgain();
  };

  // A direction chosen in a list, by mouse or keyboard; the focus stays in the list.
  D.chooseDirection = function (from, to) {
    this.setDirection(from, to, false, true);
    this.lookUpAgain();
  };

  // After a direction change the text is looked up anew, as a translation: forms mode ends.
  D.lookUpAgain = function () {
    this.clearDetectedLanguage();
    Model.switchPreviewProfile("default");
    if (isLookupView()) this.getTranslations();
  };

  // ---- Input, proposal and lookup ------------------------------------------------------

  D.inputField = function () {
    return document.getElementById("search-input");
  };

  D.setInputText = function (text) {
    var input = this.inputField();
    if (!input) return;
    input.value = text;
    if (typeof autosize === "function") autosize.update(input);
    this.showProposal();
  };

  D.isProposalPrefix = function (text) {
    return !!this.currentAutocomplete &&
           this.currentAutocomplete.toLowerCase().indexOf(text.toLowerCase()) === 0;
  };

  // The proposal shows behind the input, after what is typed.
  D.showProposal = function () {
    var overlay = $("#autocomplete");
    var text = this.inputText();
    if (!this.currentAutocomplete || !text || !this.isProposalPrefix(text)) {
      overlay.empty();
      return;
    }
    overlay.empty()
        .append($("<span class='typed'></span>").text(text))
        .append($("<span class='proposal'></span>")
                    .text(this.currentAutocomplete.substring(text.length)));
  };

  D.clearProposal = function () {
    this.currentAutocomplete = "";
    $("#autocomplete").empty();
  };

  D.takeProposal = function () {
    var input = this.inputField();
    this.setInputText(this.currentAutocomplete);
    setCaretPosition(input, input.value.length);
  };

  D.onInputKeyUp = function (event) {
    var key = event.which || event.keyCode;
    if (key === 13) {
      // Only an Enter pressed here without Shift submits: Shift+Enter has started a new line
      // (Shift may be let go first), and the release of an Enter pressed on the page before
      // is no Enter of this one.
      if (!this.enterSubmits) key = 0;
      this.enterSubmits = false;
    }
    if (key === 112) {
      Model.OpenHelp();
      return;
    }
    var text = this.inputText();
    var detecting = this.currentDirectionFrom === String(DETECT_LANGUAGE);
    if (!text) {
      this.clearProposal();
    } else if (key === 39 && this.currentAutocomplete) {
      this.takeProposal();
    } else if (key === 8 || this.isProposalPrefix(text)) {
      this.showProposal();
    } else {
      $("#autocomplete").empty();
      if (!detecting && key !== 13 && wordCount(text) < DIC_MAX) {
        Model.getAutocomplete(encodeString(text));
      }
    }
    if (isLookupView() && key < 32 && key !== 13) return;
    if ((!detecting && Settings.Autotranslate) || key === 13) {
      if (isLookupView() && key === 13) {
        // Enter asks for the lookup now; the one typing scheduled is dropped.
        clearTimeout(this.lookupTimer);
        this.getTranslations();
      } else if (isLookupView()) {
        this.scheduleLookup();
      } else if (key === 13) {
        this.submitInput();
      }
    }
  };

  D.scheduleLookup = function () {
    var self = this;
    clearTimeout(this.lookupTimer);
    this.lookupTimer = setTimeout(function () { self.getTranslations(true); }, Timers.lookup);
  };

  // The translate button and Enter where lookups do not run by themselves; the welcome page
  // replaces it.
  D.submitInput = function () {
    clearTimeout(this.lookupTimer);
    this.currentSearch = "";
    this.getTranslations();
  };

  // typing: the lookup that typing scheduled, not one asked for with Enter or a hand-over.
  D.getTranslations = function (typing) {
    this.clearDetectedLanguage();
    this.currentTranslated = "";
    var text = this.inputText().trim().replace(/[\/\\]/g, "");
    if (text && text !== this.currentSearch) {
      this.currentSearch = text;
      this.lookupWhileTyping = typing === true;
      this.notFoundWhileTyping = "";
      this.currentMTId = "";
      // The related words of the last result do not belong to the next one.
      $("#related").empty().hide();
      Model.getTranslations(this.currentDirection(), encodeString(text));
      this.startProgress();
    } else if (!text) {
      this.clearResults();
    }
  };

  D.startProgress = function () {
    clearTimeout(this.progressTimer);
    this.progressTimer = setTimeout(function () { $("#progress").show(); }, Timers.progress);
  };

  D.stopProgress = function () {
    clearTimeout(this.progressTimer);
    $("#progress").hide();
  };

  D.clearResults = function () {
    this.currentSearch = "";
    this.currentMTId = "";
    $("#results").empty();
    $("#related").empty().hide();
    $("#context-panel .context-results").empty();
    this.showContextState();
  };

  D.clearDetectedLanguage = function () {
    $("#detected-language").empty().hide();
  };

  // ---- Page functions the native side runs ---------------------------------------------

  // Runs when the view is ready, waiting in steps until then.
  D.whenReady = function (action) {
    var self = this;
    if (this.status === Status.Ready) {
      action.call(this);
      return;
    }
    setTimeout(function () { self.whenReady(action); }, Timers.viewReady);
  };

  D.translateText = function (direction, text, piped) {
    // A text from the hot key or the pipe is translated, whatever the page showed before.
    if (piped === true) Model.switchPreviewProfile("default");
    this.whenReady(function () {
      if (direction) {
        // The hand-over from outside names only the source language.
        var parts = String(direction).split("-");
        if (parts.length === 2) this.setDirection(parts[0], parts[1]);
        else this.setDirection(parts[0], this.currentDirectionTo);
      }
      var plain = piped === true ? String(text === undefined || text === null ? "" : text)
                                 : decodeString(text);
      // A page opened without a text is handed an empty one after it has started: what the
      // user typed meanwhile stays.
      if (!plain && piped !== true && this.inputText()) return;
      // The word of an Enter on the page before: the keys typed since, there and here, follow
      // it as they would have in one input.
      var typedOn = piped === true || !plain ? null : takeTypedOn(plain);
      if (typedOn !== null) plain += typedOn + this.inputText();
      this.setInputText(plain);
      this.clearProposal();
      if (ViewType === "welcome" && plain) {
        // Back home with the last word: it stays on show, and the next word typed replaces it.
        var input = this.inputField();
        input.focus();
        input.select();
      }
      if (piped === true && ViewType !== "compact") {
        if (wordCount(plain) > MT_MIN_WORDS) {
          Model.showMachineTranslatorPage(this.currentDirection(), encodeString(plain), false);
          return;
        }
        if (ViewType !== "full") {
          Model.showTranslatorPage(this.currentDirection(), encodeString(plain));
          return;
        }
      }
      if (isLookupView()) {
        clearTimeout(this.lookupTimer);
        this.currentSearch = "";
        this.getTranslations();
      }
    });
  };

  // direction: the profile whose dictionaries know the text, when the language was found that
  // way; the page takes it and tells the native side, which has not switched to it yet.
  // With "Detect language" chosen it stays chosen: the detected direction serves this lookup
  // only (the native side files it under that direction), and the next text is detected anew.
  D.printDetectedLanguage = function (language, direction) {
    var note = $("#detected-language");
    var detecting = isDetect(this.currentDirectionFrom);
    // The answer for a text the user has changed since: the lookup of the new text will come
    // with its own.
    if (detecting && isLookupView() &&
        this.inputText().trim().replace(/[\/\\]/g, "") !== this.currentSearch) {
      return;
    }
    if (language === "" || language === undefined || language === null) {
      note.empty().hide();
      return;
    }
    var name = MessageBag["lang_" + language];
    if (!name || String(language) === String(DETECT_LANGUAGE)) {
      note.text(MessageBag.text_unableToDetectLang).show();
      return;
    }
    note.text(MessageBag.text_detectedLanguage + " " + name).show();
    var pair = String(direction === undefined || direction === null ? "" : direction).split("-");
    var known = pair.length === 2 && pair[0] === String(language) &&
                this.isRegistered(pair[0], pair[1]);
    if (detecting) {
      if (known) Model.setInputLanguage(pair[0], pair[1]);
    } else if (known) {
      this.setDirection(pair[0], pair[1], true);
      Model.setInputLanguage(pair[0], pair[1]);
    } else if (this.languagePairs[String(language)]) {
      this.setDirection(String(language), this.currentDirectionTo, true);
    }
  };

  // The detected language has no dictionary here: nothing was looked up.
  D.noDictionaryFor = function (language) {
    this.stopProgress();
    var name = MessageBag["lang_" + language] || String(language);
    $("#related").empty().hide();
    $("#results").empty().append($("<div class='dic-message no-dictionary'></div>")
        .text(MessageBag.text_noDictionaryFor.replace("%s", name))).show();
  };

  // Native HTML goes in as it is and its executables run; service HTML goes through
  // showServiceHtml.
  D.showResults = function (html) {
    var results = document.getElementById("results");
    if (!results) return;
    // A field or button of the old result (the add form) goes with it: the next word typed
    // goes to the search input, in place of the one on show.
    var focusInResults = results.contains(document.activeElement);
    results.innerHTML = html;
    runExecutables(results);
    $(results).show();
    var input = this.inputField();
    if (focusInResults && input && !results.contains(document.activeElement)) {
      input.focus();
      input.select();
    }
  };

  D.translationsRetrieved = function (html, found) {
    this.stopProgress();
    html = html === undefined || html === null ? "" : String(html);
    if (!html) {
      this.clearResults();
      return;
    }
    var text = this.currentSearch;
    var from = this.currentDirectionFrom, to = this.currentDirectionTo;
    if (!toBoolean(found) && isLookupView() && this.lookupWhileTyping) {
      // A prefix typed on while the proposal stands is no word of its own yet: it is not said to
      // be missing, and a proposal that comes later takes the message away.
      this.notFoundWhileTyping = text;
      if (this.isProposalPrefix(text)) {
        $("#results").empty();
        return;
      }
    }
    if (!toBoolean(found) && isLookupView()) {
      if (ViewType === "full" && wordCount(text) > MT_MIN_WORDS) {
        Model.showMachineTranslatorPage("", encodeString(text), false);
        return;
      }
      this.showResults(html);
      var self = this;
      this.whenSystemsKnown(function () {
        if (self.currentSearch === text && self.mtSystemFor(from, to)) {
          self.startMachineTranslation(text);
        }
      });
      return;
    }
    this.showResults(html);
    if (this.onlDicSystemFor(from, to)) $("#onldic-block").show();
    if (ViewType === "full" && Settings.ContextEnabled) this.requestContexts();
  };

  D.inflectionRetrieved = function (html) {
    this.stopProgress();
    this.showResults(html === undefined || html === null ? "" : String(html));
    Model.switchPreviewProfile("default");
  };

  D.printSuggestions = function (suggestions) {
    var related = $("#related");
    related.empty();
    // The word on show is no related word of itself: neither as typed, nor as the entries it
    // led to show it ("mājai" shows the entry "māja").
    var words = [this.currentSearch, this.currentTranslated];
    $("#results .entry-title").each(function () { words.push($(this).text()); });
    var shown = words.map(function (w) {
      return $.trim(String(w || "")).toLowerCase();
    });
    var parts = String(suggestions === undefined || suggestions === null ? "" : suggestions)
                    .split("!-!").map($.trim).filter(function (p) {
                      return p.length > 0 && shown.indexOf(p.toLowerCase()) < 0;
                    });
    if (!parts.length) {
      related.hide();
      return;
    }
    var self = this;
    related.append($("<h3 class='dic-section-title'></h3>").text(MessageBag.text_relatedInfo));
    parts.forEach(function (part) {
      $("<a href='#' class='related-link'></a>").text(part).on("click", function (event) {
        event.preventDefault();
        self.translateText(self.currentDirection(), encodeString(part));
      }).appendTo(related);
      related.append(" ");
    });
    related.show();
  };

  D.autocompleteRetrived = function (title) {
    title = title === undefined || title === null ? "" : String(title);
    var text = this.inputText();
    if (!title || !text || title.toLowerCase().indexOf(text.toLowerCase()) !== 0) {
      this.clearProposal();
      return;
    }
    this.currentAutocomplete = title;
    this.showProposal();
    if (this.notFoundWhileTyping && this.notFoundWhileTyping === this.currentSearch &&
        this.isProposalPrefix(this.currentSearch)) {
      $("#results").empty();
    }
  };

  D.OnlDicTransformedStringRetrieved = function (html, selection) {
    if (selection !== undefined && selection !== null && String(selection) !== this.currentSearch) {
      return;
    }
    $("#onldic-status").empty();
    if (!showServiceHtml("#onldic-results", html, "dictionary")) {
      $("#onldic-results").text(MessageBag.text_onldicNoResults);
    }
  };

  D.toggleSpeaker = function (on) {
    this.whenReady(function () {
      var enabled = toBoolean(on) && this.currentDirectionFrom !== String(DETECT_LANGUAGE);
      $("#btn-pronounce").prop("disabled", !enabled);
    });
  };

  // ---- Page functions the stylesheets call ---------------------------------------------

  D.getInflection = function (direction, word, pos) {
    var dir = direction === "current" || !direction ? this.currentDirection() : direction;
    Model.switchPreviewProfile("gram");
    Model.getInflection(dir, this.currentTranslated || word, pos || "");
  };

  D.addTranslation = function (type, word) {
    Model.addTranslation(type, word);
  };

  D.setTranslatedWord = function (word) {
    this.currentTranslated = word === undefined || word === null ? "" : String(word);
  };

  // The status line of a form, made when the form has none.
  function formStatus() {
    var status = $("#ud-report-status");
    if (!status.length) {
      status = $("<div id='ud-report-status'></div>");
      var container = $("#dict-add-container");
      (container.length ? container : $("#results")).append(status);
    }
    return status;
  }

  // The native side could not write the translation; the form keeps what the user typed.
  D.userWordNotAdded = function () {
    formStatus().text(MessageBag.text_addFailed);
  };

  function sendReport(url, direction, word, translation, button) {
    var status = formStatus();
    if (!isServiceAddress(url)) {
      status.text(MessageBag.text_serviceNotSetUp);
      return;
    }
    status.text(MessageBag.text_reportSending);
    if (button) $(button).prop("disabled", true);
    $.ajax({
      type: "POST",
      url: url,
      data: {
        appModule: APP_ID,
        title: "report" + direction,
        text: decodeString(word) + " → " + translation
      }
    }).done(function () {
      status.text(MessageBag.text_reportSuccess);
    }).fail(function () {
      status.text(MessageBag.text_reportFailed);
    }).always(function () {
      if (button) $(button).prop("disabled", false);
    });
  }

  D.reportTranslation = function (url, direction, word, button) {
    if (!isServiceAddress(url)) {
      formStatus().text(MessageBag.text_serviceNotSetUp);
      return;
    }
    var translation = $.trim($("#new-translation-report").val() || "");
    if (!translation) {
      formStatus().text(MessageBag.text_mandatoryField);
      return;
    }
    sendReport(url, direction, word, translation, button);
  };

  D.editUserDictionary = function (url, direction, word, button) {
    if (url === null || url === undefined) {
      Model.openSettings(this.currentDirection());
      return;
    }
    var translation = $.trim($("#new-translation").val() || "");
    if (!translation) {
      formStatus().text(MessageBag.text_mandatoryField);
      return;
    }
    var comment = $.trim($("#new-comment").val() || "");
    var path = $("#ud-custom-dicts").val() || "";
    Model.editUserDictionary(path, direction, encodeString(translation), encodeString(comment),
                             true);
    if ($("#ud-send").is(":checked")) sendReport(url, direction, word, translation, button);
  };

  D.getQDRTranslations = function (url, word, from, to, uilang, hash) {
    var self = this;
    $("#qdr-status").text(MessageBag.text_qdrSearching);
    $("#btn-enable-qdr").hide();
    $("#btn-disable-qdr").show();
    Settings.QDREnabled = true;
    Model.changeSetting("QDR", true, this.currentDirection());
    var search = this.currentSearch;
    $.ajax({
      type: "POST",
      url: url,
      contentType: "application/x-www-form-urlencoded; charset=UTF-8",
      data: "&search=" + word + "&LangFrom=" + encodeURIComponent(from) + "&LangTo=" +
            encodeURIComponent(to) + "&uiLang=" + encodeURIComponent(uilang) + "&hash=" +
            encodeURIComponent(hash),
      dataType: "text"
    }).done(function (answer) {
      if (self.currentSearch !== search) return;
      $("#qdr-status").empty();
      if (showServiceHtml("#qdr-results", answer, "terms")) {
        $("#qdr-results").show();
      } else {
        $("#qdr-status").text(MessageBag.text_qdrNoResults);
      }
    }).fail(function () {
      if (self.currentSearch !== search) return;
      $("#qdr-status").text(MessageBag.text_qdrError);
    });
  };

  D.disableQDRTranslations = function () {
    $("#qdr-status").empty();
    $("#qdr-results").empty();
    $("#btn-disable-qdr").hide();
    $("#btn-enable-qdr").show();
    Settings.QDREnabled = false;
    Model.changeSetting("QDR", false, this.currentDirection());
  };

  D.getONLDICTranslations = function (word, from, to, uilang, hash) {
    var system = this.onlDicSystemFor(String(from), String(to));
    $("#btn-enable-onldic").hide();
    $("#btn-disable-onldic").show();
    Settings.OnlDicEnabled = true;
    Model.changeSetting("OnlDicEnabled", true, -1);
    if (!system || !system.url) {
      $("#onldic-status").text(MessageBag.text_onldicUnavailable);
      return;
    }
    $("#onldic-status").text(MessageBag.text_onldicSearching);
    $.ajax({
      type: "POST",
      url: system.url,
      data: {
        search: decodeString(word), system: system.id, langFrom: from, langTo: to,
        uiLang: uilang, hash: hash, appid: APP_ID
      },
      dataType: "text"
    }).done(function (answer) {
      Model.transformOnlDicResult(encodeString(answer));
    }).fail(function () {
      $("#onldic-status").text(MessageBag.text_onldicError);
    });
  };

  D.disableONLDICTranslations = function () {
    $("#onldic-status").empty();
    $("#onldic-results").empty();
    $("#btn-disable-onldic").hide();
    $("#btn-enable-onldic").show();
    Settings.OnlDicEnabled = false;
    Model.changeSetting("OnlDicEnabled", false, -1);
  };

  // ---- Machine translation and systems lists -------------------------------------------

  function systemMatches(system, from, to) {
    return system && isoToLangCode(system.sourceLang) === String(from) &&
           isoToLangCode(system.targetLang) === String(to);
  }

  D.mtSystemFor = function (from, to) {
    var systems = this.mtSystems || [];
    for (var i = 0; i < systems.length; i++) {
      if (systemMatches(systems[i], from, to)) return systems[i];
    }
    return null;
  };

  D.onlDicSystemFor = function (from, to) {
    var systems = this.onlDicSystems || [];
    for (var i = 0; i < systems.length; i++) {
      if (systemMatches(systems[i], from, to)) return systems[i];
    }
    return null;
  };

  // Waits in steps while the systems list is being fetched.
  D.whenSystemsKnown = function (action) {
    var self = this;
    if (this.systemsStatus === Status.NotReady) {
      setTimeout(function () { self.whenSystemsKnown(action); }, Timers.systemsList);
      return;
    }
    action();
  };

  D.nextMTId = function () {
    var now = Date.now();
    if (this.lastMTTime && now <= this.lastMTTime) now = this.lastMTTime + 1;
    this.lastMTTime = now;
    return "mt-request-" + now;
  };

  D.startMachineTranslation = function (text) {
    var self = this;
    var system = this.mtSystemFor(this.currentDirectionFrom, this.currentDirectionTo);
    if (!system || !Settings.MTUrl) return;
    var id = this.nextMTId();
    this.currentMTId = id;
    setTimeout(function () {
      if (self.currentMTId !== id) return;
      $.ajax({
        type: "POST",
        url: serviceAddress(Settings.MTUrl, Services.mtTranslate),
        data: {
          text: text, system: system.id, lang: langCodeToISO(Settings.UILang) || "en",
          appid: APP_ID
        },
        dataType: "json"
      }).done(function (answer) {
        if (self.currentMTId !== id) return;
        var translation = answer && typeof answer.translation === "string" ? answer.translation
                                                                           : null;
        self.showMachineTranslation(translation);
      }).fail(function () {
        if (self.currentMTId !== id) return;
        self.showMachineTranslation(null);
      });
    }, Timers.mtStart);
  };

  D.showMachineTranslation = function (translation) {
    var block = $("<div id='mt-block' class='mt-block'></div>");
    block.append($("<h3 class='dic-section-title'></h3>").text(MessageBag.label_mtResults));
    block.append($("<div class='mt-translation'></div>")
                     .text(translation === null ? MessageBag.text_connectionError : translation));
    if (ViewType === "compact") {
      $("#results").empty().append(block);
    } else {
      $("#mt-block").remove();
      $("#results").append(block);
    }
  };

  function systemsOf(answer) {
    if (typeof answer === "string") {
      try {
        answer = JSON.parse(answer);
      } catch (e) {
        return [];
      }
    }
    var systems = answer && answer.d && answer.d.systems;
    return Array.isArray(systems) ? systems : [];
  }

  // Registers and announces every direction of a systems list that is new.
  D.announceSystems = function (systems) {
    var added = false;
    for (var i = 0; i < systems.length; i++) {
      var from = isoToLangCode(systems[i].sourceLang), to = isoToLangCode(systems[i].targetLang);
      if (!from || !to || from === to || this.isRegistered(from, to)) continue;
      this.registerLanguagePair(from, to);
      Model.appendTranslationDirection(
          from + "-" + to, from, to, MessageBag["lang_" + from] + "-" + MessageBag["lang_" + to],
          langCodeToISO(from).toUpperCase() + "-" + langCodeToISO(to).toUpperCase());
      if (Array.isArray(Settings.LanguagePairs)) Settings.LanguagePairs.push(from + "-" + to);
      added = true;
    }
    if (added) this.setDirection(this.currentDirectionFrom, this.currentDirectionTo, true);
  };

  D.requestSystems = function (extra, done) {
    var self = this;
    var data = { appid: APP_ID };
    if (extra) data.type = extra;
    $.ajax({
      url: serviceAddress(Settings.MTUrl, Services.mtSystems),
      data: data,
      dataType: "text"
    }).done(function (answer) {
      var systems = systemsOf(answer);
      self.announceSystems(systems);
      done(systems);
    }).fail(function () {
      done(null);
    });
  };

  D.getSystemList = function () {
    var self = this;
    if (!isServiceAddress(Settings.MTUrl)) {
      this.systemsStatus = Status.Error;
      return;
    }
    this.systemsStatus = Status.NotReady;
    this.requestSystems(null, function (systems) {
      if (systems === null) {
        self.systemsStatus = Status.Error;
        return;
      }
      self.mtSystems = systems;
      Model.changeSetting("systems", JSON.stringify(systems), -1);
      self.systemsStatus = Status.Ready;
    });
  };

  D.getOnlDicSystemList = function () {
    var self = this;
    if (!isServiceAddress(Settings.MTUrl)) {
      this.onlDicStatus = Status.Error;
      return;
    }
    this.onlDicStatus = Status.NotReady;
    this.requestSystems(Services.onlDicSystemsType, function (systems) {
      if (systems === null) {
        self.onlDicStatus = Status.Error;
        return;
      }
      self.onlDicSystems = systems;
      Model.changeSetting("OnlDicSystems", JSON.stringify(systems), -1);
      self.onlDicStatus = Status.Ready;
    });
  };

  // ---- Context examples ----------------------------------------------------------------

  D.requestContexts = function () {
    var panel = $("#context-panel .context-results");
    if (!panel.length) return;
    if (this.currentDirectionFrom === String(DETECT_LANGUAGE)) {
      panel.empty();
      this.showContextState();
      return;
    }
    if (!isServiceAddress(Settings.ContextUrl)) {
      panel.empty();
      this.showContextState();
      return;
    }
    var self = this, search = this.currentSearch;
    var hash = Model.getHashValue(search);
    $.ajax({
      url: serviceAddress(Settings.ContextUrl, Services.contexts),
      data: {
        appID: APP_ID, search: search, langFrom: this.currentDirectionFrom,
        langTo: this.currentDirectionTo, hash: typeof hash === "string" ? hash : ""
      },
      dataType: "text"
    }).done(function (answer) {
      if (self.currentSearch !== search) return;
      if (!showServiceHtml(panel, answer, "contexts")) {
        panel.text(MessageBag.text_contextUnavailable);
      }
      self.showContextState();
    }).fail(function () {
      if (self.currentSearch !== search) return;
      panel.text(MessageBag.text_contextUnavailable);
      self.showContextState();
    });
  };

  D.toggleContexts = function () {
    Settings.ContextEnabled = !Settings.ContextEnabled;
    Model.changeSetting("context", Settings.ContextEnabled, "-1");
    this.showContextState();
    if (Settings.ContextEnabled && this.currentSearch) this.requestContexts();
  };

  // The panel and its title show only with examples, or the notice that there are none; the
  // switch only where a context service is set up.
  D.showContextState = function () {
    var service = isServiceAddress(Settings.ContextUrl);
    var filled = $.trim($("#context-panel .context-results").text()) !== "";
    $("#context-panel").toggle(service && !!Settings.ContextEnabled && filled);
    $("#btn-context").toggle(service).toggleClass("active", !!Settings.ContextEnabled)
        .attr("title", Settings.ContextEnabled ? MessageBag.label_disableUsage
                                               : MessageBag.label_enableUsage);
  };

  // ---- History, keyboard and other actions ---------------------------------------------

  // The history, newest first, without entries whose shown text repeats an earlier one.
  D.historyEntries = function () {
    var raw = Model.getTranslationHistory();
    if (typeof raw !== "string" || !raw) return [];
    var list;
    try {
      list = JSON.parse(raw.replace(/\n/g, " "));
    } catch (e) {
      return [];
    }
    if (!Array.isArray(list)) return [];
    var seen = {}, entries = [];
    for (var i = list.length - 1; i >= 0; i--) {
      var entry = list[i];
      if (!entry || typeof entry.word !== "string") continue;
      var shown = entry.word + " (" + (entry.shortProfileString || "") + ")";
      if (seen[shown]) continue;
      seen[shown] = true;
      entries.push({ shown: shown, word: entry.word, profile: entry.profileString || "" });
    }
    return entries;
  };

  D.showHistory = function () {
    var menu = $("#history-list");
    if (menu.is(":visible")) {
      menu.hide();
      return;
    }
    menu.find("a").removeClass("chosen");
    var entries = this.historyEntries();
    if (!entries.length) return;
    var self = this;
    menu.empty();
    entries.forEach(function (entry) {
      $("<a href='#' class='history-entry'></a>").text(entry.shown).on("click", function (event) {
        event.preventDefault();
        menu.hide();
        self.translateText(entry.profile, encodeString(entry.word));
        if (ViewType === "welcome") {
          Model.showTranslatorPage(entry.profile, encodeString(entry.word));
        }
      }).appendTo(menu);
    });
    menu.show();
  };

  // Down and up move the choice through the open history list, round at its ends.
  D.moveHistoryChoice = function (step) {
    var entries = $("#history-list a.history-entry");
    if (!entries.length) return;
    var index = entries.index(entries.filter(".chosen"));
    index = index < 0 ? (step > 0 ? 0 : entries.length - 1)
                      : (index + step + entries.length) % entries.length;
    entries.removeClass("chosen");
    var chosen = entries.eq(index).addClass("chosen")[0];
    if (chosen.scrollIntoView) chosen.scrollIntoView({ block: "nearest" });
  };

  // Keys of the whole page: the open history list takes the arrows, Enter and Escape;
  // otherwise Escape clears the input, and on the compact page with nothing to clear hides
  // the window.
  D.onPageKeyDown = function (event) {
    var key = event.which || event.keyCode;
    var menu = $("#history-list");
    if (menu.is(":visible")) {
      if (key === 40 || key === 38) {
        event.preventDefault();
        this.moveHistoryChoice(key === 40 ? 1 : -1);
        return;
      }
      var chosen = menu.find("a.chosen");
      if (key === 13 && chosen.length) {
        event.preventDefault();
        // The key's release must not look up the input again.
        this.skipKeyUp = true;
        chosen.trigger("click");
        return;
      }
      if (key === 27) {
        event.preventDefault();
        menu.hide();
        $("#search-input").focus();
        return;
      }
    }
    if (key !== 27) return;
    // Every result carries the comment menu's empty holder: only a menu with entries is open.
    var commentMenu = $("#contextMenu");
    if (commentMenu.children().length && commentMenu.is(":visible")) {
      event.preventDefault();
      commentMenu.hide();
      return;
    }
    // Escape in another field (the add form) leaves that field's text alone.
    var target = event.target;
    var otherField = target && target.id !== "search-input" &&
                     /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName);
    if (otherField) return;
    if (this.inputText()) {
      event.preventDefault();
      this.clearInput();
      return;
    }
    if (ViewType === "compact") {
      event.preventDefault();
      Model.processEvent("hide", "compact");
    }
  };

  D.buildKeyboard = function () {
    var keyboard = new Keyboard(this.currentDirectionFrom);
    var container = $("#keyboard");
    if (!keyboard.available()) {
      container.empty().hide();
      $("#btn-keyboard").prop("disabled", true);
      return;
    }
    container.html(keyboard.html());
    $("#btn-keyboard").prop("disabled", false);
  };

  D.typeKey = function (letter) {
    var input = this.inputField();
    if (!input) return;
    insertAtCaret(input, letter);
    if (typeof autosize === "function") autosize.update(input);
    if (isLookupView() && Settings.Autotranslate) this.scheduleLookup();
  };

  D.pronounce = function () {
    if ($("#btn-pronounce").prop("disabled")) return;
    Model.pronounceText(encodeString(this.inputText()));
  };

  D.clearInput = function () {
    clearTimeout(this.lookupTimer);
    this.setInputText("");
    this.clearProposal();
    this.clearResults();
    this.clearDetectedLanguage();
    $("#search-input").focus();
  };

  // ---- Markup -------------------------------------------------------------------------------

  function iconButton(id, tip, image, disabled) {
    return '<button id="' + id + '" class="icon-button" type="button" data-tip="' + tip + '"' +
           (disabled ? " disabled" : "") + '><img src="Images/' + image + '" alt=""></button>';
  }

  // The direction lists, the input and the buttons of this view, into an empty #translator.
  D.buildTranslatorBar = function () {
    var bar = document.getElementById("translator");
    if (!bar || bar.children.length) return;
    var compact = ViewType === "compact";
    var html = '<div class="direction-bar">' +
               '<select id="direction-from" class="direction"></select>' +
               iconButton("btn-reverse", "tip_reverse", "24_reverse.svg") +
               '<select id="direction-to" class="direction"></select>' +
               '<span class="history-holder">' +
               iconButton("btn-history", "tip_history", "24_history.svg") +
               '<span id="history-list" class="popup-list"></span></span>';
    if (compact) {
      html += '<span class="toolbar-end">' +
              '<img id="progress" class="spinner" src="Images/301.gif" alt="" style="display:none">' +
              iconButton("btn-pin", "tip_pinApp", "24_pin.svg") +
              iconButton("btn-full", "tip_fullView", "32_full.svg") + "</span>";
    }
    html += '</div><div class="input-bar"><div class="input-wrap">' +
            '<div id="autocomplete" class="autocomplete-overlay"></div>' +
            '<textarea id="search-input" rows="1" spellcheck="false"></textarea></div>' +
            iconButton("btn-clear", "tip_delete", "aizvert.svg");
    if (ViewType !== "welcome") {
      html += iconButton("btn-pronounce", "tip_pronounceText", "skalrunis.svg", true);
    }
    html += iconButton("btn-keyboard", "tip_keyboard", "A.svg");
    if (!compact) {
      html += '<button id="btn-translate" class="primary-button" type="button"' +
              ' data-tip="tip_translate" data-text="label_translate"></button>';
    }
    html += '</div><div id="keyboard" class="keyboard" style="display:none"></div>';
    if (ViewType !== "welcome") {
      html += '<div id="detected-language" class="detected-language" style="display:none"></div>';
    }
    bar.innerHTML = html;
  };

  // ---- Events ---------------------------------------------------------------------------

  D.bindTranslatorEvents = function () {
    var self = this;
    this.buildTranslatorBar();
    var input = $("#search-input");
    if (typeof input.autosize === "function") input.autosize();
    input.attr("placeholder", MessageBag.text_enterText);
    input.on("keydown", function (event) {
      // Enter submits; Shift+Enter starts a new line.
      if (event.which !== 13) return;
      self.enterSubmits = !event.shiftKey;
      if (self.enterSubmits) event.preventDefault();
    });
    // After Enter on the welcome page the next page loads: what is typed meanwhile goes with
    // the word.
    input.on("input", function () {
      if (self.handedOverWord !== undefined) keepTypedOn(self.handedOverWord, self.inputText());
    });
    input.on("keyup", function (event) {
      if (self.skipKeyUp) {
        self.skipKeyUp = false;
        return;
      }
      self.onInputKeyUp(event);
    });
    $(document).on("keydown", function (event) { self.onPageKeyDown(event); });
    $("#direction-from").on("change", function () {
      self.chooseDirection(this.value, self.currentDirectionTo);
    });
    $("#direction-to").on("change", function () {
      self.chooseDirection(self.currentDirectionFrom, this.value);
    });
    $("#btn-reverse").on("click", function () { self.reverseDirection(); });
    $("#btn-translate").on("click", function () { self.submitInput(); });
    $("#btn-clear").on("click", function () { self.clearInput(); });
    $("#btn-pronounce").on("click", function () { self.pronounce(); });
    $("#btn-keyboard").on("click", function () { $("#keyboard").toggle(); });
    $("#keyboard").on("click", "a.kb-key", function (event) {
      event.preventDefault();
      self.typeKey(this.getAttribute("href"));
    });
    $("#btn-history").on("click", function (event) {
      event.stopPropagation();
      self.showHistory();
    });
    $("#btn-pin").on("click", function () {
      Model.pinApplication();
      // The native has turned the flag over by now; the settings document tells how it lies.
      self.showPinState(loadSettings().CompactViewPinned);
    });
    $("#btn-full").on("click", function () {
      Model.openFullView(self.currentDirection(), encodeString(self.inputText()));
    });
    $("#btn-context").on("click", function () { self.toggleContexts(); });
    // The add form: the input language follows the field being written.
    $(document).on("focusin", "#new-translation, #new-comment", function () {
      Model.setInputLanguage(self.currentDirectionTo, "");
    });
    $(document).on("focusout", "#new-translation, #new-comment", function () {
      Model.setInputLanguage(self.currentDirectionFrom, "");
    });
    $(document).on("mousedown", function (event) {
      lastMouse = { x: event.clientX, y: event.clientY };
      if (!$(event.target).closest("#contextMenu").length) $("#contextMenu").hide();
      if (!$(event.target).closest("#history-list, #btn-history").length) $("#history-list").hide();
    });
    $(document).on("contextmenu", function (event) {
      lastMouse = { x: event.clientX, y: event.clientY };
    });
    applyTooltips(document);
    this.showContextState();
  };

  D.showPinState = function (pinned) {
    pinned = toBoolean(pinned);
    $("#btn-pin").toggleClass("pinned", pinned).attr("aria-pressed", pinned ? "true" : "false");
  };

  D.initDictionary = function () {
    this.mtSystems = Settings.MTSystems || [];
    this.onlDicSystems = Settings.OnlDicSystems || [];
    this.systemsStatus = this.mtSystems.length ? Status.Ready : null;
    this.onlDicStatus = this.onlDicSystems.length ? Status.Ready : null;
    // The systems' directions join the lists before the first direction is set.
    for (var i = 0; i < this.mtSystems.length; i++) {
      var s = this.mtSystems[i];
      var from = isoToLangCode(s.sourceLang), to = isoToLangCode(s.targetLang);
      if (from && to) this.registerLanguagePair(from, to);
    }
    if (isDictionaryView()) this.bindTranslatorEvents();
  };

  // The comment menu of user-dictionary entries: "copy" at the mouse.
  window.ShowCommentContexMenu = function (id, title, comment) {
    var menu = $("#contextMenu");
    if (!menu.length) menu = $("<div id='contextMenu'></div>").appendTo("body");
    menu.empty().addClass("context-menu");
    $("<a href='#' class='context-copy'></a>").text(MessageBag.label_copy)
        .on("click", function (event) {
          event.preventDefault();
          copyToClipboard(decodeString(comment));
          menu.hide();
        }).appendTo(menu);
    menu.css({ left: lastMouse.x + "px", top: lastMouse.y + "px" }).show();
  };
})(Dictionary.prototype);

// Start-up of the compact page, which has no dict.main.js.
function startCompactPage() {
  Settings = loadSettings();
  MessageBag = UIMessages(Settings.UILang);
  var pending = View;
  View = new Dictionary();
  View.addDetectLanguage();
  View.registerLanguagePairs(Settings.LanguagePairs);
  View.initDictionary();
  View.showPinState(Settings.CompactViewPinned);
  var direction = String(View.startDirection() || "1062-1033").split("-");
  View.setDirection(direction[0], direction[1]);
  View.getSystemList();
  View.getOnlDicSystemList();
  View.status = Status.Ready;
  takeEarlyKeys(document.getElementById("search-input"));
  replayPendingCalls(pending, View);
}

if (COMPACT_PAGE) {
  $(function () {
    try {
      startCompactPage();
    } catch (e) {
      if (window.console) console.warn("start-up: " + e);
    }
    revealPageWhenStarted();
  });
}
