// synlex-build: writes a syntax lexicon from TSV lines, prints one back, or makes a large one.
//   synlex-build --codepage 1257|1251 --in FILE.tsv --out FILE.lex
//   synlex-build --codepage 1257|1251 --generate N [--seed S] --out FILE.lex
//   synlex-build --codepage 1257|1251 --dump FILE.lex
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tools/synlex-build/synlex_builder.h"

namespace {

using namespace Ondrix::SynlexBuild;

constexpr size_t kMaxInputBytes = size_t{1} << 30;
constexpr int kInputError = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: synlex-build --codepage 1257|1251 (--in FILE.tsv | --generate N [--seed S])"
    " --out FILE.lex\n"
    "       synlex-build --codepage 1257|1251 --dump FILE.lex\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "synlex-build: %s\n%s", problem.c_str(), kUsage);
  return kUsageError;
}

int Error(const std::string& message) {
  std::fprintf(stderr, "synlex-build: %s\n", message.c_str());
  return kInputError;
}

bool ParseNumber(const std::string& text, unsigned long long max, unsigned long long* value) {
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != text.npos) {
    return false;
  }
  *value = std::stoull(text);
  return *value <= max;
}

int Run(int argc, char** argv) {
  static const std::map<std::string, bool> kOptions = {{"--codepage", true}, {"--in", true},
                                                       {"--out", true},      {"--dump", true},
                                                       {"--generate", true}, {"--seed", true}};
  std::map<std::string, std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (!kOptions.contains(name)) return Usage("unknown option " + name);
    if (i + 1 >= argc) return Usage(name + " needs a value");
    args[name] = argv[++i];
  }
  const auto has = [&](const char* name) { return args.contains(name); };
  if (args["--codepage"] != "1257" && args["--codepage"] != "1251") {
    return Usage("--codepage must be 1257 or 1251");
  }
  const UINT codePage = args["--codepage"] == "1257" ? 1257 : 1251;
  std::string error;

  if (has("--dump")) {
    std::string tsv;
    if (!DumpSyntaxLexicon(args["--dump"], codePage, &tsv, &error)) return Error(error);
    std::fwrite(tsv.data(), 1, tsv.size(), stdout);
    return 0;
  }
  if (has("--in") == has("--generate")) return Usage("give one of --in, --generate and --dump");
  if (!has("--out")) return Usage("--out is missing");

  std::vector<SyntaxLine> lines;
  if (has("--in")) {
    std::string text, reason;
    if (!Ondrix::ReadWholeFile(args["--in"], kMaxInputBytes, &text, &reason)) {
      return Error(args["--in"] + ":0: " + reason);
    }
    if (!ParseSyntaxList(text, args["--in"], codePage, &lines, &error)) return Error(error);
  } else {
    unsigned long long count = 0, seed = 1;
    if (!ParseNumber(args["--generate"], 10'000'000, &count)) {
      return Usage("--generate needs a count");
    }
    if (has("--seed") && !ParseNumber(args["--seed"], 0xFFFFFFFFull, &seed)) {
      return Usage("--seed needs a number");
    }
    lines = GenerateSyntaxLines(count, static_cast<uint32_t>(seed));
  }
  std::string image;
  if (!BuildSyntaxLexicon(lines, CreationTime(), &image, &error)) return Error(error);
  if (!Ondrix::ReplaceFileAtomically(args["--out"], image, &error)) {
    return Error(args["--out"] + ": " + error);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    return Error(e.what());
  } catch (...) {
    return Error("unexpected failure");
  }
}
