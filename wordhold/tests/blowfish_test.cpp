#include "wordhold/dictionary/blowfish.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "platform/testing/missing_tool.h"
#include "platform/testing/test_support.h"
#include "wordhold/dictionary/dictionary.h"
#include "wordhold/tests/dictionary_fixtures.h"

extern char** environ;

namespace {

using namespace Ondrix;
using namespace Ondrix::Testing;

std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

struct Vector {
  const char* key;
  uint32_t left, right;        // plaintext halves
  uint32_t outLeft, outRight;  // ciphertext halves
};

// Published test vectors of the cipher (big-endian halves, as they are printed).
constexpr Vector kVectors[] = {
    {"0000000000000000", 0x00000000, 0x00000000, 0x4EF99745, 0x6198DD78},
    {"FFFFFFFFFFFFFFFF", 0xFFFFFFFF, 0xFFFFFFFF, 0x51866FD5, 0xB85ECB8A},
    {"3000000000000000", 0x10000000, 0x00000001, 0x7D856F9A, 0x613063F2},
    {"1111111111111111", 0x11111111, 0x11111111, 0x2466DD87, 0x8B963C9D},
    {"0123456789ABCDEF", 0x11111111, 0x11111111, 0x61F9C380, 0x2281B096},
    {"FEDCBA9876543210", 0x01234567, 0x89ABCDEF, 0x0ACEAB0F, 0xC6A0A28D},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", 0xFEDCBA98, 0x76543210, 0x05044B62,
     0xFA52D080},
};

TEST(Blowfish, PublishedVectorsEncipherAndDecipher) {
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(v.key);
    const std::vector<uint8_t> key = FromHex(v.key);
    BlowfishContext ctx;
    ASSERT_TRUE(BlowfishInit(&ctx, key.data(), key.size()));
    uint32_t l = v.left, r = v.right;
    BlowfishEncrypt(&ctx, &l, &r);
    EXPECT_EQ(l, v.outLeft);
    EXPECT_EQ(r, v.outRight);
    BlowfishDecrypt(&ctx, &l, &r);
    EXPECT_EQ(l, v.left);
    EXPECT_EQ(r, v.right);
  }
}

TEST(Blowfish, RefusesKeysOfNoOrTooManyBytes) {
  BlowfishContext ctx;
  const std::vector<uint8_t> key(kBlowfishMaxKeyLength + 1, 7);
  EXPECT_FALSE(BlowfishInit(&ctx, key.data(), 0));
  EXPECT_FALSE(BlowfishInit(&ctx, key.data(), key.size()));
  EXPECT_TRUE(BlowfishInit(&ctx, key.data(), kBlowfishMaxKeyLength));
}

TEST(Blowfish, BlocksUseLittleEndianHalves) {
  const std::vector<uint8_t> key = FromHex("0123456789ABCDEF");
  BlowfishContext ctx;
  ASSERT_TRUE(BlowfishInit(&ctx, key.data(), key.size()));
  // The block 11 11 11 11 11 11 11 11 is symmetric; a block of distinct bytes shows the order.
  std::vector<uint8_t> block = {0x67, 0x45, 0x23, 0x01, 0xEF, 0xCD, 0xAB, 0x89, 0xAA};
  BlowfishEncipherBlocks(ctx, block);
  uint32_t l = 0x01234567, r = 0x89ABCDEF;
  BlowfishEncrypt(&ctx, &l, &r);
  EXPECT_EQ(block[0] | block[1] << 8 | block[2] << 16 | uint32_t(block[3]) << 24, l);
  EXPECT_EQ(block[4] | block[5] << 8 | block[6] << 16 | uint32_t(block[7]) << 24, r);
  EXPECT_EQ(block[8], 0xAA) << "a tail shorter than a block is left alone";
  BlowfishDecipherBlocks(ctx, block);
  EXPECT_EQ(block, (std::vector<uint8_t>{0x67, 0x45, 0x23, 0x01, 0xEF, 0xCD, 0xAB, 0x89, 0xAA}));
}

// Runs a program found on PATH with an argument vector (no shell); its exit status.
int Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> SwapHalves(std::vector<uint8_t> bytes) {
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    std::swap(bytes[i], bytes[i + 3]);
    std::swap(bytes[i + 1], bytes[i + 2]);
  }
  return bytes;
}

// The builder's enciphered entry equals the openssl tool's output on byte-swapped halves:
// this pins the little-endian half order of the file format.
TEST(Blowfish, BuiltEntryMatchesTheOpensslToolWithSwappedHalves) {
  TempDir dir;
  const std::vector<uint8_t> key = RandomKey();
  const std::string xml = "<entry ><title>māja</title><transl nr=\"1\">house</transl></entry>";
  const std::string base = BuildSet(
      dir.Path(), "one",
      "lcid\t1062\ndescription\t<d/>\nentry\tm\t" + xml + "\nfwd\tmāja\tmāja\tm\t1\t0\t1\t100\t1\n",
      key);
  const std::string data = ReadFileBytes(base + ".oxdic");
  const uint32_t n = ReadU32At(base + ".oxdic", 8);
  const uint64_t at = 12 + n;
  const uint32_t m = ReadU32At(base + ".oxdic", at);
  ASSERT_EQ(m % 8, 0u);
  ASSERT_GE(m, xml.size());
  const std::vector<uint8_t> stored(data.begin() + at + 4, data.begin() + at + 4 + m);

  std::vector<uint8_t> plain(xml.begin(), xml.end());
  plain.resize(m, 0);
  const std::vector<uint8_t> swapped = SwapHalves(plain);
  const std::filesystem::path in = dir.Path() / "plain.bin", out = dir.Path() / "cipher.bin";
  std::ofstream(in, std::ios::binary)
      .write(reinterpret_cast<const char*>(swapped.data()), swapped.size());
  const int status =
      Spawn({"openssl", "enc", "-bf-ecb", "-nopad", "-K", HexOf(key), "-in", in.string(), "-out",
             out.string(), "-provider", "legacy", "-provider", "default"});
  if (status != 0)
    ONDRIX_MISSING_TOOL("the openssl tool with its legacy provider is not available");
  const std::string oracle = ReadFileBytes(out);
  EXPECT_EQ(SwapHalves(std::vector<uint8_t>(oracle.begin(), oracle.end())), stored);

  Dictionary dictionary(key);
  ASSERT_TRUE(dictionary.Open(base));
  EXPECT_EQ(dictionary.ReadEntry(static_cast<uint32_t>(at)), plain);
}

}  // namespace
