// The German profile of the real dictionaries that bench/real/prepare.sh writes into the folder
// ONDRIX_REAL_DATA names, as the benchmarks on it set it up: the file key, the profile
// "1031-1033" (deu-eng, de-en and the reverse of eng-deu) and its opposite "1033-1031"
// (eng-deu and the reverses of the other two) in the current registry, the servers built beside
// the program registered, and the StarDict forms' headwords.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dynlib.h"
#include "platform/wintypes.h"

namespace Ondrix::Bench::RealProfile {

inline constexpr char16_t kProfile[] = u"1031-1033";
inline constexpr char16_t kOpposite[] = u"1033-1031";
inline constexpr LCID kGerman = 1031;
inline constexpr LCID kEnglish = 1033;

// A set of a profile: its file name in ours/ and whether it is read in reverse.
struct Member {
  const char* name;
  bool reverse;
};
inline constexpr Member kGermanMembers[] = {
    {"deu-eng", false}, {"de-en", false}, {"eng-deu", true}};
inline constexpr Member kOppositeMembers[] = {
    {"eng-deu", false}, {"deu-eng", true}, {"de-en", true}};

// ONDRIX_REAL_DATA, or empty.
std::string DataFolder();

// The folder's file key (key.hex).
std::vector<uint8_t> FileKey(const std::string& folder);

// Writes the file key with the handshake suffix, both profiles with their sets and registers
// libwordhold.so and libvocatree.so (kept loaded in *libraries); false, with nothing done, when
// the folder holds no prepared data.
bool SetUp(const std::string& folder, std::vector<SharedLibrary>* libraries);

// Every headword of the StarDict forms of the German profile (stardict/de), in index order.
std::vector<std::string> GermanHeadwords(const std::string& folder);

}  // namespace Ondrix::Bench::RealProfile
