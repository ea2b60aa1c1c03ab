// Fuzzes the dictionary builder's source parser and the file-set writer behind it.
#include <cstdint>
#include <string>

#include "tools/oxdic-build/dictionary_source.h"
#include "tools/oxdic-build/file_set_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Ondrix::OxdicBuild::DictionarySource source;
  std::string error;
  if (!Ondrix::OxdicBuild::ParseDictionarySource(
          std::string_view(reinterpret_cast<const char*>(data), size), &source, &error))
    return 0;
  Ondrix::OxdicBuild::FileSetBytes bytes;
  Ondrix::OxdicBuild::BuildFileSet(source, {1, 2, 3, 4}, 0, &bytes, &error);
  return 0;
}
