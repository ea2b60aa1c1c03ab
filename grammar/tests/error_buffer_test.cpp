// Filling the host's error buffer: entry kinds, slots, cuts, conversion and the bytes that
// must stay as the host left them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "grammar/engine/error_buffer.h"
#include "grammar/engine/host_records.h"
#include "platform/locale.h"

namespace Ondrix::Grammar {
namespace {

constexpr unsigned char kPattern = 0xAB;

class TestError final : public CError {
 public:
  TestError(uint32_t start, uint32_t length, std::u16string message,
            std::vector<SuggestionPair> pairs)
      : CError(start, length, std::move(message), u"TEST", 7, 0), pairs_(std::move(pairs)) {}
  void GetSuggestions(std::vector<SuggestionPair>* pairs) const override { *pairs = pairs_; }

 private:
  std::vector<SuggestionPair> pairs_;
};

struct Entry {
  uint16_t kind, start, length;
  std::string text, replacement;
};

std::string Describe(const std::vector<Entry>& entries) {
  std::string out;
  for (const Entry& e : entries) {
    std::u16string text, replacement;
    FromCodePage(1257, e.text, &text);
    FromCodePage(1257, e.replacement, &replacement);
    out += std::to_string(e.kind) + " " + std::to_string(e.start) + "+" + std::to_string(e.length) +
           " \"" + Utf16ToUtf8(text) + "\" \"" + Utf16ToUtf8(replacement) + "\"\n";
  }
  return out;
}

// A buffer pre-filled with the pattern, with room after it to catch a write past the end.
struct Buffer {
  std::array<unsigned char, Host::kErrorBufferSize + 16> bytes;
  Buffer() { bytes.fill(kPattern); }
  unsigned char* data() { return bytes.data(); }

  std::vector<Entry> Read() {
    std::vector<Entry> entries;
    const auto count = Host::ReadAt<uint16_t>(data(), Host::kBufferEntryCount);
    for (size_t i = 0; i < count; ++i) {
      unsigned char* entry = data() + Host::kEntriesOffset + Host::kEntrySize * i;
      auto* range = Host::ReadAt<unsigned char*>(entry, Host::kEntryRange);
      auto* text = Host::ReadAt<const char*>(entry, Host::kEntryText);
      auto* replacement = Host::ReadAt<const char*>(range, Host::kRangeReplacement);
      EXPECT_EQ(range, data() + Host::kRangesOffset + Host::kRangeSize * i);
      EXPECT_EQ(text, reinterpret_cast<char*>(data() + Host::kTextsOffset + 80 * i));
      EXPECT_EQ(replacement, reinterpret_cast<char*>(data() + Host::kReplacementsOffset + 50 * i));
      EXPECT_EQ(Host::ReadAt<uint16_t>(entry, Host::kEntryOne), 1);
      entries.push_back({Host::ReadAt<uint16_t>(entry, Host::kEntryKind),
                         Host::ReadAt<uint16_t>(range, Host::kRangeStart),
                         Host::ReadAt<uint16_t>(range, Host::kRangeLength), text, replacement});
    }
    return entries;
  }
};

std::string Fill(const TestError& error, uint16_t sentenceStart = 10) {
  Buffer buffer;
  FillErrorBuffer(error, sentenceStart, buffer.data());
  for (size_t i = Host::kErrorBufferSize; i < buffer.bytes.size(); ++i) {
    EXPECT_EQ(buffer.bytes[i], kPattern) << "byte " << i << " written past the buffer";
  }
  return Describe(buffer.Read());
}

TEST(ErrorBuffer, EntryKindsFollowTheSuggestionPairs) {
  const std::u16string r49(49, u'x');
  const std::u16string r50(50, u'x');
  const std::u16string long80(80, u'ą');
  const struct {
    const char* name;
    TestError error;
    std::string expected;
  } cases[] = {
      {"message and pair",
       {2, 3, u"Klaida", {{u"Paaiškinimas", u"taisymas"}}},
       "0 12+3 \"Klaida\" \"\"\n2 12+3 \"Paaiškinimas\" \"taisymas\"\n"},
      {"no replacement offered",
       {0, 1, u"", {{u"Be pakeitimo", u"#"}}},
       "4 10+1 \"Be pakeitimo\" \"\"\n"},
      {"empty first text",
       {0, 1, u"", {{u"", u"pakeitimas"}}},
       "2 10+1 \"pakeitimas\" \"pakeitimas\"\n"},
      {"plain remark",
       {0, 1, u"M", {{u"Pastaba", u""}}},
       "0 10+1 \"M\" \"\"\n0 10+1 \"Pastaba\" \"\"\n"},
      {"nothing at all", {0, 1, u"", {}}, ""},
      {"replacement of 49 bytes",
       {0, 1, u"", {{u"a", r49}}},
       "2 10+1 \"a\" \"" + std::string(49, 'x') + "\"\n"},
      {"replacement of 50 bytes", {0, 1, u"", {{u"a", r50}}}, "1 10+1 \"a\" \" \"\n"},
      {"message cut to 79 bytes",
       {0, 1, long80, {}},
       "0 10+1 \"" + Utf16ToUtf8(std::u16string(79, u'ą')) + "\" \"\"\n"},
      {"characters outside the code page", {0, 1, u"Жx😀y", {}}, "0 10+1 \"?x??y\" \"\"\n"},
      {"start cut to 16 bits", {65530, 1, u"M", {}}, "0 4+1 \"M\" \"\"\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fill(c.error), c.expected) << c.name;
}

TEST(ErrorBuffer, KeepsTheFirstTenEntries) {
  std::vector<SuggestionPair> pairs;
  for (char16_t c = u'a'; c < u'a' + 12; ++c) pairs.push_back({std::u16string(1, c), u"r"});
  Buffer buffer;
  FillErrorBuffer(TestError(0, 1, u"M", pairs), 0, buffer.data());
  const std::vector<Entry> entries = buffer.Read();
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries[0].text, "M");
  EXPECT_EQ(entries[9].text, "i");
}

TEST(ErrorBuffer, UnwrittenBytesKeepWhatTheHostPutThere) {
  Buffer buffer;
  FillErrorBuffer(TestError(0, 1, u"M", {{u"a", u"b"}}), 0, buffer.data());
  auto untouched = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) EXPECT_EQ(buffer.bytes[i], kPattern) << "byte " << i;
  };
  EXPECT_EQ(buffer.bytes[Host::kBufferOne], 1);
  untouched(3, 8);
  for (size_t i = 0; i < 2; ++i) {
    const size_t entry = Host::kEntriesOffset + Host::kEntrySize * i;
    untouched(entry + 2, entry + 8);
    untouched(entry + 18, entry + 24);
    const size_t range = Host::kRangesOffset + Host::kRangeSize * i;
    untouched(range + 4, range + 8);
    untouched(Host::kTextsOffset + 80 * i + 2, Host::kTextsOffset + 80 * (i + 1));
  }
  // Entries 2 to 9 are not written at all.
  untouched(Host::kEntriesOffset + Host::kEntrySize * 2, Host::kRangesOffset);
  untouched(Host::kRangesOffset + Host::kRangeSize * 2, Host::kTextsOffset);
}

TEST(ErrorBuffer, HostTextIsOneBytePerUtf16Unit) {
  EXPECT_EQ(ToHostText(u"ąčę"), "\xE0\xE8\xE6");
  EXPECT_EQ(ToHostText(u"a😀b"), "a??b");
  EXPECT_EQ(ToHostText(std::u16string(1, char16_t{0xD800}) + u"x"), "?x");
  EXPECT_EQ(ToHostText(u"„–"), "\x84\x96");
}

// Every byte comes back as it went in, the code page's undefined ones included; a character
// that merely looks like an undefined byte's stand-in is not turned into that byte.
TEST(ErrorBuffer, EveryHostByteComesBackUnchanged) {
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  const std::u16string text = FromHostText(bytes);
  ASSERT_EQ(text.size(), bytes.size());
  EXPECT_EQ(ToHostText(text), bytes);
  EXPECT_EQ(text.find(u'\uFFFD'), std::u16string::npos);
  EXPECT_EQ(ToHostText(u"\uF7E0\uF741"), "??") << "stand-ins of defined bytes";
}

// A range that ends the range converted before is cut from it; any other is converted anew.
TEST(ErrorBuffer, DecoderCutsTheRestOfTheParagraphFromTheLastRange) {
  CHostTextDecoder decoder;
  for (const char* range : {"Labas \xA1 rytas. Kitas.", "rytas. Kitas.", "Kitas.", "Kitos.", "\xA5",
                            "Labas \xA1 rytas. Kitas."}) {
    EXPECT_EQ(decoder.Decode(range), FromHostText(range)) << range;
  }
}

}  // namespace
}  // namespace Ondrix::Grammar
