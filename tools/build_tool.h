// What the build tools' programs share: their two failure exits, their messages on standard
// error ("<tool>: <text>", a usage problem followed by the usage), their options (each named
// once, with or without a value), the counts they take and how they read an input file.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>
#include <string>

#include "platform/files.h"

namespace Ondrix::BuildTool {

inline constexpr int kInputError = 1;
inline constexpr int kUsageError = 2;
inline constexpr size_t kMaxInputBytes = size_t{1} << 30;

struct Tool {
  const char* name;
  const char* usage;

  int Usage(const std::string& problem) const {
    std::fprintf(stderr, "%s: %s\n%s", name, problem.c_str(), usage);
    return kUsageError;
  }
  int Error(const std::string& message) const {
    std::fprintf(stderr, "%s: %s\n", name, message.c_str());
    return kInputError;
  }
  // The tool's body; an exception that leaves it is an input error with its message.
  template <class Body>
  int Run(Body&& body) const {
    try {
      return body();
    } catch (const std::exception& e) {
      return Error(e.what());
    } catch (...) {
      return Error("unexpected failure");
    }
  }
};

// The options given, by name; a later one of the same name replaces an earlier.
class Options {
 public:
  // takesValue names every known option and whether a value follows it; the problem with the
  // command line, if any. Cost: O(argc log options).
  std::optional<std::string> Parse(int argc, char** argv,
                                   const std::map<std::string, bool>& takesValue) {
    for (int i = 1; i < argc; ++i) {
      const std::string name = argv[i];
      const auto known = takesValue.find(name);
      if (known == takesValue.end()) return "unknown option " + name;
      if (known->second && i + 1 >= argc) return name + " needs a value";
      values_[name] = known->second ? argv[++i] : "";
    }
    return std::nullopt;
  }
  bool Has(const std::string& name) const { return values_.contains(name); }
  // The option's value, empty when it was not given.
  const std::string& operator[](const std::string& name) const {
    static const std::string kNone;
    const auto it = values_.find(name);
    return it == values_.end() ? kNone : it->second;
  }

 private:
  std::map<std::string, std::string> values_;
};

// A count written in decimal digits only, at most max.
inline bool ParseCount(const std::string& text, unsigned long long max, unsigned long long* value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  *value = std::strtoull(text.c_str(), nullptr, 10);
  return errno == 0 && *value <= max;
}

// The whole of an input file; nothing, with "<path>:0: <reason>" in *error, when it cannot be
// read or is larger than kMaxInputBytes.
inline std::optional<std::string> ReadInput(const std::string& path, std::string* error) {
  std::string bytes, reason;
  if (!ReadWholeFile(path, kMaxInputBytes, &bytes, &reason)) {
    *error = path + ":0: " + reason;
    return std::nullopt;
  }
  return bytes;
}

}  // namespace Ondrix::BuildTool
