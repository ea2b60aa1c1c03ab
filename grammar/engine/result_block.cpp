#include "grammar/engine/result_block.h"

#include <unordered_set>

#include "grammar/engine/host_records.h"

namespace Ondrix::Grammar {

namespace {

// The library takes no locks: the host makes one call at a time.
std::unordered_set<const void*>& LiveResults() {
  static std::unordered_set<const void*> results;
  return results;
}

}  // namespace

void* CResultBlock::RawPointer() const { return Host::ReadAt<void*>(memory_, Host::kBlockResult); }

CSentenceResult* CResultBlock::Held() const {
  void* raw = RawPointer();
  if (!raw || LiveResults().count(raw) == 0) return nullptr;
  return static_cast<CSentenceResult*>(raw);
}

bool CResultBlock::PointerIsKnown() const {
  void* raw = RawPointer();
  return !raw || LiveResults().count(raw) != 0;
}

void CResultBlock::Free() {
  if (CSentenceResult* held = Held()) {
    LiveResults().erase(held);
    delete held;
  }
  Host::WriteAt<void*>(memory_, Host::kBlockResult, nullptr);
}

CSentenceResult* CResultBlock::Install(std::unique_ptr<CSentenceResult> result) {
  Free();
  LiveResults().insert(result.get());
  CSentenceResult* raw = result.release();
  Host::WriteAt<void*>(memory_, Host::kBlockResult, raw);
  return raw;
}

uint16_t CResultBlock::Word(size_t offset) const { return Host::ReadAt<uint16_t>(memory_, offset); }

void CResultBlock::SetWord(size_t offset, uint16_t value) {
  Host::WriteAt<uint16_t>(memory_, offset, value);
}

size_t LiveResultCount() { return LiveResults().size(); }

}  // namespace Ondrix::Grammar
