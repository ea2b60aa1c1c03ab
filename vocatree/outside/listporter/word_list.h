// Turning the bytes of a user-dictionary word list into the bytes of a user CSV dictionary.
#pragma once

#include <string>
#include <string_view>

namespace Listporter {

// The CSV file for a word list: byte-order mark, the standard header and one line per word
// with an empty translation and comment, lines ended by CR LF. The list is UTF-16LE with a
// byte-order mark, or UTF-8 with or without one, one word per line (LF or CR LF); each line is
// trimmed of surrounding white space and empty lines are skipped. False, with *csv untouched,
// for anything else: ill-formed text, another byte-order mark, or a U+0000 character.
// Cost: O(n) in the size of the list.
bool WordListToCsv(std::string_view list, std::string* csv);

}  // namespace Listporter
