// The registry store: opening a key and reading a value (the work of every settings read),
// and a 1,000-value write transaction (registration, import). Each runs beside plain SQLite
// doing the same rows on the same kind of file, and the ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/registry.h"

namespace {

using Ondrix::RegKey;
using Ondrix::RegRoot;
constexpr int kValuesPerTransaction = 1000;

// An isolated registry folder for the whole run.
Ondrix::Bench::ScratchRegistry& Registry() {
  static Ondrix::Bench::ScratchRegistry registry("ondrix-bench");
  return registry;
}

std::u16string ValueName(int i) {
  std::u16string n = u"Value";
  for (char c : std::to_string(i)) n.push_back(static_cast<char16_t>(c));
  return n;
}

void BM_Registry_OpenQuery(benchmark::State& state) {
  Registry();
  RegKey setup;
  if (RegKey::Create(RegRoot::CurrentUser, u"Software\\Ondrix\\Bench\\Settings", &setup) !=
          ERROR_SUCCESS ||
      setup.SetString(u"DictionaryFolder", u"/usr/share/ondrix/dictionaries") != ERROR_SUCCESS)
    state.SkipWithError("cannot set up the registry");
  std::u16string value;
  for (auto _ : state) {
    RegKey k;
    LONG r = RegKey::Open(RegRoot::CurrentUser, u"Software\\Ondrix\\Bench\\Settings",
                          Ondrix::RegAccess::Read, &k);
    if (r == ERROR_SUCCESS) r = k.QueryString(u"DictionaryFolder", &value);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Registry_OpenQuery);

void BM_Registry_Write1000(benchmark::State& state) {
  Registry();
  RegKey k;
  if (RegKey::Create(RegRoot::CurrentUser, u"Software\\Ondrix\\Bench\\Many", &k) != ERROR_SUCCESS)
    state.SkipWithError("cannot set up the registry");
  std::vector<std::u16string> names;
  for (int i = 0; i < kValuesPerTransaction; ++i) names.push_back(ValueName(i));
  DWORD round = 0;
  for (auto _ : state) {
    Ondrix::RegTransaction t(RegRoot::CurrentUser);
    for (const auto& n : names) k.SetDword(n, round);
    if (t.Commit() != ERROR_SUCCESS) state.SkipWithError("commit failed");
    ++round;
  }
  state.SetItemsProcessed(state.iterations() * kValuesPerTransaction);
}
BENCHMARK(BM_Registry_Write1000)->Unit(benchmark::kMillisecond);

// --- Plain SQLite doing the same rows: what the store costs beyond the database itself.

sqlite3* BaselineDb() {
  static sqlite3* db = [] {
    sqlite3* d = nullptr;
    const std::string path = (Registry().Dir() / "baseline.sqlite").string();
    if (sqlite3_open(path.c_str(), &d) != SQLITE_OK)
      Ondrix::Bench::Fail("cannot open the baseline database");
    sqlite3_exec(
        d,
        "CREATE TABLE IF NOT EXISTS vals(key INTEGER, folded TEXT, type INTEGER, data BLOB,"
        " PRIMARY KEY(key, folded)) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    return d;
  }();
  return db;
}

void BM_Sqlite_Query(benchmark::State& state) {
  sqlite3* db = BaselineDb();
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO vals VALUES(1, 'dictionaryfolder', 1, ?1)", -1,
                     &put, nullptr);
  const std::string data(64, 'x');
  sqlite3_bind_blob(put, 1, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
  sqlite3_step(put);
  sqlite3_finalize(put);
  sqlite3_stmt* get = nullptr;
  sqlite3_prepare_v2(db, "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2", -1, &get,
                     nullptr);
  for (auto _ : state) {
    sqlite3_bind_int64(get, 1, 1);
    sqlite3_bind_text(get, 2, "dictionaryfolder", -1, SQLITE_STATIC);
    int rc = sqlite3_step(get);
    benchmark::DoNotOptimize(sqlite3_column_blob(get, 1));
    sqlite3_reset(get);
    benchmark::DoNotOptimize(rc);
  }
  sqlite3_finalize(get);
}
BENCHMARK(BM_Sqlite_Query);

void BM_Sqlite_Write1000(benchmark::State& state) {
  sqlite3* db = BaselineDb();
  sqlite3_stmt* put = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO vals VALUES(2, ?1, 4, ?2)", -1, &put, nullptr);
  std::vector<std::string> names;
  for (int i = 0; i < kValuesPerTransaction; ++i) names.push_back("value" + std::to_string(i));
  uint32_t round = 0;
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const auto& n : names) {
      sqlite3_bind_text(put, 1, n.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_blob(put, 2, &round, sizeof round, SQLITE_STATIC);
      sqlite3_step(put);
      sqlite3_reset(put);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    ++round;
  }
  sqlite3_finalize(put);
  state.SetItemsProcessed(state.iterations() * kValuesPerTransaction);
}
BENCHMARK(BM_Sqlite_Write1000)->Unit(benchmark::kMillisecond);

// Prints the usual table, then each registry benchmark against its SQLite baseline.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void PrintRatios() const {
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_Registry_OpenQuery", "BM_Sqlite_Query"},
        {"BM_Registry_Write1000", "BM_Sqlite_Write1000"},
    };
    for (const auto& [ours, baseline] : pairs) {
      auto a = times_.find(ours), b = times_.find(baseline);
      if (a != times_.end() && b != times_.end() && b->second > 0)
        std::printf("%s / %s = %.2f\n", ours, baseline, a->second / b->second);
    }
  }

 private:
  std::map<std::string, double> times_;  // in each benchmark's own time unit
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  if (sqlite3* db = BaselineDb()) sqlite3_close(db);
  benchmark::Shutdown();
  return 0;
}
