// The Russian engine's conversions between the outside engine's grammar records and tags: the
// record to tag letters, the encoders that sum tag letters into grammatical bits, and the
// setters that enumerate tag values.
#pragma once

#include <cstdint>
#include <string>

struct MlmaruGramRecord;

namespace Ondrix::RussianTags {

// Writes the letters of the record into a 28-character tag prepared by the caller.
void GramInfoToTag(const MlmaruGramRecord& record, std::string& tag);

// Each reads the tag (28 characters) and answers one field's bits, 0 for other letters.
uint16_t TenseMoodBits(const std::string& tag);
uint16_t PersonBits(const std::string& tag);
uint16_t KindBits(const std::string& tag);
uint16_t Mark21Bits(const std::string& tag);
uint16_t DegreeBits(const std::string& tag);
uint16_t Mark14Bits(const std::string& tag);
uint16_t GenderBits(const std::string& tag);
uint16_t NumberBits(const std::string& tag);
uint16_t CaseBits(const std::string& tag);
uint16_t Mark15Bits(const std::string& tag);
// The sum of the encoders that the letter at position 0 chooses ('v' counted as verb).
uint16_t GramInfoOfTag(const std::string& tag);

// Each writes the value's letters and answers 1, or answers 0 without writing when the value is
// out of range.
int SetNumber(std::string& tag, int value);
int SetCase(std::string& tag, int value);
int SetDegree(std::string& tag, int value);
int SetMark14(std::string& tag, int value);
int SetGender(std::string& tag, int value);
int SetMark15(std::string& tag, int value);
int SetMark21(std::string& tag, int value);
int SetTenseMood(std::string& tag, int value);
int SetPerson(std::string& tag, int value);
int SetKind(std::string& tag, int value);
int SetMark25(std::string& tag, int value);

}  // namespace Ondrix::RussianTags
