// The word-forms engine's text operations: any UTF-16 text, in any language and return
// format, gives an answer without a crash, and every XML document is well-formed.
#include <libxml/parser.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "flexana/tests/test_word_forms.h"
#include "platform/locale.h"

using namespace Ondrix;

namespace {

constexpr LCID kLanguages[] = {1062, 1063, 1049, 1031};
constexpr std::string_view kTag = "n0msn00000000000000000000000";
constexpr size_t kOperations = 8;

// A property table beside the engine, so that its readings join the fuzzed analyses.
std::filesystem::path DataFolder() {
  static const std::filesystem::path folder = [] {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("ondrix-fuzz-wordforms-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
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

bool WellFormed(const std::u16string& xml) {
  const std::string utf8 = Utf16ToUtf8(xml);
  xmlDocPtr doc = xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return false;
  xmlFreeDoc(doc);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t selector = data[0];
  const LCID lcid = kLanguages[selector % std::size(kLanguages)];
  const size_t operation = (selector / std::size(kLanguages)) % kOperations;
  std::u16string text;
  for (size_t i = 1; i + 1 < size; i += 2) {
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }

  Testing::TestWordForms engine;
  engine.SetDataFolder(DataFolder());
  engine.Init(lcid);
  engine.SetReturnFormat(selector & 0x80 ? 0x10 : 0);
  for (const char* word : {"labi", "pēc_tam", "a\"b", "sv.", "x&y"}) {
    engine.AddReading(word, word, kTag);
    engine.AddForm(word, word, kTag);
  }
  engine.AddForm("labi", "lab_i", "r000000000000000000000000000");

  std::u16string out;
  LONG count = 0;
  switch (operation) {
    case 0:
      engine.Analyze(text, &out);
      break;
    case 1:
      engine.Analyze2(text, &out, &count);
      break;
    case 2:
      engine.Synthesize(text, &out);
      break;
    case 3:
      engine.GetAllForms(text, &out);
      break;
    case 4:
      engine.AnalyzeXML(text, &out);
      if (!WellFormed(out)) __builtin_trap();
      break;
    case 5:
      engine.GetAllFormsXML(text, &out);
      if (!WellFormed(out)) __builtin_trap();
      break;
    case 6:
      if (engine.AnalyzeXML2(text, &out) && !WellFormed(out)) __builtin_trap();
      break;
    default:
      if (engine.GetAllFormsXML2(text, &out) && !WellFormed(out)) __builtin_trap();
      break;
  }
  return 0;
}
