// synlex-build: writes a syntax lexicon from TSV lines, prints one back, or makes a large one.
//   synlex-build --codepage 1257|1251 --in FILE.tsv --out FILE.lex
//   synlex-build --codepage 1257|1251 --generate N [--seed S] --out FILE.lex
//   synlex-build --codepage 1257|1251 --dump FILE.lex
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tools/build_tool.h"
#include "tools/synlex-build/synlex_builder.h"

namespace {

using namespace Ondrix::SynlexBuild;

using Ondrix::BuildTool::ParseCount;

constexpr Ondrix::BuildTool::Tool kTool{
    "synlex-build",
    "usage: synlex-build --codepage 1257|1251 (--in FILE.tsv | --generate N [--seed S])"
    " --out FILE.lex\n"
    "       synlex-build --codepage 1257|1251 --dump FILE.lex\n"};

int Run(int argc, char** argv) {
  static const std::map<std::string, bool> kOptions = {{"--codepage", true}, {"--in", true},
                                                       {"--out", true},      {"--dump", true},
                                                       {"--generate", true}, {"--seed", true}};
  Ondrix::BuildTool::Options args;
  if (const auto problem = args.Parse(argc, argv, kOptions)) return kTool.Usage(*problem);
  if (args["--codepage"] != "1257" && args["--codepage"] != "1251") {
    return kTool.Usage("--codepage must be 1257 or 1251");
  }
  const UINT codePage = args["--codepage"] == "1257" ? 1257 : 1251;
  std::string error;

  if (args.Has("--dump")) {
    std::string tsv;
    if (!DumpSyntaxLexicon(args["--dump"], codePage, &tsv, &error)) return kTool.Error(error);
    std::fwrite(tsv.data(), 1, tsv.size(), stdout);
    return 0;
  }
  if (args.Has("--in") == args.Has("--generate"))
    return kTool.Usage("give one of --in, --generate and --dump");
  if (!args.Has("--out")) return kTool.Usage("--out is missing");

  std::vector<SyntaxLine> lines;
  if (args.Has("--in")) {
    const auto text = Ondrix::BuildTool::ReadInput(args["--in"], &error);
    if (!text) return kTool.Error(error);
    if (!ParseSyntaxList(*text, args["--in"], codePage, &lines, &error)) return kTool.Error(error);
  } else {
    unsigned long long count = 0, seed = 1;
    if (!ParseCount(args["--generate"], 10'000'000, &count)) {
      return kTool.Usage("--generate needs a count");
    }
    if (args.Has("--seed") && !ParseCount(args["--seed"], 0xFFFFFFFFull, &seed)) {
      return kTool.Usage("--seed needs a number");
    }
    lines = GenerateSyntaxLines(count, static_cast<uint32_t>(seed));
  }
  std::string image;
  if (!BuildSyntaxLexicon(lines, CreationTime(), &image, &error)) return kTool.Error(error);
  if (!Ondrix::ReplaceFileAtomically(args["--out"], image, &error)) {
    return kTool.Error(args["--out"] + ": " + error);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return kTool.Run([&] { return Run(argc, argv); });
}
