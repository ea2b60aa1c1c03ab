#include "lexiscope/engine/engine_startup.h"

#include <memory>

#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/settings_page.h"
#include "lexiscope/engine/translation_engine.h"

namespace Lexiscope {
namespace {

constexpr int kFailed = 31;

CTranslationEngine* RequireEngine() {
  if (!theTranslationEngine) ReportErrorEvent(u"No current translator");
  return theTranslationEngine.get();
}

}  // namespace

void TranslationEngineFactory::Create() {
  AssertEngineThread();
  theTranslationEngine = std::make_unique<CTranslationEngine>();
}

int TranslationEngineFactory::Init() { return theTranslationEngine->Init(); }

void TranslationEngineFactory::PublishProfiles() {
  for (const auto& translator : theTranslationEngine->Translators()) {
    ProfileRecord record;
    record.translator = translator.get();
    record.id = translator->Id();
    record.lowerTitle = translator->LowerTitle();
    record.title = translator->Title();
    record.usageCount = translator->UsageCount();
    record.source = translator->Source();
    record.target = translator->Target();
    record.alphabet = translator->Alphabet();
    theProfileList.Append(std::move(record));
  }
  theProfileList.SortByUsage();
}

void TranslationEngineFactory::Destroy() {
  AssertEngineThread();
  theTranslationEngine.reset();
}

void FillEngineSlots(CommandHandlers& handlers) {
  handlers[static_cast<size_t>(Command::AppendTranslationDirection)] = [](CCommandProcessor&,
                                                                          const CommandArgs& args) {
    CTranslationEngine* engine = RequireEngine();
    if (!engine) return kFailed;
    const auto& s = args.segments;
    return engine->AppendTranslationDirection(s[0], s[1], s[2], s[3], s[4]);
  };
  handlers[static_cast<size_t>(Command::ChangeDictionaryState)] = [](CCommandProcessor&,
                                                                     const CommandArgs& args) {
    CTranslationEngine* engine = RequireEngine();
    if (!engine) return kFailed;
    const auto& s = args.segments;
    return ChangeDictionaryState(*engine, s[0], args.flag, s.size() > 2 ? s[2] : u"");
  };
  FillSettingsSlots(handlers);
}

}  // namespace Lexiscope
