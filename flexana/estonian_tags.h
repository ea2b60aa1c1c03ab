// The Estonian engine's conversions between the outside engine's part-of-speech and form codes
// and tags: readings to tags, and a tag to a synthesis request.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Ondrix::EstonianTags {

// Part-of-speech code tests, each comparing the whole code.
bool IsNounCode(std::u16string_view pos);
bool IsVerbCode(std::u16string_view pos);
bool IsAdjectiveCode(std::u16string_view pos);
bool IsNumeralCode(std::u16string_view pos);
bool IsPronounCode(std::u16string_view pos);
bool IsNominalCode(std::u16string_view pos);

// Tags of a nominal reading (23 characters, unpadded); none for another code.
std::vector<std::string> NominalTags(std::u16string_view pos, std::u16string_view codes);
// Tags of a verb reading (17 characters, unpadded).
std::vector<std::string> VerbTags(std::u16string_view codes);
// The tags of any reading: nominal, verb, or the one-letter tags of the other codes; none for
// a code outside the tables.
std::vector<std::string> TagsOf(std::u16string_view pos, std::u16string_view codes);

// What the outside engine is asked for a 28-character tag.
struct SynthesisRequest {
  std::u16string partOfSpeech;  // empty when the tag has none
  std::u16string codes;
  std::u16string clitic;
};
SynthesisRequest RequestForTag(std::string_view tag);

}  // namespace Ondrix::EstonianTags
