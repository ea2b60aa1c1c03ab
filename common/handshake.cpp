#include "common/handshake.h"

#include <new>

#include "common/md5.h"
#include "common/secrets.h"
#include "platform/com_ptr.h"

namespace Ondrix {

bool HandshakeAnswer(std::u16string_view key, std::u16string* answer) {
  std::u16string text;
  if (!ReadSecretText(kHandshakeSuffix, &text) || text.empty()) return false;
  text.insert(0, key);
  return MD5HexOfString(text, answer);
}

ReaderHandshake::ReaderHandshake() : key_(NewGuidString()) {}

HRESULT ReaderHandshake::GetSecurityKey(BSTR* key) const noexcept {
  if (!key) return E_INVALIDARG;
  *key = AllocBstr(key_);
  return *key ? S_OK : E_OUTOFMEMORY;
}

HRESULT ReaderHandshake::Enable(BSTR answer, VARIANT_BOOL* success) noexcept {
  if (!success) return E_INVALIDARG;
  *success = VARIANT_FALSE;
  try {
    std::u16string expected;
    if (!HandshakeAnswer(key_, &expected) || BstrText(answer) != expected) return S_OK;
    enabled_ = true;
    *success = VARIANT_TRUE;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

bool PassHandshake(IDictionaryReader2* object) noexcept {
  if (!object) return false;
  try {
    BStr key;
    if (FAILED(object->GetSecurityKey(key.Put()))) return false;
    if (key.Empty()) return true;
    std::u16string answer;
    if (!HandshakeAnswer(key.View(), &answer)) return false;
    VARIANT_BOOL accepted = VARIANT_FALSE;
    const HRESULT hr = object->Enable(BStr(answer).Get(), &accepted);
    return SUCCEEDED(hr) && accepted == VARIANT_TRUE;
  } catch (...) {
    return false;
  }
}

}  // namespace Ondrix
