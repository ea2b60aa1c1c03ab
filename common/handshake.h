// The reader handshake between an object that serves dictionary data and its caller: the
// object's side (its key and enabled flag) and the caller's side, shared by the readers, the
// profile manager and the browser.
#pragma once

#include <string>
#include <string_view>

#include "common/interfaces.h"

namespace Ondrix {

// The answer to key: MD5HexOfString of key followed by the HandshakeSuffix setting, 30
// lower-case hex digits. False, with *answer untouched, when the setting is missing or empty.
bool HandshakeAnswer(std::u16string_view key, std::u16string* answer);

// The object's side: a key made from a new GUID at construction and never changed, and the
// enabled flag that the first correct answer sets for good.
class ReaderHandshake {
 public:
  ReaderHandshake();

  const std::u16string& Key() const { return key_; }
  bool Enabled() const { return enabled_; }

  // IDictionaryReader2::GetSecurityKey: a new BSTR holding the key.
  HRESULT GetSecurityKey(BSTR* key) const noexcept;
  // IDictionaryReader2::Enable: *success is VARIANT_TRUE when answer, up to its first U+0000,
  // equals the expected answer code unit for code unit. A wrong answer never clears the flag.
  // S_OK whatever the answer.
  HRESULT Enable(BSTR answer, VARIANT_BOOL* success) noexcept;

 private:
  std::u16string key_;
  bool enabled_ = false;
};

// The caller's side: asks the object for its key and answers it. True when the object
// accepts: its key is null or empty (no answer needed), or Enable succeeds with VARIANT_TRUE.
// False when GetSecurityKey fails or the suffix setting is missing.
bool PassHandshake(IDictionaryReader2* object) noexcept;

}  // namespace Ondrix
