// The stand-in switcher's answers: "glotter.conf" beside the library, or the file named by
// ONDRIX_GLOTTER_CONF.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Glotter {

// One TAB-separated entry a line; "#" starts a comment line:
//   language<TAB>1062
//   product-name<TAB>text        product-type<TAB>text
//   config<TAB>KEY<TAB>index<TAB>value
struct Conf {
  int32_t language = 0;
  std::string productName;
  std::string productType;
  std::map<std::pair<std::string, int32_t>, std::string> config;
};

// Unknown or malformed lines are skipped and described in *problems (may be null).
Conf ParseConf(std::string_view text, std::vector<std::string>* problems);

// Reads the file; an empty Conf when it cannot be read. Files over 1 MiB are refused.
Conf ReadConfFile(const std::string& path);

}  // namespace Glotter
