// libglotter.so: our stand-in for the keyboard-language switcher library. It answers from its
// conf file; the test variants leave out one export or answer language 0.
#include <cstdlib>
#include <cstring>
#include <string>

#include "lexiscope/outside/glotter/glotter.h"
#include "lexiscope/outside/glotter/glotter_conf.h"
#include "platform/export.h"
#include "platform/locale.h"
#include "platform/paths.h"

namespace {

Glotter::Conf CurrentConf() {
  if (const char* path = std::getenv("ONDRIX_GLOTTER_CONF"); path && *path) {
    return Glotter::ReadConfFile(path);
  }
  static const int anchor = 0;
  const std::filesystem::path folder = Ondrix::LibraryFolderOf(&anchor);
  if (folder.empty()) return {};
  return Glotter::ReadConfFile((folder / "glotter.conf").string());
}

// Copies text with its terminator when it fits; 0 otherwise.
template <class Char>
int32_t CopyOut(const std::basic_string<Char>& text, Char* buffer, int32_t size) {
  if (!buffer || size <= 0 || text.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(buffer, text.data(), text.size() * sizeof(Char));
  buffer[text.size()] = Char();
  return 1;
}

}  // namespace

// The export names hold "@": GCC hands the label to the assembler, which needs it quoted;
// clang takes it as the symbol name itself, quotes included, so it gets it bare.
#ifdef __clang__
#define GLOTTER_EXPORT_NAME(name) __asm__(name)
#else
#define GLOTTER_EXPORT_NAME(name) __asm__("\"" name "\"")
#endif

ONDRIX_EXTERN_C int32_t InitLanguageSwitcher(int32_t)
    GLOTTER_EXPORT_NAME("_InitLanguageSwitcher@4");
ONDRIX_EXTERN_C int32_t ShowLanguageSwitcher() GLOTTER_EXPORT_NAME("_ShowLanguageSwitcher@0");
ONDRIX_EXTERN_C int32_t GetProductLanguage() GLOTTER_EXPORT_NAME("_GetProductLanguage@0");
ONDRIX_EXTERN_C int32_t GetResoursePath(char*, int32_t) GLOTTER_EXPORT_NAME("_GetResoursePath@8");
ONDRIX_EXTERN_C int32_t GetProductTitle(char*, int32_t) GLOTTER_EXPORT_NAME("_GetProductTitle@8");
ONDRIX_EXTERN_C int32_t GetProductWebsite(char*, int32_t)
    GLOTTER_EXPORT_NAME("_GetProductWebsite@8");
ONDRIX_EXTERN_C int32_t GetProductEmail(char*, int32_t) GLOTTER_EXPORT_NAME("_GetProductEmail@8");
ONDRIX_EXTERN_C int32_t GetProductCopyright(char*, int32_t)
    GLOTTER_EXPORT_NAME("_GetProductCopyright@8");
ONDRIX_EXTERN_C int32_t GetProductName(char*, int32_t) GLOTTER_EXPORT_NAME("_GetProductName@8");
ONDRIX_EXTERN_C int32_t GetProductType(char*, int32_t) GLOTTER_EXPORT_NAME("_GetProductType@8");

// The program never calls these; they exist because the binding looks every name up.
int32_t InitLanguageSwitcher(int32_t) { return 1; }
int32_t ShowLanguageSwitcher() { return 0; }
int32_t GetResoursePath(char* buffer, int32_t size) { return CopyOut(std::string(), buffer, size); }
int32_t GetProductTitle(char* buffer, int32_t size) {
  return CopyOut(CurrentConf().productName, buffer, size);
}
int32_t GetProductWebsite(char* buffer, int32_t size) {
  return CopyOut(std::string(), buffer, size);
}
int32_t GetProductEmail(char* buffer, int32_t size) { return CopyOut(std::string(), buffer, size); }
int32_t GetProductCopyright(char* buffer, int32_t size) {
  return CopyOut(std::string(), buffer, size);
}

int32_t GetProductLanguage() {
#ifdef GLOTTER_LANGUAGE_ZERO
  return 0;
#else
  return CurrentConf().language;
#endif
}

int32_t GetProductName(char* buffer, int32_t size) {
  return CopyOut(CurrentConf().productName, buffer, size);
}
int32_t GetProductType(char* buffer, int32_t size) {
  return CopyOut(CurrentConf().productType, buffer, size);
}

#ifndef GLOTTER_NO_CONFIG_STRING
ONDRIX_EXTERN_C int32_t GetConfigStringW(const char*, char16_t*, int32_t, int32_t)
    GLOTTER_EXPORT_NAME("_GetConfigStringW@16");
int32_t GetConfigStringW(const char* key, char16_t* buffer, int32_t size, int32_t index) {
  if (!key) return 0;
  try {
    const Glotter::Conf conf = CurrentConf();
    const auto found = conf.config.find({key, index});
    if (found == conf.config.end()) return 0;
    return CopyOut(Ondrix::Utf8ToUtf16(found->second), buffer, size);
  } catch (...) {
    return 0;
  }
}
#endif
