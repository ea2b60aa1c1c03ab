// The registry stand-in: hives kept in SQLite files, keys and values addressed by
// case-folded names, the merged classes view, and per-hive transactions. This file holds the
// keys; names and hive paths are in registry_names, one hive's file in registry_store, the
// process's stores in registry_stores, the classes view in registry_classes and transactions
// in registry_transaction.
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

#include <string>
#include <utility>

#include "platform/locale.h"
#include "platform/registry_classes.h"

namespace Ondrix {

using namespace RegistryImpl;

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

// Keys of one hive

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
      return OpenClasses(generation, std::move(segs), ClassesOverridden(), access, out);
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
      return CreateClasses(generation, std::move(segs), ClassesOverridden(), out, disposition);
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

}  // namespace Ondrix
