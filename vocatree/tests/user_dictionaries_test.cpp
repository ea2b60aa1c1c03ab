// User dictionaries of the profile manager: creating, importing (CSV files and word lists),
// deleting and editing them, checked on disk, in an isolated registry and in the loaded profile.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/guids.h"
#include "common/handshake.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/testing/test_support.h"
#include "vocatree/dictionary_registry.h"
#include "vocatree/managers.h"
#include "wordhold/tests/reader_fixture.h"

namespace {

namespace fs = std::filesystem;
using Ondrix::BStr;
using Ondrix::ComPtr;
using Ondrix::RegAccess;
using Ondrix::RegKey;
using Ondrix::RegRoot;
using namespace Ondrix::Testing;

constexpr char16_t kUserCsvHandler[] = u"{790EC6C4-2820-455A-BA96-E42D0EC90ECE}";
constexpr char kHeader[] = "\xEF\xBB\xBFword;translation;comment\r\n";
constexpr char kBom[] = "\xEF\xBB\xBF";

std::u16string U16(const fs::path& path) { return Ondrix::Utf8ToUtf16(path.string()); }
std::string U8(std::u16string_view text) { return Ondrix::Utf16ToUtf8(text); }

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::u16string KeyPath(std::u16string_view profile, std::u16string_view id = {}) {
  std::u16string path = std::u16string(kDictionariesRoot) + u"\\" + std::u16string(profile);
  if (!id.empty()) path += u"\\" + std::u16string(id);
  return path;
}

// The current user's dictionary ids of a profile.
std::set<std::u16string> UserIds(std::u16string_view profile) {
  RegKey key;
  std::vector<std::u16string> names;
  if (RegKey::Open(RegRoot::CurrentUser, KeyPath(profile), RegAccess::Read, &key) == ERROR_SUCCESS)
    key.SubKeyNames(&names);
  return {names.begin(), names.end()};
}

std::u16string UserValue(std::u16string_view profile, std::u16string_view id,
                         std::u16string_view name) {
  RegKey key;
  std::u16string value;
  if (RegKey::Open(RegRoot::CurrentUser, KeyPath(profile, id), RegAccess::Read, &key) ==
      ERROR_SUCCESS)
    key.QueryString(name, &value);
  return value;
}

// Every file below a folder, by path relative to it.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    files.insert(fs::relative(it->path(), folder).string());
  return files;
}

bool ParsesAsXml(const std::string& utf8) {
  xmlDocPtr doc = xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), "description.xml",
                                "UTF-8", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  const bool ok = doc != nullptr;
  xmlFreeDoc(doc);
  return ok;
}

// A profile manager with the interfaces the tests call.
struct Manager {
  ComPtr<IProfileManager2> profile;
  ComPtr<IDictionaryEditor> editor;
  ComPtr<IDictionaryReader2> reader;

  std::optional<std::u16string> Create(std::u16string_view location,
                                       std::u16string_view dicinfoxml = u"") const {
    BSTR id = nullptr;
    VARIANT_BOOL success = 7;
    EXPECT_EQ(editor->CreateNewUserDic(BStr(location).Get(), BStr(dicinfoxml).Get(), &id, &success),
              S_OK);
    BStr owned = BStr::Attach(id);
    if (success != VARIANT_TRUE) {
      EXPECT_EQ(success, VARIANT_FALSE);
      return std::nullopt;
    }
    return owned.Str();
  }
  bool Import(const fs::path& path, ULONG dictype = 0) const {
    VARIANT_BOOL success = 7;
    EXPECT_EQ(profile->AddExistingDictionary(BStr(U16(path)).Get(), dictype, &success), S_OK);
    return success == VARIANT_TRUE;
  }
  bool Delete(std::u16string_view id) const {
    VARIANT_BOOL success = 7;
    EXPECT_EQ(profile->DeleteDictionary(BStr(id).Get(), &success), S_OK);
    return success == VARIANT_TRUE;
  }
  bool Add(std::u16string_view id, std::u16string_view word,
           std::u16string_view translation) const {
    VARIANT_BOOL success = 7;
    EXPECT_EQ(editor->AddTranslation(BStr(id).Get(), BStr(word).Get(), BStr(translation).Get(),
                                     BStr(u"").Get(), &success),
              S_OK);
    return success == VARIANT_TRUE;
  }
  // The profile description document as UTF-8.
  std::string Description() const {
    BStr text;
    EXPECT_EQ(reader->GetDescription(text.Put()), S_OK);
    return U8(text.View());
  }
  std::string Lookup(std::u16string_view word) const {
    BStr text;
    EXPECT_EQ(profile->LookupEx(BStr(word).Get(), 0, text.Put()), S_OK);
    return U8(text.View());
  }
};

Manager Wrap(ComPtr<IProfileManager2> profile, std::u16string_view name) {
  Manager m;
  m.profile = std::move(profile);
  EXPECT_EQ(m.profile.As(IID_IDictionaryEditor, &m.editor), S_OK);
  EXPECT_EQ(m.profile.As(IID_IDictionaryReader2, &m.reader), S_OK);
  VARIANT_BOOL loaded = VARIANT_FALSE;
  EXPECT_EQ(m.profile->LoadProfile(BStr(name).Get(), &loaded), S_OK);
  EXPECT_TRUE(Ondrix::PassHandshake(m.reader.Get()));
  return m;
}

Manager NewManager(std::u16string_view name = u"1063-1033") {
  ComPtr<IProfileManager2> profile;
  EXPECT_EQ(
      Ondrix::CreateComObject<COXDictionaryProfileManager>(IID_IProfileManager2, profile.PutVoid()),
      S_OK);
  return Wrap(std::move(profile), name);
}

class UserDictionaries : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CallDllRegisterServer("libwordhold.so"), S_OK);
    ReaderTesting::StoreSuffix();
    for (const auto& [name, from] :
         {std::pair{u"1063-1033", 1063}, std::pair{u"1062-1033", 1062}}) {
      RegKey key;
      ASSERT_EQ(RegKey::Create(RegRoot::LocalMachine, KeyPath(name), &key), ERROR_SUCCESS);
      ASSERT_EQ(key.SetDword(u"FromLanguage", from), ERROR_SUCCESS);
      ASSERT_EQ(key.SetDword(u"ToLanguage", 1033), ERROR_SUCCESS);
      ASSERT_EQ(key.SetString(u"Description", u"<profile/>"), ERROR_SUCCESS);
    }
  }

  // A CSV file with the standard header and the given records.
  static fs::path Csv(const fs::path& path, std::string_view records = "cat;kaķis;\r\n") {
    WriteBytes(path, std::string(kHeader) + std::string(records));
    return path;
  }

  // A dictionary key of the current user, as an earlier session or another profile left it.
  static void Register(std::u16string_view profile, std::u16string_view id, const fs::path& url,
                       bool machine = false) {
    RegKey key;
    ASSERT_EQ(RegKey::Create(machine ? RegRoot::LocalMachine : RegRoot::CurrentUser,
                             KeyPath(profile, id), &key),
              ERROR_SUCCESS);
    ASSERT_EQ(key.SetDword(u"Enabled", 1), ERROR_SUCCESS);
    ASSERT_EQ(key.SetString(u"URL", U16(url)), ERROR_SUCCESS);
    ASSERT_EQ(key.SetString(u"HandlerGUID", kUserCsvHandler), ERROR_SUCCESS);
  }

  // A CSV file with its description, as the tests write them by hand.
  static void Describe(const fs::path& csv, std::string_view id) {
    WriteBytes(
        fs::path(csv).replace_extension(".xml"),
        std::string(kBom) + "<resource id=\"" + std::string(id) +
            "\" lang_from=\"1063\" lang_to=\"1033\" type=\"user\" name=\"n\"><title>t</title>"
            "</resource>");
  }

  ScopedRegistry registry_;
  ComApartment apartment_;
  TempDir home_;
  TempDir outside_;
  const fs::path documents_ = home_.Path() / "Documents";
  const fs::path folder_ = documents_ / "My Dictionaries";
  Ondrix::Testing::ScopedEnvironment documentsEnv_{"XDG_DOCUMENTS_DIR", documents_.string()};
};

// ---- CreateNewUserDic ----

TEST_F(UserDictionaries, CreateWritesFilesKeyAndLoadsTheDictionary) {
  const Manager m = NewManager();
  const std::optional<std::u16string> id = m.Create(u"test.txt");
  ASSERT_TRUE(id);
  ASSERT_EQ(id->size(), 38u) << U8(*id);
  GUID guid;
  EXPECT_TRUE(Ondrix::ParseGuid(*id, &guid));

  const fs::path csv = folder_ / "test.txt";
  EXPECT_EQ(ReadFileBytes(csv), kHeader);
  EXPECT_EQ(ReadFileBytes(folder_ / "test.xml"),
            std::string(kBom) + "<resource id=\"" + U8(*id) +
                "\" lang_from=\"1063\" lang_to=\"1033\" type=\"user\" name=\"" + csv.string() +
                "\"><title>test</title></resource>");
  EXPECT_EQ(UserIds(u"1063-1033"), std::set<std::u16string>{*id});
  EXPECT_EQ(UserValue(u"1063-1033", *id, u"URL"), U16(csv));
  EXPECT_EQ(UserValue(u"1063-1033", *id, u"HandlerGUID"), kUserCsvHandler);
  RegKey key;
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, KeyPath(u"1063-1033", *id), RegAccess::Read, &key),
            ERROR_SUCCESS);
  DWORD type = 0;
  std::vector<uint8_t> data;
  ASSERT_EQ(key.QueryValue(u"URL", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data.size(), (U16(csv).size() + 1) * 2) << "the terminator is counted";
  DWORD enabled = 0;
  EXPECT_EQ(key.QueryDword(u"Enabled", &enabled), ERROR_SUCCESS);
  EXPECT_EQ(enabled, 1u);

  const std::string description = m.Description();
  EXPECT_NE(description.find("<resource id=\"" + U8(*id) + "\" enabled=\"1\"/>"), std::string::npos)
      << description;
  EXPECT_TRUE(ParsesAsXml(description)) << description;

  // The same name again: the registration is found and nothing is written.
  const auto written = fs::last_write_time(csv);
  EXPECT_EQ(m.Create(u"test.txt"), id);
  EXPECT_EQ(NewManager().Create(u"test.txt"), id);
  EXPECT_EQ(UserIds(u"1063-1033").size(), 1u);
  EXPECT_EQ(fs::last_write_time(csv), written);
  EXPECT_EQ(FilesIn(folder_), (std::set<std::string>{"test.txt", "test.xml"}));
}

TEST_F(UserDictionaries, CreateRefusesBadArgumentsWithoutWritingAnything) {
  const Manager m = NewManager();
  struct Row {
    const char16_t* location;
    const char16_t* dicinfoxml;
  };
  const Row rows[] = {
      {u"a.txt", u"<resource name=\"x\"/>"},   // no id
      {u"a.txt", u"<resource id=\"a\\b\"/>"},  // would name another key
      {u"a.txt", u"<resource id=\"\"/>"},      // empty id
      {u"a.txt", u"<resource id=\"open"},      // id never closed
      {u"a.txt", u"<resource id=\"x y\"/>"},   // outside the id alphabet
      {u".", u""},
      {u"..", u""},
      {u"", u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(U8(row.location) + " | " + U8(row.dicinfoxml));
    EXPECT_FALSE(m.Create(row.location, row.dicinfoxml));
    EXPECT_FALSE(fs::exists(folder_ / "a.txt"));
    EXPECT_TRUE(UserIds(u"1063-1033").empty());
  }
  EXPECT_FALSE(fs::exists(folder_ / "a.txt"));

  BSTR id = nullptr;
  VARIANT_BOOL success = 7;
  EXPECT_EQ(m.editor->CreateNewUserDic(nullptr, BStr(u"").Get(), &id, &success), E_INVALIDARG);
  EXPECT_EQ(m.editor->CreateNewUserDic(BStr(u"a.txt").Get(), nullptr, &id, &success), E_INVALIDARG);
  EXPECT_EQ(m.editor->CreateNewUserDic(BStr(u"a.txt").Get(), BStr(u"").Get(), nullptr, &success),
            E_INVALIDARG);
  EXPECT_EQ(m.editor->CreateNewUserDic(BStr(u"a.txt").Get(), BStr(u"").Get(), &id, nullptr),
            E_INVALIDARG);
}

TEST_F(UserDictionaries, CreateAtAPathMakesItsFolderAndComparesWholePaths) {
  const Manager m = NewManager();
  const fs::path first = outside_.Path() / "one" / "two" / "dict.txt";
  const std::optional<std::u16string> a = m.Create(U16(first));
  ASSERT_TRUE(a);
  EXPECT_EQ(ReadFileBytes(first), kHeader);

  // The same file name in another folder is another dictionary.
  const std::optional<std::u16string> b = m.Create(U16(outside_.Path() / "dict.txt"));
  ASSERT_TRUE(b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(UserIds(u"1063-1033"), (std::set<std::u16string>{*a, *b}));
  // A path that names the first file in another way finds its registration.
  EXPECT_EQ(m.Create(U16(outside_.Path() / "one" / "." / "two" / ".." / "two" / "dict.txt")), a);
}

TEST_F(UserDictionaries, CreateWithAGivenDescriptionUsesItsId) {
  const Manager m = NewManager();
  const std::u16string given =
      u"<resource id=\"mine-1\" lang_from=\"1063\" lang_to=\"1033\" type=\"user\" "
      u"name=\"100% mine\"><title>mine</title></resource>";
  EXPECT_EQ(m.Create(u"mine.txt", given), u"mine-1");
  EXPECT_EQ(ReadFileBytes(folder_ / "mine.xml"), std::string(kBom) + U8(given));
  EXPECT_EQ(UserValue(u"1063-1033", u"mine-1", u"URL"), U16(folder_ / "mine.txt"));
}

TEST_F(UserDictionaries, CreateOfARegisteredDictionaryWithMissingFilesMakesThemAgain) {
  const fs::path csv = folder_ / "again.txt";
  Register(u"1063-1033", u"again-id", csv);
  const Manager m = NewManager();
  EXPECT_EQ(m.Create(u"again.txt"), u"again-id");
  EXPECT_EQ(ReadFileBytes(csv), kHeader);
  EXPECT_NE(ReadFileBytes(folder_ / "again.xml").find("id=\"again-id\""), std::string::npos);
  EXPECT_NE(m.Description().find("<resource id=\"again-id\" enabled=\"1\"/>"), std::string::npos);
}

// ---- AddExistingDictionary of CSV files ----

TEST_F(UserDictionaries, ImportRegistersFilesOfTheFolderWhateverTheCaseOfTheirExtension) {
  fs::create_directories(folder_);
  const Manager m = NewManager();
  for (const char* name : {"lower.txt", "upper.TXT"}) {
    SCOPED_TRACE(name);
    const fs::path csv = Csv(folder_ / name);
    ASSERT_TRUE(m.Import(csv));
    const std::string xml = ReadFileBytes(fs::path(csv).replace_extension(".xml"));
    ASSERT_TRUE(xml.starts_with(kBom)) << xml;
    const size_t at = xml.find("id=\"") + 4;
    const std::u16string id = Ondrix::Utf8ToUtf16(xml.substr(at, xml.find('"', at) - at));
    EXPECT_EQ(UserValue(u"1063-1033", id, u"URL"), U16(csv));
    EXPECT_NE(m.Description().find("<resource id=\"" + U8(id) + "\" enabled=\"1\"/>"),
              std::string::npos);
  }
  EXPECT_NE(m.Lookup(u"cat").find("kaķis"), std::string::npos);
}

TEST_F(UserDictionaries, ImportCopiesAnOutsideFileAndLeavesTheOriginalAlone) {
  const std::string records = "sun;saule;\r\n";
  const fs::path original = Csv(outside_.Path() / "sky.txt", records);
  const std::string before = ReadFileBytes(original);
  const Manager m = NewManager();
  ASSERT_TRUE(m.Import(original));
  EXPECT_EQ(ReadFileBytes(original), before);
  EXPECT_EQ(ReadFileBytes(folder_ / "sky.txt"), before);
  ASSERT_EQ(UserIds(u"1063-1033").size(), 1u);
  EXPECT_EQ(UserValue(u"1063-1033", *UserIds(u"1063-1033").begin(), u"URL"),
            U16(folder_ / "sky.txt"));
  EXPECT_EQ(FilesIn(outside_.Path()), std::set<std::string>{"sky.txt"});

  // The same outside file into a second profile uses the copy that is there; the description
  // file gives both the same id.
  const Manager lv = NewManager(u"1062-1033");
  ASSERT_TRUE(lv.Import(original));
  EXPECT_EQ(UserIds(u"1062-1033"), UserIds(u"1063-1033"));
  EXPECT_EQ(FilesIn(folder_), (std::set<std::string>{"sky.txt", "sky.xml"}));
}

// The engine makes the folder private before its dialogs; whichever side comes first, it is.
TEST_F(UserDictionaries, TheFolderIsMadePrivateByCreateAndByImport) {
  const auto mode = [&] {
    struct stat info {};
    return stat(folder_.c_str(), &info) == 0 ? info.st_mode & 07777 : 0u;
  };
  const Manager m = NewManager();
  ASSERT_TRUE(m.Create(u"test.txt"));
  EXPECT_EQ(mode(), 0700u);
  fs::remove_all(documents_);
  ASSERT_TRUE(m.Import(Csv(outside_.Path() / "sky.txt")));
  EXPECT_EQ(mode(), 0700u);
}

TEST_F(UserDictionaries, ImportRefusesAnotherFileOfTheSameNameAndTouchesNothing) {
  fs::create_directories(folder_);
  const fs::path mine = Csv(folder_ / "same.txt", "mine;mans;\r\n");
  const fs::path other = Csv(outside_.Path() / "same.txt", "other;cits;\r\n");
  const Manager m = NewManager();
  EXPECT_FALSE(m.Import(other));
  EXPECT_EQ(ReadFileBytes(mine), std::string(kHeader) + "mine;mans;\r\n");
  EXPECT_EQ(FilesIn(folder_), std::set<std::string>{"same.txt"});
  EXPECT_TRUE(UserIds(u"1063-1033").empty());
}

TEST_F(UserDictionaries, ImportComparesLoadedFilesByWholePath) {
  fs::create_directories(folder_);
  const Manager m = NewManager();
  ASSERT_TRUE(m.Import(Csv(folder_ / "data.txt")));
  EXPECT_TRUE(m.Import(Csv(folder_ / "a.txt"))) << "a.txt is part of data.txt's name only";
  EXPECT_FALSE(m.Import(folder_ / "a.txt")) << "loaded already";
  EXPECT_EQ(Ondrix::TakeErrorDescription(), u"listed");
  EXPECT_EQ(UserIds(u"1063-1033").size(), 2u);
}

TEST_F(UserDictionaries, FailedImportUndoesItsWritesSoTheFixedFileImportsLater) {
  const fs::path broken = Csv(outside_.Path() / "four.txt", "a;b;c;d\r\n");
  const Manager m = NewManager();
  EXPECT_FALSE(m.Import(broken));
  EXPECT_TRUE(FilesIn(folder_).empty()) << "no copy and no description are left";
  EXPECT_TRUE(UserIds(u"1063-1033").empty()) << "no key is left";

  Csv(broken, "a;b;c\r\n");
  EXPECT_TRUE(m.Import(broken));
  EXPECT_EQ(UserIds(u"1063-1033").size(), 1u);
}

TEST_F(UserDictionaries, ImportTakesTheIdOfAnExistingDescription) {
  fs::create_directories(folder_);
  const fs::path csv = Csv(folder_ / "kept.txt");
  const Manager m = NewManager();

  Describe(csv, "bad\\id");
  EXPECT_FALSE(m.Import(csv));
  EXPECT_TRUE(UserIds(u"1063-1033").empty());
  EXPECT_TRUE(fs::exists(fs::path(csv).replace_extension(".xml")))
      << "a description the import did not write stays";

  Describe(csv, "kept-id");
  EXPECT_TRUE(m.Import(csv));
  EXPECT_EQ(UserIds(u"1063-1033"), std::set<std::u16string>{u"kept-id"});

  // An id whose key exists already is refused, and that key is left as it was.
  const fs::path other = Csv(folder_ / "other.txt");
  Describe(other, "taken");
  Register(u"1063-1033", u"taken", outside_.Path() / "elsewhere.txt");
  EXPECT_FALSE(m.Import(other));
  EXPECT_EQ(UserValue(u"1063-1033", u"taken", u"URL"), U16(outside_.Path() / "elsewhere.txt"));
  EXPECT_TRUE(fs::exists(folder_ / "other.xml"));
}

TEST_F(UserDictionaries, ImportRefusesOtherKindsAndExtensionsWithoutTouchingAnything) {
  const fs::path csv = Csv(outside_.Path() / "x.txt");
  WriteBytes(outside_.Path() / "x.csv", kHeader);
  const Manager m = NewManager();
  EXPECT_FALSE(m.Import(csv, 1));
  EXPECT_FALSE(m.Import(outside_.Path() / "x.csv"));
  EXPECT_EQ(Ondrix::TakeErrorDescription(), u"kind") << "the refusal says why";
  EXPECT_FALSE(m.Import(outside_.Path() / "missing.txt"));
  EXPECT_FALSE(fs::exists(folder_) && !FilesIn(folder_).empty());
  EXPECT_TRUE(UserIds(u"1063-1033").empty());
  VARIANT_BOOL success = 7;
  EXPECT_EQ(m.profile->AddExistingDictionary(nullptr, 0, &success), E_INVALIDARG);
  EXPECT_EQ(m.profile->AddExistingDictionary(BStr(U16(csv)).Get(), 0, nullptr), E_INVALIDARG);
}

// A registered user dictionary that its reader cannot load stays in the profile's description,
// marked with the reason; an import of it says that reason, and once its files are whole again
// it is loaded, by the next description or by an import of it, and listed once.
TEST_F(UserDictionaries, UnloadableUserDictionariesAreListedWithTheirReasonUntilTheirFilesReturn) {
  const std::string good = std::string(kBom) +
                           "<resource id=\"ud-id\" lang_from=\"1063\" lang_to=\"1033\" "
                           "type=\"user\" name=\"n\"><title>t</title></resource>";
  const std::string utf16 = [&] {
    std::string bytes = "\xFF\xFE";
    for (const char c : good.substr(3)) bytes += {c, '\0'};
    return bytes;
  }();
  struct Row {
    const char* name;
    std::function<void(const fs::path& csv, const fs::path& xml)> spoil;
    const char16_t* reason;
  };
  const std::vector<Row> rows = {
      {"word file missing", [](const fs::path& csv, const fs::path&) { fs::remove(csv); },
       u"missing"},
      {"description over 1 MB",
       [&](const fs::path&, const fs::path& xml) {
         WriteBytes(xml, good + std::string((size_t{1} << 20), ' '));
       },
       u"description-too-large"},
      {"description saved as UTF-16",
       [&](const fs::path&, const fs::path& xml) { WriteBytes(xml, utf16); }, u"description-utf16"},
      {"description without a language",
       [](const fs::path&, const fs::path& xml) {
         WriteBytes(xml, "<resource id=\"ud-id\" type=\"user\"><title>t</title></resource>");
       },
       u"description-bad"},
      {"description missing", [](const fs::path&, const fs::path& xml) { fs::remove(xml); },
       u"description-missing"},
      {"a line of four fields",
       [](const fs::path& csv, const fs::path&) {
         WriteBytes(csv, std::string(kHeader) + "a;b;c;d\r\n");
       },
       u"unreadable"},
  };
  fs::create_directories(folder_);
  const fs::path csv = folder_ / "mine.txt";
  const fs::path xml = folder_ / "mine.xml";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Csv(csv);
    WriteBytes(xml, good);
    Register(u"1063-1033", u"ud-id", csv);
    row.spoil(csv, xml);
    const Manager shown = NewManager();
    const Manager importing = NewManager();
    const std::string marked = "<resource id=\"ud-id\" type=\"user\" name=\"" + csv.string() +
                               "\" unavailable=\"" + U8(row.reason) +
                               "\"><title>mine</title></resource>";
    std::string description = shown.Description();
    EXPECT_NE(description.find(marked), std::string::npos) << description;
    EXPECT_NE(description.find("<resource id=\"ud-id\" enabled=\"1\"/>"), std::string::npos);
    EXPECT_TRUE(ParsesAsXml(description)) << description;
    EXPECT_EQ(shown.Lookup(u"cat").find("kaķis"), std::string::npos);
    EXPECT_FALSE(importing.Import(csv));
    EXPECT_EQ(Ondrix::TakeErrorDescription(), row.reason);

    Csv(csv);
    WriteBytes(xml, good);
    description = shown.Description();
    EXPECT_EQ(description.find("unavailable="), std::string::npos) << description;
    EXPECT_NE(description.find("<title>t</title>"), std::string::npos) << description;
    EXPECT_NE(shown.Lookup(u"cat").find("kaķis"), std::string::npos);
    EXPECT_TRUE(importing.Import(csv)) << "an import of it loads it";
    description = importing.Description();
    EXPECT_EQ(description.find("unavailable="), std::string::npos) << description;
    EXPECT_EQ(description.find("<title>t</title>"), description.rfind("<title>t</title>"))
        << "listed once: " << description;
    EXPECT_EQ(UserIds(u"1063-1033"), std::set<std::u16string>{u"ud-id"});

    // Deleted while unavailable, it leaves the list.
    row.spoil(csv, xml);
    const Manager deleting = NewManager();
    EXPECT_TRUE(deleting.Delete(u"ud-id"));
    EXPECT_EQ(deleting.Description().find("ud-id"), std::string::npos);
  }
}

TEST_F(UserDictionaries, BuiltDescriptionsEscapeMarkupInNames) {
  fs::create_directories(folder_);
  const Manager m = NewManager();
  const std::optional<std::u16string> created = m.Create(u"Tom & Jerry <\"1\">.txt");
  ASSERT_TRUE(created);
  ASSERT_TRUE(m.Import(Csv(outside_.Path() / "R&D <\"2\">.txt")));

  for (const char* name : {"Tom & Jerry <\"1\">.xml", "R&D <\"2\">.xml"}) {
    SCOPED_TRACE(name);
    const std::string xml = ReadFileBytes(folder_ / name);
    EXPECT_NE(xml.find("&amp;"), std::string::npos) << xml;
    EXPECT_NE(xml.find("&lt;&quot;"), std::string::npos) << xml;
    EXPECT_TRUE(ParsesAsXml(xml.substr(3))) << xml;
  }
  EXPECT_NE(
      ReadFileBytes(folder_ / "R&D <\"2\">.xml").find("name=\"" + folder_.string() + "/R&amp;D"),
      std::string::npos);
  const std::string description = m.Description();
  EXPECT_TRUE(ParsesAsXml(description)) << description;
}

// ---- AddExistingDictionary of word lists ----

std::string Utf16LeWithBom(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

TEST_F(UserDictionaries, WordListsBecomeDictionariesUnderUniqueNames) {
  const fs::path utf16 = outside_.Path() / "words.udc";
  WriteBytes(utf16, Utf16LeWithBom(u"  žodis \r\nkitas\r\n\r\n"));
  const fs::path utf8 = outside_.Path() / "sub" / "words.UDC";
  fs::create_directories(utf8.parent_path());
  WriteBytes(utf8, "saulė\nmėnulis\n");

  const Manager m = NewManager();
  ASSERT_TRUE(m.Import(utf16));
  ASSERT_TRUE(m.Import(utf8));
  EXPECT_EQ(ReadFileBytes(folder_ / "words.txt"), std::string(kHeader) + "žodis;;\r\nkitas;;\r\n");
  EXPECT_EQ(ReadFileBytes(folder_ / "words (2).txt"),
            std::string(kHeader) + "saulė;;\r\nmėnulis;;\r\n");
  EXPECT_EQ(UserIds(u"1063-1033").size(), 2u);
  for (const char16_t* word : {u"žodis", u"mėnulis"}) {
    const std::string result = m.Lookup(word);
    EXPECT_NE(result.find("<title>" + U8(word) + "</title>"), std::string::npos) << result;
  }
}

TEST_F(UserDictionaries, AWordListThatDoesNotConvertLeavesNothing) {
  const fs::path bad = outside_.Path() / "bad.udc";
  WriteBytes(bad, "caf\xC3(\n");
  const Manager m = NewManager();
  EXPECT_FALSE(m.Import(bad));
  EXPECT_FALSE(m.Import(outside_.Path() / "missing.udc"));
  EXPECT_TRUE(FilesIn(folder_).empty());
  EXPECT_TRUE(UserIds(u"1063-1033").empty());
}

// The server copied alone into a folder, registered there, with what lies beside it.
class CopiedServer : public UserDictionaries {
 protected:
  Manager NewCopiedManager() {
    const fs::path copy = server_.Path() / "libvocatree.so";
    fs::copy_file(BinDir() / "libvocatree.so", copy);
    EXPECT_EQ(CallDllRegisterServer(copy.string()), S_OK);
    ComPtr<IProfileManager2> profile;
    EXPECT_EQ(CoCreateInstance(CLSID_OXDictionaryProfileManager, nullptr, CLSCTX_ALL,
                               IID_IProfileManager2, profile.PutVoid()),
              S_OK);
    return Wrap(std::move(profile), u"1063-1033");
  }

  TempDir server_;
};

TEST_F(CopiedServer, AFailingConverterLeavesNoFileAndNoKey) {
  fs::copy_file(BinDir() / "libfailing_listporter.so", server_.Path() / "liblistporter.so");
  const Manager m = NewCopiedManager();
  const fs::path list = outside_.Path() / "words.udc";
  WriteBytes(list, "one\ntwo\n");
  EXPECT_FALSE(m.Import(list));
  EXPECT_TRUE(FilesIn(folder_).empty()) << "the converter's output is removed";
  EXPECT_TRUE(UserIds(u"1063-1033").empty());
}

TEST_F(CopiedServer, TheConverterIsNeverTakenFromTheCurrentFolder) {
  TempDir current;
  fs::copy_file(BinDir() / "liblistporter.so", current.Path() / "liblistporter.so");
  const fs::path previous = fs::current_path();
  fs::current_path(current.Path());
  const Manager m = NewCopiedManager();
  const fs::path list = outside_.Path() / "words.udc";
  WriteBytes(list, "one\ntwo\n");
  const bool imported = m.Import(list);
  fs::current_path(previous);
  EXPECT_FALSE(imported);
  EXPECT_TRUE(FilesIn(folder_).empty());
  EXPECT_TRUE(UserIds(u"1063-1033").empty());
}

// ---- DeleteDictionary ----

TEST_F(UserDictionaries, DeleteOfASharedDictionaryKeepsItsFiles) {
  const Manager m = NewManager();
  const std::optional<std::u16string> id = m.Create(u"shared.txt");
  ASSERT_TRUE(id);
  Register(u"1062-1033", *id, folder_ / "shared.txt");
  EXPECT_TRUE(m.Delete(*id));
  EXPECT_TRUE(UserIds(u"1063-1033").empty());
  EXPECT_EQ(UserIds(u"1062-1033"), std::set<std::u16string>{*id});
  EXPECT_EQ(FilesIn(folder_), (std::set<std::string>{"shared.txt", "shared.xml"}));
  EXPECT_EQ(m.Description().find(U8(*id)), std::string::npos);

  // The last profile that uses it takes the files with it.
  const Manager lv = NewManager(u"1062-1033");
  EXPECT_TRUE(lv.Delete(*id));
  EXPECT_TRUE(UserIds(u"1062-1033").empty());
  EXPECT_TRUE(FilesIn(folder_).empty());
}

TEST_F(UserDictionaries, DeleteOfAFileOutsideTheFolderOnlyUnregistersIt) {
  const fs::path csv = Csv(outside_.Path() / "own.txt");
  Describe(csv, "own-id");
  Register(u"1063-1033", u"own-id", csv);
  const Manager m = NewManager();
  ASSERT_NE(m.Description().find("own-id"), std::string::npos);
  EXPECT_TRUE(m.Delete(u"own-id"));
  EXPECT_TRUE(UserIds(u"1063-1033").empty());
  EXPECT_EQ(FilesIn(outside_.Path()), (std::set<std::string>{"own.txt", "own.xml"}));
  EXPECT_EQ(m.Description().find("own-id"), std::string::npos);
}

TEST_F(UserDictionaries, AMachineDictionaryStaysRegisteredButLeavesTheLoadedProfile) {
  fs::create_directories(folder_);
  const fs::path csv = Csv(folder_ / "installed.txt");
  Describe(csv, "installed");
  Register(u"1063-1033", u"installed", csv, /*machine=*/true);
  const Manager m = NewManager();
  ASSERT_NE(m.Description().find("installed"), std::string::npos);
  EXPECT_FALSE(m.Delete(u"installed"));
  EXPECT_EQ(m.Description().find("installed"), std::string::npos);
  EXPECT_EQ(FilesIn(folder_), (std::set<std::string>{"installed.txt", "installed.xml"}));
  EXPECT_NE(NewManager().Description().find("\"installed\""), std::string::npos)
      << "a new load brings it back";
}

TEST_F(UserDictionaries, DeleteRefusesIdsThatAreNoKeyNames) {
  const Manager m = NewManager();
  ASSERT_TRUE(m.Create(u"keep.txt"));
  Register(u"1063-1033\\x", u"y", folder_ / "keep.txt");
  EXPECT_FALSE(m.Delete(u"..\\1063-1033"));
  EXPECT_FALSE(m.Delete(u"x\\y"));
  EXPECT_FALSE(m.Delete(u""));
  EXPECT_EQ(UserIds(u"1063-1033").size(), 2u);
  EXPECT_EQ(FilesIn(folder_), (std::set<std::string>{"keep.txt", "keep.xml"}));
  VARIANT_BOOL success = 7;
  EXPECT_EQ(m.profile->DeleteDictionary(nullptr, &success), E_INVALIDARG);
  EXPECT_EQ(m.profile->DeleteDictionary(BStr(u"x").Get(), nullptr), E_INVALIDARG);
}

// ---- AddTranslation and DeleteTranslation ----

TEST_F(UserDictionaries, TranslationsGoToTheFileAndTheLoadedReaderSeesThem) {
  const Manager m = NewManager();
  const std::optional<std::u16string> id = m.Create(u"edit.txt");
  ASSERT_TRUE(id);
  EXPECT_EQ(m.Lookup(u"cat").find("kaķis"), std::string::npos);

  EXPECT_TRUE(m.Add(*id, u"cat", u"kaķis"));
  EXPECT_EQ(ReadFileBytes(folder_ / "edit.txt"), std::string(kHeader) + "cat;kaķis;\r\n");
  EXPECT_NE(m.Lookup(u"cat").find("kaķis"), std::string::npos);

  VARIANT_BOOL success = 7;
  EXPECT_EQ(m.editor->DeleteTranslation(BStr(*id).Get(), BStr(u"cat").Get(), BStr(u"kaķis").Get(),
                                        BStr(u"").Get(), &success),
            S_OK);
  EXPECT_EQ(success, VARIANT_TRUE);
  EXPECT_EQ(ReadFileBytes(folder_ / "edit.txt"), kHeader);
  EXPECT_EQ(m.Lookup(u"cat").find("kaķis"), std::string::npos);

  EXPECT_FALSE(m.Add(u"no-such-id", u"cat", u"kaķis"));
  EXPECT_FALSE(m.Add(u"a\\b", u"cat", u"kaķis"));
  success = 7;
  EXPECT_EQ(m.editor->AddTranslation(BStr(*id).Get(), BStr(u"cat").Get(), BStr(u"x").Get(), nullptr,
                                     &success),
            E_INVALIDARG);
  EXPECT_EQ(m.editor->DeleteTranslation(nullptr, BStr(u"cat").Get(), BStr(u"x").Get(),
                                        BStr(u"").Get(), &success),
            E_INVALIDARG);
  EXPECT_EQ(ReadFileBytes(folder_ / "edit.txt"), kHeader);
}

}  // namespace
