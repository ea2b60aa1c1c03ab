#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <set>
#include <string>

#include "platform/stop_request.h"
#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

namespace fs = std::filesystem;
using Testing::ReadFileBytes;
using Testing::TempDir;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

mode_t ModeOf(const fs::path& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Sets the umask for one test; the tests of this program run on one thread.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(umask(mask)) {}
  ~ScopedUmask() { umask(old_); }

 private:
  mode_t old_;
};

const std::string kBinary("line one\n\0\xff\x80 tail", 17);

TEST(ReadWholeFile, ReadsExactBytes) {
  TempDir dir;
  WriteFile(dir.Path() / "data", kBinary);
  WriteFile(dir.Path() / "empty", "");
  std::string out = "stale", error;
  ASSERT_TRUE(ReadWholeFile(dir.Path() / "data", kBinary.size(), &out, &error)) << error;
  EXPECT_EQ(out, kBinary);
  ASSERT_TRUE(ReadWholeFile(dir.Path() / "empty", 0, &out, &error)) << error;
  EXPECT_EQ(out, "");
}

TEST(ReadWholeFile, RefusesWhatItCannotReadWhole) {
  TempDir dir;
  WriteFile(dir.Path() / "data", kBinary);
  ASSERT_EQ(mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
  struct Row {
    const char* name;
    fs::path path;
    size_t maxBytes;
    const char* errorPart;
  };
  const Row rows[] = {
      {"missing", dir.Path() / "absent", 100, "absent"},
      {"folder", dir.Path(), 100, "not a regular file"},
      {"fifo does not block", dir.Path() / "fifo", 100, "not a regular file"},
      {"one byte over the limit", dir.Path() / "data", kBinary.size() - 1, "more than"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out = "kept", error;
    EXPECT_FALSE(ReadWholeFile(row.path, row.maxBytes, &out, &error));
    EXPECT_NE(error.find(row.errorPart), std::string::npos) << error;
    EXPECT_EQ(out, "kept");
  }
}

TEST(ReplaceFileAtomically, CreatesNewFileWithUmaskApplied) {
  TempDir dir;
  ScopedUmask mask(027);
  const fs::path target = dir.Path() / "profile.xml";
  std::string error;
  ASSERT_TRUE(ReplaceFileAtomically(target, kBinary, &error)) << error;
  EXPECT_EQ(ReadFileBytes(target), kBinary);
  EXPECT_EQ(ModeOf(target), 0640u);
  EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"profile.xml"});

  // A private file asks for its own mode; the umask still applies on top of it.
  const fs::path cache = dir.Path() / "titles.cache";
  ASSERT_TRUE(ReplaceFileAtomically(cache, kBinary, &error, 0600)) << error;
  EXPECT_EQ(ModeOf(cache), 0600u);
  ASSERT_TRUE(ReplaceFileAtomically(cache, "again", &error, 0666)) << error;
  EXPECT_EQ(ModeOf(cache), 0600u) << "an existing file keeps its bits";
}

TEST(ReplaceFileAtomically, KeepsPermissionBitsOfOldFile) {
  TempDir dir;
  ScopedUmask mask(077);  // must not leak into a replaced file
  for (mode_t mode : {0600u, 0644u, 0755u, 0400u}) {
    SCOPED_TRACE(mode);
    const fs::path target = dir.Path() / "settings";
    WriteFile(target, "old");
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    std::string error;
    ASSERT_TRUE(ReplaceFileAtomically(target, "new content", &error)) << error;
    EXPECT_EQ(ReadFileBytes(target), "new content");
    EXPECT_EQ(ModeOf(target), mode);
    fs::remove(target);
  }
}

TEST(ReplaceFileAtomically, FailureLeavesEverythingAsItWas) {
  TempDir dir;
  const fs::path folderTarget = dir.Path() / "folder";
  fs::create_directory(folderTarget);
  WriteFile(folderTarget / "inside", "keep");
  const std::set<std::string> before = Names(dir.Path());
  struct Row {
    const char* name;
    fs::path target;
    const char* errorPart;
  };
  const Row rows[] = {
      {"target folder missing", dir.Path() / "absent" / "file", "absent"},
      {"target is a folder", folderTarget, "not a regular file"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string error;
    EXPECT_FALSE(ReplaceFileAtomically(row.target, "new", &error));
    EXPECT_NE(error.find(row.errorPart), std::string::npos) << error;
    EXPECT_EQ(Names(dir.Path()), before);
  }
  EXPECT_EQ(ReadFileBytes(folderTarget / "inside"), "keep");
}

// A file size limit makes the write fail half-way, the way a full disk would.
TEST(ReplaceFileAtomically, WriteFailureKeepsOldFileAndRemovesTemporary) {
  TempDir dir;
  const fs::path target = dir.Path() / "dictionary.dat";
  const std::string old = "old content that must survive";
  WriteFile(target, old);

  constexpr rlim_t kLimit = 4096;
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = kLimit;
  auto* previousHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  const bool ok = ReplaceFileAtomically(target, std::string(kLimit * 4, 'x'), &error);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(ReadFileBytes(target), old);
  EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"dictionary.dat"});
}

// A thread asked to stop (an export being quit) writes no file: the old one stays whole and
// no temporary is left; the same write goes through without the stop.
TEST(ReplaceFileAtomically, StoppedThreadKeepsOldFileAndRemovesTemporary) {
  TempDir dir;
  const fs::path target = dir.Path() / "titles.oxc";
  const std::string old = "the old list";
  WriteFile(target, old);
  std::atomic<bool> stop{true};
  const StopScope scope(stop);
  std::string error;
  EXPECT_FALSE(ReplaceFileAtomically(target, std::string(size_t{9} << 20, 'x'), &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(ReadFileBytes(target), old);
  EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"titles.oxc"});
  stop = false;
  ASSERT_TRUE(ReplaceFileAtomically(target, "new", &error)) << error;
  EXPECT_EQ(ReadFileBytes(target), "new");
}

TEST(CreateFileAtomically, CreatesOnlyWhatIsNotThere) {
  TempDir dir;
  ScopedUmask mask(022);
  const fs::path target = dir.Path() / "new.txt";
  std::string error;
  ASSERT_TRUE(CreateFileAtomically(target, kBinary, &error)) << error;
  EXPECT_EQ(ReadFileBytes(target), kBinary);
  EXPECT_EQ(ModeOf(target), 0644u);

  errno = 0;
  EXPECT_FALSE(CreateFileAtomically(target, "other", &error));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_NE(error.find("new.txt"), std::string::npos) << error;
  EXPECT_EQ(ReadFileBytes(target), kBinary) << "an existing file is never replaced";
  EXPECT_FALSE(CreateFileAtomically(dir.Path() / "absent" / "file", "x", &error));
  EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"new.txt"}) << "no temporary file is left";
}

}  // namespace
}  // namespace Ondrix
