// The grammar tests' lexicon: grammar/tests/data/lt-lexicon.tsv compiled once per test
// program into a folder without '_', and scratch registries whose HKLM "LexFile" names it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/testing/test_support.h"

namespace Ondrix::Grammar::Testing {

using Ondrix::Testing::RegistrySeed;
using Ondrix::Testing::ScopedRegistry;
using Ondrix::Testing::TempDir;

inline constexpr char16_t kLexFileKey[] = u"SOFTWARE\\Wow6432Node\\Ondrix\\Morphology\\1063";

class FixtureLexicon {
 public:
  static const FixtureLexicon& Get() {
    static const std::unique_ptr<FixtureLexicon> lexicon(new FixtureLexicon);
    return *lexicon;
  }
  const std::filesystem::path& Folder() const { return dir_.Path(); }
  std::string AnalysisPath() const { return (Folder() / "1063_a.fst").string(); }
  // Empty when the lexicon was built; else why not.
  const std::string& Problem() const { return problem_; }

 private:
  FixtureLexicon() : dir_("gramtest") {
    if (dir_.Path().string().find('_') != std::string::npos) {
      problem_ = "the temporary folder " + dir_.Path().string() +
                 " holds '_', which would derive a wrong lexicon base";
      return;
    }
    std::string output;
    const int rc = Ondrix::Testing::RunProgram(
        "lexicon-build",
        {"--lang", "1063", "--words",
         (Ondrix::Testing::SourceDir() / "grammar/tests/data/lt-lexicon.tsv").string(), "--out",
         dir_.Path().string()},
        &output);
    if (rc != 0) problem_ = "lexicon-build failed: " + output;
  }
  TempDir dir_;
  std::string problem_;
};

// Stores "LexFile" as a REG_SZ (with its terminator) in the current registry.
inline void SetLexFile(const std::string& path) {
  Ondrix::Testing::SeedRegistry({RegistrySeed(true, kLexFileKey, u"LexFile", REG_SZ,
                                              Ondrix::Testing::SzBytes(Utf8ToUtf16(path)))});
}

// A scratch registry naming the fixture lexicon (or another path) for the object's lifetime.
class ScopedLexicon {
 public:
  ScopedLexicon() : ScopedLexicon(FixtureLexicon::Get().AnalysisPath()) {}
  explicit ScopedLexicon(const std::string& path) : registry_("gramreg") {
    EXPECT_EQ(FixtureLexicon::Get().Problem(), "");
    SetLexFile(path);
  }

 private:
  ScopedRegistry registry_;
};

// For a whole test program: a scratch registry whose "LexFile" loads nothing and writes nothing.
class NoLexiconEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    registry_ = std::make_unique<ScopedRegistry>("gramreg");
    SetLexFile("_a.fst");
  }
  void TearDown() override { registry_.reset(); }

 private:
  std::unique_ptr<ScopedRegistry> registry_;
};

}  // namespace Ondrix::Grammar::Testing
