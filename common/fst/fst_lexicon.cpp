#include "common/fst/fst_lexicon.h"

#include <fst/fstlib.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <streambuf>
#include <utility>

#include "common/fst/symbol_scramble.h"
#include "platform/files.h"

namespace Ondrix {
namespace {

using fst::StdArc;
using fst::StdVectorFst;
using StateId = StdArc::StateId;

constexpr size_t kMaxSymbolFileBytes = size_t{64} << 20;
constexpr size_t kMaxFstFileBytes = size_t{1} << 30;
// A lookup that yields more than this is a broken lexicon, not a word with many readings.
constexpr size_t kMaxLookupLines = 65536;
constexpr size_t kMaxLookupBytes = size_t{16} << 20;

constexpr std::string_view kSpaceSymbol = "<space>";
constexpr std::string_view kEpsilonSymbol = "<eps>";

// ---- Symbol splitting ----------------------------------------------------------------------

// Length of the UTF-8 character at text[pos], or 0 where the split must stop: a NUL, a
// continuation byte, or a character cut off by the end of the text.
size_t NextUtf8Char(std::string_view text, size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  size_t length = 1;
  if (lead == 0) return 0;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  } else if (lead >= 0x80) {
    return 0;
  }
  return length <= text.size() - pos ? length : 0;
}

// Splits into *symbols (appending) and returns how many bytes were consumed; the split was
// complete when that is the whole text.
size_t SplitSymbolsInto(std::string_view text, std::vector<std::string>* symbols) {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t length = NextUtf8Char(text, pos);
    if (length == 0) break;
    symbols->emplace_back(text.substr(pos, length));
    pos += length;
    if (pos < text.size() && text[pos] == '<') {
      const size_t close = text.find('>', pos + 1);
      if (close != std::string_view::npos) {
        symbols->emplace_back(text.substr(pos, close - pos + 1));
        pos = close + 1;
      }
    }
  }
  return pos;
}

// ---- Symbol text ---------------------------------------------------------------------------

bool IsSymbolSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view NextToken(std::string_view text, size_t* pos) {
  while (*pos < text.size() && IsSymbolSpace(text[*pos])) ++*pos;
  const size_t start = *pos;
  while (*pos < text.size() && !IsSymbolSpace(text[*pos])) ++*pos;
  return text.substr(start, *pos - start);
}

// Labels are plain non-negative decimals: a sign, a fraction or trailing letters end the table.
bool ParseLabel(std::string_view text, int32_t* label) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *label);
  return error == std::errc() && end == text.data() + text.size();
}

void ParseSymbolText(std::string_view text, std::map<std::string, int32_t, std::less<>>* toLabel,
                     std::map<int32_t, std::string>* toSymbol) {
  size_t pos = 0;
  for (;;) {
    const std::string_view symbol = NextToken(text, &pos);
    if (symbol.empty()) return;
    int32_t label = 0;
    if (!ParseLabel(NextToken(text, &pos), &label)) return;
    if (symbol == kEpsilonSymbol) {
      (*toSymbol)[label] = std::string();
      continue;
    }
    std::string name = symbol == kSpaceSymbol ? std::string(" ") : std::string(symbol);
    (*toLabel)[name] = label;
    (*toSymbol)[label] = std::move(name);
  }
}

// ---- Transducer file -----------------------------------------------------------------------

// Walks the binary layout of a vector transducer and checks that every length and count fits
// in the bytes there are, so that the library reader never reserves or loops beyond the file.
class LayoutCheck {
 public:
  explicit LayoutCheck(std::string_view bytes) : bytes_(bytes) {}

  bool Run() {
    constexpr int32_t kFstMagic = 2125659606;
    constexpr int32_t kHasInputSymbols = 0x1;
    constexpr int32_t kHasOutputSymbols = 0x2;
    constexpr size_t kMaxTypeName = 64;
    constexpr size_t kStateBytes = sizeof(float) + sizeof(int64_t);
    constexpr size_t kArcBytes = 2 * sizeof(int32_t) + sizeof(float) + sizeof(int32_t);

    int32_t magic = 0, version = 0, flags = 0;
    uint64_t properties = 0;
    int64_t start = 0, numStates = 0, numArcs = 0;
    if (!Get(&magic) || magic != kFstMagic) return false;
    if (!SkipString(kMaxTypeName) || !SkipString(kMaxTypeName)) return false;
    if (!Get(&version) || !Get(&flags) || !Get(&properties) || !Get(&start) || !Get(&numStates) ||
        !Get(&numArcs)) {
      return false;
    }
    if ((flags & kHasInputSymbols) && !SkipSymbolTable()) return false;
    if ((flags & kHasOutputSymbols) && !SkipSymbolTable()) return false;
    // State ids are 32-bit in memory: a wider start or count would be cut short silently.
    constexpr int64_t kMaxStateId = std::numeric_limits<int32_t>::max();
    if (start < -1 || start > kMaxStateId || numStates < -1) return false;
    if (numStates > 0 && static_cast<uint64_t>(numStates) > Left() / kStateBytes) return false;
    for (int64_t state = 0; numStates == -1 || state < numStates; ++state) {
      if (numStates == -1 && Left() < sizeof(float)) break;  // the reader stops here too
      int64_t arcs = 0;
      if (!Skip(sizeof(float)) || !Get(&arcs)) return false;
      if (arcs < 0 || static_cast<uint64_t>(arcs) > Left() / kArcBytes) return false;
      Skip(static_cast<size_t>(arcs) * kArcBytes);
    }
    return true;
  }

 private:
  size_t Left() const { return bytes_.size() - pos_; }
  bool Skip(size_t n) {
    if (n > Left()) return false;
    pos_ += n;
    return true;
  }
  template <typename T>
  bool Get(T* value) {
    if (sizeof(T) > Left()) return false;
    std::memcpy(value, bytes_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  bool SkipString(size_t maxLength) {
    int32_t length = 0;
    return Get(&length) && length >= 0 && static_cast<size_t>(length) <= maxLength &&
           Skip(static_cast<size_t>(length));
  }
  bool SkipSymbolTable() {
    int32_t magic = 0;
    int64_t availableKey = 0, size = 0, key = 0;
    if (!Get(&magic) || !SkipString(Left()) || !Get(&availableKey) || !Get(&size)) return false;
    if (size < 0) return false;
    for (int64_t i = 0; i < size; ++i) {
      if (!SkipString(Left()) || !Get(&key)) return false;
    }
    return true;
  }

  std::string_view bytes_;
  size_t pos_ = 0;
};

// A read-only stream over bytes already in memory.
class MemoryBuffer : public std::streambuf {
 public:
  explicit MemoryBuffer(std::string& bytes) {
    char* begin = bytes.data();
    setg(begin, begin, begin + bytes.size());
  }
};

bool InsideStates(StateId state, StateId numStates) { return state >= 0 && state < numStates; }

// The reader trusts the file for what follows; a lexicon that breaks these would send the
// composition outside its states.
bool IsSoundLexicon(const StdVectorFst& lexicon) {
  // Only an empty lexicon may lack a start state (states without one trip the library's
  // property check).
  const StateId numStates = lexicon.NumStates();
  const StateId start = lexicon.Start();
  if (start == fst::kNoStateId ? numStates != 0 : !InsideStates(start, numStates)) return false;
  for (StateId s = 0; s < numStates; ++s) {
    for (fst::ArcIterator<StdVectorFst> it(lexicon, s); !it.Done(); it.Next()) {
      const StdArc& arc = it.Value();
      if (arc.ilabel < 0 || arc.olabel < 0 || !InsideStates(arc.nextstate, numStates)) {
        return false;
      }
    }
  }
  return true;
}

std::unique_ptr<StdVectorFst> ReadLexicon(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, kMaxFstFileBytes, &bytes, nullptr)) return nullptr;
  if (!LayoutCheck(bytes).Run()) return nullptr;
  MemoryBuffer buffer(bytes);
  std::istream stream(&buffer);
  std::unique_ptr<StdVectorFst> lexicon(StdVectorFst::Read(stream, fst::FstReadOptions(path)));
  if (!lexicon || !IsSoundLexicon(*lexicon)) return nullptr;
  // Stored property claims are not trusted: a false "sorted" claim would mislead the matcher.
  lexicon->SetProperties(0, fst::kTrinaryProperties);
  lexicon->Properties(fst::kFstProperties, true);
  return lexicon;
}

}  // namespace

std::vector<std::string> SplitSymbols(std::string_view text) {
  std::vector<std::string> symbols;
  SplitSymbolsInto(text, &symbols);
  return symbols;
}

size_t SplitSymbols(std::string_view text, std::vector<std::string>& symbols) {
  symbols.clear();
  SplitSymbolsInto(text, &symbols);
  return symbols.size();
}

CFstLexicon::CFstLexicon() = default;

CFstLexicon::~CFstLexicon() { Clear(); }

void CFstLexicon::Clear() {
  symbolToLabel_.clear();
  labelToSymbol_.clear();
  fst_.reset();
}

bool CFstLexicon::Load(const std::string& symPath, const std::string& fstPath, bool unscramble) {
  Clear();
  try {
    std::string stored;
    if (!ReadWholeFile(symPath, kMaxSymbolFileBytes, &stored, nullptr)) {
      std::fprintf(stderr, "\nError: Cannot open dictionary file %s\n\n", symPath.c_str());
      return false;
    }
    const std::string text = unscramble ? UnscrambleSymbolText(stored) : std::move(stored);
    decltype(symbolToLabel_) toLabel;
    decltype(labelToSymbol_) toSymbol;
    ParseSymbolText(text, &toLabel, &toSymbol);
    std::unique_ptr<StdVectorFst> lexicon = ReadLexicon(fstPath);
    if (!lexicon) return false;
    symbolToLabel_ = std::move(toLabel);
    labelToSymbol_ = std::move(toSymbol);
    fst_ = std::move(lexicon);
    return true;
  } catch (...) {
    Clear();
    return false;
  }
}

bool CFstLexicon::BuildWordFst(StdVectorFst& wordFst, std::string_view word) const {
  const size_t firstNonSpace = word.find_first_not_of(' ');
  word.remove_prefix(firstNonSpace == std::string_view::npos ? word.size() : firstNonSpace);
  std::vector<std::string> symbols;
  // A split that stops early would look up a prefix of the word and report a false hit.
  if (SplitSymbolsInto(word, &symbols) != word.size()) return false;

  wordFst.DeleteStates();
  wordFst.ReserveStates(symbols.size() + 1);
  StateId state = wordFst.AddState();
  wordFst.SetStart(state);
  for (const std::string& symbol : symbols) {
    const auto found = symbolToLabel_.find(symbol);
    if (found == symbolToLabel_.end()) return false;
    const StateId next = wordFst.AddState();
    wordFst.AddArc(state, StdArc(found->second, found->second, 1.0f, next));
    state = next;
  }
  wordFst.SetFinal(state, 1.0f);
  return true;
}

bool CFstLexicon::Lookup(std::string_view word, std::string& out) const {
  if (!fst_) return false;
  try {
    StdVectorFst wordFst;
    if (!BuildWordFst(wordFst, word)) return false;
    StdVectorFst composed;
    fst::Compose(*fst_, wordFst, &composed, fst::ComposeOptions(true, fst::AUTO_FILTER));
    if (composed.Properties(fst::kError, false)) return false;
    const StateId start = composed.Start();
    if (start == fst::kNoStateId) return false;

    // Depth-first over the paths in arc order, with an explicit stack: a path ends at a state
    // without arcs; meeting a state again on the current path means the result loops.
    // Cost: O(total length of the lines written) beyond the composition.
    struct Frame {
      StateId state;
      size_t nextArc;
      size_t prefixLength;
    };
    std::vector<char> onPath(static_cast<size_t>(composed.NumStates()), 0);
    std::vector<Frame> stack{{start, 0, 0}};
    onPath[static_cast<size_t>(start)] = 1;
    std::string prefix;
    std::string lines;
    size_t lineCount = 0;
    while (!stack.empty()) {
      Frame& frame = stack.back();
      if (frame.nextArc == composed.NumArcs(frame.state)) {
        onPath[static_cast<size_t>(frame.state)] = 0;
        stack.pop_back();
        continue;
      }
      fst::ArcIterator<StdVectorFst> arcs(composed, frame.state);
      arcs.Seek(frame.nextArc++);
      const StdArc& arc = arcs.Value();
      prefix.resize(frame.prefixLength);
      if (const auto symbol = labelToSymbol_.find(arc.ilabel); symbol != labelToSymbol_.end()) {
        prefix += symbol->second;
      }
      const StateId next = arc.nextstate;
      if (onPath[static_cast<size_t>(next)]) return false;
      if (composed.NumArcs(next) != 0) {
        stack.push_back({next, 0, prefix.size()});
        onPath[static_cast<size_t>(next)] = 1;
        continue;
      }
      const size_t kept =
          prefix.size() > 1 && prefix.back() == ' ' ? prefix.size() - 1 : prefix.size();
      lines.append(prefix, 0, kept);
      lines += '\n';
      if (++lineCount > kMaxLookupLines || lines.size() > kMaxLookupBytes) return false;
    }
    if (lineCount == 0) return false;
    out += lines;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace Ondrix
