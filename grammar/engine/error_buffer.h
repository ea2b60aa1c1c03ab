// Turns one error into the host's error buffer: its message and suggestions as code page
// 1257 entries sharing one range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "grammar/engine/errors.h"
#include "grammar/engine/host_text.h"

namespace Ondrix::Grammar {

// Fills the 1788-byte buffer for the error of a sentence starting at sentenceStart in the
// paragraph. Every text is converted before the first byte is written; entries past the
// tenth are dropped; bytes the record leaves unwritten keep what the host put there.
void FillErrorBuffer(const CError& error, uint16_t sentenceStart, void* buffer);

}  // namespace Ondrix::Grammar
