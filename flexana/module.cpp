// Flexana: the in-process server of the morphology. It has no DllInstall; per-user
// registration redirects DllRegisterServer's writes (regsvr /i:user).

#include <array>

#include "common/server_exports.h"
#include "flexana/morphology.h"

namespace {

using Ondrix::ClassEntry;
using Ondrix::ClassRegistration;
using Ondrix::CreateComObject;

constexpr std::array<ClassEntry, 1> kClasses = {{
    {&CLSID_Morphology, &CreateComObject<Ondrix::CMorphology>},
}};

constexpr std::array<ClassRegistration, 1> kRegistrations = {{
    {&CLSID_Morphology, u"Morphology Class", u"Flexana.Morphology.1", u"Flexana.Morphology",
     u"{2ACCAD34-9A3B-4BFF-91E7-7E83560BCD3C}", true},
}};

// Nothing binds late and calls cross no process, so neither a type library nor a proxy is
// registered; their ids stay constants.
const Ondrix::ServerModule kModule = {&APPID_Flexana, u"Flexana", u"Flexana.DLL",
                                      nullptr,        nullptr,    kRegistrations};

}  // namespace

ONDRIX_SERVER_EXPORTS_WITHOUT_INSTALL(kClasses, kModule)
