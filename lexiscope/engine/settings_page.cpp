#include "lexiscope/engine/settings_page.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/settings_documents.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/engine/translation_engine.h"
#include "lexiscope/engine/xml/dom.h"
#include "lexiscope/engine/xml/stylesheet.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 31;
// Beyond this an index is taken for garbage and the first profile is shown.
constexpr int32_t kMaxProfileIndex = 1000;
// The page's code pages and character set: everything is UTF-8 here.
constexpr std::u16string_view kCodePage = u"65001";
constexpr std::u16string_view kCharset = u"0";

std::u16string Decimal(uint64_t value) { return Ondrix::Utf8ToUtf16(std::to_string(value)); }

GeneralSettings ReadGeneralSettings() {
  GeneralSettings s;
  ReadSettingFlag(u"LaunchOnStartUp", &s.launchOnStartUp);
  ReadSettingFlag(u"HK_Enabled", &s.hotKeyEnabled);
  ReadSettingFlag(u"OnlDic_Enabled", &s.onlineDictionaryEnabled);
  ReadSettingFlag(u"AutoTransl", &s.autoTranslate);
  ReadSettingFlag(u"SaveHistory", &s.saveHistory);
  ReadSettingNumber(u"HK_Flags", &s.hotKeyFlags);
  ReadSettingNumber(u"HK_VirtualKey", &s.hotKeyVirtualKey);
  return s;
}

// The attributes the options stylesheet reads from the root, in the page driver's order.
void SetPageAttributes(xmlNode* root, const CAppState& state, const std::u16string& uiLanguage) {
  Xml::SetAttribute(root, "appspellcheck", BoolToText(state.GetAppSpellCheck()));
  Xml::SetAttribute(root, "wordtemplates", BoolToText(state.GetWordTemplates()));
  Xml::SetAttribute(root, "zoom", state.GetZoomScale());
  // No Windows version, build or service pack to show.
  Xml::SetAttribute(root, "osversion", u"");
  Xml::SetAttribute(root, "os_build", u"");
  Xml::SetAttribute(root, "os_service_pack", u"");
  Xml::SetAttribute(root, "od_version", state.GetSwitcherKey());
  Xml::SetAttribute(root, "language", uiLanguage);
  Xml::SetAttribute(root, "code_page", kCodePage);
  Xml::SetAttribute(root, "oem_code_page", kCodePage);
  Xml::SetAttribute(root, "charset", kCharset);
}

// A user dictionary whose file is gone (deleted or moved outside the program) stays listed by
// its profile: the page marks it, so that the user sees why it shows no words.
void MarkMissingUserDictionaries(xmlDoc* doc) {
  for (xmlNode* node : Xml::SelectNodes(
           doc, nullptr,
           "/description/resource[@type='user' and not(@default) and not(@unavailable)]")) {
    std::u16string location;
    if (!Xml::GetAttribute(node, "name", &location) || location.empty()) continue;
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::path(Ondrix::Utf16ToUtf8(location)), error))
      Xml::SetAttribute(node, "missing", u"1");
  }
}

}  // namespace

int BuildGeneralSettingsXml(std::u16string_view page, std::u16string* out,
                            const ResourceFacility& resources) {
  if (page == u"main") {
    *out = GeneralSettingsXml(ReadGeneralSettings());
    return kOk;
  }
  CTranslationEngine* engine = theTranslationEngine.get();
  if (!engine || engine->GetProfileDescription(page, out) != kEngineOk) return kOk;  // logged
  const size_t end = out->find(u"</description>");
  if (end == std::u16string::npos) return kOk;
  std::u16string texts;  // empty when there is no resource
  resources.LoadTextResource("XML", kProfileSettingsXml, &texts);
  out->insert(end, texts);
  return kOk;
}

int32_t FindProfileIndex(const std::vector<ProfileRecord>& profiles, std::u16string_view name) {
  for (size_t i = 0; i < profiles.size(); ++i)
    if (profiles[i].id == name) return static_cast<int32_t>(i);
  return -1;
}

Xml::DocPtr BuildSettingsDocument(const std::vector<std::u16string>& segments) {
  CAppState* state = TheAppState();
  if (!state || segments.empty()) return nullptr;
  const bool general = segments[0] == u"general";
  if (!general && segments[0] != u"dict") return nullptr;

  std::u16string xml;
  ProfileRecord profile;
  if (general) {
    xml = state->GetGeneralSettingsXml();
  } else {
    const std::vector<ProfileRecord> profiles = theProfileList.Snapshot();
    if (profiles.empty()) return nullptr;
    int32_t index = FindProfileIndex(profiles, segments.size() > 1 ? segments[1] : u"");
    if (index < 0 || index > kMaxProfileIndex) index = 0;
    profile = profiles[static_cast<size_t>(index)];
    BuildGeneralSettingsXml(profile.id, &xml);
  }

  Xml::DocPtr doc = Xml::ParseXml(xml, nullptr);
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!root) return nullptr;
  const std::u16string uiLanguage = Decimal(Shell()->UiLanguage());
  SetPageAttributes(root, *state, uiLanguage);
  if (!general) {
    MarkMissingUserDictionaries(doc.get());
    Xml::SetAttribute(root, "uilang", uiLanguage);
    Xml::SetAttribute(root, "lang_from", profile.source);
    Xml::SetAttribute(root, "lang_to", profile.target);
    Xml::SetAttribute(root, "title", profile.title);
  }
  return doc;
}

int SettingsHtml(const std::vector<std::u16string>& segments) {
  CTranslationEngine* engine = theTranslationEngine.get();
  if (!engine) return kFailed;
  const Xml::DocPtr doc = BuildSettingsDocument(segments);
  if (!doc) return kFailed;
  if (!engine->OptionsTemplate() && engine->LoadOptionsXsl() != kEngineOk) return kFailed;
  std::u16string html;
  std::string error;
  if (!Xml::Transform(*engine->OptionsTemplate(), doc.get(), {}, &html, &error)) return kFailed;
  Shell()->DeliverSettingsHtml(segments[0], std::move(html));
  return kOk;
}

int ChangeDictionaryState(CTranslationEngine& engine, std::u16string_view dicId, bool enabled,
                          std::u16string_view profileId) {
  const int32_t state = enabled ? 1 : 0;
  if (profileId.empty()) return engine.SetDictionaryState(dicId, state);
  for (const auto& translator : engine.Translators())
    if (translator->Id() == profileId) return translator->SetDictionaryState(dicId, state);
  return kEngineFailed;
}

void FillSettingsSlots(CommandHandlers& handlers) {
  handlers[static_cast<size_t>(Command::SettingsHtml)] =
      [](CCommandProcessor&, const CommandArgs& args) { return SettingsHtml(args.segments); };
}

}  // namespace Lexiscope
