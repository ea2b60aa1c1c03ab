// The reader handshake: the object's key and flag, and the caller's side against objects
// that answer in every way the interface allows.
#include "common/handshake.h"

#include <gtest/gtest.h>

#include "common/com_server.h"
#include "common/secrets.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/testing/test_support.h"

namespace {

using namespace Ondrix;
using Testing::RegistrySeed;

constexpr char16_t kSuffix[] = u"61F992A0-2CC9-40F9-A00A-0D12B9AB6F05";
constexpr char16_t kKnownKey[] = u"{6B29FC40-CA47-1067-B31D-00DD010662DA}";
// MD5 over the UTF-16LE bytes of kKnownKey followed by kSuffix, first 15 bytes, computed
// outside this code base.
constexpr char16_t kKnownAnswer[] = u"d1208318b61b72c347a1b430ff16ec";

void StoreSuffix(std::u16string_view suffix) {
  Testing::SeedRegistry({RegistrySeed(false, std::u16string(kSecretsKey), kHandshakeSuffix.data(),
                                      REG_SZ, Testing::SzBytes(suffix))});
}

class Handshake : public ::testing::Test {
 protected:
  Testing::ScopedRegistry registry_;
};

TEST_F(Handshake, AnswerIsTheDigestOfKeyAndSuffix) {
  std::u16string answer = u"unchanged";
  EXPECT_FALSE(HandshakeAnswer(kKnownKey, &answer));
  EXPECT_EQ(answer, u"unchanged");
  StoreSuffix(kSuffix);
  ASSERT_TRUE(HandshakeAnswer(kKnownKey, &answer));
  EXPECT_EQ(answer, kKnownAnswer);
}

TEST_F(Handshake, EmptySuffixCountsAsMissing) {
  StoreSuffix(u"");
  std::u16string answer;
  EXPECT_FALSE(HandshakeAnswer(kKnownKey, &answer));
}

TEST_F(Handshake, KeysAreBracedGuidsThatDifferAndStay) {
  const ReaderHandshake a, b;
  for (const ReaderHandshake* object : {&a, &b}) {
    const std::u16string& key = object->Key();
    GUID parsed;
    EXPECT_EQ(key.size(), 38u);
    EXPECT_TRUE(ParseGuid(key, &parsed)) << Utf16ToUtf8(key);
    EXPECT_EQ(GuidToString(parsed), key) << "upper-case form";
    BStr handed;
    ASSERT_EQ(object->GetSecurityKey(handed.Put()), S_OK);
    EXPECT_EQ(handed.View(), key);
  }
  EXPECT_NE(a.Key(), b.Key());
  EXPECT_EQ(a.GetSecurityKey(nullptr), E_INVALIDARG);
}

TEST_F(Handshake, NullSuccessIsRefused) {
  ReaderHandshake object;
  EXPECT_EQ(object.Enable(BStr(u"x").Get(), nullptr), E_INVALIDARG);
}

// An object whose key and Enable answer are set by the test; counts Enable calls.
class FakeReader : public ComClass<IDictionaryReader2> {
 public:
  HRESULT keyResult = S_OK;
  bool nullKey = false;
  std::u16string key = kKnownKey;
  HRESULT enableResult = S_OK;
  bool checkAnswer = true;  // otherwise reports enableSuccess whatever the answer
  VARIANT_BOOL enableSuccess = VARIANT_TRUE;
  int enableCalls = 0;

  HRESULT GetSecurityKey(BSTR* out) override {
    *out = nullKey ? nullptr : AllocBstr(key);
    return keyResult;
  }
  HRESULT Enable(BSTR answer, VARIANT_BOOL* success) override {
    ++enableCalls;
    *success = checkAnswer ? (BstrView(answer) == kKnownAnswer ? VARIANT_TRUE : VARIANT_FALSE)
                           : enableSuccess;
    return enableResult;
  }
  HRESULT Init(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT GetDescription(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetTitles(BSTR, LONG, LONG*, BSTR*) override { return E_NOTIMPL; }
  HRESULT Search(BSTR, LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT Lookup(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT LookupQdic(BSTR, LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT SetProfileManager(IUnknown*) override { return E_NOTIMPL; }
};

TEST_F(Handshake, CallerAcceptsOnlyWhatTheObjectAccepts) {
  StoreSuffix(kSuffix);
  struct Row {
    const char* name;
    void (*set)(FakeReader*);
    bool accepted;
    int enableCalls;
  };
  const Row rows[] = {
      {"correct answer accepted", [](FakeReader*) {}, true, 1},
      {"key refused with a failure", [](FakeReader* r) { r->keyResult = E_FAIL; }, false, 0},
      {"null key needs no answer", [](FakeReader* r) { r->nullKey = true; }, true, 0},
      {"empty key needs no answer", [](FakeReader* r) { r->key.clear(); }, true, 0},
      {"answer of another key refused",
       [](FakeReader* r) { r->key = u"{00000000-0000-0000-0000-000000000000}"; }, false, 1},
      {"Enable failing", [](FakeReader* r) { r->enableResult = E_UNEXPECTED; }, false, 1},
      {"success code other than S_OK", [](FakeReader* r) { r->enableResult = S_FALSE; }, true, 1},
      {"VARIANT_FALSE",
       [](FakeReader* r) {
         r->checkAnswer = false;
         r->enableSuccess = VARIANT_FALSE;
       },
       false, 1},
      {"true but not VARIANT_TRUE",
       [](FakeReader* r) {
         r->checkAnswer = false;
         r->enableSuccess = 1;
       },
       false, 1},
  };
  for (const Row& row : rows) {
    ComPtr<FakeReader> fake(new FakeReader);
    row.set(fake.Get());
    EXPECT_EQ(PassHandshake(fake.Get()), row.accepted) << row.name;
    EXPECT_EQ(fake->enableCalls, row.enableCalls) << row.name;
  }
  EXPECT_FALSE(PassHandshake(nullptr));
}

TEST_F(Handshake, WithoutTheSuffixOnlyKeylessObjectsPass) {
  ComPtr<FakeReader> keyed(new FakeReader);
  EXPECT_FALSE(PassHandshake(keyed.Get()));
  EXPECT_EQ(keyed->enableCalls, 0);
  ComPtr<FakeReader> keyless(new FakeReader);
  keyless->key.clear();
  EXPECT_TRUE(PassHandshake(keyless.Get()));

  ReaderHandshake object;
  VARIANT_BOOL success = VARIANT_TRUE;
  EXPECT_EQ(object.Enable(BStr(u"").Get(), &success), S_OK);
  EXPECT_EQ(success, VARIANT_FALSE);
  EXPECT_EQ(object.Enable(nullptr, &success), S_OK);
  EXPECT_EQ(success, VARIANT_FALSE);
  EXPECT_FALSE(object.Enabled());
}

}  // namespace
