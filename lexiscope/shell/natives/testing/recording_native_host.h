// A natives' host for tests, the fuzz target and the benchmark: records what the natives ask
// of the windows and the settings driver, one line per call, and answers with settable values.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "lexiscope/shell/natives/native_host.h"

namespace Lexiscope::Testing {

class RecordingNativeHost : public NativeHost {
 public:
  void ShowDefaultWindow() override {
    if (throwOnShow) throw std::runtime_error("window");
    calls.push_back(u"ShowDefaultWindow");
  }
  void ShowCompactWindow() override { calls.push_back(u"ShowCompactWindow"); }
  bool DefaultWindowExists() override { return defaultWindowExists; }
  void SetWindowOnTop(BrowserWindowKind kind, bool onTop) override {
    calls.push_back(std::u16string(u"OnTop ") +
                    (kind == BrowserWindowKind::Compact ? u"compact " : u"default ") +
                    (onTop ? u"1" : u"0"));
  }
  void HideWindow(BrowserWindowKind kind) override {
    calls.push_back(kind == BrowserWindowKind::Compact ? u"Hide compact" : u"Hide default");
  }
  void InjectSettingsHtml() override { calls.push_back(u"InjectSettingsHtml"); }
  void InjectDictionarySettingsHtml(const std::u16string& profile) override {
    calls.push_back(u"InjectDictionarySettingsHtml " + profile);
  }

  bool defaultWindowExists = false;
  bool throwOnShow = false;
  std::vector<std::u16string> calls;
};

}  // namespace Lexiscope::Testing
