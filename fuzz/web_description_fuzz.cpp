// Reads arbitrary bytes as the web reader's description file. The text must come back as the
// file's bytes decoded from UTF-8, whole, with nothing lost or added; what is handed out is
// that text or, reported, a stand-in that stands in the profile's document.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/well_formed.h"
#include "platform/locale.h"
#include "wordhold/description_check.h"
#include "wordhold/readers.h"

namespace {

// Larger files are refused by the reader (an empty description).
constexpr size_t kReaderLimit = size_t{4} << 20;

// One in-memory file for the whole run, so that nothing is left on disk; the reader opens it
// by its /proc path.
struct ScratchFile {
  ScratchFile() {
    fd = memfd_create("web-description", 0);
    if (fd < 0) std::abort();
    path = "/proc/self/fd/" + std::to_string(fd);
  }
  void Write(const uint8_t* data, size_t size) const {
    if (ftruncate(fd, 0) != 0) std::abort();
    if (size && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  }
  int fd;
  std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const ScratchFile file;
  file.Write(data, size);

  const std::u16string text = COXDictionaryDataHandlerWeb::ReadDescriptionFile(file.path);
  const std::u16string expected = size > kReaderLimit ? u"" : Ondrix::Utf8ToUtf16(bytes);
  if (text != expected || text.size() > size) std::abort();
  // What the reader hands out is the text itself or a stand-in that stands in a document.
  bool reported = false;
  const std::u16string handed =
      Wordhold::CheckedDescription(text, {u"i<d", u"web", u""}, &reported);
  if (handed != text && (!reported || !Ondrix::FuzzSupport::WellFormed(u"<d>" + handed + u"</d>")))
    std::abort();
  return 0;
}
