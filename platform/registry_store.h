// One hive's SQLite store, inside the platform library: the file, its schema and its checks,
// and the key and value rows. A Store is one connection; the process keeps one per hive
// (registry_stores.h).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/registry_names.h"

namespace Ondrix::RegistryImpl {

constexpr int64_t kRootId = 0;  // the hive's root key: implicit, has no row
constexpr int64_t kNoKey = -1;
constexpr int kBusyTimeoutMs = 10000;

struct StoredValue {
  std::string name;
  std::string folded;
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;
};

struct StoredKey {
  std::string name;
  std::string folded;
};

class Store {
 public:
  Store(Hive hive, std::string path) : hive_(hive), path_(std::move(path)) {}
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  std::recursive_timed_mutex mu;  // held for an operation, or a transaction's lifetime
  int txnDepth = 0;               // RegTransaction nesting on the holding thread
  bool txnBroken = false;         // SQLite rolled the open transaction back by itself

  sqlite3* Db() const { return db_; }
  const std::string& Path() const { return path_; }

  // Makes the hive ready for a read or a write. A read of a missing or empty file leaves
  // the store uninitialized (reads see an empty hive); a write creates the file and schema.
  void Prepare(bool forWrite);

  // Whether a write could succeed, as far as can be told without trying.
  bool MayWrite() const;

  // Throws code with the store's name and why; a sticky failure (the file is not a
  // registry store) answers every later use the same way.
  [[noreturn]] void Fail(LONG code, const std::string& why, bool sticky);
  [[noreturn]] void FailSql(int rc, const char* doing);

  // Runs fixed SQL without parameters (transaction control, the schema).
  void Exec(const char* sql, const char* doing);
  // For clean-up paths: never throws.
  void ExecQuietly(const char* sql) noexcept {
    if (db_) sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  }

  // The prepared statement for the SQL text, made once per connection.
  sqlite3_stmt* Statement(const char* sql);

  // --- Key and value rows. The caller holds mu and has called Prepare.

  bool KeyExists(int64_t id);
  int64_t FindChild(int64_t parent, const std::string& folded);
  // The key at segs below start, or kNoKey.
  int64_t Resolve(int64_t start, const Segments& segs);
  // How many leading segments exist below start.
  size_t ExistingPrefix(int64_t start, const Segments& segs);
  int64_t InsertKey(int64_t parent, const Name& name);
  // Finds or makes each segment; *created tells whether the last one was made.
  int64_t CreatePath(int64_t start, const Segments& segs, bool* created);
  std::vector<StoredKey> Children(int64_t id);
  bool ChildAt(int64_t id, DWORD index, std::string* name);
  bool HasChildren(int64_t id);
  bool GetValue(int64_t id, const std::string& folded, DWORD* type, std::vector<uint8_t>* data);
  std::vector<StoredValue> ListValues(int64_t id);
  bool ValueAt(int64_t id, DWORD index, StoredValue* value);
  void PutValue(int64_t id, const Name& name, DWORD type, const void* data, size_t size);
  bool RemoveValue(int64_t id, const std::string& folded);
  void RemoveTree(int64_t id, bool keepKey);

  // Changes when another connection committed to the file since the last call.
  int64_t DataVersion() { return QueryInt("PRAGMA data_version", "reading the data version"); }

 private:
  bool OpenFile(bool forWrite);
  void CheckSchema();
  void CheckPages();
  void InitSchema();
  int64_t QueryInt(const char* sql, const char* doing);

  Hive hive_;
  std::string path_;
  sqlite3* db_ = nullptr;
  bool readOnly_ = false;
  bool initialized_ = false;      // the schema is in the file
  LONG badCode_ = ERROR_SUCCESS;  // sticky: the file is not a registry store
  std::string badText_;
  std::unordered_map<const char*, sqlite3_stmt*> stmts_;
};

// A cached statement in use: resets itself when done.
class Stmt {
 public:
  Stmt(Store& store, const char* sql) : store_(store), stmt_(store.Statement(sql)) {}
  ~Stmt() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& Int(int i, int64_t v) { return Check(sqlite3_bind_int64(stmt_, i, v)); }
  Stmt& Text(int i, const std::string& s) {
    return Check(sqlite3_bind_text64(stmt_, i, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8));
  }
  Stmt& Blob(int i, const void* data, size_t size) {
    // A null pointer would bind SQL NULL; an empty value is a zero-length blob.
    if (size == 0) return Check(sqlite3_bind_zeroblob(stmt_, i, 0));
    return Check(sqlite3_bind_blob64(stmt_, i, data, size, SQLITE_STATIC));
  }
  // True for a row, false when done.
  bool Step(const char* doing) {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    store_.FailSql(rc, doing);
  }
  int64_t ColInt(int i) { return sqlite3_column_int64(stmt_, i); }
  std::string ColText(int i) {
    const auto* p = sqlite3_column_text(stmt_, i);
    int n = sqlite3_column_bytes(stmt_, i);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n))
             : std::string();
  }
  std::vector<uint8_t> ColBlob(int i) {
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, i));
    int n = sqlite3_column_bytes(stmt_, i);
    return p && n > 0 ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
  }

 private:
  Stmt& Check(int rc) {
    if (rc != SQLITE_OK) store_.FailSql(rc, "binding a parameter");
    return *this;
  }
  Store& store_;
  sqlite3_stmt* stmt_;
};

}  // namespace Ondrix::RegistryImpl
