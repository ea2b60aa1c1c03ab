// The positional morphological tag: its length, the positions the code reads or writes, and
// the tags made without a lexicon. Shared by the morphology server and the grammar library.
#pragma once

#include <cstddef>
#include <string_view>

namespace Ondrix::MorphTag {

// A tag is exactly this many single-byte characters; '0' marks a feature that does not apply.
inline constexpr size_t kLength = 28;

inline constexpr size_t kPartOfSpeech = 0;
inline constexpr size_t kTense = 1;
inline constexpr size_t kGender = 2;
inline constexpr size_t kNumber = 3;
inline constexpr size_t kCase = 4;
inline constexpr size_t kDegree = 5;
inline constexpr size_t kPerson = 6;
inline constexpr size_t kDefiniteness = 7;
inline constexpr size_t kNumeralType = 8;
inline constexpr size_t kMood = 9;
inline constexpr size_t kDeclinability = 10;
inline constexpr size_t kVoice = 11;
inline constexpr size_t kPronounType = 12;
inline constexpr size_t kParticipleKind = 13;
inline constexpr size_t kDiminutive = 14;
inline constexpr size_t kReflexive = 15;
inline constexpr size_t kNegation = 16;
inline constexpr size_t kSecondNumber = 17;
inline constexpr size_t kGovernedCase = 18;
inline constexpr size_t kAdpositionType = 19;
inline constexpr size_t kNumeralFeature = 20;
inline constexpr size_t kLexiconSource = 25;
inline constexpr size_t kLetterCase = 26;
inline constexpr size_t kPunctuationMark = 27;

inline constexpr char kNotApplicable = '0';

// Part-of-speech letters of the special tags.
inline constexpr char kUnknownWordPos = '-';
inline constexpr char kNumberPos = 'd';
inline constexpr char kPunctuationPos = 't';

// Where a reading comes from (position kLexiconSource): a word of the grammar's lexicon, or one
// of its proper names. Guessed and unknown words have neither.
inline constexpr char kLexiconWord = 'k';
inline constexpr char kLexiconName = 'v';

// Letter-case classes of the surface word (position kLetterCase).
inline constexpr char kAllLower = 'l';
inline constexpr char kFirstUpper = 'f';
inline constexpr char kAllUpper = 'u';

// Tags made without a lexicon.
inline constexpr std::string_view kUnknownWordTag = "-000000000000000000000000000";
inline constexpr std::string_view kNumberTag = "d000000000000000000000000000";
inline constexpr std::string_view kPunctuationTag = "t000000000000000000000000000";

static_assert(kUnknownWordTag.size() == kLength && kNumberTag.size() == kLength &&
              kPunctuationTag.size() == kLength);

}  // namespace Ondrix::MorphTag
