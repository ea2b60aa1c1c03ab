// The engine side of the settings page: the settings documents of the "main" page and of a
// profile, and the commands that turn them into the page's HTML with the options stylesheet
// and hand it to the shell. Engine thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/engine/xml/dom.h"

namespace Lexiscope {

class CTranslationEngine;

// The texts that go before the first "</description>" of a profile's settings document.
inline constexpr uint32_t kProfileSettingsXml = 349;

// "main": the general settings document from the registry values (user first, each with its
// default). Any other page is a profile id: that profile's description with resource 349
// inserted before its first "</description>"; an unknown id is logged and leaves *out as it
// is. Always 0.
int BuildGeneralSettingsXml(std::u16string_view page, std::u16string* out,
                            const ResourceFacility& resources = ResourceFacility::Instance());

// The position of the first record whose id is exactly name, -1 when there is none.
int32_t FindProfileIndex(const std::vector<ProfileRecord>& profiles, std::u16string_view name);

// The settings document of segments "general" or "dict", "<profile>" with the page's
// attributes on its root; null when there is none to show (no state, no profiles, a document
// that does not parse).
Xml::DocPtr BuildSettingsDocument(const std::vector<std::u16string>& segments);

// "settingshtml/general/" and "settingshtml/dict/<profile>/": builds the document, transforms
// it with the options stylesheet and delivers the HTML to the shell. A document that does not
// parse or a failed transform delivers nothing.
int SettingsHtml(const std::vector<std::u16string>& segments);

// Sets a dictionary's state on the first translator with profileId, or on the current one
// when profileId is empty. An unknown profile gives 31.
int ChangeDictionaryState(CTranslationEngine& engine, std::u16string_view dicId, bool enabled,
                          std::u16string_view profileId);

// Fills the "settingshtml" and "changedictionarystate" slots.
void FillSettingsSlots(CommandHandlers& handlers);

}  // namespace Lexiscope
