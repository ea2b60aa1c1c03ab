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
  std::filesystem::path WithEstonianEngine() const { return dir_.Path() / "estonian"; }
  // The same with one piece missing or broken.
  std::filesystem::path WithoutEstonianExport() const { return dir_.Path() / "no-export"; }
  std::filesystem::path WithoutEstonianLexicon() const { return dir_.Path() / "no-fslinget"; }
  std::filesystem::path WithoutSyntaxLexicon() const { return dir_.Path() / "no-syntax"; }
  std::filesystem::path WithShortSyntaxLexicon() const { return dir_.Path() / "short-syntax"; }
  // The Russian stand-in engine with its test lexicon; with the test syntax lexicon as well;
  // and with one piece missing.
  std::filesystem::path WithRussianEngine() const { return dir_.Path() / "russian"; }
  std::filesystem::path WithRussianSyntax() const { return dir_.Path() / "russian-syntax"; }
  std::filesystem::path WithoutRussianLoad() const { return dir_.Path() / "no-load"; }
  std::filesystem::path WithoutRussianBuild() const { return dir_.Path() / "no-build"; }
  std::filesystem::path WithoutRussianLexicon() const { return dir_.Path() / "no-morphrus"; }

 private:
  MorphologyServers() {
    for (const auto& folder :
         {WithLexicons(), WithoutLexicons(), WithEstonianEngine(), WithoutEstonianExport(),
          WithoutEstonianLexicon(), WithoutSyntaxLexicon(), WithShortSyntaxLexicon()}) {
      std::filesystem::create_directories(folder);
      std::filesystem::copy_file(BinDir() / "libflexana.so", folder / "libflexana.so");
    }
    BuildSampleLexicons(WithLexicons());

    const std::filesystem::path data = SourceDir() / "flexana/tests/data";
    const auto copy = [](const std::filesystem::path& from, const std::filesystem::path& to) {
      std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    };
    const std::filesystem::path syntax = WithEstonianEngine() / "ee_flexana.lex";
    std::string output;
    EXPECT_EQ(RunProgram("synlex-build",
                         {"--codepage", "1257", "--in", (data / "ee.tsv").string(), "--out",
                          syntax.string()},
                         &output),
              0)
        << output;
    for (const auto& folder :
         {WithEstonianEngine(), WithoutEstonianExport(), WithoutEstonianLexicon(),
          WithoutSyntaxLexicon(), WithShortSyntaxLexicon()}) {
      const bool noExport = folder == WithoutEstonianExport();
      copy(BinDir() / (noExport ? "libfslinget_without_create.so" : "libfslinget.so"),
           folder / "libfslinget.so");
      if (folder != WithoutEstonianLexicon()) {
        copy(data / "fslinget.lex", folder / "fslinget.lex");
      }
      if (folder != WithEstonianEngine() && folder != WithoutSyntaxLexicon()) {
        copy(syntax, folder / "ee_flexana.lex");
      }
    }
    std::filesystem::resize_file(WithShortSyntaxLexicon() / "ee_flexana.lex", 100);
    BuildRussianFolders(data);
  }

  void BuildRussianFolders(const std::filesystem::path& data) const {
    const struct {
      std::filesystem::path folder;
      const char* library;
      bool lexicon;
    } folders[] = {{WithRussianEngine(), "libmorphrus.so", true},
                   {WithRussianSyntax(), "libmorphrus.so", true},
                   {WithoutRussianLoad(), "libmorphrus_without_load.so", true},
                   {WithoutRussianBuild(), "libmorphrus_without_build.so", true},
                   {WithoutRussianLexicon(), "libmorphrus.so", false}};
    for (const auto& f : folders) {
      std::filesystem::create_directories(f.folder);
      std::filesystem::copy_file(BinDir() / "libflexana.so", f.folder / "libflexana.so");
      std::filesystem::copy_file(BinDir() / f.library, f.folder / "libmorphrus.so");
      if (f.lexicon) std::filesystem::copy_file(data / "morphrus.lex", f.folder / "morphrus.lex");
    }
    // The property table 1049.txt beside the engine; the transducers written with it are unused.
    const std::filesystem::path empty = WithRussianEngine() / "empty.tsv";
    std::ofstream(empty).flush();
    std::string output;
    EXPECT_EQ(
        RunProgram("lexicon-build",
                   {"--lang", "1049", "--words", empty.string(), "--properties",
                    (data / "1049.properties").string(), "--out", WithRussianEngine().string()},
                   &output),
        0)
        << output;
    EXPECT_EQ(RunProgram("synlex-build",
                         {"--codepage", "1251", "--in", (data / "ru.tsv").string(), "--out",
                          (WithRussianSyntax() / "ru_flexana.lex").string()},
                         &output),
              0)
        << output;
  }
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
