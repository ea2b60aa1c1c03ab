#include "lexiscope/shell/native_bridge.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

#include "lexiscope/vocabulary/url_segment.h"

namespace Lexiscope {

const std::array<NativeFunction, kNativeCount> kNativeFunctions = {{
    {"getTranslations", 2},
    {"getTranslationsDefault", 2},
    {"getHashValue", 1},
    {"openFullView", 2},
    {"openCompactView", 2},
    {"pinApplication", 0},
    {"pinApplicationDefault", 0},
    {"getTemplateDataUrl", 0},
    {"showGrammarPage", 0},
    {"openSettings", 1},
    {"GeneralSettings", 0},
    {"DicSettings", 1},
    {"addTranslation", 2},
    {"DicSettingsCheckBoxes", 2},
    {"getDictionarySettings", 0},
    {"getTranslationHistory", 0},
    {"OpenTemplateWithSoft", 1},
    {"changeSetting", 3},
    {"pronounceText", 1},
    {"OpenHelp", 0},
    {"reloadHolidays", 0},
    {"openExternalResource", 2},
    {"showSynonymPage", 0},
    {"showReferencePage", 0},
    {"showTemplatePage", 0},
    {"BackFromSettings", 1},
    {"showInvolvePage", 0},
    {"showTranslatorPage", 2},
    {"showWelcomePage", 2},
    {"getInflection", 3},
    {"editUserDictionary", 5},
    {"switchPreviewProfile", 1},
    {"getAutocomplete", 1},
    {"openLink", 1},
    {"showMachineTranslatorPage", 3},
    {"showOcrPage", 1},
    {"pronounceTextDefault", 1},
    {"getPennonSayvoStatus", 0},
    {"setInputLanguage", 2},
    {"downloadFile", 2},
    {"editExistingUserDict", 2},
    {"deleteExistingUserDict", 2},
    {"exportExistingUserDict", 2},
    {"createNewUserDict", 1},
    {"processEvent", 2},
    {"importExistingUserDict", 1},
    {"setDocumentStatus", 1},
    {"setOCRStatus", 1},
    {"transformOnlDicResult", 1},
    {"appendTranslationDirection", 5},
}};

const NativeFunction* FindNative(std::string_view name) {
  for (const NativeFunction& native : kNativeFunctions) {
    if (native.name == name) return &native;
  }
  return nullptr;
}

namespace {

// A strict reader of the argument array; every method fails rather than guess.
class ArgumentReader {
 public:
  explicit ArgumentReader(std::u16string_view text) : text_(text) {}

  std::optional<std::vector<ScriptValue>> ReadArray(size_t maxArguments) {
    std::vector<ScriptValue> values;
    SkipBlanks();
    if (!Take(u'[')) return std::nullopt;
    SkipBlanks();
    if (!Take(u']')) {
      do {
        if (values.size() == maxArguments) return std::nullopt;
        SkipBlanks();
        auto value = ReadItem();
        if (!value) return std::nullopt;
        values.push_back(std::move(*value));
        SkipBlanks();
      } while (Take(u','));
      if (!Take(u']')) return std::nullopt;
    }
    SkipBlanks();
    if (pos_ != text_.size()) return std::nullopt;
    return values;
  }

 private:
  std::optional<ScriptValue> ReadItem() {
    if (!Take(u'[')) return std::nullopt;
    SkipBlanks();
    auto tag = ReadString();
    if (!tag || tag->size() != 1) return std::nullopt;
    SkipBlanks();
    ScriptValue value;
    switch ((*tag)[0]) {
      case u'u':
        value.kind = ScriptValue::Kind::Undefined;
        break;
      case u'z':
        value.kind = ScriptValue::Kind::Null;
        break;
      case u'o':
        value.kind = ScriptValue::Kind::Object;
        break;
      case u'b': {
        value.kind = ScriptValue::Kind::Boolean;
        if (!Take(u',')) return std::nullopt;
        SkipBlanks();
        if (TakeWord(u"true"))
          value.boolean = true;
        else if (!TakeWord(u"false"))
          return std::nullopt;
        break;
      }
      case u'n':
      case u's': {
        if (!Take(u',')) return std::nullopt;
        SkipBlanks();
        auto text = ReadString();
        if (!text) return std::nullopt;
        if ((*tag)[0] == u's') {
          value.kind = ScriptValue::Kind::String;
          value.text = std::move(*text);
        } else {
          auto number = ParseNumber(*text);
          if (!number) return std::nullopt;
          value.kind = ScriptValue::Kind::Number;
          value.number = *number;
        }
        break;
      }
      default:
        return std::nullopt;
    }
    SkipBlanks();
    if (!Take(u']')) return std::nullopt;
    return value;
  }

  // JavaScript's String(x) of a number.
  static std::optional<double> ParseNumber(std::u16string_view text) {
    if (text == u"NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == u"Infinity") return std::numeric_limits<double>::infinity();
    if (text == u"-Infinity") return -std::numeric_limits<double>::infinity();
    if (text.empty() || text.size() > 32) return std::nullopt;
    char narrow[32];
    for (size_t i = 0; i < text.size(); ++i) {
      char16_t c = text[i];
      if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e')) {
        return std::nullopt;
      }
      narrow[i] = static_cast<char>(c);
    }
    double number = 0.0;
    auto [end, error] = std::from_chars(narrow, narrow + text.size(), number);
    if (error != std::errc() || end != narrow + text.size() || !std::isfinite(number)) {
      return std::nullopt;
    }
    return number;
  }

  // The character a JSON escape of one letter stands for ("\n" is a line feed); none for a
  // letter JSON does not know.
  static std::optional<char16_t> SingleCharacterEscape(char16_t letter) {
    static constexpr std::pair<char16_t, char16_t> kEscapes[] = {
        {u'"', u'"'},  {u'\\', u'\\'}, {u'/', u'/'},  {u'b', u'\b'},
        {u'f', u'\f'}, {u'n', u'\n'},  {u'r', u'\r'}, {u't', u'\t'},
    };
    for (const auto& [written, meant] : kEscapes)
      if (written == letter) return meant;
    return std::nullopt;
  }

  std::optional<std::u16string> ReadString() {
    if (!Take(u'"')) return std::nullopt;
    std::u16string text;
    while (pos_ < text_.size()) {
      char16_t c = text_[pos_++];
      if (c == u'"') return text;
      if (c < 0x20) return std::nullopt;
      if (c != u'\\') {
        text.push_back(c);
        continue;
      }
      if (pos_ >= text_.size()) return std::nullopt;
      const char16_t escape = text_[pos_++];
      if (escape != u'u') {
        const std::optional<char16_t> meant = SingleCharacterEscape(escape);
        if (!meant) return std::nullopt;
        text.push_back(*meant);
        continue;
      }
      if (text_.size() - pos_ < 4) return std::nullopt;
      char16_t unit = 0;
      for (int i = 0; i < 4; ++i) {
        char16_t h = text_[pos_++];
        const int digit = HexDigitValue(h);
        if (digit < 0) return std::nullopt;
        unit = static_cast<char16_t>(unit * 16 + digit);
      }
      text.push_back(unit);
    }
    return std::nullopt;
  }

  void SkipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == u' ' || text_[pos_] == u'\t' ||
                                   text_[pos_] == u'\n' || text_[pos_] == u'\r')) {
      ++pos_;
    }
  }
  bool Take(char16_t c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool TakeWord(std::u16string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  std::u16string_view text_;
  size_t pos_ = 0;
};

struct Installed {
  std::mutex lock;
  std::shared_ptr<NativeDispatcher> dispatcher;
};

Installed& TheInstalled() {
  static Installed installed;
  return installed;
}

}  // namespace

std::optional<std::vector<ScriptValue>> DecodeBridgeArguments(std::u16string_view text,
                                                              size_t maxArguments) {
  return ArgumentReader(text).ReadArray(maxArguments);
}

std::u16string EncodeBridgeAnswer(const NativeResult& result) {
  if (const auto* text = std::get_if<std::u16string>(&result)) return u"s" + *text;
  if (const auto* flag = std::get_if<bool>(&result)) return *flag ? u"b1" : u"b0";
  return u"u";
}

std::shared_ptr<NativeDispatcher> TheNativeDispatcher() {
  std::lock_guard guard(TheInstalled().lock);
  return TheInstalled().dispatcher;
}

void SetNativeDispatcher(std::shared_ptr<NativeDispatcher> dispatcher) {
  std::lock_guard guard(TheInstalled().lock);
  TheInstalled().dispatcher.swap(dispatcher);
}

}  // namespace Lexiscope
