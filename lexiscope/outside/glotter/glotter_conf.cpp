#include "lexiscope/outside/glotter/glotter_conf.h"

#include <charconv>

#include "platform/files.h"

namespace Glotter {
namespace {

constexpr size_t kMaxConfBytes = size_t{1} << 20;

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

bool ParseInt(std::string_view text, int32_t* out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

Conf ParseConf(std::string_view text, std::vector<std::string>* problems) {
  Conf conf;
  size_t number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> fields = SplitTabs(line);
    bool good = false;
    if (fields[0] == "language" && fields.size() == 2) {
      good = ParseInt(fields[1], &conf.language);
    } else if (fields[0] == "product-name" && fields.size() == 2) {
      conf.productName = fields[1];
      good = true;
    } else if (fields[0] == "product-type" && fields.size() == 2) {
      conf.productType = fields[1];
      good = true;
    } else if (fields[0] == "config" && fields.size() == 4) {
      int32_t index = 0;
      good = !fields[1].empty() && ParseInt(fields[2], &index);
      if (good) conf.config[{std::string(fields[1]), index}] = fields[3];
    }
    if (!good && problems) problems->push_back("line " + std::to_string(number) + ": malformed");
  }
  return conf;
}

Conf ReadConfFile(const std::string& path) {
  std::string text;
  if (!Ondrix::ReadWholeFile(path, kMaxConfBytes, &text, nullptr)) return {};
  return ParseConf(text, nullptr);
}

}  // namespace Glotter
