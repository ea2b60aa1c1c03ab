// The Russian engine over a scripted outside engine: whatever counts, references and buffer
// contents the outside engine answers, analysis, synthesis, form lists and base forms stay
// inside their buffers.
#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "flexana/russian_word_forms.h"
#include "fuzz/scratch_folder.h"
#include "platform/paths.h"

using namespace Ondrix;

namespace {

std::filesystem::path folder;
void (*setScript)(const uint8_t*, size_t) = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = Ondrix::FuzzSupport::MakeScratchFolder("russian");
  std::filesystem::copy_file(ProgramFolder() / "libmorphrus_script.so", folder / "libmorphrus.so",
                             std::filesystem::copy_options::overwrite_existing);
  void* library = dlopen((folder / "libmorphrus.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library) {
    setScript = reinterpret_cast<void (*)(const uint8_t*, size_t)>(dlsym(library, "FuzzSetScript"));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!setScript) return 0;
  setScript(data, size);
  CRussianWordForms engine(folder);
  if (engine.Init(1049) != 1) return 0;
  engine.SetReturnFormat(16);
  std::u16string out;
  engine.Analyze(u"дом стали", &out);
  engine.Synthesize(u"дом n0msg00000000000000000000nl0", &out);
  engine.GetAllForms(u"дом n", &out);
  engine.NormalformsForWord(u"стали", &out);
  return 0;
}
