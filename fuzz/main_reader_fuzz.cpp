// The main reader over a dictionary file set built from any source text: its description
// values go into every entry it returns, and its searches merge the records of every item.
// Title lists, searches and lookups never crash; searches keep to their count and scores; the
// description and a lookup's entries are well-formed XML whatever the set holds (a broken entry
// is left out alone, a broken description replaced).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/handshake.h"
#include "common/secrets.h"
#include "fuzz/lexicon_fuzz_common.h"
#include "fuzz/registry_fuzz_common.h"
#include "fuzz/well_formed.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "tools/oxdic-build/dictionary_source.h"
#include "tools/oxdic-build/file_set_writer.h"
#include "wordhold/dictionary/dictionary.h"
#include "wordhold/readers.h"

using namespace Ondrix;

namespace {

const std::vector<uint8_t> kFileKey = {7, 1, 9, 3, 5};
constexpr std::u16string_view kSuffix = u"fuzz-suffix";
constexpr LONG kMaxHits = 5;
constexpr char16_t kMaxScore = 100;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSupport::UseScratchRegistry();
  RegKey keys;
  const std::u16string suffix(kSuffix);
  if (RegKey::Create(RegRoot::CurrentUser, kSecretsKey, &keys) != ERROR_SUCCESS ||
      keys.SetValue(kDictionaryFileKey, REG_BINARY, kFileKey.data(), kFileKey.size()) !=
          ERROR_SUCCESS ||
      keys.SetString(kHandshakeSuffix, suffix) != ERROR_SUCCESS)
    abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OxdicBuild::DictionarySource source;
  std::string error;
  // Unchecked entries and descriptions: sets from older builds reach the reader too.
  if (!OxdicBuild::ParseDictionarySource(
          std::string_view(reinterpret_cast<const char*>(data), size), &source, &error, false))
    return 0;
  OxdicBuild::FileSetBytes bytes;
  if (!OxdicBuild::BuildFileSet(source, kFileKey, 0, &bytes, &error)) return 0;
  const std::string base = (FuzzSupport::ScratchDir() / "set").string();
  WriteFile(base + ".oxdic", bytes.data);
  WriteFile(base + ".oxidx", bytes.forward);
  WriteFile(base + ".oxrev", bytes.reverse);

  ComPtr<IDictionaryReader2> reader;
  if (CreateComObject<COXDictionaryDataHandlerMain>(IID_IDictionaryReader2, reader.PutVoid()) !=
          S_OK ||
      !PassHandshake(reader.Get()))
    abort();
  VARIANT_BOOL opened = VARIANT_FALSE;
  if (reader->Init(BStr(Utf8ToUtf16(base)).Get(), &opened) != S_OK || !opened) return 0;
  // Whatever the set holds, its description can stand among the others in the profile's
  // document.
  BStr description;
  if (reader->GetDescription(description.Put()) != S_OK ||
      !FuzzSupport::WellFormed(u"<description>" + std::u16string(description.View()) +
                               u"</description>"))
    __builtin_trap();

  // The first titles of the set, and their pairs as multi-item searches.
  BStr titles;
  LONG position = 0;
  if (reader->GetTitles(BStr(u"").Get(), 4, &position, titles.Put()) != S_OK) return 0;
  std::vector<std::u16string> words;
  for (std::u16string_view rest = titles.View(); !rest.empty() && rest.front() != u'\0';) {
    const size_t end = rest.find(u'\0');
    words.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(rest.size(), end + 1));
  }
  for (size_t i = 0; i < words.size(); ++i) {
    BStr entries;
    if (reader->Lookup(BStr(words[i]).Get(), entries.Put()) != S_OK) __builtin_trap();
    if (!FuzzSupport::WellFormed(u"<r>" + std::u16string(entries.View()) + u"</r>"))
      __builtin_trap();
    BStr hits;
    const std::u16string query = u"2\t" + words[i] + u"\t" + words[(i + 1) % words.size()];
    if (reader->Search(BStr(query).Get(), kMaxHits, hits.Put()) != S_OK) __builtin_trap();
    LONG count = 0;
    for (std::u16string_view rest = hits.View(); !rest.empty(); ++count) {
      if (rest.front() > kMaxScore) __builtin_trap();
      const size_t end = rest.find(u'\t');
      rest.remove_prefix(end == std::u16string_view::npos ? rest.size() : end + 1);
    }
    if (count > kMaxHits) __builtin_trap();
  }
  return 0;
}
