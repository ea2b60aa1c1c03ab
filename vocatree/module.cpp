// Vocatree: the in-process server of the dictionary and profile managers.

#include <array>

#include "common/server_exports.h"
#include "vocatree/managers.h"

namespace {

using Ondrix::ClassEntry;
using Ondrix::ClassRegistration;
using Ondrix::CreateComObject;

constexpr std::array<ClassEntry, 2> kClasses = {{
    {&CLSID_OXDictionaryDicManager, &CreateComObject<COXDictionaryDicManager>},
    {&CLSID_OXDictionaryProfileManager, &CreateComObject<COXDictionaryProfileManager>},
}};

// The TypeLib values are what the module has always written (an interface id), kept as is.
constexpr std::array<ClassRegistration, 2> kRegistrations = {{
    {&CLSID_OXDictionaryDicManager, u"OXDictionaryDicManager Class",
     u"Vocatree.OXDictionaryDicManager.1", u"Vocatree.OXDictionaryDicManager",
     u"{CC0A04C9-899C-4038-8701-DDAE4FF7EE86}", false},
    {&CLSID_OXDictionaryProfileManager, u"OXDictionaryProfileManager Class",
     u"Vocatree.OXDictionaryProfileMan.1", u"Vocatree.OXDictionaryProfileManag",
     u"{CC0A04C9-899C-4038-8701-DDAE4FF7EE86}", false},
}};

const Ondrix::ServerModule kModule = {
    &APPID_Vocatree, u"Vocatree", u"Vocatree.DLL", &LIBID_VocatreeLib, u"Vocatree 1.0 Type Library",
    kRegistrations};

}  // namespace

ONDRIX_SERVER_EXPORTS(kClasses, kModule)
