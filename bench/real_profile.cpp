#include "bench/real_profile.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "bench/bench_support.h"
#include "common/handshake.h"
#include "common/secrets.h"
#include "platform/locale.h"

namespace Ondrix::Bench::RealProfile {

namespace fs = std::filesystem;

namespace {

constexpr char16_t kSuffix[] = u"3F1C2B7A-95D4-4E0B-8A61-0C2D9E4F7B13";

// The headwords of a StarDict index: each ended by U+0000 and followed by its 8-byte place.
std::vector<std::string> StarDictWords(const fs::path& idx) {
  std::ifstream in(idx, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::string> words;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find('\0', at);
    if (end == std::string::npos) break;
    words.push_back(bytes.substr(at, end - at));
    at = end + 1 + 8;
  }
  return words;
}

}  // namespace

std::string DataFolder() {
  const char* folder = std::getenv("ONDRIX_REAL_DATA");
  return folder ? folder : "";
}

std::vector<uint8_t> FileKey(const std::string& folder) {
  std::ifstream keyFile(folder + "/key.hex");
  std::string hex;
  keyFile >> hex;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

bool SetUp(const std::string& folder, std::vector<SharedLibrary>* libraries) {
  if (folder.empty() || !fs::exists(folder + "/key.hex")) return false;
  WriteFileKey(FileKey(folder), {{kHandshakeSuffix, kSuffix}});
  RegKey profile = CreateProfile(kProfile, kGerman, kEnglish);
  RegKey opposite = CreateProfile(kOpposite, kEnglish, kGerman);
  const auto add = [&](RegKey& key, const Member& member) {
    const std::u16string base = Utf8ToUtf16(folder + "/ours/" + member.name);
    AddDictionary(key, Utf8ToUtf16(member.name), member.reverse ? base + u"*Rev" : base,
                  kMainHandler);
  };
  for (const Member& member : kGermanMembers) add(profile, member);
  for (const Member& member : kOppositeMembers) add(opposite, member);
  libraries->push_back(RegisterBuiltServer("libwordhold.so"));
  libraries->push_back(RegisterBuiltServer("libvocatree.so"));
  return true;
}

std::vector<std::string> GermanHeadwords(const std::string& folder) {
  std::vector<std::string> all;
  for (const auto& file : fs::directory_iterator(folder + "/stardict/de")) {
    if (file.path().extension() != ".idx") continue;
    for (std::string& word : StarDictWords(file.path())) all.push_back(std::move(word));
  }
  return all;
}

}  // namespace Ondrix::Bench::RealProfile
