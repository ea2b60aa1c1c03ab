// The process's stores, inside the platform library: one Store per hive, shared by every key
// and transaction, replaced by RegistryCloseStores and after a fork; and the scopes that lock
// and prepare a store for one operation.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/registry_store.h"

namespace Ondrix::RegistryImpl {

// Counts this process's writes, transaction ends and store switches; read by the change
// stamp. Bumped after a write is done, so that a value read before it is never taken as newer.
extern std::atomic<uint64_t> gWriteCount;

// The stores' generation: a key opened in an older one is stale.
uint64_t CurrentGeneration();
// The hive's store of that generation; throws ERROR_INVALID_HANDLE for an older one.
std::shared_ptr<Store> GetStore(Hive h, uint64_t generation);

inline Hive HiveOf(RegRoot root) {
  return root == RegRoot::LocalMachine ? Hive::Machine : Hive::User;
}

// Holds the store's lock; throws ERROR_BUSY when another thread held it for too long.
class HiveLock {
 public:
  explicit HiveLock(Store& s);
  ~HiveLock() { s_.mu.unlock(); }
  HiveLock(const HiveLock&) = delete;
  HiveLock& operator=(const HiveLock&) = delete;

 private:
  Store& s_;
};

// A locked, prepared store for one operation.
// A read takes the file's shared lock once for the whole operation instead of once per
// statement (the cost of a rollback journal), and sees one state of the file.
struct Session {
  Session(Hive h, uint64_t generation, bool forWrite);
  ~Session() {
    if (reading_) store->ExecQuietly("COMMIT");
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  Store* operator->() { return store.get(); }
  std::shared_ptr<Store> store;
  HiveLock lock;

 private:
  bool reading_ = false;
};

// One write operation: its own transaction, or a savepoint inside the thread's open
// RegTransaction so that a failed operation leaves that transaction as it was.
class WriteScope {
 public:
  explicit WriteScope(Store& s);
  ~WriteScope();
  void Commit();
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;

 private:
  Store& s_;
  bool nested_;
  bool done_ = false;
};

}  // namespace Ondrix::RegistryImpl
