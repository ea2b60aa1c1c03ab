// The feedback page: subject, comment, name and e-mail, posted to the report service.
"use strict";

ViewType = "involve";
useServiceTranslateText(Dictionary.prototype);

(function (D) {
  var SUBJECTS = ["text_product", "text_licence", "text_content", "text_suggestion", "text_other"];

  D.initDictionary = function () {
    var view = this;
    var form = $("<div id='involve-form' class='service-page'></div>");
    var subject = $("<select id='involve-subject'></select>");
    SUBJECTS.forEach(function (key) {
      subject.append($("<option></option>").val(MessageBag[key]).text(MessageBag[key]));
    });
    form.append($("<label></label>").text(MessageBag.label_subject), subject);
    form.append($("<label></label>").text(MessageBag.label_comment),
                $("<textarea id='involve-comment' rows='6'></textarea>")
                    .attr("placeholder", MessageBag.text_enterMessage));
    form.append($("<label></label>").text(MessageBag.label_name),
                $("<input id='involve-name' type='text'>").attr("placeholder",
                                                                MessageBag.text_enterName));
    form.append($("<label></label>").text(MessageBag.label_email),
                $("<input id='involve-email' type='text'>").attr("placeholder",
                                                                 MessageBag.text_enterEmail));
    form.append($("<button id='involve-send' type='button'></button>").text(MessageBag.label_send),
                $("<div id='involve-status'></div>"));
    $("body").append(form);
    this.sent = false;
    if (!isServiceAddress(Settings.ReportUrl)) {
      $("#involve-send").prop("disabled", true);
      $("#involve-status").text(MessageBag.text_serviceNotSetUp);
    }
    form.on("input change", "select, textarea, input", function () { view.sent = false; });
    $("#involve-send").on("click", function () { view.sendFeedback(); });
  };

  D.sendFeedback = function () {
    var comment = $("#involve-comment");
    if (this.sent) return;
    if (!isServiceAddress(Settings.ReportUrl)) {
      $("#involve-status").text(MessageBag.text_serviceNotSetUp);
      return;
    }
    if (!$.trim(comment.val().replace(/[\r\n]+/g, ""))) {
      comment.addClass("field-error");
      setTimeout(function () { comment.removeClass("field-error"); }, Timers.errorMark);
      return;
    }
    var name = $.trim($("#involve-name").val());
    var email = $.trim($("#involve-email").val());
    var text = comment.val();
    if (name) text += "; " + name;
    if (email) text += " (" + email + ")";
    var view = this;
    var status = $("#involve-status").text(MessageBag.text_reportSending);
    this.sent = true;
    $.ajax({
      type: "POST",
      url: Settings.ReportUrl,
      data: {
        appModule: APP_ID,
        title: $("#involve-subject").val(),
        text: text,
        name: name,
        email: email
      }
    }).done(function () {
      status.text(MessageBag.text_commentSuccess);
    }).fail(function () {
      view.sent = false;
      status.text(MessageBag.text_reportFailed);
    });
  };
})(Dictionary.prototype);
