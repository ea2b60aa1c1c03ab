// The registry stand-in: hives kept in SQLite files, keys and values addressed by
// case-folded names, the merged classes view, and per-hive transactions.
//
// Decisions that callers can see:
// - Paths: one leading and one trailing backslash are tolerated and dropped (callers build
//   paths by concatenation); any other empty segment ("a\\b", "\\\\") is
//   ERROR_INVALID_PARAMETER, as is a name with U+0000, an unpaired surrogate, a key name
//   longer than 255 UTF-16 units or a key deeper than 512 levels.
// - Order: enumeration is by case-folded name in code point order (ICU simple folding).
// - Access: a key opened with RegAccess::Read refuses writes with ERROR_ACCESS_DENIED, as
//   a KEY_READ handle does; a hive file that is not writable is opened read-only.
// - Handles: RegistryCloseStores() makes every open RegKey stale (ERROR_INVALID_HANDLE),
//   so that a key can never address a row in a different file.
// - Classes view: reads look in HKCU\Software\Classes first, then HKLM\Software\Classes.
//   Value writes and deletes (DeleteValue, DeleteSubKey, DeleteTree) go to the user's copy
//   of the key when it exists, else to the machine's. A new key goes to the user's hive
//   when its deepest existing ancestor (below the classes root) exists there, else to the
//   machine's, so new top-level keys are machine-wide as on Windows. Under a
//   ClassesRootOverride the view is HKCU\Software\Classes alone.
// - RegTransaction(ClassesRoot) covers the machine hive (the user hive under an override);
//   classes-view writes that land in the other hive are not part of it.
// - Files use SQLite's rollback journal, not WAL: a WAL file needs its -shm beside it, which
//   a reader of a read-only /var/lib/ondrix cannot create.
#include "platform/registry.h"

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/locale.h"
#include "platform/paths.h"

namespace Ondrix {
namespace {

constexpr int32_t kApplicationId = 0x4F4E5247;  // "ONRG" in the SQLite header
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 10000;
constexpr auto kHiveWait = std::chrono::milliseconds(kBusyTimeoutMs);
constexpr size_t kMaxKeyNameUnits = 255;
constexpr size_t kMaxValueNameUnits = 16383;
constexpr size_t kMaxKeyDepth = 512;
constexpr size_t kMaxValueBytes = size_t{64} << 20;
constexpr int64_t kRootId = 0;  // the hive's root key: implicit, has no row
constexpr int64_t kNoKey = -1;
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

enum class Hive { Machine = 0, User = 1 };
constexpr int kHiveCount = 2;

thread_local std::string tLastError;
std::atomic<bool> gSkipDiskFlushes{false};
thread_local int tClassesOverride = 0;

struct RegError {
  LONG code;
};
[[noreturn]] void Throw(LONG code) { throw RegError{code}; }

void SetLastErrorText(const std::string& text) noexcept {
  try {
    tLastError = text;
  } catch (...) {
  }
}

// Runs the body of an exported function: no exception leaves it.
template <class F>
LONG Guard(F&& f) noexcept {
  try {
    return f();
  } catch (const RegError& e) {
    return e.code;
  } catch (const std::bad_alloc&) {
    SetLastErrorText("registry: out of memory");
    return ERROR_NOT_ENOUGH_MEMORY;
  } catch (...) {
    SetLastErrorText("registry: unexpected internal failure");
    return ERROR_BADDB;
  }
}

// ---------------------------------------------------------------------------------------
// Names

// A key or value name as stored (UTF-8, case kept) and as compared (simple case folding).
struct Name {
  std::string utf8;
  std::string folded;
};

void AppendUtf8(std::string* s, UChar32 c) {
  char buf[U8_MAX_LENGTH];
  int32_t n = 0;
  U8_APPEND_UNSAFE(buf, n, c);
  s->append(buf, static_cast<size_t>(n));
}

// False when the name holds U+0000 or an unpaired surrogate.
bool MakeName(std::u16string_view s, Name* out) {
  out->utf8.clear();
  out->folded.clear();
  out->utf8.reserve(s.size());
  out->folded.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    UChar32 c;
    U16_NEXT(s.data(), i, s.size(), c);
    if (c == 0 || U_IS_SURROGATE(c)) return false;
    AppendUtf8(&out->utf8, c);
    AppendUtf8(&out->folded, u_foldCase(c, U_FOLD_CASE_DEFAULT));
  }
  return true;
}

Name ValueName(std::u16string_view s) {
  Name n;
  if (s.size() > kMaxValueNameUnits || !MakeName(s, &n)) Throw(ERROR_INVALID_PARAMETER);
  return n;
}

using Segments = std::vector<Name>;

// Splits a key path; see the top of the file for what is accepted.
Segments SplitPath(std::u16string_view path) {
  if (!path.empty() && path.front() == u'\\') path.remove_prefix(1);
  if (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
  Segments segs;
  if (path.empty()) return segs;
  size_t start = 0;
  while (true) {
    size_t end = path.find(u'\\', start);
    std::u16string_view seg = path.substr(
        start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    Name n;
    if (seg.empty() || seg.size() > kMaxKeyNameUnits || !MakeName(seg, &n) ||
        segs.size() >= kMaxKeyDepth)
      Throw(ERROR_INVALID_PARAMETER);
    segs.push_back(std::move(n));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return segs;
}

const Segments& ClassesBase() {
  static const Segments base = SplitPath(u"Software\\Classes");
  return base;
}

Segments Join(const Segments& a, const Segments& b) {
  Segments out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// ---------------------------------------------------------------------------------------
// Files

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  struct passwd pw;
  struct passwd* found = nullptr;
  std::vector<char> buf(16384);
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

// The hive's file as the environment names it now; empty when there is no home folder.
std::string HivePath(Hive h) {
  const char* file = h == Hive::Machine ? "machine.sqlite" : "user.sqlite";
  if (const char* dir = std::getenv("ONDRIX_REGISTRY_DIR"); dir && *dir)
    return (std::filesystem::path(dir) / file).string();
  if (h == Hive::Machine) return "/var/lib/ondrix/machine.sqlite";
  std::string base;
  // XDG: a relative value is invalid and ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    std::string home = HomeFolder();
    if (home.empty()) return {};
    base = home + "/.config";
  }
  return (std::filesystem::path(base) / "ondrix" / file).string();
}

LONG ErrnoToError(int e) {
  switch (e) {
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_CANTOPEN;
  }
}

// ---------------------------------------------------------------------------------------
// Stores: one SQLite connection per hive per process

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
  ~Store() {
    for (auto& [sql, stmt] : stmts_) sqlite3_finalize(stmt);
    if (db_) sqlite3_close_v2(db_);
  }
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  std::recursive_timed_mutex mu;  // held for an operation, or a transaction's lifetime
  int txnDepth = 0;               // RegTransaction nesting on the holding thread
  bool txnBroken = false;         // SQLite rolled the open transaction back by itself

  sqlite3* Db() const { return db_; }

  // Makes the hive ready for a read or a write. A read of a missing or empty file leaves
  // the store uninitialized (reads see an empty hive); a write creates the file and schema.
  void Prepare(bool forWrite) {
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

  // Whether a write could succeed, as far as can be told without trying.
  bool MayWrite() const {
    if (db_) return !readOnly_;
    std::string dir = std::filesystem::path(path_).parent_path().string();
    if (access(path_.c_str(), F_OK) == 0) return access(path_.c_str(), W_OK) == 0;
    // The folder may not exist yet; the nearest existing ancestor decides.
    std::filesystem::path p = dir;
    while (!p.empty() && access(p.c_str(), F_OK) != 0) p = p.parent_path();
    return !p.empty() && access(p.c_str(), W_OK) == 0;
  }

  [[noreturn]] void Fail(LONG code, const std::string& why, bool sticky) {
    std::string text = "registry store " + path_ + ": " + why;
    if (sticky) {
      badCode_ = code;
      badText_ = text;
    }
    SetLastErrorText(text);
    Throw(code);
  }

  [[noreturn]] void FailSql(int rc, const char* doing) {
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

  // Runs fixed SQL without parameters (transaction control, the schema).
  void Exec(const char* sql, const char* doing) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) FailSql(rc, doing);
  }
  // For clean-up paths: never throws.
  void ExecQuietly(const char* sql) noexcept {
    if (db_) sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  }

  sqlite3_stmt* Statement(const char* sql) {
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

DWORD TypeFromColumn(int64_t v) { return static_cast<DWORD>(v & 0xFFFFFFFF); }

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

// ---------------------------------------------------------------------------------------
// The process's stores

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

void AtForkPrepare() { G().mu.lock(); }
void AtForkParent() { G().mu.unlock(); }
// A child must not use its parent's connections (SQLite's rule for fork); it leaves them
// open and unused, and opens its own on first use.
void AtForkChild() {
  Globals& g = G();
  for (auto& sp : g.stores)
    if (sp) new std::shared_ptr<Store>(std::move(sp));  // deliberately leaked
  ++g.generation;
  g.mu.unlock();
}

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

class HiveLock {
 public:
  explicit HiveLock(Store& s) : s_(s) {
    if (!s.mu.try_lock_for(kHiveWait)) {
      SetLastErrorText("registry: another thread of this process held the hive for too long");
      Throw(ERROR_BUSY);
    }
  }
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
  Session(Hive h, uint64_t generation, bool forWrite)
      : store(GetStore(h, generation)), lock(*store) {
    store->Prepare(forWrite);
    if (!forWrite && store->Db() && store->txnDepth == 0 && sqlite3_get_autocommit(store->Db())) {
      Stmt begin(*store, "BEGIN");
      begin.Step("starting a read");
      reading_ = true;
    }
  }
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
  explicit WriteScope(Store& s) : s_(s), nested_(s.txnDepth > 0) {
    if (nested_ && s.txnBroken)
      s.Fail(ERROR_CANTWRITE, "the open transaction was already rolled back after a failure",
             false);
    s.Exec(nested_ ? "SAVEPOINT regop" : "BEGIN IMMEDIATE", "starting a write");
  }
  ~WriteScope() {
    if (done_) return;
    if (nested_) {
      s_.ExecQuietly("ROLLBACK TO regop");
      s_.ExecQuietly("RELEASE regop");
    } else {
      s_.ExecQuietly("ROLLBACK");
    }
  }
  void Commit() {
    s_.Exec(nested_ ? "RELEASE regop" : "COMMIT", "committing a write");
    done_ = true;
  }
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;

 private:
  Store& s_;
  bool nested_;
  bool done_ = false;
};

Hive HiveOf(RegRoot root) { return root == RegRoot::LocalMachine ? Hive::Machine : Hive::User; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Keys

class RegKeyImpl {
 public:
  uint64_t generation = 0;
  bool writable = false;
  bool merged = false;  // a key of the classes view
  // A key of one hive:
  Hive hive = Hive::User;
  int64_t id = kRootId;
  size_t depth = 0;
  // A key of the classes view: its path below the classes root.
  Segments path;
  bool userOnly = false;

  static RegKeyImpl* Of(const RegKey& k) { return k.impl_.get(); }
  static void Set(RegKey* k, std::unique_ptr<RegKeyImpl> impl) { k->impl_ = std::move(impl); }
};

namespace {

const RegKeyImpl& Checked(const RegKey& k) {
  const RegKeyImpl* impl = RegKeyImpl::Of(k);
  if (!impl) Throw(ERROR_INVALID_HANDLE);
  return *impl;
}

const RegKeyImpl& CheckedWritable(const RegKey& k) {
  const RegKeyImpl& impl = Checked(k);
  if (!impl.writable) Throw(ERROR_ACCESS_DENIED);
  return impl;
}

// --- Keys of one hive

LONG OpenPlain(Hive h, uint64_t generation, int64_t start, size_t depth, const Segments& segs,
               RegAccess access, RegKey* out) {
  Session s(h, generation, false);
  if (!s->KeyExists(start)) return ERROR_KEY_DELETED;
  int64_t id = s->Resolve(start, segs);
  if (id == kNoKey) return ERROR_FILE_NOT_FOUND;
  if (access == RegAccess::Write && !s->MayWrite()) return ERROR_ACCESS_DENIED;
  auto impl = std::make_unique<RegKeyImpl>();
  impl->generation = generation;
  impl->writable = access == RegAccess::Write;
  impl->hive = h;
  impl->id = id;
  impl->depth = depth + segs.size();
  RegKeyImpl::Set(out, std::move(impl));
  return ERROR_SUCCESS;
}

LONG CreatePlain(Hive h, uint64_t generation, int64_t start, size_t depth, const Segments& segs,
                 RegKey* out, DWORD* disposition) {
  if (depth + segs.size() > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
  Session s(h, generation, true);
  int64_t id;
  bool created = false;
  if (!s->KeyExists(start)) return ERROR_KEY_DELETED;
  id = s->Resolve(start, segs);
  if (id == kNoKey) {
    WriteScope w(*s.store);
    if (!s->KeyExists(start)) return ERROR_KEY_DELETED;
    id = s->CreatePath(start, segs, &created);
    w.Commit();
  }
  auto impl = std::make_unique<RegKeyImpl>();
  impl->generation = generation;
  impl->writable = true;
  impl->hive = h;
  impl->id = id;
  impl->depth = depth + segs.size();
  RegKeyImpl::Set(out, std::move(impl));
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

// --- Keys of the classes view

// The key's id in one hive's Software\Classes, or kNoKey.
int64_t ResolveClasses(Hive h, uint64_t generation, const Segments& path) {
  Session s(h, generation, false);
  return s->Resolve(kRootId, Join(ClassesBase(), path));
}

struct Sides {
  int64_t user = kNoKey;
  int64_t machine = kNoKey;
};

Sides ResolveSides(uint64_t generation, const Segments& path, bool userOnly) {
  // One hive at a time: holding both locks at once could deadlock against transactions.
  Sides s;
  s.user = ResolveClasses(Hive::User, generation, path);
  if (!userOnly) s.machine = ResolveClasses(Hive::Machine, generation, path);
  return s;
}

// The sides of an open classes key; a key that is gone from both hives was deleted (the
// classes root itself always exists).
Sides LiveSides(const RegKeyImpl& k) {
  Sides s = ResolveSides(k.generation, k.path, k.userOnly);
  if (!k.path.empty() && s.user == kNoKey && s.machine == kNoKey) Throw(ERROR_KEY_DELETED);
  return s;
}

// Where writes to an open classes key go: the user's copy when it exists, else the machine's.
Hive WriteHive(const RegKeyImpl& k, const Sides& s) {
  if (k.userOnly || s.user != kNoKey) return Hive::User;
  return Hive::Machine;
}

// Runs a write on the classes key's write target; the classes root's own key is made on
// demand in that hive.
template <class F>
LONG WriteClasses(const RegKeyImpl& k, F&& body) {
  Sides sides = LiveSides(k);
  Hive h = WriteHive(k, sides);
  Session s(h, k.generation, true);
  WriteScope w(*s.store);
  Segments full = Join(ClassesBase(), k.path);
  int64_t id = s->Resolve(kRootId, full);
  if (id == kNoKey) {
    if (!k.path.empty()) return ERROR_KEY_DELETED;
    bool created;
    id = s->CreatePath(kRootId, full, &created);
  }
  LONG r = body(*s.store, id);
  if (r == ERROR_SUCCESS) w.Commit();
  return r;
}

std::unique_ptr<RegKeyImpl> MakeClassesKey(uint64_t generation, Segments path, bool userOnly) {
  auto impl = std::make_unique<RegKeyImpl>();
  impl->generation = generation;
  impl->writable = true;
  impl->merged = true;
  impl->path = std::move(path);
  impl->userOnly = userOnly;
  impl->depth = impl->path.size();
  return impl;
}

LONG OpenClasses(uint64_t generation, Segments path, bool userOnly, RegAccess access, RegKey* out) {
  if (!path.empty()) {
    Sides s = ResolveSides(generation, path, userOnly);
    if (s.user == kNoKey && s.machine == kNoKey) return ERROR_FILE_NOT_FOUND;
  }
  auto impl = MakeClassesKey(generation, std::move(path), userOnly);
  impl->writable = access == RegAccess::Write;
  RegKeyImpl::Set(out, std::move(impl));
  return ERROR_SUCCESS;
}

LONG CreateClasses(uint64_t generation, Segments path, bool userOnly, RegKey* out,
                   DWORD* disposition) {
  if (path.size() + ClassesBase().size() > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
  Segments full = Join(ClassesBase(), path);
  size_t userPrefix, machinePrefix = 0;
  {
    Session s(Hive::User, generation, false);
    userPrefix = s->ExistingPrefix(kRootId, full);
  }
  if (!userOnly) {
    Session s(Hive::Machine, generation, false);
    machinePrefix = s->ExistingPrefix(kRootId, full);
  }
  bool created = false;
  if (userPrefix < full.size() && machinePrefix < full.size()) {
    // Neither hive has it: it goes where its deepest existing ancestor is, the user's hive
    // winning a tie; a new top-level class goes to the machine's.
    size_t base = ClassesBase().size();
    bool toUser = userOnly || (userPrefix > base && userPrefix >= machinePrefix);
    Session s(toUser ? Hive::User : Hive::Machine, generation, true);
    WriteScope w(*s.store);
    s->CreatePath(kRootId, full, &created);
    w.Commit();
  }
  RegKeyImpl::Set(out, MakeClassesKey(generation, std::move(path), userOnly));
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

// Merges two name-ordered lists by folded name; the first list wins on equal names.
template <class T>
std::vector<T> MergeByFolded(std::vector<T> first, std::vector<T> second) {
  std::vector<T> out;
  out.reserve(first.size() + second.size());
  size_t i = 0, j = 0;
  while (i < first.size() || j < second.size()) {
    if (j == second.size() || (i < first.size() && first[i].folded <= second[j].folded)) {
      if (j < second.size() && first[i].folded == second[j].folded) ++j;
      out.push_back(std::move(first[i++]));
    } else {
      out.push_back(std::move(second[j++]));
    }
  }
  return out;
}

// A key's subkeys or values, as the store's list method gives them; in the classes view the
// user's and the machine's lists merged.
template <class T>
std::vector<T> ListOf(const RegKeyImpl& k, std::vector<T> (Store::*list)(int64_t)) {
  auto listIn = [&](Hive hive, int64_t id) {
    Session s(hive, k.generation, false);
    return (s.store.get()->*list)(id);
  };
  if (k.merged) {
    const Sides sides = LiveSides(k);
    std::vector<T> user, machine;
    if (sides.user != kNoKey) user = listIn(Hive::User, sides.user);
    if (sides.machine != kNoKey) machine = listIn(Hive::Machine, sides.machine);
    return MergeByFolded(std::move(user), std::move(machine));
  }
  Session s(k.hive, k.generation, false);
  if (!s->KeyExists(k.id)) Throw(ERROR_KEY_DELETED);
  return (s.store.get()->*list)(k.id);
}

std::vector<StoredKey> ChildrenOf(const RegKeyImpl& k) { return ListOf(k, &Store::Children); }

std::vector<StoredValue> ValuesOf(const RegKeyImpl& k) { return ListOf(k, &Store::ListValues); }

RegValue ToRegValue(StoredValue&& v) {
  RegValue out;
  out.name = Utf8ToUtf16(v.name);
  out.type = v.type;
  out.data = std::move(v.data);
  return out;
}

}  // namespace

RegKey::RegKey() = default;
RegKey::RegKey(RegKey&&) noexcept = default;
RegKey& RegKey::operator=(RegKey&&) noexcept = default;
RegKey::~RegKey() = default;

bool RegKey::IsOpen() const { return impl_ != nullptr; }

LONG RegKey::Open(RegRoot root, std::u16string_view path, RegAccess access, RegKey* out) {
  if (!out) return ERROR_INVALID_PARAMETER;
  out->impl_.reset();
  return Guard([&] {
    Segments segs = SplitPath(path);
    uint64_t generation = CurrentGeneration();
    if (root == RegRoot::ClassesRoot)
      return OpenClasses(generation, std::move(segs), tClassesOverride > 0, access, out);
    return OpenPlain(HiveOf(root), generation, kRootId, 0, segs, access, out);
  });
}

LONG RegKey::OpenSub(std::u16string_view path, RegAccess access, RegKey* out) const {
  if (!out) return ERROR_INVALID_PARAMETER;
  if (out == this) return ERROR_INVALID_PARAMETER;
  out->impl_.reset();
  return Guard([&] {
    const RegKeyImpl& k = Checked(*this);
    Segments segs = SplitPath(path);
    if (k.merged) {
      if (k.path.size() + segs.size() > kMaxKeyDepth) return ERROR_FILE_NOT_FOUND;
      LiveSides(k);
      return OpenClasses(k.generation, Join(k.path, segs), k.userOnly, access, out);
    }
    return OpenPlain(k.hive, k.generation, k.id, k.depth, segs, access, out);
  });
}

LONG RegKey::Create(RegRoot root, std::u16string_view path, RegKey* out, DWORD* disposition) {
  if (!out) return ERROR_INVALID_PARAMETER;
  out->impl_.reset();
  return Guard([&] {
    Segments segs = SplitPath(path);
    uint64_t generation = CurrentGeneration();
    if (root == RegRoot::ClassesRoot)
      return CreateClasses(generation, std::move(segs), tClassesOverride > 0, out, disposition);
    return CreatePlain(HiveOf(root), generation, kRootId, 0, segs, out, disposition);
  });
}

LONG RegKey::CreateSub(std::u16string_view path, RegKey* out, DWORD* disposition) const {
  if (!out || out == this) return ERROR_INVALID_PARAMETER;
  out->impl_.reset();
  return Guard([&] {
    const RegKeyImpl& k = Checked(*this);
    Segments segs = SplitPath(path);
    if (k.merged) {
      LiveSides(k);
      return CreateClasses(k.generation, Join(k.path, segs), k.userOnly, out, disposition);
    }
    return CreatePlain(k.hive, k.generation, k.id, k.depth, segs, out, disposition);
  });
}

LONG RegKey::QueryValue(std::u16string_view name, DWORD* type, std::vector<uint8_t>* data) const {
  return Guard([&] {
    const RegKeyImpl& k = Checked(*this);
    Name n = ValueName(name);
    if (k.merged) {
      Sides sides = LiveSides(k);
      if (sides.user != kNoKey &&
          Session(Hive::User, k.generation, false)->GetValue(sides.user, n.folded, type, data))
        return ERROR_SUCCESS;
      if (sides.machine != kNoKey && Session(Hive::Machine, k.generation, false)
                                         ->GetValue(sides.machine, n.folded, type, data))
        return ERROR_SUCCESS;
      return ERROR_FILE_NOT_FOUND;
    }
    Session s(k.hive, k.generation, false);
    if (!s->KeyExists(k.id)) return ERROR_KEY_DELETED;
    return s->GetValue(k.id, n.folded, type, data) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LONG RegKey::SetValue(std::u16string_view name, DWORD type, const void* data, size_t size) {
  return Guard([&] {
    const RegKeyImpl& k = CheckedWritable(*this);
    if ((!data && size != 0) || size > kMaxValueBytes) return ERROR_INVALID_PARAMETER;
    Name n = ValueName(name);
    auto put = [&](Store& s, int64_t id) {
      s.PutValue(id, n, type, data, size);
      return ERROR_SUCCESS;
    };
    if (k.merged) return WriteClasses(k, put);
    Session s(k.hive, k.generation, true);
    WriteScope w(*s.store);
    if (!s->KeyExists(k.id)) return ERROR_KEY_DELETED;
    put(*s.store, k.id);
    w.Commit();
    return ERROR_SUCCESS;
  });
}

namespace {

// The UTF-16LE units of stored string bytes; a trailing odd byte is dropped.
std::u16string UnitsOf(const std::vector<uint8_t>& data) {
  std::u16string text(data.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  return text;
}

}  // namespace

LONG RegKey::QueryString(std::u16string_view name, std::u16string* out) const {
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;
  LONG r = QueryValue(name, &type, &data);
  if (r != ERROR_SUCCESS) return r;
  if ((type != REG_SZ && type != REG_EXPAND_SZ) || data.size() % 2 != 0) return ERROR_INVALID_DATA;
  return Guard([&] {
    std::u16string text = UnitsOf(data);
    if (!text.empty() && text.back() == u'\0') text.pop_back();
    if (out) *out = std::move(text);
    return ERROR_SUCCESS;
  });
}

LONG RegKey::QueryDword(std::u16string_view name, DWORD* out) const {
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;
  LONG r = QueryValue(name, &type, &data);
  if (r != ERROR_SUCCESS) return r;
  if (type != REG_DWORD || data.size() != sizeof(DWORD)) return ERROR_INVALID_DATA;
  if (out)
    *out = static_cast<DWORD>(data[0]) | static_cast<DWORD>(data[1]) << 8 |
           static_cast<DWORD>(data[2]) << 16 | static_cast<DWORD>(data[3]) << 24;
  return ERROR_SUCCESS;
}

LONG RegKey::QueryNarrow(std::u16string_view name, DWORD* type, std::string* out) const {
  DWORD stored = REG_NONE;
  std::vector<uint8_t> data;
  LONG r = QueryValue(name, &stored, &data);
  if (r != ERROR_SUCCESS) return r;
  return Guard([&] {
    std::string bytes;
    if (stored == REG_SZ || stored == REG_EXPAND_SZ || stored == REG_MULTI_SZ) {
      bytes = Utf16ToUtf8(UnitsOf(data));
    } else {
      bytes.assign(data.begin(), data.end());
    }
    if (type) *type = stored;
    if (out) *out = std::move(bytes);
    return ERROR_SUCCESS;
  });
}

LONG RegKey::SetString(std::u16string_view name, std::u16string_view value) {
  if (value.size() >= kMaxValueBytes / 2) return ERROR_INVALID_PARAMETER;
  std::vector<uint8_t> data;
  LONG r = Guard([&] {
    data.reserve((value.size() + 1) * 2);
    for (char16_t c : value) {
      data.push_back(static_cast<uint8_t>(c & 0xFF));
      data.push_back(static_cast<uint8_t>(c >> 8));
    }
    data.push_back(0);
    data.push_back(0);
    return ERROR_SUCCESS;
  });
  if (r != ERROR_SUCCESS) return r;
  return SetValue(name, REG_SZ, data.data(), data.size());
}

LONG RegKey::SetDword(std::u16string_view name, DWORD value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return SetValue(name, REG_DWORD, bytes, sizeof bytes);
}

LONG RegKey::EnumKey(DWORD index, std::u16string* name) const {
  return Guard([&] {
    const RegKeyImpl& k = Checked(*this);
    std::string found;
    if (k.merged) {
      std::vector<StoredKey> all = ChildrenOf(k);
      if (index >= all.size()) return ERROR_NO_MORE_ITEMS;
      found = std::move(all[index].name);
    } else {
      Session s(k.hive, k.generation, false);
      if (!s->KeyExists(k.id)) return ERROR_KEY_DELETED;
      if (!s->ChildAt(k.id, index, &found)) return ERROR_NO_MORE_ITEMS;
    }
    if (name) *name = Utf8ToUtf16(found);
    return ERROR_SUCCESS;
  });
}

LONG RegKey::EnumValue(DWORD index, RegValue* value) const {
  return Guard([&] {
    const RegKeyImpl& k = Checked(*this);
    StoredValue found;
    if (k.merged) {
      std::vector<StoredValue> all = ValuesOf(k);
      if (index >= all.size()) return ERROR_NO_MORE_ITEMS;
      found = std::move(all[index]);
    } else {
      Session s(k.hive, k.generation, false);
      if (!s->KeyExists(k.id)) return ERROR_KEY_DELETED;
      if (!s->ValueAt(k.id, index, &found)) return ERROR_NO_MORE_ITEMS;
    }
    if (value) *value = ToRegValue(std::move(found));
    return ERROR_SUCCESS;
  });
}

LONG RegKey::SubKeyNames(std::vector<std::u16string>* names) const {
  return Guard([&] {
    const RegKeyImpl& k = Checked(*this);
    std::vector<StoredKey> all = ChildrenOf(k);
    if (names) {
      names->clear();
      names->reserve(all.size());
      for (const StoredKey& c : all) names->push_back(Utf8ToUtf16(c.name));
    }
    return ERROR_SUCCESS;
  });
}

LONG RegKey::Values(std::vector<RegValue>* values) const {
  return Guard([&] {
    const RegKeyImpl& k = Checked(*this);
    std::vector<StoredValue> all = ValuesOf(k);
    if (values) {
      values->clear();
      values->reserve(all.size());
      for (StoredValue& v : all) values->push_back(ToRegValue(std::move(v)));
    }
    return ERROR_SUCCESS;
  });
}

LONG RegKey::DeleteValue(std::u16string_view name) {
  return Guard([&] {
    const RegKeyImpl& k = CheckedWritable(*this);
    Name n = ValueName(name);
    auto remove = [&](Store& s, int64_t id) {
      return s.RemoveValue(id, n.folded) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    };
    if (k.merged) return WriteClasses(k, remove);
    Session s(k.hive, k.generation, true);
    WriteScope w(*s.store);
    if (!s->KeyExists(k.id)) return ERROR_KEY_DELETED;
    LONG r = remove(*s.store, k.id);
    if (r == ERROR_SUCCESS) w.Commit();
    return r;
  });
}

namespace {

// Deletes a subkey (or, for DeleteTree with an empty path, the key's contents).
LONG DeleteBelow(const RegKeyImpl& k, std::u16string_view path, bool tree) {
  Segments segs = SplitPath(path);
  if (segs.empty() && !tree) return ERROR_INVALID_PARAMETER;
  auto remove = [&](Store& s, int64_t start) {
    int64_t id = s.Resolve(start, segs);
    if (id == kNoKey) return ERROR_FILE_NOT_FOUND;
    if (!tree && s.HasChildren(id)) return ERROR_KEY_HAS_CHILDREN;
    s.RemoveTree(id, segs.empty());
    return ERROR_SUCCESS;
  };
  if (k.merged) {
    LiveSides(k);
    // The subkey's own user copy, when it has one, else the machine's: Windows' rule.
    Segments full = Join(k.path, segs);
    Sides target = ResolveSides(k.generation, full, k.userOnly);
    if (!segs.empty() && target.user == kNoKey && target.machine == kNoKey)
      return ERROR_FILE_NOT_FOUND;
    Hive h = (k.userOnly || target.user != kNoKey) ? Hive::User : Hive::Machine;
    Session s(h, k.generation, true);
    WriteScope w(*s.store);
    int64_t start = s->Resolve(kRootId, Join(ClassesBase(), k.path));
    if (start == kNoKey) return segs.empty() ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    LONG r = remove(*s.store, start);
    if (r == ERROR_SUCCESS) w.Commit();
    return r;
  }
  Session s(k.hive, k.generation, true);
  WriteScope w(*s.store);
  if (!s->KeyExists(k.id)) return ERROR_KEY_DELETED;
  LONG r = remove(*s.store, k.id);
  if (r == ERROR_SUCCESS) w.Commit();
  return r;
}

}  // namespace

LONG RegKey::DeleteSubKey(std::u16string_view path) {
  return Guard([&] { return DeleteBelow(CheckedWritable(*this), path, false); });
}

LONG RegKey::DeleteTree(std::u16string_view path) {
  return Guard([&] { return DeleteBelow(CheckedWritable(*this), path, true); });
}

// ---------------------------------------------------------------------------------------
// Transactions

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
    Hive h = root == RegRoot::ClassesRoot ? (tClassesOverride > 0 ? Hive::User : Hive::Machine)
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

ClassesRootOverride::ClassesRootOverride() { ++tClassesOverride; }
ClassesRootOverride::~ClassesRootOverride() { --tClassesOverride; }

void RegistryCloseStores() {
  try {
    Globals& g = G();
    std::shared_ptr<Store> old[kHiveCount];
    {
      std::lock_guard lock(g.mu);
      for (int i = 0; i < kHiveCount; ++i) old[i] = std::move(g.stores[i]);
      ++g.generation;
    }
    // Each old store closes when its last user (an operation or transaction) lets go.
  } catch (...) {
  }
}

void RegistrySkipDiskFlushes() { gSkipDiskFlushes = true; }

std::string RegistryLastErrorText() {
  try {
    return tLastError;
  } catch (...) {
    return {};
  }
}

}  // namespace Ondrix
