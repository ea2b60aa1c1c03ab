#include "platform/testing/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/com_ptr.h"
#include "platform/dynlib.h"
#include "platform/locale.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace Ondrix::Testing {

std::string Units(std::u16string_view text) {
  std::string out;
  char buf[8];
  for (char16_t c : text) {
    std::snprintf(buf, sizeof buf, "%04x ", static_cast<unsigned>(c));
    out += buf;
  }
  return out;
}

std::string HexBytes(std::string_view bytes) {
  std::string out;
  char buf[4];
  for (unsigned char b : bytes) {
    std::snprintf(buf, sizeof buf, "%02x ", b);
    out += buf;
  }
  return out;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

MergedEnvironment::MergedEnvironment(const Environment& values) {
  Environment merged;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text = *entry;
    const size_t equals = text.find('=');
    if (equals != std::string_view::npos)
      merged[std::string(text.substr(0, equals))] = std::string(text.substr(equals + 1));
  }
  for (const auto& [name, value] : values) merged[name] = value;
  for (const auto& [name, value] : merged) texts_.push_back(name + "=" + value);
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}

pid_t StartProgram(const std::string& program, const std::vector<std::string>& args,
                   const Environment& environment, const posix_spawn_file_actions_t* actions) {
  MergedEnvironment merged(environment);
  std::vector<std::string> argText = {program};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& text : argText) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), merged.Entries()) != 0) return -1;
  return pid;
}

namespace {

// inputFd is the program's standard input; -1 gives it /dev/null.
int RunProgramFrom(int inputFd, const std::string& name, const std::vector<std::string>& args,
                   std::string* output, const Environment& environment = {}) {
  MergedEnvironment merged(environment);
  const std::string program = (BinDir() / name).string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  if (pid == 0) {
    // No terminal on standard input: the program never waits for an answer.
    const int in = inputFd >= 0 ? inputFd : open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    execve(program.c_str(), argv.data(), merged.Entries());
    _exit(127);
  }
  close(fds[1]);
  std::string collected;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) collected.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  if (output) *output = std::move(collected);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int RunProgram(const std::string& name, const std::vector<std::string>& args, std::string* output,
               const Environment& environment) {
  return RunProgramFrom(-1, name, args, output, environment);
}

int RunProgramWithInput(const std::string& name, const std::vector<std::string>& args,
                        const std::string& input, std::string* output) {
  // A file, not a pipe: the whole input is there at once and writing it cannot block.
  FILE* file = std::tmpfile();
  if (!file) return -1;
  const bool written = std::fwrite(input.data(), 1, input.size(), file) == input.size() &&
                       std::fflush(file) == 0 && std::fseek(file, 0, SEEK_SET) == 0;
  const int result = written ? RunProgramFrom(fileno(file), name, args, output) : -1;
  std::fclose(file);
  return result;
}

// Tests are built beside the programs and libraries they exercise.
std::filesystem::path BinDir() { return ProgramFolder(); }
std::filesystem::path SourceDir() { return ONDRIX_SOURCE_DIR; }

void ImportSampleKeysAndProfiles() {
  for (const char* file : {"keys.reg", "profiles.reg"}) {
    std::string out;
    ASSERT_EQ(RunProgram("reg", {"import", (SourceDir() / "data" / "setup" / file).string()}, &out),
              0)
        << file << ": " << out;
  }
}

void RegisterSampleSetup() {
  const std::string bin = BinDir().string();
  const auto run = [](const std::string& program, const std::vector<std::string>& args) {
    std::string out;
    ASSERT_EQ(RunProgram(program, args, &out), 0) << program << " " << args.back() << ": " << out;
  };
  for (const char* lib : {"libwordhold.so", "libvocatree.so", "libflexana.so"})
    run("regsvr", {"/i:user", bin + "/" + lib});
  ImportSampleKeysAndProfiles();
  const std::string profiles = R"(HKCU\Software\Ondrix\Dictionaries\)";
  const std::string sample = bin + "/dictionaries/lv-en";
  run("reg", {"add", profiles + R"(1062-1033\ondrix-lv-en)", "/v", "URL", "/t", "REG_SZ", "/d",
              sample, "/f"});
  run("reg", {"add", profiles + R"(1033-1062\ondrix-lv-en)", "/v", "URL", "/t", "REG_SZ", "/d",
              sample + "*Rev", "/f"});
}

void RegisterDictionary(std::u16string_view profile, const CLSID& handler, const std::string& id,
                        const std::string& url) {
  std::u16string handlerText(kGuidTextLength + 1, u'\0');
  StringFromGUID2(handler, handlerText.data(), static_cast<int>(handlerText.size()));
  handlerText.resize(kGuidTextLength);
  const std::u16string key =
      u"Software\\Ondrix\\Dictionaries\\" + std::u16string(profile) + u"\\" + Utf8ToUtf16(id);
  SeedRegistry({{false, key, u"HandlerGUID", REG_SZ, SzBytes(handlerText)},
                {false, key, u"URL", REG_SZ, SzBytes(Utf8ToUtf16(url))},
                {false, key, u"Enabled", REG_DWORD, DwordBytes(1)}});
}

namespace {

void* ServerExport(const std::string& libName, const char* name) {
  // Kept loaded for the test process; CoCreateInstance finds the same handle.
  static std::vector<SharedLibrary>* libs = new std::vector<SharedLibrary>;
  std::string error;
  SharedLibrary lib = SharedLibrary::Load((BinDir() / libName).string(), &error);
  if (!lib.IsLoaded()) {
    ADD_FAILURE() << "cannot load " << libName << ": " << error;
    return nullptr;
  }
  void* fn = lib.Symbol(name, &error);
  libs->push_back(std::move(lib));
  return fn;
}

}  // namespace

HRESULT CallDllInstall(const std::string& libName, bool install, const char16_t* cmdLine) {
  auto fn = reinterpret_cast<HRESULT (*)(BOOL, LPCOLESTR)>(ServerExport(libName, "DllInstall"));
  return fn ? fn(install ? 1 : 0, cmdLine) : E_FAIL;
}

HRESULT CallDllRegisterServer(const std::string& libName, bool unregister) {
  auto fn = reinterpret_cast<HRESULT (*)()>(
      ServerExport(libName, unregister ? "DllUnregisterServer" : "DllRegisterServer"));
  return fn ? fn() : E_FAIL;
}

void ExpectInterfaces(const CLSID& clsid, std::initializer_list<const IID*> answered,
                      std::initializer_list<const IID*> refused) {
  ComPtr<IUnknown> object;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, object.PutVoid()), S_OK)
      << "creating " << Utf16ToUtf8(GuidToString(clsid));
  for (const IID* iid : answered) {
    ComPtr<IUnknown> p;
    EXPECT_EQ(object->QueryInterface(*iid, p.PutVoid()), S_OK) << Utf16ToUtf8(GuidToString(*iid));
  }
  for (const IID* iid : refused) {
    ComPtr<IUnknown> p;
    EXPECT_EQ(object->QueryInterface(*iid, p.PutVoid()), E_NOINTERFACE)
        << Utf16ToUtf8(GuidToString(*iid));
  }
}

void SeedRegistry(std::initializer_list<RegistrySeed> entries) {
  for (const RegistrySeed& entry : entries) {
    RegKey key;
    const RegRoot root = entry.machine ? RegRoot::LocalMachine : RegRoot::CurrentUser;
    ASSERT_EQ(RegKey::Create(root, entry.key, &key), ERROR_SUCCESS) << Utf16ToUtf8(entry.key);
    if (!entry.name) continue;
    ASSERT_EQ(key.SetValue(entry.name, entry.type, entry.data.data(), entry.data.size()),
              ERROR_SUCCESS)
        << Utf16ToUtf8(entry.key) << " value " << Utf16ToUtf8(entry.name);
  }
}

std::vector<uint8_t> SzBytes(std::u16string_view text, bool terminated) {
  std::vector<uint8_t> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  if (terminated) bytes.insert(bytes.end(), 2, 0);
  return bytes;
}

std::vector<uint8_t> DwordBytes(DWORD value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

std::u16string ClassesValue(const std::u16string& path, const std::u16string& name) {
  RegKey key;
  std::u16string value;
  if (RegKey::Open(RegRoot::ClassesRoot, path, RegAccess::Read, &key) != ERROR_SUCCESS ||
      key.QueryString(name, &value) != ERROR_SUCCESS)
    return u"<missing>";
  return value;
}

}  // namespace Ondrix::Testing
