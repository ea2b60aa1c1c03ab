// Any text through the DOM layer: parse (UTF-8 forced, no network, no entities), serialise the
// root, parse that again. The serialisation never carries a declaration and reparses to the
// same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lexiscope/engine/xml/dom.h"
#include "platform/locale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text =
      Ondrix::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string error;
  Lexiscope::Xml::DocPtr doc = Lexiscope::Xml::ParseXml(text, &error);
  if (!doc) return 0;
  const std::u16string root = Lexiscope::Xml::SerializeRoot(doc.get());
  if (root.rfind(u"<?xml", 0) == 0) std::abort();
  // Entity references without their declarations make a fragment that cannot stand alone.
  if (doc->intSubset || root.empty()) return 0;
  Lexiscope::Xml::DocPtr again = Lexiscope::Xml::ParseXml(root, &error);
  if (!again || Lexiscope::Xml::SerializeRoot(again.get()) != root) std::abort();
  return 0;
}
