#include <gtest/gtest.h>

#include "common/secrets.h"
#include "platform/registry.h"
#include "platform/testing/test_support.h"

namespace {

using namespace Ondrix;

void WriteSecret(RegRoot root, std::u16string_view name, DWORD type, std::string_view bytes) {
  RegKey key;
  ASSERT_EQ(RegKey::Create(root, kSecretsKey, &key), ERROR_SUCCESS);
  ASSERT_EQ(key.SetValue(name, type, bytes.data(), bytes.size()), ERROR_SUCCESS);
}

TEST(Secrets, MissingValueIsAnErrorAndLeavesTheOutput) {
  Testing::ScopedRegistry registry;
  std::u16string text = u"unchanged";
  std::vector<uint8_t> bytes = {7};
  EXPECT_FALSE(ReadSecretText(kHandshakeSuffix, &text));
  EXPECT_FALSE(ReadSecretBytes(kDictionaryFileKey, &bytes));
  EXPECT_EQ(text, u"unchanged");
  EXPECT_EQ(bytes, std::vector<uint8_t>{7});
}

TEST(Secrets, MachineValueWinsAndUserValueIsTheFallback) {
  Testing::ScopedRegistry registry;
  WriteSecret(RegRoot::CurrentUser, kLookupHashPrefix, REG_SZ, std::string("u\0s\0r\0\0\0", 8));
  std::u16string text;
  ASSERT_TRUE(ReadSecretText(kLookupHashPrefix, &text));
  EXPECT_EQ(text, u"usr");
  WriteSecret(RegRoot::LocalMachine, kLookupHashPrefix, REG_SZ, std::string("m\0", 2));
  ASSERT_TRUE(ReadSecretText(kLookupHashPrefix, &text));
  EXPECT_EQ(text, u"m");
}

TEST(Secrets, TypesMustMatch) {
  Testing::ScopedRegistry registry;
  WriteSecret(RegRoot::CurrentUser, kDictionaryFileKey, REG_BINARY, std::string("\x01\x00\xff", 3));
  WriteSecret(RegRoot::CurrentUser, kSignedValueSalt, REG_BINARY, "ab");
  std::vector<uint8_t> key;
  ASSERT_TRUE(ReadSecretBytes(kDictionaryFileKey, &key));
  EXPECT_EQ(key, (std::vector<uint8_t>{1, 0, 0xff}));
  std::u16string salt;
  EXPECT_FALSE(ReadSecretText(kSignedValueSalt, &salt));
  EXPECT_FALSE(ReadSecretText(kDictionaryFileKey, &salt));
}

}  // namespace
