#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "lexiscope/shell/single_instance.h"
#include "platform/testing/scratch.h"

namespace Lexiscope {
namespace {

using Ondrix::Testing::TempDir;

class ScopedRuntimeDir {
 public:
  explicit ScopedRuntimeDir(const std::filesystem::path& dir) {
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  ~ScopedRuntimeDir() { unsetenv("XDG_RUNTIME_DIR"); }
};

// The state another process finds for the lock name.
InstanceState StateInChild(const std::string& name) {
  const pid_t child = fork();
  if (child == 0) {
    SingleInstanceLock lock;
    _exit(static_cast<int>(lock.Acquire(name)));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return static_cast<InstanceState>(WEXITSTATUS(status));
}

TEST(SingleInstance, NamesCarryTheUserAndAreEmptyWithout) {
  EXPECT_EQ(MakeInstanceNames("ann").lock, "ODK_LEXISCOPE-ann");
  EXPECT_EQ(MakeInstanceNames("ann").pipe, "odkcompipe-ann");
  EXPECT_EQ(MakeInstanceNames("").lock, "");
  EXPECT_EQ(MakeInstanceNames("").pipe, "");
  EXPECT_FALSE(CurrentUserName().empty());
}

TEST(SingleInstance, OneHolderPerNameUntilItLetsGo) {
  TempDir dir("ondrix-test", Ondrix::Testing::SocketTempBase());
  ScopedRuntimeDir runtime(dir.Path());
  {
    SingleInstanceLock first;
    EXPECT_EQ(first.Acquire("ODK_LEXISCOPE-ann"), InstanceState::First);
    EXPECT_TRUE(first.Held());
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "ODK_LEXISCOPE-ann.lock"));
    EXPECT_EQ(StateInChild("ODK_LEXISCOPE-ann"), InstanceState::AlreadyExists);
    // Another user's name is another instance.
    EXPECT_EQ(StateInChild("ODK_LEXISCOPE-bob"), InstanceState::First);
  }
  EXPECT_EQ(StateInChild("ODK_LEXISCOPE-ann"), InstanceState::First);
}

TEST(SingleInstance, WithoutANameNoLockIsTaken) {
  SingleInstanceLock unnamed;
  EXPECT_EQ(unnamed.Acquire(""), InstanceState::First);
  EXPECT_FALSE(unnamed.Held());
}

}  // namespace
}  // namespace Lexiscope
