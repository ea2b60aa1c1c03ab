// The fixture of the word-forms tests: a Latvian test engine with a small lexicon, and calls
// of the public operations in UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "flexana/tests/test_word_forms.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"

namespace Ondrix::Testing {

inline constexpr LCID kLatvian = 1062;
inline constexpr LCID kLithuanian = 1063;
inline constexpr LCID kGerman = 1031;
inline constexpr LCID kRussian = 1049;

// Tags of the fixture's lexicon.
inline constexpr std::string_view kNounMsn = "n0msn00000000000000000000000";
inline constexpr std::string_view kNounMsg = "n0msg00000000000000000000000";
inline constexpr std::string_view kNounMpn = "n0mpn00000000000000000000000";
inline constexpr std::string_view kNounFsn = "n0fsn00000000000000000000000";
inline constexpr std::string_view kNounFsg = "n0fsg00000000000000000000000";
inline constexpr std::string_view kNounFpv = "n0fpv00000000000000000000000";
inline constexpr std::string_view kAdverb = "r000000000000000000000000000";
inline constexpr std::string_view kConjunction = "c000000000000000000000000000";
inline constexpr std::string_view kParticle = "q000000000000000000000000000";
inline constexpr std::string_view kAbbreviation = "y000000000000000000000000000";
inline constexpr std::string_view kVerb = "v000000000000000000000000000";

// Writes text as a UTF-16LE property file with a byte-order mark.
inline void WritePropertyFile(const std::filesystem::path& path, std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

class WordFormsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitEngine(kLatvian); }

  // (Re)starts the engine for a language with the fixture's lexicon.
  void InitEngine(LCID lcid) {
    ASSERT_EQ(engine_.Init(lcid), 1);
    engine_.AddReading("labi", "labi", kAdverb);
    engine_.AddReading("pēc_tam", "pēc_tam", kConjunction);
    engine_.AddReading("kāja", "kāja", kNounFsn);
    engine_.AddReading("arī", "arī", kParticle);
    engine_.AddReading("ja_arī", "ja_arī", kConjunction);
    engine_.AddReading("de_facto", "de_facto", kAdverb);
    engine_.AddReading("sv.", "sv.", kAbbreviation);
    engine_.AddReading("vārds", "vārds", kNounMsn);
  }

  std::string Analyze(std::string_view text) {
    std::u16string out;
    EXPECT_EQ(engine_.Analyze(Utf8ToUtf16(text), &out), 1);
    return Utf16ToUtf8(out);
  }
  std::pair<std::string, LONG> Analyze2(std::string_view text) {
    std::u16string out;
    LONG count = -1;
    EXPECT_EQ(engine_.Analyze2(Utf8ToUtf16(text), &out, &count), 1);
    return {Utf16ToUtf8(out), count};
  }
  std::string Synthesize(std::string_view text) {
    std::u16string out;
    EXPECT_EQ(engine_.Synthesize(Utf8ToUtf16(text), &out), 1);
    return Utf16ToUtf8(out);
  }
  std::string GetAllForms(std::string_view text) {
    std::u16string out;
    EXPECT_EQ(engine_.GetAllForms(Utf8ToUtf16(text), &out), 1);
    return Utf16ToUtf8(out);
  }
  std::string AnalyzeXML(std::string_view text) {
    std::u16string out;
    EXPECT_EQ(engine_.AnalyzeXML(Utf8ToUtf16(text), &out), 1);
    return Utf16ToUtf8(out);
  }
  std::string GetAllFormsXML(std::string_view text) {
    std::u16string out;
    EXPECT_EQ(engine_.GetAllFormsXML(Utf8ToUtf16(text), &out), 1);
    return Utf16ToUtf8(out);
  }
  std::string AnalyzeXML2(std::string_view text) {
    std::u16string out;
    EXPECT_EQ(engine_.AnalyzeXML2(Utf8ToUtf16(text), &out), 1) << engine_.LastError();
    return Utf16ToUtf8(out);
  }
  std::string GetAllFormsXML2(std::string_view text) {
    std::u16string out;
    EXPECT_EQ(engine_.GetAllFormsXML2(Utf8ToUtf16(text), &out), 1) << engine_.LastError();
    return Utf16ToUtf8(out);
  }

  TestWordForms engine_;
};

}  // namespace Ondrix::Testing
