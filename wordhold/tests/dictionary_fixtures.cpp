#include "wordhold/tests/dictionary_fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "common/secrets.h"
#include "platform/registry.h"

namespace Ondrix::Testing {

std::vector<uint8_t> RandomKey() {
  std::random_device device;
  std::vector<uint8_t> key(16);
  for (uint8_t& byte : key) byte = static_cast<uint8_t>(device());
  return key;
}

std::string HexOf(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : bytes) {
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 15]);
  }
  return hex;
}

void StoreFileKey(const std::vector<uint8_t>& key) {
  RegKey keys;
  ASSERT_EQ(RegKey::Create(RegRoot::CurrentUser, kSecretsKey, &keys), ERROR_SUCCESS);
  ASSERT_EQ(keys.SetValue(kDictionaryFileKey, REG_BINARY, key.data(), key.size()), ERROR_SUCCESS);
}

std::string BuildSet(const std::filesystem::path& folder, const std::string& name,
                     const std::string& source, const std::vector<uint8_t>& key,
                     const std::vector<std::string>& extra) {
  const std::filesystem::path text = folder / (name + ".txt");
  std::ofstream(text, std::ios::binary) << source;
  const std::string base = (folder / name).string();
  std::vector<std::string> args = {text.string(), base, "--key-hex", HexOf(key)};
  args.insert(args.end(), extra.begin(), extra.end());
  std::string output;
  EXPECT_EQ(RunProgram("oxdic-build", args, &output), 0) << output;
  return base;
}

std::string TitlesSource(const std::vector<std::string>& titles, uint32_t lcid) {
  std::string source = "lcid\t" + std::to_string(lcid) +
                       "\ndescription\t<resource id=\"t\" type=\"main\" order=\"1\"/>\n";
  for (size_t i = 0; i < titles.size(); ++i) {
    const std::string label = "e" + std::to_string(i);
    source += "entry\t" + label + "\t<entry ><n nr=\"1\">" + std::to_string(i) + "</n></entry>\n";
    source += "fwd\t" + titles[i] + "\t" + titles[i] + "\t" + label + "\t1\t0\t" +
              std::to_string(i + 1) + "\t100\t1\n";
  }
  return source;
}

void TruncateFile(const std::filesystem::path& path, uint64_t size) {
  std::filesystem::resize_file(path, size);
}

void PatchU32(const std::filesystem::path& path, uint64_t offset, uint32_t value) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  ASSERT_TRUE(file.is_open()) << path;
  const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8),
                         static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(bytes, 4);
  ASSERT_TRUE(file.good());
}

uint32_t ReadU32At(const std::filesystem::path& path, uint64_t offset) {
  std::ifstream file(path, std::ios::binary);
  unsigned char b[4] = {};
  file.seekg(static_cast<std::streamoff>(offset));
  file.read(reinterpret_cast<char*>(b), 4);
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

std::string NestedEntry(size_t depth, const std::string& text) {
  std::string entry = "<entry>";
  for (size_t i = 1; i < depth; ++i) entry += "<s>";
  entry += text;
  for (size_t i = 1; i < depth; ++i) entry += "</s>";
  return entry + "</entry>";
}

std::string EntryOfElements(size_t elements) {
  std::string entry = "<entry>";
  for (size_t i = 1; i < elements; ++i) entry += "<i/>";
  return entry + "</entry>";
}

std::string EntryOfAttributes(size_t attributes) {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string entry = "<entry><i";
  for (size_t i = 0; i < attributes; ++i) {
    entry += ' ';
    size_t n = i;
    do {
      entry += kLetters[n % kLetters.size()];
      n /= kLetters.size();
    } while (n > 0);
    entry += "=\"\"";
  }
  return entry + "/></entry>";
}

std::string EntryOfBytes(size_t bytes) {
  const std::string open = "<entry>", close = "</entry>";
  return open + std::string(bytes - open.size() - close.size(), 'x') + close;
}

}  // namespace Ondrix::Testing
