// One hive's SQLite store: opening the file with the right mode, checking that it is ours and
// whole, and the SQL of the key and value rows.
#include "platform/registry_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/paths.h"

namespace Ondrix {
namespace RegistryImpl {
namespace {

constexpr int32_t kApplicationId = 0x4F4E5247;  // "ONRG" in the SQLite header
constexpr int kSchemaVersion = 1;
constexpr mode_t kUserFileMode = 0600;  // the user hive holds secrets
constexpr mode_t kMachineFileMode = 0644;
constexpr unsigned kMachineFolderMode = 0755;

constexpr const char* kSchemaSql =
    "CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL,"
    " name TEXT NOT NULL, folded TEXT NOT NULL, UNIQUE(parent, folded));"
    "CREATE TABLE vals(key INTEGER NOT NULL, name TEXT NOT NULL, folded TEXT NOT NULL,"
    " type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, folded)) WITHOUT ROWID;"
    "PRAGMA application_id = 1330532935;"
    "PRAGMA user_version = 1;";
static_assert(kApplicationId == 1330532935);

std::atomic<bool> gSkipDiskFlushes{false};

DWORD TypeFromColumn(int64_t v) { return static_cast<DWORD>(v & 0xFFFFFFFF); }

}  // namespace

Store::~Store() {
  for (auto& [sql, stmt] : stmts_) sqlite3_finalize(stmt);
  if (db_) sqlite3_close_v2(db_);
}

void Store::Prepare(bool forWrite) {
  if (badCode_ != ERROR_SUCCESS) {
    SetLastErrorText(badText_);
    Throw(badCode_);
  }
  if (path_.empty()) Fail(ERROR_CANTOPEN, "no home folder to keep the user's registry in", false);
  if (!db_ && !OpenFile(forWrite)) return;
  if (!initialized_) CheckSchema();
  if (forWrite && readOnly_) Fail(ERROR_ACCESS_DENIED, "the file is read-only here", false);
  if (forWrite && !initialized_) InitSchema();
}

bool Store::MayWrite() const {
  if (db_) return !readOnly_;
  std::string dir = std::filesystem::path(path_).parent_path().string();
  if (access(path_.c_str(), F_OK) == 0) return access(path_.c_str(), W_OK) == 0;
  // The folder may not exist yet; the nearest existing ancestor decides.
  std::filesystem::path p = dir;
  while (!p.empty() && access(p.c_str(), F_OK) != 0) p = p.parent_path();
  return !p.empty() && access(p.c_str(), W_OK) == 0;
}

void Store::Fail(LONG code, const std::string& why, bool sticky) {
  std::string text = "registry store " + path_ + ": " + why;
  if (sticky) {
    badCode_ = code;
    badText_ = text;
  }
  SetLastErrorText(text);
  Throw(code);
}

void Store::FailSql(int rc, const char* doing) {
  if (txnDepth > 0 && db_ && sqlite3_get_autocommit(db_)) txnBroken = true;
  std::string why = std::string(doing) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  switch (rc & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      Fail(ERROR_BADDB, why + " (not a usable registry store; the file was left as it is)", true);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      Fail(ERROR_ACCESS_DENIED, why, false);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      Fail(ERROR_BUSY, why, false);
    case SQLITE_NOMEM:
      Fail(ERROR_NOT_ENOUGH_MEMORY, why, false);
    case SQLITE_TOOBIG:
      Fail(ERROR_INVALID_PARAMETER, why, false);
    case SQLITE_CANTOPEN:
      Fail(db_ ? ErrnoToError(sqlite3_system_errno(db_)) : ERROR_CANTOPEN, why, false);
    case SQLITE_IOERR:
    case SQLITE_FULL:
      Fail(ERROR_CANTWRITE, why, false);
    default:
      Fail(ERROR_BADDB, why, false);
  }
}

void Store::Exec(const char* sql, const char* doing) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) FailSql(rc, doing);
}

sqlite3_stmt* Store::Statement(const char* sql) {
  auto it = stmts_.find(sql);
  if (it != stmts_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    FailSql(rc, "preparing a query");
  }
  stmts_.emplace(sql, stmt);
  return stmt;
}

bool Store::OpenFile(bool forWrite) {
  std::string dir = std::filesystem::path(path_).parent_path().string();
  struct stat st;
  int flags;
  if (stat(path_.c_str(), &st) != 0) {
    int e = errno;
    if (e != ENOENT && e != ENOTDIR) Fail(ErrnoToError(e), std::strerror(e), false);
    if (!forWrite) return false;
    // Never open to other users, whatever the umask: a journal planted beside the store would
    // be rolled back into it by the next opener.
    std::string why;
    if (!EnsureFolder(dir, &why, hive_ == Hive::User ? kPrivateFolderMode : kMachineFolderMode))
      Fail(ErrnoToError(errno), "cannot create the folder: " + why, false);
    if (access(dir.c_str(), W_OK) != 0) {
      int e2 = errno;
      Fail(ErrnoToError(e2), std::string("cannot create the file: ") + std::strerror(e2), false);
    }
    // Made here so that it gets our mode; SQLite takes an empty file as a new database.
    int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                  hive_ == Hive::User ? kUserFileMode : kMachineFileMode);
    if (fd < 0 && errno != EEXIST) {
      int e2 = errno;
      Fail(ErrnoToError(e2), std::string("cannot create the file: ") + std::strerror(e2), false);
    }
    if (fd >= 0) close(fd);
    flags = SQLITE_OPEN_READWRITE;
    readOnly_ = false;
  } else {
    if (S_ISDIR(st.st_mode)) Fail(ERROR_CANTOPEN, "is a folder, not a registry store", false);
    if (access(path_.c_str(), R_OK) != 0) {
      int e = errno;
      Fail(ErrnoToError(e), std::string("cannot read the file: ") + std::strerror(e), false);
    }
    // The rollback journal lives beside the file, so writing needs the folder too.
    bool writable = access(path_.c_str(), W_OK) == 0 && access(dir.c_str(), W_OK) == 0;
    flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    readOnly_ = !writable;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    LONG code = rc == SQLITE_NOMEM ? ERROR_NOT_ENOUGH_MEMORY
                                   : (db ? ErrnoToError(sqlite3_system_errno(db)) : ERROR_CANTOPEN);
    sqlite3_close_v2(db);
    Fail(code == ERROR_PATH_NOT_FOUND ? ERROR_CANTOPEN : code, "cannot open: " + why, false);
  }
  db_ = db;
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  if (gSkipDiskFlushes)
    sqlite3_exec(db_, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY", nullptr, nullptr,
                 nullptr);
  return true;
}

int64_t Store::QueryInt(const char* sql, const char* doing) {
  Stmt s(*this, sql);
  return s.Step(doing) ? s.ColInt(0) : 0;
}

// Reads only: decides whether the file is ours, empty (new), or something else.
void Store::CheckSchema() {
  int64_t appId = QueryInt("PRAGMA application_id", "reading the file header");
  if (appId == kApplicationId) {
    int64_t version = QueryInt("PRAGMA user_version", "reading the file header");
    if (version != kSchemaVersion)
      Fail(ERROR_BADDB,
           "registry format version " + std::to_string(version) + ", this program reads version " +
               std::to_string(kSchemaVersion) + " (the file was left as it is)",
           true);
    int64_t tables = QueryInt(
        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('keys', 'vals')",
        "reading the schema");
    int64_t extras =
        QueryInt("SELECT count(*) FROM sqlite_schema WHERE type IN ('view', 'trigger')",
                 "reading the schema");
    if (tables != 2 || extras != 0)
      Fail(ERROR_BADDB, "the registry tables are damaged (the file was left as it is)", true);
    CheckPages();
    initialized_ = true;
    return;
  }
  int64_t objects =
      appId == 0 ? QueryInt("SELECT count(*) FROM sqlite_schema", "reading the schema") : 1;
  if (objects != 0)
    Fail(ERROR_BADDB,
         "an SQLite database of another program, not a registry store (the file was left as it is)",
         true);
  // An empty database: a new hive whose first write has not happened yet.
}

// Damage below the header (a file cut short, overwritten pages) can leave SQLite answering
// with rows silently missing, and a write would build on it; so the whole file is checked
// once, when this process first uses it.
void Store::CheckPages() {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(stmt, 0);
    verdict = text ? reinterpret_cast<const char*>(text) : "";
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) FailSql(rc, "checking the file");
  if (verdict != "ok")
    Fail(ERROR_BADDB, "the file is damaged: " + verdict + " (the file was left as it is)", true);
}

void Store::InitSchema() {
  Exec("BEGIN IMMEDIATE", "starting a write");
  try {
    CheckSchema();  // another process may have made it meanwhile
    if (!initialized_) Exec(kSchemaSql, "creating the registry tables");
    Exec("COMMIT", "creating the registry tables");
  } catch (...) {
    ExecQuietly("ROLLBACK");
    initialized_ = false;
    throw;
  }
  initialized_ = true;
}

bool Store::KeyExists(int64_t id) {
  if (id == kRootId) return true;
  if (!initialized_ || id < 0) return false;
  Stmt s(*this, "SELECT 1 FROM keys WHERE id = ?1");
  return s.Int(1, id).Step("reading a key");
}

int64_t Store::FindChild(int64_t parent, const std::string& folded) {
  if (!initialized_) return kNoKey;
  Stmt s(*this, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2");
  s.Int(1, parent).Text(2, folded);
  return s.Step("reading a key") ? s.ColInt(0) : kNoKey;
}

int64_t Store::Resolve(int64_t start, const Segments& segs) {
  int64_t id = start;
  for (size_t i = 0; i < segs.size() && id != kNoKey; ++i) id = FindChild(id, segs[i].folded);
  return id;
}

size_t Store::ExistingPrefix(int64_t start, const Segments& segs) {
  int64_t id = start;
  size_t n = 0;
  while (n < segs.size() && (id = FindChild(id, segs[n].folded)) != kNoKey) ++n;
  return n;
}

int64_t Store::InsertKey(int64_t parent, const Name& name) {
  Stmt s(*this, "INSERT INTO keys(parent, name, folded) VALUES(?1, ?2, ?3)");
  s.Int(1, parent).Text(2, name.utf8).Text(3, name.folded);
  s.Step("adding a key");
  return sqlite3_last_insert_rowid(db_);
}

int64_t Store::CreatePath(int64_t start, const Segments& segs, bool* created) {
  int64_t id = start;
  *created = false;
  for (const Name& seg : segs) {
    int64_t child = FindChild(id, seg.folded);
    *created = child == kNoKey;
    id = *created ? InsertKey(id, seg) : child;
  }
  return id;
}

std::vector<StoredKey> Store::Children(int64_t id) {
  std::vector<StoredKey> out;
  if (!initialized_) return out;
  Stmt s(*this, "SELECT name, folded FROM keys WHERE parent = ?1 ORDER BY folded");
  s.Int(1, id);
  while (s.Step("listing keys")) out.push_back({s.ColText(0), s.ColText(1)});
  return out;
}

bool Store::ChildAt(int64_t id, DWORD index, std::string* name) {
  if (!initialized_) return false;
  Stmt s(*this, "SELECT name FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2");
  s.Int(1, id).Int(2, index);
  if (!s.Step("listing keys")) return false;
  *name = s.ColText(0);
  return true;
}

bool Store::HasChildren(int64_t id) {
  if (!initialized_) return false;
  Stmt s(*this, "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1");
  return s.Int(1, id).Step("listing keys");
}

bool Store::GetValue(int64_t id, const std::string& folded, DWORD* type,
                     std::vector<uint8_t>* data) {
  if (!initialized_) return false;
  Stmt s(*this, "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2");
  s.Int(1, id).Text(2, folded);
  if (!s.Step("reading a value")) return false;
  if (type) *type = TypeFromColumn(s.ColInt(0));
  if (data) *data = s.ColBlob(1);
  return true;
}

std::vector<StoredValue> Store::ListValues(int64_t id) {
  std::vector<StoredValue> out;
  if (!initialized_) return out;
  Stmt s(*this, "SELECT name, folded, type, data FROM vals WHERE key = ?1 ORDER BY folded");
  s.Int(1, id);
  while (s.Step("listing values"))
    out.push_back({s.ColText(0), s.ColText(1), TypeFromColumn(s.ColInt(2)), s.ColBlob(3)});
  return out;
}

bool Store::ValueAt(int64_t id, DWORD index, StoredValue* value) {
  if (!initialized_) return false;
  Stmt s(
      *this,
      "SELECT name, folded, type, data FROM vals WHERE key = ?1 ORDER BY folded LIMIT 1 OFFSET ?2");
  s.Int(1, id).Int(2, index);
  if (!s.Step("listing values")) return false;
  *value = {s.ColText(0), s.ColText(1), TypeFromColumn(s.ColInt(2)), s.ColBlob(3)};
  return true;
}

void Store::PutValue(int64_t id, const Name& name, DWORD type, const void* data, size_t size) {
  // An existing value keeps the case of its stored name, as on Windows.
  Stmt s(*this,
         "INSERT INTO vals(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
         " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
  s.Int(1, id).Text(2, name.utf8).Text(3, name.folded).Int(4, type).Blob(5, data, size);
  s.Step("writing a value");
}

bool Store::RemoveValue(int64_t id, const std::string& folded) {
  Stmt s(*this, "DELETE FROM vals WHERE key = ?1 AND folded = ?2");
  s.Int(1, id).Text(2, folded);
  s.Step("deleting a value");
  return sqlite3_changes64(db_) > 0;
}

void Store::RemoveTree(int64_t id, bool keepKey) {
  if (!initialized_) return;
  // UNION, not UNION ALL: a damaged file with a cycle cannot make this loop.
  {
    Stmt s(*this,
           "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION SELECT k.id FROM keys k JOIN sub ON "
           "k.parent = sub.id)"
           " DELETE FROM vals WHERE key IN sub");
    s.Int(1, id).Step("deleting values");
  }
  Stmt s(*this,
         "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION SELECT k.id FROM keys k JOIN sub ON k.parent "
         "= sub.id)"
         " DELETE FROM keys WHERE id IN sub AND id <> ?2");
  s.Int(1, id).Int(2, keepKey ? id : kNoKey).Step("deleting keys");
}

}  // namespace RegistryImpl

void RegistrySkipDiskFlushes() { RegistryImpl::gSkipDiskFlushes = true; }

}  // namespace Ondrix
