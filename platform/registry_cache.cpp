#include "platform/registry_cache.h"

#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace Ondrix {
namespace {

struct CachedValue {
  LONG code = ERROR_SUCCESS;
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;
};

using CacheKey = std::tuple<RegRoot, std::u16string, std::u16string>;

// A dictionary holds a few values; far more distinct ones than this means something reads
// values it should not cache, and the cache starts over instead of growing.
constexpr size_t kMaxCachedValues = 4096;

struct Cache {
  std::mutex mu;
  RegistryStamp stamp;  // what the values were read under
  std::map<CacheKey, CachedValue, std::less<>> values;
};

Cache& TheCache() {
  static Cache* cache = new Cache;  // never destroyed: servers may read during shutdown
  return *cache;
}

thread_local int tScopeDepth = 0;
// Within the outermost scope: the write count at which the stamp was last found unchanged.
thread_local bool tScopeChecked = false;
thread_local uint64_t tScopeWrites = 0;

bool IsCacheable(LONG code) {
  return code == ERROR_SUCCESS || code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

LONG ReadFromStore(RegRoot root, std::u16string_view path, std::u16string_view name,
                   CachedValue* value) {
  RegKey key;
  value->code = RegKey::Open(root, path, RegAccess::Read, &key);
  if (value->code == ERROR_SUCCESS) value->code = key.QueryValue(name, &value->type, &value->data);
  return value->code;
}

// The stamp the cache's values may be served under: the cache's own when this scope found it
// current and nothing was written since, else a fresh one, dropping every value when it
// differs. Store reads happen outside the cache's lock, so that a thread inside a registry
// transaction never waits for it while holding a hive.
RegistryStamp CurrentStamp(Cache& cache) {
  const uint64_t writes = RegistryWriteCount();
  {
    std::lock_guard lock(cache.mu);
    if (tScopeDepth > 0 && tScopeChecked && tScopeWrites == writes && cache.stamp.valid &&
        cache.stamp.writes == writes)
      return cache.stamp;
  }
  const RegistryStamp now = RegistryChangeStamp();
  {
    std::lock_guard lock(cache.mu);
    if (!(now == cache.stamp)) {
      cache.values.clear();
      cache.stamp = now;
    }
  }
  if (tScopeDepth > 0) {
    tScopeChecked = now.valid;
    tScopeWrites = now.writes;
  }
  return now;
}

void Deliver(const CachedValue& value, DWORD* type, std::vector<uint8_t>* data) {
  if (value.code != ERROR_SUCCESS) return;
  if (type) *type = value.type;
  if (data) *data = value.data;
}

}  // namespace

RegistryReadScope::RegistryReadScope() {
  if (tScopeDepth++ == 0) tScopeChecked = false;
}

RegistryReadScope::~RegistryReadScope() {
  if (--tScopeDepth == 0) tScopeChecked = false;
}

RegistryStamp CurrentRegistryStamp() { return CurrentStamp(TheCache()); }

LONG CachedQueryValue(RegRoot root, std::u16string_view path, std::u16string_view name, DWORD* type,
                      std::vector<uint8_t>* data) {
  Cache& cache = TheCache();
  const RegistryStamp stamp = CurrentStamp(cache);
  CacheKey key{root, std::u16string(path), std::u16string(name)};
  if (stamp.valid) {
    std::lock_guard lock(cache.mu);
    if (auto it = cache.values.find(key); it != cache.values.end() && cache.stamp == stamp) {
      Deliver(it->second, type, data);
      return it->second.code;
    }
  }
  CachedValue value;
  ReadFromStore(root, path, name, &value);
  Deliver(value, type, data);
  // Kept only under the stamp taken before the read: a write since then bumped the stamp.
  if (stamp.valid && IsCacheable(value.code)) {
    std::lock_guard lock(cache.mu);
    if (cache.stamp == stamp) {
      if (cache.values.size() >= kMaxCachedValues) cache.values.clear();
      const LONG code = value.code;
      cache.values.insert_or_assign(std::move(key), std::move(value));
      return code;
    }
  }
  return value.code;
}

}  // namespace Ondrix
