#include "lexiscope/engine/mt_commands.h"

#include <json/json.h>

#include <memory>
#include <utility>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/engine_thread.h"
#include "lexiscope/engine/http_get.h"
#include "lexiscope/engine/lookup_commands.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/engine/speech_commands.h"
#include "lexiscope/engine/translation_engine.h"
#include "lexiscope/engine/url_decode.h"
#include "lexiscope/vocabulary/url_segment.h"
#include "platform/locale.h"

namespace Lexiscope {

std::atomic<bool> theSpeakerPassDone{false};

namespace {

constexpr int kOk = 0;
constexpr int32_t kMaxMTWords = 10;
constexpr int32_t kMinMTWords = 3;
constexpr LPARAM kTextTab = 1;
constexpr long kHttpOk = 200;

void Post(UINT message, LPARAM lParam = 0) { Shell()->Post(message, nullptr, lParam); }

// The systems request while it lives: counted among the outstanding requests from the start
// of its transfer until it is gone, and cancelled by the engine thread's shutdown.
class SystemsRequest : public std::enable_shared_from_this<SystemsRequest> {
 public:
  explicit SystemsRequest(EngineLoop& loop) : loop_(loop) {}
  ~SystemsRequest() {
    if (cancelId_) UnregisterRequestCancel(cancelId_);
    if (counted_) theOutstandingRequests.fetch_sub(1);
  }

  // False when the transfer could not start; nothing is counted then.
  bool Send(const std::string& url) {
    std::shared_ptr<HttpGet> get =
        HttpGet::Start(url, [self = shared_from_this()](HttpResponse response) {
          self->Completed(std::move(response));
        });
    if (!get) return false;
    theOutstandingRequests.fetch_add(1);
    counted_ = true;
    cancelId_ = RegisterRequestCancel([weakGet = std::weak_ptr<HttpGet>(get)] {
      if (auto running = weakGet.lock()) running->Cancel();
    });
    return true;
  }

 private:
  // On the helper thread: only an answer with status 200 reaches the engine thread.
  void Completed(HttpResponse response) {
    if (!response.completed || response.status != kHttpOk) return;
    loop_.Post([self = shared_from_this(), body = std::move(response.body)] {
      OnMTSystemsReceived(body);
    });
  }

  EngineLoop& loop_;
  bool counted_ = false;
  uint64_t cancelId_ = 0;
};

// A member as text: strings as they stand, numbers in their JSON form, anything else empty.
std::string MemberText(const Json::Value& element, const char* name) {
  const Json::Value& value = element[name];
  if (value.isString() || value.isNumeric()) return value.asString();
  return {};
}

std::vector<std::u16string> ParseSystems(std::string_view body) {
  std::vector<std::u16string> systems;
  try {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    if (!reader->parse(body.data(), body.data() + body.size(), &root, nullptr)) return {};
    if (!root.isObject()) return {};
    const Json::Value& d = root["d"];
    if (!d.isObject()) return {};
    const Json::Value& list = d["systems"];
    if (!list.isArray() && !list.isObject()) return {};
    for (const Json::Value& element : list) {
      if (!element.isObject()) continue;
      systems.push_back(Ondrix::Utf8ToUtf16(MemberText(element, "sourceLang") + "-" +
                                            MemberText(element, "targetLang")));
    }
  } catch (...) {
    return {};
  }
  return systems;
}

// Gives the speaker state of every profile's source language to its translator, and the
// page the state of the last.
void SpeakerPass(CCommandProcessor& processor) {
  if (!theTranslationEngine) return;
  for (const auto& translator : theTranslationEngine->Translators()) {
    const int32_t lcid = ReadDecimal(translator->Source());
    if (lcid == 0) continue;
    bool hasVoice = false;
    const bool speaks =
        HasVoiceForLanguage(processor, static_cast<LCID>(lcid), &hasVoice) == kOk && hasVoice;
    if (speaks) translator->SetHasSpeaker(true);
    RunToggleSpeaker(speaks);
  }
}

int TranslateViaTextTranslator() {
  Post(WM_SWITCHTAB, kTextTab);
  Shell()->Post(WM_TRANSLATEVIATEXT, NewTextPayload(theLookupState.GetSelection()), 0);
  theLookupState.SetSelection(u"");
  return kOk;
}

}  // namespace

int32_t CountWords(std::u16string_view text) {
  if (text.empty()) return 0;
  int32_t words = 1;
  size_t at = text.find(u' ');
  while (at != std::u16string_view::npos) {
    const size_t next = text.find(u' ', at + 1);
    const size_t end = next == std::u16string_view::npos ? text.size() : next;
    if (end > at + 1) ++words;
    at = next;
  }
  return words;
}

void SetMTEnabled(bool enabled) {
  if (CAppState* state = TheAppState()) state->SetMTEnabled(enabled ? 1 : 0);
}

int ToggleMT(CCommandProcessor& processor) {
  CAppState* state = TheAppState();
  if (!state) return kOk;
  bool wasOn = false;
  {
    auto lock = state->LockSettings();
    wasOn = state->GetMTEnabled() != 0;
    state->SetMTEnabled(wasOn ? 0 : 1);
  }
  if (wasOn) {
    Post(WM_MTDISABLED);
  } else {
    Post(WM_MTENABLED);
    processor.QueueCommand(std::u16string(kCommandScheme) + u"translatetext/" +
                           PercentEncodeSegment(GetSelectedText()));
  }
  state->Save();
  return kOk;
}

int TranslateText(CCommandProcessor& processor, std::u16string_view text) {
  const int32_t words = CountWords(text);
  const bool candidate = processor.NotExactMatch() && !text.empty();
  switch (Shell()->ActiveViewKind()) {
    case kDefaultView: {
      const CAppState* state = TheAppState();
      if (state && state->IsMTEnabled() && candidate) {
        if (words > kMaxMTWords) {
          Post(WM_MTTOOMANYWORDS, kMaxMTWords);
        } else if (words < kMinMTWords) {
          Post(WM_MTRESULT, 0);
        } else {
          Post(WM_MTREQUEST);
        }
      } else {
        Post(WM_MTRESULT, 0);
      }
      break;
    }
    case kCompactView:
      if (candidate && words >= theLookupState.GetMinMTWordCount()) {
        Post(WM_MTSTART);
        Post(WM_MTREQUEST);
      } else {
        Post(WM_MTNOTAPPLICABLE);
      }
      break;
    default:
      Post(WM_MTREQUEST);
      break;
  }
  return kOk;
}

void StartSystemsRequest(EngineLoop& loop) {
  CAppState* state = TheAppState();
  if (!state) return;
  const std::string base = Ondrix::Utf16ToUtf8(state->GetMTServiceUrl());
  if (!IsAnswerableAddress(base)) return;
  const std::string url = base + Ondrix::Utf16ToUtf8(kSystemsRequestPath);
  auto request = std::make_shared<SystemsRequest>(loop);
  request->Send(url);
}

void OnMTSystemsReceived(std::string_view body) {
  std::vector<std::u16string> systems = ParseSystems(body);
  {
    std::lock_guard guard(theMTSystemsLock);
    theMTSystemsList = systems;
  }
  theMTSystemsKnown.store(true);
  Shell()->Post(WM_MTSYSTEMSREADY, NewListPayload(systems), 0);
}

int ProcessDelayed(CCommandProcessor& processor) {
  if (!theMTSystemsKnown.load()) StartSystemsRequest(processor.Loop());
  if (!theSpeakerPassDone.load()) {
    SpeakerPass(processor);
    theSpeakerPassDone.store(true);
  }
  return kOk;
}

void FillMachineTranslationSlots(CommandHandlers& handlers) {
  const auto slot = [&handlers](Command command) -> CommandSlot& {
    return handlers[static_cast<size_t>(command)];
  };
  slot(Command::ToggleMT) = [](CCommandProcessor& processor, const CommandArgs&) {
    return ToggleMT(processor);
  };
  slot(Command::EnableMT) = [](CCommandProcessor&, const CommandArgs&) {
    SetMTEnabled(true);
    return kOk;
  };
  slot(Command::DisableMT) = [](CCommandProcessor&, const CommandArgs&) {
    SetMTEnabled(false);
    return kOk;
  };
  slot(Command::TranslateText) = [](CCommandProcessor& processor, const CommandArgs& args) {
    return TranslateText(processor, UrlDecodeUtf8(args.text));
  };
  slot(Command::TranslateViaTextTranslator) = [](CCommandProcessor&, const CommandArgs&) {
    return TranslateViaTextTranslator();
  };
  slot(Command::ProcessDelayed) = [](CCommandProcessor& processor, const CommandArgs&) {
    return ProcessDelayed(processor);
  };
}

}  // namespace Lexiscope
