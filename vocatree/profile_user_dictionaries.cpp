// The profile manager's user dictionaries: creating, importing and deleting them under the
// loaded profile, and editing their translations through the user CSV class.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/dictionary_id.h"
#include "common/guids.h"
#include "common/xml_text.h"
#include "platform/com_ptr.h"
#include "platform/dynlib.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "vocatree/managers.h"
#include "vocatree/outside/listporter/listporter.h"
#include "vocatree/profile_text.h"
#include "vocatree/user_dictionary_files.h"

namespace fs = std::filesystem;
using Ondrix::BStr;
using Ondrix::BstrView;
using Ondrix::ComPtr;
using Ondrix::GuardedComCall;
using Ondrix::RegAccess;
using Ondrix::RegKey;
using Ondrix::RegRoot;
using Vocatree::DescriptionOf;
using Vocatree::UnavailableReason;

namespace {

// The user's own dictionaries live in this folder of the documents folder.
constexpr std::string_view kUserDictionaryFolderName = "My Dictionaries";
constexpr std::u16string_view kCsvExtension = u".txt";
constexpr std::u16string_view kWordListExtension = u".udc";
// The only kind AddExistingDictionary handles: a file of the user CSV class.
constexpr ULONG kFileDictionaryType = 0;
// The stem of a converted word list whose own name has none.
constexpr std::u16string_view kDefaultWordListStem = u"userdic";
// " (2)", " (3)" … are tried up to this number for a free name.
constexpr int kMaxNameSuffix = 1000;

constexpr char kListporterLibrary[] = "liblistporter.so";
constexpr char kListporterExport[] = "FromUDFiletoCSV";

// The values of a dictionary key.
constexpr std::u16string_view kEnabledValue = u"Enabled";
constexpr std::u16string_view kUrlValue = u"URL";
constexpr std::u16string_view kHandlerValue = u"HandlerGUID";
constexpr DWORD kEnabled = 1;

constexpr std::u16string_view kIdAttribute = u"id=\"";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// Files read whole: a user dictionary as large as the reader accepts, and its description.
constexpr size_t kMaxCsvBytes = size_t{256} << 20;
constexpr size_t kMaxDescriptionBytes = size_t{1} << 20;

// Why an import is refused, besides the reasons above.
constexpr std::u16string_view kRefusedKind = u"kind";
constexpr std::u16string_view kRefusedListed = u"listed";
constexpr std::u16string_view kRefusedConversion = u"conversion";

// An address inside this library, for finding the folder it was loaded from.
void AnchorOfThisLibrary() {}

// The file path of a text; false for an empty text or one holding U+0000, which the file
// system would cut short and so reach another file.
bool ToPath(std::u16string_view text, fs::path* path) {
  if (text.empty() || text.find(u'\0') != std::u16string_view::npos) return false;
  *path = fs::path(Ondrix::Utf16ToUtf8(text));
  return true;
}

std::u16string PathText(const fs::path& path) { return Ondrix::Utf8ToUtf16(path.string()); }

// The user dictionary folder; empty when there is no documents folder. Not created.
fs::path UserDictionaryFolder() {
  const fs::path documents = Ondrix::DocumentsFolder();
  return documents.empty() ? fs::path() : documents / kUserDictionaryFolderName;
}

// Whether two paths name the same file, links and "." or ".." resolved as far as they exist.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ea;
  std::error_code eb;
  const fs::path ca = fs::weakly_canonical(a, ea);
  const fs::path cb = fs::weakly_canonical(b, eb);
  if (ea || eb) return a.lexically_normal() == b.lexically_normal();
  return ca == cb;
}

// Whether the file lies directly in the folder, both resolved to their real paths; false when
// either cannot be resolved.
bool LiesIn(const fs::path& file, const fs::path& folder) {
  std::error_code ec;
  const fs::path fileFolder = fs::canonical(fs::absolute(file, ec).parent_path(), ec);
  if (ec) return false;
  const fs::path realFolder = fs::canonical(folder, ec);
  return !ec && fileFolder == realFolder;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The state of a file for noticing a change: whether it is there, its size and its time.
std::string FileState(const fs::path& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return "-";
  return std::to_string(status.st_size) + ":" + std::to_string(status.st_mtim.tv_sec) + "." +
         std::to_string(status.st_mtim.tv_nsec);
}

// The state of a user dictionary's two files.
std::string FilesState(const fs::path& csv) {
  return FileState(csv) + "|" + FileState(DescriptionOf(csv));
}

// Sets why the current call failed, for its caller to show; false.
bool Refused(std::u16string_view why) {
  Ondrix::ReportComError(std::u16string(why), IID_IProfileManager2);
  return false;
}

// The text after the first id=" up to the next double quote; none without both.
std::optional<std::u16string> IdAttribute(std::u16string_view description) {
  std::u16string id;
  if (!Ondrix::QuotedValueAfter(description, kIdAttribute, &id)) return std::nullopt;
  return id;
}

std::u16string Decimal(DWORD number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

// The description of a user dictionary as one "resource" element. Every value is escaped: a
// file name may hold markup characters, and one bad resource would break the whole profile
// description.
std::u16string UserDescription(std::u16string_view id, DWORD from, DWORD to,
                               std::u16string_view csvPath) {
  std::u16string text = u"<resource id=\"";
  Ondrix::AppendXmlEscaped(&text, id);
  text += u"\" lang_from=\"";
  text += Decimal(from);
  text += u"\" lang_to=\"";
  text += Decimal(to);
  text += u"\" type=\"user\" name=\"";
  Ondrix::AppendXmlEscaped(&text, csvPath);
  text += u"\"><title>";
  Ondrix::AppendXmlEscaped(&text, Ondrix::ReplaceExtension(Ondrix::BaseName(csvPath), u""));
  text += u"</title></resource>";
  return text;
}

std::u16string ProfileKeyPath(std::u16string_view profile) {
  std::u16string path(kDictionariesRoot);
  path += u'\\';
  path += profile;
  return path;
}

// A new object of the user CSV class, made through the registry.
HRESULT CreateUserCsvObject(REFIID iid, void** object) {
  return CoCreateInstance(CLSID_OXDictionaryDataHandlerUserCSV, nullptr, CLSCTX_ALL, iid, object);
}

bool IsUserCsvHandler(std::u16string_view handler) {
  GUID clsid;
  return Ondrix::ParseGuid(handler, &clsid) && clsid == CLSID_OXDictionaryDataHandlerUserCSV;
}

// Creates or opens the current user's key of the dictionary and, only when it is new, writes
// its values, all in one transaction. mustBeNew refuses a key that exists already.
bool RegisterUserDictionary(std::u16string_view profile, std::u16string_view id,
                            std::u16string_view url, bool mustBeNew) {
  Ondrix::RegTransaction transaction(RegRoot::CurrentUser);
  if (transaction.Status() != ERROR_SUCCESS) return false;
  std::u16string path = ProfileKeyPath(profile);
  path += u'\\';
  path += id;
  RegKey key;
  DWORD disposition = 0;
  if (RegKey::Create(RegRoot::CurrentUser, path, &key, &disposition) != ERROR_SUCCESS) return false;
  if (disposition != Ondrix::REG_CREATED_NEW_KEY) return !mustBeNew;
  return key.SetDword(kEnabledValue, kEnabled) == ERROR_SUCCESS &&
         key.SetString(kUrlValue, url) == ERROR_SUCCESS &&
         key.SetString(kHandlerValue, Ondrix::GuidToString(CLSID_OXDictionaryDataHandlerUserCSV)) ==
             ERROR_SUCCESS &&
         transaction.Commit() == ERROR_SUCCESS;
}

bool DeleteDictionaryKey(std::u16string_view profile, std::u16string_view id) {
  RegKey profileKey;
  return RegKey::Open(RegRoot::CurrentUser, ProfileKeyPath(profile), RegAccess::Write,
                      &profileKey) == ERROR_SUCCESS &&
         profileKey.DeleteTree(id) == ERROR_SUCCESS;
}

// What an import has written so far; undone unless the import is kept.
class ImportWrites {
 public:
  explicit ImportWrites(std::u16string profile) : profile_(std::move(profile)) {}
  ImportWrites(const ImportWrites&) = delete;
  ImportWrites& operator=(const ImportWrites&) = delete;
  ~ImportWrites() {
    if (kept_) return;
    if (!id_.empty()) DeleteDictionaryKey(profile_, id_);
    std::error_code ec;
    if (!description_.empty()) fs::remove(description_, ec);
    if (!copy_.empty()) fs::remove(copy_, ec);
  }

  void Copied(fs::path file) { copy_ = std::move(file); }
  void WroteDescription(fs::path file) { description_ = std::move(file); }
  void CreatedKey(std::u16string id) { id_ = std::move(id); }
  void Keep() { kept_ = true; }

 private:
  std::u16string profile_;
  fs::path copy_;
  fs::path description_;
  std::u16string id_;
  bool kept_ = false;
};

// Puts the file into the folder as target unless it lies there already. A file of that name
// that is there already is used only when it holds the same bytes.
bool BringIntoFolder(const fs::path& file, const fs::path& folder, const fs::path& target,
                     ImportWrites* writes) {
  if (LiesIn(file, folder)) return true;
  std::string bytes;
  if (!Ondrix::ReadWholeFile(file, kMaxCsvBytes, &bytes, nullptr)) return false;
  Ondrix::EnsureFolder(folder, nullptr);
  if (Ondrix::CreateFileAtomically(target, bytes, nullptr)) {
    writes->Copied(target);
    return true;
  }
  std::string present;
  return Ondrix::ReadWholeFile(target, kMaxCsvBytes, &present, nullptr) && present == bytes;
}

// A name in the folder for the CSV file of a word list: stem.txt, or "stem (2).txt" and on when
// that or its description file is taken.
bool FreeCsvName(const fs::path& folder, std::u16string_view stem, fs::path* csv) {
  for (int n = 1; n <= kMaxNameSuffix; ++n) {
    std::u16string name(stem);
    if (n > 1) name += u" (" + Decimal(static_cast<DWORD>(n)) + u")";
    fs::path candidate;
    if (!ToPath(name + std::u16string(kCsvExtension), &candidate)) return false;
    candidate = folder / candidate;
    if (!Exists(candidate) && !Exists(DescriptionOf(candidate))) {
      *csv = std::move(candidate);
      return true;
    }
  }
  return false;
}

// AddTranslation and DeleteTranslation: the editor's method of the same name on the file of
// the dictionary id.
template <class EditorMethod>
HRESULT EditUserDictionary(const COXDictionaryProfileManager& manager, BSTR dicid, BSTR word,
                           BSTR translation, BSTR comment, VARIANT_BOOL* success,
                           EditorMethod method) {
  if (!dicid || !word || !translation || !comment || !success) return E_INVALIDARG;
  *success = VARIANT_FALSE;
  return GuardedComCall([&] {
    const std::u16string url = manager.GetDictionaryURL(BstrView(dicid));
    if (url.empty()) return S_OK;
    ComPtr<IDictionaryEditor> editor;
    if (FAILED(CreateUserCsvObject(IID_IDictionaryEditor, editor.PutVoid())) || !editor)
      return S_OK;
    VARIANT_BOOL done = VARIANT_FALSE;
    const HRESULT hr = (editor.Get()->*method)(BStr(url).Get(), word, translation, comment, &done);
    if (SUCCEEDED(hr) && done == VARIANT_TRUE) *success = VARIANT_TRUE;
    return S_OK;
  });
}

}  // namespace

std::u16string COXDictionaryProfileManager::ProfileKeyName() const {
  // Before a profile with both languages is loaded there is no key to write to.
  if (sourceLanguage_ == 0 || targetLanguage_ == 0) return {};
  return Decimal(sourceLanguage_) + u"-" + Decimal(targetLanguage_);
}

std::u16string COXDictionaryProfileManager::GetDictionaryURL(std::u16string_view id) const {
  const std::u16string profile = ProfileKeyName();
  if (profile.empty() || !Ondrix::IsValidDictionaryId(id)) return {};
  return CDictionaryRegKey(std::u16string(id), profile).GetURL();
}

bool COXDictionaryProfileManager::AddLoadedUserDictionary(ComPtr<IDictionaryReader2> reader,
                                                          const std::u16string& id) {
  BStr description;
  if (FAILED(reader->GetDescription(description.Put()))) return false;
  LoadedDictionary loaded{std::move(reader), CDictionaryRegKey(id, ProfileKeyName()),
                          Vocatree::DictionaryTypeOf(description.View()), false};
  dictionaries_.push_back(std::move(loaded));
  profileDescription_ += description.View();
  std::erase_if(unavailable_, [&](const UnavailableDictionary& d) { return d.key.name == id; });
  return true;
}

void COXDictionaryProfileManager::UnloadDictionary(std::u16string_view id) {
  const auto found = std::find_if(dictionaries_.begin(), dictionaries_.end(),
                                  [&](const LoadedDictionary& d) { return d.key.name == id; });
  if (found != dictionaries_.end()) dictionaries_.erase(found);
  std::erase_if(unavailable_, [&](const UnavailableDictionary& d) { return d.key.name == id; });
  profileDescription_.clear();
  for (const LoadedDictionary& dictionary : dictionaries_) {
    BStr description;
    if (SUCCEEDED(dictionary.reader->GetDescription(description.Put())))
      profileDescription_ += description.View();
  }
}

void COXDictionaryProfileManager::NoteUnavailable(const CDictionaryRegKey& key) {
  fs::path csv;
  if (!IsUserCsvHandler(key.GetHandlerGUID()) || !ToPath(key.GetURL(), &csv)) return;
  unavailable_.push_back({key, std::u16string(UnavailableReason(csv)), FilesState(csv)});
}

bool COXDictionaryProfileManager::LoadUnavailable(size_t index) {
  const CDictionaryRegKey key = unavailable_[index].key;
  if (LoadDictionary(key)) {
    unavailable_.erase(unavailable_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
  }
  fs::path csv;
  if (ToPath(key.GetURL(), &csv)) {
    unavailable_[index].reason = UnavailableReason(csv);
    unavailable_[index].files = FilesState(csv);
  }
  return false;
}

void COXDictionaryProfileManager::RetryUnavailable() {
  for (size_t i = 0; i < unavailable_.size();) {
    fs::path csv;
    const bool changed =
        ToPath(unavailable_[i].key.GetURL(), &csv) && FilesState(csv) != unavailable_[i].files;
    if (!changed || !LoadUnavailable(i)) ++i;
  }
}

std::u16string COXDictionaryProfileManager::UnavailableDescriptions() const {
  std::u16string text;
  for (const UnavailableDictionary& dictionary : unavailable_) {
    const std::u16string url = dictionary.key.GetURL();
    text += u"<resource id=\"";
    Ondrix::AppendXmlEscaped(&text, dictionary.key.name);
    text += u"\" type=\"user\" name=\"";
    Ondrix::AppendXmlEscaped(&text, url);
    text += u"\" unavailable=\"";
    text += dictionary.reason;
    text += u"\"><title>";
    Ondrix::AppendXmlEscaped(&text, Ondrix::ReplaceExtension(Ondrix::BaseName(url), u""));
    text += u"</title></resource>";
  }
  return text;
}

// IDictionaryEditor

bool COXDictionaryProfileManager::CreateUserDictionary(std::u16string_view location,
                                                       std::u16string_view dicinfoxml,
                                                       std::u16string* id) {
  const std::u16string profile = ProfileKeyName();
  if (profile.empty()) return false;
  // A given description's id is checked first, so that a bad one writes nothing at all.
  std::optional<std::u16string> givenId;
  if (!dicinfoxml.empty()) {
    givenId = IdAttribute(dicinfoxml);
    if (!givenId || !Ondrix::IsValidDictionaryId(*givenId)) return false;
  }

  fs::path csv;
  if (location.find(u'/') == std::u16string_view::npos) {
    const fs::path folder = UserDictionaryFolder();
    if (!Ondrix::IsBareFileName(location) || folder.empty() || !ToPath(location, &csv))
      return false;
    csv = folder / csv;
  } else {
    std::error_code ec;
    if (!ToPath(location, &csv) || (csv = fs::absolute(csv, ec), ec)) return false;
  }
  const std::u16string csvText = PathText(csv);

  // A registration of the same file in this profile is reused.
  std::optional<std::u16string> existingId;
  RegKey profileKey;
  std::vector<std::u16string> names;
  if (RegKey::Open(RegRoot::CurrentUser, ProfileKeyPath(profile), RegAccess::Read, &profileKey) ==
          ERROR_SUCCESS &&
      profileKey.SubKeyNames(&names) == ERROR_SUCCESS) {
    for (const std::u16string& name : names) {
      RegKey key;
      std::u16string url;
      fs::path file;
      if (!Ondrix::IsValidDictionaryId(name) ||
          profileKey.OpenSub(name, RegAccess::Read, &key) != ERROR_SUCCESS ||
          key.QueryString(kUrlValue, &url) != ERROR_SUCCESS || !ToPath(url, &file) ||
          !SameFile(file, csv))
        continue;
      if (Exists(file) && Exists(DescriptionOf(file))) {
        *id = name;
        return true;
      }
      existingId = name;
      break;
    }
  }

  // The same private folder whichever side makes it first; the editor reports what matters.
  Ondrix::EnsureFolder(csv.parent_path(), nullptr);
  ComPtr<IDictionaryEditor> editor;
  if (FAILED(CreateUserCsvObject(IID_IDictionaryEditor, editor.PutVoid())) || !editor) return false;

  std::u16string newId;
  std::u16string description;
  if (givenId) {
    newId = *givenId;
    description = dicinfoxml;
  } else {
    newId = existingId ? *existingId : Ondrix::NewGuidString();
    description = UserDescription(newId, sourceLanguage_, targetLanguage_, csvText);
  }
  VARIANT_BOOL created = VARIANT_FALSE;
  const HRESULT hr =
      editor->CreateNewUserDic(BStr(csvText).Get(), BStr(description).Get(), nullptr, &created);
  if (FAILED(hr) || created != VARIANT_TRUE) return false;

  if (existingId &&
      std::any_of(dictionaries_.begin(), dictionaries_.end(),
                  [&](const LoadedDictionary& d) { return d.key.name == *existingId; })) {
    *id = *existingId;
    return true;
  }

  ComPtr<IDictionaryReader2> reader;
  VARIANT_BOOL ready = VARIANT_FALSE;
  if (editor.As(IID_IDictionaryReader2, &reader) != S_OK || !reader ||
      reader->Init(BStr(csvText).Get(), &ready) != S_OK || ready != VARIANT_TRUE)
    return false;
  if (!RegisterUserDictionary(profile, newId, csvText, /*mustBeNew=*/false) ||
      !AddLoadedUserDictionary(std::move(reader), newId))
    return false;
  *id = std::move(newId);
  return true;
}

HRESULT COXDictionaryProfileManager::CreateNewUserDic(BSTR location, BSTR dicinfoxml, BSTR* dicid,
                                                      VARIANT_BOOL* success) {
  if (!location || !dicinfoxml || !dicid || !success) return E_INVALIDARG;
  *success = VARIANT_FALSE;
  return GuardedComCall([&] {
    std::u16string id;
    if (!CreateUserDictionary(BstrView(location), BstrView(dicinfoxml), &id)) return S_OK;
    BSTR text = Ondrix::AllocBstr(id);
    if (!text) return E_OUTOFMEMORY;
    *dicid = text;
    *success = VARIANT_TRUE;
    return S_OK;
  });
}

HRESULT COXDictionaryProfileManager::AddTranslation(BSTR dicid, BSTR word, BSTR translation,
                                                    BSTR comment, VARIANT_BOOL* success) {
  return EditUserDictionary(*this, dicid, word, translation, comment, success,
                            &IDictionaryEditor::AddTranslation);
}

HRESULT COXDictionaryProfileManager::DeleteTranslation(BSTR dicid, BSTR word, BSTR translation,
                                                       BSTR comment, VARIANT_BOOL* success) {
  return EditUserDictionary(*this, dicid, word, translation, comment, success,
                            &IDictionaryEditor::DeleteTranslation);
}

// IProfileManager2

bool COXDictionaryProfileManager::ImportCsvDictionary(const fs::path& file) {
  const std::u16string profile = ProfileKeyName();
  const fs::path folder = UserDictionaryFolder();
  if (profile.empty() || folder.empty() || file.filename().empty()) return false;
  const fs::path target = folder / file.filename();
  const std::u16string targetText = PathText(target);
  const fs::path description = DescriptionOf(target);

  // A registered dictionary that could not be loaded is loaded now, or says why not.
  for (size_t i = 0; i < unavailable_.size(); ++i) {
    fs::path url;
    if (!ToPath(unavailable_[i].key.GetURL(), &url) || !SameFile(url, target)) continue;
    return LoadUnavailable(i) || Refused(unavailable_[i].reason);
  }
  // A file that is loaded already is not imported twice.
  for (const LoadedDictionary& dictionary : dictionaries_) {
    fs::path url;
    if (ToPath(dictionary.key.GetURL(), &url) && SameFile(url, target))
      return Refused(kRefusedListed);
  }

  ImportWrites writes(profile);
  if (!BringIntoFolder(file, folder, target, &writes)) return false;

  std::u16string id;
  if (Exists(description)) {
    std::string bytes;
    if (!Ondrix::ReadWholeFile(description, kMaxDescriptionBytes, &bytes, nullptr)) return false;
    const std::optional<std::u16string> found = IdAttribute(Ondrix::Utf8ToUtf16(bytes));
    if (!found || !Ondrix::IsValidDictionaryId(*found)) return false;
    id = *found;
  } else {
    id = Ondrix::NewGuidString();
    std::string bytes(kUtf8ByteOrderMark);
    bytes += Ondrix::Utf16ToUtf8(UserDescription(id, sourceLanguage_, targetLanguage_, targetText));
    if (!Ondrix::CreateFileAtomically(description, bytes, nullptr)) return false;
    writes.WroteDescription(description);
  }

  if (!RegisterUserDictionary(profile, id, targetText, /*mustBeNew=*/true)) return false;
  writes.CreatedKey(id);

  ComPtr<IDictionaryReader2> reader;
  VARIANT_BOOL ready = VARIANT_FALSE;
  if (CreateUserCsvObject(IID_IDictionaryReader2, reader.PutVoid()) != S_OK || !reader)
    return false;
  if (reader->Init(BStr(targetText).Get(), &ready) != S_OK || ready != VARIANT_TRUE)
    return Refused(UnavailableReason(target));
  if (!AddLoadedUserDictionary(std::move(reader), id)) return false;
  writes.Keep();
  return true;
}

bool COXDictionaryProfileManager::ImportWordList(const fs::path& file) {
  const fs::path folder = UserDictionaryFolder();
  if (ProfileKeyName().empty() || folder.empty()) return false;
  // Only the converter beside this library: never one found by name or in the current folder.
  const fs::path libraryFolder =
      Ondrix::LibraryFolderOf(reinterpret_cast<const void*>(&AnchorOfThisLibrary));
  if (libraryFolder.empty()) return false;
  Ondrix::SharedLibrary library =
      Ondrix::SharedLibrary::Load((libraryFolder / kListporterLibrary).string(), nullptr);
  const auto convert =
      reinterpret_cast<FromUDFiletoCSVFunction>(library.Symbol(kListporterExport, nullptr));
  if (!library.IsLoaded() || !convert) return false;

  std::u16string stem = Ondrix::ReplaceExtension(Ondrix::BaseName(PathText(file)), u"");
  if (stem.empty()) stem = kDefaultWordListStem;
  Ondrix::EnsureFolder(folder, nullptr);
  fs::path csv;
  if (!FreeCsvName(folder, stem, &csv)) return false;

  const int result = convert(file.c_str(), csv.c_str(), kListporterModeCsv);
  library = Ondrix::SharedLibrary();
  // The name was free, so whatever lies there now is the converter's; a name taken meanwhile
  // by someone else is reported as a write failure and left alone.
  if (result == kListporterOk && ImportCsvDictionary(csv)) return true;
  std::error_code ec;
  if (result != kListporterCannotWrite) fs::remove(csv, ec);
  // After a conversion, the import has said why it failed.
  return result != kListporterOk && Refused(kRefusedConversion);
}

HRESULT COXDictionaryProfileManager::AddExistingDictionary(BSTR path, ULONG dictype,
                                                           VARIANT_BOOL* success) {
  if (!path || !success) return E_INVALIDARG;
  *success = VARIANT_FALSE;
  if (dictype != kFileDictionaryType) return S_OK;
  return GuardedComCall([&] {
    // A refusal's reason is left as the thread's error info, and only this call's.
    SetErrorInfo(0, nullptr);
    const std::u16string_view text = BstrView(path);
    fs::path file;
    if (!ToPath(text, &file)) return S_OK;
    const std::u16string extension = Ondrix::ToLowerText(Ondrix::Extension(text));
    bool imported = false;
    if (extension == kCsvExtension)
      imported = ImportCsvDictionary(file);
    else if (extension == kWordListExtension)
      imported = ImportWordList(file);
    else
      Refused(kRefusedKind);
    if (imported) *success = VARIANT_TRUE;
    return S_OK;
  });
}

bool COXDictionaryProfileManager::UnregisterUserDictionary(std::u16string_view id) {
  const std::u16string profile = ProfileKeyName();
  RegKey root;
  std::vector<std::u16string> profiles;
  if (profile.empty() ||
      RegKey::Open(RegRoot::CurrentUser, kDictionariesRoot, RegAccess::Read, &root) !=
          ERROR_SUCCESS ||
      root.SubKeyNames(&profiles) != ERROR_SUCCESS)
    return false;
  int users = 0;
  for (const std::u16string& name : profiles) {
    RegKey key;
    if (root.OpenSub(name + u"\\" + std::u16string(id), RegAccess::Read, &key) == ERROR_SUCCESS)
      ++users;
  }

  std::u16string url;
  std::u16string handler;
  {
    RegKey key;
    if (root.OpenSub(profile + u"\\" + std::u16string(id), RegAccess::Read, &key) != ERROR_SUCCESS)
      return false;
    // Only the current user's values: a machine-installed dictionary's files are never ours.
    key.QueryString(kUrlValue, &url);
    key.QueryString(kHandlerValue, &handler);
  }
  if (!DeleteDictionaryKey(profile, id)) return false;

  // Files go only when no other profile uses them and they lie in the user dictionary folder.
  const fs::path folder = UserDictionaryFolder();
  fs::path file;
  if (users < 2 && !folder.empty() && ToPath(url, &file) && LiesIn(file, folder)) {
    std::error_code ec;
    if (IsUserCsvHandler(handler)) fs::remove(DescriptionOf(file), ec);
    fs::remove(file, ec);
  }
  return true;
}

HRESULT COXDictionaryProfileManager::DeleteDictionary(BSTR dicID, VARIANT_BOOL* success) {
  if (!dicID || !success) return E_INVALIDARG;
  *success = VARIANT_FALSE;
  return GuardedComCall([&] {
    const std::u16string_view id = BstrView(dicID);
    if (!Ondrix::IsValidDictionaryId(id)) return S_OK;
    if (UnregisterUserDictionary(id)) *success = VARIANT_TRUE;
    // Also a machine-installed dictionary leaves the loaded profile until the next load.
    UnloadDictionary(id);
    return S_OK;
  });
}
