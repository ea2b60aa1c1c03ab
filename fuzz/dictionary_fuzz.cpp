// Fuzzes the dictionary file-set reader: the input is split into an index file and a data
// file, which are opened and searched, looked up and described.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/scratch_folder.h"
#include "wordhold/dictionary/dictionary.h"

namespace {

// A key of the fuzz seeds only (they are built with --key-hex 0f1e2d3c4b5a69788796a5b4c3d2e1f0).
constexpr uint8_t kFuzzKey[] = {0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A, 0x69, 0x78,
                                0x87, 0x96, 0xA5, 0xB4, 0xC3, 0xD2, 0xE1, 0xF0};

const std::string& Base() {
  static const std::string base =
      (Ondrix::FuzzSupport::MakeScratchFolder("dictionary") / "set").string();
  return base;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Layout: u32 index length, index bytes, data bytes.
  if (size < 4) return 0;
  const size_t indexLength =
      std::min<size_t>(size - 4, data[0] | data[1] << 8 | data[2] << 16 | uint32_t{data[3]} << 24);
  WriteFile(Base() + ".oxidx", data + 4, indexLength);
  WriteFile(Base() + ".oxdic", data + 4 + indexLength, size - 4 - indexLength);

  Ondrix::Dictionary dictionary(kFuzzKey);
  if (!dictionary.Open(Base())) return 0;
  dictionary.ReadDescription();
  std::vector<std::u16string> titles;
  uint32_t position = 0;
  dictionary.FindTitles(u"", 8, 5, &titles, &position);
  for (std::u16string query : {std::u16string(u"a"), std::u16string(u"mā"), std::u16string(u"z")})
    titles.push_back(query);
  for (const std::u16string& title : std::vector<std::u16string>(titles)) {
    std::vector<std::u16string> found;
    dictionary.FindTitles(title, 6, 5, &found, &position);
    dictionary.LookupXml(title);
    // As the main reader looks up: measured, and read only as far as the lookup shows.
    std::vector<Ondrix::EntryCost> costs;
    bool shortened = false;
    if (dictionary.LookupXml(title, &costs, &shortened).size() != costs.size()) __builtin_trap();
    std::vector<Ondrix::IndexRecord> records;
    dictionary.CollectMatches(title, &records);
  }
  const int64_t start = dictionary.TitleAreaStart();
  for (int64_t p : {start - 1, start + 3, (start + dictionary.TitleAreaEnd()) / 2})
    dictionary.ScanTitles(p);
  return 0;
}
