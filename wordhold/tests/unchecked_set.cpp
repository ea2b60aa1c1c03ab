#include "wordhold/tests/unchecked_set.h"

#include <gtest/gtest.h>

#include "tools/oxdic-build/dictionary_source.h"
#include "tools/oxdic-build/file_set_writer.h"

namespace Ondrix::Testing {

std::string BuildUncheckedSet(const std::filesystem::path& folder, const std::string& name,
                              const std::string& source, const std::vector<uint8_t>& key) {
  const std::string base = (folder / name).string();
  OxdicBuild::DictionarySource parsed;
  OxdicBuild::FileSetBytes bytes;
  std::string error;
  EXPECT_TRUE(OxdicBuild::ParseDictionarySource(source, &parsed, &error, false) &&
              OxdicBuild::BuildFileSet(parsed, key, 0, &bytes, &error) &&
              OxdicBuild::WriteFileSet(bytes, base, &error))
      << error;
  return base;
}

}  // namespace Ondrix::Testing
