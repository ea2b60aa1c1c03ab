// Fixtures of the morphology server's tests: the sample lexicons compiled at test time, and
// copies of libflexana.so beside them (or alone, for the missing-lexicon cases) registered in a
// test registry and created by ProgID.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/interfaces.h"
#include "platform/com_ptr.h"
#include "platform/dynlib.h"
#include "platform/testing/test_support.h"

namespace Ondrix::Testing {

inline constexpr LCID kSampleLanguages[] = {1031, 1033, 1036, 1062};

// Compiles data/lexicon/<lcid>.tsv (with <lcid>.properties when there is one) into folder.
inline void BuildSampleLexicons(const std::filesystem::path& folder) {
  for (const LCID lcid : kSampleLanguages) {
    const std::filesystem::path lists = SourceDir() / "data/lexicon";
    const std::string name = std::to_string(lcid);
    std::vector<std::string> args = {
        "--lang", name, "--words", (lists / (name + ".tsv")).string(), "--out", folder.string()};
    const std::filesystem::path properties = lists / (name + ".properties");
    if (std::filesystem::exists(properties)) {
      args.insert(args.end(), {"--properties", properties.string()});
    }
    std::string output;
    ASSERT_EQ(RunProgram("lexicon-build", args, &output), 0) << output;
  }
}

// Two server folders for the whole test program: a copy of libflexana.so with the sample
// lexicons, and one with nothing beside it. Each copy is loaded once and stays loaded.
class MorphologyServers {
 public:
  static const MorphologyServers& Get() {
    static const std::unique_ptr<MorphologyServers> servers(new MorphologyServers);
    return *servers;
  }
  std::filesystem::path WithLexicons() const { return dir_.Path() / "lexicons"; }
  std::filesystem::path WithoutLexicons() const { return dir_.Path() / "empty"; }
  // The Estonian stand-in engine with its test lexicon and the test syntax lexicon.
  std::filesystem::path WithEstonianEngine() const { return Estonian("estonian"); }
  // The same with one piece missing or broken.
  std::filesystem::path WithoutEstonianExport() const { return Estonian("no-export"); }
  std::filesystem::path WithoutEstonianLexicon() const { return Estonian("no-fslinget"); }
  std::filesystem::path WithoutSyntaxLexicon() const { return Estonian("no-syntax"); }
  std::filesystem::path WithShortSyntaxLexicon() const { return Estonian("short-syntax"); }
  // The Russian stand-in engine with its test lexicon; with the test syntax lexicon as well;
  // and with one piece missing.
  std::filesystem::path WithRussianEngine() const { return Russian("russian"); }
  std::filesystem::path WithRussianSyntax() const { return Russian("russian-syntax"); }
  std::filesystem::path WithoutRussianLoad() const { return Russian("no-load"); }
  std::filesystem::path WithoutRussianBuild() const { return Russian("no-build"); }
  std::filesystem::path WithoutRussianLexicon() const { return Russian("no-morphrus"); }

 private:
  MorphologyServers() {
    for (const auto& folder : {WithLexicons(), WithoutLexicons()}) {
      std::filesystem::create_directories(folder);
      std::filesystem::copy_file(BinDir() / "libflexana.so", folder / "libflexana.so");
    }
    BuildSampleLexicons(WithLexicons());
  }

  // The folders of the outside engines are made on first use: each holds a server copy.
  std::filesystem::path Estonian(const char* name) const {
    if (!estonianBuilt_) {
      estonianBuilt_ = true;
      BuildEstonianFolders();
    }
    return dir_.Path() / name;
  }
  std::filesystem::path Russian(const char* name) const {
    if (!russianBuilt_) {
      russianBuilt_ = true;
      BuildRussianFolders();
    }
    return dir_.Path() / name;
  }

  static void CopyReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  }

  void BuildEstonianFolders() const {
    const std::filesystem::path data = SourceDir() / "flexana/tests/data";
    const struct {
      const char* name;
      const char* library;
      bool lexicon;
      bool syntax;
    } folders[] = {{"estonian", "libfslinget.so", true, true},
                   {"no-export", "libfslinget_without_create.so", true, true},
                   {"no-fslinget", "libfslinget.so", false, true},
                   {"no-syntax", "libfslinget.so", true, false},
                   {"short-syntax", "libfslinget.so", true, true}};
    const std::filesystem::path syntax = dir_.Path() / "ee_flexana.lex";
    std::string output;
    EXPECT_EQ(RunProgram("synlex-build",
                         {"--codepage", "1257", "--in", (data / "ee.tsv").string(), "--out",
                          syntax.string()},
                         &output),
              0)
        << output;
    for (const auto& f : folders) {
      const std::filesystem::path folder = dir_.Path() / f.name;
      std::filesystem::create_directories(folder);
      std::filesystem::copy_file(BinDir() / "libflexana.so", folder / "libflexana.so");
      CopyReplacing(BinDir() / f.library, folder / "libfslinget.so");
      if (f.lexicon) CopyReplacing(data / "fslinget.lex", folder / "fslinget.lex");
      if (f.syntax) CopyReplacing(syntax, folder / "ee_flexana.lex");
    }
    std::filesystem::resize_file(dir_.Path() / "short-syntax" / "ee_flexana.lex", 100);
  }

  void BuildRussianFolders() const {
    const std::filesystem::path data = SourceDir() / "flexana/tests/data";
    const struct {
      const char* name;
      const char* library;
      bool lexicon;
    } folders[] = {{"russian", "libmorphrus.so", true},
                   {"russian-syntax", "libmorphrus.so", true},
                   {"no-load", "libmorphrus_without_load.so", true},
                   {"no-build", "libmorphrus_without_build.so", true},
                   {"no-morphrus", "libmorphrus.so", false}};
    for (const auto& f : folders) {
      const std::filesystem::path folder = dir_.Path() / f.name;
      std::filesystem::create_directories(folder);
      std::filesystem::copy_file(BinDir() / "libflexana.so", folder / "libflexana.so");
      std::filesystem::copy_file(BinDir() / f.library, folder / "libmorphrus.so");
      if (f.lexicon) std::filesystem::copy_file(data / "morphrus.lex", folder / "morphrus.lex");
    }
    // The property table 1049.txt beside the engine; the transducers written with it are unused.
    const std::filesystem::path russian = dir_.Path() / "russian";
    const std::filesystem::path empty = russian / "empty.tsv";
    std::ofstream(empty).flush();
    std::string output;
    EXPECT_EQ(RunProgram("lexicon-build",
                         {"--lang", "1049", "--words", empty.string(), "--properties",
                          (data / "1049.properties").string(), "--out", russian.string()},
                         &output),
              0)
        << output;
    EXPECT_EQ(RunProgram("synlex-build",
                         {"--codepage", "1251", "--in", (data / "ru.tsv").string(), "--out",
                          (dir_.Path() / "russian-syntax" / "ru_flexana.lex").string()},
                         &output),
              0)
        << output;
  }

  mutable bool estonianBuilt_ = false;
  mutable bool russianBuilt_ = false;
  TempDir dir_;
};

// Calls DllRegisterServer (or DllUnregisterServer) of the copy of libflexana.so in folder.
inline HRESULT RegisterMorphologyServer(const std::filesystem::path& folder,
                                        bool unregister = false) {
  std::string error;
  SharedLibrary library = SharedLibrary::Load((folder / "libflexana.so").string(), &error);
  if (!library.IsLoaded()) {
    ADD_FAILURE() << error;
    return E_FAIL;
  }
  auto call = reinterpret_cast<HRESULT (*)()>(
      library.Symbol(unregister ? "DllUnregisterServer" : "DllRegisterServer", &error));
  if (!call) {
    ADD_FAILURE() << error;
    return E_FAIL;
  }
  const HRESULT hr = call();
  library.Release();  // COM keeps its own handle; the copy stays loaded either way
  return hr;
}

// The call log of a stand-in outside engine loaded from folder: loading the same path gives
// the instance that the server copy there loaded.
class StandInLog {
 public:
  StandInLog(const std::filesystem::path& folder, const char* libraryName) {
    library_ = SharedLibrary::Load((folder / libraryName).string(), nullptr);
    log_ = reinterpret_cast<const char* (*)()>(library_.Symbol("StubCallLog", nullptr));
    clear_ = reinterpret_cast<void (*)()>(library_.Symbol("StubClearLog", nullptr));
  }
  // The calls since the last Take.
  std::string Take() {
    if (!log_ || !clear_) return "<no log>";
    std::string text = log_();
    clear_();
    return text;
  }

 private:
  SharedLibrary library_;
  const char* (*log_)() = nullptr;
  void (*clear_)() = nullptr;
};

// Creates a Morphology object by ProgID through the current registry.
inline ComPtr<IMorphology> CreateMorphology() {
  ComPtr<IMorphology> morphology;
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"Flexana.Morphology", &clsid), S_OK);
  EXPECT_EQ(
      CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IMorphology, morphology.PutVoid()),
      S_OK);
  return morphology;
}

}  // namespace Ondrix::Testing
