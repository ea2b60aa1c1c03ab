#include "tools/lexicon-build/lexicon_builder.h"

#include <fst/fstlib.h>
#include <unistd.h>
#include <utf8.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "common/fst/fst_lexicon.h"
#include "common/fst/symbol_scramble.h"
#include "common/morph_tag.h"
#include "platform/locale.h"

namespace Ondrix::LexiconBuild {
namespace {

using fst::StdArc;
using fst::StdVectorFst;

constexpr std::string_view kSpaceSymbol = "<space>";
constexpr std::string_view kEpsilonSymbol = "<eps>";

// ---- Input lines ---------------------------------------------------------------------------

// Calls handle(line, number) for every line (without its CR LF); stops at the first false.
template <typename Handler>
bool ForEachLine(std::string_view text, Handler handle) {
  size_t number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!handle(line, number)) return false;
  }
  return true;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

bool Fail(std::string* error, const std::string& fileName, size_t line, std::string_view reason) {
  *error = fileName + ":" + std::to_string(line) + ": " + std::string(reason);
  return false;
}

bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Why the text is no good as a field, or empty when it is. Spaces only where allowed.
std::string_view FieldProblem(std::string_view field, bool spacesAllowed, bool bracketsAllowed) {
  if (field.empty()) return "empty field";
  if (!utf8::is_valid(field.begin(), field.end())) return "invalid UTF-8";
  for (const char c : field) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ' && spacesAllowed) continue;
    if (IsAsciiSpace(c)) return "white space in a field";
    if (byte < 0x20 || byte == 0x7F) return "control character in a field";
    if (!bracketsAllowed && (c == '<' || c == '>')) return "'<' or '>' in a field";
  }
  return {};
}

// ---- Symbols -------------------------------------------------------------------------------

// What Lookup returns is split with every <...> group as one symbol.
std::vector<std::string> SplitReturnedSide(std::string_view text) {
  std::vector<std::string> symbols;
  while (!text.empty()) {
    const size_t open = text.find('<');
    const size_t close = open == std::string_view::npos ? open : text.find('>', open + 1);
    const std::string_view plain = close == std::string_view::npos ? text : text.substr(0, open);
    for (std::string& s : SplitSymbols(plain)) symbols.push_back(std::move(s));
    if (close == std::string_view::npos) break;
    symbols.emplace_back(text.substr(open, close - open + 1));
    text.remove_prefix(close + 1);
  }
  return symbols;
}

// What is looked up is split exactly as Lookup splits it.
std::vector<std::string> SplitLookedUpSide(std::string_view text) { return SplitSymbols(text); }

bool IsWritableSymbol(std::string_view symbol) {
  if (symbol == kSpaceSymbol || symbol == kEpsilonSymbol) return false;
  return symbol == " " || std::none_of(symbol.begin(), symbol.end(), IsAsciiSpace);
}

std::string TagSymbol(std::string_view tag) { return "<" + std::string(tag) + ">"; }

// Labels follow the code-point order of the symbols (UTF-8 byte order); <eps> is 0. Looked up
// by view: one- and two-byte characters in arrays, longer symbols in a hash map.
class SymbolTable {
 public:
  SymbolTable() : small_(kSmallSlots, kAbsent) {}

  void Add(std::string_view symbol) {
    const int small = SmallIndex(symbol);
    if (small >= 0 ? small_[small] != kAbsent : others_.count(symbol) != 0) return;
    const std::string_view stored = stored_.emplace_back(symbol);
    if (small >= 0) {
      small_[small] = 0;
    } else {
      others_.emplace(stored, 0);
    }
  }
  template <typename Symbols>
  void Add(const Symbols& symbols) {
    for (const auto& s : symbols) Add(std::string_view(s));
  }
  void Number() {
    std::vector<std::string_view> ordered(stored_.begin(), stored_.end());
    std::sort(ordered.begin(), ordered.end());
    ordered_.assign(ordered.begin(), ordered.end());
    for (size_t i = 0; i < ordered.size(); ++i) {
      const auto label = static_cast<int32_t>(i + 1);
      if (const int small = SmallIndex(ordered[i]); small >= 0) {
        small_[small] = label;
      } else {
        others_[ordered[i]] = label;
      }
    }
  }
  int32_t LabelOf(std::string_view symbol) const {
    if (const int small = SmallIndex(symbol); small >= 0) {
      if (small_[small] > 0) return small_[small];
    } else if (const auto found = others_.find(symbol); found != others_.end()) {
      return found->second;
    }
    throw std::out_of_range("symbol not in the table");
  }
  std::string StoredText() const {
    std::string text = std::string(kEpsilonSymbol) + " 0\n";
    for (size_t i = 0; i < ordered_.size(); ++i) {
      text += ordered_[i] == " " ? std::string(kSpaceSymbol) : ordered_[i];
      text += ' ';
      text += std::to_string(i + 1);
      text += '\n';
    }
    return ScrambleSymbolText(text);
  }

 private:
  static constexpr int32_t kAbsent = -1;
  // 128 one-byte characters, then the 32 lead bytes C0..DF by 64 continuation bytes.
  static constexpr size_t kSmallSlots = 128 + 32 * 64;

  // The slot of a one- or two-byte character, or -1.
  static int SmallIndex(std::string_view symbol) {
    if (symbol.size() == 1 && static_cast<unsigned char>(symbol[0]) < 0x80) {
      return static_cast<unsigned char>(symbol[0]);
    }
    if (symbol.size() == 2) {
      const auto lead = static_cast<unsigned char>(symbol[0]);
      const auto next = static_cast<unsigned char>(symbol[1]);
      if (lead >= 0xC0 && lead < 0xE0 && (next & 0xC0) == 0x80) {
        return 128 + (lead - 0xC0) * 64 + (next & 0x3F);
      }
    }
    return -1;
  }

  std::vector<int32_t> small_;
  std::deque<std::string> stored_;  // stays in place, so the views of the map stay valid
  std::unordered_map<std::string_view, int32_t> others_;
  std::vector<std::string> ordered_;
};

// ---- Minimal transducer --------------------------------------------------------------------

// A pair of labels packed so that comparing packs compares (input, output).
using PairLabel = uint64_t;
PairLabel Pack(int32_t in, int32_t out) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(in)) << 32) | static_cast<uint32_t>(out);
}
int32_t InputOf(PairLabel p) { return static_cast<int32_t>(p >> 32); }
int32_t OutputOf(PairLabel p) { return static_cast<int32_t>(p & 0xFFFFFFFFu); }

// Every entry ends in this pair; no entry is then a prefix of another, so no state is both
// final and the source of arcs. It becomes an ε:ε arc where such a state would arise.
constexpr PairLabel kEndOfEntry = 0;

// Minimal acyclic automaton over pair labels, built incrementally from sorted sequences.
// Cost: O(total length) time with hashing; memory O(states of the minimal automaton).
class MinimalAutomaton {
 public:
  MinimalAutomaton() : register_(16, Hash{&nodes_}, Equal{&nodes_}) { nodes_.emplace_back(); }

  // Sequences must come in strictly increasing order.
  void Add(const PairLabel* begin, const PairLabel* end) {
    size_t common = 0;
    const size_t length = static_cast<size_t>(end - begin);
    while (common < previous_.size() && common < length && previous_[common] == begin[common]) {
      ++common;
    }
    MinimiseBelow(common);
    for (size_t i = common; i < length; ++i) {
      const uint32_t child = NewNode();
      nodes_[path_.back()].arcs.emplace_back(begin[i], child);
      path_.push_back(child);
    }
    nodes_[path_.back()].final = true;
    previous_.assign(begin, end);
  }

  // Writes the automaton as a transducer; the arc-less final state is shared.
  StdVectorFst ToFst(bool arcSort) {
    MinimiseBelow(0);
    StdVectorFst out;
    std::vector<int32_t> stateOf(nodes_.size(), -1);
    // A node whose only arc ends its entries is the final state itself.
    auto resolve = [&](uint32_t node) -> uint32_t {
      const Node& n = nodes_[node];
      return n.arcs.size() == 1 && n.arcs[0].first == kEndOfEntry ? n.arcs[0].second : node;
    };
    std::deque<uint32_t> queue;
    auto stateFor = [&](uint32_t node) {
      node = resolve(node);
      if (stateOf[node] == -1) {
        stateOf[node] = out.AddState();
        if (nodes_[node].final) {
          out.SetFinal(stateOf[node], StdArc::Weight::One());
        } else {
          queue.push_back(node);
        }
      }
      return stateOf[node];
    };
    out.SetStart(stateFor(0));
    std::vector<StdArc> arcs;
    while (!queue.empty()) {
      const uint32_t node = queue.front();
      queue.pop_front();
      arcs.clear();
      for (const auto& [label, child] : nodes_[node].arcs) {
        arcs.emplace_back(InputOf(label), OutputOf(label), StdArc::Weight::One(), stateFor(child));
      }
      if (arcSort) {
        std::sort(arcs.begin(), arcs.end(), [](const StdArc& a, const StdArc& b) {
          return std::tie(a.olabel, a.ilabel, a.nextstate) <
                 std::tie(b.olabel, b.ilabel, b.nextstate);
        });
      }
      for (const StdArc& arc : arcs) out.AddArc(stateOf[node], arc);
    }
    return out;
  }

 private:
  struct Node {
    std::vector<std::pair<PairLabel, uint32_t>> arcs;
    bool final = false;
  };
  struct Hash {
    const std::vector<Node>* nodes;
    size_t operator()(uint32_t id) const {
      const Node& n = (*nodes)[id];
      uint64_t h = n.final ? 0x9E3779B97F4A7C15ull : 0x517CC1B727220A95ull;
      for (const auto& [label, child] : n.arcs) {
        h = (h ^ label) * 0x100000001B3ull;
        h = (h ^ child) * 0x100000001B3ull;
      }
      return static_cast<size_t>(h ^ (h >> 29));
    }
  };
  struct Equal {
    const std::vector<Node>* nodes;
    bool operator()(uint32_t a, uint32_t b) const {
      const Node& x = (*nodes)[a];
      const Node& y = (*nodes)[b];
      return x.final == y.final && x.arcs == y.arcs;
    }
  };

  uint32_t NewNode() {
    if (!free_.empty()) {
      const uint32_t id = free_.back();
      free_.pop_back();
      return id;
    }
    nodes_.emplace_back();
    return static_cast<uint32_t>(nodes_.size() - 1);
  }

  // Replaces the nodes of the previous sequence below depth `keep` by equivalent registered
  // ones, deepest first, so that each node's children are already canonical.
  void MinimiseBelow(size_t keep) {
    while (path_.size() > keep + 1) {
      const uint32_t child = path_.back();
      path_.pop_back();
      const auto [found, inserted] = register_.insert(child);
      if (!inserted) {
        nodes_[path_.back()].arcs.back().second = *found;
        // Cleared, not replaced: the next node made here reuses its arcs' memory.
        nodes_[child].arcs.clear();
        nodes_[child].final = false;
        free_.push_back(child);
      }
    }
  }

  std::vector<Node> nodes_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> path_{0};
  std::vector<PairLabel> previous_;
  std::unordered_set<uint32_t, Hash, Equal> register_;
};

// Entries as sequences of label pairs, each one path with the shorter side padded with ε at
// its end, kept flat to hold a million entries in little memory.
class PathList {
 public:
  explicit PathList(const SymbolTable& symbols) : symbols_(symbols) {}

  void Reserve(size_t pairs, size_t paths) {
    flat_.reserve(pairs);
    ranges_.reserve(paths);
  }

  template <typename Symbols>
  void Add(const Symbols& input, const Symbols& output) {
    const size_t begin = flat_.size();
    const size_t length = std::max(input.size(), output.size());
    for (size_t i = 0; i < length; ++i) {
      const int32_t in = i < input.size() ? symbols_.LabelOf(input[i]) : 0;
      const int32_t out = i < output.size() ? symbols_.LabelOf(output[i]) : 0;
      flat_.push_back(Pack(in, out));
    }
    flat_.push_back(kEndOfEntry);
    ranges_.emplace_back(begin, flat_.size());
  }

  // Cost: O(n log n) comparisons of paths for the sort, then linear in the total length.
  std::string Compile(const BuildOptions& options) {
    auto less = [&](const auto& a, const auto& b) {
      return std::lexicographical_compare(flat_.begin() + a.first, flat_.begin() + a.second,
                                          flat_.begin() + b.first, flat_.begin() + b.second);
    };
    auto equal = [&](const auto& a, const auto& b) {
      return std::equal(flat_.begin() + a.first, flat_.begin() + a.second, flat_.begin() + b.first,
                        flat_.begin() + b.second);
    };
    std::sort(ranges_.begin(), ranges_.end(), less);
    ranges_.erase(std::unique(ranges_.begin(), ranges_.end(), equal), ranges_.end());
    MinimalAutomaton automaton;
    for (const auto& [begin, end] : ranges_)
      automaton.Add(flat_.data() + begin, flat_.data() + end);
    std::ostringstream stream;
    automaton.ToFst(options.arcSort).Write(stream, fst::FstWriteOptions("lexicon"));
    return stream.str();
  }

 private:
  const SymbolTable& symbols_;
  std::vector<PairLabel> flat_;
  std::vector<std::pair<size_t, size_t>> ranges_;
};

enum class Side { kAnalysis, kSynthesis, kForms };

// The paths of word-list entries in the three lexicons, as views into the entry and into
// buffers of its own that the next entry reuses.
class EntryPaths {
 public:
  // f(side, returned, looked-up) for each lexicon, or only for `only` when given.
  template <typename F>
  void ForEach(const WordEntry& e, F f, std::optional<Side> only = std::nullopt) {
    surface_.clear();
    ForEachSymbol(e.surface, [this](std::string_view s) { surface_.push_back(s); });
    Bracketed(e.tag, &tag_);
    if (!only || *only != Side::kForms) {
      lemmaTagText_.assign(e.lemma).append(tag_);
      Split(lemmaTagText_, &lemmaTag_);
      if (!only || *only == Side::kAnalysis) {
        returned_ = lemmaTag_;
        if (e.caseMarker) {
          Bracketed(std::string_view(&e.caseMarker, 1), &caseMarker_);
          returned_.push_back(caseMarker_);
        }
        f(Side::kAnalysis, returned_, surface_);
      }
      if (!only || *only == Side::kSynthesis) f(Side::kSynthesis, surface_, lemmaTag_);
    }
    if (!only || *only == Side::kForms) {
      surface_.push_back(tag_);
      lemmaClassText_.assign(e.lemma);
      Bracketed(std::string_view(e.tag).substr(0, 1), &lemmaClassText_, false);
      Split(lemmaClassText_, &lemmaClass_);
      f(Side::kForms, surface_, lemmaClass_);
    }
  }

 private:
  // "<text>" into *out, replacing it or appended to it.
  static void Bracketed(std::string_view text, std::string* out, bool replace = true) {
    if (replace) out->clear();
    out->append(1, '<').append(text).append(1, '>');
  }
  static void Split(std::string_view text, std::vector<std::string_view>* symbols) {
    symbols->clear();
    ForEachSymbol(text, [symbols](std::string_view s) { symbols->push_back(s); });
  }

  std::string tag_, lemmaTagText_, caseMarker_, lemmaClassText_;
  std::vector<std::string_view> surface_, lemmaTag_, returned_, lemmaClass_;
};

// ---- Property file -------------------------------------------------------------------------

std::string PropertyFileBytes(const std::vector<PropertyEntry>& entries) {
  std::u16string text(1, u'\uFEFF');
  for (const PropertyEntry& e : entries) {
    text += Utf8ToUtf16(e.lemma + " " + e.form + " " + e.tag + "\r\n");
  }
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

}  // namespace

// ---- Parsers -------------------------------------------------------------------------------

// A lookup drops the leading spaces of the word it is given, so such an entry is never found.
constexpr std::string_view kLeadingSpace = "what is looked up must not begin with a space";

bool ParseWordList(std::string_view text, const std::string& fileName,
                   std::vector<WordEntry>* entries, std::string* error) {
  entries->reserve(entries->size() +
                   static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  return ForEachLine(text, [&](std::string_view line, size_t number) {
    if (line.empty() || line.front() == '#') return true;
    const auto fields = SplitTabs(line);
    if (fields.size() < 3 || fields.size() > 4) {
      return Fail(error, fileName, number, "expected surface<TAB>lemma<TAB>tag[<TAB>U|F]");
    }
    for (const std::string_view field : fields) {
      if (const auto problem = FieldProblem(field, false, false); !problem.empty()) {
        return Fail(error, fileName, number, problem);
      }
    }
    const std::string_view tag = fields[2];
    if (tag.size() != MorphTag::kLength || std::any_of(tag.begin(), tag.end(), [](char c) {
          return static_cast<unsigned char>(c) >= 0x80;
        })) {
      return Fail(error, fileName, number, "the tag must be 28 single-byte characters");
    }
    WordEntry entry{std::string(fields[0]), std::string(fields[1]), std::string(tag), 0};
    if (fields.size() == 4) {
      if (fields[3] != "U" && fields[3] != "F") {
        return Fail(error, fileName, number, "the case marker must be U or F");
      }
      entry.caseMarker = fields[3][0];
    }
    entries->push_back(std::move(entry));
    return true;
  });
}

bool ParsePropertyList(std::string_view text, const std::string& fileName,
                       std::vector<PropertyEntry>* entries, std::string* error) {
  return ForEachLine(text, [&](std::string_view line, size_t number) {
    if (line.empty() || line.front() == '#') return true;
    const auto fields = SplitTabs(line);
    if (fields.size() != 3) return Fail(error, fileName, number, "expected lemma<TAB>form<TAB>tag");
    for (const std::string_view field : fields) {
      if (const auto problem = FieldProblem(field, false, true); !problem.empty()) {
        return Fail(error, fileName, number, problem);
      }
    }
    entries->push_back({std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
    return true;
  });
}

bool ParsePairList(std::string_view text, const std::string& fileName,
                   std::vector<LookupPair>* pairs, std::string* error) {
  return ForEachLine(text, [&](std::string_view line, size_t number) {
    if (line.empty()) return true;
    const auto fields = SplitTabs(line);
    if (fields.size() != 2) return Fail(error, fileName, number, "expected returned<TAB>looked-up");
    for (const std::string_view field : fields) {
      if (const auto problem = FieldProblem(field, true, true); !problem.empty()) {
        return Fail(error, fileName, number, problem);
      }
    }
    if (fields[1].front() == ' ') return Fail(error, fileName, number, kLeadingSpace);
    for (const auto& symbols : {SplitReturnedSide(fields[0]), SplitLookedUpSide(fields[1])}) {
      for (const std::string& symbol : symbols) {
        if (!IsWritableSymbol(symbol)) {
          return Fail(error, fileName, number, "symbol '" + symbol + "' cannot be stored");
        }
      }
    }
    pairs->push_back({std::string(fields[0]), std::string(fields[1])});
    return true;
  });
}

// ---- Builders ------------------------------------------------------------------------------

FileSet BuildWordListFiles(LCID lcid, const std::vector<WordEntry>& entries,
                           const std::vector<PropertyEntry>* properties,
                           const BuildOptions& options) {
  const std::string base = std::to_string(lcid);
  SymbolTable shared;    // analysis and synthesis
  SymbolTable allForms;  // form listing
  // The pairs of each lexicon's paths, so that each list of paths is reserved once.
  size_t pairs[3] = {0, 0, 0};
  EntryPaths paths;
  for (const WordEntry& e : entries) {
    paths.ForEach(e, [&](Side side, const auto& returned, const auto& lookedUp) {
      SymbolTable& table = side == Side::kForms ? allForms : shared;
      table.Add(returned);
      table.Add(lookedUp);
      pairs[static_cast<size_t>(side)] += std::max(returned.size(), lookedUp.size()) + 1;
    });
  }
  shared.Number();
  allForms.Number();
  // One lexicon at a time, so that only one list of paths is held.
  auto compile = [&](Side wanted) {
    PathList list(wanted == Side::kForms ? allForms : shared);
    list.Reserve(pairs[static_cast<size_t>(wanted)], entries.size());
    for (const WordEntry& e : entries) {
      paths.ForEach(
          e,
          [&](Side, const auto& returned, const auto& lookedUp) { list.Add(returned, lookedUp); },
          wanted);
    }
    return list.Compile(options);
  };
  FileSet files;
  files.emplace_back(base + "_a.fst", compile(Side::kAnalysis));
  files.emplace_back(base + "_s.fst", compile(Side::kSynthesis));
  files.emplace_back(base + "_f.fst", compile(Side::kForms));
  files.emplace_back(base + ".chr", shared.StoredText());
  files.emplace_back(base + "f.chr", allForms.StoredText());
  if (properties) files.emplace_back(base + ".txt", PropertyFileBytes(*properties));
  return files;
}

std::pair<std::string, std::string> BuildPairFiles(const std::vector<LookupPair>& pairs,
                                                   const BuildOptions& options) {
  SymbolTable symbols;
  for (const LookupPair& p : pairs) {
    symbols.Add(SplitReturnedSide(p.returned));
    symbols.Add(SplitLookedUpSide(p.lookedUp));
  }
  symbols.Number();
  PathList paths(symbols);
  for (const LookupPair& p : pairs) {
    paths.Add(SplitReturnedSide(p.returned), SplitLookedUpSide(p.lookedUp));
  }
  return {paths.Compile(options), symbols.StoredText()};
}

bool WriteFiles(const std::filesystem::path& folderArg, const FileSet& files, std::string* error) {
  namespace fs = std::filesystem;
  const fs::path folder = folderArg.empty() ? fs::path(".") : folderArg;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    *error = folder.string() + ": " + ec.message();
    return false;
  }
  const std::string suffix = ".tmp" + std::to_string(getpid());
  std::vector<fs::path> written;
  auto cleanUp = [&] {
    for (const fs::path& p : written) fs::remove(p, ec);
  };
  for (const auto& [name, bytes] : files) {
    const fs::path temp = folder / (name + suffix);
    std::ofstream stream(temp, std::ios::binary | std::ios::trunc);
    written.push_back(temp);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    stream.close();
    if (!stream) {
      *error = temp.string() + ": cannot write";
      cleanUp();
      return false;
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    fs::rename(written[i], folder / files[i].first, ec);
    if (ec) {
      *error = (folder / files[i].first).string() + ": " + ec.message();
      cleanUp();
      return false;
    }
  }
  return true;
}

// ---- Generated word lists ------------------------------------------------------------------

namespace {

class WordMaker {
 public:
  explicit WordMaker(uint32_t seed) : random_(seed) {}

  size_t Below(size_t n) { return static_cast<size_t>(random_() % n); }

  std::string Stem() {
    static constexpr std::string_view kConsonants[] = {"b", "c", "č", "d", "g", "ģ", "j", "k",
                                                       "ķ", "l", "ļ", "m", "n", "ņ", "p", "r",
                                                       "s", "š", "t", "v", "z", "ž"};
    static constexpr std::string_view kVowels[] = {"a", "ā", "e", "ē", "i", "ī", "o", "u", "ū"};
    std::string stem;
    const size_t syllables = 1 + Below(3);
    for (size_t i = 0; i < syllables; ++i) {
      stem += kConsonants[Below(std::size(kConsonants))];
      stem += kVowels[Below(std::size(kVowels))];
    }
    stem += kConsonants[Below(std::size(kConsonants))];
    return stem;
  }

 private:
  std::mt19937 random_;  // its output sequence is fixed by the standard
};

std::string Tag(std::initializer_list<std::pair<size_t, char>> values) {
  std::string tag(MorphTag::kLength, MorphTag::kNotApplicable);
  for (const auto& [position, value] : values) tag[position] = value;
  return tag;
}

constexpr char kCases[] = {'n', 'g', 'd', 'a', 'i', 'l', 'v'};

struct Declension {
  std::string_view endings[14];  // singular cases, then plural cases
  char gender;
};
constexpr Declension kDeclensions[] = {
    {{"s", "a", "am", "u", "u", "ā", "s", "i", "u", "iem", "us", "iem", "os", "i"}, 'm'},
    {{"a", "as", "ai", "u", "u", "ā", "a", "as", "u", "ām", "as", "ām", "ās", "as"}, 'f'},
    {{"e", "es", "ei", "i", "i", "ē", "e", "es", "u", "ēm", "es", "ēm", "ēs", "es"}, 'f'},
};

void AddNoun(const std::string& stem, const Declension& d, std::vector<WordEntry>* out) {
  const std::string lemma = stem + std::string(d.endings[0]);
  for (size_t i = 0; i < 14; ++i) {
    const char number = i < 7 ? 's' : 'p';
    out->push_back({stem + std::string(d.endings[i]), lemma,
                    Tag({{0, 'n'}, {2, d.gender}, {3, number}, {4, kCases[i % 7]}})});
  }
}

// Finite forms by tense, person and number, the infinitive and the imperative, each also
// negated; with participles the paradigm grows past 200 forms.
void AddVerb(const std::string& stem, bool withParticiples, std::vector<WordEntry>* out) {
  static constexpr std::string_view kPersonEndings[3][6] = {{"u", "i", "", "am", "at", ""},
                                                            {"u", "i", "a", "ām", "āt", "a"},
                                                            {"šu", "si", "s", "sim", "siet", "s"}};
  static constexpr char kTenses[] = {'p', 's', 'f'};
  const std::string lemma = stem + "t";
  for (const std::string_view prefix : {std::string_view(), std::string_view("ne")}) {
    const char negation = prefix.empty() ? '0' : 'y';
    auto add = [&](const std::string& surface, std::string tag) {
      tag[MorphTag::kNegation] = negation;
      out->push_back({std::string(prefix) + surface, lemma, std::move(tag)});
    };
    add(lemma, Tag({{0, 'v'}, {9, 'n'}}));
    for (size_t t = 0; t < 3; ++t) {
      for (size_t p = 0; p < 6; ++p) {
        add(stem + std::string(kPersonEndings[t][p]), Tag({{0, 'v'},
                                                           {1, kTenses[t]},
                                                           {3, p < 3 ? 's' : 'p'},
                                                           {6, static_cast<char>('1' + p % 3)},
                                                           {9, 'i'}}));
      }
    }
    add(stem, Tag({{0, 'v'}, {3, 's'}, {6, '2'}, {9, 'm'}}));
    add(stem + "iet", Tag({{0, 'v'}, {3, 'p'}, {6, '2'}, {9, 'm'}}));
    add(stem + "tu", Tag({{0, 'v'}, {9, 'c'}}));
    if (!withParticiples) continue;
    static constexpr std::string_view kParticiples[][2] = {
        {"ošs", "oš"}, {"dams", "dam"}, {"ts", "t"}, {"is", "uš"}};
    static constexpr char kKinds[] = {'a', 'c', 'd', 'e'};
    for (size_t k = 0; k < 4; ++k) {
      for (size_t i = 0; i < 14; ++i) {
        const char gender = i < 7 ? 'm' : 'f';
        const std::string_view ending = kDeclensions[i < 7 ? 0 : 1].endings[i % 7];
        add(stem + std::string(kParticiples[k][1]) + std::string(ending),
            Tag({{0, 'v'}, {2, gender}, {3, 's'}, {4, kCases[i % 7]}, {9, 'p'}, {13, kKinds[k]}}));
      }
    }
  }
}

}  // namespace

std::vector<WordEntry> GenerateEntries(size_t count, uint32_t seed) {
  WordMaker maker(seed);
  std::vector<WordEntry> entries;
  std::set<std::string> stems;
  bool bigVerbDone = false;
  while (entries.size() < count) {
    std::string stem = maker.Stem();
    if (!stems.insert(stem).second) continue;
    if (maker.Below(3) == 0) {
      AddVerb(stem, !bigVerbDone, &entries);
      bigVerbDone = true;
    } else {
      AddNoun(stem, kDeclensions[maker.Below(std::size(kDeclensions))], &entries);
    }
  }
  return entries;
}

std::pair<std::string, std::string> ExportAnalysisStrings(const std::vector<WordEntry>& entries) {
  auto escaped = [](std::string_view text) {
    std::string out;
    for (const char c : text) {
      if (c == ':' || c == '\\') out += '\\';
      out += c;
    }
    return out;
  };
  std::string strings;
  std::set<std::string> multichar;
  for (const WordEntry& e : entries) {
    std::string analysis = e.lemma + TagSymbol(e.tag);
    multichar.insert(TagSymbol(e.tag));
    if (e.caseMarker) {
      analysis += TagSymbol(std::string(1, e.caseMarker));
      multichar.insert(TagSymbol(std::string(1, e.caseMarker)));
    }
    strings += escaped(e.surface) + ":" + escaped(analysis) + "\n";
  }
  std::string symbols;
  for (const std::string& s : multichar) symbols += s + "\n";
  return {strings, symbols};
}

}  // namespace Ondrix::LexiconBuild
