// The merged classes view: resolving a key on both sides, creating it on the right one, and
// merging the two sides' lists.
#include "platform/registry_classes.h"

#include <utility>

namespace Ondrix {
namespace RegistryImpl {
namespace {

thread_local int tClassesOverride = 0;

}  // namespace

bool ClassesOverridden() { return tClassesOverride > 0; }

namespace {

// The key's id in one hive's Software\Classes, or kNoKey.
int64_t ResolveClasses(Hive h, uint64_t generation, const Segments& path) {
  Session s(h, generation, false);
  return s->Resolve(kRootId, Join(ClassesBase(), path));
}

}  // namespace

Sides ResolveSides(uint64_t generation, const Segments& path, bool userOnly) {
  // One hive at a time: holding both locks at once could deadlock against transactions.
  Sides s;
  s.user = ResolveClasses(Hive::User, generation, path);
  if (!userOnly) s.machine = ResolveClasses(Hive::Machine, generation, path);
  return s;
}

Sides LiveSides(const RegKeyImpl& k) {
  Sides s = ResolveSides(k.generation, k.path, k.userOnly);
  if (!k.path.empty() && s.user == kNoKey && s.machine == kNoKey) Throw(ERROR_KEY_DELETED);
  return s;
}

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

std::vector<StoredKey> ChildrenOf(const RegKeyImpl& k) { return ListOf(k, &Store::Children); }

std::vector<StoredValue> ValuesOf(const RegKeyImpl& k) { return ListOf(k, &Store::ListValues); }

}  // namespace RegistryImpl

ClassesRootOverride::ClassesRootOverride() { ++RegistryImpl::tClassesOverride; }
ClassesRootOverride::~ClassesRootOverride() { --RegistryImpl::tClassesOverride; }

}  // namespace Ondrix
