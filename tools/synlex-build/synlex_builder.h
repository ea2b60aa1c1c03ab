// Writing and reading back syntax lexicons from TSV lines "letter<TAB>lemma<TAB>letters<TAB>count".
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

namespace Ondrix::SynlexBuild {

// One syntax record of a lemma, in code-page bytes.
struct SyntaxLine {
  char letter = '-';    // c, r, s, v, or '-' for any other part of speech
  std::string lemma;    // code page
  std::string letters;  // six bytes, record bytes 0–5
  uint8_t count = 0;    // record byte 6
};

// Parses UTF-8 TSV text; errors name "fileName:line". Every lemma and letter character must be
// one byte of the code page.
bool ParseSyntaxList(std::string_view text, std::string_view fileName, UINT codePage,
                     std::vector<SyntaxLine>* lines, std::string* error);

// The whole file: header, index at offset 236, children. Consecutive lines of one letter and
// lemma make one child; created is the 24-character creation time.
bool BuildSyntaxLexicon(const std::vector<SyntaxLine>& lines, std::string_view created,
                        std::string* image, std::string* error);

// "Created:" text: SOURCE_DATE_EPOCH in UTC when set, else the local time now.
std::string CreationTime();

// The lines of a syntax lexicon file, as UTF-8 TSV, read through the reader classes.
bool DumpSyntaxLexicon(const std::filesystem::path& path, UINT codePage, std::string* tsv,
                       std::string* error);

// count lemmas of 1 to 3 records each, spread over the four letters and '-'; the same seed
// gives the same list.
std::vector<SyntaxLine> GenerateSyntaxLines(size_t count, uint32_t seed);

}  // namespace Ondrix::SynlexBuild
