#include "common/dictionary_id.h"

#include <algorithm>

namespace Ondrix {

namespace {

bool IsIdCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'{' || c == u'}' || c == u'-' || c == u'_' || c == u'.';
}

}  // namespace

bool IsValidDictionaryId(std::u16string_view id) {
  return !id.empty() && id.size() <= kMaxDictionaryIdLength &&
         std::all_of(id.begin(), id.end(), IsIdCharacter);
}

}  // namespace Ondrix
