// grm-build DESCRIPTION -o FILE [--buckets N]: writes a grammar or lexical rules file from a
// description. Errors name file:line, exit non-zero and leave no file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/grm-build/grm_builder.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: grm-build DESCRIPTION -o FILE [--buckets N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Ondrix::GrmBuild;
  std::string input, output;
  unsigned long buckets = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (arg == "--buckets" && i + 1 < argc) {
      char* end = nullptr;
      buckets = std::strtoul(argv[++i], &end, 10);
      if (*end || buckets == 0 || buckets > (1u << 24)) return Usage();
    } else if (input.empty() && !arg.empty() && arg[0] != '-') {
      input = arg;
    } else {
      return Usage();
    }
  }
  if (input.empty() || output.empty()) return Usage();
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "grm-build: cannot read %s\n", input.c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  Description d;
  std::string error, bytes;
  if (!ParseDescription(text.str(), input, &d, &error)) {
    std::fprintf(stderr, "grm-build: %s\n", error.c_str());
    return 1;
  }
  if (buckets) d.grammar.buckets = d.lexical.buckets = static_cast<uint32_t>(buckets);
  const bool built = d.isLexical ? BuildLexicalRulesFile(d.lexical, &bytes, &error)
                                 : BuildGrammarFile(d.grammar, &bytes, &error);
  if (!built) {
    std::fprintf(stderr, "grm-build: %s: %s\n", input.c_str(), error.c_str());
    return 1;
  }
  const std::string temporary = output + ".tmp";
  std::ofstream(temporary, std::ios::binary | std::ios::trunc) << bytes;
  std::error_code ec;
  std::filesystem::rename(temporary, output, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    std::fprintf(stderr, "grm-build: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
