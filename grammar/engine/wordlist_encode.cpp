// Build-time converter of the word-list sources (UTF-8, one entry per line) into the code
// page 1257 resources the engine carries: entries joined by CR LF, then a given number of
// final CR LF. Any character the code page lacks fails the build.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/locale.h"

namespace {

constexpr unsigned kCodePage = 1257;
constexpr char16_t kReplacement = 0xFFFD;

bool ReadLines(const char* path, std::vector<std::string>* lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << path << ": cannot open\n";
    return false;
  }
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  std::string line;
  std::istringstream split(text);
  int number = 0;
  while (std::getline(split, line)) {
    ++number;
    if (line.empty() || line.find('\r') != std::string::npos) {
      std::cerr << path << ":" << number << ": empty line or CR in a word-list source\n";
      return false;
    }
    lines->push_back(line);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: wordlist_encode SOURCE.txt OUTPUT FINAL_LINE_ENDS\n";
    return 2;
  }
  std::vector<std::string> lines;
  if (!ReadLines(argv[1], &lines)) return 1;
  const int finalLineEnds = std::atoi(argv[3]);

  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::u16string wide = Ondrix::Utf8ToUtf16(lines[i]);
    std::string bytes;
    if (wide.find(kReplacement) != std::u16string::npos ||
        !Ondrix::ToCodePage(kCodePage, wide, &bytes) || bytes.size() != wide.size()) {
      std::cerr << argv[1] << ":" << i + 1 << ": not valid UTF-8 for code page 1257\n";
      return 1;
    }
    for (size_t k = 0; k < bytes.size(); ++k) {
      if (bytes[k] == '?' && wide[k] != u'?') {
        std::cerr << argv[1] << ":" << i + 1 << ":" << k + 1
                  << ": character missing from code page 1257\n";
        return 1;
      }
    }
    if (i > 0) out += "\r\n";
    out += bytes;
  }
  for (int i = 0; i < finalLineEnds; ++i) out += "\r\n";

  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!file) {
    std::cerr << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}
