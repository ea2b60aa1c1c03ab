#include "platform/dynlib.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/com.h"
#include "platform/paths.h"

namespace Ondrix {
namespace {

// Libraries are built beside the programs, as they are installed.
std::string PlatformLibraryPath() { return (ProgramFolder() / "libondrix-platform.so").string(); }

TEST(SharedLibrary, LoadsByFullPathAndResolvesSymbols) {
  std::string error;
  SharedLibrary lib = SharedLibrary::Load(PlatformLibraryPath(), &error);
  ASSERT_TRUE(lib.IsLoaded()) << error;
  void* symbol = lib.Symbol("SysAllocString", &error);
  EXPECT_EQ(symbol, reinterpret_cast<void*>(&SysAllocString)) << error;

  EXPECT_EQ(lib.Symbol("NoSuchExport", &error), nullptr);
  EXPECT_NE(error.find("NoSuchExport"), std::string::npos) << error;
}

TEST(SharedLibrary, RefusesPathsThatAreNotAbsolute) {
  for (const char* path : {"libondrix-platform.so", "./libondrix-platform.so", "bin/libx.so", ""}) {
    SCOPED_TRACE(path);
    std::string error;
    SharedLibrary lib = SharedLibrary::Load(path, &error);
    EXPECT_FALSE(lib.IsLoaded());
    EXPECT_NE(error.find("not an absolute path"), std::string::npos) << error;
  }
}

TEST(SharedLibrary, MissingFileReportsLoaderText) {
  std::string error;
  SharedLibrary lib = SharedLibrary::Load("/nonexistent/libmissing.so", &error);
  EXPECT_FALSE(lib.IsLoaded());
  EXPECT_NE(error.find("/nonexistent/libmissing.so"), std::string::npos) << error;
  EXPECT_EQ(lib.Symbol("anything", &error), nullptr);
}

TEST(SharedLibrary, MoveAndReleaseTransferOwnership) {
  std::string error;
  SharedLibrary first = SharedLibrary::Load(PlatformLibraryPath(), &error);
  ASSERT_TRUE(first.IsLoaded()) << error;
  void* handle = first.Handle();
  SharedLibrary second = std::move(first);
  EXPECT_FALSE(first.IsLoaded());
  EXPECT_EQ(second.Handle(), handle);
  EXPECT_EQ(second.Release(), handle);
  EXPECT_FALSE(second.IsLoaded());
  EXPECT_EQ(dlclose(handle), 0) << "the released handle is ours to close";
}

}  // namespace
}  // namespace Ondrix
