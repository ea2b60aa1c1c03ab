// A scripted stand-in of the outside Russian engine for the fuzzer: its answers to QueryLemmas
// and mlmaruBuildFormGI (counts, text and grammar references, buffer contents) come from the
// fuzz input, so that the server's checks of those answers meet hostile values.
#include <cstdint>
#include <cstring>
#include <vector>

#include "flexana/outside/morphrus_api.h"

namespace {

std::vector<uint8_t> script;
size_t position = 0;

template <typename T>
T Next() {
  T value{};
  for (size_t i = 0; i < sizeof(T); ++i) {
    const uint8_t byte = position < script.size() ? script[position++] : 0;
    value = static_cast<T>(value | static_cast<T>(static_cast<uint64_t>(byte) << (8 * i)));
  }
  return value;
}

template <typename T>
const T* Offset(const T* base, int16_t elements) {
  return reinterpret_cast<const T*>(reinterpret_cast<uintptr_t>(base) +
                                    static_cast<intptr_t>(elements) * sizeof(T));
}

struct Api final : IMlmaruApi {
  int Reserved0() override { return -1; }
  int Reserved1() override { return -1; }
  int Reserved2() override { return -1; }
  int QueryLemmas(const char*, int, MlmaruLemmaRecord* lemmas, int lemmaCapacity, char* text,
                  int textSize, MlmaruGramRecord* grammar, int grammarCapacity, unsigned) override {
    const int answer = Next<int8_t>();
    if (answer <= 0) return answer;
    for (int k = 0; k < lemmaCapacity && k < answer && lemmas; ++k) {
      lemmas[k].lexemeId = Next<uint32_t>();
      lemmas[k].lemmaText =
          text ? Offset(static_cast<const char*>(text), Next<int16_t>()) : nullptr;
      const int16_t grammarAt = Next<int16_t>();
      lemmas[k].grammar =
          grammar && grammarAt != -1 ? Offset<MlmaruGramRecord>(grammar, grammarAt) : nullptr;
      lemmas[k].grammarCount = Next<int8_t>();
    }
    for (int i = 0; text && i < textSize; ++i) text[i] = static_cast<char>(Next<uint8_t>());
    for (int i = 0; grammar && i < grammarCapacity; ++i) {
      grammar[i] = MlmaruGramRecord{Next<uint8_t>(), 0, Next<uint16_t>(), Next<uint8_t>()};
    }
    return answer;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void FuzzSetScript(const uint8_t* data,
                                                                     size_t size) {
  script.assign(data, data + size);
  position = 0;
}

MORPHRUS_EXPORT int mlmaruLoadMbAPI(IMlmaruApi** api) {
  static Api instance;
  *api = &instance;
  return 0;
}

MORPHRUS_EXPORT int16_t mlmaruBuildFormGI(const char*, uint32_t, unsigned, uint16_t, uint8_t,
                                          char* out, int outSize) {
  const int16_t answer = Next<int16_t>();
  for (int i = 0; out && i < outSize; ++i) out[i] = static_cast<char>(Next<uint8_t>() % 4 + 0xE0);
  if (out && outSize > 0) out[outSize - 1] = Next<uint8_t>() & 1 ? '\0' : out[outSize - 1];
  return answer;
}
