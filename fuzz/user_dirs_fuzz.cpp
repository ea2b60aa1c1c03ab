// The user-dirs.dirs file (XDG folder settings) is outside data: whatever it holds, the
// documents folder comes out absolute, and reading it neither crashes nor hangs.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/scratch_folder.h"
#include "platform/paths.h"

namespace {

// A private config folder and home for the whole run.
const std::string& ConfigFile() {
  static const std::string file = [] {
    const std::string folder = Ondrix::FuzzSupport::MakeScratchFolder("user-dirs").string();
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("HOME", folder.c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    unsetenv("XDG_DOWNLOAD_DIR");
    return std::string(folder) + "/user-dirs.dirs";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& file = ConfigFile();
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  close(fd);
  if (!Ondrix::DocumentsFolder().is_absolute()) std::abort();
  if (!Ondrix::DownloadsFolder().is_absolute()) std::abort();
  return 0;
}
