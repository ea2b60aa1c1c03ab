// Shown in place of a page whose render process kept ending: says so, and goes back to that
// page on request (it is the entry before this one).
"use strict";

ViewType = "stopped";

(function (D) {
  D.initDictionary = function () {
    applyTooltips(document.getElementById("stopped"));
    $("#stopped-again").on("click", function () { window.history.back(); }).focus();
  };
})(Dictionary.prototype);
