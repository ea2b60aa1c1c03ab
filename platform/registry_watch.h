// Notices of changes to the hive files from the kernel (inotify), inside the platform library:
// what the change stamp reads instead of asking SQLite for each hive's data version, which
// costs a read transaction (file locks, journal and file checks) per hive and call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Ondrix::RegistryImpl {

// The number of times the hive files at paths (empty: none) were seen to change, by this or any
// other process, since watching began; it changes when a file is written, made, removed or
// replaced, or its folder is. A new generation starts a new watch. nullopt when the kernel
// refuses a watch (no inotify, its limits reached, an unreadable folder): the caller then asks
// the files themselves. Cost while nothing changes: one read of an idle descriptor.
std::optional<uint64_t> HiveChangeNotices(uint64_t generation, const std::string paths[2]);

// Around fork, from the stores' handlers: a child must not read its parent's notices.
void HiveWatchForkPrepare();
void HiveWatchForkParent();
void HiveWatchForkChild();

}  // namespace Ondrix::RegistryImpl
