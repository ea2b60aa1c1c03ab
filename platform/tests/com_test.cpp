#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/com.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/testing/test_support.h"

namespace {

using Ondrix::BStr;

uint32_t PrefixOf(BSTR b) {
  uint32_t n;
  std::memcpy(&n, reinterpret_cast<const char*>(b) - 4, 4);
  return n;
}

TEST(Bstr, KeepsWindowsLayoutAndEmbeddedNul) {
  const char16_t text[] = {u'a', 0, u'b'};
  BSTR b = SysAllocStringLen(text, 3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(PrefixOf(b), 6u);  // byte count, not character count
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(SysStringByteLen(b), 6u);
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(b[3], 0);  // terminator after the characters
  SysFreeString(b);
}

TEST(Bstr, NullIsEmptyAndLengthWithoutSourceIsZeroFilled) {
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  BSTR b = SysAllocStringLen(nullptr, 4);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 4u);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(b[i], 0);
  SysFreeString(b);
  BSTR odd = SysAllocStringByteLen("abc", 3);
  EXPECT_EQ(SysStringByteLen(odd), 3u);
  EXPECT_EQ(SysStringLen(odd), 1u);
  SysFreeString(odd);
}

TEST(Bstr, TextStopsAtTheFirstNul) {
  const char16_t text[] = {u'a', u'b', 0, u'c'};
  Ondrix::BStr b(std::u16string_view(text, 4));
  EXPECT_EQ(Ondrix::BstrView(b.Get()).size(), 4u);
  EXPECT_EQ(Ondrix::BstrText(b.Get()), u"ab");
  EXPECT_EQ(Ondrix::BstrText(nullptr), u"");
  EXPECT_EQ(Ondrix::BstrText(Ondrix::BStr(u"xyz").Get()), u"xyz");
}

TEST(Bstr, RefusesLengthsBeyondThePrefix) {
  EXPECT_EQ(SysAllocStringLen(u"x", 0x7FFFFFFF), nullptr);
}

TEST(Guid, FormatsBracedUpperCase) {
  const GUID g = {0x790EC6C4, 0x2820, 0x455A, {0xBA, 0x96, 0xE4, 0x2D, 0x0E, 0xC9, 0x0E, 0xCE}};
  EXPECT_EQ(Ondrix::GuidToString(g), u"{790EC6C4-2820-455A-BA96-E42D0EC90ECE}");
  OLECHAR small[38];
  EXPECT_EQ(StringFromGUID2(g, small, 38), 0);  // no room for the terminator
  OLECHAR buf[39];
  EXPECT_EQ(StringFromGUID2(g, buf, 39), 39);
}

TEST(Guid, ParsesOnlyTheBracedForm) {
  struct Case {
    const char16_t* text;
    bool ok;
  };
  const Case cases[] = {
      {u"{790EC6C4-2820-455A-BA96-E42D0EC90ECE}", true},
      {u"{790ec6c4-2820-455a-ba96-e42d0ec90ece}", true},
      {u"790EC6C4-2820-455A-BA96-E42D0EC90ECE", false},
      {u"{790EC6C4-2820-455A-BA96-E42D0EC90ECE", false},
      {u"{790EC6C4-2820-455A-BA96-E42D0EC90ECE}x", false},
      {u"{790EC6C4+2820-455A-BA96-E42D0EC90ECE}", false},
      {u"{790EC6C4-2820-455A-BA96E-42D0EC90ECE}", false},
      {u"{790EC6CG-2820-455A-BA96-E42D0EC90ECE}", false},
      {u"{}", false},
      {u"", false},
  };
  for (const Case& c : cases) {
    GUID g;
    EXPECT_EQ(SUCCEEDED(CLSIDFromString(c.text, &g)), c.ok)
        << std::string(std::u16string_view(c.text).begin(), std::u16string_view(c.text).end());
  }
  GUID g;
  ASSERT_EQ(CLSIDFromString(u"{790ec6c4-2820-455a-ba96-e42d0ec90ece}", &g), S_OK);
  EXPECT_EQ(Ondrix::GuidToString(g), u"{790EC6C4-2820-455A-BA96-E42D0EC90ECE}");
}

TEST(Guid, NewGuidsDifferAndRoundTrip) {
  const std::u16string a = Ondrix::NewGuidString(), b = Ondrix::NewGuidString();
  EXPECT_NE(a, b);
  GUID g;
  ASSERT_TRUE(Ondrix::ParseGuid(a, &g));
  EXPECT_EQ(Ondrix::GuidToString(g), a);
}

TEST(ErrorInfo, IsPerThreadAndTakenOnce) {
  const IID iid = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(Ondrix::ReportComError(u"broken", iid), E_FAIL);
  std::u16string other = u"unset";
  std::thread([&] { other = Ondrix::TakeErrorDescription(); }).join();
  EXPECT_EQ(other, u"");

  IErrorInfo* info = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
  GUID got;
  info->GetGUID(&got);
  EXPECT_EQ(got, iid);
  BStr d;
  info->GetDescription(d.Put());
  EXPECT_EQ(d.View(), u"broken");
  info->Release();
  EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);  // taken
}

class Activation : public ::testing::Test {
 protected:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }

  // Names the library of class c for this user.
  static void RegisterServer(const CLSID& c, std::u16string_view path) {
    Ondrix::RegKey key;
    ASSERT_EQ(
        Ondrix::RegKey::Create(
            Ondrix::RegRoot::CurrentUser,
            u"Software\\Classes\\CLSID\\" + Ondrix::GuidToString(c) + u"\\InprocServer32", &key),
        ERROR_SUCCESS);
    ASSERT_EQ(key.SetString(u"", path), ERROR_SUCCESS);
  }

  Ondrix::Testing::ScopedRegistry registry_;
};

TEST_F(Activation, UnknownClassIsNotRegistered) {
  const CLSID c = {0xE1B3A6D5, 0xA607, 0x4659, {0x8C, 0x7B, 0x7E, 0xF9, 0x4B, 0x78, 0x1C, 0x68}};
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(c, nullptr, CLSCTX_ALL, IID_IUnknown, &p), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(p, nullptr);
}

TEST_F(Activation, ServerPathMustBeAbsoluteAndLoadable) {
  const CLSID c = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
  struct Case {
    const char16_t* path;
    HRESULT hr;
  };
  const Case cases[] = {
      {u"libnothing.so", CO_E_DLLNOTFOUND},
      {u"/nonexistent/libnothing.so", CO_E_DLLNOTFOUND},
  };
  for (const Case& k : cases) {
    RegisterServer(c, k.path);
    void* p = nullptr;
    EXPECT_EQ(CoCreateInstance(c, nullptr, CLSCTX_ALL, IID_IUnknown, &p), k.hr);
  }
}

// Objects of a server written without C++ (plain C tables of function pointers) are called
// like any other.
TEST_F(Activation, ClassOfAServerWrittenInC) {
  const CLSID c = {0xA5D1C3E0, 0x7B42, 0x4C19, {0x9E, 0x8A, 0x2F, 0x6B, 0x1D, 0x0C, 0x4E, 0x71}};
  RegisterServer(c,
                 Ondrix::Utf8ToUtf16((Ondrix::Testing::BinDir() / "libc_com_server.so").string()));
  IUnknown* p = nullptr;
  ASSERT_EQ(CoCreateInstance(c, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&p)),
            S_OK);
  ASSERT_NE(p, nullptr);
  IUnknown* again = nullptr;
  EXPECT_EQ(p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&again)), S_OK);
  EXPECT_EQ(again, p);
  p->Release();
}

TEST_F(Activation, ProgIdResolvesThroughTheClassesView) {
  Ondrix::RegKey key;
  ASSERT_EQ(Ondrix::RegKey::Create(Ondrix::RegRoot::CurrentUser,
                                   u"Software\\Classes\\Test.Thing\\CLSID", &key),
            ERROR_SUCCESS);
  ASSERT_EQ(key.SetString(u"", u"{11111111-2222-3333-4444-555555555555}"), ERROR_SUCCESS);
  CLSID c;
  ASSERT_EQ(CLSIDFromProgID(u"test.thing", &c), S_OK);  // names are case-insensitive
  EXPECT_EQ(Ondrix::GuidToString(c), u"{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(CLSIDFromProgID(u"Test.Missing", &c), CO_E_CLASSSTRING);
}

TEST(Apartment, CreationNeedsAnInitialisedThread) {
  void* p = nullptr;
  HRESULT hr = S_OK;
  std::thread([&] {
    hr = CoCreateInstance(GUID_NULL, nullptr, CLSCTX_ALL, IID_IUnknown, &p);
  }).join();
  EXPECT_EQ(hr, CO_E_NOTINITIALIZED);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
  CoUninitialize();
  CoUninitialize();
}

}  // namespace
