// The speller check of the morphology server over our tiny dictionaries, and once over the
// system's Latvian dictionary.
#include <gtest/gtest.h>

#include <filesystem>

#include "flexana/morph_speller.h"
#include "platform/locale.h"
#include "platform/speller/tests/speller_fixtures.h"
#include "platform/testing/missing_tool.h"

namespace Ondrix::Testing {
namespace {

TEST(MorphSpellerTest, OnlyLatvianAndLithuanianHaveASpeller) {
  const ScopedHunspellDir spellers(TinySpellerDictionaries());
  for (const LCID lcid : {1031u, 1033u, 1036u, 1049u, 1061u, 0u}) {
    EXPECT_EQ(CMorphSpeller(lcid).CreateSession(), nullptr) << lcid;
  }
  for (const LCID lcid : {1062u, 1063u}) {
    const auto session = CMorphSpeller(lcid).CreateSession();
    ASSERT_NE(session, nullptr) << lcid;
    EXPECT_EQ(session->Language(), lcid);
  }
  TempDir empty;
  const ScopedHunspellDir none(empty.Path());
  EXPECT_EQ(CMorphSpeller(1062).CreateSession(), nullptr) << "no dictionary";
}

TEST(MorphSpellerTest, ChecksEveryWordFromTheStart) {
  const ScopedHunspellDir spellers(TinySpellerDictionaries());
  const auto session = CMorphSpeller(1062).CreateSession();
  ASSERT_NE(session, nullptr);
  EXPECT_FALSE(session->Check(u"māja", 0)) << "not open";
  EXPECT_FALSE(session->Check(u"", 0)) << "not open";
  session->Open();
  const struct {
    const char16_t* text;
    size_t start;
    bool accepted;
  } cases[] = {
      {u"māja", 0, true},      {u"mājas", 0, true},       {u"mājax", 0, false},
      {u"māja suns", 0, true}, {u"māja sunsx", 0, false}, {u" kaķis\tmāja ", 0, true},
      {u"", 0, true},          {u"xmāja", 1, true},       {u"māja", 4, true},
      {u"māja", 9, true},      {u"   ", 0, true},         {u"šuo", 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(session->Check(c.text, c.start), c.accepted)
        << Utf16ToUtf8(c.text) << " from " << c.start;
  }
  session->Close();
  EXPECT_FALSE(session->Check(u"māja", 0)) << "closed";

  const auto lithuanian = CMorphSpeller(1063).CreateSession();
  ASSERT_NE(lithuanian, nullptr);
  lithuanian->Open();
  EXPECT_TRUE(lithuanian->Check(u"šuo", 0)) << "in the dictionary's own encoding";
  lithuanian->Close();
}

TEST(MorphSpellerTest, SystemLatvianDictionary) {
  if (!std::filesystem::exists("/usr/share/hunspell/lv_LV.dic")) {
    ONDRIX_MISSING_TOOL("hunspell-lv is not installed");
  }
  const auto session = CMorphSpeller(1062).CreateSession();
  ASSERT_NE(session, nullptr);
  session->Open();
  EXPECT_TRUE(session->Check(u"mājas", 0));
  EXPECT_FALSE(session->Check(u"mājasxq", 0));
  session->Close();
}

}  // namespace
}  // namespace Ondrix::Testing
