#include "vocatree/user_dictionary_files.h"

#include <string>
#include <system_error>

#include "common/xml_text.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace Vocatree {
namespace {

constexpr std::u16string_view kDescriptionExtension = u".xml";
// The most of a description the user CSV class reads.
constexpr size_t kMaxDescriptionBytes = size_t{1} << 20;

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

fs::path DescriptionOf(const fs::path& csv) {
  const std::u16string text =
      Ondrix::ReplaceExtension(Ondrix::Utf8ToUtf16(csv.string()), kDescriptionExtension);
  // A name holding U+0000 would be cut short by the file system and reach another file.
  if (text.empty() || text.find(u'\0') != std::u16string::npos) return {};
  return fs::path(Ondrix::Utf16ToUtf8(text));
}

std::u16string_view UnavailableReason(const fs::path& csv) {
  if (!Exists(csv)) return kUnavailableMissing;
  const fs::path description = DescriptionOf(csv);
  if (description.empty() || !Exists(description)) return kUnavailableNoDescription;
  std::error_code ec;
  const uintmax_t size = fs::file_size(description, ec);
  if (!ec && size > kMaxDescriptionBytes) return kUnavailableLargeDescription;
  std::string bytes;
  if (!Ondrix::ReadWholeFile(description, kMaxDescriptionBytes, &bytes, nullptr) || bytes.empty())
    return kUnavailableBadDescription;
  // Saved as UTF-16: a byte-order mark of its own, or the zero bytes of ASCII letters.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
      bytes.find('\0') != std::string::npos)
    return kUnavailableUtf16Description;
  const std::u16string text = Ondrix::Utf8ToUtf16(bytes);
  std::u16string value;
  for (const std::u16string_view name : {u"lang_from=\"", u"type=\"", u"id=\""})
    if (!Ondrix::QuotedValueAfter(text, name, &value)) return kUnavailableBadDescription;
  return kUnavailableUnreadable;
}

}  // namespace Vocatree
