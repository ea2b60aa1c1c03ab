// The Word templates page: the template list grouped by category, a preview, and Open.
"use strict";

ViewType = "template";
useServiceTranslateText(Dictionary.prototype);

(function (D) {
  // A field of a template element: its attribute, else its child element's text.
  function field(element, name) {
    var value = element.getAttribute(name);
    if (value !== null) return value;
    var child = $(element).children(name).first();
    return child.length ? child.text() : "";
  }

  // The source of a child element ("media", "preview"), as attribute or as its own child.
  function childSource(element, name) {
    var child = $(element).children(name).first();
    return child.length ? field(child[0], "source") : "";
  }

  function imageSource(address) { return address && safeAddress(address) ? address : ""; }

  D.parseTemplates = function (xml) {
    var templates = [];
    $(xml).find("featuredtemplate").each(function () {
      templates.push({
        title: field(this, "title"),
        category: field(this, "category").replace(/ /g, "_"),
        description: field(this, "description"),
        source: field(this, "source"),
        thumbnail: childSource(this, "media"),
        preview: childSource(this, "preview")
      });
    });
    return templates;
  };

  D.initDictionary = function () {
    var view = this;
    $("body").append(
        "<div id='templates-page' class='service-page'><div id='template-categories'></div>" +
        "<div id='template-list'></div><div id='template-preview'><img alt=''>" +
        "<div class='template-description'></div></div>" +
        "<button id='template-open' type='button'></button><div id='templates-status'></div>" +
        "</div>");
    // Open shows once there is a template to open.
    $("#template-open").text(MessageBag.label_open).hide().on("click", function () {
      view.openChosen();
    });
    this.templates = [];
    this.chosen = null;
    $.ajax({ type: "GET", url: Services.templateListUrl, dataType: "xml" })
        .done(function (xml) { view.showTemplates(view.parseTemplates(xml)); })
        .fail(function () { $("#templates-status").text(MessageBag.text_connectionError); });
  };

  D.showTemplates = function (templates) {
    var view = this;
    this.templates = templates;
    var categories = $("#template-categories").empty();
    var seen = {};
    templates.forEach(function (t) {
      if (seen[t.category]) return;
      seen[t.category] = true;
      var entry = $("<a href='#' class='template-category'></a>")
                      .attr("data-category", t.category)
                      .text(t.category.replace(/_/g, " "));
      entry.prepend($("<img alt=''>").attr("src", imageSource(t.preview)));
      entry.on("click", function (e) { e.preventDefault(); view.showCategory(t.category); });
      categories.append(entry);
    });
    if (templates.length) this.showCategory(templates[0].category);
  };

  D.showCategory = function (category) {
    var view = this;
    var list = $("#template-list").empty();
    this.templates.forEach(function (t, index) {
      if (t.category !== category) return;
      var item = $("<a href='#' class='template-item'></a>").attr("data-index", index).text(t.title);
      item.prepend($("<img alt=''>").attr("src", imageSource(t.thumbnail)));
      item.on("click", function (e) { e.preventDefault(); view.choose(index); });
      item.on("dblclick", function (e) {
        e.preventDefault();
        view.choose(index);
        view.openChosen();
      });
      list.append(item);
    });
  };

  D.choose = function (index) {
    this.chosen = this.templates[index] || null;
    $(".template-item").removeClass("selected").filter("[data-index='" + index + "']")
        .addClass("selected");
    $("#template-open").toggle(!!this.chosen);
    if (!this.chosen) return;
    $("#template-preview img").attr("src", imageSource(this.chosen.preview));
    $("#template-preview .template-description").text(this.chosen.description);
  };

  D.openChosen = function () {
    if (this.chosen && this.chosen.source) Model.OpenTemplateWithSoft(this.chosen.source);
  };
})(Dictionary.prototype);
