// A grammar library that breaks the host records: it writes one byte past the error buffer.
// gramhost must notice.
#include <cstdint>
#include <cstring>

#include "platform/export.h"

ONDRIX_EXTERN_C int32_t GramVersion(void*) { return 0; }
ONDRIX_EXTERN_C int32_t GramInit(uint16_t* id, void*, void* initInfo) {
  const uint32_t one = 1;
  std::memcpy(initInfo, &one, sizeof one);
  char* name;
  std::memcpy(&name, static_cast<char*>(initInfo) + 8, sizeof name);
  std::memcpy(name, "Main", 5);
  *id = 1;
  return 0;
}
ONDRIX_EXTERN_C int32_t GramTerminate(uint16_t) { return 0; }
ONDRIX_EXTERN_C int32_t GramCheck(uint16_t, uint16_t, void*, const void* input, void* block) {
  uint16_t end, start;
  std::memcpy(&end, input, 2);
  std::memcpy(&start, static_cast<const char*>(input) + 2, 2);
  const uint16_t words[] = {start, static_cast<uint16_t>(end - start), 0, 2, 0, 1, 0};
  std::memcpy(block, words, sizeof words);
  return 1;
}
ONDRIX_EXTERN_C int32_t GramFreeGrb(void*, void*) { return 0; }
ONDRIX_EXTERN_C int32_t GramGetError(void*, void*, void*, uint16_t, void* buffer) {
  std::memset(buffer, 0, 1789);
  return 0;
}
ONDRIX_EXTERN_C int32_t GramIgnoreRule(uint16_t, void*, uint16_t, uint8_t*) { return 0; }
ONDRIX_EXTERN_C int32_t GramOpenMdt(uint16_t, const char*, uint16_t*) { return 0; }
ONDRIX_EXTERN_C int32_t GramIsRuleIgnored(uint16_t, void*, uint16_t) { return 0; }
