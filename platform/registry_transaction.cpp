// Registry transactions: one per hive and thread, nested as savepoints, holding the hive's lock
// for their lifetime.
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/registry_classes.h"

namespace Ondrix {

using namespace RegistryImpl;

namespace {

struct OpenTransaction {
  const RegTransaction* owner;
  std::shared_ptr<Store> store;
  int depth;  // 1 for the outermost
};
// A RegTransaction holds its hive's lock, so it lives and ends on the thread that made it.
thread_local std::vector<OpenTransaction> tTransactions;

std::string SavepointSql(const char* verb, int depth) {
  return std::string(verb) + " regtxn" + std::to_string(depth);
}

OpenTransaction* FindTransaction(const RegTransaction* owner) {
  for (auto& t : tTransactions)
    if (t.owner == owner) return &t;
  return nullptr;
}

// Ends the transaction: commits (COMMIT or RELEASE) or rolls back, then lets the hive go.
LONG EndTransaction(const RegTransaction* owner, bool commit) noexcept {
  OpenTransaction* t = FindTransaction(owner);
  if (!t) return ERROR_INVALID_HANDLE;
  Store& s = *t->store;
  if (t->depth != s.txnDepth) return ERROR_INVALID_PARAMETER;  // an inner one is still open
  LONG r = Guard([&] {
    if (commit && s.txnBroken)
      s.Fail(ERROR_CANTWRITE, "the transaction was rolled back after a failure", false);
    if (commit) {
      if (t->depth == 1) {
        s.Exec("COMMIT", "committing a transaction");
      } else {
        s.Exec(SavepointSql("RELEASE", t->depth).c_str(), "committing a transaction");
      }
    }
    return ERROR_SUCCESS;
  });
  if (!commit || r != ERROR_SUCCESS) {
    if (t->depth == 1) {
      s.ExecQuietly("ROLLBACK");
    } else {
      try {
        s.ExecQuietly(SavepointSql("ROLLBACK TO", t->depth).c_str());
        s.ExecQuietly(SavepointSql("RELEASE", t->depth).c_str());
      } catch (...) {
      }
    }
  }
  if (t->depth == 1) s.txnBroken = false;
  gWriteCount.fetch_add(1, std::memory_order_acq_rel);
  --s.txnDepth;
  std::shared_ptr<Store> keep = std::move(t->store);
  tTransactions.erase(tTransactions.begin() + (t - tTransactions.data()));
  keep->mu.unlock();
  return r;
}

}  // namespace

RegTransaction::RegTransaction(RegRoot root, bool exclusive)
    : root_(root), status_(ERROR_SUCCESS), open_(false) {
  status_ = Guard([&] {
    Hive h = root == RegRoot::ClassesRoot ? (ClassesOverridden() ? Hive::User : Hive::Machine)
                                          : HiveOf(root);
    std::shared_ptr<Store> store = GetStore(h, CurrentGeneration());
    tTransactions.reserve(tTransactions.size() + 1);  // no allocation failure after locking
    HiveLock lock(*store);
    store->Prepare(true);
    int depth = store->txnDepth + 1;
    const std::string rollbackTo = SavepointSql("ROLLBACK TO", depth);
    const std::string release = SavepointSql("RELEASE", depth);
    if (depth == 1) {
      store->Exec(exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", "starting a transaction");
    } else {
      if (store->txnBroken)
        store->Fail(ERROR_CANTWRITE, "the open transaction was already rolled back after a failure",
                    false);
      store->Exec(SavepointSql("SAVEPOINT", depth).c_str(), "starting a transaction");
    }
    // The transaction's own hold on the hive (HiveLock lets go of the operation's); this
    // thread holds it already, so only a recursion limit could refuse.
    if (!store->mu.try_lock()) {
      if (depth == 1) {
        store->ExecQuietly("ROLLBACK");
      } else {
        store->ExecQuietly(rollbackTo.c_str());
        store->ExecQuietly(release.c_str());
      }
      Throw(ERROR_BUSY);
    }
    store->txnDepth = depth;
    tTransactions.push_back({this, std::move(store), depth});  // capacity was reserved
    open_ = true;
    return ERROR_SUCCESS;
  });
}

RegTransaction::~RegTransaction() {
  if (open_) EndTransaction(this, false);
}

LONG RegTransaction::Commit() {
  if (!open_) return status_ != ERROR_SUCCESS ? status_ : ERROR_INVALID_HANDLE;
  LONG r = EndTransaction(this, true);
  if (r != ERROR_INVALID_PARAMETER) open_ = false;
  return r;
}

}  // namespace Ondrix
