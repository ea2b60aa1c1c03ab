// The main dictionary reader through COM on a 100k-title synthetic set: a Lookup hit and a
// three-item Search, each paying the per-call open and header reads (the file key is read and
// keyed once, by Init); beside them, those costs measured alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "common/handshake.h"
#include "common/interfaces.h"
#include "common/secrets.h"
#include "platform/com_ptr.h"
#include "platform/dynlib.h"
#include "platform/locale.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "tools/oxdic-build/dictionary_source.h"
#include "tools/oxdic-build/file_set_writer.h"
#include "wordhold/dictionary/blowfish.h"
#include "wordhold/dictionary/dictionary.h"

namespace {

using namespace Ondrix;

constexpr uint32_t kTitles = 100000;
constexpr uint64_t kSeed = 1;
constexpr LCID kLatvian = 1062;
constexpr char16_t kSuffix[] = u"3C0B5E7A-1D24-4F86-9B3E-A27C5D10E4F9";

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "main reader bench: %s\n", what);
  std::abort();
}

// An isolated registry with the keys, Wordhold registered, a synthetic set and one reader
// that has passed the handshake and is bound to the set. Removed at exit.
struct Setup {
  Setup() {
    char folder[] = "/tmp/bench-main-reader-XXXXXX";
    if (mkdtemp(folder) == nullptr) Fail("no temporary folder");
    this->folder = folder;
    setenv("ONDRIX_REGISTRY_DIR", folder, 1);
    RegistryCloseStores();

    std::random_device device;
    for (int i = 0; i < 16; ++i) key.push_back(static_cast<uint8_t>(device()));
    RegKey keys;
    if (RegKey::Create(RegRoot::CurrentUser, kSecretsKey, &keys) != ERROR_SUCCESS ||
        keys.SetString(kHandshakeSuffix, kSuffix) != ERROR_SUCCESS ||
        keys.SetValue(kDictionaryFileKey, REG_BINARY, key.data(), key.size()) != ERROR_SUCCESS)
      Fail("cannot write the keys");

    const auto source = OxdicBuild::MakeSyntheticSource(kTitles, kSeed, kLatvian);
    OxdicBuild::FileSetBytes bytes;
    std::string error;
    base = this->folder + "/synthetic";
    if (!OxdicBuild::BuildFileSet(source, key, 0, &bytes, &error) ||
        !OxdicBuild::WriteFileSet(bytes, base, &error))
      Fail("cannot build the synthetic set");
    hitWord = source.forward[kTitles / 2].title;
    query = u"3";
    for (uint32_t at : {kTitles / 4, kTitles / 2, 3 * kTitles / 4}) {
      query += u'\t';
      query += source.forward[at].title;
    }

    library = SharedLibrary::Load((ProgramFolder() / "libwordhold.so").string(), &error);
    auto* registerServer =
        reinterpret_cast<HRESULT (*)()>(library.Symbol("DllRegisterServer", &error));
    if (!registerServer || registerServer() != S_OK) Fail("cannot register libwordhold.so");

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    VARIANT_BOOL bound = VARIANT_FALSE;
    if (CoCreateInstance(CLSID_OXDictionaryDataHandlerMain, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IDictionaryReader2, reader.PutVoid()) != S_OK ||
        !PassHandshake(reader.Get()) ||
        reader->Init(BStr(Utf8ToUtf16(base)).Get(), &bound) != S_OK || bound != VARIANT_TRUE)
      Fail("cannot bind the reader");
  }
  ~Setup() {
    reader.Reset();
    RegistryCloseStores();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::string folder;
  std::string base;
  std::vector<uint8_t> key;
  std::u16string hitWord;
  std::u16string query;
  SharedLibrary library;
  ComPtr<IDictionaryReader2> reader;
};

Setup& The() {
  static Setup setup;
  return setup;
}

void BM_MainReaderLookupHit(benchmark::State& state) {
  const BStr word(The().hitWord);
  size_t length = 0;
  for (auto _ : state) {
    BStr result;
    if (The().reader->Lookup(word.Get(), result.Put()) != S_OK) {
      state.SkipWithError("Lookup failed");
      return;
    }
    length = result.Length();
  }
  state.counters["reply_units"] = static_cast<double>(length);
}
BENCHMARK(BM_MainReaderLookupHit)->Unit(benchmark::kMicrosecond);

void BM_MainReaderSearchThreeItems(benchmark::State& state) {
  const BStr query(The().query);
  size_t length = 0;
  for (auto _ : state) {
    BStr result;
    if (The().reader->Search(query.Get(), 20, result.Put()) != S_OK) {
      state.SkipWithError("Search failed");
      return;
    }
    length = result.Length();
  }
  state.counters["reply_units"] = static_cast<double>(length);
}
BENCHMARK(BM_MainReaderSearchThreeItems)->Unit(benchmark::kMicrosecond);

// The costs of Init, paid once per reader.
void BM_ReadFileKeySetting(benchmark::State& state) {
  The();
  std::vector<uint8_t> key;
  for (auto _ : state) {
    if (!ReadSecretBytes(kDictionaryFileKey, &key)) state.SkipWithError("no key");
    benchmark::DoNotOptimize(key.data());
  }
}
BENCHMARK(BM_ReadFileKeySetting)->Unit(benchmark::kMicrosecond);

void BM_KeySchedule(benchmark::State& state) {
  BlowfishContext context;
  for (auto _ : state) {
    BlowfishInit(&context, The().key.data(), The().key.size());
    benchmark::DoNotOptimize(&context);
  }
}
BENCHMARK(BM_KeySchedule)->Unit(benchmark::kMicrosecond);

// The fixed cost inside every call above.
void BM_OpenSetAndReadHeaders(benchmark::State& state) {
  const auto cipher = MakeFileCipher(The().key);
  for (auto _ : state) {
    Dictionary dictionary(cipher);
    if (!dictionary.Open(The().base)) state.SkipWithError("cannot open");
  }
}
BENCHMARK(BM_OpenSetAndReadHeaders)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
