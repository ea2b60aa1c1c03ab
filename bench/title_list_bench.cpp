// The engine's title list on 250,000 synthetic titles (Latvian and English): autocomplete
// latency per query kind (p50/p95/p99/max), the first-use export with its cache write, the
// cache read on a profile switch, and compiling and applying a mid-sized page stylesheet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "lexiscope/engine/title_list.h"
#include "lexiscope/engine/xml/stylesheet.h"
#include "platform/locale.h"

namespace {

using Lexiscope::BuiltInAlphabet;
using Lexiscope::CAutocompleteData;

constexpr size_t kTitles = 250000;

// Words built from the language's letters with a skewed first letter (a few letters start
// most titles, as in real dictionaries), some capitalised and some two-word phrases.
std::vector<std::u16string> MakeTitles(LCID lcid, size_t count) {
  const std::u16string_view alphabet = BuiltInAlphabet(static_cast<int32_t>(lcid));
  const std::u16string_view lower = alphabet.substr(alphabet.size() / 2);
  std::mt19937_64 rng(lcid * 7919u);
  std::vector<double> weights;
  for (size_t i = 0; i < lower.size(); ++i) weights.push_back(1.0 / (1 + (i * 7) % lower.size()));
  std::discrete_distribution<size_t> first(weights.begin(), weights.end());
  std::uniform_int_distribution<size_t> letter(0, lower.size() - 1);
  std::uniform_int_distribution<int> length(3, 11);
  std::uniform_int_distribution<int> percent(0, 99);
  std::set<std::u16string> seen;
  std::vector<std::u16string> titles;
  while (titles.size() < count) {
    std::u16string word(1, lower[first(rng)]);
    for (int n = length(rng); n > 1; --n) word += lower[letter(rng)];
    if (percent(rng) < 10) word[0] = Ondrix::ToUpperChar(word[0]);
    if (percent(rng) < 8) {
      word += u' ';
      for (int n = length(rng); n > 0; --n) word += lower[letter(rng)];
    }
    if (seen.insert(word).second) titles.push_back(std::move(word));
  }
  std::vector<std::pair<std::string, size_t>> keys;
  for (size_t i = 0; i < titles.size(); ++i) {
    std::string key;
    Ondrix::CollationSortKey(lcid, 0, titles[i], &key);
    keys.emplace_back(std::move(key), i);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<std::u16string> sorted;
  for (const auto& [key, i] : keys) sorted.push_back(titles[i]);
  return sorted;
}

std::u16string TitleText(const std::vector<std::u16string>& titles) {
  std::u16string text;
  for (const auto& t : titles) text += t + u'\0';
  return text + u'\0';
}

struct Corpus {
  std::vector<std::u16string> titles;
  std::u16string text;
  std::shared_ptr<const CAutocompleteData> list;
};

const Corpus& CorpusFor(LCID lcid) {
  static std::map<LCID, Corpus> corpora;
  auto it = corpora.find(lcid);
  if (it != corpora.end()) return it->second;
  Corpus c;
  c.titles = MakeTitles(lcid, kTitles);
  c.text = TitleText(c.titles);
  const std::u16string_view alphabet = BuiltInAlphabet(static_cast<int32_t>(lcid));
  c.list = CAutocompleteData::Build(alphabet[alphabet.size() / 2], lcid, c.text.data(),
                                    c.text.size() * 2);
  return corpora.emplace(lcid, std::move(c)).first->second;
}

enum QueryKind { kOneLetter, kTwoLetters, kWholeWord, kMissingEightLetters };

std::vector<std::u16string> Queries(const Corpus& c, QueryKind kind, LCID lcid) {
  std::mt19937_64 rng(42 + kind);
  std::uniform_int_distribution<size_t> pick(0, c.titles.size() - 1);
  std::vector<std::u16string> queries;
  const std::u16string_view alphabet = BuiltInAlphabet(static_cast<int32_t>(lcid));
  const std::u16string_view lower = alphabet.substr(alphabet.size() / 2);
  for (int i = 0; i < 400; ++i) {
    const std::u16string& title = c.titles[pick(rng)];
    switch (kind) {
      case kOneLetter:
        queries.push_back(title.substr(0, 1));
        break;
      case kTwoLetters:
        queries.push_back(title.substr(0, 2));
        break;
      case kWholeWord:
        queries.push_back(title);
        break;
      case kMissingEightLetters: {
        // A real three-letter start, then letters no title continues with.
        std::u16string q = title.substr(0, 3);
        while (q.size() < 8) q += lower[(q.size() * 5 + i) % lower.size()];
        queries.push_back(q);
        break;
      }
    }
  }
  return queries;
}

// Per-query CPU time of this thread: on a shared machine, wall time mostly measures the
// other processes.
double ThreadCpuMicros() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

void BM_Autocomplete(benchmark::State& state) {
  const LCID lcid = static_cast<LCID>(state.range(0));
  const auto kind = static_cast<QueryKind>(state.range(1));
  const Corpus& c = CorpusFor(lcid);
  const std::vector<std::u16string> queries = Queries(c, kind, lcid);
  const std::u16string_view alphabet = BuiltInAlphabet(static_cast<int32_t>(lcid));
  std::vector<double> micros;
  size_t i = 0;
  for (auto _ : state) {
    const std::u16string& q = queries[i++ % queries.size()];
    int32_t index = 0;
    std::u16string result;
    bool found = false;
    const double start = ThreadCpuMicros();
    Lexiscope::Autocomplete(c.list.get(), alphabet, lcid, q, static_cast<int32_t>(q.size()), &index,
                            &result, &found);
    micros.push_back(ThreadCpuMicros() - start);
    benchmark::DoNotOptimize(result.data());
  }
  std::sort(micros.begin(), micros.end());
  const auto at = [&](double p) {
    return micros[std::min(micros.size() - 1, size_t(p * micros.size()))];
  };
  state.counters["p50_us"] = at(0.50);
  state.counters["p95_us"] = at(0.95);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_Autocomplete)
    ->ArgNames({"lcid", "kind"})
    ->ArgsProduct({{1062, 1033}, {kOneLetter, kTwoLetters, kWholeWord, kMissingEightLetters}})
    ->Unit(benchmark::kMicrosecond);

class CorpusSource : public Lexiscope::TitleSource {
 public:
  explicit CorpusSource(const Corpus& c) : c_(c) {}
  bool GetTitles(std::u16string* text) override {
    *text = c_.text.substr(0, c_.text.size() - 1);
    return true;
  }

 private:
  const Corpus& c_;
};

Lexiscope::TitleListInputs Inputs(LCID lcid, Lexiscope::TitleSource* source,
                                  const std::filesystem::path& folder) {
  Lexiscope::TitleListInputs inputs;
  inputs.source = source;
  inputs.lcid = lcid;
  inputs.alphabet = std::u16string(BuiltInAlphabet(static_cast<int32_t>(lcid)));
  inputs.profileId = u"1062-1033";
  inputs.localDataFolder = folder;
  inputs.validityKey = "bench";
  return inputs;
}

// First use: the export (a copy here, the profile manager's own time comes on top), the
// scrambled cache write with its flush, and Build.
void BM_TitleListFirstUse(benchmark::State& state) {
  const LCID lcid = static_cast<LCID>(state.range(0));
  const Corpus& c = CorpusFor(lcid);
  Ondrix::Bench::ScratchFolder folder("bench-titles");
  CorpusSource source(c);
  const auto inputs = Inputs(lcid, &source, folder.Path());
  for (auto _ : state) {
    Lexiscope::TitleList list;
    list.MarkStale();
    list.Load(true, inputs);
    if (!list.Current() || list.Current()->Count() != static_cast<int32_t>(kTitles))
      Ondrix::Bench::Fail("title list not built");
  }
  state.counters["cache_bytes"] =
      static_cast<double>(std::filesystem::file_size(folder.Path() / "1062-1033.oxc"));
}
BENCHMARK(BM_TitleListFirstUse)->Arg(1062)->Arg(1033)->Unit(benchmark::kMillisecond);

// A profile switch: cache read, unscramble and Build.
void BM_TitleListFromCache(benchmark::State& state) {
  const LCID lcid = static_cast<LCID>(state.range(0));
  const Corpus& c = CorpusFor(lcid);
  Ondrix::Bench::ScratchFolder folder("bench-titles");
  CorpusSource source(c);
  const auto inputs = Inputs(lcid, &source, folder.Path());
  Lexiscope::TitleList seed;
  seed.Load(true, inputs);
  for (auto _ : state) {
    Lexiscope::TitleList list;
    list.Load(false, inputs);
    if (!list.Current() || list.Current()->Count() != static_cast<int32_t>(kTitles))
      Ondrix::Bench::Fail("title list not read");
  }
}
BENCHMARK(BM_TitleListFromCache)->Arg(1062)->Arg(1033)->Unit(benchmark::kMillisecond);

// A stylesheet of the translation page's size: templates per entry part, a sort, the
// extension functions, parameters.
std::u16string MidSizedStylesheet() {
  std::u16string xsl =
      u"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
      u"xmlns:ox=\"urn:ondrix:lexiscope:xslt\" extension-element-prefixes=\"ox\" "
      u"exclude-result-prefixes=\"ox\"><xsl:output method=\"html\" indent=\"yes\"/>"
      u"<xsl:param name=\"queryPhrase\"/><xsl:param name=\"compact\">false</xsl:param>"
      u"<xsl:template match=\"/entries\"><div id=\"dictionary-results\">"
      u"<xsl:apply-templates select=\"entry\"><xsl:sort select=\"ox:collationKey(@title, "
      u"1062)\"/></xsl:apply-templates></div></xsl:template>"
      u"<xsl:template match=\"entry\"><div class=\"entry\"><a href=\"#\" "
      u"onclick=\"View.translateText('{/entries/@from}-{/entries/@to}', "
      u"'{ox:encodeString(@title)}')\"><xsl:value-of select=\"@title\"/></a>"
      u"<xsl:apply-templates/></div></xsl:template>";
  for (int i = 0; i < 60; ++i) {
    const std::u16string n = Ondrix::Utf8ToUtf16(std::to_string(i));
    xsl += u"<xsl:template match=\"p" + n + u"\"><span class=\"c" + n +
           u"\"><xsl:choose><xsl:when test=\"$compact='true' and position() &gt; 3\"/>"
           u"<xsl:when test=\"@ref\"><a onclick=\"View.translateText('x', "
           u"'{ox:encodeString(@ref)}')\"><xsl:value-of select=\"ox:trimStr(.)\"/></a></xsl:when>"
           u"<xsl:otherwise><xsl:value-of select=\"ox:replace(.)\"/></xsl:otherwise>"
           u"</xsl:choose></span></xsl:template>";
  }
  return xsl + u"</xsl:stylesheet>";
}

std::u16string DocumentOf(size_t bytes) {
  std::u16string doc = u"<entries from=\"1062\" to=\"1033\">";
  const Corpus& c = CorpusFor(1062);
  for (size_t i = 0; Ondrix::Utf16ToUtf8(doc).size() < bytes; i += 1) {
    const std::u16string& t = c.titles[(i * 7919) % c.titles.size()];
    doc += u"<entry title=\"" + t + u"\"><p" + Ondrix::Utf8ToUtf16(std::to_string(i % 60)) +
           u" ref=\"" + t + u"\">" + t + u" it's</p" + Ondrix::Utf8ToUtf16(std::to_string(i % 60)) +
           u"></entry>";
  }
  return doc + u"</entries>";
}

void BM_LoadStylesheet(benchmark::State& state) {
  const std::u16string xsl = MidSizedStylesheet();
  for (auto _ : state) {
    Lexiscope::Xml::StylesheetError error;
    auto sheet = Lexiscope::Xml::LoadStylesheet(xsl, &error);
    if (!sheet) Ondrix::Bench::Fail("stylesheet: " + error.detail);
  }
  state.counters["stylesheet_units"] = static_cast<double>(xsl.size());
}
BENCHMARK(BM_LoadStylesheet)->Unit(benchmark::kMillisecond);

void BM_Transform50KB(benchmark::State& state) {
  Lexiscope::Xml::StylesheetError error;
  auto sheet = Lexiscope::Xml::LoadStylesheet(MidSizedStylesheet(), &error);
  if (!sheet) Ondrix::Bench::Fail("stylesheet: " + error.detail);
  const std::u16string doc = DocumentOf(50 * 1024);
  std::u16string out;
  for (auto _ : state) {
    std::string transformError;
    if (!Lexiscope::Xml::Transform(*sheet, doc, {{"queryPhrase", u"ābols"}, {"compact", u"false"}},
                                   &out, &transformError))
      Ondrix::Bench::Fail("transform: " + transformError);
  }
  state.counters["document_bytes"] = static_cast<double>(Ondrix::Utf16ToUtf8(doc).size());
  state.counters["output_units"] = static_cast<double>(out.size());
}
BENCHMARK(BM_Transform50KB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
