// Checks of page output as a browser reads it: libxml2's HTML parser with XPath queries, and
// the scripts it would run (event handlers and "executable" scripts) compiled by node.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <libxml/HTMLparser.h>

namespace Lexiscope::Testing {

class PageHtml {
 public:
  explicit PageHtml(std::string_view html);
  ~PageHtml();
  PageHtml(const PageHtml&) = delete;
  PageHtml& operator=(const PageHtml&) = delete;

  bool Parsed() const { return doc_ != nullptr; }
  // The XPath 1.0 value of expression as a string ("" for an empty node-set, "true"/"false"
  // for a boolean, "<bad xpath>" when it does not compile).
  std::string Eval(const std::string& expression) const;
  // The string values of the nodes the expression selects, in document order.
  std::vector<std::string> Strings(const std::string& expression) const;
  // Every onclick, onkeydown and oncontextmenu body and every script of class "executable".
  std::vector<std::string> Scripts() const;

 private:
  htmlDocPtr doc_ = nullptr;
};

// Compiles each script with "node --check", each as the body of its own function (handlers may
// return). True when all compile; otherwise *report names node's complaint. Skips (true, with
// *report "node is not installed") when node cannot be found.
bool ScriptsCompile(const std::vector<std::string>& scripts, std::string* report);

}  // namespace Lexiscope::Testing
