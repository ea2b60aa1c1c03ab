// The clipboard and digest natives: a page's copy event reaches the clipboard, and the pages
// get the digest that the online services expect with their requests.
#include "common/md5.h"
#include "common/secrets.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/natives/native_host.h"
#include "lexiscope/shell/natives/natives.h"

namespace Lexiscope {
namespace {

constexpr size_t kMaxCopiedChars = 500;

}  // namespace

namespace Natives {

NativeResult getHashValue(NativeCall& call) {
  std::u16string text;
  if (!Ondrix::ReadSecretText(Ondrix::kLookupHashPrefix, &text)) {
    LogEvent(u"Digest not made: the lookup hash prefix is not set");
    return std::u16string();
  }
  if (const std::u16string* page = call.NonEmptyText(0)) text += *page;
  char digest[33];
  if (!Ondrix::MD5HexLatin(text.data(), text.size(), digest)) return std::u16string();
  return std::u16string(digest, digest + 32);
}

NativeResult processEvent(NativeCall& call) {
  const std::u16string* event = call.NonEmptyText(0);
  const std::u16string* data = call.NonEmptyText(1);
  if (!event || !data) return {};
  // Escape on the compact page with nothing left to close or clear.
  if (*event == u"hide") {
    if (*data == u"compact") call.Host().HideWindow(BrowserWindowKind::Compact);
    return {};
  }
  if (*event != u"copy") return {};
  std::u16string text;
  text.reserve(data->size());
  for (size_t i = 0; i < data->size(); ++i) {
    if (data->compare(i, 3, u"%0A") == 0) {
      text.push_back(u'\n');
      i += 2;
    } else {
      text.push_back((*data)[i]);
    }
  }
  if (text.size() > kMaxCopiedChars) {
    // A surrogate pair is not split.
    const bool pairCut = text[kMaxCopiedChars - 1] >= 0xD800 && text[kMaxCopiedChars - 1] < 0xDC00;
    text.resize(pairCut ? kMaxCopiedChars - 1 : kMaxCopiedChars);
  }
  Shell()->SetClipboardText(std::move(text));
  return {};
}

}  // namespace Natives
}  // namespace Lexiscope
