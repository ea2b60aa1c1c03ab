// The handshake of the two readers that hand out keys, created through the registry: which
// answers enable them, and what happens without the suffix setting.
#include <gtest/gtest.h>

#include <string>

#include "platform/locale.h"
#include "wordhold/tests/reader_fixture.h"

namespace {

using namespace ReaderTesting;
using Ondrix::BStr;
using Ondrix::ComPtr;

struct ReaderClass {
  const char* name;
  const CLSID* clsid;
};
const ReaderClass kReaders[] = {
    {"main", &CLSID_OXDictionaryDataHandlerMain},
    {"web", &CLSID_OXDictionaryDataHandlerWeb},
};

std::u16string Upper(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return text;
}

class ReaderHandshake : public RegisteredWordhold {
 protected:
  static VARIANT_BOOL Enable(IDictionaryReader2* reader, BSTR answer) {
    VARIANT_BOOL success = VARIANT_TRUE;
    EXPECT_EQ(reader->Enable(answer, &success), S_OK);
    return success;
  }
};

TEST_F(ReaderHandshake, OnlyTheExactAnswerEnables) {
  for (const ReaderClass& cls : kReaders) {
    const std::u16string otherAnswer = AnswerFor(Create(*cls.clsid).Get());
    struct Row {
      const char* name;
      std::u16string (*make)(const std::u16string& right, const std::u16string& other);
      bool isNull;
      VARIANT_BOOL expected;
    };
    const Row rows[] = {
        {"correct", [](const auto& right, const auto&) { return right; }, false, VARIANT_TRUE},
        {"upper case", [](const auto& right, const auto&) { return Upper(right); }, false,
         VARIANT_FALSE},
        {"extra characters", [](const auto& right, const auto&) { return right + u"0"; }, false,
         VARIANT_FALSE},
        {"one character short",
         [](const auto& right, const auto&) { return right.substr(0, right.size() - 1); }, false,
         VARIANT_FALSE},
        {"another object's answer", [](const auto&, const auto& other) { return other; }, false,
         VARIANT_FALSE},
        {"empty", [](const auto&, const auto&) { return std::u16string(); }, false, VARIANT_FALSE},
        {"null", [](const auto&, const auto&) { return std::u16string(); }, true, VARIANT_FALSE},
        {"ends at U+0000",
         [](const auto& right, const auto&) { return right + std::u16string(u"\0x", 2); }, false,
         VARIANT_TRUE},
    };
    for (const Row& row : rows) {
      const auto reader = Create(*cls.clsid);
      const std::u16string right = AnswerFor(reader.Get());
      ASSERT_EQ(right.size(), 30u);
      const BStr answer(row.make(right, otherAnswer));
      EXPECT_EQ(Enable(reader.Get(), row.isNull ? nullptr : answer.Get()), row.expected)
          << cls.name << ": " << row.name;
    }
  }
}

TEST_F(ReaderHandshake, KeysAreBracedAndDiffer) {
  for (const ReaderClass& cls : kReaders) {
    const auto a = Create(*cls.clsid);
    const auto b = Create(*cls.clsid);
    BStr keyA, keyB, again;
    ASSERT_EQ(a->GetSecurityKey(keyA.Put()), S_OK);
    ASSERT_EQ(b->GetSecurityKey(keyB.Put()), S_OK);
    ASSERT_EQ(a->GetSecurityKey(again.Put()), S_OK);
    for (const BStr* key : {&keyA, &keyB}) {
      EXPECT_EQ(key->Length(), 38u) << cls.name;
      EXPECT_EQ(key->View().front(), u'{') << cls.name;
      EXPECT_EQ(key->View().back(), u'}') << cls.name;
    }
    EXPECT_NE(keyA.View(), keyB.View()) << cls.name;
    EXPECT_EQ(keyA.View(), again.View()) << cls.name;
  }
}

TEST_F(ReaderHandshake, WrongAnswerLaterKeepsTheReaderEnabled) {
  const auto reader = Create(CLSID_OXDictionaryDataHandlerMain);
  const std::u16string right = AnswerFor(reader.Get());
  EXPECT_EQ(Enable(reader.Get(), BStr(right).Get()), VARIANT_TRUE);
  EXPECT_EQ(Enable(reader.Get(), BStr(u"wrong").Get()), VARIANT_FALSE);
  // Still enabled: the protected Lookup now checks its arguments instead of answering S_OK.
  EXPECT_EQ(reader->Lookup(nullptr, nullptr), E_POINTER);
}

TEST_F(ReaderHandshake, WithoutTheSuffixEveryAnswerIsRefused) {
  for (const ReaderClass& cls : kReaders) {
    const auto reader = Create(*cls.clsid);
    const std::u16string right = AnswerFor(reader.Get());
    RemoveSuffix();
    EXPECT_EQ(Enable(reader.Get(), BStr(right).Get()), VARIANT_FALSE) << cls.name;
    EXPECT_EQ(Enable(reader.Get(), BStr(u"").Get()), VARIANT_FALSE) << cls.name;
    EXPECT_EQ(Enable(reader.Get(), nullptr), VARIANT_FALSE) << cls.name;
    EXPECT_FALSE(Ondrix::PassHandshake(reader.Get())) << cls.name;
    StoreSuffix();
    EXPECT_TRUE(Ondrix::PassHandshake(reader.Get())) << cls.name;
  }
}

TEST_F(ReaderHandshake, UserCsvReaderNeedsNoAnswer) {
  const auto reader = Create(CLSID_OXDictionaryDataHandlerUserCSV);
  BStr key;
  ASSERT_EQ(reader->GetSecurityKey(key.Put()), S_OK);
  EXPECT_TRUE(key.Empty());
  RemoveSuffix();
  EXPECT_TRUE(Ondrix::PassHandshake(reader.Get()));
}

}  // namespace
