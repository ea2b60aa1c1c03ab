// regsvr: calls the registration exports of an in-process server library.
//
//   regsvr [/u] [/i[:cmdline]] <library>
//
// Without /i it calls DllRegisterServer (or DllUnregisterServer with /u). With /i it calls
// DllInstall(!/u, cmdline); "/i:user" on a library without DllInstall registers through
// DllRegisterServer with the classes root redirected to HKCU\Software\Classes.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/com.h"
#include "platform/dynlib.h"
#include "platform/locale.h"
#include "platform/registry.h"

namespace {

using RegisterFn = HRESULT (*)();
using InstallFn = HRESULT (*)(BOOL, LPCOLESTR);

struct Options {
  bool unregister = false;
  bool install = false;
  std::u16string cmdLine;
  std::string library;
};

int Usage() {
  std::fputs("usage: regsvr [/u] [/i[:cmdline]] <library>\n", stderr);
  return 2;
}

bool ParseArgs(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "/u" || a == "-u") {
      o->unregister = true;
    } else if (a == "/i" || a == "-i") {
      o->install = true;
    } else if (a.starts_with("/i:") || a.starts_with("-i:")) {
      o->install = true;
      o->cmdLine = Ondrix::Utf8ToUtf16(a.substr(3));
    } else if (o->library.empty()) {
      o->library = a;
    } else {
      return false;
    }
  }
  return !o->library.empty();
}

// A library is named by a path; a bare name would be searched for, which we never do.
bool ResolveLibrary(std::string* path) {
  if (path->find('/') == std::string::npos) {
    std::fprintf(stderr, "regsvr: '%s' is a bare file name; give the library's path\n",
                 path->c_str());
    return false;
  }
  char resolved[PATH_MAX];
  if (!realpath(path->c_str(), resolved)) {
    std::fprintf(stderr, "regsvr: cannot find '%s'\n", path->c_str());
    return false;
  }
  *path = resolved;
  return true;
}

int Report(const char* call, const std::string& path, HRESULT hr) {
  if (SUCCEEDED(hr)) {
    std::printf("%s in %s succeeded.\n", call, path.c_str());
    return 0;
  }
  std::fprintf(stderr, "regsvr: %s in %s failed with 0x%08X.\n", call, path.c_str(),
               static_cast<unsigned>(hr));
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, &o)) return Usage();
  if (!ResolveLibrary(&o.library)) return 1;

  std::string error;
  Ondrix::SharedLibrary lib = Ondrix::SharedLibrary::Load(o.library, &error);
  if (!lib.IsLoaded()) {
    std::fprintf(stderr, "regsvr: cannot load %s: %s\n", o.library.c_str(), error.c_str());
    return 1;
  }
  const char* registerName = o.unregister ? "DllUnregisterServer" : "DllRegisterServer";

  if (o.install) {
    if (auto install = reinterpret_cast<InstallFn>(lib.Symbol("DllInstall", &error)))
      return Report("DllInstall", o.library, install(o.unregister ? 0 : 1, o.cmdLine.c_str()));
    if (Ondrix::ToLowerText(o.cmdLine) != u"user") {
      std::fprintf(stderr, "regsvr: %s has no DllInstall\n", o.library.c_str());
      return 1;
    }
  }
  auto reg = reinterpret_cast<RegisterFn>(lib.Symbol(registerName, &error));
  if (!reg) {
    std::fprintf(stderr, "regsvr: %s has no %s\n", o.library.c_str(), registerName);
    return 1;
  }
  if (o.install) {
    // Per-user registration of a library without DllInstall.
    Ondrix::ClassesRootOverride perUser;
    return Report(registerName, o.library, reg());
  }
  return Report(registerName, o.library, reg());
}
