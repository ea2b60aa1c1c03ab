// The binary interface of the outside Russian morphology engine (libmorphrus.so), shared by
// the morphology server and our stand-in. Texts are code page 1251.
#pragma once

#include <cstdint>

#if defined(__GNUC__)
#define MORPHRUS_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define MORPHRUS_EXPORT extern "C"
#endif

#pragma pack(push, 1)
// byte 0: bits 0–5 word class, bit 6 flag; info: the grammatical bits; mark25: 1 or 2, else none.
struct MlmaruGramRecord {
  uint8_t classAndFlag;
  uint8_t unused;
  uint16_t info;
  uint8_t mark25;
};
#pragma pack(pop)
static_assert(sizeof(MlmaruGramRecord) == 5);

struct MlmaruLemmaRecord {
  uint32_t lexemeId;
  const char* lemmaText;            // NUL-terminated, inside the caller's text buffer, or null
  const MlmaruGramRecord* grammar;  // inside the caller's grammar buffer, or null
  int32_t grammarCount;
};

struct IMlmaruApi {
  virtual int Reserved0() = 0;
  virtual int Reserved1() = 0;
  virtual int Reserved2() = 0;
  // The lemmas of the word (> 0), 0 for an unknown word, negative when a given buffer is too
  // small. Absent buffers (null or 0) are not filled.
  virtual int QueryLemmas(const char* word, int wordLength, MlmaruLemmaRecord* lemmas,
                          int lemmaCapacity, char* text, int textSize, MlmaruGramRecord* grammar,
                          int grammarCapacity, unsigned flags) = 0;

 protected:
  ~IMlmaruApi() = default;
};

using MlmaruLoadMbApiFunction = int (*)(IMlmaruApi** api);
using MlmaruBuildFormGiFunction = int16_t (*)(const char* lemma, uint32_t lexemeId, unsigned flags,
                                              uint16_t gramInfo, uint8_t extraMark, char* out,
                                              int outSize);
inline constexpr const char* kMlmaruLoadMbApiName = "mlmaruLoadMbAPI";
inline constexpr const char* kMlmaruBuildFormGiName = "mlmaruBuildFormGI";

MORPHRUS_EXPORT int mlmaruLoadMbAPI(IMlmaruApi** api);
MORPHRUS_EXPORT int16_t mlmaruBuildFormGI(const char* lemma, uint32_t lexemeId, unsigned flags,
                                          uint16_t gramInfo, uint8_t extraMark, char* out,
                                          int outSize);

// A grammar record packed by value into a handle: bits 0–7 byte 0, 8–15 byte 1, 16–31 info,
// 32–39 byte 4. Never an address.
inline uint64_t MlmaruGramRecordHandle(const MlmaruGramRecord& record) {
  return uint64_t{record.classAndFlag} | uint64_t{record.unused} << 8 |
         uint64_t{record.info} << 16 | uint64_t{record.mark25} << 32;
}
