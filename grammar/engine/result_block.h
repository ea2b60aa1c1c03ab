// The host's result block and the set of sentence results the library has handed out: a
// pointer the library did not hand out (or already freed) is never read or freed.
#pragma once

#include <cstdint>
#include <memory>

#include "grammar/engine/sentence_result.h"

namespace Ondrix::Grammar {

class CResultBlock {
 public:
  // memory: the host's 24-byte block.
  explicit CResultBlock(void* memory) : memory_(memory) {}

  // The block's result when the library handed it out and has not freed it; else null.
  CSentenceResult* Held() const;
  // True when the block's pointer is null or a result the library handed out.
  bool PointerIsKnown() const;
  // Deletes the held result, if any, and writes a null pointer.
  void Free();
  // Frees the held result and gives the block this one.
  CSentenceResult* Install(std::unique_ptr<CSentenceResult> result);

  uint16_t Word(size_t offset) const;
  void SetWord(size_t offset, uint16_t value);

 private:
  void* RawPointer() const;
  void* memory_;
};

// Number of results handed out and not yet freed (for tests).
size_t LiveResultCount();

}  // namespace Ondrix::Grammar
