// The program's engine for the engine thread: the translation engine and its profile
// records, and the command slots this layer fills itself.
#pragma once

#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_thread.h"

namespace Lexiscope {

// Creates theTranslationEngine, initialises it, publishes one profile record per translator
// into theProfileList (sorted by usage, highest first) and destroys it, on the engine thread.
class TranslationEngineFactory : public EngineFactory {
 public:
  void Create() override;
  int Init() override;
  void PublishProfiles() override;
  void Destroy() override;
};

// The slots that reach the translation engine ("appendTranslationDirection",
// "changedictionarystate", "settingshtml") filled in handlers; the others are left as they are.
void FillEngineSlots(CommandHandlers& handlers);

}  // namespace Lexiscope
