// The speller client of the profile manager: finds the speller of a language and runs one
// speller instance for word checks and suggestions.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/speller/speller.h"
#include "platform/wintypes.h"

class CSpellerSession;

// Finds the speller of one language id (only 1062 and 1063 have one).
class CSpellerLibrary {
 public:
  // Stores the language id and looks for its speller; success shows in CreateSession.
  void Load(LCID lcid);
  // A new, not yet open session owned by the caller, or null when no speller was found.
  std::unique_ptr<CSpellerSession> CreateSession() const;

 private:
  LCID lcid_ = 0;
  std::optional<Ondrix::SpellerFiles> files_;
};

// One speller instance. Used on its owner's thread only.
class CSpellerSession {
 public:
  CSpellerSession(LCID lcid, Ondrix::SpellerFiles files);

  LCID Language() const { return lcid_; }

  // Starts the speller; a failure leaves the session without an instance, so that Check and
  // Suggest answer false.
  void Open();
  // Whether the speller accepts word from position start on. An empty remainder is accepted
  // without asking the speller; without an instance the answer is false.
  bool Check(std::u16string_view word, size_t start);
  // Writes the suggestions for word into out (size units), each followed by TAB, then NUL;
  // only whole suggestions are written. True when all of them fitted, false when some were
  // left out or there is no instance. out starts empty whenever size > 0.
  bool Suggest(std::u16string_view word, char16_t* out, size_t size);
  // Ends the instance. The owner calls it before deleting the session.
  void Close();

 private:
  LCID lcid_;
  Ondrix::SpellerFiles files_;
  std::unique_ptr<Ondrix::SpellerBackend> speller_;
};
