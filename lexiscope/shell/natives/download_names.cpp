#include "lexiscope/shell/natives/download_names.h"

#include "lexiscope/vocabulary/url_segment.h"
#include "platform/paths.h"

namespace Lexiscope {
namespace {

// What stays of a name when it must not leave its folder: the part after the last "/" or "\",
// and nothing at all for "." or "..".
std::u16string BareName(std::u16string_view name) {
  const size_t cut = name.find_last_of(u"/\\");
  if (cut != std::u16string_view::npos) name.remove_prefix(cut + 1);
  std::u16string bare;
  for (char16_t c : name)
    if (c != u'\0') bare.push_back(c);
  return Ondrix::IsBareFileName(bare) ? bare : std::u16string();
}

std::u16string_view PathOf(std::u16string_view url) {
  url = url.substr(0, url.find_first_of(u"?#"));
  const size_t scheme = url.find(u"://");
  if (scheme != std::u16string_view::npos) {
    url.remove_prefix(scheme + 3);
    const size_t slash = url.find(u'/');
    url.remove_prefix(slash == std::u16string_view::npos ? url.size() : slash);
  }
  return url;
}

}  // namespace

bool IsWebAddress(std::u16string_view url) {
  return StartsWithNoCase(url, u"http://") || StartsWithNoCase(url, u"https://");
}

std::u16string NameFromAddressPath(std::u16string_view url) {
  std::u16string_view path = PathOf(url);
  while (!path.empty() && path.back() == u'/') path.remove_suffix(1);
  return BareName(path);
}

std::u16string DownloadFileName(std::u16string_view decodedUrl) {
  static constexpr std::u16string_view kKey = u"filename=";
  const size_t query = decodedUrl.find(u'?');
  std::u16string_view rest = query == std::u16string_view::npos
                                 ? std::u16string_view()
                                 : decodedUrl.substr(query + 1, decodedUrl.find(u'#') - query - 1);
  bool found = false;
  std::u16string_view name;
  while (!rest.empty()) {
    const size_t amp = rest.find(u'&');
    const std::u16string_view part = rest.substr(0, amp);
    if (part.substr(0, kKey.size()) == kKey) {
      name = part.substr(kKey.size());
      found = true;
    }
    rest.remove_prefix(amp == std::u16string_view::npos ? rest.size() : amp + 1);
  }
  return found ? BareName(name) : NameFromAddressPath(decodedUrl);
}

std::u16string NumberedName(std::u16string_view name, int n) {
  if (n == 0) return std::u16string(name);
  const std::u16string extension = Ondrix::Extension(name);
  // A leading-dot name has no stem to number in front of.
  const size_t stem =
      extension.size() == name.size() ? name.size() : name.size() - extension.size();
  std::u16string numbered(name.substr(0, stem));
  std::string digits = std::to_string(n);
  numbered += u" (";
  for (char d : digits) numbered.push_back(static_cast<char16_t>(d));
  numbered += u")";
  numbered += name.substr(stem);
  return numbered;
}

std::u16string LowerExtension(std::u16string_view name) {
  std::u16string extension = Ondrix::Extension(name);
  for (char16_t& c : extension)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return extension;
}

}  // namespace Lexiscope
