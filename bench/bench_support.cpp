// The benchmarks' shared setup.
#include "bench/bench_support.h"

#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "common/guids.h"
#include "common/secrets.h"
#include "platform/com.h"
#include "platform/paths.h"
#include "tools/oxdic-build/file_set_writer.h"
#include "vocatree/dictionary_registry.h"

namespace Ondrix::Bench {

namespace fs = std::filesystem;

namespace {
constexpr size_t kFileKeyBytes = 16;
}  // namespace

void Fail(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
  std::abort();
}

std::vector<uint8_t> RandomFileKey() {
  std::random_device device;
  std::vector<uint8_t> key;
  for (size_t i = 0; i < kFileKeyBytes; ++i) key.push_back(static_cast<uint8_t>(device()));
  return key;
}

std::vector<uint8_t> WriteRandomFileKey(std::initializer_list<SecretText> texts) {
  const std::vector<uint8_t> key = RandomFileKey();
  RegKey keys;
  if (RegKey::Create(RegRoot::CurrentUser, kSecretsKey, &keys) != ERROR_SUCCESS ||
      keys.SetValue(kDictionaryFileKey, REG_BINARY, key.data(), key.size()) != ERROR_SUCCESS)
    Fail("cannot write the keys");
  for (const auto& [name, text] : texts) {
    if (keys.SetString(name, text) != ERROR_SUCCESS) Fail("cannot write the keys");
  }
  return key;
}

SharedLibrary RegisterServer(const fs::path& fullPath) {
  std::string error;
  SharedLibrary library = SharedLibrary::Load(fullPath.string(), &error);
  auto* registerServer =
      reinterpret_cast<HRESULT (*)()>(library.Symbol("DllRegisterServer", &error));
  if (!registerServer || registerServer() != S_OK)
    Fail("cannot register " + fullPath.string() + ": " + error);
  return library;
}

SharedLibrary RegisterBuiltServer(std::string_view fileName) {
  return RegisterServer(ProgramFolder() / fileName);
}

fs::path CopyBuiltLibrary(std::string_view fileName, const fs::path& folder) {
  const fs::path copy = folder / fileName;
  std::error_code copied;
  fs::copy_file(ProgramFolder() / fileName, copy, fs::copy_options::overwrite_existing, copied);
  if (copied) Fail(std::string(fileName) + " is not beside the benchmark");
  return copy;
}

void WriteDictionarySet(const OxdicBuild::DictionarySource& source,
                        const std::vector<uint8_t>& fileKey, const std::string& base) {
  OxdicBuild::FileSetBytes bytes;
  std::string error;
  if (!OxdicBuild::BuildFileSet(source, fileKey, 0, &bytes, &error) ||
      !OxdicBuild::WriteFileSet(bytes, base, &error))
    Fail("cannot build the dictionary set " + base + ": " + error);
}

RegKey CreateProfile(std::u16string_view name, LCID from, LCID to) {
  RegKey profile;
  if (RegKey::Create(RegRoot::LocalMachine,
                     std::u16string(kDictionariesRoot) + u"\\" + std::u16string(name),
                     &profile) != ERROR_SUCCESS ||
      profile.SetDword(u"FromLanguage", from) != ERROR_SUCCESS ||
      profile.SetDword(u"ToLanguage", to) != ERROR_SUCCESS)
    Fail("cannot write a profile");
  return profile;
}

void AddDictionary(RegKey& profile, const std::u16string& id, const std::u16string& url,
                   const char16_t* handler) {
  RegKey key;
  if (profile.CreateSub(id, &key) != ERROR_SUCCESS || key.SetString(u"URL", url) != ERROR_SUCCESS ||
      key.SetString(u"HandlerGUID", handler) != ERROR_SUCCESS ||
      key.SetDword(u"Enabled", 1) != ERROR_SUCCESS)
    Fail("cannot write a dictionary key");
}

std::string WriteUserCsv(const fs::path& folder, uint32_t lines) {
  const std::string csv = (folder / "mine.csv").string();
  std::ofstream out(csv, std::ios::binary);
  out << "\xEF\xBB\xBFword;translation;comment\r\n";
  for (uint32_t i = 0; i < lines; ++i) out << "vārds" << i << ";word " << i << ";\r\n";
  out.close();
  std::ofstream(folder / "mine.xml", std::ios::binary)
      << "<resource id=\"mine\" lang_from=\"1062\" lang_to=\"1033\" type=\"user\" "
         "name=\"mine\"><title>mine</title></resource>";
  if (!out) Fail("cannot write " + csv);
  return csv;
}

ComPtr<IMorphology> CreateReadyMorphology(LONG lang) {
  ComPtr<IMorphology> morphology;
  CLSID clsid{};
  VARIANT_BOOL ready = 0;
  if (FAILED(CLSIDFromProgID(u"Flexana.Morphology", &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IMorphology,
                              morphology.PutVoid())) ||
      FAILED(morphology->Init(lang, &ready)) || ready != 1) {
    return {};
  }
  return morphology;
}

}  // namespace Ondrix::Bench
