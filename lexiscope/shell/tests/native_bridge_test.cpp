#include "lexiscope/shell/native_bridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace Lexiscope {
namespace {

using Kind = ScriptValue::Kind;

TEST(NativeBridgeTest, KnowsTheFiftyNativesOnce) {
  std::set<std::string_view> names;
  for (const NativeFunction& native : kNativeFunctions) names.insert(native.name);
  EXPECT_EQ(names.size(), kNativeCount);
  EXPECT_EQ(FindNative("editUserDictionary")->parameters, 5);
  EXPECT_EQ(FindNative("changeSetting")->parameters, 3);
  EXPECT_EQ(FindNative("pinApplication")->parameters, 0);
  EXPECT_EQ(FindNative("getinflection"), nullptr);
  EXPECT_EQ(FindNative(""), nullptr);
}

TEST(NativeBridgeTest, DecodesEveryKindOfArgument) {
  auto args = DecodeBridgeArguments(
      uR"([["u"],["z"],["b",true],["b",false],["n","1.5"],["n","NaN"],["n","-Infinity"],)"
      uR"(["s",""],["s","a\"\\\/\n\u0101\ud800"],["o"]])");
  ASSERT_TRUE(args);
  ASSERT_EQ(args->size(), 10u);
  EXPECT_EQ((*args)[0].kind, Kind::Undefined);
  EXPECT_EQ((*args)[1].kind, Kind::Null);
  EXPECT_EQ((*args)[2].kind, Kind::Boolean);
  EXPECT_TRUE((*args)[2].boolean);
  EXPECT_FALSE((*args)[3].boolean);
  EXPECT_EQ((*args)[4].kind, Kind::Number);
  EXPECT_EQ((*args)[4].number, 1.5);
  EXPECT_TRUE(std::isnan((*args)[5].number));
  EXPECT_EQ((*args)[6].number, -INFINITY);
  EXPECT_EQ((*args)[7].kind, Kind::String);
  EXPECT_EQ((*args)[7].text, u"");
  EXPECT_EQ((*args)[8].text, std::u16string(u"a\"\\/\n\u0101") + char16_t(0xD800));
  EXPECT_EQ((*args)[9].kind, Kind::Object);

  auto empty = DecodeBridgeArguments(u" [ ] ");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  auto spaced = DecodeBridgeArguments(u"[ [ \"n\" , \"1e+21\" ] , [\"s\",\"x\"] ]");
  ASSERT_TRUE(spaced);
  EXPECT_EQ((*spaced)[0].number, 1e21);
}

TEST(NativeBridgeTest, RefusesMalformedArgumentTexts) {
  const char16_t* cases[] = {
      u"",
      u"[",
      u"[[\"u\"]",
      u"[[\"u\"]]x",
      u"[[\"q\"]]",
      u"[[\"uu\"]]",
      u"[[\"b\"]]",
      u"[[\"b\",1]]",
      u"[[\"b\",\"true\"]]",
      u"[[\"n\",1.5]]",
      u"[[\"n\",\"abc\"]]",
      u"[[\"n\",\"\"]]",
      u"[[\"n\",\"1e999\"]]",
      u"[[\"s\"]]",
      u"[[\"s\",\"a]]",
      u"[[\"s\",\"\\x\"]]",
      u"[[\"s\",\"\\u12\"]]",
      u"[[\"s\",\"\x01\"]]",
      u"[[\"u\"],]",
      u"[,[\"u\"]]",
      u"{}",
      u"[\"u\"]",
  };
  for (const char16_t* text : cases) {
    EXPECT_FALSE(DecodeBridgeArguments(text))
        << std::string(text, text + std::char_traits<char16_t>::length(text));
  }
  // More items than a call can carry.
  std::u16string many = u"[";
  for (int i = 0; i < 17; ++i) many += i ? u",[\"u\"]" : u"[\"u\"]";
  many += u"]";
  EXPECT_FALSE(DecodeBridgeArguments(many));
  EXPECT_TRUE(DecodeBridgeArguments(many, 17));
}

TEST(NativeBridgeTest, EncodesTheAnswers) {
  EXPECT_EQ(EncodeBridgeAnswer(std::monostate{}), u"u");
  EXPECT_EQ(EncodeBridgeAnswer(true), u"b1");
  EXPECT_EQ(EncodeBridgeAnswer(false), u"b0");
  EXPECT_EQ(EncodeBridgeAnswer(std::u16string()), u"s");
  EXPECT_EQ(EncodeBridgeAnswer(std::u16string(u"ab")), u"sab");
}

}  // namespace
}  // namespace Lexiscope
