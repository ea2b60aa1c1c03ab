// lexicon-build: compiles word lists into lexicon transducers with their symbol files.
//   lexicon-build --lang LCID (--words FILE | --generate N [--seed S]) [--properties FILE]
//                 --out DIR [--export-hfst FILE] [--no-arcsort]
//   lexicon-build --pairs FILE --fst F --chr C [--no-arcsort]
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/locale.h"
#include "tools/build_tool.h"
#include "tools/lexicon-build/lexicon_builder.h"

namespace {

using namespace Ondrix::LexiconBuild;
namespace fs = std::filesystem;

using Ondrix::BuildTool::ParseCount;
using Ondrix::BuildTool::ReadInput;

constexpr Ondrix::BuildTool::Tool kTool{
    "lexicon-build",
    "usage: lexicon-build --lang LCID (--words FILE | --generate N [--seed S])\n"
    "                     [--properties FILE] --out DIR [--export-hfst FILE] [--no-arcsort]\n"
    "       lexicon-build --pairs FILE --fst F --chr C [--no-arcsort]\n"};

int Run(int argc, char** argv) {
  static const std::map<std::string, bool> kTakesValue = {
      {"--lang", true},  {"--words", true},       {"--properties", true}, {"--out", true},
      {"--pairs", true}, {"--fst", true},         {"--chr", true},        {"--generate", true},
      {"--seed", true},  {"--export-hfst", true}, {"--no-arcsort", false}};
  Ondrix::BuildTool::Options args;
  if (const auto problem = args.Parse(argc, argv, kTakesValue)) return kTool.Usage(*problem);
  BuildOptions options;
  options.arcSort = !args.Has("--no-arcsort");
  std::string error;

  if (args.Has("--pairs")) {
    if (!args.Has("--fst") || !args.Has("--chr"))
      return kTool.Usage("--pairs needs --fst and --chr");
    const auto text = ReadInput(args["--pairs"], &error);
    if (!text) return kTool.Error(error);
    std::vector<LookupPair> pairs;
    if (!ParsePairList(*text, args["--pairs"], &pairs, &error)) return kTool.Error(error);
    const auto [fstBytes, chrBytes] = BuildPairFiles(pairs, options);
    const fs::path fstPath = args["--fst"], chrPath = args["--chr"];
    if (fstPath.parent_path() != chrPath.parent_path()) {
      // Two folders: each file is still written whole or not at all.
      if (!WriteFiles(fstPath.parent_path(), {{fstPath.filename(), fstBytes}}, &error) ||
          !WriteFiles(chrPath.parent_path(), {{chrPath.filename(), chrBytes}}, &error)) {
        return kTool.Error(error);
      }
      return 0;
    }
    if (!WriteFiles(fstPath.parent_path(),
                    {{fstPath.filename(), fstBytes}, {chrPath.filename(), chrBytes}}, &error)) {
      return kTool.Error(error);
    }
    return 0;
  }

  unsigned long long lcid = 0;
  if (!args.Has("--lang") || !ParseCount(args["--lang"], 0xFFFFFFFFull, &lcid) ||
      !Ondrix::FindLanguage(static_cast<LCID>(lcid))) {
    return kTool.Usage("--lang needs a known language id");
  }
  if (args.Has("--words") == args.Has("--generate"))
    return kTool.Usage("give one of --words and --generate");
  if (!args.Has("--out")) return kTool.Usage("--out is missing");

  std::vector<WordEntry> entries;
  if (args.Has("--words")) {
    const auto text = ReadInput(args["--words"], &error);
    if (!text) return kTool.Error(error);
    if (!ParseWordList(*text, args["--words"], &entries, &error)) return kTool.Error(error);
  } else {
    unsigned long long count = 0, seed = 1;
    if (!ParseCount(args["--generate"], 100'000'000, &count))
      return kTool.Usage("--generate needs a count");
    if (args.Has("--seed") && !ParseCount(args["--seed"], 0xFFFFFFFFull, &seed)) {
      return kTool.Usage("--seed needs a number");
    }
    entries = GenerateEntries(count, static_cast<uint32_t>(seed));
  }
  std::vector<PropertyEntry> properties;
  if (args.Has("--properties")) {
    const auto text = ReadInput(args["--properties"], &error);
    if (!text) return kTool.Error(error);
    if (!ParsePropertyList(*text, args["--properties"], &properties, &error))
      return kTool.Error(error);
  }

  FileSet files = BuildWordListFiles(static_cast<LCID>(lcid), entries,
                                     args.Has("--properties") ? &properties : nullptr, options);
  if (!WriteFiles(args["--out"], files, &error)) return kTool.Error(error);
  if (args.Has("--export-hfst")) {
    const fs::path exportPath = args["--export-hfst"];
    auto [strings, symbols] = ExportAnalysisStrings(entries);
    if (!WriteFiles(exportPath.parent_path(),
                    {{exportPath.filename(), std::move(strings)},
                     {exportPath.filename().string() + ".multichar", std::move(symbols)}},
                    &error)) {
      return kTool.Error(error);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return kTool.Run([&] { return Run(argc, argv); });
}
