// A user dictionary as the reader and the editor meet it: a description file and a CSV file
// of any bytes. The load (and its rewrite), title lists, searches, lookups, the description
// and edits never crash; entries and the description are well-formed XML; a record reported
// added is found. A load that fails is given a reason by the profile manager's look at the
// files, and with both files there it never says that one is missing.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/lexicon_fuzz_common.h"
#include "fuzz/well_formed.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "vocatree/user_dictionary_files.h"
#include "wordhold/readers.h"

using namespace Ondrix;

namespace {

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The first title the reader lists, or empty.
std::u16string FirstTitle(IDictionaryReader2* reader) {
  BStr titles;
  LONG position = 0;
  if (reader->GetTitles(BStr(u"").Get(), 1, &position, titles.Put()) != S_OK) return {};
  const std::u16string_view text = titles.View();
  return std::u16string(text.substr(0, text.find(u'\0')));
}

}  // namespace

// The input is the description, a NUL byte, then the CSV file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find('\0');
  if (split == std::string_view::npos) return 0;
  const std::string csv = (FuzzSupport::ScratchDir() / "mine.csv").string();
  WriteFile((FuzzSupport::ScratchDir() / "mine.xml").string(), bytes.substr(0, split));
  WriteFile(csv, bytes.substr(split + 1));

  ComPtr<IDictionaryReader2> reader;
  ComPtr<IDictionaryEditor> editor;
  if (CreateComObject<COXDictionaryDataHandlerUserCSV>(IID_IDictionaryReader2, reader.PutVoid()) !=
          S_OK ||
      reader.As(IID_IDictionaryEditor, &editor) != S_OK)
    abort();
  const BStr location(Utf8ToUtf16(csv));
  VARIANT_BOOL loaded = VARIANT_FALSE;
  reader->Init(location.Get(), &loaded);
  BStr description;
  // Whatever the file holds, the description stands in the profile's document beside others.
  if (reader->GetDescription(description.Put()) == S_OK) {
    std::u16string_view text = description.View();
    if (text.starts_with(u'\uFEFF')) text.remove_prefix(1);
    if (!FuzzSupport::WellFormed(u"<description>" + std::u16string(text) +
                                 u"<states/></description>"))
      __builtin_trap();
  }
  if (!loaded) {
    const std::u16string_view reason = Vocatree::UnavailableReason(csv);
    if (reason == Vocatree::kUnavailableMissing || reason == Vocatree::kUnavailableNoDescription)
      __builtin_trap();
    return 0;
  }

  const std::u16string first = FirstTitle(reader.Get());
  for (const std::u16string& query : {first, std::u16string(u"a"), std::u16string(u" a&<b")}) {
    BStr titles, found, entry;
    LONG position = 0;
    reader->GetTitles(BStr(query).Get(), 10, &position, titles.Put());
    reader->Search(BStr(query).Get(), 10, found.Put());
    if (reader->Lookup(BStr(query).Get(), entry.Put()) == S_OK && !entry.View().empty() &&
        !FuzzSupport::WellFormed(entry.View()))
      __builtin_trap();
  }

  const BStr word(u"n\u0113w \"word\";"), translation(u"t\nx"), comment(u"");
  VARIANT_BOOL added = VARIANT_FALSE;
  editor->AddTranslation(location.Get(), word.Get(), translation.Get(), comment.Get(), &added);
  if (added) {
    BStr entry;
    if (reader->Lookup(word.Get(), entry.Put()) != S_OK || entry.View().empty()) __builtin_trap();
  }
  if (!first.empty()) {
    VARIANT_BOOL deleted = VARIANT_FALSE;
    editor->DeleteTranslation(location.Get(), BStr(first).Get(), BStr(u"").Get(), BStr(u"").Get(),
                              &deleted);
  }
  return 0;
}
