// Fuzzes the text interface of the grammar library: the input holds a range and a mode,
// then the paragraph bytes (code page 1257). The range is walked as a host walks it and
// every error is read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz/scratch_folder.h"
#include "grammar/engine/exports.h"
#include "platform/registry.h"

namespace {

constexpr size_t kHeaderSize = 5;  // u16 start, u16 end, u8 mode
constexpr size_t kMaxParagraph = 65535;
constexpr size_t kErrorBufferSize = 1788;

uint16_t Engine() {
  static uint16_t id = [] {
    // An empty registry of our own: the engine reads the lexicon beside the program.
    const auto registry = Ondrix::FuzzSupport::MakeScratchFolder("grammar");
    setenv("ONDRIX_REGISTRY_DIR", registry.c_str(), 1);
    Ondrix::RegistryCloseStores();
    char name[40];
    unsigned char init[16] = {};
    char* namePointer = name;
    std::memcpy(init + 8, &namePointer, sizeof namePointer);
    uint16_t newId = 0;
    GramInit(&newId, nullptr, init);
    return newId;
  }();
  return id;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderSize) return 0;
  uint16_t start, end;
  std::memcpy(&start, data, 2);
  std::memcpy(&end, data + 2, 2);
  const uint16_t modes[] = {1, 2, 5, 3};
  const uint16_t mode = modes[data[4] % 4];
  // The paragraph gets its own allocation so that any read outside it is caught.
  const std::string paragraph(reinterpret_cast<const char*>(data) + kHeaderSize,
                              std::min(size - kHeaderSize, kMaxParagraph));
  end = static_cast<uint16_t>(std::min<size_t>(end, paragraph.size()));
  start = std::min(start, end);

  unsigned char block[24] = {};
  unsigned char buffer[kErrorBufferSize];
  const char* text = paragraph.data();
  do {
    unsigned char input[16] = {};
    std::memcpy(input, &end, 2);
    std::memcpy(input + 2, &start, 2);
    std::memcpy(input + 8, &text, sizeof text);
    const int32_t rc = GramCheck(Engine(), mode, nullptr, input, block);
    if (rc == 1) {
      uint16_t errors;
      std::memcpy(&errors, block + 10, 2);
      for (uint16_t i = 0; i <= errors; ++i) GramGetError(nullptr, nullptr, block, i, buffer);
      uint8_t ruleByte;
      GramIgnoreRule(Engine(), block, 0, &ruleByte);
      GramIsRuleIgnored(Engine(), block, 0);
      GramCheck(Engine(), 2, nullptr, input, block);
    }
    uint16_t length;
    std::memcpy(&length, block + 2, 2);
    GramFreeGrb(nullptr, block);
    if (rc != 0 && rc != 1) break;
    if (mode == 3 || length == 0) break;
    start = static_cast<uint16_t>(start + length);
  } while (start < end);
  return 0;
}
