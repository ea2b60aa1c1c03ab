// Whether UTF-16 text parses as an XML document, without network or entity loading.
#pragma once

#include <libxml/parser.h>

#include <string>
#include <string_view>

#include "platform/locale.h"

namespace Ondrix::FuzzSupport {

inline bool WellFormed(std::u16string_view xml) {
  const std::string utf8 = Utf16ToUtf8(xml);
  xmlDocPtr doc = xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return false;
  xmlFreeDoc(doc);
  return true;
}

}  // namespace Ondrix::FuzzSupport
