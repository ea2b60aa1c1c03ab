#include "platform/speller/speller.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <utility>

namespace Ondrix {

namespace {

constexpr const char* kFolderVariable = "ONDRIX_HUNSPELL_DIR";
// Where Debian's hunspell-lv and hunspell-lt install their dictionaries.
constexpr const char* kSystemFolder = "/usr/share/hunspell";

struct SpellerLanguage {
  LCID lcid;
  const char* dictionaryName;
};
constexpr SpellerLanguage kSpellerLanguages[] = {{1062, "lv_LV"}, {1063, "lt_LT"}};

std::mutex& FactoryLock() {
  static std::mutex lock;
  return lock;
}
SpellerFactory& Factory() {
  static SpellerFactory factory;
  return factory;
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

bool FindSpellerFiles(LCID lcid, SpellerFiles* files) {
  const char* name = nullptr;
  for (const SpellerLanguage& language : kSpellerLanguages) {
    if (language.lcid == lcid) name = language.dictionaryName;
  }
  if (!name) return false;
  const char* override = std::getenv(kFolderVariable);
  const std::filesystem::path folder = override && *override ? override : kSystemFolder;
  const std::filesystem::path affix = folder / (std::string(name) + ".aff");
  const std::filesystem::path dictionary = folder / (std::string(name) + ".dic");
  if (!IsFile(affix) || !IsFile(dictionary)) return false;
  files->affixPath = affix.string();
  files->dictionaryPath = dictionary.string();
  return true;
}

std::unique_ptr<SpellerBackend> OpenSpeller(const SpellerFiles& files) {
  try {
    SpellerFactory factory;
    {
      std::lock_guard<std::mutex> hold(FactoryLock());
      factory = Factory();
    }
    return factory ? factory(files) : OpenHunspell(files);
  } catch (...) {
    return nullptr;
  }
}

SpellerFactory SetSpellerFactory(SpellerFactory factory) {
  std::lock_guard<std::mutex> hold(FactoryLock());
  return std::exchange(Factory(), std::move(factory));
}

}  // namespace Ondrix
