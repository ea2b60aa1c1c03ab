// The merged classes view, inside the platform library: HKCU\Software\Classes over
// HKLM\Software\Classes, which hive a write lands in, and the merged lists of subkeys and
// values. Also the key handle itself, of one hive or of the view.
#pragma once

#include <memory>
#include <vector>

#include "platform/registry_stores.h"

namespace Ondrix {

// What a RegKey holds.
class RegKeyImpl {
 public:
  uint64_t generation = 0;
  bool writable = false;
  bool merged = false;  // a key of the classes view
  // A key of one hive:
  RegistryImpl::Hive hive = RegistryImpl::Hive::User;
  int64_t id = RegistryImpl::kRootId;
  size_t depth = 0;
  // A key of the classes view: its path below the classes root.
  RegistryImpl::Segments path;
  bool userOnly = false;

  static RegKeyImpl* Of(const RegKey& k) { return k.impl_.get(); }
  static void Set(RegKey* k, std::unique_ptr<RegKeyImpl> impl) { k->impl_ = std::move(impl); }
};

namespace RegistryImpl {

struct Sides {
  int64_t user = kNoKey;
  int64_t machine = kNoKey;
};

// Whether this thread is under a ClassesRootOverride (the view is the user's side alone).
bool ClassesOverridden();

Sides ResolveSides(uint64_t generation, const Segments& path, bool userOnly);
// The sides of an open classes key; a key that is gone from both hives was deleted (the
// classes root itself always exists).
Sides LiveSides(const RegKeyImpl& k);

// Where writes to an open classes key go: the user's copy when it exists, else the machine's.
inline Hive WriteHive(const RegKeyImpl& k, const Sides& s) {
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

LONG OpenClasses(uint64_t generation, Segments path, bool userOnly, RegAccess access, RegKey* out);
LONG CreateClasses(uint64_t generation, Segments path, bool userOnly, RegKey* out,
                   DWORD* disposition);

// A key's subkeys or values; in the classes view the user's and the machine's lists merged,
// the user's winning on equal names.
std::vector<StoredKey> ChildrenOf(const RegKeyImpl& k);
std::vector<StoredValue> ValuesOf(const RegKeyImpl& k);

}  // namespace RegistryImpl
}  // namespace Ondrix
