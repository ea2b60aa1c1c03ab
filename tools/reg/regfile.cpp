// REGEDIT4-style registry files: parser, applier and writer.
#include "tools/reg/regfile.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/locale.h"

namespace Ondrix {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr size_t kMaxKeyNameUnits = 255;  // as the registry allows
constexpr size_t kMaxValueNameUnits = 16383;
constexpr size_t kMaxKeyDepth = 512;
constexpr size_t kMaxValueBytes = size_t{64} << 20;
constexpr size_t kHexLineWidth = 76;  // where regedit wraps hex data
constexpr std::string_view kHexIndent = "  ";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) {
             return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
           };
           return lower(x) == lower(y);
         });
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads 1..maxDigits hex digits from the front of *s.
bool TakeHex(std::string_view* s, size_t maxDigits, uint32_t* value) {
  size_t n = 0;
  uint32_t v = 0;
  while (n < s->size() && HexDigit((*s)[n]) >= 0) {
    if (n == maxDigits) return false;
    v = v << 4 | static_cast<uint32_t>(HexDigit((*s)[n]));
    ++n;
  }
  if (n == 0) return false;
  s->remove_prefix(n);
  *value = v;
  return true;
}

void AppendUtf16Le(std::vector<uint8_t>* out, std::u16string_view s) {
  for (char16_t c : s) {
    out->push_back(static_cast<uint8_t>(c & 0xFF));
    out->push_back(static_cast<uint8_t>(c >> 8));
  }
}

class Parser {
 public:
  explicit Parser(std::string_view text) : rest_(text) {}

  bool Run(RegFileOps* out, std::string* error) {
    out_ = out;
    error_ = error;
    if (rest_.substr(0, kUtf8Bom.size()) == kUtf8Bom) rest_.remove_prefix(kUtf8Bom.size());
    std::string_view line;
    if (!NextLine(&line) || TrimRight(line) != kHeader) {
      if (line_ == 0) line_ = 1;
      return Fail("the first line must be REGEDIT4");
    }
    while (NextLine(&line)) {
      line = TrimRight(TrimLeft(line));
      if (line.empty() || line.front() == ';') continue;
      bool ok = line.front() == '[' ? KeyLine(line)
                : (line.front() == '"' || line.front() == '@')
                    ? ValueLine(line)
                    : Fail("expected a [key] line, a value or a comment");
      if (!ok) return false;
    }
    return true;
  }

 private:
  bool NextLine(std::string_view* line) {
    if (done_) return false;
    size_t end = rest_.find('\n');
    if (end == std::string_view::npos) {
      *line = rest_;
      done_ = true;
    } else {
      *line = rest_.substr(0, end);
      rest_.remove_prefix(end + 1);
      if (rest_.empty()) done_ = true;
    }
    ++line_;
    return true;
  }

  bool Fail(const std::string& what) {
    *error_ = "line " + std::to_string(line_) + ": " + what;
    return false;
  }

  bool ToUtf16(std::string_view s, std::u16string* out, const char* what) {
    if (!Utf8ToUtf16Checked(s, out)) return Fail(std::string("invalid UTF-8 in ") + what);
    if (out->find(u'\0') != std::u16string::npos) return Fail(std::string("U+0000 in ") + what);
    return true;
  }

  bool KeyLine(std::string_view line) {
    if (line.back() != ']') return Fail("a key line must end with ']'");
    std::string_view inner = line.substr(1, line.size() - 2);
    bool remove = !inner.empty() && inner.front() == '-';
    if (remove) inner.remove_prefix(1);
    size_t slash = inner.find('\\');
    std::string_view rootName = inner.substr(0, slash);
    std::string_view path =
        slash == std::string_view::npos ? std::string_view() : inner.substr(slash + 1);
    RegFileKey key;
    if (!ParseRegRoot(rootName, &key.root))
      return Fail("unknown root key '" + std::string(rootName.substr(0, 40)) + "'");
    if (slash != std::string_view::npos && path.empty()) return Fail("empty key name after '\\'");
    if (!ToUtf16(path, &key.path, "the key name")) return false;
    size_t depth = 0;
    for (size_t start = 0; !key.path.empty();) {
      size_t end = key.path.find(u'\\', start);
      size_t len = (end == std::u16string::npos ? key.path.size() : end) - start;
      if (len == 0) return Fail("empty key name in the path");
      if (len > kMaxKeyNameUnits) return Fail("a key name is longer than 255 characters");
      if (++depth > kMaxKeyDepth) return Fail("the key path is deeper than 512 levels");
      if (end == std::u16string::npos) break;
      start = end + 1;
    }
    if (remove && key.path.empty()) return Fail("a root key cannot be deleted");
    out_->keys.push_back(std::move(key));
    section_ = out_->keys.size() - 1;
    sectionDeleted_ = remove;
    RegFileOp op;
    op.kind = remove ? RegFileOp::Kind::DeleteTree : RegFileOp::Kind::CreateKey;
    op.key = *section_;
    op.line = line_;
    out_->ops.push_back(std::move(op));
    return true;
  }

  // A "..." string at the front of *s (only \\ and \" are escapes); *s moves past it.
  bool Quoted(std::string_view* s, std::u16string* out, const char* what) {
    std::string bytes;
    size_t i = 1;
    for (;; ++i) {
      if (i >= s->size()) return Fail(std::string("missing closing quote in ") + what);
      char c = (*s)[i];
      if (c == '"') break;
      if (c == '\\') {
        if (i + 1 >= s->size() || ((*s)[i + 1] != '\\' && (*s)[i + 1] != '"'))
          return Fail(std::string("unknown escape in ") + what +
                      " (only \\\\ and \\\" are allowed)");
        c = (*s)[++i];
      }
      bytes.push_back(c);
    }
    s->remove_prefix(i + 1);
    return ToUtf16(bytes, out, what);
  }

  bool ValueLine(std::string_view line) {
    if (!section_) return Fail("a value before any [key] line");
    if (sectionDeleted_) return Fail("a value in the section of a deleted key");
    RegFileOp op;
    op.key = *section_;
    op.line = line_;
    std::string_view s = line;
    if (s.front() == '@') {
      s.remove_prefix(1);
    } else {
      if (!Quoted(&s, &op.name, "the value name")) return false;
      if (op.name.empty()) return Fail("an empty value name (the default value is written @)");
      if (op.name.size() > kMaxValueNameUnits)
        return Fail("the value name is longer than 16383 characters");
    }
    s = TrimLeft(s);
    if (s.empty() || s.front() != '=') return Fail("expected '=' after the value name");
    s = TrimLeft(s.substr(1));
    if (s.empty()) return Fail("missing value data after '='");

    if (s.front() == '"') {
      std::u16string text;
      if (!Quoted(&s, &text, "the string")) return false;
      if (!TrimLeft(s).empty()) return Fail("unexpected text after the closing quote");
      op.kind = RegFileOp::Kind::SetValue;
      op.type = REG_SZ;
      if (text.size() >= kMaxValueBytes / 2) return Fail("the value is too large");
      AppendUtf16Le(&op.data, text);
      AppendUtf16Le(&op.data, std::u16string_view(u"\0", 1));
    } else if (s.front() == '-') {
      if (!TrimLeft(s.substr(1)).empty()) return Fail("unexpected text after '-'");
      op.kind = RegFileOp::Kind::DeleteValue;
    } else if (StartsWithNoCase(s, "dword:")) {
      s.remove_prefix(6);
      uint32_t v = 0;
      if (!TakeHex(&s, 8, &v) || !TrimLeft(s).empty())
        return Fail("dword: needs 1 to 8 hex digits and nothing after them");
      op.kind = RegFileOp::Kind::SetValue;
      op.type = REG_DWORD;
      op.data = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                 static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    } else if (StartsWithNoCase(s, "hex")) {
      s.remove_prefix(3);
      uint32_t type = REG_BINARY;
      if (!s.empty() && s.front() == '(') {
        s.remove_prefix(1);
        if (!TakeHex(&s, 8, &type) || s.empty() || s.front() != ')')
          return Fail("hex(N): needs a type of 1 to 8 hex digits");
        s.remove_prefix(1);
      }
      if (s.empty() || s.front() != ':') return Fail("expected ':' after hex");
      s.remove_prefix(1);
      op.kind = RegFileOp::Kind::SetValue;
      op.type = type;
      if (!HexBytes(s, &op.data)) return false;
    } else {
      return Fail("unknown value data (expected \"text\", -, dword:, hex: or hex(N):)");
    }
    out_->ops.push_back(std::move(op));
    return true;
  }

  // Comma-separated bytes; a trailing backslash continues them on the next line.
  bool HexBytes(std::string_view s, std::vector<uint8_t>* out) {
    bool afterByte = false;
    while (true) {
      s = TrimLeft(s);
      if (s.empty()) return true;
      if (s.front() == '\\' && TrimLeft(s.substr(1)).empty()) {
        if (!NextLine(&s)) return Fail("the file ends inside a continued value");
        continue;
      }
      if (afterByte) {
        if (s.front() != ',') return Fail("expected ',' between bytes");
        s.remove_prefix(1);
        afterByte = false;
        continue;
      }
      uint32_t b = 0;
      if (!TakeHex(&s, 2, &b)) return Fail("expected a byte of 1 or 2 hex digits");
      if (out->size() >= kMaxValueBytes) return Fail("the value is too large");
      out->push_back(static_cast<uint8_t>(b));
      afterByte = true;
    }
  }

  std::string_view rest_;
  bool done_ = false;
  int line_ = 0;
  RegFileOps* out_ = nullptr;
  std::string* error_ = nullptr;
  std::optional<size_t> section_;
  bool sectionDeleted_ = false;
};

bool IsStoreFailure(LONG code) {
  return code == ERROR_BADDB || code == ERROR_CANTOPEN || code == ERROR_CANTREAD ||
         code == ERROR_CANTWRITE || code == ERROR_ACCESS_DENIED || code == ERROR_BUSY;
}

std::string BaseMessage(LONG code) {
  switch (code) {
    case ERROR_SUCCESS:
      return "The operation completed successfully.";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "The system was unable to find the specified registry key or value.";
    case ERROR_ACCESS_DENIED:
      return "Access is denied.";
    case ERROR_INVALID_HANDLE:
      return "The key handle is no longer valid.";
    case ERROR_NOT_ENOUGH_MEMORY:
      return "Not enough memory.";
    case ERROR_INVALID_DATA:
      return "The data is invalid.";
    case ERROR_INVALID_PARAMETER:
      return "Invalid key or value name.";
    case ERROR_BUSY:
      return "The registry is busy; try again.";
    case ERROR_BADDB:
      return "The registry store is damaged or is not a registry store.";
    case ERROR_CANTOPEN:
      return "The registry store cannot be opened.";
    case ERROR_CANTREAD:
      return "The registry store cannot be read.";
    case ERROR_CANTWRITE:
      return "The registry store cannot be written.";
    case ERROR_KEY_DELETED:
      return "The key was deleted.";
    case ERROR_KEY_HAS_CHILDREN:
      return "The key has subkeys.";
    default:
      return "Registry error " + std::to_string(code) + ".";
  }
}

// Splits "a\b\c" into "a\b" and "c".
std::pair<std::u16string_view, std::u16string_view> SplitLast(std::u16string_view path) {
  size_t slash = path.rfind(u'\\');
  if (slash == std::u16string_view::npos) return {std::u16string_view(), path};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

// --- Writing

void AppendQuoted(std::string* out, std::string_view utf8) {
  out->push_back('"');
  for (char c : utf8) {
    if (c == '\\' || c == '"') out->push_back('\\');
    out->push_back(c);
  }
  out->push_back('"');
}

bool HasLineBreak(std::u16string_view s) {
  return s.find_first_of(u"\r\n") != std::u16string_view::npos;
}

// Whether "..." carries the bytes exactly: UTF-16LE text with one terminating U+0000, no
// other U+0000, no unpaired surrogate and no control character.
bool WritableAsString(const std::vector<uint8_t>& data, std::u16string* text) {
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  text->clear();
  for (size_t i = 0; i + 1 < data.size(); i += 2)
    text->push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  if (text->back() != u'\0') return false;
  text->pop_back();
  for (size_t i = 0; i < text->size(); ++i) {
    char16_t c = (*text)[i];
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    if (U16_IS_LEAD(c) && i + 1 < text->size() && U16_IS_TRAIL((*text)[i + 1])) {
      ++i;
    } else if (U16_IS_SURROGATE(c)) {
      return false;
    }
  }
  return true;
}

void AppendHexData(std::string* out, size_t column, const std::vector<uint8_t>& data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < data.size(); ++i) {
    size_t width = i + 1 < data.size() ? 3 : 2;
    if (column + width > kHexLineWidth) {
      out->append("\\\n").append(kHexIndent);
      column = kHexIndent.size();
    }
    out->push_back(kDigits[data[i] >> 4]);
    out->push_back(kDigits[data[i] & 0xF]);
    if (i + 1 < data.size()) out->push_back(',');
    column += width;
  }
}

LONG AppendValue(std::string* out, const RegValue& v) {
  if (HasLineBreak(v.name)) return ERROR_INVALID_DATA;
  size_t start = out->size();
  if (v.name.empty()) {
    out->push_back('@');
  } else {
    AppendQuoted(out, Utf16ToUtf8(v.name));
  }
  out->push_back('=');
  std::u16string text;
  if (v.type == REG_SZ && WritableAsString(v.data, &text)) {
    AppendQuoted(out, Utf16ToUtf8(text));
  } else if (v.type == REG_DWORD && v.data.size() == 4) {
    char buf[16];
    uint32_t d = static_cast<uint32_t>(v.data[0]) | static_cast<uint32_t>(v.data[1]) << 8 |
                 static_cast<uint32_t>(v.data[2]) << 16 | static_cast<uint32_t>(v.data[3]) << 24;
    snprintf(buf, sizeof buf, "dword:%08x", d);
    out->append(buf);
  } else {
    if (v.type == REG_BINARY) {
      out->append("hex:");
    } else {
      char buf[24];
      snprintf(buf, sizeof buf, "hex(%x):", v.type);
      out->append(buf);
    }
    AppendHexData(out, out->size() - start, v.data);
  }
  out->push_back('\n');
  return ERROR_SUCCESS;
}

LONG ExportTree(const RegKey& key, const std::string& header, std::string* out) {
  out->append("[").append(header).append("]\n");
  std::vector<RegValue> values;
  LONG r = key.Values(&values);
  if (r != ERROR_SUCCESS) return r;
  for (const RegValue& v : values)
    if ((r = AppendValue(out, v)) != ERROR_SUCCESS) return r;
  out->push_back('\n');
  std::vector<std::u16string> names;
  if ((r = key.SubKeyNames(&names)) != ERROR_SUCCESS) return r;
  for (const std::u16string& name : names) {
    if (HasLineBreak(name)) return ERROR_INVALID_DATA;
    RegKey sub;
    r = key.OpenSub(name, RegAccess::Read, &sub);
    if (r == ERROR_FILE_NOT_FOUND) continue;  // deleted meanwhile
    if (r != ERROR_SUCCESS) return r;
    if ((r = ExportTree(sub, header + "\\" + Utf16ToUtf8(name), out)) != ERROR_SUCCESS) return r;
  }
  return ERROR_SUCCESS;
}

}  // namespace

bool ParseRegFile(std::string_view text, RegFileOps* out, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  if (!out) {
    *error = "no output";
    return false;
  }
  *out = {};
  error->clear();
  try {
    if (Parser(text).Run(out, error)) return true;
  } catch (const std::bad_alloc&) {
    *error = "out of memory";
  }
  *out = {};
  return false;
}

bool ApplyRegFile(const RegFileOps& file, std::string* error, LONG* code) {
  std::string ignored;
  if (!error) error = &ignored;
  error->clear();
  LONG ignoredCode;
  if (!code) code = &ignoredCode;
  *code = ERROR_SUCCESS;
  try {
    bool machine = false, user = false, classes = false;
    for (const RegFileKey& k : file.keys) {
      machine |= k.root == RegRoot::LocalMachine;
      user |= k.root == RegRoot::CurrentUser;
      classes |= k.root == RegRoot::ClassesRoot;
    }
    // The classes view writes to either hive (only the user's under an override, which the
    // user transaction then covers). Machine before user: one order for every caller.
    std::unique_ptr<RegTransaction> machineTxn, userTxn;
    const bool both = (machine || classes) && (user || classes);
    if (machine || classes) {
      machineTxn = std::make_unique<RegTransaction>(RegRoot::LocalMachine, both);
      LONG s = machineTxn->Status();
      // Classes writes may all land in the user's hive, so a read-only machine hive is
      // only an error if a write actually goes there (that write then fails).
      if (s != ERROR_SUCCESS && (machine || s != ERROR_ACCESS_DENIED)) {
        *error = "cannot start a transaction on HKEY_LOCAL_MACHINE: " + RegErrorMessage(s);
        *code = s;
        return false;
      }
    }
    if (user || classes) {
      userTxn = std::make_unique<RegTransaction>(RegRoot::CurrentUser, both);
      if (LONG s = userTxn->Status(); s != ERROR_SUCCESS) {
        *error = "cannot start a transaction on HKEY_CURRENT_USER: " + RegErrorMessage(s);
        *code = s;
        return false;
      }
    }

    RegKey current;
    size_t currentKey = SIZE_MAX;
    for (const RegFileOp& op : file.ops) {
      if (op.key >= file.keys.size()) {
        *error = "line " + std::to_string(op.line) + ": bad operation";
        return false;
      }
      const RegFileKey& key = file.keys[op.key];
      LONG r = ERROR_SUCCESS;
      switch (op.kind) {
        case RegFileOp::Kind::CreateKey:
          r = RegKey::Create(key.root, key.path, &current);
          currentKey = r == ERROR_SUCCESS ? op.key : SIZE_MAX;
          break;
        case RegFileOp::Kind::DeleteTree: {
          currentKey = SIZE_MAX;
          auto [parentPath, name] = SplitLast(key.path);
          RegKey parent;
          r = RegKey::Open(key.root, parentPath, RegAccess::Write, &parent);
          if (r == ERROR_SUCCESS) r = parent.DeleteTree(name);
          if (r == ERROR_FILE_NOT_FOUND) r = ERROR_SUCCESS;
          break;
        }
        case RegFileOp::Kind::SetValue:
        case RegFileOp::Kind::DeleteValue:
          if (currentKey != op.key) {
            r = RegKey::Create(key.root, key.path, &current);
            currentKey = r == ERROR_SUCCESS ? op.key : SIZE_MAX;
          }
          if (r == ERROR_SUCCESS && op.kind == RegFileOp::Kind::SetValue)
            r = current.SetValue(op.name, op.type, op.data.data(), op.data.size());
          if (r == ERROR_SUCCESS && op.kind == RegFileOp::Kind::DeleteValue) {
            r = current.DeleteValue(op.name);
            if (r == ERROR_FILE_NOT_FOUND) r = ERROR_SUCCESS;
          }
          break;
      }
      if (r != ERROR_SUCCESS) {
        *error =
            "line " + std::to_string(op.line) + ": " + RegErrorMessage(r) + "; nothing was changed";
        *code = r;
        return false;
      }
    }
    if (machineTxn && machineTxn->Status() == ERROR_SUCCESS) {
      if (LONG r = machineTxn->Commit(); r != ERROR_SUCCESS) {
        *error =
            "cannot commit HKEY_LOCAL_MACHINE: " + RegErrorMessage(r) + "; nothing was changed";
        *code = r;
        return false;
      }
    }
    if (userTxn) {
      if (LONG r = userTxn->Commit(); r != ERROR_SUCCESS) {
        // The machine hive is a separate file whose commit is already done.
        *error =
            "cannot commit HKEY_CURRENT_USER: " + RegErrorMessage(r) +
            (machineTxn ? "; HKEY_LOCAL_MACHINE was already committed" : "; nothing was changed");
        *code = r;
        return false;
      }
    }
    return true;
  } catch (const std::bad_alloc&) {
    *error = "out of memory; nothing was changed";
    *code = ERROR_NOT_ENOUGH_MEMORY;
  } catch (...) {
    *error = "unexpected failure; nothing was changed";
    *code = ERROR_BADDB;
  }
  return false;
}

LONG ExportRegKey(RegRoot root, std::u16string_view path, std::string* out) {
  if (!out) return ERROR_INVALID_PARAMETER;
  out->clear();
  try {
    if (!path.empty() && path.front() == u'\\') path.remove_prefix(1);
    if (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
    if (HasLineBreak(path)) return ERROR_INVALID_DATA;
    RegKey key;
    LONG r = RegKey::Open(root, path, RegAccess::Read, &key);
    if (r != ERROR_SUCCESS) return r;
    std::string header = RegRootLongName(root);
    if (!path.empty()) header.append("\\").append(Utf16ToUtf8(path));
    out->append(kHeader).append("\n\n");
    r = ExportTree(key, header, out);
    if (r != ERROR_SUCCESS) out->clear();
    return r;
  } catch (const std::bad_alloc&) {
    out->clear();
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

bool ParseRegRoot(std::string_view name, RegRoot* root) {
  struct Entry {
    std::string_view longName, shortName;
    RegRoot root;
  };
  static constexpr Entry kRoots[] = {
      {"HKEY_LOCAL_MACHINE", "HKLM", RegRoot::LocalMachine},
      {"HKEY_CURRENT_USER", "HKCU", RegRoot::CurrentUser},
      {"HKEY_CLASSES_ROOT", "HKCR", RegRoot::ClassesRoot},
  };
  for (const Entry& e : kRoots) {
    if (EqualsNoCase(name, e.longName) || EqualsNoCase(name, e.shortName)) {
      *root = e.root;
      return true;
    }
  }
  return false;
}

const char* RegRootLongName(RegRoot root) {
  switch (root) {
    case RegRoot::LocalMachine:
      return "HKEY_LOCAL_MACHINE";
    case RegRoot::CurrentUser:
      return "HKEY_CURRENT_USER";
    case RegRoot::ClassesRoot:
      return "HKEY_CLASSES_ROOT";
  }
  return "?";
}

bool Utf8ToUtf16Checked(std::string_view in, std::u16string* out) {
  out->clear();
  const auto* p = reinterpret_cast<const uint8_t*>(in.data());
  // ICU's macros count in int32_t; longer text is checked in pieces that start on a
  // character boundary.
  for (size_t base = 0; base < in.size();) {
    int32_t len = static_cast<int32_t>(std::min<size_t>(in.size() - base, 1 << 30));
    if (base + static_cast<size_t>(len) < in.size()) {
      while (len > 0 && U8_IS_TRAIL(p[base + static_cast<size_t>(len)])) --len;
      if (len == 0) return false;
    }
    for (int32_t i = 0; i < len;) {
      UChar32 c;
      U8_NEXT(p + base, i, len, c);
      if (c < 0) return false;
    }
    base += static_cast<size_t>(len);
  }
  *out = Utf8ToUtf16(in);
  return true;
}

std::string RegErrorMessage(LONG code) {
  std::string msg = BaseMessage(code);
  if (IsStoreFailure(code)) {
    std::string detail = RegistryLastErrorText();
    if (!detail.empty()) msg += " (" + detail + ")";
  }
  return msg;
}

}  // namespace Ondrix
