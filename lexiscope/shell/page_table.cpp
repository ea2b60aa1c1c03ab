#include "lexiscope/shell/page_table.h"

#include "platform/resources.h"

namespace Lexiscope {

const std::array<PageEntry, kPageCount> PageTable = {{
    {"lexiscope://compact/", 59409, "text/html"},
    {"lexiscope://compact/dict.main.css", 59410, "text/css"},
    {"lexiscope://compact/dict.translator.js", 59411, "text/javascript"},
    {"lexiscope://compact/dict.model.js", 59412, "text/javascript"},
    {"lexiscope://compact/dict.ui.js", 59413, "text/javascript"},
    {"lexiscope://compact/jquery.autosize-min.js", 59414, "text/javascript"},
    {"lexiscope://compact/jquery-1.10.1.min.js", 59415, "text/javascript"},
    {"lexiscope://compact/Images/24_reverse.svg", 59416, "image/svg+xml"},
    {"lexiscope://compact/Images/32_settings.svg", 59417, "image/svg+xml"},
    {"lexiscope://compact/Images/32_full.svg", 59418, "image/svg+xml"},
    {"lexiscope://compact/Images/aizvert.svg", 59419, "image/svg+xml"},
    {"lexiscope://compact/Images/skalrunis.svg", 59420, "image/svg+xml"},
    {"lexiscope://compact/Images/A.svg", 59421, "image/svg+xml"},
    {"lexiscope://compact/Images/qdr.png", 59451, "image/png"},
    {"lexiscope://compact/Images/16_arrow_down.svg", 59453, "image/svg+xml"},
    {"lexiscope://compact/Images/16_arrow_up.svg", 59455, "image/svg+xml"},
    {"lexiscope://compact/Images/24_pin.svg", 59456, "image/svg+xml"},
    {"lexiscope://compact/Images/tile_grammar.svg", 59458, "image/svg+xml"},
    {"lexiscope://compact/Images/tile_reference.svg", 59460, "image/svg+xml"},
    {"lexiscope://compact/Images/tile_synonyms.svg", 59462, "image/svg+xml"},
    {"lexiscope://compact/Images/301.gif", 59468, "image/png"},
    {"lexiscope://compact/Images/24_history.svg", 59500, "image/svg+xml"},
    {"lexiscope://compact/Images/16_add.svg", 59472, "image/svg+xml"},
    {"lexiscope://compact/Images/16_copyright.svg", 59499, "image/svg+xml"},
    {"lexiscope://default/", 59422, "text/html"},
    {"lexiscope://default/jquery-1.10.1.min.js", 59423, "text/javascript"},
    {"lexiscope://default/jquery.autosize-min.js", 59425, "text/javascript"},
    {"lexiscope://default/dict.ui.js", 59426, "text/javascript"},
    {"lexiscope://default/dict.model.js", 59427, "text/javascript"},
    {"lexiscope://default/dict.main.js", 59428, "text/javascript"},
    {"lexiscope://default/dict.translator.js", 59429, "text/javascript"},
    {"lexiscope://default/dict.welcome.js", 59430, "text/javascript"},
    {"lexiscope://default/dict.main.css", 59431, "text/css"},
    {"lexiscope://default/Images/24_reverse.svg", 59433, "image/svg+xml"},
    {"lexiscope://default/Images/banner.png", 59434, "image/png"},
    {"lexiscope://default/Images/aizvert.svg", 59435, "image/svg+xml"},
    {"lexiscope://default/Images/skalrunis.svg", 59436, "image/svg+xml"},
    {"lexiscope://default/Images/A.svg", 59437, "image/svg+xml"},
    {"lexiscope://default/Images/32_facebook.svg", 59438, "image/svg+xml"},
    {"lexiscope://default/Images/32_twitter.svg", 59439, "image/svg+xml"},
    {"lexiscope://default/Images/32_linkedin.svg", 60439, "image/svg+xml"},
    {"lexiscope://default/Images/32_draugiem.svg", 59440, "image/svg+xml"},
    {"lexiscope://default/Images/tile_updates.svg", 59441, "image/svg+xml"},
    {"lexiscope://default/Images/tile_aploksne.svg", 59442, "image/svg+xml"},
    {"lexiscope://default/Images/arrow_right.svg", 59443, "image/svg+xml"},
    {"lexiscope://default/Images/arrow_left.svg", 59444, "image/svg+xml"},
    {"lexiscope://default/Images/tile_doc_tulkosana.svg", 59445, "image/svg+xml"},
    {"lexiscope://default/Images/tile_back.svg", 59529, "image/svg+xml"},
    {"lexiscope://default/Images/tile_forward.svg", 59530, "image/svg+xml"},
    {"lexiscope://default/Images/tile_back_disabled.svg", 59531, "image/svg+xml"},
    {"lexiscope://default/Images/tile_forward_disabled.svg", 59532, "image/svg+xml"},
    {"lexiscope://default/Images/tile_text_translation.svg", 59528, "image/svg+xml"},
    {"lexiscope://default/Images/tile_veidnes.svg", 59446, "image/svg+xml"},
    {"lexiscope://default/Images/tile_spraudnis.svg", 59447, "image/svg+xml"},
    {"lexiscope://default/Images/tile_sayvo.svg", 59448, "image/svg+xml"},
    {"lexiscope://default/Images/tile_ocr.svg", 59534, "image/svg+xml"},
    {"lexiscope://default/Images/tile_pennon.svg", 59449, "image/svg+xml"},
    {"lexiscope://default/Images/feature.camera.png", 59533, "image/png"},
    {"lexiscope://default/Images/qdr.png", 59450, "image/png"},
    {"lexiscope://default/Images/16_arrow_down.svg", 59452, "image/svg+xml"},
    {"lexiscope://default/Images/16_arrow_up.svg", 59454, "image/svg+xml"},
    {"lexiscope://default/Images/tile_grammar.svg", 59457, "image/svg+xml"},
    {"lexiscope://default/Images/tile_reference.svg", 59459, "image/svg+xml"},
    {"lexiscope://default/Images/tile_synonyms.svg", 59461, "image/svg+xml"},
    {"lexiscope://default/Images/301.gif", 59469, "image/png"},
    {"lexiscope://default/Images/16_add.svg", 59470, "image/svg+xml"},
    {"lexiscope://default/Images/24_history.svg", 59471, "image/svg+xml"},
    {"lexiscope://default/dict.synonyms.html", 59476, "text/html"},
    {"lexiscope://default/dict.synonyms.js", 59477, "text/javascript"},
    {"lexiscope://default/dict.reference.html", 59480, "text/html"},
    {"lexiscope://default/dict.reference.js", 59481, "text/javascript"},
    {"lexiscope://default/Images/16_arrow_left.svg", 59489, "image/svg+xml"},
    {"lexiscope://default/Images/16_arrow_right.svg", 59490, "image/svg+xml"},
    {"lexiscope://default/dict.involve.html", 59502, "text/html"},
    {"lexiscope://default/dict.involve.js", 59503, "text/javascript"},
    {"lexiscope://default/dict.full.html", 59393, "text/html"},
    {"lexiscope://default/jquery-1.9.1.min.js", 59394, "text/javascript"},
    {"lexiscope://default/Images/32_settings.svg", 59402, "image/svg+xml"},
    {"lexiscope://default/Images/32_compact.svg", 59403, "image/svg+xml"},
    {"lexiscope://default/Images/32_home.svg", 59404, "image/svg+xml"},
    {"lexiscope://default/dict.settings.html", 3280, "text/html"},
    {"lexiscope://default/dict.settings.js", 3287, "text/javascript"},
    {"lexiscope://default/dict.templates.js", 59463, "text/javascript"},
    {"lexiscope://default/dict.templates.html", 59464, "text/html"},
    {"lexiscope://default/dict.mt.html", 59466, "text/html"},
    {"lexiscope://default/dict.mt.js", 59467, "text/javascript"},
    {"lexiscope://default/dict.ocr.html", 59535, "text/html"},
    {"lexiscope://default/dict.ocr.js", 59536, "text/javascript"},
    {"lexiscope://default/dict.grammar.html", 59473, "text/html"},
    {"lexiscope://default/dict.grammar.js", 59474, "text/javascript"},
    {"lexiscope://default/Images/gram_logo.svg", 59475, "image/svg+xml"},
    {"lexiscope://default/Images/16_check_checked.svg", 59492, "image/svg+xml"},
    {"lexiscope://default/Images/16_check_empty.svg", 59493, "image/svg+xml"},
    {"lexiscope://default/Images/64_doc_blue.svg", 59494, "image/svg+xml"},
    {"lexiscope://default/Images/64_ocr_blue.svg", 59537, "image/svg+xml"},
    {"lexiscope://default/Images/302.gif", 59495, "image/png"},
    {"lexiscope://default/Images/16_copyright.svg", 59496, "image/svg+xml"},
    {"lexiscope://default/Images/300.gif", 59497, "image/png"},
    {"lexiscope://default/Images/16_doc_icon.svg", 59498, "image/svg+xml"},
    {"lexiscope://default/Images/logo_grammar_1033.svg", 59504, "image/svg+xml"},
    {"lexiscope://default/Images/logo_grammar_1062.svg", 59505, "image/svg+xml"},
    {"lexiscope://default/Images/logo_grammar_1063.svg", 59522, "image/svg+xml"},
    {"lexiscope://default/Images/logo_involve_1033.svg", 59506, "image/svg+xml"},
    {"lexiscope://default/Images/logo_involve_1062.svg", 59507, "image/svg+xml"},
    {"lexiscope://default/Images/logo_involve_1063.svg", 59523, "image/svg+xml"},
    {"lexiscope://default/Images/logo_reference_1033.svg", 59508, "image/svg+xml"},
    {"lexiscope://default/Images/logo_reference_1062.svg", 59509, "image/svg+xml"},
    {"lexiscope://default/Images/logo_reference_1063.svg", 59524, "image/svg+xml"},
    {"lexiscope://default/Images/logo_synonyms_1033.svg", 59510, "image/svg+xml"},
    {"lexiscope://default/Images/logo_synonyms_1062.svg", 59511, "image/svg+xml"},
    {"lexiscope://default/Images/logo_synonyms_1063.svg", 59525, "image/svg+xml"},
    {"lexiscope://default/Images/logo_templates_1033.svg", 59512, "image/svg+xml"},
    {"lexiscope://default/Images/logo_templates_1062.svg", 59513, "image/svg+xml"},
    {"lexiscope://default/Images/logo_templates_1063.svg", 59526, "image/svg+xml"},
    {"lexiscope://default/Images/16_check.svg", 59514, "image/svg+xml"},
    {"lexiscope://default/Images/16_exclamation.svg", 59515, "image/svg+xml"},
    {"lexiscope://default/Images/16_text_icon.png", 59516, "image/png"},
    {"lexiscope://default/Images/tile_holidays.svg", 59517, "image/svg+xml"},
    {"lexiscope://default/Images/title_holidays_1062.svg", 59518, "image/svg+xml"},
    {"lexiscope://default/Images/title_holidays_1033.svg", 59519, "image/svg+xml"},
    {"lexiscope://default/Images/title_holidays_1063.svg", 59527, "image/svg+xml"},
    {"lexiscope://default/Images/16_word.png", 59520, "image/png"},
    {"lexiscope://default/Images/32_text_translation.svg", 59521, "image/svg+xml"},
    {"lexiscope://compact/purify.min.js", 59540, "text/javascript"},
    {"lexiscope://default/purify.min.js", 59541, "text/javascript"},
    {"lexiscope://default/dict.stopped.html", 59542, "text/html"},
    {"lexiscope://default/dict.stopped.js", 59543, "text/javascript"},
}};

uint32_t FindPageResource(std::string_view address, std::string_view* mime) {
  for (const PageEntry& entry : PageTable) {
    if (entry.address == address) {
      if (mime) *mime = entry.mime;
      return entry.id;
    }
  }
  return 0;
}

std::optional<std::span<const unsigned char>> LoadPageResource(uint32_t id) {
  auto bytes = Ondrix::FindResource(Ondrix::ShellResources(), "256", id & 0xFFFF);
  if (!bytes || bytes->empty() || bytes->data() == nullptr) return std::nullopt;
  return bytes;
}

std::string_view DictExtensionSource() {
  static const std::string_view source = [] {
    auto bytes = Ondrix::FindResource(Ondrix::ShellResources(), "JS", "DICT_EXTENSION");
    if (!bytes) return std::string_view();
    return std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  }();
  return source;
}

}  // namespace Lexiscope
