// Registry values served from memory while nothing was written: the values that every lookup
// reads (dictionary states, locations, languages, run-time keys) without a store round trip.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/export.h"
#include "platform/registry.h"

namespace Ondrix {

// One operation over registry values (a lookup, a title list): inside it the change stamp is
// taken once, at the first cached read, and this process's own writes are still seen at once.
// Outside any scope every cached read compares the stamp. Scopes nest; per thread.
class ONDRIX_API RegistryReadScope {
 public:
  RegistryReadScope();
  ~RegistryReadScope();
  RegistryReadScope(const RegistryReadScope&) = delete;
  RegistryReadScope& operator=(const RegistryReadScope&) = delete;
};

// The stamp that cached values are served under now: taken once per scope as above. For
// callers that keep things of their own built from registry values.
ONDRIX_API RegistryStamp CurrentRegistryStamp();

// RegKey::Open(root, path, Read) and QueryValue(name), served from the cache when the registry
// is unchanged. Returns the code of the open or the query (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND,
// ...); a failure other than a missing key or value is never cached.
ONDRIX_API LONG CachedQueryValue(RegRoot root, std::u16string_view path, std::u16string_view name,
                                 DWORD* type, std::vector<uint8_t>* data);

}  // namespace Ondrix
