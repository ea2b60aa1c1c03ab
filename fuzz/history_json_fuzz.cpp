// Arbitrary words (lone surrogates, U+0000, quotes, backslashes) through the translation
// history: the document always parses and gives the committed words back, each lone
// surrogate as U+FFFD.
#include <json/json.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "lexiscope/engine/translation_history.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The history reads its registry entries when made: keep it off the user's registry.
  static Ondrix::Testing::ScopedRegistry registry("ondrix-fuzz");

  // Words are separated by the unit 0xFFFF.
  std::vector<std::u16string> words(1);
  for (size_t i = 0; i + 1 < size; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0xFFFF) {
      words.emplace_back();
    } else {
      words.back() += unit;
    }
  }

  std::chrono::steady_clock::time_point now{};
  Lexiscope::CTranslationHistory history([&now] { return now; });
  std::vector<std::u16string> expected;
  for (const std::u16string& word : words) {
    history.AddEntry(word, u"1063-1033", u"LT\"EN\\", u"default");
    now += std::chrono::seconds(4);
    if (!expected.empty() && Ondrix::ToLowerText(expected.back()) == Ondrix::ToLowerText(word))
      continue;
    if (expected.size() == Lexiscope::CTranslationHistory::kMaxEntries)
      expected.erase(expected.begin());
    expected.push_back(word);
  }

  const std::string json = Ondrix::Utf16ToUtf8(history.GetJson());
  Json::Value document;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  if (!reader->parse(json.data(), json.data() + json.size(), &document, &errors)) std::abort();
  if (!document.isArray() || document.size() != expected.size()) std::abort();
  for (Json::ArrayIndex i = 0; i < document.size(); ++i) {
    if (document[i]["word"].asString() != Ondrix::Utf16ToUtf8(expected[i])) std::abort();
    if (document[i]["shortProfileString"].asString() != "LT\"EN\\") std::abort();
    if (document[i]["counter"].asString() != std::to_string(i)) std::abort();
  }
  return 0;
}
