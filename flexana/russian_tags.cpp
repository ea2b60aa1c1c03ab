#include "flexana/russian_tags.h"

#include "flexana/outside/morphrus_api.h"

namespace Ondrix::RussianTags {
namespace {

constexpr uint8_t kClassMask = 0x3F;
constexpr uint8_t kFlagBit = 0x40;

struct ClassRow {
  char pos;  // 0: unchanged
  int at1;   // position, or -1
  char letter1;
  int at2;
  char letter2;
};

// Word class → position 0 and up to two further letters.
constexpr ClassRow ClassOf(int code) {
  switch (code) {
    case 1:
      return {'v', 20, 'i', 24, 'y'};
    case 2:
      return {'v', 20, 'i', 24, 'n'};
    case 3:
      return {'v', 20, 'p', 24, 'y'};
    case 4:
      return {'v', 20, 'p', 24, 'n'};
    case 5:
      return {'v', 20, 't', 24, 'y'};
    case 6:
      return {'v', 20, 't', 24, 'n'};
    case 7:
    case 10:
    case 21:
      return {'n', 2, 'm', 25, 'n'};
    case 8:
    case 11:
    case 12:
    case 22:
      return {'n', 2, 'm', 25, 'y'};
    case 9:
      return {'n', 2, 'm', 25, 'u'};
    case 13:
    case 23:
      return {'n', 2, 'f', 25, 'n'};
    case 14:
      return {'n', 2, 'f', 25, 'y'};
    case 15:
      return {'n', 2, 'f', 25, 'u'};
    case 16:
      return {'n', 2, 'b', 25, 'n'};
    case 17:
      return {'n', 2, 'b', 25, 'y'};
    case 18:
      return {'n', 2, 'b', 25, 'u'};
    case 19:
      return {'n', 2, 'c', 25, 'n'};
    case 20:
      return {'n', 2, 'c', 25, 'y'};
    case 24:
      return {'n', 25, 'n', -1, 0};
    case 25:
    case 58:
      return {'a', -1, 0, -1, 0};
    case 26:
      return {'a', 21, 'd', -1, 0};
    case 27:
      return {'a', 21, 'p', -1, 0};
    case 28:
      return {'a', 21, 'm', -1, 0};
    case 29:
      return {'p', -1, 0, -1, 0};
    case 30:
      return {'p', 2, 'm', -1, 0};
    case 31:
      return {'p', 2, 'f', -1, 0};
    case 32:
      return {'p', 2, 'b', -1, 0};
    case 33:
      return {'m', -1, 0, -1, 0};
    case 34:
      return {'m', 8, 'd', -1, 0};
    case 35:
      return {'m', 8, 'k', -1, 0};
    case 36:
      return {'m', 8, 'o', -1, 0};
    case 37:
      return {'n', 10, 'b', -1, 0};
    case 38:
      return {'n', 10, 'i', 2, 'm'};
    case 39:
      return {'n', 10, 'i', 2, 'f'};
    case 40:
      return {'n', 10, 'o', 2, 'm'};
    case 41:
      return {'n', 10, 'o', 2, 'f'};
    case 42:
      return {'n', 10, 'f', -1, 0};
    case 43:
    case 47:
      return {'n', 10, 'g', -1, 0};
    case 44:
      return {'n', 10, 'g', 2, 'm'};
    case 45:
      return {'n', 10, 'g', 2, 'f'};
    case 46:
      return {'n', 10, 'g', 2, 'b'};
    case 48:
    case 53:
      return {'q', -1, 0, -1, 0};
    case 49:
      return {'i', -1, 0, -1, 0};
    case 50:
      return {'v', 9, 'a', -1, 0};
    case 51:
      return {'s', -1, 0, -1, 0};
    case 52:
      return {'c', -1, 0, -1, 0};
    case 54:
      return {'r', -1, 0, -1, 0};
    case 55:
    case 56:
    case 57:
      return {'y', -1, 0, -1, 0};
    case 59:
      return {'y', 26, 'u', -1, 0};
    case 60:
      return {'y', 26, 'l', -1, 0};
    default:
      return {0, -1, 0, -1, 0};
  }
}

bool OneOf(char c, const char* set) {
  for (; *set; ++set) {
    if (*set == c) return true;
  }
  return false;
}

// Writes letters[value] at position, or answers 0 for a value outside the letters.
int SetFrom(std::string& tag, size_t position, int value, const char* letters) {
  int count = 0;
  while (letters[count]) ++count;
  if (value < 0 || value >= count) return 0;
  tag[position] = letters[value];
  return 1;
}

}  // namespace

void GramInfoToTag(const MlmaruGramRecord& record, std::string& tag) {
  const uint16_t info = record.info;
  if (record.classAndFlag & kFlagBit) tag[17] = 'p';
  const ClassRow row = ClassOf(record.classAndFlag & kClassMask);
  if (row.pos) {
    tag[0] = row.pos;
    if (row.at1 >= 0) tag[row.at1] = row.letter1;
    if (row.at2 >= 0) tag[row.at2] = row.letter2;
  }
  static constexpr char kTenseMood[] = {0, 'n', 'm', 'f', 'p', 's'};
  const int tense = info & 0x7;
  if (tense == 1 || tense == 2) tag[9] = kTenseMood[tense];
  if (tense >= 3 && tense <= 5) tag[1] = kTenseMood[tense];
  const int person = (info >> 3) & 0x3;
  if (person) tag[6] = static_cast<char>('0' + person);
  const int kind = (info >> 5) & 0x3;
  if (tag[0] == 'a' && kind == 2) tag[21] = 'a';
  if (info & 0x80) {
    tag[5] = 'c';
  } else if (tag[0] == 'a') {
    tag[5] = 'p';
  }
  if (info & 0x100) tag[14] = 's';
  static constexpr char kGender[] = {0, 'm', 'f', 'b'};
  const int gender = (info >> 9) & 0x3;
  if (gender) tag[2] = kGender[gender];
  if (info & 0x800) {
    tag[3] = 'p';
  } else if (OneOf(tag[0], "amnpv")) {
    tag[3] = 's';
  }
  static constexpr char kCase[] = {0, 'g', 'd', 'a', 'i', 'c', 'p', 'l'};
  const int kase = (info >> 12) & 0x7;
  if (kase) {
    tag[4] = kCase[kase];
  } else if (OneOf(tag[0], "amnp")) {
    tag[4] = 'n';
  }
  if (info & 0x8000) {
    tag[15] = 'y';
  } else if (tag[0] == 'a' || tag[0] == 'v') {
    tag[15] = 'n';
  }
  if (kind != 0 && tag[0] != 'a') {
    if (tag[0] == 'v') tag[0] = 'g';
    if (kind == 1) {
      tag[13] = 'l';
      tag[11] = 'a';
    } else if (kind == 2) {
      tag[13] = 'l';
      tag[11] = 'p';
    } else {
      tag[13] = 'n';
    }
  }
  if (record.mark25 == 1) tag[25] = 'y';
  if (record.mark25 == 2) tag[25] = 'n';
}

uint16_t TenseMoodBits(const std::string& tag) {
  if (tag[9] == 'n') return 1;
  if (tag[9] == 'm') return 2;
  if (tag[1] == 'f') return 3;
  if (tag[1] == 'p') return 4;
  if (tag[1] == 's') return 5;
  return 0;
}
uint16_t PersonBits(const std::string& tag) {
  return tag[6] >= '1' && tag[6] <= '3' ? static_cast<uint16_t>((tag[6] - '0') * 8) : 0;
}
uint16_t KindBits(const std::string& tag) {
  if (tag[13] == 'l' && tag[11] == 'a') return 32;
  if (tag[13] == 'l' && tag[11] == 'p') return 64;
  if (tag[13] == 'n') return 96;
  return 0;
}
uint16_t Mark21Bits(const std::string& tag) { return tag[21] == 'a' ? 64 : 0; }
uint16_t DegreeBits(const std::string& tag) { return tag[5] == 'c' ? 128 : 0; }
uint16_t Mark14Bits(const std::string& tag) { return tag[14] == 's' ? 256 : 0; }
uint16_t GenderBits(const std::string& tag) {
  switch (tag[2]) {
    case 'm':
      return 512;
    case 'f':
      return 1024;
    case 'b':
      return 1536;
    default:
      return 0;
  }
}
uint16_t NumberBits(const std::string& tag) { return tag[3] == 'p' ? 2048 : 0; }
uint16_t CaseBits(const std::string& tag) {
  static constexpr char kCase[] = "gdaicpl";
  for (int i = 0; kCase[i]; ++i) {
    if (tag[4] == kCase[i]) return static_cast<uint16_t>((i + 1) * 4096);
  }
  return 0;
}
uint16_t Mark15Bits(const std::string& tag) { return tag[15] == 'y' ? 32768 : 0; }

uint16_t GramInfoOfTag(const std::string& tag) {
  switch (tag[0]) {
    case 'a':
      return CaseBits(tag) + GenderBits(tag) + Mark21Bits(tag) + Mark15Bits(tag) + NumberBits(tag) +
             Mark14Bits(tag) + DegreeBits(tag);
    case 'g':
      return CaseBits(tag) + TenseMoodBits(tag) + KindBits(tag) + GenderBits(tag) +
             Mark14Bits(tag) + Mark15Bits(tag) + NumberBits(tag);
    case 'm':
      return CaseBits(tag) + GenderBits(tag) + NumberBits(tag);
    case 'n':
    case 'p':
      return CaseBits(tag) + NumberBits(tag);
    case 'v':
      return TenseMoodBits(tag) + GenderBits(tag) + PersonBits(tag) + Mark15Bits(tag) +
             NumberBits(tag);
    default:
      return 0;
  }
}

int SetNumber(std::string& tag, int value) { return SetFrom(tag, 3, value, "sp"); }
int SetCase(std::string& tag, int value) {
  if (tag[0] == 'g' && tag[13] != 'l') {
    if (value != 0) return 0;
    tag[4] = '0';
    return 1;
  }
  return SetFrom(tag, 4, value, "ngdaicpl");
}
int SetDegree(std::string& tag, int value) { return SetFrom(tag, 5, value, "pc"); }
int SetMark14(std::string& tag, int value) { return SetFrom(tag, 14, value, "0s"); }
int SetGender(std::string& tag, int value) { return SetFrom(tag, 2, value, "0mfb"); }
int SetMark15(std::string& tag, int value) { return SetFrom(tag, 15, value, "ny"); }
int SetMark21(std::string& tag, int value) { return SetFrom(tag, 21, value, "0a"); }
int SetTenseMood(std::string& tag, int value) {
  switch (value) {
    case 0:
      tag[1] = '0';
      tag[9] = '0';
      return 1;
    case 1:
      tag[1] = '0';
      tag[9] = 'n';
      return 1;
    case 2:
      tag[9] = 'm';
      return 1;
    case 3:
      tag[9] = '0';
      tag[1] = 'f';
      return 1;
    case 4:
      tag[1] = 'p';
      return 1;
    case 5:
      tag[1] = 's';
      return 1;
    default:
      return 0;
  }
}
int SetPerson(std::string& tag, int value) { return SetFrom(tag, 6, value, "0123"); }
int SetKind(std::string& tag, int value) {
  switch (value) {
    case 0:
      tag[11] = 'a';
      tag[13] = 'l';
      return 1;
    case 1:
      tag[11] = 'p';
      tag[13] = 'l';
      return 1;
    case 2:
      tag[13] = 'n';
      tag[11] = '0';
      return 1;
    default:
      return 0;
  }
}
int SetMark25(std::string& tag, int value) { return SetFrom(tag, 25, value, "0yn"); }

}  // namespace Ondrix::RussianTags
