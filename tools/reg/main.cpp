// reg: query, add, delete, import and export registry keys, after Windows' reg.exe.
//
//   reg query  <KEY> [/v <name> | /ve] [/s]
//   reg add    <KEY> [/v <name> | /ve] [/t <type>] [/s <separator>] [/d <data>] [/f]
//   reg delete <KEY> [/v <name> | /ve | /va] [/f]
//   reg import <file>
//   reg export <KEY> <file> [/y]
//
// KEY is HKLM\..., HKCU\..., HKCR\... or the long root names. Where reg.exe would ask
// (overwrite a value, delete, replace a file), this tool asks only on a terminal; otherwise
// it refuses unless /f (or /y for export) is given. Exit status 0 on success, 1 on failure
// with one line on stderr.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "tools/reg/regfile.h"

namespace Ondrix {
namespace {

constexpr unsigned kExportFileMode = 0600;
constexpr auto kImportPatience = std::chrono::seconds(60);
constexpr size_t kMaxImportBytes = size_t{16} << 20;
constexpr DWORD kRegDwordBigEndian = 5;
constexpr DWORD kRegLink = 6;
constexpr DWORD kRegQword = 11;
constexpr const char* kUsage =
    "Usage:\n"
    "  reg query  <KEY> [/v <name> | /ve] [/s]\n"
    "  reg add    <KEY> [/v <name> | /ve] [/t "
    "REG_SZ|REG_EXPAND_SZ|REG_DWORD|REG_BINARY|REG_MULTI_SZ]\n"
    "                   [/s <separator>] [/d <data>] [/f]\n"
    "  reg delete <KEY> [/v <name> | /ve | /va] [/f]\n"
    "  reg import <file>       (waits up to 60 s while other programs write the registry)\n"
    "  reg export <KEY> <file> [/y]\n"
    "KEY: HKLM\\..., HKCU\\..., HKCR\\... (or HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, "
    "HKEY_CLASSES_ROOT)\n";

struct Failure {
  std::string message;
};
[[noreturn]] void Fail(const std::string& message) { throw Failure{message}; }

void Check(LONG code) {
  if (code != ERROR_SUCCESS) Fail(RegErrorMessage(code));
}

std::u16string ToUtf16(const std::string& s, const char* what) {
  std::u16string out;
  if (!Utf8ToUtf16Checked(s, &out)) Fail(std::string("Invalid UTF-8 in the ") + what + ".");
  return out;
}

struct KeyName {
  RegRoot root;
  std::u16string path;
  std::string display;  // long root name + path, for output
};

KeyName ParseKey(const std::string& text) {
  if (text.rfind("\\\\", 0) == 0) Fail("Remote registries are not supported.");
  size_t slash = text.find('\\');
  KeyName k;
  if (!ParseRegRoot(std::string_view(text).substr(0, slash), &k.root))
    Fail("Invalid key name: the root must be HKLM, HKCU or HKCR.");
  std::string path = slash == std::string::npos ? std::string() : text.substr(slash + 1);
  while (!path.empty() && path.back() == '\\') path.pop_back();
  k.path = ToUtf16(path, "key name");
  k.display = RegRootLongName(k.root);
  if (!path.empty()) k.display += "\\" + path;
  return k;
}

// Options after the positional arguments: /x or -x, case-insensitive.
class Options {
 public:
  Options(const std::vector<std::string>& args, size_t first, std::vector<std::string> withValue,
          std::vector<std::string> flags) {
    for (size_t i = first; i < args.size(); ++i) {
      std::string a = args[i];
      if (a.size() < 2 || (a[0] != '/' && a[0] != '-'))
        Fail("Invalid syntax: unexpected '" + a + "'.");
      std::string name = Lower(a.substr(1));
      if (std::find(withValue.begin(), withValue.end(), name) != withValue.end()) {
        if (i + 1 >= args.size()) Fail("Invalid syntax: /" + name + " needs a value.");
        Set(name, args[++i]);
      } else if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
        Set(name, "");
      } else {
        Fail("Invalid syntax: unknown option '" + a + "'.");
      }
    }
  }
  bool Has(const std::string& name) const { return Find(name) != nullptr; }
  std::optional<std::string> Get(const std::string& name) const {
    const std::string* v = Find(name);
    return v ? std::optional<std::string>(*v) : std::nullopt;
  }

 private:
  static std::string Lower(std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  }
  void Set(const std::string& name, const std::string& value) {
    if (Has(name)) Fail("Invalid syntax: /" + name + " is given twice.");
    values_.emplace_back(name, value);
  }
  const std::string* Find(const std::string& name) const {
    for (const auto& [n, v] : values_)
      if (n == name) return &v;
    return nullptr;
  }
  std::vector<std::pair<std::string, std::string>> values_;
};

// Asks only when both input and output are a terminal; elsewhere the answer is no.
bool Confirm(const std::string& question) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  std::cout << question << " (Yes/No)? " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) return false;
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

// --- query

std::string TypeName(DWORD type) {
  switch (type) {
    case REG_NONE:
      return "REG_NONE";
    case REG_SZ:
      return "REG_SZ";
    case REG_EXPAND_SZ:
      return "REG_EXPAND_SZ";
    case REG_BINARY:
      return "REG_BINARY";
    case REG_DWORD:
      return "REG_DWORD";
    case kRegDwordBigEndian:
      return "REG_DWORD_BIG_ENDIAN";
    case kRegLink:
      return "REG_LINK";
    case REG_MULTI_SZ:
      return "REG_MULTI_SZ";
    case kRegQword:
      return "REG_QWORD";
    default: {
      char b[24];
      snprintf(b, sizeof b, "REG_0x%X", type);
      return b;
    }
  }
}

std::string HexText(const std::vector<uint8_t>& data) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (uint8_t b : data) {
    s.push_back(kDigits[b >> 4]);
    s.push_back(kDigits[b & 0xF]);
  }
  return s;
}

std::u16string FromUtf16Le(const std::vector<uint8_t>& data) {
  std::u16string s(data.size() / 2, u'\0');
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  return s;
}

// The data as reg.exe shows it: strings up to their first U+0000, REG_MULTI_SZ parts joined
// by "\0", numbers in hex, everything else as hex bytes.
std::string DataText(DWORD type, const std::vector<uint8_t>& data) {
  if ((type == REG_SZ || type == REG_EXPAND_SZ) && data.size() % 2 == 0) {
    std::u16string s = FromUtf16Le(data);
    return Utf16ToUtf8(s.substr(0, s.find(u'\0')));
  }
  if (type == REG_MULTI_SZ && data.size() % 2 == 0) {
    std::u16string s = FromUtf16Le(data);
    while (!s.empty() && s.back() == u'\0') s.pop_back();
    std::string out;
    for (size_t start = 0; start <= s.size();) {
      size_t end = std::min(s.find(u'\0', start), s.size());
      if (start > 0) out += "\\0";
      out += Utf16ToUtf8(s.substr(start, end - start));
      start = end + 1;
    }
    return s.empty() ? std::string() : out;
  }
  if (type == REG_DWORD && data.size() == 4) {
    uint32_t v = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                 static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    char b[16];
    snprintf(b, sizeof b, "0x%" PRIx32, v);
    return b;
  }
  if (type == kRegQword && data.size() == 8) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | data[static_cast<size_t>(i)];
    char b[24];
    snprintf(b, sizeof b, "0x%" PRIx64, v);
    return b;
  }
  return HexText(data);
}

void PrintValue(const RegValue& v) {
  std::cout << "    " << (v.name.empty() ? std::string("(Default)") : Utf16ToUtf8(v.name)) << "    "
            << TypeName(v.type) << "    " << DataText(v.type, v.data) << "\n";
}

void PrintKey(const RegKey& key, const std::string& display, bool recurse) {
  std::cout << display << "\n";
  std::vector<RegValue> values;
  Check(key.Values(&values));
  for (const RegValue& v : values) PrintValue(v);
  std::vector<std::u16string> names;
  Check(key.SubKeyNames(&names));
  if (!recurse) {
    if (!names.empty()) std::cout << "\n";
    for (const auto& n : names) std::cout << display << "\\" << Utf16ToUtf8(n) << "\n";
    return;
  }
  for (const auto& n : names) {
    RegKey sub;
    LONG r = key.OpenSub(n, RegAccess::Read, &sub);
    if (r == ERROR_FILE_NOT_FOUND) continue;
    Check(r);
    std::cout << "\n";
    PrintKey(sub, display + "\\" + Utf16ToUtf8(n), true);
  }
}

int Query(const std::vector<std::string>& args) {
  if (args.size() < 2) Fail("Invalid syntax: reg query <KEY> [/v <name> | /ve] [/s]");
  KeyName k = ParseKey(args[1]);
  Options opt(args, 2, {"v"}, {"ve", "s"});
  if (opt.Has("v") + opt.Has("ve") + opt.Has("s") > 1)
    Fail("Invalid syntax: /v, /ve and /s exclude each other.");
  RegKey key;
  Check(RegKey::Open(k.root, k.path, RegAccess::Read, &key));
  if (opt.Has("v") || opt.Has("ve")) {
    RegValue v;
    v.name = opt.Has("v") ? ToUtf16(*opt.Get("v"), "value name") : std::u16string();
    Check(key.QueryValue(v.name, &v.type, &v.data));
    std::cout << k.display << "\n";
    PrintValue(v);
    return 0;
  }
  PrintKey(key, k.display, opt.Has("s"));
  return 0;
}

// --- add

std::vector<uint8_t> Utf16LeZ(std::u16string_view s) {
  std::vector<uint8_t> out;
  for (char16_t c : s) {
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

std::vector<uint8_t> DataBytes(DWORD type, const std::string& text, const std::string& separator) {
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
      return Utf16LeZ(ToUtf16(text, "data"));
    case REG_DWORD: {
      // Decimal, or hex after 0x, as reg.exe takes it; the whole 32-bit range.
      const char* p = text.c_str();
      int base = text.size() > 2 && (text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "0X") == 0)
                     ? 16
                     : 10;
      if (base == 16) p += 2;
      char* end = nullptr;
      errno = 0;
      unsigned long long v = std::strtoull(p, &end, base);
      if (text.empty() || *p == '-' || *p == '+' || *p == ' ' || errno != 0 || *end != '\0' ||
          v > 0xFFFFFFFFull)
        Fail(
            "Invalid DWORD data: use a number from 0 to 4294967295, or 0x and up to 8 hex digits.");
      return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
              static_cast<uint8_t>(v >> 24)};
    }
    case REG_BINARY: {
      if (text.size() % 2 != 0) Fail("Invalid REG_BINARY data: give an even number of hex digits.");
      std::vector<uint8_t> out;
      for (size_t i = 0; i < text.size(); i += 2) {
        auto digit = [&](char c) {
          if (c >= '0' && c <= '9') return c - '0';
          if (c >= 'a' && c <= 'f') return c - 'a' + 10;
          if (c >= 'A' && c <= 'F') return c - 'A' + 10;
          Fail("Invalid REG_BINARY data: only hex digits are allowed.");
        };
        out.push_back(static_cast<uint8_t>(digit(text[i]) << 4 | digit(text[i + 1])));
      }
      return out;
    }
    case REG_MULTI_SZ: {
      std::vector<uint8_t> out;
      if (text.empty()) return {0, 0, 0, 0};
      for (size_t start = 0;;) {
        size_t end = text.find(separator, start);
        std::string part =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty()) Fail("Invalid REG_MULTI_SZ data: an empty string in the list.");
        std::vector<uint8_t> bytes = Utf16LeZ(ToUtf16(part, "data"));
        out.insert(out.end(), bytes.begin(), bytes.end());
        if (end == std::string::npos) break;
        start = end + separator.size();
      }
      out.push_back(0);
      out.push_back(0);
      return out;
    }
  }
  Fail("Unsupported type.");
}

int Add(const std::vector<std::string>& args) {
  if (args.size() < 2)
    Fail("Invalid syntax: reg add <KEY> [/v <name> | /ve] [/t <type>] [/d <data>] [/f]");
  KeyName k = ParseKey(args[1]);
  Options opt(args, 2, {"v", "t", "d", "s"}, {"ve", "f"});
  if (opt.Has("v") && opt.Has("ve")) Fail("Invalid syntax: /v and /ve exclude each other.");
  bool hasValue = opt.Has("v") || opt.Has("ve");
  if (!hasValue && (opt.Has("t") || opt.Has("d") || opt.Has("s")))
    Fail("Invalid syntax: /t, /d and /s need /v or /ve.");
  DWORD type = REG_SZ;
  if (auto t = opt.Get("t")) {
    const std::pair<const char*, DWORD> kTypes[] = {{"REG_SZ", REG_SZ},
                                                    {"REG_EXPAND_SZ", REG_EXPAND_SZ},
                                                    {"REG_DWORD", REG_DWORD},
                                                    {"REG_BINARY", REG_BINARY},
                                                    {"REG_MULTI_SZ", REG_MULTI_SZ}};
    auto it = std::find_if(std::begin(kTypes), std::end(kTypes),
                           [&](const auto& e) { return strcasecmp(e.first, t->c_str()) == 0; });
    if (it == std::end(kTypes)) Fail("Invalid type '" + *t + "'.");
    type = it->second;
  }
  std::string separator = opt.Get("s").value_or("\\0");
  if (opt.Has("s") && (type != REG_MULTI_SZ || separator.size() != 1))
    Fail("Invalid syntax: /s takes one character and goes with REG_MULTI_SZ.");
  std::vector<uint8_t> data;
  if (hasValue) data = DataBytes(type, opt.Get("d").value_or(""), separator);
  std::u16string name = opt.Has("v") ? ToUtf16(*opt.Get("v"), "value name") : std::u16string();

  RegKey key;
  Check(RegKey::Create(k.root, k.path, &key));
  if (hasValue) {
    LONG exists = key.QueryValue(name, nullptr, nullptr);
    if (exists == ERROR_SUCCESS && !opt.Has("f") &&
        !Confirm("Value " + (name.empty() ? std::string("(Default)") : Utf16ToUtf8(name)) +
                 " exists, overwrite it"))
      Fail("The value exists; add /f to overwrite it.");
    Check(key.SetValue(name, type, data.data(), data.size()));
  }
  std::cout << "The operation completed successfully.\n";
  return 0;
}

// --- delete

int Delete(const std::vector<std::string>& args) {
  if (args.size() < 2) Fail("Invalid syntax: reg delete <KEY> [/v <name> | /ve | /va] [/f]");
  KeyName k = ParseKey(args[1]);
  Options opt(args, 2, {"v"}, {"ve", "va", "f"});
  if (opt.Has("v") + opt.Has("ve") + opt.Has("va") > 1)
    Fail("Invalid syntax: /v, /ve and /va exclude each other.");
  bool wholeKey = !opt.Has("v") && !opt.Has("ve") && !opt.Has("va");
  if (wholeKey && k.path.empty()) Fail("A root key cannot be deleted.");
  std::string question =
      wholeKey        ? "Permanently delete the registry key " + k.display
      : opt.Has("va") ? "Delete all values under the registry key " + k.display
                      : "Delete the registry value " + (opt.Has("v") ? *opt.Get("v") : "(Default)");
  RegKey key;
  Check(RegKey::Open(k.root, k.path, RegAccess::Write, &key));  // not found before asking
  if (!opt.Has("f") && !Confirm(question))
    Fail("Nothing was deleted; add /f to delete without asking.");
  if (wholeKey) {
    size_t slash = k.path.rfind(u'\\');
    std::u16string parentPath =
        slash == std::u16string::npos ? std::u16string() : k.path.substr(0, slash);
    std::u16string leaf = slash == std::u16string::npos ? k.path : k.path.substr(slash + 1);
    RegKey parent;
    Check(RegKey::Open(k.root, parentPath, RegAccess::Write, &parent));
    Check(parent.DeleteTree(leaf));
  } else if (opt.Has("va")) {
    RegTransaction txn(k.root);
    std::vector<RegValue> values;
    Check(key.Values(&values));
    for (const RegValue& v : values) Check(key.DeleteValue(v.name));
    if (txn.Status() == ERROR_SUCCESS) Check(txn.Commit());
  } else {
    Check(key.DeleteValue(opt.Has("v") ? ToUtf16(*opt.Get("v"), "value name") : std::u16string()));
  }
  std::cout << "The operation completed successfully.\n";
  return 0;
}

// --- import and export

int Import(const std::vector<std::string>& args) {
  if (args.size() != 2) Fail("Invalid syntax: reg import <file>");
  std::string text, error;
  if (!ReadWholeFile(args[1], kMaxImportBytes, &text, &error))
    Fail("Cannot read " + args[1] + ": " + error);
  RegFileOps ops;
  if (!ParseRegFile(text, &ops, &error)) Fail(args[1] + ": " + error);
  // Each attempt waits out the store's own busy time-out; other writers get a minute in all.
  const auto deadline = std::chrono::steady_clock::now() + kImportPatience;
  LONG code = ERROR_SUCCESS;
  while (!ApplyRegFile(ops, &error, &code)) {
    if (code != ERROR_BUSY || std::chrono::steady_clock::now() >= deadline)
      Fail(args[1] + ": " + error);
  }
  std::cout << "The operation completed successfully.\n";
  return 0;
}

int Export(const std::vector<std::string>& args) {
  if (args.size() < 3) Fail("Invalid syntax: reg export <KEY> <file> [/y]");
  KeyName k = ParseKey(args[1]);
  Options opt(args, 3, {}, {"y"});
  std::string text;
  LONG r = ExportRegKey(k.root, k.path, &text);
  if (r == ERROR_INVALID_DATA)
    Fail("A key or value name holds a line break, which a registry file cannot carry.");
  Check(r);
  struct stat st;
  if (!opt.Has("y") && stat(args[2].c_str(), &st) == 0 &&
      !Confirm("File " + args[2] + " exists, overwrite it"))
    Fail("The file exists; add /y to overwrite it.");
  std::string error;
  // The keys may hold settings meant for this user only.
  if (!ReplaceFileAtomically(args[2], text, &error, kExportFileMode, /*keepOldMode=*/false))
    Fail("Cannot write " + args[2] + ": " + error);
  std::cout << "The operation completed successfully.\n";
  return 0;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::cerr << kUsage;
    return 1;
  }
  std::string command = args[0];
  for (char& c : command)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (command == "/?" || command == "-?" || command == "-h" || command == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (command == "query") return Query(args);
  if (command == "add") return Add(args);
  if (command == "delete") return Delete(args);
  if (command == "import") return Import(args);
  if (command == "export") return Export(args);
  Fail("Invalid syntax: unknown command '" + args[0] + "' (query, add, delete, import, export).");
}

// One line, whatever the message holds.
std::string OneLine(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

}  // namespace
}  // namespace Ondrix

int main(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    return Ondrix::Run(args);
  } catch (const Ondrix::Failure& f) {
    std::cout.flush();
    std::cerr << "ERROR: " << Ondrix::OneLine(f.message) << "\n";
  } catch (const std::bad_alloc&) {
    std::cerr << "ERROR: Not enough memory.\n";
  } catch (...) {
    std::cerr << "ERROR: Unexpected failure.\n";
  }
  return 1;
}
