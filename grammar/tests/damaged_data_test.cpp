// The shipped rule files and lexicon damaged as a user's disk may have them: gramhost and the
// real library never wait on one, and say on a line of its own which file could not be used.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lexicon_fixture.h"
#include "platform/testing/test_support.h"

namespace Ondrix::Grammar {
namespace {

namespace fs = std::filesystem;
using Ondrix::Testing::BinDir;
using Ondrix::Testing::ReadFileBytes;
using Ondrix::Testing::ScopedRegistry;
using Ondrix::Testing::TempDir;

fs::path ShippedDir() { return BinDir() / "grammar"; }

enum class Damage { kFifo, kFolder, kEmpty, kCut, kRandom, kMissing };

const char* NameOf(Damage d) {
  switch (d) {
    case Damage::kFifo:
      return "FIFO";
    case Damage::kFolder:
      return "folder";
    case Damage::kEmpty:
      return "empty";
    case Damage::kCut:
      return "cut";
    case Damage::kRandom:
      return "random";
    case Damage::kMissing:
      return "missing";
  }
  return "";
}

constexpr Damage kDamages[] = {Damage::kFifo,  Damage::kCut,    Damage::kFolder,
                               Damage::kEmpty, Damage::kRandom, Damage::kMissing};

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A folder holding the named files of `from`: the one damaged as asked, the others as links to
// the intact ones.
void MakeFolder(const fs::path& folder, const fs::path& from, const std::vector<std::string>& names,
                const std::string& damaged, Damage damage) {
  for (const std::string& name : names) {
    const fs::path target = folder / name;
    if (name != damaged) {
      fs::create_symlink(from / name, target);
      continue;
    }
    const std::string intact = ReadFileBytes(from / name);
    switch (damage) {
      case Damage::kFifo:
        ASSERT_EQ(mkfifo(target.c_str(), 0600), 0) << target;
        break;
      case Damage::kFolder:
        fs::create_directory(target);
        break;
      case Damage::kEmpty:
        WriteBytes(target, "");
        break;
      case Damage::kCut:
        WriteBytes(target, intact.substr(0, intact.size() / 2));
        break;
      case Damage::kRandom: {
        std::mt19937 bits(static_cast<uint32_t>(intact.size()));
        std::string noise(std::min<size_t>(intact.size(), 65536), '\0');
        for (char& c : noise) c = static_cast<char>(bits());
        WriteBytes(target, noise);
        break;
      }
      case Damage::kMissing:
        break;
    }
  }
}

// What gramhost printed (its output and errors together) and how it ended.
struct HostRun {
  bool ended = false;
  int status = -1;
  std::string output;
};

// Runs gramhost over one paragraph. A library that opened a FIFO for reading would wait for a
// writer for ever: a run still going after the bound is killed and fails the test, so the
// test ends whatever the library does (the bound is only reached by a hang).
HostRun RunGramhost(const fs::path& rules) {
  TempDir dir("gramdamaged");
  const fs::path input = dir.Path() / "in.txt";
  const fs::path output = dir.Path() / "out.txt";
  WriteBytes(input, "Tai gražus mergaitė.\n");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const pid_t pid = Ondrix::Testing::StartProgram(
      (BinDir() / "gramhost").string(), {"--rules", (rules / "x.mdt").string(), input.string()}, {},
      &actions);
  posix_spawn_file_actions_destroy(&actions);
  HostRun run;
  if (pid < 0) return run;
  constexpr auto kBound = std::chrono::seconds(120);
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  int status = 0;
  pid_t waited = 0;
  while ((waited = waitpid(pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (waited == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  run.ended = waited == pid;
  run.status = run.ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = ReadFileBytes(output);
  return run;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(DamagedData, ARuleFileThatCannotBeUsedIsNamedOnALineOfItsOwn) {
  const std::vector<std::string> names = {"gramrules.grm", "CAPrules.grm", "Lexrules.grm"};
  for (const std::string& name : names) {
    for (const Damage damage : kDamages) {
      SCOPED_TRACE(name + ", " + NameOf(damage));
      TempDir folder("gramdamaged");
      MakeFolder(folder.Path(), ShippedDir(), names, name, damage);
      const HostRun run = RunGramhost(folder.Path());
      ASSERT_TRUE(run.ended) << "gramhost waited on the damaged file\n" << run.output;
      EXPECT_EQ(run.status, 0) << run.output;
      const std::string path = (folder.Path() / name).string();
      // The message each damage gives; empty where the damage decides which tables it hits.
      std::string expected;
      switch (damage) {
        case Damage::kFifo:
        case Damage::kFolder:
          expected = "not a regular file";
          break;
        case Damage::kMissing:
          expected = "cannot open: No such file or directory";
          break;
        case Damage::kEmpty:
          expected = name == "Lexrules.grm" ? "Failed to read lexical rules file header"
                                            : "Failed to read parse rules file header";
          break;
        default:
          break;
      }
      size_t naming = 0;
      bool expectedSeen = expected.empty();
      for (const std::string& line : Lines(run.output)) {
        if (line.find(path) == std::string::npos) continue;
        ++naming;
        // One message a line, beginning with the file's name.
        EXPECT_EQ(line.rfind(path + ": ", 0), 0u) << line;
        EXPECT_EQ(line.find(path, 1), std::string::npos) << line;
        expectedSeen = expectedSeen || line == path + ": " + expected;
      }
      EXPECT_GE(naming, 1u) << run.output;
      EXPECT_TRUE(expectedSeen) << expected << "\n" << run.output;
      // Without the main grammar the host is told so; the checks go on without it.
      const bool mainUnusable =
          name == "gramrules.grm" &&
          (damage == Damage::kFifo || damage == Damage::kFolder || damage == Damage::kMissing);
      EXPECT_NE(run.output.find(mainUnusable ? "rules rc=6 " : "rules rc=0 "), std::string::npos)
          << run.output;
      EXPECT_NE(run.output.find("terminate rc=0\n"), std::string::npos) << run.output;
    }
  }
}

TEST(DamagedData, ALexiconFileThatCannotBeUsedIsNamedOnALineOfItsOwn) {
  const std::vector<std::string> names = {"1063.chr", "1063_a.fst", "1063_s.fst"};
  for (const std::string& name : names) {
    for (const Damage damage : kDamages) {
      SCOPED_TRACE(name + ", " + NameOf(damage));
      TempDir folder("gramdamaged");
      MakeFolder(folder.Path(), ShippedDir(), names, name, damage);
      ScopedRegistry registry("gramreg");
      Testing::SetLexFile((folder.Path() / "1063_a.fst").string());
      const HostRun run = RunGramhost(ShippedDir());
      ASSERT_TRUE(run.ended) << "gramhost waited on the damaged file\n" << run.output;
      EXPECT_EQ(run.status, 0) << run.output;
      const bool unreadable =
          damage == Damage::kFifo || damage == Damage::kFolder || damage == Damage::kMissing;
      const std::string problem = unreadable           ? "Cannot open dictionary file"
                                  : name == "1063.chr" ? "Symbols missing from dictionary file"
                                                       : "Damaged dictionary file";
      const std::string message = "Error: " + problem + " " + (folder.Path() / name).string();
      const std::vector<std::string> lines = Lines(run.output);
      EXPECT_EQ(std::count(lines.begin(), lines.end(), message), 1) << run.output;
      EXPECT_NE(run.output.find("rules rc=0 "), std::string::npos) << run.output;
      EXPECT_NE(run.output.find("terminate rc=0\n"), std::string::npos) << run.output;
    }
  }
}

}  // namespace
}  // namespace Ondrix::Grammar
