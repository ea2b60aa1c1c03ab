#include "lexiscope/shell/natives/native_host.h"

#include "lexiscope/engine/event_log.h"

namespace Lexiscope {

void NativeHost::InjectSettingsHtml() { LogEvent(u"Settings page: general settings asked for"); }

void NativeHost::InjectDictionarySettingsHtml(const std::u16string& /*profile*/) {
  LogEvent(u"Settings page: dictionary settings asked for");
}

}  // namespace Lexiscope
