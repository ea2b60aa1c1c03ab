// Shared pieces of the reader tests: Wordhold registered in an isolated registry with the
// handshake suffix stored, readers created only through the registry, and the handshake run
// as the profile manager runs it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/handshake.h"
#include "common/secrets.h"
#include "platform/com_ptr.h"
#include "platform/registry.h"
#include "platform/testing/test_support.h"

namespace ReaderTesting {

// Whether done() holds within a generous time, asked again and again: an open file set is
// checked for changes at most every half second.
template <typename Done>
bool Eventually(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The library, relative to the test program's folder.
#ifndef ONDRIX_WORDHOLD_LIBRARY
#define ONDRIX_WORDHOLD_LIBRARY "libwordhold.so"
#endif

inline constexpr char16_t kSuffix[] = u"0F6C2D4E-93A1-4B7E-8C25-D1E07A3B9F48";

inline void StoreSuffix() {
  Ondrix::Testing::SeedRegistry({Ondrix::Testing::RegistrySeed(
      false, std::u16string(Ondrix::kSecretsKey), Ondrix::kHandshakeSuffix.data(), Ondrix::REG_SZ,
      Ondrix::Testing::SzBytes(kSuffix))});
}

inline void RemoveSuffix() {
  Ondrix::RegKey keys;
  ASSERT_EQ(Ondrix::RegKey::Open(Ondrix::RegRoot::CurrentUser, Ondrix::kSecretsKey,
                                 Ondrix::RegAccess::Write, &keys),
            ERROR_SUCCESS);
  ASSERT_EQ(keys.DeleteValue(Ondrix::kHandshakeSuffix), ERROR_SUCCESS);
}

// A reader of the class, created through the registry; not yet enabled.
inline Ondrix::ComPtr<IDictionaryReader2> Create(const CLSID& clsid) {
  Ondrix::ComPtr<IDictionaryReader2> reader;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDictionaryReader2,
                             reader.PutVoid()),
            S_OK);
  return reader;
}

// A reader that has passed the handshake.
inline Ondrix::ComPtr<IDictionaryReader2> CreateEnabled(const CLSID& clsid) {
  Ondrix::ComPtr<IDictionaryReader2> reader = Create(clsid);
  EXPECT_TRUE(reader && Ondrix::PassHandshake(reader.Get()));
  return reader;
}

// The answer a caller sends to the reader's key.
inline std::u16string AnswerFor(IDictionaryReader2* reader) {
  Ondrix::BStr key;
  EXPECT_EQ(reader->GetSecurityKey(key.Put()), S_OK);
  std::u16string answer;
  EXPECT_TRUE(Ondrix::HandshakeAnswer(key.View(), &answer));
  return answer;
}

// Wordhold registered in a fresh registry, with the suffix stored, on a COM thread.
class RegisteredWordhold : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Ondrix::Testing::CallDllRegisterServer(ONDRIX_WORDHOLD_LIBRARY), S_OK);
    StoreSuffix();
  }

  Ondrix::Testing::ScopedRegistry registry_;
  Ondrix::Testing::ComApartment apartment_;
};

}  // namespace ReaderTesting
