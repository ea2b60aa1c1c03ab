// The speller check of the morphology server: whether the speller of Latvian or Lithuanian
// accepts a text that the engine did not know. Made and released within one call.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/speller/speller.h"
#include "platform/wintypes.h"

namespace Ondrix {

class CMorphSpellerSession;

class CMorphSpeller {
 public:
  // Finds the speller of the language at once; only 1062 and 1063 have one.
  explicit CMorphSpeller(LCID lcid);
  // A new, not yet open session owned by the caller; null without a speller.
  std::unique_ptr<CMorphSpellerSession> CreateSession() const;

 private:
  LCID lcid_;
  std::optional<SpellerFiles> files_;
};

class CMorphSpellerSession {
 public:
  CMorphSpellerSession(LCID lcid, SpellerFiles files);

  LCID Language() const { return lcid_; }

  // Opens the dictionary; a failure leaves the session closed, so that Check answers false.
  void Open();
  // False when the session is not open; true when nothing is left from start; otherwise true
  // only when every blank-separated word from start on spells.
  bool Check(std::u16string_view text, size_t start);
  void Close();

 private:
  LCID lcid_;
  SpellerFiles files_;
  std::unique_ptr<SpellerBackend> speller_;
};

}  // namespace Ondrix
