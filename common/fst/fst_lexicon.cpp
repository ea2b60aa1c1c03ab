#include "common/fst/fst_lexicon.h"

#include <fst/fstlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <streambuf>
#include <unordered_map>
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

// Splits into *symbols (appending) and returns how many bytes were consumed; the split was
// complete when that is the whole text.
size_t SplitSymbolsInto(std::string_view text, std::vector<std::string>* symbols) {
  return ForEachSymbol(text, [symbols](std::string_view s) { symbols->emplace_back(s); });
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

// The lexicon's diagnostics: each on a line of its own, set apart by empty lines.
void ReportDictionaryFile(const char* problem, const std::string& path) {
  std::fprintf(stderr, "\nError: %s %s\n\n", problem, path.c_str());
}

std::unique_ptr<StdVectorFst> ReadLexicon(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, kMaxFstFileBytes, &bytes, nullptr)) {
    ReportDictionaryFile("Cannot open dictionary file", path);
    return nullptr;
  }
  std::unique_ptr<StdVectorFst> lexicon;
  if (LayoutCheck(bytes).Run()) {
    MemoryBuffer buffer(bytes);
    std::istream stream(&buffer);
    lexicon.reset(StdVectorFst::Read(stream, fst::FstReadOptions(path)));
  }
  if (lexicon && IsSoundLexicon(*lexicon)) {
    // Stored property claims are not trusted: a false "sorted" claim would mislead the
    // matcher.
    lexicon->SetProperties(0, fst::kTrinaryProperties);
    lexicon->Properties(fst::kFstProperties, true);
    // A file that says it is in error would make every composition fail: it is no lexicon.
    if (!lexicon->Properties(fst::kError, false)) return lexicon;
  }
  ReportDictionaryFile("Damaged dictionary file", path);
  return nullptr;
}

// ---- Direct walk ---------------------------------------------------------------------------

// For a word without ε symbols, lexicon ∘ word is the lexicon's own graph over (state, word
// position): an arc whose output is ε keeps the position, one whose output is the next symbol
// advances it, in the lexicon's arc order (both matchers of the composition keep that order).
// Its connected part, walked depth-first, gives the same lines; the walk prunes what cannot
// reach a final state at the word's end instead of building and trimming the product.

constexpr uint32_t kNoBound = std::numeric_limits<uint32_t>::max();
// After this many (state, position) pairs one lookup remembers its dead pairs, so that a
// lexicon whose paths fan out and die late cannot make it exponential.
constexpr size_t kOpenedBeforeMemo = 1024;
constexpr int32_t kNoLabel = -1;
// Arc bounds saturate: a least count stored as kFewestNone may be larger, a greatest count
// stored as kMostAny is unbounded; both only prune less.
constexpr uint16_t kFewestNone = std::numeric_limits<uint16_t>::max();
constexpr uint16_t kMostAny = std::numeric_limits<uint16_t>::max();

// Bit 0 stands for an ε output; other labels share the other 63 bits.
uint64_t LabelBit(int32_t label) {
  return label == 0 ? 1 : uint64_t{1} << (1 + static_cast<uint32_t>(label - 1) % 63);
}

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte < 0xC0; }

// Index into the table of two-byte symbols, or -1 for a pair that is not a plain two-byte
// character.
int TwoByteIndex(std::string_view symbol) {
  const auto lead = static_cast<unsigned char>(symbol[0]);
  const auto next = static_cast<unsigned char>(symbol[1]);
  if (lead < 0xC0 || lead >= 0xE0 || !IsContinuation(next)) return -1;
  return (lead - 0xC0) * 64 + (next & 0x3F);
}

// (state, position) pairs already found dead in this lookup: open addressing, emptied in O(1)
// by a new generation, so that it only allocates when it grows past its largest size yet.
class PairSet {
 public:
  void Reset() {
    if (++generation_ == 0) {
      std::fill(stamps_.begin(), stamps_.end(), 0);
      generation_ = 1;
    }
    size_ = 0;
  }
  bool Contains(uint64_t key) const {
    if (keys_.empty()) return false;
    for (size_t i = Slot(key);; i = (i + 1) & (keys_.size() - 1)) {
      if (stamps_[i] != generation_) return false;
      if (keys_[i] == key) return true;
    }
  }
  void Insert(uint64_t key) {
    if ((size_ + 1) * 2 > keys_.size()) Grow();
    size_t i = Slot(key);
    while (stamps_[i] == generation_) {
      if (keys_[i] == key) return;
      i = (i + 1) & (keys_.size() - 1);
    }
    keys_[i] = key;
    stamps_[i] = generation_;
    ++size_;
  }

 private:
  static constexpr size_t kFirstSize = 1024;
  size_t Slot(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (keys_.size() - 1);
  }
  void Grow() {
    std::vector<uint64_t> live;
    live.reserve(size_);
    for (size_t i = 0; i < keys_.size(); ++i) {
      if (stamps_[i] == generation_) live.push_back(keys_[i]);
    }
    const size_t size = keys_.empty() ? kFirstSize : keys_.size() * 2;
    keys_.assign(size, 0);
    stamps_.assign(size, 0);
    generation_ = 1;
    size_ = 0;
    for (const uint64_t key : live) Insert(key);
  }

  std::vector<uint64_t> keys_;
  std::vector<uint32_t> stamps_;
  uint32_t generation_ = 1;
  size_t size_ = 0;
};

uint64_t PairKey(uint32_t state, uint32_t pos) { return (uint64_t{state} << 32) | pos; }

}  // namespace

// The lexicon flattened for the walk, made at Load.
struct FstWalk {
  struct Arc {
    int32_t olabel;
    uint32_t next;
    uint32_t symbol;  // index of the input label's text
    // Output symbols from this arc on to a final state (kFewestNone, 0 for none; kMostAny
    // when unbounded): children are pruned without touching their states.
    uint16_t minOut;
    uint16_t maxOut;
    bool Viable(uint32_t remaining) const {
      return minOut <= remaining && (remaining <= maxOut || maxOut == kMostAny);
    }
  };
  // Sixteen bytes, four to a cache line: the walk's misses are mostly here.
  struct State {
    uint64_t outputs;          // LabelBit of every arc's output label
    uint32_t firstArc;         // its arcs end at the next state's firstArc
    uint32_t epsilonEnd : 30;  // sorted: end of the leading run of ε outputs
    uint32_t final : 1;
    uint32_t sorted : 1;  // arcs in output-label order
  };
  static constexpr size_t kMaxArcs = size_t{1} << 30;

  std::vector<State> states;  // one more at the end for the last state's arc end
  std::vector<Arc> arcs;
  std::vector<uint32_t> symbolStart;  // symbol i is symbolText[symbolStart[i], symbolStart[i+1])
  std::string symbolText;
  std::array<int32_t, 128> asciiLabel{};
  std::vector<int32_t> twoByteLabel;  // by TwoByteIndex
  uint32_t start = 0;
  uint32_t startMinOut = 0;  // output symbols from the start to a final state
  uint32_t startMaxOut = 0;

  std::string_view Symbol(uint32_t i) const {
    return std::string_view(symbolText).substr(symbolStart[i], symbolStart[i + 1] - symbolStart[i]);
  }
};

struct FstWalkScratch {
  struct Frame {
    uint32_t state;
    uint32_t pos;
    uint32_t cursor;
    uint32_t end;
    uint32_t nextBegin;  // a second run of arcs, after [cursor, end)
    uint32_t nextEnd;
    uint32_t prefixLength;
    uint32_t linesBefore;
    int32_t want;  // the word's next label, or kNoLabel at its end
    bool scan;     // the arcs are unsorted: only those with output ε or want count
  };
  std::vector<int32_t> labels;
  std::vector<uint64_t> wanted;
  std::vector<Frame> stack;
  std::string prefix;
  PairSet dead;
};

namespace {

using Walk = FstWalk;

// States in an order where every arc's target comes before its source; false on a cycle (of
// ε-output arcs only, when epsilonOnly).
// Cost: O(states + arcs).
bool PostOrder(const Walk& walk, bool epsilonOnly, std::vector<uint32_t>* order) {
  const auto count = static_cast<uint32_t>(walk.states.size() - 1);
  std::vector<uint8_t> color(count, 0);  // 0 new, 1 on the stack, 2 done
  std::vector<std::pair<uint32_t, uint32_t>> stack;
  for (uint32_t root = 0; root < count; ++root) {
    if (color[root] != 0) continue;
    stack.emplace_back(root, walk.states[root].firstArc);
    color[root] = 1;
    while (!stack.empty()) {
      auto& [state, arc] = stack.back();
      if (arc == walk.states[state + 1].firstArc) {
        color[state] = 2;
        if (order) order->push_back(state);
        stack.pop_back();
        continue;
      }
      const Walk::Arc& a = walk.arcs[arc++];
      if (epsilonOnly && a.olabel != 0) continue;
      if (color[a.next] == 1) return false;
      if (color[a.next] == 0) {
        color[a.next] = 1;
        stack.emplace_back(a.next, walk.states[a.next].firstArc);
      }
    }
  }
  return true;
}

// Null when only the composition gives the right lines: an empty lexicon, or ε-output arcs
// that form a cycle.
std::unique_ptr<Walk> BuildWalk(const StdVectorFst& lexicon,
                                const std::map<std::string, int32_t, std::less<>>& symbolToLabel,
                                const std::map<int32_t, std::string>& labelToSymbol) {
  const StateId numStates = lexicon.NumStates();
  if (lexicon.Start() == fst::kNoStateId) return nullptr;
  auto walk = std::make_unique<Walk>();
  walk->start = static_cast<uint32_t>(lexicon.Start());

  std::unordered_map<int32_t, uint32_t> symbolOf;
  walk->symbolStart.push_back(0);
  walk->symbolStart.push_back(0);  // symbol 0: the empty text of a label without one
  for (const auto& [label, text] : labelToSymbol) {
    symbolOf.emplace(label, static_cast<uint32_t>(walk->symbolStart.size() - 1));
    walk->symbolText += text;
    walk->symbolStart.push_back(static_cast<uint32_t>(walk->symbolText.size()));
  }

  size_t arcCount = 0;
  for (StateId s = 0; s < numStates; ++s) arcCount += lexicon.NumArcs(s);
  if (arcCount >= Walk::kMaxArcs) return nullptr;
  walk->arcs.reserve(arcCount);
  walk->states.resize(static_cast<size_t>(numStates) + 1);
  for (StateId s = 0; s < numStates; ++s) {
    Walk::State& state = walk->states[static_cast<size_t>(s)];
    state.firstArc = static_cast<uint32_t>(walk->arcs.size());
    state.final = lexicon.Final(s) != StdArc::Weight::Zero() ? 1 : 0;
    state.sorted = 1;
    state.outputs = 0;
    bool inEpsilonRun = true;
    state.epsilonEnd = state.firstArc;
    for (fst::ArcIterator<StdVectorFst> it(lexicon, s); !it.Done(); it.Next()) {
      const StdArc& arc = it.Value();
      if (walk->arcs.size() > state.firstArc && arc.olabel < walk->arcs.back().olabel) {
        state.sorted = 0;
      }
      const auto symbol = symbolOf.find(arc.ilabel);
      walk->arcs.push_back({arc.olabel, static_cast<uint32_t>(arc.nextstate),
                            symbol == symbolOf.end() ? 0 : symbol->second, 0, kMostAny});
      state.outputs |= LabelBit(arc.olabel);
      if (inEpsilonRun && arc.olabel == 0) {
        state.epsilonEnd = static_cast<uint32_t>(walk->arcs.size());
      } else {
        inEpsilonRun = false;
      }
    }
  }
  walk->states.back().firstArc = static_cast<uint32_t>(walk->arcs.size());

  // Output lengths to a final state, from the targets back (kNoBound, 0 when there is none);
  // without bounds (0, kNoBound) when cyclic.
  std::vector<uint32_t> order;
  order.reserve(static_cast<size_t>(numStates));
  std::vector<uint32_t> minOut(static_cast<size_t>(numStates), 0);
  std::vector<uint32_t> maxOut(static_cast<size_t>(numStates), kNoBound);
  if (PostOrder(*walk, false, &order)) {
    for (const uint32_t s : order) {
      minOut[s] = walk->states[s].final ? 0 : kNoBound;
      maxOut[s] = 0;
      for (uint32_t a = walk->states[s].firstArc; a < walk->states[s + 1].firstArc; ++a) {
        const Walk::Arc& arc = walk->arcs[a];
        if (minOut[arc.next] == kNoBound) continue;
        const uint32_t step = arc.olabel != 0 ? 1 : 0;
        minOut[s] = std::min(minOut[s], minOut[arc.next] + step);
        maxOut[s] = std::max(maxOut[s], maxOut[arc.next] + step);
      }
    }
  } else if (!PostOrder(*walk, true, nullptr)) {
    return nullptr;
  }
  walk->startMinOut = minOut[walk->start];
  walk->startMaxOut = maxOut[walk->start];
  const auto saturate = [](uint64_t n, uint16_t top) {
    return n >= top ? top : static_cast<uint16_t>(n);
  };
  for (Walk::Arc& arc : walk->arcs) {
    const uint64_t step = arc.olabel != 0 ? 1 : 0;
    if (minOut[arc.next] == kNoBound) {
      arc.minOut = kFewestNone;
      arc.maxOut = 0;
    } else {
      arc.minOut = saturate(minOut[arc.next] + step, kFewestNone);
      arc.maxOut =
          maxOut[arc.next] == kNoBound ? kMostAny : saturate(maxOut[arc.next] + step, kMostAny);
    }
  }

  walk->asciiLabel.fill(kNoLabel);
  walk->twoByteLabel.assign(32 * 64, kNoLabel);
  for (const auto& [symbol, label] : symbolToLabel) {
    if (symbol.size() == 1 && static_cast<unsigned char>(symbol[0]) < 0x80) {
      walk->asciiLabel[static_cast<unsigned char>(symbol[0])] = label;
    } else if (symbol.size() == 2 && TwoByteIndex(symbol) >= 0) {
      walk->twoByteLabel[static_cast<size_t>(TwoByteIndex(symbol))] = label;
    }
  }
  return walk;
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
  walk_.reset();
  scratch_.reset();
}

bool CFstLexicon::Load(const std::string& symPath, const std::string& fstPath, bool unscramble) {
  Clear();
  try {
    std::string stored;
    if (!ReadWholeFile(symPath, kMaxSymbolFileBytes, &stored, nullptr)) {
      ReportDictionaryFile("Cannot open dictionary file", symPath);
      return false;
    }
    const std::string text = unscramble ? UnscrambleSymbolText(stored) : std::move(stored);
    decltype(symbolToLabel_) toLabel;
    decltype(labelToSymbol_) toSymbol;
    ParseSymbolText(text, &toLabel, &toSymbol);
    std::unique_ptr<StdVectorFst> lexicon = ReadLexicon(fstPath);
    if (!lexicon) return false;
    walk_ = BuildWalk(*lexicon, toLabel, toSymbol);
    if (walk_) scratch_ = std::make_unique<FstWalkScratch>();
    symbolToLabel_ = std::move(toLabel);
    labelToSymbol_ = std::move(toSymbol);
    fst_ = std::move(lexicon);
    return true;
  } catch (...) {
    Clear();
    ReportDictionaryFile("Cannot load dictionary file", fstPath);
    return false;
  }
}

bool CFstLexicon::SymbolsCoverLabels() const {
  if (!fst_) return false;
  // Labels repeat on many arcs: the small ones, where a lexicon's symbols lie, by a table.
  constexpr int32_t kTabled = 1 << 16;
  std::vector<bool> tabled(kTabled);
  tabled[0] = true;
  for (const auto& entry : labelToSymbol_) {
    if (entry.first >= 0 && entry.first < kTabled) tabled[static_cast<size_t>(entry.first)] = true;
  }
  const auto known = [&](int32_t label) {
    return label >= 0 && label < kTabled ? tabled[static_cast<size_t>(label)]
                                         : labelToSymbol_.count(label) != 0;
  };
  for (StateId s = 0; s < fst_->NumStates(); ++s) {
    for (fst::ArcIterator<StdVectorFst> it(*fst_, s); !it.Done(); it.Next()) {
      if (!known(it.Value().ilabel) || !known(it.Value().olabel)) return false;
    }
  }
  return true;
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
  if (walk_ && !compositionOnly_) return LookupByWalk(word, out);
  return LookupByComposition(word, out);
}

bool CFstLexicon::WordLabels(std::string_view word, std::vector<int32_t>* labels) const {
  const size_t firstNonSpace = word.find_first_not_of(' ');
  word.remove_prefix(firstNonSpace == std::string_view::npos ? word.size() : firstNonSpace);
  labels->clear();
  const auto labelOf = [&](std::string_view symbol) {
    if (symbol.size() == 1) return walk_->asciiLabel[static_cast<unsigned char>(symbol[0])];
    if (symbol.size() == 2) {
      if (const int index = TwoByteIndex(symbol); index >= 0) {
        return walk_->twoByteLabel[static_cast<size_t>(index)];
      }
    }
    const auto found = symbolToLabel_.find(symbol);
    return found == symbolToLabel_.end() ? kNoLabel : found->second;
  };
  // The split of SplitSymbols, without making strings.
  size_t pos = 0;
  while (pos < word.size()) {
    const size_t length = NextUtf8Char(word, pos);
    if (length == 0) return false;
    const int32_t label = labelOf(word.substr(pos, length));
    if (label == kNoLabel) return false;
    labels->push_back(label);
    pos += length;
    if (pos < word.size() && word[pos] == '<') {
      const size_t close = word.find('>', pos + 1);
      if (close != std::string_view::npos) {
        const int32_t tag = labelOf(word.substr(pos, close - pos + 1));
        if (tag == kNoLabel) return false;
        labels->push_back(tag);
        pos = close + 1;
      }
    }
  }
  return true;
}

bool CFstLexicon::LookupByWalk(std::string_view word, std::string& out) const {
  const size_t outSize = out.size();
  try {
    FstWalkScratch& scratch = *scratch_;
    std::vector<int32_t>& labels = scratch.labels;
    if (!WordLabels(word, &labels)) return false;
    // A symbol numbered as ε moves the word without the lexicon: only the composition knows.
    if (std::find(labels.begin(), labels.end(), 0) != labels.end()) {
      return LookupByComposition(word, out);
    }
    const Walk& walk = *walk_;
    const auto length = static_cast<uint32_t>(labels.size());
    // What a state must have among its arc outputs to go on at each word position.
    scratch.wanted.resize(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) scratch.wanted[i] = LabelBit(labels[i]) | 1;
    if (length < walk.startMinOut || length > walk.startMaxOut) return false;

    using Frame = FstWalkScratch::Frame;
    auto& stack = scratch.stack;
    std::string& prefix = scratch.prefix;
    stack.clear();
    prefix.clear();
    size_t lineCount = 0;
    size_t opened = 0;
    bool memo = false;

    // The arcs of (state, pos) that the composition keeps: ε outputs and the word's next
    // symbol, in arc order.
    const auto push = [&](uint32_t state, uint32_t pos) {
      const Walk::State& s = walk.states[state];
      const uint32_t last = walk.states[state + 1].firstArc;
      const int32_t next = pos < length ? labels[pos] : kNoLabel;
      Frame frame{state,
                  pos,
                  s.firstArc,
                  last,
                  last,
                  last,
                  static_cast<uint32_t>(prefix.size()),
                  static_cast<uint32_t>(lineCount),
                  next,
                  !s.sorted};
      if (s.sorted) {
        frame.end = s.epsilonEnd;
        if (next != kNoLabel && (s.outputs & scratch.wanted[pos] & ~uint64_t{1})) {
          const auto begin = walk.arcs.begin() + s.epsilonEnd;
          const auto end = walk.arcs.begin() + last;
          const auto lower = std::lower_bound(
              begin, end, next, [](const Walk::Arc& a, int32_t l) { return a.olabel < l; });
          auto upper = lower;
          while (upper != end && upper->olabel == next) ++upper;
          frame.nextBegin = static_cast<uint32_t>(lower - walk.arcs.begin());
          frame.nextEnd = static_cast<uint32_t>(upper - walk.arcs.begin());
        }
      }
      stack.push_back(frame);
      if (++opened > kOpenedBeforeMemo && !memo) {
        memo = true;
        scratch.dead.Reset();
      }
    };

    push(walk.start, 0);
    while (!stack.empty()) {
      Frame& frame = stack.back();
      if (frame.cursor == frame.end && frame.nextBegin != frame.nextEnd) {
        frame.cursor = frame.nextBegin;
        frame.end = frame.nextEnd;
        frame.nextBegin = frame.nextEnd;
      }
      if (frame.cursor == frame.end) {
        // The start state's own line is never written: a path ends behind an arc.
        const bool live = lineCount != frame.linesBefore;
        if (!live && frame.pos == length && walk.states[frame.state].final && stack.size() > 1) {
          const size_t keep = frame.prefixLength > 1 && prefix[frame.prefixLength - 1] == ' '
                                  ? frame.prefixLength - 1
                                  : frame.prefixLength;
          out.append(prefix, 0, keep);
          out += '\n';
          if (++lineCount > kMaxLookupLines || out.size() - outSize > kMaxLookupBytes) {
            out.resize(outSize);
            return false;
          }
        } else if (!live && memo) {
          scratch.dead.Insert(PairKey(frame.state, frame.pos));
        }
        stack.pop_back();
        continue;
      }
      const Walk::Arc& arc = walk.arcs[frame.cursor++];
      if (frame.scan && arc.olabel != 0 && arc.olabel != frame.want) continue;
      const uint32_t pos = frame.pos + (arc.olabel != 0 ? 1 : 0);
      if (!arc.Viable(length - frame.pos)) continue;
      if (pos < length && !(walk.states[arc.next].outputs & scratch.wanted[pos])) continue;
      if (memo && scratch.dead.Contains(PairKey(arc.next, pos))) continue;
      prefix.resize(frame.prefixLength);
      prefix.append(walk.Symbol(arc.symbol));
      push(arc.next, pos);
    }
    if (lineCount == 0) return false;
    return true;
  } catch (...) {
    out.resize(outSize);
    return false;
  }
}

bool CFstLexicon::LookupByComposition(std::string_view word, std::string& out) const {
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
