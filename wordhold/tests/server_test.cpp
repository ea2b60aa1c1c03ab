#include <gtest/gtest.h>

#include "common/interfaces.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/testing/test_support.h"

namespace {

using namespace Ondrix::Testing;
using Ondrix::GuidToString;

constexpr char kLibrary[] = "libwordhold.so";

class WordholdServer : public ::testing::Test {
 protected:
  ScopedRegistry registry_;
  ComApartment apartment_;
};

TEST_F(WordholdServer, PerUserInstallWritesTheUsersClasses) {
  ASSERT_EQ(CallDllInstall(kLibrary, true, u"USER"), S_OK);
  const std::u16string server =
      u"Software\\Classes\\CLSID\\{790EC6C4-2820-455A-BA96-E42D0EC90ECE}\\InprocServer32";
  Ondrix::RegKey key;
  ASSERT_EQ(
      Ondrix::RegKey::Open(Ondrix::RegRoot::CurrentUser, server, Ondrix::RegAccess::Read, &key),
      ERROR_SUCCESS);
  std::u16string path, model;
  key.QueryString(u"", &path);
  key.QueryString(u"ThreadingModel", &model);
  EXPECT_EQ(path.front(), u'/');
  EXPECT_TRUE(path.ends_with(u"/libwordhold.so"));
  EXPECT_EQ(model, u"Apartment");
  EXPECT_EQ(
      Ondrix::RegKey::Open(Ondrix::RegRoot::LocalMachine, server, Ondrix::RegAccess::Read, &key),
      ERROR_FILE_NOT_FOUND);
}

TEST_F(WordholdServer, OtherCommandLinesInstallForTheMachine) {
  ASSERT_EQ(CallDllInstall(kLibrary, true, u"users"), S_OK);
  Ondrix::RegKey key;
  EXPECT_EQ(Ondrix::RegKey::Open(Ondrix::RegRoot::LocalMachine,
                                 u"Software\\Classes\\OXDictionary.DataHandler.Main\\CurVer",
                                 Ondrix::RegAccess::Read, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(Ondrix::RegKey::Open(Ondrix::RegRoot::CurrentUser, u"Software\\Classes\\AppID",
                                 Ondrix::RegAccess::Read, &key),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(WordholdServer, RegistrationWritesTheScripts) {
  ASSERT_EQ(CallDllRegisterServer(kLibrary), S_OK);
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID(u"OXDictionary.DataHandler.UserCSV", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_OXDictionaryDataHandlerUserCSV);

  struct Row {
    std::u16string key, name, value;
  };
  const Row rows[] = {
      {u"CLSID\\{F51CB682-6446-417C-82DE-9D89D7E31017}\\TypeLib", u"", u"{}"},
      {u"CLSID\\{C1EB4D4D-70F1-44B6-931B-35B8F6A094FA}\\TypeLib", u"",
       u"{DA968A93-D81B-4F02-96FA-8561235B82F9}"},
      {u"CLSID\\{C1EB4D4D-70F1-44B6-931B-35B8F6A094FA}", u"", u"OXDictionaryDataHandlerMain Class"},
      {u"CLSID\\{F51CB682-6446-417C-82DE-9D89D7E31017}\\VersionIndependentProgID", u"",
       u"Wordhold.OXDictionaryDataHandler"},
      {u"CLSID\\{F51CB682-6446-417C-82DE-9D89D7E31017}\\Programmable", u"", u"<missing>"},
      {u"Wordhold.OXDictionaryDataHandler\\CurVer", u"", u"Wordhold.OXDictionaryDataHandl.1"},
      {u"OXDictionary.DataHandler.UserCSV.1", u"", u"OXDictionaryDataHandlerUserCSV Class"},
      {u"AppID\\{889B2E9D-BDC4-4C18-9D7E-8889FCDE2C7E}", u"", u"Wordhold"},
      {u"AppID\\Wordhold.DLL", u"AppID", u"{889B2E9D-BDC4-4C18-9D7E-8889FCDE2C7E}"},
      {u"Wordhold.DictionaryEditor.1", u"", u"<missing>"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(ClassesValue(r.key, r.name), r.value) << Ondrix::Utf16ToUtf8(r.key);
  Ondrix::RegKey programmable;
  EXPECT_EQ(Ondrix::RegKey::Open(Ondrix::RegRoot::ClassesRoot,
                                 u"CLSID\\{F51CB682-6446-417C-82DE-9D89D7E31017}\\Programmable",
                                 Ondrix::RegAccess::Read, &programmable),
            ERROR_SUCCESS);
}

TEST_F(WordholdServer, ClassesAnswerTheirInterfaces) {
  ASSERT_EQ(CallDllInstall(kLibrary, true, u"user"), S_OK);
  ExpectInterfaces(CLSID_OXDictionaryDataHandlerMain,
                   {&IID_IDictionaryReader2, &IID_IDispatch, &IID_IUnknown},
                   {&IID_IDictionaryEditor, &IID_IProfileManager2});
  ExpectInterfaces(CLSID_OXDictionaryDataHandlerUserCSV,
                   {&IID_IDictionaryReader2, &IID_IDictionaryEditor, &IID_IDispatch},
                   {&IID_IDictionaryManager2});
  ExpectInterfaces(CLSID_OXDictionaryDataHandlerWeb, {&IID_IDictionaryReader2, &IID_IDispatch},
                   {&IID_IDictionaryEditor});
  Ondrix::ComPtr<IUnknown> editor;
  EXPECT_EQ(CoCreateInstance(CLSID_OXDictionaryEditor, nullptr, CLSCTX_ALL, IID_IUnknown,
                             editor.PutVoid()),
            REGDB_E_CLASSNOTREG);
}

TEST_F(WordholdServer, UnregistrationKeepsTheParents) {
  ASSERT_EQ(CallDllInstall(kLibrary, true, u"user"), S_OK);
  ASSERT_EQ(CallDllInstall(kLibrary, false, u"user"), S_OK);
  EXPECT_EQ(ClassesValue(u"CLSID\\{790EC6C4-2820-455A-BA96-E42D0EC90ECE}"), u"<missing>");
  EXPECT_EQ(ClassesValue(u"AppID\\Wordhold.DLL", u"AppID"), u"<missing>");
  EXPECT_EQ(ClassesValue(u"OXDictionary.DataHandler.Main"), u"<missing>");
  for (const char16_t* parent : {u"AppID", u"CLSID"}) {
    Ondrix::RegKey key;
    EXPECT_EQ(
        Ondrix::RegKey::Open(Ondrix::RegRoot::ClassesRoot, parent, Ondrix::RegAccess::Read, &key),
        ERROR_SUCCESS)
        << Ondrix::Utf16ToUtf8(parent);
  }
  // Unregistering what is not there is not an error.
  EXPECT_EQ(CallDllInstall(kLibrary, false, u"user"), S_OK);
}

TEST_F(WordholdServer, UnloadsOnlyWhenNoObjectIsAlive) {
  ASSERT_EQ(CallDllInstall(kLibrary, true, u"user"), S_OK);
  Ondrix::ComPtr<IDictionaryReader2> reader;
  ASSERT_EQ(CoCreateInstance(CLSID_OXDictionaryDataHandlerWeb, nullptr, CLSCTX_ALL,
                             IID_IDictionaryReader2, reader.PutVoid()),
            S_OK);
  CoFreeUnusedLibraries();
  // Still callable: the library stayed loaded.
  Ondrix::BStr key;
  EXPECT_EQ(reader->GetSecurityKey(key.Put()), S_OK);
  EXPECT_EQ(key.Length(), 38u);
  reader.Reset();
  CoFreeUnusedLibraries();
}

}  // namespace
