// Scratch files for the lexicon fuzzers: a small lexicon built at start, and a per-process
// folder where each input is written to be read back as a file.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/scratch_folder.h"
#include "tools/lexicon-build/lexicon_builder.h"

namespace Ondrix::FuzzSupport {

inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = MakeScratchFolder("lexicon", true);
  return dir;
}

inline std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = (ScratchDir() / name).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

// The lexicon that the fuzzed half is paired with.
inline void WriteSampleLexicon() {
  const std::vector<LexiconBuild::LookupPair> pairs = {{"ab<X>", "ab"},
                                                       {"ab<Y>", "ab"},
                                                       {"a ", "q"},
                                                       {" ", "r"},
                                                       {"v\xC4\x81rds<n>", "v\xC4\x81rdu"}};
  const auto [fst, chr] = LexiconBuild::BuildPairFiles(pairs, {});
  std::ofstream(ScratchDir() / "sample.fst", std::ios::binary) << fst;
  std::ofstream(ScratchDir() / "sample.chr", std::ios::binary) << chr;
}

inline const char* const kSampleWords[] = {"ab", "q", "r", "v\xC4\x81rdu", "  ab", "a"};

}  // namespace Ondrix::FuzzSupport
