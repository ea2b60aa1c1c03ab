// The file names the download natives take from a page's address: whatever the address, a
// name they give (numbered or not) stays inside the folder it is joined to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lexiscope/shell/natives/download_names.h"
#include "platform/locale.h"
#include "platform/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string url =
      Ondrix::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const std::u16string& name :
       {Lexiscope::DownloadFileName(url), Lexiscope::NameFromAddressPath(url)}) {
    if (name.empty()) continue;
    if (!Ondrix::IsBareFileName(name)) std::abort();
    if (!Ondrix::IsBareFileName(Lexiscope::NumberedName(name, 12))) std::abort();
  }
  return 0;
}
