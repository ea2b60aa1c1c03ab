#include "flexana/character_tables.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/locale.h"

namespace Ondrix {
namespace {

using ByteRange = std::pair<unsigned, unsigned>;

constexpr CharClassTable MakeTable(std::initializer_list<ByteRange> ranges) {
  CharClassTable table{};
  for (const auto& [first, last] : ranges) {
    for (unsigned byte = first; byte <= last; ++byte) table[byte] = 1;
  }
  return table;
}

constexpr CharClassTable kDefaultLetters = MakeTable({{0x41, 0x5A},
                                                      {0x61, 0x7A},
                                                      {0xA8, 0xA8},
                                                      {0xAA, 0xAA},
                                                      {0xAF, 0xAF},
                                                      {0xB8, 0xB8},
                                                      {0xBA, 0xBA},
                                                      {0xBF, 0xD6},
                                                      {0xD8, 0xF6},
                                                      {0xF8, 0xFF}});
constexpr CharClassTable kDefaultUpperCase =
    MakeTable({{0x41, 0x5A}, {0xA8, 0xA8}, {0xAA, 0xAA}, {0xAF, 0xAF}, {0xC0, 0xD6}, {0xD8, 0xDF}});
constexpr CharClassTable kPunctuation = MakeTable({{0x21, 0x2F},
                                                   {0x3A, 0x40},
                                                   {0x5B, 0x60},
                                                   {0x7B, 0x7F},
                                                   {0x82, 0x82},
                                                   {0x84, 0x85},
                                                   {0x8B, 0x8B},
                                                   {0x91, 0x97},
                                                   {0x9B, 0x9B},
                                                   {0xAB, 0xAB},
                                                   {0xBB, 0xBB}});
constexpr CharClassTable kBalticLetters = MakeTable({{0x41, 0x5A},
                                                     {0x61, 0x7A},
                                                     {0xC0, 0xC2},
                                                     {0xC6, 0xC8},
                                                     {0xCB, 0xD0},
                                                     {0xD2, 0xD2},
                                                     {0xD8, 0xD8},
                                                     {0xDB, 0xDB},
                                                     {0xDE, 0xDE},
                                                     {0xE0, 0xE2},
                                                     {0xE6, 0xE8},
                                                     {0xEB, 0xF0},
                                                     {0xF2, 0xF2},
                                                     {0xF8, 0xF8},
                                                     {0xFB, 0xFB},
                                                     {0xFE, 0xFE}});
constexpr CharClassTable kBalticUpperCase = MakeTable({{0x41, 0x5A},
                                                       {0xC0, 0xC2},
                                                       {0xC6, 0xC8},
                                                       {0xCB, 0xD0},
                                                       {0xD2, 0xD2},
                                                       {0xD8, 0xD8},
                                                       {0xDB, 0xDB},
                                                       {0xDE, 0xDE}});

constexpr CharClassTable kCyrillicLetters = MakeTable({{0x41, 0x5A},
                                                       {0x61, 0x7A},
                                                       {0xA5, 0xA5},
                                                       {0xA8, 0xA8},
                                                       {0xAA, 0xAA},
                                                       {0xB4, 0xB4},
                                                       {0xB8, 0xB8},
                                                       {0xBA, 0xBA},
                                                       {0xC0, 0xFF}});
constexpr CharClassTable kCyrillicUpperCase =
    MakeTable({{0x41, 0x5A}, {0xA5, 0xA5}, {0xA8, 0xA8}, {0xAA, 0xAA}, {0xC0, 0xDF}});

std::array<unsigned char, 256> BuildUpperCaseBytes(UINT codePage) {
  std::array<unsigned char, 256> upper{};
  for (unsigned byte = 0; byte < upper.size(); ++byte) {
    upper[byte] = static_cast<unsigned char>(byte);
    std::u16string wide;
    if (!FromCodePage(codePage, std::string(1, static_cast<char>(byte)), &wide) ||
        wide.size() != 1) {
      continue;
    }
    const char16_t mapped = ToUpperChar(wide[0]);
    std::string narrow;
    if (mapped == wide[0] || !ToCodePage(codePage, std::u16string(1, mapped), &narrow) ||
        narrow.size() != 1 || narrow[0] == '?') {
      continue;
    }
    upper[byte] = static_cast<unsigned char>(narrow[0]);
  }
  return upper;
}

}  // namespace

const CharacterTables& DefaultCharacterTables() {
  static const CharacterTables tables{&kDefaultLetters, &kDefaultUpperCase, &kPunctuation};
  return tables;
}

const CharacterTables& BalticCharacterTables() {
  static const CharacterTables tables{&kBalticLetters, &kBalticUpperCase, &kPunctuation};
  return tables;
}

const CharacterTables& CyrillicCharacterTables() {
  static const CharacterTables tables{&kCyrillicLetters, &kCyrillicUpperCase, &kPunctuation};
  return tables;
}

const std::array<unsigned char, 256>& UpperCaseBytes(UINT codePage) {
  static const auto cyrillic = BuildUpperCaseBytes(1251);
  static const auto western = BuildUpperCaseBytes(1252);
  static const auto baltic = BuildUpperCaseBytes(1257);
  static const auto identity = BuildUpperCaseBytes(0xFFFF);
  switch (codePage) {
    case 1251:
      return cyrillic;
    case 1252:
    case CP_ACP:
      return western;
    case 1257:
      return baltic;
    default:
      return identity;
  }
}

}  // namespace Ondrix
