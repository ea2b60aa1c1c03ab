// The classes of code-page bytes that the word-forms pipeline reads (letters, upper-case
// letters, punctuation), with the default tables and those of the Baltic languages.
#pragma once

#include <array>
#include <cstdint>

#include "platform/wintypes.h"

namespace Ondrix {

// Indexed by a code-page byte; non-zero marks a member.
using CharClassTable = std::array<int32_t, 256>;

struct CharacterTables {
  const CharClassTable* letters;
  const CharClassTable* upperCase;
  const CharClassTable* punctuation;
};

// The tables of every language whose engine does not choose others.
const CharacterTables& DefaultCharacterTables();
// Latvian and Lithuanian (code page 1257).
const CharacterTables& BalticCharacterTables();
// Russian (code page 1251), with the default punctuation.
const CharacterTables& CyrillicCharacterTables();

// For each byte, the byte of its upper-case letter in the code page (by the platform's simple
// case mapping), or the byte itself when the code page has no single-byte upper case for it.
// Built once per code page. Only code pages 1251, 1252 and 1257 have a mapping; any other
// maps every byte to itself.
const std::array<unsigned char, 256>& UpperCaseBytes(UINT codePage);

}  // namespace Ondrix
