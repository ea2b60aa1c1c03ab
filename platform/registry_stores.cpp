// The process's stores: the cache of one connection per hive, its fork handling, the locks and
// scopes of one operation, and the change stamp read by the cached registry values.
#include "platform/registry_stores.h"

#include <pthread.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "platform/registry_watch.h"

namespace Ondrix {
namespace RegistryImpl {

std::atomic<uint64_t> gWriteCount{0};

namespace {

constexpr auto kHiveWait = std::chrono::milliseconds(kBusyTimeoutMs);

struct Globals {
  std::mutex mu;
  std::shared_ptr<Store> stores[kHiveCount];
  uint64_t generation = 1;
};

void AtForkPrepare();
void AtForkParent();
void AtForkChild();

Globals& G() {
  // Never destroyed: keys and transactions may outlive static destruction order.
  static Globals* g = [] {
    auto* p = new Globals;
    pthread_atfork(AtForkPrepare, AtForkParent, AtForkChild);
    return p;
  }();
  return *g;
}

// The watch's lock is taken first, as HiveChangeNotices takes the stores' lock inside it.
void AtForkPrepare() {
  HiveWatchForkPrepare();
  G().mu.lock();
}
void AtForkParent() {
  G().mu.unlock();
  HiveWatchForkParent();
}
// A child must not use its parent's connections (SQLite's rule for fork); it leaves them
// open and unused, and opens its own on first use.
void AtForkChild() {
  Globals& g = G();
  for (auto& sp : g.stores)
    if (sp) new std::shared_ptr<Store>(std::move(sp));  // deliberately leaked
  ++g.generation;
  g.mu.unlock();
  HiveWatchForkChild();
}

}  // namespace

uint64_t CurrentGeneration() {
  Globals& g = G();
  std::lock_guard lock(g.mu);
  return g.generation;
}

std::shared_ptr<Store> GetStore(Hive h, uint64_t generation) {
  Globals& g = G();
  std::lock_guard lock(g.mu);
  if (generation != g.generation) Throw(ERROR_INVALID_HANDLE);
  auto& sp = g.stores[static_cast<int>(h)];
  if (!sp) sp = std::make_shared<Store>(h, HivePath(h));
  return sp;
}

HiveLock::HiveLock(Store& s) : s_(s) {
  if (!s.mu.try_lock_for(kHiveWait)) {
    SetLastErrorText("registry: another thread of this process held the hive for too long");
    Throw(ERROR_BUSY);
  }
}

Session::Session(Hive h, uint64_t generation, bool forWrite)
    : store(GetStore(h, generation)), lock(*store) {
  store->Prepare(forWrite);
  if (!forWrite && store->Db() && store->txnDepth == 0 && sqlite3_get_autocommit(store->Db())) {
    Stmt begin(*store, "BEGIN");
    begin.Step("starting a read");
    reading_ = true;
  }
}

WriteScope::WriteScope(Store& s) : s_(s), nested_(s.txnDepth > 0) {
  if (nested_ && s.txnBroken)
    s.Fail(ERROR_CANTWRITE, "the open transaction was already rolled back after a failure", false);
  s.Exec(nested_ ? "SAVEPOINT regop" : "BEGIN IMMEDIATE", "starting a write");
}

WriteScope::~WriteScope() {
  gWriteCount.fetch_add(1, std::memory_order_acq_rel);
  if (done_) return;
  if (nested_) {
    s_.ExecQuietly("ROLLBACK TO regop");
    s_.ExecQuietly("RELEASE regop");
  } else {
    s_.ExecQuietly("ROLLBACK");
  }
}

void WriteScope::Commit() {
  s_.Exec(nested_ ? "RELEASE regop" : "COMMIT", "committing a write");
  done_ = true;
  gWriteCount.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace RegistryImpl

using namespace RegistryImpl;

void RegistryCloseStores() {
  try {
    Globals& g = G();
    std::shared_ptr<Store> old[kHiveCount];
    {
      std::lock_guard lock(g.mu);
      for (int i = 0; i < kHiveCount; ++i) old[i] = std::move(g.stores[i]);
      ++g.generation;
    }
    gWriteCount.fetch_add(1, std::memory_order_acq_rel);
    // Each old store closes when its last user (an operation or transaction) lets go.
  } catch (...) {
  }
}

RegistryStamp RegistryChangeStamp() {
  RegistryStamp stamp;
  stamp.writes = gWriteCount.load(std::memory_order_acquire);
  const LONG r = Guard([&] {
    stamp.generation = CurrentGeneration();
    std::shared_ptr<Store> stores[kHiveCount];
    std::string paths[kHiveCount];
    for (int h = 0; h < kHiveCount; ++h) {
      stores[h] = GetStore(static_cast<Hive>(h), stamp.generation);
      paths[h] = stores[h]->Path();
    }
    if (const std::optional<uint64_t> notices = HiveChangeNotices(stamp.generation, paths)) {
      stamp.notices = *notices;
      return ERROR_SUCCESS;
    }
    // Without the kernel's notices, each file is asked: a read transaction per hive.
    for (int h = 0; h < kHiveCount; ++h) {
      Store& store = *stores[h];
      HiveLock lock(store);
      store.Prepare(false);
      // A hive without a file yet reads as -1; its first version differs from that.
      stamp.dataVersions[h] = store.Db() ? store.DataVersion() : -1;
    }
    return ERROR_SUCCESS;
  });
  stamp.valid = r == ERROR_SUCCESS;
  return stamp;
}

uint64_t RegistryWriteCount() { return gWriteCount.load(std::memory_order_acquire); }

}  // namespace Ondrix
