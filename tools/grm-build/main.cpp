// grm-build DESCRIPTION -o FILE [--buckets N] [--map]: writes a grammar or lexical rules file
// from a description; --map prints where its fields lie. Errors name file:line, exit non-zero
// and leave the output as it was: a new file replaces it whole or not at all.
// grm-build --generate-rules N [--seed S] -o FILE [--buckets N] [--map]: a random grammar.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "tools/grm-build/grm_builder.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: grm-build DESCRIPTION -o FILE [--buckets N] [--map]\n"
               "       grm-build --generate-rules N [--seed S] -o FILE [--buckets N] [--map]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Ondrix::GrmBuild;
  std::string input, output;
  unsigned long buckets = 0, generate = 0, seed = 1;
  bool map = false;
  // A decimal number in [low, high] from the next argument.
  auto number = [&](int& i, unsigned long low, unsigned long high, unsigned long* out) {
    if (i + 1 >= argc) return false;
    char* end = nullptr;
    const char* text = argv[++i];
    *out = std::strtoul(text, &end, 10);
    return *text >= '0' && *text <= '9' && !*end && *out >= low && *out <= high;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (arg == "--buckets") {
      if (!number(i, 1, 1u << 24, &buckets)) return Usage();
    } else if (arg == "--generate-rules") {
      if (!number(i, 1, 1u << 24, &generate)) return Usage();
    } else if (arg == "--seed") {
      if (!number(i, 0, 0xFFFFFFFFu, &seed)) return Usage();
    } else if (arg == "--map") {
      map = true;
    } else if (input.empty() && !arg.empty() && arg[0] != '-') {
      input = arg;
    } else {
      return Usage();
    }
  }
  if (input.empty() == (generate == 0) || output.empty()) return Usage();
  Description d;
  std::string error, bytes;
  if (generate) {
    d.grammar = GenerateRules(static_cast<uint32_t>(generate), static_cast<uint32_t>(seed));
    input = "generated rules";
  } else {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "grm-build: cannot read %s\n", input.c_str());
      return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!ParseDescription(text.str(), input, &d, &error)) {
      std::fprintf(stderr, "grm-build: %s\n", error.c_str());
      return 1;
    }
  }
  if (buckets) d.grammar.buckets = d.lexical.buckets = static_cast<uint32_t>(buckets);
  const bool built = d.isLexical ? BuildLexicalRulesFile(d.lexical, &bytes, &error)
                                 : BuildGrammarFile(d.grammar, &bytes, &error);
  if (!built) {
    std::fprintf(stderr, "grm-build: %s: %s\n", input.c_str(), error.c_str());
    return 1;
  }
  // A file-size limit must fail the write, not end the program with a half-written
  // temporary file.
  std::signal(SIGXFSZ, SIG_IGN);
  if (!Ondrix::ReplaceFileAtomically(output, bytes, &error)) {
    std::fprintf(stderr, "grm-build: cannot write %s: %s\n", output.c_str(), error.c_str());
    return 1;
  }
  if (map) {
    std::fputs(FormatMap(d.isLexical ? MapLexicalRulesFile(bytes) : MapGrammarFile(bytes)).c_str(),
               stdout);
  }
  return 0;
}
