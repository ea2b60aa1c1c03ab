#include "tools/synlex-build/synlex_builder.h"

#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <random>

#include "common/positioned_file.h"
#include "flexana/syntax_lexicon.h"
#include "platform/locale.h"

namespace Ondrix::SynlexBuild {
namespace {

constexpr size_t kFields = 4;
constexpr size_t kKeyLemmaAt = 5;  // key bytes 5–7 hold the lemma's start
constexpr size_t kMaxCount = 255;
constexpr size_t kMaxHeader = 255;
constexpr size_t kMaxChildren = 0xFFFF;
constexpr size_t kMaxRecords = 0xFFFF;
constexpr std::string_view kLetters = "crsv-";

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// Each character as one code-page byte; false when a character has none.
bool ToSingleBytes(UINT codePage, std::string_view utf8, std::string* bytes, size_t* characters) {
  const std::u16string wide = Utf8ToUtf16(utf8);
  bytes->clear();
  *characters = 0;
  for (size_t i = 0; i < wide.size(); ++i) {
    const char16_t c = wide[i];
    if (c >= 0xD800 && c <= 0xDFFF) return false;  // outside every single-byte code page
    std::string one;
    ToCodePage(codePage, std::u16string_view(&wide[i], 1), &one);
    if (c == 0 || c == 0xFFFD || one.size() != 1 || (one[0] == '?' && c != u'?')) return false;
    bytes->push_back(one[0]);
    ++*characters;
  }
  return true;
}

char LetterOfCode(std::string_view code) {
  if (code == "CJ") return 'c';
  if (code == "AV") return 'r';
  if (code == "PP") return 's';
  if (code == "V ") return 'v';
  return '-';
}

std::string ToUtf8(UINT codePage, std::string_view bytes) {
  std::u16string wide;
  FromCodePage(codePage, bytes, &wide);
  return Utf16ToUtf8(wide);
}

}  // namespace

bool ParseSyntaxList(std::string_view text, std::string_view fileName, UINT codePage,
                     std::vector<SyntaxLine>* lines, std::string* error) {
  lines->clear();
  size_t lineNumber = 0;
  const auto fail = [&](const std::string& reason) {
    *error = std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + reason;
    return false;
  };
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::vector<std::string_view> fields = SplitTabs(line);
    if (fields.size() != kFields) return fail("expected 4 TAB-separated fields");
    SyntaxLine entry;
    if (fields[0].size() != 1 || kLetters.find(fields[0][0]) == std::string_view::npos) {
      return fail("the letter must be one of c, r, s, v and -");
    }
    entry.letter = fields[0][0];
    size_t characters = 0;
    if (fields[1].empty()) return fail("empty lemma");
    if (!ToSingleBytes(codePage, fields[1], &entry.lemma, &characters)) {
      return fail("the lemma has a character outside code page " + std::to_string(codePage));
    }
    if (entry.lemma.size() > CWordSyntaxProperties::kLemmaStart + kMaxHeader) {
      return fail("the lemma is too long");
    }
    if (!ToSingleBytes(codePage, fields[2], &entry.letters, &characters) ||
        characters != CWordSyntaxProperties::kPropertyLetters) {
      return fail("the letters must be six characters of code page " + std::to_string(codePage));
    }
    const std::string_view count = fields[3];
    if (count.empty() || count.size() > 3 || count.find_first_not_of("0123456789") != count.npos ||
        std::stoul(std::string(count)) > kMaxCount) {
      return fail("the count must be 0 to 255");
    }
    entry.count = static_cast<uint8_t>(std::stoul(std::string(count)));
    lines->push_back(std::move(entry));
  }
  return true;
}

bool BuildSyntaxLexicon(const std::vector<SyntaxLine>& lines, std::string_view created,
                        std::string* image, std::string* error) {
  // Key → children in order of appearance; each child: lemma rest and its records.
  struct Child {
    std::string rest;
    std::vector<std::string> records;
  };
  std::map<std::string, std::vector<Child>> tree;  // std::string orders bytes unsigned
  const SyntaxLine* previous = nullptr;
  for (const SyntaxLine& line : lines) {
    std::vector<Child>& children = tree[CWordSyntaxProperties::MakeKey(line.letter, line.lemma)];
    if (!previous || previous->letter != line.letter || previous->lemma != line.lemma) {
      const size_t restAt = std::min(line.lemma.size(), CWordSyntaxProperties::kLemmaStart);
      children.push_back(Child{line.lemma.substr(restAt), {}});
    }
    std::string record = line.letters;
    record.push_back(static_cast<char>(line.count));
    children.back().records.push_back(std::move(record));
    previous = &line;
  }

  CWordSyntaxProperties index(nullptr, -1);
  uint32_t listIndex = 0;
  for (const auto& [key, children] : tree) {
    if (children.size() > kMaxChildren) {
      *error = "more than 65535 lemmas under one key";
      return false;
    }
    for (const Child& child : children) {
      if (child.records.size() > kMaxRecords) {
        *error = "more than 65535 records of one lemma";
        return false;
      }
      auto segment = std::make_unique<FileSegmentWithHeader>(
          nullptr, -1, CWordSyntaxProperties::kRecordLength, CWordSyntaxProperties::kCountWidth,
          reinterpret_cast<const uint8_t*>(child.rest.data()),
          static_cast<uint8_t>(child.rest.size()));
      for (const std::string& record : child.records) {
        segment->Append(reinterpret_cast<const uint8_t*>(record.data()));
      }
      index.AppendChild(std::move(segment));
    }
    std::string record = key;
    for (int shift = 0; shift < 32; shift += 8)
      record.push_back(static_cast<char>(listIndex >> shift));
    record.push_back(static_cast<char>(children.size()));
    record.push_back(static_cast<char>(children.size() >> 8));
    index.Append(reinterpret_cast<const uint8_t*>(record.data()));
    listIndex += static_cast<uint32_t>(children.size());
  }
  index.SetScrambled(true);
  image->assign(kLexFileHeaderSize, '\0');
  if (!index.Write(image, kLexFileHeaderSize)) {
    *error = "the lexicon does not fit its offsets";
    return false;
  }
  image->replace(0, kLexFileHeaderSize,
                 BuildLexFileHeader(created, static_cast<uint32_t>(kLexFileHeaderSize)));
  return true;
}

std::string CreationTime() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
    now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    gmtime_r(&now, &parts);
  } else {
    localtime_r(&now, &parts);
  }
  char text[64];
  const size_t length = std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &parts);
  return std::string(text, length);
}

bool DumpSyntaxLexicon(const std::filesystem::path& path, UINT codePage, std::string* tsv,
                       std::string* error) {
  PositionedFile file;
  if (!file.Open(path.string())) {
    *error = path.string() + ": cannot open";
    return false;
  }
  uint32_t indexOffset = 0;
  if (file.Size() < kLexFileHeaderSize || !file.ReadU32(kLexIndexOffsetAt, &indexOffset)) {
    *error = path.string() + ": shorter than its header";
    return false;
  }
  CWordSyntaxProperties index(&file, indexOffset);
  index.SetScrambled(true);
  if (!index.Valid() || !index.Load()) {
    *error = path.string() + ": the index or a lemma does not fit the file";
    return false;
  }
  tsv->clear();
  for (uint32_t i = 0; i < index.Count(); ++i) {
    const SegmentRecord record = index.GetRecord(i);
    const std::string key(record.begin(), record.begin() + CWordSyntaxProperties::kKeyLength);
    std::string start = key.substr(kKeyLemmaAt);
    start.resize(start.find('\0') == std::string::npos ? start.size() : start.find('\0'));
    const char letter = LetterOfCode(std::string_view(key).substr(0, 2));
    for (auto child = index.FindChild(reinterpret_cast<const uint8_t*>(key.data()), nullptr); child;
         child = index.FindNextChild(nullptr)) {
      const auto& withHeader = dynamic_cast<const FileSegmentWithHeader&>(*child);
      const std::vector<uint8_t> rest = withHeader.GetHeader();
      const std::string lemma = ToUtf8(codePage, start + std::string(rest.begin(), rest.end()));
      for (SegmentRecord line = child->GetFirst(); !line.empty(); line = child->GetNext()) {
        const std::string letters(line.begin(), line.begin() + 6);
        tsv->append(1, letter).append("\t").append(lemma).append("\t");
        tsv->append(ToUtf8(codePage, letters)).append("\t");
        tsv->append(std::to_string(line[CWordSyntaxProperties::kCountByte])).append("\n");
      }
    }
  }
  return true;
}

std::vector<SyntaxLine> GenerateSyntaxLines(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  std::vector<SyntaxLine> lines;
  for (size_t i = 0; i < count; ++i) {
    SyntaxLine line;
    line.letter = kLetters[pick(kLetters.size())];
    const size_t length = 2 + pick(9);
    for (size_t k = 0; k < length; ++k) line.lemma.push_back(static_cast<char>('a' + pick(26)));
    const size_t records = 1 + pick(3);
    for (size_t r = 0; r < records; ++r) {
      line.letters = "abc0de";
      line.letters[3] = pick(2) ? '0' : 'q';
      line.count = static_cast<uint8_t>(pick(7));
      lines.push_back(line);
    }
  }
  return lines;
}

}  // namespace Ondrix::SynlexBuild
