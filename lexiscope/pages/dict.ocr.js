// The text recognition page: a picture is sent to the recognition service, the page polls for
// the text, and the text can be edited and translated.
"use strict";

ViewType = "ocr";

(function (D) {
  var baseInit = D.initDictionary;

  D.initDictionary = function () {
    baseInit.call(this);
    var view = this;
    $("body").append(
        "<div id='ocr-page' class='service-page'><div class='ocr-choose'>" +
        "<input id='ocr-file' type='file' accept='image/*,.pdf'><span id='ocr-formats'></span>" +
        "</div><img id='ocr-preview' alt='' style='display:none'>" +
        "<div class='ocr-buttons'><button id='ocr-recognize' type='button'></button>" +
        "<button id='ocr-cancel' type='button'></button>" +
        "<button id='ocr-new' type='button' style='display:none'></button></div>" +
        "<div id='ocr-status'></div><textarea id='ocr-result' rows='10' style='display:none'>" +
        "</textarea><button id='ocr-translate' type='button' style='display:none'></button></div>");
    $("#ocr-formats").text(MessageBag.ocrFormatList);
    $("#ocr-recognize").text(MessageBag.ocr_recognize).on("click", function () {
      view.recognize();
    });
    $("#ocr-cancel").text(MessageBag.label_cancel).on("click", function () { view.resetOcr(); });
    // Offered once a document is done with: it starts over with the choice of the next one.
    $("#ocr-new").text(MessageBag.text_nextDocument).on("click", function () {
      view.resetOcr();
      $("#ocr-file").focus();
    });
    $("#ocr-translate").text(MessageBag.label_translate).on("click", function () {
      view.translateRecognized();
    });
    $("#ocr-file").on("change", function () {
      if (this.files && this.files.length) view.setPicture(this.files[0]);
    });
    $("#ocr-result").on("input", function () {
      if (view.ocrState.status !== "completed") return;
      view.ocrState.result = $(this).val();
      view.saveOcrState();
    });
    this.ocrState = {};
    this.picture = null;
    this.pollTimer = null;
    $("#ocr-recognize").prop("disabled", !isServiceAddress(Settings.OcrAPIUrl));
    this.showIdleStatus();
  };

  // Without a service address a request would go to the page's own address, which answers:
  // the page says so instead of waiting for ever.
  D.showIdleStatus = function () {
    $("#ocr-status").text(isServiceAddress(Settings.OcrAPIUrl) ? "" : MessageBag.text_serviceNotSetUp);
  };

  D.saveOcrState = function () {
    Settings.OCRTextRecognitionStatus = this.ocrState;
    Model.setOCRStatus(JSON.stringify(this.ocrState));
  };

  D.setPicture = function (file) {
    this.picture = file;
    this.pictureHash = Model.getHashValue(String(file.name).replace(/[^\x00-\x7f]/g, ""));
    var preview = $("#ocr-preview");
    var reader = new FileReader();
    reader.onload = function () { preview.attr("src", reader.result).show(); };
    reader.onerror = function () { $("#ocr-status").text(MessageBag.ocr_error_preview); };
    reader.readAsDataURL(file);
  };

  D.recognize = function () {
    if (!isServiceAddress(Settings.OcrAPIUrl)) {
      this.showIdleStatus();
      return;
    }
    if (!this.picture || this.jobStarting || this.pollTimer) return;
    var view = this;
    this.jobStarting = true;
    this.ocrState = { status: "starting", hash: this.pictureHash };
    this.saveOcrState();
    $("#ocr-status").text(MessageBag.text_startOcrProgress);
    var form = new FormData();
    form.append("path", this.picture, this.picture.name);
    form.append("ocrLang", langCodeTotriISO(this.currentDirectionFrom));
    form.append("hash", this.pictureHash);
    $.ajax({
      type: "POST",
      url: serviceAddress(Settings.OcrAPIUrl, Services.ocrStart),
      data: form,
      processData: false,
      contentType: false,
      dataType: "text"
    }).done(function (guid) {
      view.jobStarting = false;
      view.ocrState = { status: "recognizing", guid: $.trim(guid), hash: view.pictureHash };
      view.saveOcrState();
      $("#ocr-status").text(MessageBag.text_ocrInProgress);
      view.poll();
    }).fail(function () {
      view.jobStarting = false;
      view.failOcr();
    });
  };

  D.poll = function () {
    var view = this;
    this.pollTimer = setTimeout(function () {
      var guid = view.ocrState.guid;
      if (!guid) return;
      $.ajax({
        url: serviceAddress(Settings.OcrAPIUrl, Services.ocrCheck) + encodeURIComponent(guid),
        dataType: "text"
      }).done(function (answer) {
        if (view.ocrState.guid !== guid) return;
        answer = String(answer);
        if (answer.indexOf("@{{processing}}") === 0) {
          view.poll();
        } else if (answer.indexOf("@{{error}}") === 0 || answer.indexOf("@{{invalid}}") === 0) {
          view.failOcr();
        } else {
          view.pollTimer = null;
          view.ocrState = { status: "completed", guid: guid, hash: view.ocrState.hash,
                            result: answer };
          view.saveOcrState();
          $("#ocr-status").text("");
          $("#ocr-result").val(answer).show();
          $("#ocr-translate").show();
          $("#ocr-new").show();
        }
      }).fail(function () {
        if (view.ocrState.guid === guid) view.poll();
      });
    }, Timers.ocrPolling);
  };

  D.failOcr = function () {
    this.stopPolling();
    this.ocrState = {};
    this.saveOcrState();
    $("#ocr-status").text(MessageBag.ocr_error_default);
    $("#ocr-new").show();
  };

  D.stopPolling = function () {
    if (this.pollTimer) clearTimeout(this.pollTimer);
    this.pollTimer = null;
  };

  D.resetOcr = function () {
    this.stopPolling();
    this.jobStarting = false;
    this.picture = null;
    this.ocrState = {};
    this.saveOcrState();
    $("#ocr-file").val("");
    $("#ocr-preview").hide().removeAttr("src");
    $("#ocr-result").val("").hide();
    $("#ocr-translate").hide();
    $("#ocr-new").hide();
    this.showIdleStatus();
  };

  D.translateRecognized = function () {
    var text = $("#ocr-result").val();
    if (!$.trim(text)) return;
    Model.showMachineTranslatorPage(this.headerDirection(), encodeString(text), false);
  };
})(Dictionary.prototype);
