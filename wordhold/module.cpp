// Wordhold: the in-process server of the dictionary readers.

#include <array>

#include "common/server_exports.h"
#include "wordhold/readers.h"

namespace {

using Ondrix::ClassEntry;
using Ondrix::ClassRegistration;
using Ondrix::CreateComObject;

constexpr std::array<ClassEntry, 3> kClasses = {{
    {&CLSID_OXDictionaryDataHandlerMain, &CreateComObject<COXDictionaryDataHandlerMain>},
    {&CLSID_OXDictionaryDataHandlerUserCSV, &CreateComObject<COXDictionaryDataHandlerUserCSV>},
    {&CLSID_OXDictionaryDataHandlerWeb, &CreateComObject<COXDictionaryDataHandlerWeb>},
}};

// OXDictionaryEditor is declared by the type library but has no class: it is not registered.
constexpr std::array<ClassRegistration, 3> kRegistrations = {{
    {&CLSID_OXDictionaryDataHandlerMain, u"OXDictionaryDataHandlerMain Class",
     u"OXDictionary.DataHandler.Main.1", u"OXDictionary.DataHandler.Main",
     u"{DA968A93-D81B-4F02-96FA-8561235B82F9}", false},
    {&CLSID_OXDictionaryDataHandlerUserCSV, u"OXDictionaryDataHandlerUserCSV Class",
     u"OXDictionary.DataHandler.UserCSV.1", u"OXDictionary.DataHandler.UserCSV",
     u"{DA968A93-D81B-4F02-96FA-8561235B82F9}", false},
    {&CLSID_OXDictionaryDataHandlerWeb, u"OXDictionaryDataHandlerWeb Class",
     u"Wordhold.OXDictionaryDataHandl.1", u"Wordhold.OXDictionaryDataHandler", u"{}", false},
}};

const Ondrix::ServerModule kModule = {
    &APPID_Wordhold, u"Wordhold", u"Wordhold.DLL", &LIBID_WordholdLib, u"Wordhold 1.0 Type Library",
    kRegistrations};

}  // namespace

ONDRIX_SERVER_EXPORTS(kClasses, kModule)
