#include "lexiscope/engine/tests/page_html.h"

#include <libxml/xpath.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

namespace Lexiscope::Testing {

namespace {

constexpr const char* kNodeCandidates[] = {"/usr/bin/node", "/usr/bin/nodejs",
                                           "/usr/local/bin/node"};

struct XPathResult {
  xmlXPathContextPtr context = nullptr;
  xmlXPathObjectPtr object = nullptr;
  ~XPathResult() {
    xmlXPathFreeObject(object);
    xmlXPathFreeContext(context);
  }
};

std::string NodeText(xmlNodePtr node) {
  xmlChar* text = xmlNodeGetContent(node);
  std::string out = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return out;
}

}  // namespace

PageHtml::PageHtml(std::string_view html) {
  doc_ = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                        HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
}

PageHtml::~PageHtml() { xmlFreeDoc(doc_); }

std::string PageHtml::Eval(const std::string& expression) const {
  if (!doc_) return "<no document>";
  XPathResult r;
  r.context = xmlXPathNewContext(doc_);
  r.object = xmlXPathEvalExpression(BAD_CAST expression.c_str(), r.context);
  if (!r.object) return "<bad xpath>";
  xmlChar* text = xmlXPathCastToString(r.object);
  std::string out = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return out;
}

std::vector<std::string> PageHtml::Strings(const std::string& expression) const {
  std::vector<std::string> out;
  if (!doc_) return out;
  XPathResult r;
  r.context = xmlXPathNewContext(doc_);
  r.object = xmlXPathEvalExpression(BAD_CAST expression.c_str(), r.context);
  if (!r.object || r.object->type != XPATH_NODESET || !r.object->nodesetval) return out;
  for (int i = 0; i < r.object->nodesetval->nodeNr; ++i)
    out.push_back(NodeText(r.object->nodesetval->nodeTab[i]));
  return out;
}

std::vector<std::string> PageHtml::Scripts() const {
  return Strings(
      "//@onclick | //@onkeydown | //@oncontextmenu"
      " | //script[contains(concat(' ', normalize-space(@class), ' '), ' executable ')]");
}

bool ScriptsCompile(const std::vector<std::string>& scripts, std::string* report) {
  std::string node;
  for (const char* candidate : kNodeCandidates) {
    if (std::filesystem::exists(candidate)) {
      node = candidate;
      break;
    }
  }
  if (node.empty()) {
    *report = "node is not installed";
    return true;
  }
  Ondrix::Testing::TempDir dir;
  const std::filesystem::path file = dir.Path() / "scripts.js";
  {
    std::ofstream out(file, std::ios::binary);
    for (size_t i = 0; i < scripts.size(); ++i)
      out << "function s" << i << "(event) {\n" << scripts[i] << "\n}\n";
  }
  std::string output;
  const int status = Ondrix::Testing::RunProgram(node, {"--check", file.string()}, &output);
  if (status == 0) return true;
  *report = output;
  return false;
}

}  // namespace Lexiscope::Testing
