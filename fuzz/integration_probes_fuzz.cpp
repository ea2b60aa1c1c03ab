// The integration's readers of outside data: the PE-header check over arbitrary file bytes
// (in memory and from a file, which must agree) and the Internet Explorer version parse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "lexiscope/engine/integration.h"
#include "platform/testing/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Ondrix::Testing::TempDir dir("ondrix-fuzz");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const int bits = Lexiscope::ExecutableBitnessOfBytes(bytes);
  if (bits != 32 && bits != 64) std::abort();
  const std::string path = (dir.Path() / "winword.exe").string();
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  if (Lexiscope::ExecutableBitness(path) != bits) std::abort();

  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2)
    text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  int major = -1;
  int minor = -1;
  const bool parsed = Lexiscope::ParseIEVersion(text, &major, &minor);
  if (parsed != (text.find(u'.') != std::u16string::npos)) std::abort();
  // Without a second "." the minor version is 0.
  if (parsed && text.find(u'.', text.find(u'.') + 1) == std::u16string::npos && minor != 0)
    std::abort();
  return 0;
}
