// One running browser per user: a lock file held for the life of the process.
#pragma once

#include <string>

namespace Lexiscope {

// The user name of the effective user; empty when it cannot be read.
std::string CurrentUserName();

// "ODK_LEXISCOPE-<user>" and "odkcompipe-<user>"; both empty for an empty user name.
struct InstanceNames {
  std::string lock;
  std::string pipe;
};
InstanceNames MakeInstanceNames(const std::string& userName);

enum class InstanceState {
  First,          // the lock is ours (or none could be taken: every start is a first one)
  AlreadyExists,  // another process holds it
  AccessDenied,   // the lock file cannot be opened
  FolderRefused,  // the runtime folder is not the user's own private one
};

// What the user is told when the runtime folder is refused: the platform's reason (which names
// the folder) and what to do about it.
std::string RefusedRuntimeFolderText(const std::string& reason);

// Holds the lock until destroyed.
class SingleInstanceLock {
 public:
  SingleInstanceLock() = default;
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // flock(LOCK_EX | LOCK_NB) on "<runtime folder>/<lockName>.lock". An empty name takes no
  // lock; a runtime folder that the platform refuses gives FolderRefused, with Refusal() saying
  // why (and the event log).
  InstanceState Acquire(const std::string& lockName);
  bool Held() const { return fd_ >= 0; }
  const std::string& Refusal() const { return refusal_; }

 private:
  int fd_ = -1;
  std::string refusal_;
};

}  // namespace Lexiscope
