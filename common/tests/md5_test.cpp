#include "common/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace Ondrix {
namespace {

std::string HexOf(const unsigned char digest[16]) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    out += kDigits[digest[i] >> 4];
    out += kDigits[digest[i] & 0xF];
  }
  return out;
}

// Feeds the input in pieces of `step` bytes, so that buffering across blocks is exercised.
std::string DigestInSteps(const std::string& input, size_t step) {
  MD5_CTX context;
  MD5Init(&context);
  for (size_t i = 0; i < input.size(); i += step) {
    const size_t n = std::min(step, input.size() - i);
    MD5Update(&context, reinterpret_cast<const unsigned char*>(input.data() + i), n);
  }
  unsigned char digest[16];
  MD5Final(digest, &context);
  return HexOf(digest);
}

TEST(MD5, ReferenceSuite) {
  const std::pair<std::string, const char*> rows[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [input, expected] : rows) {
    SCOPED_TRACE("input \"" + input + "\"");
    for (size_t step : {size_t{1}, size_t{7}, size_t{63}, size_t{64}, size_t{1000}}) {
      EXPECT_EQ(DigestInSteps(input, step), expected) << "step " << step;
    }
  }
}

TEST(MD5, PaddingBoundariesAndLongInput) {
  // Lengths around the 56-byte point where the length field no longer fits the last block.
  for (size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u}) {
    const std::string input(length, 'q');
    EXPECT_EQ(DigestInSteps(input, 1), DigestInSteps(input, length)) << length;
  }
  EXPECT_EQ(DigestInSteps("a" + std::string(999999, 'a'), 4096),
            "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(MD5HexOfString, ThirtyDigitStoredForm) {
  const std::pair<std::u16string, std::u16string> rows[] = {
      {u"abc", u"ce1473cf80c6b3fda8e3dfc006adc3"},  // bytes 61 00 62 00 63 00
      {u"", u"d41d8cd98f00b204e9800998ecf842"},
      {u"Žalias", u"e3dcab0a96e9b83b05e7c5df306629"},  // high bytes of the units count
  };
  for (const auto& [input, expected] : rows) {
    std::u16string out = u"stale";
    EXPECT_TRUE(MD5HexOfString(input, &out));
    EXPECT_EQ(out, expected);
    EXPECT_EQ(out.size(), 30u);
  }
}

TEST(MD5HexOfBytes, WritesOnlyWhatFitsTheRoom) {
  const std::u16string full = u"ce1473cf80c6b3fda8e3dfc006adc315";
  constexpr char16_t kUntouched = u'#';
  struct Row {
    size_t room;
    size_t digits;  // hex digits written, each pair followed by a NUL
  };
  const Row rows[] = {{34, 32}, {33, 32}, {32, 30}, {4, 2}, {3, 2}, {2, 0}, {0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE("room " + std::to_string(row.room));
    char16_t buffer[40];
    std::fill(std::begin(buffer), std::end(buffer), kUntouched);
    EXPECT_TRUE(MD5HexOfBytes(u"abc", 3, buffer, row.room));
    EXPECT_EQ(std::u16string(buffer, row.digits), full.substr(0, row.digits));
    const size_t firstUntouched = row.digits == 0 ? 0 : row.digits + 1;
    if (row.digits > 0) {
      EXPECT_EQ(buffer[row.digits], u'\0');
    }
    for (size_t i = firstUntouched; i < std::size(buffer); ++i) {
      EXPECT_EQ(buffer[i], kUntouched) << "unit " << i;
    }
  }
}

TEST(MD5HexForLocale, DigestOfCodePageBytes) {
  struct Row {
    LCID lcid;
    std::u16string text;
    const char* expected;
  };
  const Row rows[] = {
      {1063, u"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {1063, u"kaķis", "607c5622d8b7c008229f62f67abe91ce"},  // 6b 61 ed 69 73
      {1049, u"мир", "c45edc8edd7bba63f86769347b230120"},    // windows-1251
      {4242, u"café", "961f50f6282239d09e48f812c1ca7276"},   // unknown: windows-1252
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lcid);
    char out[33];
    ASSERT_TRUE(MD5HexForLocale(row.lcid, row.text.data(), row.text.size(), out));
    EXPECT_STREQ(out, row.expected);
    EXPECT_EQ(MD5HexForLocale(row.lcid, row.text), std::optional<std::string>(row.expected));
    for (char c : std::string(out)) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  }
}

TEST(MD5HexForLocale, CountedLengthAndEmptyText) {
  char out[33] = "untouched";
  EXPECT_FALSE(MD5HexForLocale(1063, u"", 0, out));
  EXPECT_STREQ(out, "untouched");
  EXPECT_EQ(MD5HexForLocale(1063, std::u16string_view()), std::nullopt);
  // Exactly `length` characters count, not up to a terminator.
  ASSERT_TRUE(MD5HexForLocale(1063, u"abcdef", 3, out));
  EXPECT_STREQ(out, "900150983cd24fb0d6963f7d28e17f72");
  char latin[33];
  ASSERT_TRUE(MD5HexLatin(u"kaķis", 5, latin));
  EXPECT_STREQ(latin, "607c5622d8b7c008229f62f67abe91ce");
}

}  // namespace
}  // namespace Ondrix
