// The hunspell backend of the speller layer, with words converted between UTF-16 and the
// dictionary's own encoding by ICU.
#include <unicode/ucnv.h>
#include <hunspell.hxx>

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/speller/speller.h"

namespace Ondrix {

namespace {

using ConverterPtr = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

// A converter for one dictionary encoding that refuses, rather than replaces, what the
// encoding cannot hold.
class Charset {
 public:
  static std::optional<Charset> Open(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name.c_str(), &status), &ucnv_close);
    if (U_FAILURE(status) || !converter) return std::nullopt;
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    if (U_FAILURE(status)) return std::nullopt;
    return Charset(std::move(converter));
  }

  // False when a character has no form in the encoding (or the text is ill-formed).
  bool Encode(std::u16string_view text, std::string* out) {
    if (text.size() > INT32_MAX / UCNV_GET_MAX_BYTES_FOR_STRING(1, 4)) return false;
    const auto length = static_cast<int32_t>(text.size());
    out->resize(static_cast<size_t>(
        UCNV_GET_MAX_BYTES_FOR_STRING(length, ucnv_getMaxCharSize(converter_.get()))));
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter_.get());
    const int32_t written =
        ucnv_fromUChars(converter_.get(), out->data(), static_cast<int32_t>(out->size()),
                        reinterpret_cast<const UChar*>(text.data()), length, &status);
    if (U_FAILURE(status)) return false;
    out->resize(static_cast<size_t>(written));
    return true;
  }

  // Bytes the encoding leaves undefined become U+FFFD.
  std::u16string Decode(const std::string& bytes) {
    if (bytes.size() > INT32_MAX / 2) return {};
    std::u16string out(bytes.size() * 2 + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter_.get());
    const int32_t written = ucnv_toUChars(converter_.get(), reinterpret_cast<UChar*>(out.data()),
                                          static_cast<int32_t>(out.size()), bytes.data(),
                                          static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(written));
    return out;
  }

 private:
  explicit Charset(ConverterPtr converter) : converter_(std::move(converter)) {}
  ConverterPtr converter_;
};

class HunspellBackend final : public SpellerBackend {
 public:
  HunspellBackend(std::unique_ptr<Hunspell> engine, Charset charset)
      : engine_(std::move(engine)), charset_(std::move(charset)) {}

  bool Spell(std::u16string_view word) override {
    std::string encoded;
    return charset_.Encode(word, &encoded) && engine_->spell(encoded);
  }

  std::vector<std::u16string> Suggest(std::u16string_view word) override {
    std::vector<std::u16string> result;
    std::string encoded;
    if (!charset_.Encode(word, &encoded)) return result;
    for (const std::string& suggestion : engine_->suggest(encoded)) {
      result.push_back(charset_.Decode(suggestion));
    }
    return result;
  }

 private:
  std::unique_ptr<Hunspell> engine_;
  Charset charset_;
};

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::unique_ptr<SpellerBackend> OpenHunspell(const SpellerFiles& files) {
  try {
    // hunspell opens whatever it is given and merely reports a missing file on stderr.
    if (!IsFile(files.affixPath) || !IsFile(files.dictionaryPath)) return nullptr;
    auto engine = std::make_unique<Hunspell>(files.affixPath.c_str(), files.dictionaryPath.c_str());
    std::optional<Charset> charset = Charset::Open(engine->get_dict_encoding());
    if (!charset) return nullptr;
    return std::make_unique<HunspellBackend>(std::move(engine), std::move(*charset));
  } catch (...) {
    return nullptr;
  }
}

}  // namespace Ondrix
