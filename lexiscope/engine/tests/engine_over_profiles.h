// The translation engine as start-up leaves it, over a profile list text: one translator per
// profile in theProfileList, and the processor's slots filled. For the command fixtures.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_startup.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/translation_engine.h"

namespace Lexiscope::Testing {

inline void InstallEngineOverProfiles(const char16_t* profiles, CCommandProcessor& processor) {
  theTranslationEngine = std::make_unique<CTranslationEngine>();
  theTranslationEngine->FillAlphabetMap();
  theTranslationEngine->SetProfileListText(profiles);
  ASSERT_EQ(theTranslationEngine->ParseProfiles(u"1033"), kEngineOk);
  for (const auto& translator : theTranslationEngine->Translators()) {
    ProfileRecord record;
    record.translator = translator.get();
    record.id = translator->Id();
    theProfileList.Append(std::move(record));
  }
  CommandHandlers handlers;
  FillEngineSlots(handlers);
  processor.SetHandlers(std::move(handlers));
}

}  // namespace Lexiscope::Testing
