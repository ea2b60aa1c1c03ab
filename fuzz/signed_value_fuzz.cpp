// Stored bytes of a signed setting through ReadRegistryString and the digest check: any type
// and bytes give either nothing or data that the digest of the salted data signs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/md5.h"
#include "lexiscope/engine/registry_settings.h"
#include "platform/registry.h"
#include "platform/testing/scratch.h"

namespace {

constexpr char16_t kSalt[] = u"fuzzsalt";

// Answers every query with the bytes of this run.
class BytesStore : public Lexiscope::SettingsStore {
 public:
  DWORD type = Ondrix::REG_SZ;
  std::vector<uint8_t> bytes;
  bool Query(Ondrix::RegRoot, std::u16string_view, std::u16string_view, DWORD* outType,
             std::vector<uint8_t>* data) override {
    *outType = type;
    *data = bytes;
    return true;
  }
  bool WriteString(std::u16string_view, std::u16string_view, std::u16string_view) override {
    return false;
  }
  bool WriteDword(std::u16string_view, std::u16string_view, DWORD) override { return false; }
};

BytesStore& Store() {
  // The salt lives in a scratch registry of its own for the whole run.
  static Ondrix::Testing::ScopedRegistry registry("ondrix-fuzz");
  static BytesStore store;
  static bool ready = [] {
    Ondrix::RegKey key;
    Ondrix::RegKey::Create(Ondrix::RegRoot::CurrentUser, u"Software\\Ondrix\\Keys", &key);
    key.SetString(u"SignedValueSalt", kSalt);
    Lexiscope::SetSettingsStore(&store);
    return true;
  }();
  (void)ready;
  return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BytesStore& store = Store();
  store.type = size > 0 ? data[0] % 5 : Ondrix::REG_SZ;
  store.bytes.assign(data + (size > 0 ? 1 : 0), data + size);

  std::u16string text = u"unchanged";
  const int result =
      Lexiscope::ReadRegistryString(Ondrix::RegRoot::CurrentUser, u"k", u"Report", &text);
  if (result != Lexiscope::kRegistryOk && text != u"unchanged") std::abort();
  if (result == Lexiscope::kRegistryOk && !store.bytes.empty() &&
      text.size() > store.bytes.size() / 2)
    std::abort();

  const std::u16string signedData = Lexiscope::ReadSignedRegistryString(u"Report");
  if (!signedData.empty()) {
    std::u16string digest;
    Ondrix::MD5HexOfString(signedData + kSalt, &digest);
    if (text != signedData + u"|" + digest) std::abort();
  }
  return 0;
}
