#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/com.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

namespace fs = std::filesystem;
using Testing::TempDir;

// A home folder and config folder of our own, with every XDG variable cleared.
class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = dir_.Path() / "home";
    config_ = dir_.Path() / "config";
    fs::create_directories(home_);
    fs::create_directories(config_);
    env_.Set("HOME", home_.string());
    env_.Set("XDG_CONFIG_HOME", config_.string());
    for (const char* name : {"XDG_DOCUMENTS_DIR", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
      env_.Clear(name);
  }
  void WriteUserDirs(const std::string& content) {
    std::ofstream(config_ / "user-dirs.dirs", std::ios::binary) << content;
  }

  TempDir dir_;
  Testing::ScopedEnvironment env_;
  fs::path home_;
  fs::path config_;
};

TEST_F(FoldersTest, DocumentsFromEnvironmentComesFirst) {
  WriteUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Dokumenti\"\n");
  env_.Set("XDG_DOCUMENTS_DIR", "/srv/papers");
  EXPECT_EQ(DocumentsFolder(), fs::path("/srv/papers"));
}

TEST_F(FoldersTest, DocumentsFromUserDirsTable) {
  struct Row {
    const char* name;
    const char* content;
    const char* expectedUnderHome;  // null: expect the absolute path in `absolute`
    const char* absolute;
  };
  const Row rows[] = {
      {"home relative", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenti\"\n", "Dokumenti", nullptr},
      {"among other lines",
       "# written by the session\nXDG_DESKTOP_DIR=\"$HOME/Darbvirsma\"\n"
       "  XDG_DOCUMENTS_DIR=\"$HOME/Mani dokumenti\"\nXDG_MUSIC_DIR=\"$HOME/Muzika\"\n",
       "Mani dokumenti", nullptr},
      {"absolute", "XDG_DOCUMENTS_DIR=\"/data/docs\"", nullptr, "/data/docs"},
      {"escaped quote", "XDG_DOCUMENTS_DIR=\"$HOME/a\\\"b\"\n", "a\"b", nullptr},
      {"last assignment wins",
       "XDG_DOCUMENTS_DIR=\"$HOME/first\"\nXDG_DOCUMENTS_DIR=\"$HOME/second\"\n", "second",
       nullptr},
      {"home itself", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "", nullptr},
      {"relative value ignored", "XDG_DOCUMENTS_DIR=\"docs\"\n", "Documents", nullptr},
      {"unquoted value ignored", "XDG_DOCUMENTS_DIR=$HOME/docs\n", "Documents", nullptr},
      {"unterminated quote ignored", "XDG_DOCUMENTS_DIR=\"$HOME/docs\n", "Documents", nullptr},
      {"other variable of the same prefix", "XDG_DOCUMENTS_DIRX=\"$HOME/x\"\n", "Documents",
       nullptr},
      {"$HOME must end the word", "XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", "Documents", nullptr},
      {"empty file", "", "Documents", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + ": " + row.content);
    WriteUserDirs(row.content);
    const fs::path expected =
        row.absolute ? fs::path(row.absolute)
                     : (*row.expectedUnderHome ? home_ / row.expectedUnderHome : home_);
    EXPECT_EQ(DocumentsFolder(), expected);
  }
}

TEST_F(FoldersTest, DocumentsFallBackToHomeDocuments) {
  EXPECT_EQ(DocumentsFolder(), home_ / "Documents");  // no user-dirs.dirs at all
  env_.Set("XDG_DOCUMENTS_DIR", "relative/path");     // not absolute: ignored
  EXPECT_EQ(DocumentsFolder(), home_ / "Documents");
}

TEST_F(FoldersTest, UserDirsDefaultsToDotConfig) {
  env_.Clear("XDG_CONFIG_HOME");
  fs::create_directories(home_ / ".config");
  std::ofstream(home_ / ".config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
  EXPECT_EQ(DocumentsFolder(), home_ / "Docs");
}

TEST_F(FoldersTest, LocalDataFolder) {
  EXPECT_EQ(LocalDataFolder(), home_ / ".local" / "share" / "ondrix");
  env_.Set("XDG_DATA_HOME", "/var/data");
  EXPECT_EQ(LocalDataFolder(), fs::path("/var/data/ondrix"));
  EXPECT_FALSE(fs::exists(home_ / ".local"));  // only named, never created
}

TEST_F(FoldersTest, EnsureFolderCreatesPrivateFolders) {
  const fs::path nested = dir_.Path() / "a" / "b" / "c";
  std::string error;
  ASSERT_TRUE(EnsureFolder(nested, &error)) << error;
  ASSERT_TRUE(fs::is_directory(nested));
  for (const fs::path& p : {dir_.Path() / "a", nested}) {
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << p;
  }
  EXPECT_TRUE(EnsureFolder(nested, &error)) << "existing folder is fine";

  const fs::path file = dir_.Path() / "plain";
  std::ofstream(file) << "x";
  EXPECT_FALSE(EnsureFolder(file, &error));
  EXPECT_NE(error.find("plain"), std::string::npos) << error;
  EXPECT_FALSE(EnsureFolder(file / "below", &error));
}

TEST_F(FoldersTest, RuntimeFolderFromEnvironment) {
  const fs::path run = dir_.Path() / "run";
  ASSERT_EQ(mkdir(run.c_str(), 0700), 0);
  env_.Set("XDG_RUNTIME_DIR", run.string());
  std::string error;
  EXPECT_EQ(RuntimeFolder(&error), run) << error;
  env_.Set("XDG_RUNTIME_DIR", (dir_.Path() / "missing").string());
  EXPECT_EQ(RuntimeFolder(&error), fs::path());
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

// The fallback under a base folder of the test's own (the test seam in place of /tmp),
// whatever the shared /tmp holds.
class RuntimeFallbackTest : public FoldersTest {
 protected:
  void SetUp() override {
    FoldersTest::SetUp();
    const fs::path base = dir_.Path() / "tmp";
    fs::create_directory(base);
    env_.Set(kTestRuntimeBaseVariable, base.string());
    fallback_ = base / ("ondrix-" + std::to_string(getuid()));
  }
  fs::path fallback_;
};

TEST_F(RuntimeFallbackTest, CreatesPrivateFolder) {
  std::string error;
  ASSERT_EQ(RuntimeFolder(&error), fallback_) << error;
  struct stat st;
  ASSERT_EQ(lstat(fallback_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(RuntimeFolder(&error), fallback_) << "second call reuses it";
}

// One folder per user: processes of one user with different temporary folders meet there.
TEST_F(RuntimeFallbackTest, IsTheSameWhateverTmpdirSays) {
  std::string error;
  const fs::path first = RuntimeFolder(&error);
  ASSERT_EQ(first, fallback_) << error;
  for (const fs::path& temp : {dir_.Path() / "other-tmp", dir_.Path()}) {
    fs::create_directories(temp);
    env_.Set("TMPDIR", temp.string());
    EXPECT_EQ(RuntimeFolder(&error), first) << temp << ": " << error;
  }
  EXPECT_FALSE(fs::exists(dir_.Path() / "other-tmp" / fallback_.filename()));
}

// A name in the shared temporary folder that anyone may have made, or a folder that
// XDG_RUNTIME_DIR names: each of these is refused, with the reason, and left as it was.
TEST_F(RuntimeFallbackTest, RefusesWhatIsNotTheUsersPrivateFolder) {
  const fs::path elsewhere = dir_.Path() / "elsewhere";
  fs::create_directory(elsewhere);
  fs::permissions(elsewhere, fs::perms::owner_all);
  struct Row {
    const char* what;
    std::function<void()> make;
    const char* reason;
  };
  const auto folderOfMode = [&](mode_t mode) {
    return [this, mode] {
      ASSERT_EQ(mkdir(fallback_.c_str(), 0700), 0);
      ASSERT_EQ(chmod(fallback_.c_str(), mode), 0);
    };
  };
  const Row rows[] = {
      {"a link to a private folder", [&] { fs::create_directory_symlink(elsewhere, fallback_); },
       "symbolic link"},
      {"a folder open to everyone", folderOfMode(0777), "mode 0777"},
      {"a folder others may read", folderOfMode(0755), "mode 0755"},
      {"a sticky shared folder", folderOfMode(01777), "mode 1777"},
      {"a file", [&] { std::ofstream(fallback_) << "x"; }, "not a folder"},
  };
  for (const bool named : {false, true}) {
    if (named) env_.Set("XDG_RUNTIME_DIR", fallback_.string());
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.what) + (named ? ", named by XDG_RUNTIME_DIR" : ""));
      row.make();
      struct stat before;
      ASSERT_EQ(lstat(fallback_.c_str(), &before), 0);
      std::string error;
      EXPECT_EQ(RuntimeFolder(&error), fs::path());
      EXPECT_NE(error.find("refusing " + fallback_.string()), std::string::npos) << error;
      EXPECT_NE(error.find(row.reason), std::string::npos) << error;
      struct stat after;
      ASSERT_EQ(lstat(fallback_.c_str(), &after), 0);
      EXPECT_EQ(after.st_mode, before.st_mode);
      fs::remove(fallback_);
    }
  }
}

// Someone else's folder: the owner is compared with the user asked about, so a folder of ours
// stands for another user's.
TEST_F(FoldersTest, PrivateFolderBelongsToTheUser) {
  const fs::path folder = dir_.Path() / "mine";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  std::string error;
  EXPECT_TRUE(IsPrivateFolderOf(folder, getuid(), &error)) << error;
  const unsigned other = getuid() + 1;
  EXPECT_FALSE(IsPrivateFolderOf(folder, other, &error));
  EXPECT_NE(error.find("belongs to user " + std::to_string(getuid()) + ", not to user " +
                       std::to_string(other)),
            std::string::npos)
      << error;
  EXPECT_FALSE(IsPrivateFolderOf(dir_.Path() / "missing", getuid(), &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

void SomeFunctionOfTheProgram() {}

TEST(ModuleFolders, ProgramAndLibraryFolders) {
  const fs::path program = ProgramFolder();
  ASSERT_FALSE(program.empty());
  EXPECT_TRUE(fs::exists(program / "platform_misc_tests"));
  // The platform library is built beside the test programs.
  EXPECT_TRUE(
      fs::equivalent(LibraryFolderOf(reinterpret_cast<const void*>(&SysAllocString)), program));
  EXPECT_EQ(LibraryFolderOf(reinterpret_cast<const void*>(&SomeFunctionOfTheProgram)), program);
  const fs::path libc = LibraryFolderOf(reinterpret_cast<const void*>(&getpid));
  EXPECT_TRUE(libc.is_absolute()) << libc;
  EXPECT_NE(libc, program);
  EXPECT_EQ(LibraryFolderOf(nullptr), fs::path());
}

TEST(PathText, SplittingTable) {
  struct Row {
    std::u16string path;
    std::u16string folder;
    std::u16string base;
    std::u16string extension;
  };
  const Row rows[] = {
      {u"/usr/share/ondrix/words.xml", u"/usr/share/ondrix/", u"words.xml", u".xml"},
      {u"words.tar.gz", u"", u"words.tar.gz", u".gz"},
      {u"/data.d/readme", u"/data.d/", u"readme", u""},
      {u"folder/", u"folder/", u"", u""},
      {u"/", u"/", u"", u""},
      {u"a/.profile", u"a/", u".profile", u".profile"},
      {u"name.", u"", u"name.", u"."},
      {u"vārdnīca/ķirsis.txt", u"vārdnīca/", u"ķirsis.txt", u".txt"},
      {u"", u"", u"", u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.path));
    EXPECT_EQ(SplitFolder(row.path), row.folder);
    EXPECT_EQ(BaseName(row.path), row.base);
    EXPECT_EQ(Extension(row.path), row.extension);
    EXPECT_EQ(SplitFolder(row.path) + BaseName(row.path), row.path);
  }
}

TEST(PathText, ReplaceExtension) {
  EXPECT_EQ(ReplaceExtension(u"a/b/words.txt", u".xml"), u"a/b/words.xml");
  EXPECT_EQ(ReplaceExtension(u"a.d/words", u".xml"), u"a.d/words.xml");
  EXPECT_EQ(ReplaceExtension(u"words.tar.gz", u""), u"words.tar");
  EXPECT_EQ(ReplaceExtension(u"", u".xml"), u".xml");
}

TEST(PathText, BareFileNames) {
  const std::pair<std::u16string, bool> rows[] = {
      {u"words.xml", true},
      {u".hidden", true},
      {u"...", true},
      {u"ķirsis", true},
      {u"", false},
      {u".", false},
      {u"..", false},
      {u"a/b", false},
      {u"/abs", false},
      {u"trailing/", false},
      {std::u16string(u"a\0b", 3), false},
  };
  for (const auto& [name, bare] : rows) {
    EXPECT_EQ(IsBareFileName(name), bare) << Utf16ToUtf8(name);
  }
}

}  // namespace
}  // namespace Ondrix
