// A scripted stand-in of the morphology server for tests: a COM server library registered as
// "Flexana.Morphology" in test registries, configured and observed through one shared state.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/com_server.h"

// What the fake answers and what it has seen. One instance per process, shared by every
// object the fake library makes.
struct FakeMorphologyState {
  // Init's result argument by language id; languages not listed report 0.
  std::map<LONG, VARIANT_BOOL> initResults;
  // Analyze's result lines and AnalyzeXML2's document by input text; others give "".
  std::map<std::u16string, std::u16string> analyzeLines;
  std::map<std::u16string, std::u16string> wordFormDocuments;
  // Methods (by name, e.g. "Init", "put_ReturnFormat") that answer E_FAIL.
  std::set<std::string> failingMethods;

  int creations = 0;
  int destructions = 0;
  int inits = 0;
  int analyzes = 0;
  int analyzeXml2s = 0;
  std::vector<LONG> initLanguages;
  std::vector<unsigned char> returnFormatPuts;
  int returnFormatGets = 0;

  // The usual table: 1062, 1063 and 1049 have engines, 1033 has none; nothing else.
  void Reset() {
    *this = FakeMorphologyState();
    initResults = {{1062, 1}, {1063, 1}, {1049, 1}, {1033, 0}};
  }
};

namespace FakeMorphology {

inline constexpr const char* kLibrary = "libfake_morphology.so";
// The fake's own class id; "Flexana.Morphology" resolves to it once Register has run.
inline constexpr CLSID kClsid = {
    0xD904BDF7, 0xBD8B, 0x436C, {0x9D, 0xDE, 0x86, 0x67, 0xC2, 0x2D, 0x39, 0x4E}};

// Registers the fake under "Flexana.Morphology" (with CurVer) in the current test registry.
HRESULT Register();
// The fake's shared state, reset to the usual table; the library stays loaded for the rest of
// the process, so COM loads the same instance.
FakeMorphologyState* ResetState();

// One result line: "%s %03u %03u 0000 %.28s\n".
std::u16string ResultLine(std::u16string_view lemma, unsigned start, unsigned end,
                          std::u16string_view tag);

struct Reading {
  std::u16string baseform;
  char16_t pos;
};
// A word-form document as AnalyzeXML2 writes it: one word element per reading.
std::u16string WordFormDocument(LCID lcid, std::u16string_view original,
                                const std::vector<Reading>& readings);

}  // namespace FakeMorphology
