// The exported functions: argument checks, the engine table and the host records. Nothing
// escapes: every export turns a failure into its own code.
#include "grammar/engine/exports.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "grammar/engine/error_buffer.h"
#include "grammar/engine/gram_engine.h"
#include "grammar/engine/host_records.h"
#include "grammar/engine/result_block.h"

namespace Ondrix::Grammar {

namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kFailed = 6;
constexpr int32_t kNoSuchError = 13;
constexpr int32_t kOptionsDialogResult = 15;
constexpr int32_t kRuleNotIgnored = 16;
constexpr int32_t kStatsResult = 20;

constexpr uint16_t kVersionInfo[Host::kVersionWords] = {512, 71, 24, 8192, 1792};
constexpr char kCheckerName[] = "Main";
constexpr uint16_t kLanguageId = 1063;
// Engine ids are u16 and 0 means none.
constexpr size_t kMaxEngines = 65535;
// A rule-file path must end within this many bytes.
constexpr size_t kMaxPathBytes = 4096;

// Engine id - 1 → engine; a terminated engine leaves its slot empty for good. Destroying the
// table destroys every engine still in it when the library is unloaded.
struct EngineTable {
  std::vector<std::unique_ptr<CGramEngine>> slots;
  ~EngineTable() { DestroyAllEngines(); }
  void DestroyAllEngines() {
    for (auto& engine : slots) engine.reset();
    slots.clear();
  }
};

EngineTable& Engines() {
  static EngineTable table;
  return table;
}

CGramEngine* FindEngine(uint16_t id) {
  auto& slots = Engines().slots;
  if (id == 0 || id > slots.size()) return nullptr;
  return slots[id - 1].get();
}

// The error at index of the block's result; null when there is none.
const CError* FindError(void* block, uint16_t index) {
  const CSentenceResult* result = CResultBlock(block).Held();
  if (!result || index >= result->Errors().size()) return nullptr;
  return result->Errors()[index].get();
}

template <typename Body>
int32_t Guarded(int32_t failure, Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

}  // namespace

}  // namespace Ondrix::Grammar

using namespace Ondrix::Grammar;

int32_t GramVersion(void* versionInfo) {
  if (!versionInfo) return kFailed;
  for (size_t i = 0; i < Host::kVersionWords; ++i) {
    Host::WriteAt<uint16_t>(versionInfo, i * sizeof(uint16_t), kVersionInfo[i]);
  }
  return kOk;
}

int32_t GramInit(uint16_t* id, void*, void* initInfo) {
  return Guarded(kFailed, [&]() -> int32_t {
    if (!id) return kFailed;
    *id = 0;
    if (!initInfo) return kFailed;
    void* name = Host::ReadAt<void*>(initInfo, Host::kInitNameBuffer);
    auto& slots = Engines().slots;
    if (!name || slots.size() >= kMaxEngines) return kFailed;
    slots.reserve(slots.size() + 1);
    slots.push_back(std::make_unique<CGramEngine>());
    Host::WriteAt<uint32_t>(initInfo, Host::kInitFlag, 1);
    static_assert(sizeof kCheckerName <= Host::kInitNameBufferSize);
    std::memcpy(name, kCheckerName, sizeof kCheckerName);
    *id = static_cast<uint16_t>(slots.size());
    return kOk;
  });
}

int32_t GramTerminate(uint16_t id) {
  return Guarded(kOk, [&]() -> int32_t {
    if (FindEngine(id)) Engines().slots[id - 1].reset();
    return kOk;
  });
}

int32_t GramCheck(uint16_t id, uint16_t mode, void*, const void* input, void* block) {
  CGramEngine* engine = FindEngine(id);
  if (!engine || !input || !block) return kFailed;
  CheckInput range;
  range.end = Host::ReadAt<uint16_t>(input, Host::kInputEnd);
  range.start = Host::ReadAt<uint16_t>(input, Host::kInputStart);
  range.text = Host::ReadAt<const char*>(input, Host::kInputText);
  // An empty range reads no byte, so it needs no text.
  if (range.end < range.start || (!range.text && range.end != range.start)) return kFailed;
  CResultBlock resultBlock(block);
  try {
    return engine->Check(mode, range, resultBlock);
  } catch (...) {
    resultBlock.Free();
    return kFailed;
  }
}

int32_t GramFreeGrb(void*, void* block) {
  if (!block) return kFailed;
  CResultBlock resultBlock(block);
  if (!resultBlock.PointerIsKnown()) return kFailed;
  resultBlock.Free();
  return kOk;
}

int32_t GramGetError(void*, void*, void* block, uint16_t index, void* buffer) {
  return Guarded(kNoSuchError, [&]() -> int32_t {
    if (!block || !buffer) return kNoSuchError;
    const CError* error = FindError(block, index);
    if (!error) return kNoSuchError;
    FillErrorBuffer(*error, CResultBlock(block).Word(Host::kBlockStart), buffer);
    return kOk;
  });
}

int32_t GramIgnoreRule(uint16_t id, void* block, uint16_t index, uint8_t* ruleByte) {
  return Guarded(kFailed, [&]() -> int32_t {
    CGramEngine* engine = FindEngine(id);
    if (!engine || !block || !ruleByte) return kFailed;
    if (const CError* error = FindError(block, index)) {
      engine->IgnoredCodes().insert(error->Code());
      *ruleByte = static_cast<uint8_t>(error->Code() & 0xFF);
    }
    return kOk;
  });
}

int32_t GramOpenMdt(uint16_t id, const char* path, uint16_t* language) {
  return Guarded(kFailed, [&]() -> int32_t {
    if (!language) return kFailed;
    *language = kLanguageId;
    CGramEngine* engine = FindEngine(id);
    if (!engine || !path || strnlen(path, kMaxPathBytes) == kMaxPathBytes) return kFailed;
    return engine->OpenRules(path);
  });
}

int32_t GramIsRuleIgnored(uint16_t id, void* block, uint16_t index) {
  return Guarded(kFailed, [&]() -> int32_t {
    CGramEngine* engine = FindEngine(id);
    if (!engine || !block) return kFailed;
    const CError* error = FindError(block, index);
    if (!error || engine->IgnoredCodes().count(error->Code()) != 0) return kOk;
    return kRuleNotIgnored;
  });
}

int32_t GramSaveRule(void*, void* block, uint16_t index) {
  if (!block) return kNoSuchError;
  const CResultBlock resultBlock(block);
  if (!resultBlock.PointerIsKnown()) return kNoSuchError;
  return index < resultBlock.Word(Host::kBlockErrorCount) ? kOk : kNoSuchError;
}

int32_t GramStats(void*, void*, uint16_t* count) {
  if (count) *count = 0;
  return kStatsResult;
}

int32_t GramResetRule(uint16_t id, int8_t ruleByte) {
  CGramEngine* engine = FindEngine(id);
  if (!engine) return kFailed;
  // Codes are full 32-bit values; the host only knows their low byte, so that is what counts.
  std::erase_if(engine->IgnoredCodes(), [&](uint32_t code) {
    return static_cast<uint8_t>(code & 0xFF) == static_cast<uint8_t>(ruleByte);
  });
  return kOk;
}

int32_t GramOptionsDlg(void) { return kOptionsDialogResult; }

int32_t GramExplainDlg(void) { return kOk; }
int32_t GramUseOptions(void) { return kOk; }
int32_t GramWriteOptions(void) { return kOk; }
int32_t GramResetOptions(void) { return kOk; }
int32_t GramInitStats(void) { return kOk; }
int32_t GramAddStats(void) { return kOk; }
int32_t GramStatsDlg(void) { return kOk; }
int32_t GramCloseMdt(void) { return kOk; }
int32_t GramOpenUdr(void) { return kOk; }
int32_t GramCloseUdr(void) { return kOk; }
