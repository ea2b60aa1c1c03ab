// gramhost: drives the grammar library as a host word processor does and prints what it
// reports, one record per line. It checks the binary interface with literal offsets of its
// own, never with the library's structs.
//   gramhost [--lib FILE] [--rules PATH] [--mode N] [--ignore] [FILE]
// Exit status: 0 done, 1 the library failed to load or start, 2 bad options or input, 3 the
// library broke the binary interface. The library says on the standard error, one message a
// line, which rules file or lexicon file it could not use; the checks go on without it.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "platform/paths.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInput = 2;
constexpr int kExitAbi = 3;
constexpr unsigned kCodePage = 1257;

// Host records, by literal offset.
constexpr size_t kErrorBufferBytes = 1788;
constexpr size_t kCanaryBytes = 64;
constexpr unsigned char kCanary = 0xA5;
constexpr unsigned char kFill = 0xCC;
constexpr size_t kMaxEntries = 10;

using VersionFn = int32_t (*)(void*);
using InitFn = int32_t (*)(uint16_t*, void*, void*);
using TerminateFn = int32_t (*)(uint16_t);
using CheckFn = int32_t (*)(uint16_t, uint16_t, void*, const void*, void*);
using FreeFn = int32_t (*)(void*, void*);
using GetErrorFn = int32_t (*)(void*, void*, void*, uint16_t, void*);
using IgnoreFn = int32_t (*)(uint16_t, void*, uint16_t, uint8_t*);
using OpenMdtFn = int32_t (*)(uint16_t, const char*, uint16_t*);
using IsIgnoredFn = int32_t (*)(uint16_t, void*, uint16_t);

struct Library {
  void* handle = nullptr;
  VersionFn version;
  InitFn init;
  TerminateFn terminate;
  CheckFn check;
  FreeFn freeGrb;
  GetErrorFn getError;
  IgnoreFn ignoreRule;
  OpenMdtFn openMdt;
  IsIgnoredFn isIgnored;
};

struct Options {
  std::string lib;
  std::string rules;
  bool hasRules = false;
  uint16_t mode = 1;
  bool ignore = false;
  std::string file;
};

class AbiError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <typename T>
T Read(const unsigned char* record, size_t offset) {
  T value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

template <typename T>
void Write(unsigned char* record, size_t offset, T value) {
  std::memcpy(record + offset, &value, sizeof value);
}

template <typename Fn>
bool Bind(void* handle, const char* name, Fn* fn) {
  *fn = reinterpret_cast<Fn>(dlsym(handle, name));
  if (!*fn) std::cerr << "gramhost: " << name << " is missing from the library\n";
  return *fn != nullptr;
}

bool Load(const std::string& path, Library* lib) {
  lib->handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib->handle) {
    std::cerr << "gramhost: cannot load " << path << ": " << dlerror() << "\n";
    return false;
  }
  return Bind(lib->handle, "GramVersion", &lib->version) &&
         Bind(lib->handle, "GramInit", &lib->init) &&
         Bind(lib->handle, "GramTerminate", &lib->terminate) &&
         Bind(lib->handle, "GramCheck", &lib->check) &&
         Bind(lib->handle, "GramFreeGrb", &lib->freeGrb) &&
         Bind(lib->handle, "GramGetError", &lib->getError) &&
         Bind(lib->handle, "GramIgnoreRule", &lib->ignoreRule) &&
         Bind(lib->handle, "GramOpenMdt", &lib->openMdt) &&
         Bind(lib->handle, "GramIsRuleIgnored", &lib->isIgnored);
}

// Code page 1257 text as a quoted UTF-8 string; quotes, backslashes and control characters
// escaped so that every record stays on one line.
std::string Quote(const char* bytes) {
  std::u16string wide;
  Ondrix::FromCodePage(kCodePage, bytes, &wide);
  const std::string utf8 = Ondrix::Utf16ToUtf8(wide);
  std::string out = "\"";
  for (unsigned char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void Expect(bool holds, const std::string& what) {
  if (!holds) throw AbiError(what);
}

// Reads one error into a canary-guarded buffer and prints its entries.
void PrintError(const Library& lib, unsigned char* block, uint16_t index) {
  std::vector<unsigned char> storage(kErrorBufferBytes + kCanaryBytes, kFill);
  std::memset(storage.data() + kErrorBufferBytes, kCanary, kCanaryBytes);
  unsigned char* buffer = storage.data();
  const int32_t rc = lib.getError(nullptr, nullptr, block, index, buffer);
  for (size_t i = kErrorBufferBytes; i < storage.size(); ++i) {
    Expect(storage[i] == kCanary, "GramGetError wrote past byte 1788");
  }
  if (rc != 0) {
    std::cout << "error " << index << " rc=" << rc << "\n";
    return;
  }
  const auto count = Read<uint16_t>(buffer, 0);
  Expect(count <= kMaxEntries, "more than 10 entries");
  Expect(buffer[2] == 1, "byte 2 of the error buffer is not 1");
  std::cout << "error " << index << " rc=" << rc << " entries=" << count << "\n";
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* entry = buffer + 8 + 32 * i;
    unsigned char* range = buffer + 328 + 16 * i;
    const char* text = reinterpret_cast<const char*>(buffer + 488 + 80 * i);
    const char* replacement = reinterpret_cast<const char*>(buffer + 1288 + 50 * i);
    Expect(Read<const void*>(entry, 8) == text, "entry text pointer");
    Expect(Read<uint16_t>(entry, 16) == 1, "entry word 1");
    Expect(Read<const void*>(entry, 24) == range, "entry range pointer");
    Expect(Read<const void*>(range, 8) == replacement, "range replacement pointer");
    Expect(memchr(text, '\0', 80) != nullptr, "text slot not terminated");
    Expect(memchr(replacement, '\0', 50) != nullptr, "replacement slot not terminated");
    std::cout << "entry " << i << " kind=" << Read<uint16_t>(entry, 0)
              << " start=" << Read<uint16_t>(range, 0) << " length=" << Read<uint16_t>(range, 2)
              << " text=" << Quote(text) << " replacement=" << Quote(replacement) << "\n";
  }
}

void PrintBlock(const char* what, int32_t rc, const unsigned char* block) {
  std::cout << what << " start=" << Read<uint16_t>(block, 0)
            << " length=" << Read<uint16_t>(block, 2) << " rc=" << rc
            << " status=" << Read<uint16_t>(block, 6) << " errors=" << Read<uint16_t>(block, 10)
            << "\n";
}

void CheckParagraph(const Library& lib, const Options& options, uint16_t id,
                    const std::string& paragraph) {
  const auto end = static_cast<uint16_t>(paragraph.size());
  unsigned char block[24];
  std::memset(block, kFill, sizeof block);
  Write<void*>(block, 16, nullptr);
  uint16_t start = 0;
  while (start < end) {
    unsigned char input[16];
    std::memset(input, kFill, sizeof input);
    Write<uint16_t>(input, 0, end);
    Write<uint16_t>(input, 2, start);
    Write<const char*>(input, 8, paragraph.data());
    const int32_t rc = lib.check(id, options.mode, nullptr, input, block);
    if (rc == 6) {
      std::cout << "sentence start=" << start << " rc=6\n";
      return;
    }
    PrintBlock("sentence", rc, block);
    const auto length = Read<uint16_t>(block, 2);
    const auto errors = Read<uint16_t>(block, 10);
    if (rc == 1) {
      for (uint16_t i = 0; i < errors; ++i) PrintError(lib, block, i);
      if (options.ignore && errors > 0) {
        uint8_t ruleByte = 0;
        const int32_t ignoreRc = lib.ignoreRule(id, block, 0, &ruleByte);
        std::cout << "ignore rc=" << ignoreRc << " byte=" << unsigned{ruleByte} << "\n";
        std::cout << "ignored rc=" << lib.isIgnored(id, block, 0) << "\n";
        PrintBlock("recheck", lib.check(id, 2, nullptr, input, block), block);
      }
    }
    std::cout << "free rc=" << lib.freeGrb(nullptr, block) << "\n";
    if (length == 0) {
      std::cout << "stop\n";
      return;
    }
    start = static_cast<uint16_t>(start + length);
  }
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--lib" && hasValue) {
      options->lib = argv[++i];
    } else if (arg == "--rules" && hasValue) {
      options->rules = argv[++i];
      options->hasRules = true;
    } else if (arg == "--mode" && hasValue) {
      // The check mode is a 16-bit value: decimal digits only, nothing that wraps.
      const std::string value = argv[++i];
      if (value.empty() || value.size() > 5 ||
          value.find_first_not_of("0123456789") != std::string::npos ||
          std::stoul(value) > UINT16_MAX) {
        return false;
      }
      options->mode = static_cast<uint16_t>(std::stoul(value));
    } else if (arg == "--ignore") {
      options->ignore = true;
    } else if (!arg.empty() && arg[0] != '-' && options->file.empty()) {
      options->file = arg;
    } else {
      return false;
    }
  }
  return true;
}

// Paragraphs in code page 1257, one per line; an unmappable character is an error.
bool ReadParagraphs(std::istream& in, std::vector<std::string>* paragraphs) {
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::u16string wide = Ondrix::Utf8ToUtf16(line);
    std::string bytes;
    for (size_t i = 0; i < wide.size(); ++i) {
      std::string one;
      const char16_t c = wide[i];
      const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
      if (!surrogate) Ondrix::ToCodePage(kCodePage, std::u16string_view(&wide[i], 1), &one);
      if (surrogate || c == 0xFFFD || one.size() != 1 || (one[0] == '?' && c != u'?')) {
        std::cerr << "gramhost: line " << number << ", column " << i + 1
                  << ": character not in code page 1257\n";
        return false;
      }
      bytes += one;
    }
    if (bytes.size() > UINT16_MAX) {
      std::cerr << "gramhost: line " << number << " is longer than 65535 bytes\n";
      return false;
    }
    paragraphs->push_back(bytes);
  }
  return true;
}

int Run(const Options& options) {
  std::vector<std::string> paragraphs;
  if (options.file.empty()) {
    if (!ReadParagraphs(std::cin, &paragraphs)) return kExitInput;
  } else {
    std::ifstream in(options.file, std::ios::binary);
    if (!in) {
      std::cerr << "gramhost: cannot open " << options.file << "\n";
      return kExitInput;
    }
    if (!ReadParagraphs(in, &paragraphs)) return kExitInput;
  }

  const std::string libPath = options.lib.empty()
                                  ? (Ondrix::ProgramFolder() / "libgrammar.so").string()
                                  : std::filesystem::absolute(options.lib).string();
  Library lib;
  if (!Load(libPath, &lib)) return kExitFailure;

  unsigned char version[10];
  std::cout << "version rc=" << lib.version(version);
  for (size_t i = 0; i < 5; ++i) std::cout << " " << Read<uint16_t>(version, 2 * i);
  std::cout << "\n";

  std::vector<char> name(40, '\x7F');
  unsigned char initInfo[16];
  std::memset(initInfo, kFill, sizeof initInfo);
  Write<char*>(initInfo, 8, name.data());
  uint16_t id = 0;
  const int32_t initRc = lib.init(&id, nullptr, initInfo);
  std::cout << "init rc=" << initRc << " id=" << id << "\n";
  if (initRc != 0) return kExitFailure;
  Expect(Read<uint32_t>(initInfo, 0) == 1, "init record word 0 is not 1");
  Expect(std::strcmp(name.data(), "Main") == 0, "checker name is not \"Main\"");

  if (options.hasRules) {
    std::string path;
    Ondrix::ToCodePage(kCodePage, Ondrix::Utf8ToUtf16(options.rules), &path);
    uint16_t language = 0;
    const int32_t rc = lib.openMdt(id, path.c_str(), &language);
    std::cout << "rules rc=" << rc << " language=" << language << "\n";
  }

  for (size_t i = 0; i < paragraphs.size(); ++i) {
    std::cout << "paragraph " << i + 1 << "\n";
    CheckParagraph(lib, options, id, paragraphs[i]);
  }
  std::cout << "terminate rc=" << lib.terminate(id) << "\n";
  dlclose(lib.handle);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::cerr << "usage: gramhost [--lib FILE] [--rules PATH] [--mode N] [--ignore] [FILE]\n";
    return kExitUsage;
  }
  try {
    return Run(options);
  } catch (const AbiError& e) {
    std::cout << "abi: " << e.what() << "\n";
    return kExitAbi;
  } catch (const std::exception& e) {
    std::cerr << "gramhost: " << e.what() << "\n";
    return kExitFailure;
  }
}
