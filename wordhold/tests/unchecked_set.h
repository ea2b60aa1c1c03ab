// A dictionary file set written in process without the builder's entry check: what an older
// build or another tool may have left, for the readers' tests of broken entries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Ondrix::Testing {

// Builds source into folder/name.* under key; returns folder/name. Fails the test on an error.
std::string BuildUncheckedSet(const std::filesystem::path& folder, const std::string& name,
                              const std::string& source, const std::vector<uint8_t>& key);

}  // namespace Ondrix::Testing
