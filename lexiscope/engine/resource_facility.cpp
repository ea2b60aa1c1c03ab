#include "lexiscope/engine/resource_facility.h"

#include <utf8.h>

#include <charconv>
#include <mutex>

#include "platform/locale.h"

namespace Lexiscope {

namespace {

// Each table carries its strings and menus as one text pack.
constexpr char kTextPackType[] = "TEXTPACK";
constexpr std::string_view kXslType = "XSL";
constexpr uint32_t kTextPackId = 1;
constexpr int kFailure = 31;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool ParseId(std::string_view text, uint32_t* id) {
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *id);
  return ec == std::errc() && end == text.data() + text.size();
}

bool Unescape(std::string_view text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      *out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    if (text[i] == 'n')
      *out += '\n';
    else if (text[i] == '\\')
      *out += '\\';
    else
      return false;
  }
  return true;
}

}  // namespace

TextPack ParseTextPack(std::string_view utf8, std::vector<std::string>* problems) {
  TextPack pack;
  if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    utf8.remove_prefix(kByteOrderMark.size());
  enum class Section { None, Strings, Menu } section = Section::None;
  std::vector<MenuItem>* menu = nullptr;
  size_t lineNumber = 0;
  const auto problem = [&](const char* reason) {
    if (problems) problems->push_back("line " + std::to_string(lineNumber) + ": " + reason);
  };
  while (!utf8.empty()) {
    ++lineNumber;
    const size_t newline = utf8.find('\n');
    std::string_view line = utf8.substr(0, newline);
    utf8.remove_prefix(newline == std::string_view::npos ? utf8.size() : newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (!utf8::is_valid(line.begin(), line.end())) {
      problem("not UTF-8");
      continue;
    }
    if (line.front() == '[') {
      uint32_t id = 0;
      if (line == "[strings]") {
        section = Section::Strings;
      } else if (line.size() > 7 && line.substr(0, 6) == "[menu " && line.back() == ']' &&
                 ParseId(line.substr(6, line.size() - 7), &id)) {
        section = Section::Menu;
        menu = &pack.menus[id];
      } else {
        section = Section::None;
        problem("unknown section");
      }
      continue;
    }
    if (section == Section::None) {
      problem("outside a section");
      continue;
    }
    if (section == Section::Menu && line == "-") {
      menu->push_back(MenuItem{0, u"", true});
      continue;
    }
    const size_t tab = line.find('\t');
    uint32_t id = 0;
    std::string text;
    if (tab == std::string_view::npos || !ParseId(line.substr(0, tab), &id)) {
      problem("expected an id, a tab and a text");
      continue;
    }
    if (!Unescape(line.substr(tab + 1), &text)) {
      problem("bad escape");
      continue;
    }
    if (section == Section::Strings) {
      if (!pack.strings.emplace(id, Ondrix::Utf8ToUtf16(text)).second)
        problem("string listed twice");
    } else {
      menu->push_back(MenuItem{id, Ondrix::Utf8ToUtf16(text), false});
    }
  }
  return pack;
}

ResourceFacility& ResourceFacility::Instance() {
  static ResourceFacility facility;
  return facility;
}

ResourceFacility::ResourceFacility() {
  tables_.push_back(&Ondrix::EngineResources());
  MergeBuiltInTexts(Ondrix::EngineResources());
}

ResourceFacility::ResourceFacility(const Ondrix::ResourceTable& first) {
  tables_.push_back(&first);
  MergeBuiltInTexts(first);
  AddModuleTable(Ondrix::EngineResources());
}

void ResourceFacility::MergeBuiltInTexts(const Ondrix::ResourceTable& table) {
  const auto bytes = Ondrix::FindResource(table, kTextPackType, kTextPackId);
  if (!bytes) return;
  TextPack texts = ParseTextPack(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), nullptr);
  // Earlier tables win, as the look-ups of the other resources do.
  builtIn_.strings.merge(texts.strings);
  builtIn_.menus.merge(texts.menus);
}

void ResourceFacility::AddModuleTable(const Ondrix::ResourceTable& table) {
  std::unique_lock lock(mutex_);
  for (const Ondrix::ResourceTable* known : tables_)
    if (known == &table) return;
  tables_.push_back(&table);
  MergeBuiltInTexts(table);
}

void ResourceFacility::SetLanguagePack(std::shared_ptr<const TextPack> pack) {
  std::unique_lock lock(mutex_);
  pack_ = std::move(pack);
}

bool ResourceFacility::LoadStringResource(uint32_t id, std::u16string* out) const {
  std::shared_lock lock(mutex_);
  for (const TextPack* texts : {pack_.get(), &builtIn_}) {
    if (!texts) continue;
    const auto it = texts->strings.find(id);
    if (it != texts->strings.end()) {
      *out = it->second;
      return true;
    }
  }
  return false;
}

bool ResourceFacility::LoadMenuResource(uint32_t id, std::vector<MenuItem>* out) const {
  std::shared_lock lock(mutex_);
  for (const TextPack* texts : {pack_.get(), &builtIn_}) {
    if (!texts) continue;
    const auto it = texts->menus.find(id);
    if (it != texts->menus.end()) {
      *out = it->second;
      return true;
    }
  }
  return false;
}

std::optional<std::span<const unsigned char>> ResourceFacility::FindBuiltIn(std::string_view type,
                                                                            uint32_t id) const {
  std::shared_lock lock(mutex_);
  for (const Ondrix::ResourceTable* table : tables_)
    if (auto bytes = Ondrix::FindResource(*table, type, id)) return bytes;
  return std::nullopt;
}

int ResourceFacility::LoadTextResource(std::string_view type, uint32_t id,
                                       std::u16string* out) const {
  {
    std::shared_lock lock(mutex_);
    if (pack_ && type == kXslType) {
      const auto it = pack_->xsl.find(id);
      if (it != pack_->xsl.end() && utf8::is_valid(it->second.begin(), it->second.end())) {
        *out = Ondrix::Utf8ToUtf16(it->second);
        return 0;
      }
    }
  }
  const auto bytes = FindBuiltIn(type, id);
  if (!bytes) return kFailure;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // Utf8ToUtf16 never fails; a damaged resource must not turn into a page of U+FFFD.
  if (!utf8::is_valid(text.begin(), text.end())) return kFailure;
  *out = Ondrix::Utf8ToUtf16(text);
  return 0;
}

}  // namespace Lexiscope
