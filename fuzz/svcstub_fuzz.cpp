// Arbitrary bytes through svcstub's readers: as a request head with its query and form, and as
// a routes file. Nothing crashes, and every log line is valid JSON.
#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "tools/svcstub/stub_core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t split = text.find("\r\n\r\n");
  const std::string_view head = text.substr(0, split);
  const std::string_view body =
      split == std::string_view::npos ? std::string_view() : text.substr(split + 4);

  std::string error;
  const auto routes = Svcstub::ParseRoutes(text, &error);
  if (!routes && error.empty()) std::abort();

  if (auto request = Svcstub::ParseRequestHead(head)) {
    const Svcstub::Fields query = Svcstub::ParseFormFields(request->query);
    const Svcstub::Fields form = Svcstub::ParseFormFields(body);
    if (routes) Svcstub::MatchRoute(*routes, *request, form);
    const std::string line = Svcstub::LogLine(*request, query, form);
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    if (!reader->parse(line.data(), line.data() + line.size(), &value, nullptr)) std::abort();
  }
  return 0;
}
