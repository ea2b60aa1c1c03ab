// A test that needs a tool or system file a person must install. Run by hand it is skipped
// with the reason; under CTest (ONDRIX_TESTS_STRICT=1, set for every test) or CI it fails
// with it, so that a machine without the tool cannot pass the suite without running the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace Ondrix::Testing {

inline bool StrictTestRun() {
  const char* strict = std::getenv("ONDRIX_TESTS_STRICT");
  const char* ci = std::getenv("CI");
  return (strict && std::string_view(strict) == "1") || (ci && std::string_view(ci) == "true");
}

}  // namespace Ondrix::Testing

// Ends the test: `ONDRIX_MISSING_TOOL("hunspell-lv is not installed");` (the reason may be
// streamed parts: `"no dictionary for " << id`).
#define ONDRIX_MISSING_TOOL(reason)                                      \
  do {                                                                   \
    if (::Ondrix::Testing::StrictTestRun()) {                            \
      FAIL() << reason << " (under CTest a test that cannot run fails)"; \
    } else {                                                             \
      GTEST_SKIP() << reason;                                            \
    }                                                                    \
  } while (0)
