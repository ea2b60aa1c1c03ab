// Test support: temporary folders, isolated registries and checks of registered servers.
#pragma once

#include <spawn.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com.h"
#include "platform/testing/scratch.h"

namespace Ondrix::Testing {

// Texts for failure messages: UTF-16 code units and bytes in hex ("006b 0061 ", "6b 61 ").
std::string Units(std::u16string_view text);
std::string HexBytes(std::string_view bytes);

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
// Variables for a child's environment, by name.
using Environment = std::map<std::string, std::string>;

// The calling process's environment with the given variables merged in: each replaces the
// caller's variable of that name (a child given both would read the caller's first copy).
class MergedEnvironment {
 public:
  explicit MergedEnvironment(const Environment& values);
  // NAME=value texts with a null at the end, for exec and posix_spawn.
  char** Entries() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

// Starts a program (a path, or a name looked up on PATH) with arguments and the caller's
// environment merged with environment; its process id, or -1 when it could not start.
// actions may redirect its descriptors.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& args,
                   const Environment& environment,
                   const posix_spawn_file_actions_t* actions = nullptr);

// Runs a built program (BinDir() / name) with arguments, no shell, in the caller's environment
// merged with environment; returns its exit status (-1 when it could not run) and fills
// *output with its standard output and error.
int RunProgram(const std::string& name, const std::vector<std::string>& args,
               std::string* output = nullptr, const Environment& environment = {});
// The same with input as the program's standard input (instead of /dev/null).
int RunProgramWithInput(const std::string& name, const std::vector<std::string>& args,
                        const std::string& input, std::string* output = nullptr);
// The folder of the built programs and libraries (where the tests are built too).
std::filesystem::path BinDir();
// The source tree.
std::filesystem::path SourceDir();

// Registers, in the current store, what the user's set-up registers: the three servers built in
// BinDir() (regsvr /i:user), the run-time keys, and the two sample profiles over the sample
// dictionary set built in BinDir()/dictionaries. Fails the test when a step fails.
void RegisterSampleSetup();
// Registers a dictionary of the profile (e.g. "1062-1033") for the current user, read by the
// handler class from url, enabled.
void RegisterDictionary(std::u16string_view profile, const CLSID& handler, const std::string& id,
                        const std::string& url);
// Only its registry files: the run-time keys and the sample profiles, without dictionaries.
void ImportSampleKeysAndProfiles();

// Calls DllInstall / DllRegisterServer / DllUnregisterServer of a built server library
// (BinDir() / libName), as regsvr does.
HRESULT CallDllInstall(const std::string& libName, bool install, const char16_t* cmdLine);
HRESULT CallDllRegisterServer(const std::string& libName, bool unregister = false);

// Creates the class through the registry and checks which interfaces QueryInterface answers.
void ExpectInterfaces(const CLSID& clsid, std::initializer_list<const IID*> answered,
                      std::initializer_list<const IID*> refused);

// Reads the default value of a key in the classes view, or "<missing>".
std::u16string ClassesValue(const std::u16string& path, const std::u16string& name = u"");

// One registry entry to seed: a key, and unless name is null one value of it with the exact
// type and bytes given (so that malformed values can be stored on purpose).
struct RegistrySeed {
  RegistrySeed(bool machine, std::u16string key) : machine(machine), key(std::move(key)) {}
  RegistrySeed(bool machine, std::u16string key, const char16_t* name, DWORD type,
               std::vector<uint8_t> data)
      : machine(machine), key(std::move(key)), name(name), type(type), data(std::move(data)) {}

  bool machine;  // HKLM when true, else HKCU
  std::u16string key;
  const char16_t* name = nullptr;
  DWORD type = 0;
  std::vector<uint8_t> data;
};
// Writes the entries into the current store, creating keys on the way; fails the test on error.
void SeedRegistry(std::initializer_list<RegistrySeed> entries);
// The bytes of a REG_SZ: the UTF-16LE units, with the terminating U+0000 unless told otherwise.
std::vector<uint8_t> SzBytes(std::u16string_view text, bool terminated = true);
// The 4 little-endian bytes of a REG_DWORD.
std::vector<uint8_t> DwordBytes(DWORD value);

// Keeps COM initialised on the calling thread for the object's lifetime.
class ComApartment {
 public:
  ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~ComApartment() { CoUninitialize(); }
};

}  // namespace Ondrix::Testing
