#include <cstdio>
#include <string>

#include "common/xml_text.h"
#include "platform/dynlib.h"
#include "platform/testing/test_support.h"
#include "vocatree/tests/fake_morphology/fake_morphology.h"

namespace FakeMorphology {

HRESULT Register() { return Ondrix::Testing::CallDllRegisterServer(kLibrary); }

FakeMorphologyState* ResetState() {
  // Loaded once and never unloaded, so that the state outlives every object COM makes.
  static FakeMorphologyState* const state = [] {
    std::string error;
    Ondrix::SharedLibrary library =
        Ondrix::SharedLibrary::Load((Ondrix::Testing::BinDir() / kLibrary).string(), &error);
    if (!library.IsLoaded()) {
      std::fprintf(stderr, "fake morphology: %s\n", error.c_str());
      return static_cast<FakeMorphologyState*>(nullptr);
    }
    auto* get = reinterpret_cast<FakeMorphologyState* (*)()>(
        library.Symbol("FakeMorphology_State", &error));
    library.Release();
    if (!get) std::fprintf(stderr, "fake morphology: %s\n", error.c_str());
    return get ? get() : nullptr;
  }();
  if (state) state->Reset();
  return state;
}

std::u16string ResultLine(std::u16string_view lemma, unsigned start, unsigned end,
                          std::u16string_view tag) {
  constexpr size_t kMaxTag = 28;
  char offsets[32];
  std::snprintf(offsets, sizeof offsets, " %03u %03u 0000 ", start, end);
  std::u16string line(lemma);
  for (const char* c = offsets; *c; ++c) line += static_cast<char16_t>(*c);
  line += tag.substr(0, kMaxTag);
  line += u'\n';
  return line;
}

std::u16string WordFormDocument(LCID lcid, std::u16string_view original,
                                const std::vector<Reading>& readings) {
  const std::string id = std::to_string(lcid);
  std::u16string xml = u"<document><source_info lcid=\"" + std::u16string(id.begin(), id.end()) +
                       u"\" original=\"" + Ondrix::XmlEscapeText(original) + u"\">";
  for (const Reading& r : readings) {
    const std::u16string baseform = Ondrix::XmlEscapeText(r.baseform);
    xml +=
        u"<word baseform=\"" + baseform + u"\" pos=\"" + r.pos + u"\" txt=\"" + baseform + u"\"/>";
  }
  xml += u"</source_info></document>";
  return xml;
}

}  // namespace FakeMorphology
