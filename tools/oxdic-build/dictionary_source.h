// The builder's input: a dictionary source parsed into entries and index records, whether it
// came from a text file or was made up for benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

namespace Ondrix::OxdicBuild {

struct SourceRecord {
  std::u16string title;
  std::u16string display;
  size_t entry = 0;  // index into DictionarySource::entries
  uint8_t sense = 0;
  uint32_t member = 0;
  uint32_t group = 0;
  uint8_t weight = 0;
  uint8_t lookup = 0;
};

struct DictionarySource {
  LCID lcid = 0;
  std::u16string description;
  std::vector<std::string> entries;  // UTF-8 entry XML, in data-file order
  std::vector<SourceRecord> forward;
  std::vector<SourceRecord> reverse;
};

// Parses the source text: UTF-8, one TAB-separated directive a line, '#' comments:
//   lcid ID | description XML | entry LABEL XML
//   fwd|rev TITLE DISPLAY LABEL SENSE MEMBER GROUP WEIGHT LOOKUP
//   simple HEADWORD TRANSLATION[; TRANSLATION...]
// On bad input returns false and *error names the line ("line 7: ..."). An entry must be one
// well-formed `entry` element and the description one well-formed element unless checkXml is
// false (sets as older or careless builders made them, for the readers' tests).
bool ParseDictionarySource(std::string_view text, DictionarySource* out, std::string* error,
                           bool checkXml = true);

// How real dictionaries differ from evenly spread single words: the share of titles that are
// phrases of two words, and the share that begin with one letter ("k"), in percent.
struct SyntheticShape {
  uint32_t phrasePercent = 0;
  uint32_t oneLetterPercent = 0;
};

// A deterministic dictionary of count pseudo-words over the Latvian alphabet with entries
// of about 200 bytes, 1-3 senses each, and forward and reverse records; shaped as asked (the
// default shape gives the same dictionary as ever for a seed).
DictionarySource MakeSyntheticSource(uint32_t count, uint64_t seed, LCID lcid,
                                     const SyntheticShape& shape = {});

}  // namespace Ondrix::OxdicBuild
