// The word-forms engine's text operations: any UTF-16 text, in any language and return
// format, gives an answer without a crash, and every XML document is well-formed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "flexana/tests/test_word_forms.h"
#include "fuzz/scratch_folder.h"
#include "fuzz/word_forms_operations.h"

using namespace Ondrix;

namespace {

constexpr LCID kLanguages[] = {1062, 1063, 1049, 1031};
constexpr std::string_view kTag = "n0msn00000000000000000000000";
constexpr size_t kOperations = 8;

// A property table beside the engine, so that its readings join the fuzzed analyses.
std::filesystem::path DataFolder() {
  static const std::filesystem::path folder = [] {
    const auto dir = Ondrix::FuzzSupport::MakeScratchFolder("wordforms");
    const std::u16string text = u"\uFEFFzzz zzx n0msn00000000000000000000000 a b c";
    for (const LCID lcid : kLanguages) {
      std::ofstream file(dir / (std::to_string(lcid) + ".txt"), std::ios::binary);
      for (const char16_t unit : text)
        file.put(static_cast<char>(unit & 0xFF)).put(static_cast<char>(unit >> 8));
    }
    return dir;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t selector = data[0];
  const LCID lcid = kLanguages[selector % std::size(kLanguages)];
  const size_t operation = (selector / std::size(kLanguages)) % kOperations;
  const std::u16string text = FuzzSupport::FuzzedText(data, size);

  Testing::TestWordForms engine;
  engine.SetDataFolder(DataFolder());
  engine.Init(lcid);
  engine.SetReturnFormat(selector & 0x80 ? 0x10 : 0);
  for (const char* word : {"labi", "pēc_tam", "a\"b", "sv.", "x&y"}) {
    engine.AddReading(word, word, kTag);
    engine.AddForm(word, word, kTag);
  }
  engine.AddForm("labi", "lab_i", "r000000000000000000000000000");
  FuzzSupport::RunWordFormsOperation(engine, operation, text);
  return 0;
}
