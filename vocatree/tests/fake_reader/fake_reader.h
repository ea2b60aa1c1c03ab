// Scripted dictionary readers for the profile manager tests: a COM server library with a reader
// that answers what its script for the location says and counts its calls, and a reader that
// refuses every handshake answer.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/com_server.h"

// What a scripted reader bound to one location answers.
struct FakeReaderScript {
  std::u16string description;
  bool initSucceeds = true;
  HRESULT titlesResult = S_OK;
  std::u16string titlesReply;
  HRESULT searchResult = S_OK;
  std::u16string searchReply;
  HRESULT qdicResult = S_OK;
  std::u16string qdicReply;
  // Lookup's result and text by word: a success result comes with its text, a failure
  // without. Words not listed answer S_OK with nothing written.
  std::map<std::u16string, std::pair<HRESULT, std::u16string>> lookups;

  int titlesCalls = 0;
  int searchCalls = 0;
  int qdicCalls = 0;
  int lookupCalls = 0;
};

// One instance per process, shared by every object the library makes.
struct FakeReaderState {
  std::map<std::u16string, FakeReaderScript> scripts;  // by Init location
  int refusingCreations = 0;
  int refusingInits = 0;
  int scriptedInits = 0;
  int setProfileManagerCalls = 0;

  void Reset() { *this = FakeReaderState(); }
};

namespace FakeReader {

inline constexpr const char* kLibrary = "libfake_reader.so";
inline constexpr CLSID kScriptedClsid = {
    0x6A1F0C52, 0x9B3D, 0x4E21, {0x8C, 0x47, 0x15, 0xD2, 0xA9, 0x3E, 0x70, 0xB1}};
inline constexpr CLSID kRefusingClsid = {
    0x2E84B7D9, 0x51C6, 0x4F0A, {0xA3, 0x1B, 0x6C, 0x90, 0xD5, 0x27, 0xE4, 0x38}};
inline constexpr char16_t kScriptedClsidText[] = u"{6A1F0C52-9B3D-4E21-8C47-15D2A93E70B1}";
inline constexpr char16_t kRefusingClsidText[] = u"{2E84B7D9-51C6-4F0A-A31B-6C90D527E438}";

// Registers both classes in the current test registry.
HRESULT Register();
// The shared state, reset; the library stays loaded for the rest of the process.
FakeReaderState* ResetState();

// A reader's title list: each title followed by U+0000, and one more U+0000.
std::u16string TitlesReply(const std::vector<std::u16string>& titles);
// A main reader's search reply: per result its score unit and text, TAB between results.
std::u16string SearchReply(const std::vector<std::pair<int, std::u16string>>& results);

}  // namespace FakeReader
