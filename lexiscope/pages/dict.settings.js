// The settings page: the general settings, a profile's dictionaries and the add-ins. The
// native side puts the panel's HTML in with View.injectHTMLContent; every change goes back
// one setting at a time through Model.changeSetting.
"use strict";

ViewType = "settings";

// The extension stores of the two browsers: no extension is published yet, so there is no
// address and the links say so; a test may give addresses through ServicesOverride.
Services.firefoxExtension = Services.firefoxExtension || "";
Services.chromeExtension = Services.chromeExtension || "";
var BROWSER_EXTENSIONS = [["firefoxExtension", "Firefox"], ["chromeExtension", "Chrome"]];

// Key codes never taken as the hot key, alone and with one modifier set.
var HOTKEY_REFUSED = [8, 9, 13, 16, 17, 18, 19, 20, 27, 33, 34, 35, 36, 93];
var HOTKEY_REFUSED_CTRL = [65, 67, 80, 83, 86, 88, 90];
var HOTKEY_REFUSED_ALT = [75, 78, 83, 87];
var HOTKEY_REFUSED_CTRL_SHIFT = [67, 82, 86];

// The add-in boxes and the settings fields that hold their states.
var ADDIN_FIELDS = { IE: "IEPlugin", Word: "WordPlugin", Outlook: "OutlookPlugin" };
// The interface languages the page set has, each named in its own language.
var INTERFACE_LANGUAGES = [["1033", "English"], ["1062", "Latviešu"], ["1063", "Lietuvių"]];
// The settings that work with Windows programs only: shown switched off, with the reason.
var WINDOWS_ONLY = ["IE", "Word", "Outlook", "wordtemplates"];

(function (D) {
  function panel() {
    return $("#settings-panel");
  }

  // The caption follows the box's label, or a dictionary's title, when it has one.
  function setBoxCaption(box) {
    var label = $(box).next("label");
    if (!label.length) label = $(box).next("b");
    var anchor = label.length ? label : $(box);
    var caption = anchor.next(".state-caption");
    if (!caption.length) caption = $('<span class="state-caption"></span>').insertAfter(anchor);
    caption.text(box.checked ? MessageBag.label_on : MessageBag.label_off);
  }

  function setRangeCaption(range) {
    var caption = $(range).next(".range-caption");
    if (!caption.length) caption = $('<span class="range-caption"></span>').insertAfter(range);
    caption.text(String(100 + (parseInt(range.value, 10) || 0) * 25) + "%");
  }

  function markWindowsOnly() {
    WINDOWS_ONLY.forEach(function (id) {
      var box = panel().find("#" + id);
      if (!box.length || box.prop("disabled")) return;
      box.prop({ checked: false, disabled: true });
      box.closest(".setting").addClass("unavailable")
         .append($('<span class="setting-reason"></span>').text(MessageBag.text_windowsOnly));
    });
  }

  function updateCaptions() {
    markWindowsOnly();
    panel().find("input[type=checkbox]").each(function () { setBoxCaption(this); });
    panel().find("input[type=range]").each(function () { setRangeCaption(this); });
  }

  function otherBoxes(box) {
    return panel().find("input[type=checkbox]").not(box);
  }

  // Runs the step once the view is ready; the native side may answer before that. The step
  // runs as a method of the view, as the dictionary views' page functions expect.
  // Steps run in the order they came: a panel asked for later must never be replaced by one
  // that had been waiting longer for the page.
  D.whenReady = function (step) {
    this.readySteps = this.readySteps || [];
    this.readySteps.push(step);
    if (this.readySteps.length === 1) this.runReadySteps();
  };

  D.runReadySteps = function () {
    var self = this;
    if (this.status !== Status.Ready || this.addinHtml === undefined) {
      setTimeout(function () { self.runReadySteps(); }, Timers.viewReady);
      return;
    }
    // The step stays first in the list while it runs, so that a step it asks for waits behind.
    while (this.readySteps.length) {
      try {
        this.readySteps[0].call(this);
      } catch (e) {
        setTimeout(function () { throw e; });
      }
      this.readySteps.shift();
    }
  };

  D.injectHTMLContent = function (html) {
    var self = this;
    this.whenReady(function () {
      // innerHTML runs no scripts: the executable elements run once, below.
      panel()[0].innerHTML = String(html);
      runExecutables(panel());
      updateCaptions();
      if (self.scrollToTop) {
        window.scrollTo(0, 0);
        self.scrollToTop = false;
      }
    });
  };

  D.categoryChange = function (type, button) {
    var self = this;
    this.whenReady(function () {
      // A notice about the dictionaries stays while their panel is only rendered anew.
      if (type !== self.settingsType) $("#settings-notice").remove();
      $(".settings-menu .category").removeClass("active");
      $(button || "#btn-category-" + type).addClass("active");
      self.settingsType = type;
      if (type === "general") {
        $("#direction-controls").hide();
        $("#hotKeyBox").off("contextmenu.settings").on("contextmenu.settings", function (event) {
          event.preventDefault();
        });
      } else if (type === "dict") {
        $("#direction-controls").show();
        self.followShownProfile();
      } else if (type === "addin") {
        self.scrollToTop = true;
        $("#direction-controls").hide();
        panel()[0].innerHTML = self.addinHtml;
        window.scrollTo(0, 0);
        self.scrollToTop = false;
        Object.keys(ADDIN_FIELDS).forEach(function (id) {
          $("#" + id).prop("checked", toBoolean(Settings[ADDIN_FIELDS[id]]));
        });
        if (String(Settings.OutlookVersion) === "12") $("#addin-outlook").hide();
      }
      updateCaptions();
    });
  };

  // The panel may show another profile than the lists: one opened from outside the page, or
  // the first profile in place of an unknown one. The lists take its direction, so that the
  // panel's changes go to that profile.
  D.followShownProfile = function () {
    var shown = panel().find("#settings-dict");
    var from = shown.attr("data-from"), to = shown.attr("data-to");
    if (!from || !to || !this.isRegistered(from, to)) return;
    if (from !== this.currentDirectionFrom || to !== this.currentDirectionTo) {
      this.setDirection(from, to, true);
    }
  };

  D.hotKeyChange = function (event, box) {
    var code = event.keyCode || event.which;
    if (code === 9) return;
    event.preventDefault();
    var shift = event.shiftKey, alt = event.altKey, ctrl = event.ctrlKey;
    if (!shift && !alt && !ctrl) return;
    if (HOTKEY_REFUSED.indexOf(code) >= 0) return;
    if (ctrl && !alt && !shift && HOTKEY_REFUSED_CTRL.indexOf(code) >= 0) return;
    if (alt && !ctrl && !shift && HOTKEY_REFUSED_ALT.indexOf(code) >= 0) return;
    if (ctrl && shift && !alt && HOTKEY_REFUSED_CTRL_SHIFT.indexOf(code) >= 0) return;
    var parts = [];
    if (shift) parts.push("Shift");
    if (alt) parts.push("Alt");
    if (ctrl) parts.push("Ctrl");
    var text = parts.join("+") + "+" + String.fromCharCode(code);
    box.value = text;
    Model.changeSetting("hotkey", text, "-1");
  };

  D.onBoxChange = function (box) {
    var self = this;
    setBoxCaption(box);
    var state = box.checked;
    var name = box.name || box.id;
    if (this.settingsType === "addin") {
      if (ADDIN_FIELDS[box.id]) Settings[ADDIN_FIELDS[box.id]] = state;
      Model.changeSetting(name, state, "-1");
      return;
    }
    if (name === "toggle-all") {
      otherBoxes(box).each(function () {
        if (this.checked === state) return;
        this.checked = state;
        setBoxCaption(this);
        Model.changeSetting(this.name || this.id, state, self.currentDirection());
      });
      return;
    }
    var all = $("#toggle-all");
    if (all.length) {
      var others = otherBoxes(all[0]);
      all[0].checked = others.length === others.filter(":checked").length;
      setBoxCaption(all[0]);
    }
    Model.changeSetting(name, state,
                        $(box).hasClass("dictionary-state") ? this.currentDirection() : "-1");
  };

  // The choice of interface language, after its link; the one in use is marked.
  D.showInterfaceLanguages = function (link) {
    if ($("#ui-lang-choices").length) return;
    var list = $('<span id="ui-lang-choices"></span>');
    INTERFACE_LANGUAGES.forEach(function (language) {
      $('<a href="#" class="ui-lang-choice"></a>').attr("data-lang", language[0])
          .text(language[1]).toggleClass("active", language[0] === String(Settings.UILang))
          .appendTo(list);
    });
    list.append('<span id="ui-lang-note"></span>');
    $(link).after(list);
  };

  D.askDictionarySettings = function () {
    this.scrollToTop = true;
    Model.DicSettings(this.currentDirection());
  };

  // The page functions of the options stylesheet; locations stay encoded to the native side.
  D.editExistingUserDict = function (location) {
    Model.editExistingUserDict(this.currentDirection(), location);
  };
  D.exportExistingUserDict = function (location) {
    Model.exportExistingUserDict(this.currentDirection(), location);
  };
  D.deleteExistingUserDict = function (id) {
    Model.deleteExistingUserDict(this.currentDirection(), id);
  };
  // The native side found the file of a listed user dictionary gone: it says so, above the
  // panel that it renders anew with the dictionary marked.
  function showNotice(text) {
    var notice = $("#settings-notice");
    if (!notice.length) {
      notice = $('<div id="settings-notice" class="settings-notice" role="alert"></div>');
      panel().before(notice);
    }
    notice.text(text).show();
  }
  D.userDictionaryMissing = function (location) {
    showNotice(MessageBag.text_userDictMissing.replace("%s", String(location)));
  };
  // The native side did not take a file as a user dictionary; reason names why.
  var NOT_ADDED = {
    kind: "text_udNotAdded_kind",
    listed: "text_udNotAdded_listed",
    missing: "text_udNotAdded_missing",
    "description-missing": "text_udNotAdded_noDescription",
    "description-too-large": "text_udNotAdded_largeDescription",
    "description-utf16": "text_udNotAdded_utf16Description",
    "description-bad": "text_udNotAdded_badDescription",
    unreadable: "text_udNotAdded_unreadable",
    conversion: "text_udNotAdded_conversion"
  };
  D.userDictionaryNotAdded = function (file, reason) {
    var key = Object.prototype.hasOwnProperty.call(NOT_ADDED, reason) ? NOT_ADDED[reason]
                                                                       : "text_udNotAdded_failed";
    showNotice(MessageBag.text_userDictNotAdded.replace("%s", String(file)) + " " +
               MessageBag[key]);
  };
  // The export's outcome: saved as file, or not.
  D.userDictionaryExported = function (file, saved) {
    showNotice((saved ? MessageBag.text_userDictExported : MessageBag.text_userDictNotExported)
                   .replace("%s", String(file)));
  };
  D.createNewUserDict = function () {
    Model.createNewUserDict(this.currentDirection());
  };
  D.importExistingUserDict = function () {
    Model.importExistingUserDict(this.currentDirection());
  };

  function section(id, title, body, content) {
    return '<div id="' + id + '" class="section addin">' +
           "<h3>" + escapeHTMLEntities(MessageBag[title] || "") + "</h3>" +
           "<p>" + escapeHTMLEntities(MessageBag[body] || "") + "</p>" + content + "</div>";
  }

  function box(id, label) {
    return '<p class="setting"><input type="checkbox" id="' + id + '" name="' + id + '">' +
           '<label for="' + id + '">' + escapeHTMLEntities(label) + "</label></p>";
  }

  // A greyed entry with the reason shown under it, not only in a tooltip.
  function unavailable(reason) {
    return ' class="disabled" title="' + escapeHTMLEntities(reason) + '"';
  }

  function reasonLine(reason) {
    return '<span class="setting-reason">' + escapeHTMLEntities(reason) + "</span>";
  }

  // One line per browser; a browser whose store has no address is greyed, with the reason.
  function extensionLinks() {
    var html = "";
    BROWSER_EXTENSIONS.forEach(function (extension) {
      var available = isServiceAddress(Services[extension[0]]);
      html += '<p class="setting extension"><a href="#" data-store="' + extension[0] + '"' +
              (available ? ' class="extension-link"'
                         : unavailable(MessageBag.text_extensionUnavailable)) +
              ">" + extension[1] + "</a>" +
              (available ? "" : reasonLine(MessageBag.text_extensionUnavailable)) + "</p>";
    });
    return html;
  }

  D.buildAddinHtml = function () {
    var html = section("addin-browsers", "text_browserTitle", "text_browserBody",
                       extensionLinks() + box("IE", "Internet Explorer"));
    html += section("addin-office", "text_officeTitle", "text_officeBody",
                    box("Word", "Word") + '<div id="addin-outlook">' + box("Outlook", "Outlook") +
                    "</div>");
    if (String(Settings.DefaultLang) === "1062") {
      var installed = this.componentStatus.daymark === true;
      html += section("addin-calendar", "text_outlookTitle", "text_outlookBody",
                      '<p class="setting"><a href="#" id="daymark-link"' +
                      (installed ? "" : unavailable(MessageBag.tip_notInstalled)) + ">" +
                      escapeHTMLEntities(MessageBag.label_calendar) + "</a>" +
                      (installed ? "" : reasonLine(MessageBag.tip_notInstalled)) + "</p>");
    }
    return html;
  };

  D.bindSettingsControls = function () {
    var self = this;
    $("#btn-help").on("click", function () { Model.OpenHelp(); });
    $("#btn-category-dict").on("click", function () {
      if (self.settingsType === "dict") return;
      self.askDictionarySettings();
    });
    $("#btn-category-general").on("click", function () {
      self.scrollToTop = true;
      Model.GeneralSettings();
    });
    $("#btn-category-addin").on("click", function () { self.categoryChange("addin"); });
    $("#direction-from").on("change", function () {
      self.setDirection(this.value, self.currentDirectionTo, true);
      self.askDictionarySettings();
    });
    $("#direction-to").on("change", function () {
      self.setDirection(self.currentDirectionFrom, this.value, true);
      self.askDictionarySettings();
    });
    $("#btn-reverse").on("click", function () {
      var from = self.currentDirectionFrom, to = self.currentDirectionTo;
      if (!to || !self.isRegistered(to, from)) return;
      self.setDirection(to, from, true);
      self.askDictionarySettings();
    });
    var area = panel();
    area.on("click", "#change-ui-lang", function (event) {
      event.preventDefault();
      self.showInterfaceLanguages(this);
    });
    area.on("click", ".ui-lang-choice", function (event) {
      event.preventDefault();
      var code = $(this).attr("data-lang");
      Model.changeSetting("uilanguage", code, "-1");
      $(".ui-lang-choice").removeClass("active");
      $(this).addClass("active");
      $("#ui-lang-note").text(code === String(Settings.UILang) ? "" : MessageBag.text_uiLangNextStart);
    });
    area.on("click", ".extension-link", function (event) {
      event.preventDefault();
      Model.openExternalResource("link", Services[$(this).attr("data-store")]);
    });
    area.on("click", "#daymark-link", function (event) {
      event.preventDefault();
      if (!$(this).hasClass("disabled")) Model.openExternalResource("daymark");
    });
    area.on("change", "input[type=checkbox]", function () { self.onBoxChange(this); });
    // The caption follows the thumb; the value is set when it comes to rest: on the mouse's
    // release or at each arrow key.
    area.on("input", "input[type=range]", function () { setRangeCaption(this); });
    area.on("change", "input[type=range]", function () {
      setRangeCaption(this);
      Model.changeSetting(this.name || this.id, String(this.value), -1);
    });
  };

  D.initSettings = function () {
    document.title = MessageBag.title_settings;
    applyTooltips(document);
    this.settingsType = "general";
    this.scrollToTop = false;
    var status = {};
    try {
      var text = Model.getPennonSayvoStatus();
      var parsed = typeof text === "string" ? JSON.parse(text) : null;
      if (parsed && typeof parsed === "object" && !Array.isArray(parsed)) status = parsed;
    } catch (e) {
      status = {};
    }
    this.componentStatus = status;
    this.bindSettingsControls();
    this.addinHtml = this.buildAddinHtml();
  };
})(Dictionary.prototype);

$(function () {
  try {
    if (View) View.initSettings();
  } catch (e) {
    if (window.console) console.warn("settings: " + e);
  }
});
