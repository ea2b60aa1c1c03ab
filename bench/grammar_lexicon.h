// A generated Lithuanian-shaped lexicon for the grammar benchmarks, built once per run in a
// scratch folder, and a scratch registry whose HKLM "LexFile" names it.
// ONDRIX_BENCH_FORMS sets the size of the list (default 200000).
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/locale.h"
#include "tools/lexicon-build/lexicon_builder.h"

namespace Ondrix::Bench {

struct GrammarLexicon {
  static constexpr size_t kDefaultForms = 200000;
  static constexpr uint32_t kSeed = 1063;

  ScratchFolder scratch{"ondrix-grammar-bench"};
  ScratchRegistry registry{"ondrix-grammar-bench-registry"};
  std::vector<LexiconBuild::WordEntry> entries;

  GrammarLexicon() {
    const char* forms = std::getenv("ONDRIX_BENCH_FORMS");
    entries = LexiconBuild::GenerateEntries(
        forms ? std::strtoul(forms, nullptr, 10) : kDefaultForms, kSeed);
    std::string error;
    if (!LexiconBuild::WriteFiles(
            scratch.Path(), LexiconBuild::BuildWordListFiles(1063, entries, nullptr, {}), &error)) {
      Fail("generated lexicon: " + error);
    }
    RegKey key;
    if (RegKey::Create(RegRoot::LocalMachine, u"SOFTWARE\\Wow6432Node\\Ondrix\\Morphology\\1063",
                       &key) != ERROR_SUCCESS ||
        key.SetString(u"LexFile", Utf8ToUtf16((scratch.Path() / "1063_a.fst").string())) !=
            ERROR_SUCCESS) {
      Fail("registry: " + RegistryLastErrorText());
    }
  }
};

}  // namespace Ondrix::Bench
