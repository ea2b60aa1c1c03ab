#include "common/secrets.h"

#include "platform/registry.h"
#include "platform/registry_cache.h"

namespace Ondrix {

namespace {

// The machine's value wins; the user's is the fallback for per-user installs.
bool ReadSecret(std::u16string_view name, DWORD wantedType, std::vector<uint8_t>* data) {
  for (RegRoot root : {RegRoot::LocalMachine, RegRoot::CurrentUser}) {
    DWORD type = REG_NONE;
    // Cached: the handshake and the readers ask for these at every reader they make.
    if (CachedQueryValue(root, kSecretsKey, name, &type, data) != ERROR_SUCCESS) continue;
    return type == wantedType;
  }
  return false;
}

}  // namespace

bool ReadSecretText(std::u16string_view name, std::u16string* out) {
  std::vector<uint8_t> data;
  if (!ReadSecret(name, REG_SZ, &data) || data.size() % 2 != 0) return false;
  std::u16string text(data.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  *out = std::move(text);
  return true;
}

bool ReadSecretBytes(std::u16string_view name, std::vector<uint8_t>* out) {
  std::vector<uint8_t> data;
  if (!ReadSecret(name, REG_BINARY, &data)) return false;
  *out = std::move(data);
  return true;
}

}  // namespace Ondrix
