#include <cstdio>
#include <string>

#include "platform/dynlib.h"
#include "platform/testing/test_support.h"
#include "vocatree/tests/fake_reader/fake_reader.h"

namespace FakeReader {

HRESULT Register() { return Ondrix::Testing::CallDllRegisterServer(kLibrary); }

FakeReaderState* ResetState() {
  // Loaded once and never unloaded, so that the state outlives every object COM makes.
  static FakeReaderState* const state = [] {
    std::string error;
    Ondrix::SharedLibrary library =
        Ondrix::SharedLibrary::Load((Ondrix::Testing::BinDir() / kLibrary).string(), &error);
    if (!library.IsLoaded()) {
      std::fprintf(stderr, "fake reader: %s\n", error.c_str());
      return static_cast<FakeReaderState*>(nullptr);
    }
    auto* get =
        reinterpret_cast<FakeReaderState* (*)()>(library.Symbol("FakeReader_State", &error));
    library.Release();
    if (!get) std::fprintf(stderr, "fake reader: %s\n", error.c_str());
    return get ? get() : nullptr;
  }();
  if (state) state->Reset();
  return state;
}

std::u16string TitlesReply(const std::vector<std::u16string>& titles) {
  std::u16string reply;
  for (const std::u16string& title : titles) {
    reply += title;
    reply += u'\0';
  }
  reply += u'\0';
  return reply;
}

std::u16string SearchReply(const std::vector<std::pair<int, std::u16string>>& results) {
  std::u16string reply;
  for (const auto& [score, text] : results) {
    if (!reply.empty()) reply += u'\t';
    reply += static_cast<char16_t>(score);
    reply += text;
  }
  return reply;
}

}  // namespace FakeReader
