#include "grammar/engine/error_buffer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "grammar/engine/host_records.h"

namespace Ondrix::Grammar {

namespace {

constexpr size_t kMaxTextBytes = Host::kTextSlotSize - 1;
constexpr char kLongReplacement[] = " ";

struct Entry {
  uint16_t kind;
  std::string text;
  std::string replacement;
};

Entry MakeEntry(uint16_t kind, std::u16string_view text, std::u16string_view replacement) {
  Entry entry{kind, ToHostText(text), ToHostText(replacement)};
  if (entry.replacement.size() >= Host::kReplacementSlotSize) {
    entry.kind = Host::kKindLongReplacement;
    entry.replacement = kLongReplacement;
  }
  if (entry.text.size() > kMaxTextBytes) entry.text.resize(kMaxTextBytes);
  return entry;
}

std::vector<Entry> MakeEntries(const CError& error) {
  std::vector<Entry> entries;
  const std::u16string message = error.Message();
  if (!message.empty()) entries.push_back(MakeEntry(Host::kKindText, message, u""));
  std::vector<SuggestionPair> pairs;
  error.GetSuggestions(&pairs);
  for (const SuggestionPair& pair : pairs) {
    if (entries.size() == Host::kMaxEntries) break;
    if (pair.first.empty()) {
      entries.push_back(MakeEntry(Host::kKindReplacement, pair.second, pair.second));
    } else if (pair.second.empty()) {
      entries.push_back(MakeEntry(Host::kKindText, pair.first, u""));
    } else if (pair.second == u"#") {
      entries.push_back(MakeEntry(Host::kKindNoReplacement, pair.first, u""));
    } else {
      entries.push_back(MakeEntry(Host::kKindReplacement, pair.first, pair.second));
    }
  }
  return entries;
}

void WriteSlot(unsigned char* slot, const std::string& text) {
  std::memcpy(slot, text.data(), text.size());
  slot[text.size()] = '\0';
}

}  // namespace

void FillErrorBuffer(const CError& error, uint16_t sentenceStart, void* buffer) {
  const std::vector<Entry> entries = MakeEntries(error);
  auto* base = static_cast<unsigned char*>(buffer);
  const auto start = static_cast<uint16_t>(sentenceStart + error.Start());
  const auto length = static_cast<uint16_t>(error.Length());

  Host::WriteAt<uint16_t>(base, Host::kBufferEntryCount, 0);
  Host::WriteAt<uint8_t>(base, Host::kBufferOne, 1);
  for (size_t i = 0; i < entries.size(); ++i) {
    unsigned char* entry = base + Host::kEntriesOffset + Host::kEntrySize * i;
    unsigned char* range = base + Host::kRangesOffset + Host::kRangeSize * i;
    unsigned char* text = base + Host::kTextsOffset + Host::kTextSlotSize * i;
    unsigned char* replacement = base + Host::kReplacementsOffset + Host::kReplacementSlotSize * i;

    Host::WriteAt<uint16_t>(range, Host::kRangeStart, start);
    Host::WriteAt<uint16_t>(range, Host::kRangeLength, length);
    Host::WriteAt<void*>(range, Host::kRangeReplacement, replacement);
    WriteSlot(replacement, entries[i].replacement);

    Host::WriteAt<uint16_t>(entry, Host::kEntryKind, entries[i].kind);
    Host::WriteAt<void*>(entry, Host::kEntryText, text);
    WriteSlot(text, entries[i].text);
    Host::WriteAt<uint16_t>(entry, Host::kEntryOne, 1);
    Host::WriteAt<void*>(entry, Host::kEntryRange, range);
    Host::WriteAt<uint16_t>(base, Host::kBufferEntryCount, static_cast<uint16_t>(i + 1));
  }
}

}  // namespace Ondrix::Grammar
