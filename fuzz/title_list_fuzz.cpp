// A title-list cache file of any content, read by both readers (the current format, from memory
// and mapped from a file, and the first format); then the same bytes as the payload of a file
// sealed with the right header and checksum, so that offsets of any value reach the reader.
// Each list found answers one autocomplete: never a read beyond the file, and the answer is a
// title of the list.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "lexiscope/engine/title_list.h"

namespace {

constexpr char kKey[] = "fuzz-key";

// One file per process, removed at exit.
const std::filesystem::path& CacheFile() {
  static const struct File {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("title-list-fuzz-" + std::to_string(getpid()));
    ~File() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  } file;
  return file.path;
}

void Check(const Lexiscope::CAutocompleteData* list) {
  if (list->Count() < 0 || list->DefaultIndex() < 0 ||
      (list->Count() > 0 && list->DefaultIndex() >= list->Count()))
    std::abort();
  int32_t index = 0;
  std::u16string result;
  bool found = false;
  Lexiscope::Autocomplete(list, Lexiscope::BuiltInAlphabet(1062), 1062, u"sā", 2, &index, &result,
                          &found);
  if (list->Count() > 0 && (index < 0 || index >= list->Count() || result != list->Titles()[index]))
    std::abort();
}

void PutU32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>(v >> (8 * i)));
}

// The bytes as a payload: the first byte a title count, the offsets and the text after it; the
// first and last offsets and the closing unit made what the reader checks, the rest as given.
std::string Sealed(std::string_view bytes) {
  if (bytes.empty()) return {};
  const uint32_t count = static_cast<unsigned char>(bytes[0]);
  bytes.remove_prefix(1);
  const size_t offsetBytes = (size_t{count} + 1) * 4;
  if (bytes.size() < offsetBytes + 2) return {};
  std::string payload(bytes.substr(0, offsetBytes + (bytes.size() - offsetBytes) / 2 * 2));
  const auto units = static_cast<uint32_t>((payload.size() - offsetBytes) / 2);
  payload.replace(0, 4, std::string(4, '\0'));
  std::string last;
  PutU32(&last, units - 1);
  payload.replace(count * 4, 4, last);
  payload.replace(payload.size() - 2, 2, std::string(2, '\0'));
  for (size_t i = 0; i < payload.size(); ++i)
    payload[i] = static_cast<char>(static_cast<uint8_t>(payload[i]) ^
                                   static_cast<uint8_t>(0x5A ^ (i * 167) ^ (i >> 8) ^ (i >> 16)));
  std::string file = "OXTL";
  PutU32(&file, 2);
  PutU32(&file, sizeof kKey - 1);
  file += kKey;
  PutU32(&file, count);
  PutU32(&file, units);
  const uint64_t checksum = Lexiscope::TitleListCacheChecksum(payload);
  PutU32(&file, static_cast<uint32_t>(checksum));
  PutU32(&file, static_cast<uint32_t>(checksum >> 32));
  file.append((8 - file.size() % 8) % 8, '\0');
  return file + payload;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(CacheFile(), std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());

  const auto inMemory =
      Lexiscope::CAutocompleteData::FromCacheBytes(std::string(bytes), kKey, u'a', 1062);
  const auto mapped = Lexiscope::CAutocompleteData::MapCacheFile(CacheFile(), kKey, u'a', 1062);
  if (static_cast<bool>(inMemory) != static_cast<bool>(mapped)) std::abort();
  if (inMemory) {
    if (inMemory->Count() != mapped->Count()) std::abort();
    for (int32_t i = 0; i < inMemory->Count(); ++i)
      if (inMemory->Titles()[i] != mapped->Titles()[i]) std::abort();
    Check(mapped.get());
  }

  std::u16string titles;
  const bool decoded = Lexiscope::DecodeTitleListCache(bytes, kKey, &titles);
  std::u16string read;
  if (Lexiscope::ReadTitleListCache(CacheFile(), kKey, &read) != decoded ||
      (decoded && read != titles))
    std::abort();
  if (!decoded) {
    titles.assign(size / 2, u'\0');
    for (size_t i = 0; i < titles.size(); ++i)
      titles[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  // An exact-size copy lets the sanitizer see any read past the end.
  auto* copy = new char16_t[titles.size() + 1];
  std::copy(titles.begin(), titles.end(), copy);
  Check(Lexiscope::CAutocompleteData::Build(u'a', 1062, copy, titles.size() * 2).get());
  delete[] copy;

  // Sealed: only the payload's own checks stand between it and the reader.
  const std::string sealed = Sealed(bytes);
  if (const auto list = Lexiscope::CAutocompleteData::FromCacheBytes(sealed, kKey, u'a', 1062))
    Check(list.get());
  return 0;
}
