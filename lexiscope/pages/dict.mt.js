// The machine-translation page, our own small UI over the service's plain HTTP requests: text
// mode (a system, the source, the translation and a copy button) and document mode (upload,
// status polling and the translated file's download).
"use strict";

ViewType = "mt";

var MT_MAX_UPLOAD_BYTES = 1024 * 1024 * 15;

(function (D) {
  var baseInit = D.initDictionary;

  function parseJson(value) {
    if (value && typeof value === "object") return value;
    try {
      return JSON.parse(String(value)) || {};
    } catch (e) {
      return {};
    }
  }

  D.initDictionary = function () {
    baseInit.call(this);
    var view = this;
    this.mtReady = false;
    this.lastLookup = "";
    this.wordLimit = 0;
    this.documentMode = toBoolean(Settings.DocumentTranslation);
    $("body").append(
        "<div id='mt-page' class='service-page'><div class='mt-modes'>" +
        "<a href='#' id='mt-text-mode'></a><span id='mt-mode-separator' class='link-separator'>" +
        " | </span><a href='#' id='mt-doc-mode'></a></div>" +
        "<select id='mt-system'></select><div id='mt-status'></div>" +
        "<div id='mt-text'><textarea id='mt-source' rows='6'></textarea>" +
        "<button id='mt-translate' type='button'></button>" +
        "<div id='mt-result'></div><button id='mt-copy' type='button'></button></div>" +
        "<div id='mt-document' style='display:none'><input id='mt-file' type='file'>" +
        "<button id='mt-cancel' type='button'></button><div id='mt-doc-status'></div>" +
        "<div id='mt-preview'></div><a id='mt-download' href='#' style='display:none'></a></div>" +
        "</div>");
    $("#mt-text-mode").text(MessageBag.label_textTranslation).on("click", function (e) {
      e.preventDefault();
      view.setDocumentMode(false);
      $("#mt-source").focus();
    });
    $("#mt-doc-mode").text(MessageBag.label_documentTranslation).on("click", function (e) {
      e.preventDefault();
      view.setDocumentMode(true);
    });
    $("#mt-translate").text(MessageBag.label_translate).on("click", function () {
      view.translateSource();
    });
    $("#mt-copy").text(MessageBag.label_copy || "Copy").on("click", function () {
      var text = $("#mt-result").text();
      if (text) Model.processEvent("copy", text.replace(/\n/g, "%0A"));
    });
    $("#mt-cancel").text(MessageBag.label_cancel).on("click", function () {
      view.endDocument();
    });
    $("#mt-file").on("change", function () {
      if (this.files && this.files.length) view.uploadDocument(this.files[0]);
    });
    $("#mt-system").on("change", function () { view.systemChanged(); });
    $("#mt-download").text(MessageBag.label_download).on("click", function (e) {
      e.preventDefault();
      var address = $(this).attr("data-address");
      if (address) Model.downloadFile(address, decodeString(address));
    });
    this.getSystemList();
    this.whenSystemsListed();
    // The text to translate is what the user types next.
    if (!this.documentMode) $("#mt-source").focus();
    if (!isServiceAddress(Settings.MTUrl)) {
      this.setWordLimit(0);
      return;
    }
    $.ajax({ url: serviceAddress(Settings.MTUrl, Services.mtWordLimit), data: { appid: APP_ID },
             dataType: "text" })
        .done(function (answer) {
          var limit = parseJson(answer).d;
          limit = limit && typeof limit.wordLimit === "number" ? limit.wordLimit : 0;
          view.setWordLimit(limit >= 0 ? Math.floor(limit) : 0);
        })
        .fail(function () { view.setWordLimit(0); });
  };

  D.setWordLimit = function (limit) {
    this.wordLimit = limit;
    $("#mt-doc-mode, #mt-mode-separator").toggle(limit > 0);
    // Asked for on purpose, the document mode stays and says why it takes no document.
    this.setDocumentMode(this.documentMode);
  };

  D.setDocumentMode = function (on) {
    this.documentMode = !!on;
    $("#mt-text").toggle(!on);
    $("#mt-document").toggle(!!on);
    var usable = this.wordLimit > 0;
    $("#mt-file").prop("disabled", !usable);
    if (on && !usable) {
      // Without a service the page's own status line says so, once for both modes.
      if (isServiceAddress(Settings.MTUrl)) $("#mt-doc-status").text(MessageBag.text_docUnavailable);
      else this.showUnavailable();
    }
  };

  // Fills the system list once the service's systems are known.
  D.whenSystemsListed = function () {
    var view = this;
    this.whenSystemsKnown(function () {
      var select = $("#mt-system").empty();
      (view.mtSystems || []).forEach(function (s) {
        select.append($("<option></option>").val(s.id).text(s.title || s.id));
      });
      var own = view.mtSystemFor(view.currentDirectionFrom, view.currentDirectionTo);
      if (own) select.val(own.id);
      view.mtReady = true;
      view.systemChanged();
      var usable = !!view.chosenSystem();
      select.prop("disabled", !usable);
      $("#mt-translate").prop("disabled", !usable);
      if (!usable) view.showUnavailable();
    });
  };

  // Why nothing can be translated: no service address, or a service that gave no systems.
  D.showUnavailable = function () {
    $("#mt-status").text(isServiceAddress(Settings.MTUrl) ? MessageBag.text_connectionError
                                                          : MessageBag.text_serviceNotSetUp);
  };

  D.chosenSystem = function () {
    var id = $("#mt-system").val();
    var systems = this.mtSystems || [];
    for (var i = 0; i < systems.length; i++) {
      if (systems[i].id === id) return systems[i];
    }
    return null;
  };

  D.systemChanged = function () {
    var system = this.chosenSystem();
    if (!system) return;
    var from = isoToLangCode(system.sourceLang), to = isoToLangCode(system.targetLang);
    this.currentDirectionFrom = from;
    this.currentDirectionTo = to;
    Model.setInputLanguage(from, to);
  };

  D.headerDirection = function () {
    var system = this.chosenSystem();
    if (system) return isoToLangCode(system.sourceLang) + "-" + isoToLangCode(system.targetLang);
    return Settings.LastProfile || Settings.DefaultProf || "";
  };

  D.inputText = function () { return $("#mt-source").val() || ""; };

  D.translateText = function (direction, text) {
    var view = this;
    if (!this.mtReady) {
      setTimeout(function () { view.translateText(direction, text); }, Timers.viewReady);
      return;
    }
    if (this.documentMode) {
      if (text) Model.showMachineTranslatorPage(direction, text, false);
      return;
    }
    // The text tile hands over an empty text: what the user typed meanwhile stays.
    var handed = decodeString(String(text === undefined || text === null ? "" : text));
    if (!handed) return;
    $("#mt-source").val(handed);
    this.translateSource();
  };

  D.translateSource = function () {
    var view = this;
    var text = $.trim($("#mt-source").val());
    var system = this.chosenSystem();
    if (!text) return;
    if (!system) {
      this.showUnavailable();
      return;
    }
    var id = this.nextMTId();
    this.currentMTId = id;
    $("#mt-status").empty();
    $("#mt-result").empty();
    $.ajax({
      type: "POST",
      url: serviceAddress(Settings.MTUrl, Services.mtTranslate),
      data: { text: text, system: system.id, lang: langCodeToISO(Settings.UILang) || "en",
              appid: APP_ID },
      dataType: "json"
    }).done(function (answer) {
      if (view.currentMTId !== id) return;
      $("#mt-result").text(answer && typeof answer.translation === "string"
                               ? answer.translation : MessageBag.text_connectionError);
      view.lookUpSource(text);
    }).fail(function () {
      if (view.currentMTId === id) $("#mt-result").text(MessageBag.text_connectionError);
    });
  };

  // A short source is also looked up in the dictionaries; a hit opens the full view.
  D.lookUpSource = function (text) {
    if (text === this.lastLookup || wordCount(text) >= DIC_MAX) return;
    this.lastLookup = text;
    Model.getTranslations(this.headerDirection(), encodeString(text));
  };

  D.translationsRetrieved = function (html, found) {
    if (found === true && this.lastLookup) {
      Model.showTranslatorPage(this.headerDirection(), encodeString(this.lastLookup));
    }
  };

  D.printSuggestions = function () {};

  // ---- Documents ----

  D.uploadDocument = function (file) {
    var view = this;
    var status = $("#mt-doc-status");
    if (file.size > MT_MAX_UPLOAD_BYTES) {
      status.text(MessageBag.text_sizeError);
      return;
    }
    // A file chosen before the service's systems are listed waits for them.
    if (!this.mtReady) {
      this.pendingUpload = file;
      status.text(MessageBag.text_startDocProgress);
      setTimeout(function () {
        if (view.pendingUpload === file) view.uploadDocument(file);
      }, Timers.viewReady);
      return;
    }
    this.pendingUpload = null;
    if (this.jobStarting) return;
    var system = this.chosenSystem();
    if (!system) {
      status.text(isServiceAddress(Settings.MTUrl) ? MessageBag.text_uploadError
                                                   : MessageBag.text_serviceNotSetUp);
      return;
    }
    this.jobStarting = true;
    status.text(MessageBag.text_startDocProgress);
    var form = new FormData();
    form.append("file", file, file.name);
    form.append("system", system.id);
    form.append("appid", APP_ID);
    $.ajax({
      type: "POST",
      url: serviceAddress(Settings.MTUrl, Services.mtUpload),
      data: form,
      processData: false,
      contentType: false,
      dataType: "text"
    }).done(function (answer) {
      view.jobStarting = false;
      var doc = parseJson(answer);
      if (!doc.docid) {
        view.endDocument(MessageBag.text_uploadError);
        return;
      }
      if (Number(doc.wordcount) > view.wordLimit) {
        view.endDocument(MessageBag.text_wordError);
        return;
      }
      view.documentState = { docid: String(doc.docid), filename: String(doc.filename || file.name),
                             wordcount: String(doc.wordcount || ""),
                             filesize: String(doc.filesize || file.size), status: "translating",
                             preview: String(doc.preview || "") };
      Model.setDocumentStatus(JSON.stringify(view.documentState));
      showServiceHtml("#mt-preview", view.documentState.preview, "preview");
      status.text(MessageBag.text_docInProgress);
      view.pollDocument();
    }).fail(function () {
      view.jobStarting = false;
      view.endDocument(MessageBag.text_uploadError);
    });
  };

  D.pollDocument = function () {
    var view = this;
    var state = this.documentState;
    if (!state) return;
    this.documentTimer = setTimeout(function () {
      $.ajax({ url: serviceAddress(Settings.MTUrl, Services.mtDocumentStatus) +
                    encodeURIComponent(state.docid),
               dataType: "text" })
          .done(function (answer) {
            if (view.documentState !== state) return;
            var fresh = parseJson(answer);
            if (fresh.status === "completed") {
              state.status = "completed";
              Model.setDocumentStatus(JSON.stringify(state));
              view.showDownload(String(fresh.url || ""), state.filename);
            } else if (fresh.status === "error") {
              view.endDocument(MessageBag.text_docUnavailable);
            } else {
              view.pollDocument();
            }
          })
          .fail(function () { if (view.documentState === state) view.pollDocument(); });
    }, Timers.progress);
  };

  // A relative address gets the service's address in front.
  D.showDownload = function (address, filename) {
    if (!address) return;
    if (!/^https?:\/\//i.test(address)) {
      address = serviceAddress(Settings.MTUrl, address.charAt(0) === "/" ? address : "/" + address);
    }
    $("#mt-doc-status").text("");
    $("#mt-download").attr("data-address", address).text(filename).show();
  };

  D.endDocument = function (message) {
    if (this.documentTimer) clearTimeout(this.documentTimer);
    this.documentTimer = null;
    this.documentState = null;
    this.pendingUpload = null;
    this.jobStarting = false;
    Model.setDocumentStatus("{}");
    $("#mt-doc-status").text(message || "");
    $("#mt-download").hide();
    $("#mt-file").val("");
  };
})(Dictionary.prototype);
