// lexicon-build: compiles word lists into lexicon transducers with their symbol files.
//   lexicon-build --lang LCID (--words FILE | --generate N [--seed S]) [--properties FILE]
//                 --out DIR [--export-hfst FILE] [--no-arcsort]
//   lexicon-build --pairs FILE --fst F --chr C [--no-arcsort]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/locale.h"
#include "tools/lexicon-build/lexicon_builder.h"

namespace {

using namespace Ondrix::LexiconBuild;
namespace fs = std::filesystem;

constexpr size_t kMaxInputBytes = size_t{1} << 30;
constexpr int kInputError = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: lexicon-build --lang LCID (--words FILE | --generate N [--seed S])\n"
    "                     [--properties FILE] --out DIR [--export-hfst FILE] [--no-arcsort]\n"
    "       lexicon-build --pairs FILE --fst F --chr C [--no-arcsort]\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "lexicon-build: %s\n%s", problem.c_str(), kUsage);
  return kUsageError;
}

int Error(const std::string& message) {
  std::fprintf(stderr, "lexicon-build: %s\n", message.c_str());
  return kInputError;
}

std::optional<std::string> ReadInput(const std::string& path, std::string* error) {
  std::string bytes, reason;
  if (!Ondrix::ReadWholeFile(path, kMaxInputBytes, &bytes, &reason)) {
    *error = path + ":0: " + reason;
    return std::nullopt;
  }
  return bytes;
}

bool ParseCount(const std::string& text, unsigned long long max, unsigned long long* value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  *value = std::strtoull(text.c_str(), nullptr, 10);
  return errno == 0 && *value <= max;
}

int Run(int argc, char** argv) {
  static const std::map<std::string, bool> kTakesValue = {
      {"--lang", true},  {"--words", true},       {"--properties", true}, {"--out", true},
      {"--pairs", true}, {"--fst", true},         {"--chr", true},        {"--generate", true},
      {"--seed", true},  {"--export-hfst", true}, {"--no-arcsort", false}};
  std::map<std::string, std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    const auto known = kTakesValue.find(name);
    if (known == kTakesValue.end()) return Usage("unknown option " + name);
    if (known->second && i + 1 >= argc) return Usage(name + " needs a value");
    args[name] = known->second ? argv[++i] : "";
  }
  auto has = [&](const char* name) { return args.count(name) != 0; };
  BuildOptions options;
  options.arcSort = !has("--no-arcsort");
  std::string error;

  if (has("--pairs")) {
    if (!has("--fst") || !has("--chr")) return Usage("--pairs needs --fst and --chr");
    const auto text = ReadInput(args["--pairs"], &error);
    if (!text) return Error(error);
    std::vector<LookupPair> pairs;
    if (!ParsePairList(*text, args["--pairs"], &pairs, &error)) return Error(error);
    const auto [fstBytes, chrBytes] = BuildPairFiles(pairs, options);
    const fs::path fstPath = args["--fst"], chrPath = args["--chr"];
    if (fstPath.parent_path() != chrPath.parent_path()) {
      // Two folders: each file is still written whole or not at all.
      if (!WriteFiles(fstPath.parent_path(), {{fstPath.filename(), fstBytes}}, &error) ||
          !WriteFiles(chrPath.parent_path(), {{chrPath.filename(), chrBytes}}, &error)) {
        return Error(error);
      }
      return 0;
    }
    if (!WriteFiles(fstPath.parent_path(),
                    {{fstPath.filename(), fstBytes}, {chrPath.filename(), chrBytes}}, &error)) {
      return Error(error);
    }
    return 0;
  }

  unsigned long long lcid = 0;
  if (!has("--lang") || !ParseCount(args["--lang"], 0xFFFFFFFFull, &lcid) ||
      !Ondrix::FindLanguage(static_cast<LCID>(lcid))) {
    return Usage("--lang needs a known language id");
  }
  if (has("--words") == has("--generate")) return Usage("give one of --words and --generate");
  if (!has("--out")) return Usage("--out is missing");

  std::vector<WordEntry> entries;
  if (has("--words")) {
    const auto text = ReadInput(args["--words"], &error);
    if (!text) return Error(error);
    if (!ParseWordList(*text, args["--words"], &entries, &error)) return Error(error);
  } else {
    unsigned long long count = 0, seed = 1;
    if (!ParseCount(args["--generate"], 100'000'000, &count))
      return Usage("--generate needs a count");
    if (has("--seed") && !ParseCount(args["--seed"], 0xFFFFFFFFull, &seed)) {
      return Usage("--seed needs a number");
    }
    entries = GenerateEntries(count, static_cast<uint32_t>(seed));
  }
  std::vector<PropertyEntry> properties;
  if (has("--properties")) {
    const auto text = ReadInput(args["--properties"], &error);
    if (!text) return Error(error);
    if (!ParsePropertyList(*text, args["--properties"], &properties, &error)) return Error(error);
  }

  FileSet files = BuildWordListFiles(static_cast<LCID>(lcid), entries,
                                     has("--properties") ? &properties : nullptr, options);
  if (!WriteFiles(args["--out"], files, &error)) return Error(error);
  if (has("--export-hfst")) {
    const fs::path exportPath = args["--export-hfst"];
    auto [strings, symbols] = ExportAnalysisStrings(entries);
    if (!WriteFiles(exportPath.parent_path(),
                    {{exportPath.filename(), std::move(strings)},
                     {exportPath.filename().string() + ".multichar", std::move(symbols)}},
                    &error)) {
      return Error(error);
    }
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
