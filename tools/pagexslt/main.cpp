// pagexslt: applies one of the program's page stylesheets to an XML file through the engine's
// own path (fragments spliced in, extension functions, literal parameters, output settings)
// and prints the result.
//
//   pagexslt --page ID [--param NAME=VALUE]... FILE

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/xml/stylesheet.h"
#include "platform/files.h"
#include "platform/locale.h"

namespace {

constexpr size_t kMaxInputBytes = size_t{256} << 20;

int Usage() {
  std::cerr << "usage: pagexslt --page ID [--param NAME=VALUE]... FILE\n";
  return 2;
}

int Fail(const std::string& what) {
  std::cerr << "pagexslt: " << what << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t page = 0;
  bool havePage = false;
  std::string file;
  Lexiscope::Xml::TransformParams params;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--page" && i + 1 < argc) {
      const std::string_view id = argv[++i];
      const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), page);
      if (ec != std::errc() || end != id.data() + id.size()) return Usage();
      havePage = true;
    } else if (arg == "--param" && i + 1 < argc) {
      const std::string_view param = argv[++i];
      const size_t eq = param.find('=');
      if (eq == std::string_view::npos || eq == 0) return Usage();
      params.emplace_back(std::string(param.substr(0, eq)),
                          Ondrix::Utf8ToUtf16(param.substr(eq + 1)));
    } else if (file.empty() && !arg.empty() && arg[0] != '-') {
      file = arg;
    } else {
      return Usage();
    }
  }
  if (!havePage || file.empty()) return Usage();

  Lexiscope::PageFragments fragments;
  std::u16string fatal;
  if (!Lexiscope::LoadPageFragments(&fragments, &fatal)) return Fail(Ondrix::Utf16ToUtf8(fatal));
  Lexiscope::Xml::StylesheetError error;
  const Lexiscope::Xml::StylesheetPtr sheet =
      Lexiscope::LoadPageStylesheet(page, fragments, &error);
  if (!sheet) {
    const std::string text = Ondrix::Utf16ToUtf8(error.fatalText);
    return Fail((text.empty() ? std::string("cannot load the page") : text) +
                (error.detail.empty() ? "" : ": " + error.detail));
  }
  std::string bytes;
  std::string readError;
  if (!Ondrix::ReadWholeFile(file, kMaxInputBytes, &bytes, &readError)) return Fail(readError);
  std::u16string out;
  std::string transformError;
  if (!Lexiscope::Xml::Transform(*sheet, Ondrix::Utf8ToUtf16(bytes), params, &out, &transformError))
    return Fail("the transform failed: " + transformError);
  const std::string utf8 = Ondrix::Utf16ToUtf8(out);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
