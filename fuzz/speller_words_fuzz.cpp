// Words of any UTF-16 content, start offset and buffer size through the speller client on
// our tiny dictionaries: checks end in an answer, and suggestions stay inside the buffer and
// are whole, each ended by TAB.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vocatree/speller_client.h"

namespace {

constexpr size_t kMaxWordUnits = 64;  // words of a lookup, not whole texts

CSpellerSession* Session(bool latvian) {
  static std::unique_ptr<CSpellerSession> sessions[2];
  static bool opened = false;
  if (!opened) {
    opened = true;
    for (LCID lcid : {1062u, 1063u}) {
      CSpellerLibrary library;
      library.Load(lcid);
      std::unique_ptr<CSpellerSession>& session = sessions[lcid == 1062 ? 0 : 1];
      session = library.CreateSession();
      if (!session) abort();
      session->Open();
    }
  }
  return sessions[latvian ? 0 : 1].get();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ONDRIX_HUNSPELL_DIR", ONDRIX_SPELLER_FIXTURES, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  CSpellerSession* session = Session(data[0] & 1);
  const size_t start = data[0] >> 1;
  const size_t bufferUnits = data[1];
  data += 2;
  size -= 2;
  std::u16string word(std::min(size / 2, kMaxWordUnits), u'\0');
  for (size_t i = 0; i < word.size(); ++i) {
    word[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  session->Check(word, start);

  // One guard unit past the buffer shows any write beyond it.
  constexpr char16_t kGuard = 0xFDD0;
  std::vector<char16_t> buffer(bufferUnits + 1, kGuard);
  session->Suggest(word, buffer.data(), bufferUnits);
  if (buffer[bufferUnits] != kGuard) abort();
  if (bufferUnits > 0) {
    size_t end = 0;
    while (end < bufferUnits && buffer[end] != u'\0') ++end;
    if (end == bufferUnits) abort();  // not terminated inside the buffer
    if (end > 0 && buffer[end - 1] != u'\t') abort();
  }
  return 0;
}
