// oxdic-build: builds a dictionary file set (.oxdic, .oxidx, .oxrev) from a text source, or a
// synthetic one for benchmarks.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/secrets.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "tools/oxdic-build/dictionary_source.h"
#include "tools/oxdic-build/file_set_writer.h"
#include "tools/oxdic-build/stardict_writer.h"
#include "wordhold/dictionary/blowfish.h"

namespace {

using namespace Ondrix::OxdicBuild;

constexpr size_t kMaxSourceBytes = size_t{256} << 20;
constexpr uint32_t kMaxSyntheticTitles = 10'000'000;
constexpr uint32_t kMaxBuckets = 1u << 28;

constexpr char kUsage[] =
    "usage: oxdic-build SOURCE OUTBASE [--key-hex HEX] [--buckets A] [--stardict DIR]\n"
    "       oxdic-build --synthetic N --seed S --lcid L OUTBASE [--key-hex HEX] [--buckets A]"
    " [--stardict DIR]\n";

struct Options {
  std::string source;
  std::string outBase;
  std::optional<std::string> keyHex;
  uint32_t buckets = 0;
  std::optional<std::string> stardict;
  std::optional<uint32_t> synthetic;
  uint64_t seed = 0;
  LCID lcid = 0;
};

template <typename T>
bool ParseNumber(const std::string& text, T* value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool ParseHexKey(const std::string& hex, std::vector<uint8_t>* key) {
  if (hex.empty() || hex.size() % 2 != 0) return false;
  key->clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    uint8_t byte = 0;
    const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
    if (ec != std::errc() || end != hex.data() + i + 2) return false;
    key->push_back(byte);
  }
  return true;
}

bool Fail(const std::string& message) {
  std::fprintf(stderr, "oxdic-build: %s\n", message.c_str());
  return false;
}

bool ParseArguments(int argc, char** argv, Options* options) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return Fail("missing value after " + arg);
      *out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--key-hex") {
      if (!value(&text)) return false;
      options->keyHex = text;
    } else if (arg == "--buckets") {
      if (!value(&text)) return false;
      if (!ParseNumber(text, &options->buckets) || options->buckets == 0 ||
          options->buckets > kMaxBuckets)
        return Fail("--buckets: a number from 1 to " + std::to_string(kMaxBuckets));
    } else if (arg == "--stardict") {
      if (!value(&text)) return false;
      options->stardict = text;
    } else if (arg == "--synthetic") {
      uint32_t count = 0;
      if (!value(&text)) return false;
      if (!ParseNumber(text, &count) || count == 0 || count > kMaxSyntheticTitles)
        return Fail("--synthetic: a number from 1 to " + std::to_string(kMaxSyntheticTitles));
      options->synthetic = count;
    } else if (arg == "--seed") {
      if (!value(&text) || !ParseNumber(text, &options->seed)) return Fail("--seed: a number");
    } else if (arg == "--lcid") {
      if (!value(&text) || !ParseNumber(text, &options->lcid) ||
          Ondrix::FindLanguage(options->lcid) == nullptr)
        return Fail("--lcid: a known language id");
    } else if (arg.starts_with("--")) {
      return Fail("unknown option " + arg + "\n" + kUsage);
    } else {
      positional.push_back(arg);
    }
  }
  const size_t wanted = options->synthetic ? 1 : 2;
  if (positional.size() != wanted || (options->synthetic && options->lcid == 0)) {
    std::fputs(kUsage, stderr);
    return false;
  }
  if (!options->synthetic) options->source = positional[0];
  options->outBase = positional.back();
  return true;
}

// The key comes from the command line or, like the reader's, from the settings.
bool LoadKey(const Options& options, std::vector<uint8_t>* key) {
  if (options.keyHex) {
    if (!ParseHexKey(*options.keyHex, key)) return Fail("--key-hex: an even number of hex digits");
  } else if (!Ondrix::ReadSecretBytes(Ondrix::kDictionaryFileKey, key)) {
    return Fail("no dictionary file key: pass --key-hex or set the DictionaryFileKey setting");
  }
  if (key->empty() || key->size() > Ondrix::kBlowfishMaxKeyLength)
    return Fail("the dictionary file key must hold 1 to 56 bytes");
  return true;
}

bool Run(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, &options)) return false;
  std::vector<uint8_t> key;
  if (!LoadKey(options, &key)) return false;

  DictionarySource source;
  std::string error;
  if (options.synthetic) {
    source = MakeSyntheticSource(*options.synthetic, options.seed, options.lcid);
  } else {
    std::string text;
    if (!Ondrix::ReadWholeFile(options.source, kMaxSourceBytes, &text, &error))
      return Fail(options.source + ": " + error);
    if (!ParseDictionarySource(text, &source, &error)) return Fail(options.source + ": " + error);
  }

  FileSetBytes bytes;
  if (!BuildFileSet(source, key, options.buckets, &bytes, &error)) return Fail(error);
  if (!WriteFileSet(bytes, options.outBase, &error)) return Fail(error);
  if (options.stardict) {
    const std::string name = std::filesystem::path(options.outBase).filename().string();
    if (!WriteStarDict(source, *options.stardict, name, &error)) return Fail(error);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv) ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "oxdic-build: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "oxdic-build: unexpected failure\n");
  }
  return 1;
}
