// The exported functions, loaded from the built library as a host loads them: results,
// host records at their byte offsets, guard pages around host memory, and bad input.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "lexicon_fixture.h"
#include "platform/dynlib.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"

namespace {

constexpr unsigned char kPattern = 0x5A;
constexpr size_t kBufferSize = 1788;

using VersionFn = int32_t (*)(void*);
using InitFn = int32_t (*)(uint16_t*, void*, void*);
using IdFn = int32_t (*)(uint16_t);
using CheckFn = int32_t (*)(uint16_t, uint16_t, void*, const void*, void*);
using FreeFn = int32_t (*)(void*, void*);
using GetErrorFn = int32_t (*)(void*, void*, void*, uint16_t, void*);
using IgnoreFn = int32_t (*)(uint16_t, void*, uint16_t, uint8_t*);
using OpenMdtFn = int32_t (*)(uint16_t, const char*, uint16_t*);
using IsIgnoredFn = int32_t (*)(uint16_t, void*, uint16_t);
using SaveRuleFn = int32_t (*)(void*, void*, uint16_t);
using StatsFn = int32_t (*)(void*, void*, uint16_t*);
using ResetRuleFn = int32_t (*)(uint16_t, int8_t);
using VoidFn = int32_t (*)();

const char* const kExports[] = {
    "GramVersion",      "GramInit",         "GramTerminate",  "GramCheck",      "GramFreeGrb",
    "GramGetError",     "GramIgnoreRule",   "GramExplainDlg", "GramUseOptions", "GramOptionsDlg",
    "GramWriteOptions", "GramResetOptions", "GramInitStats",  "GramAddStats",   "GramStatsDlg",
    "GramOpenMdt",      "GramCloseMdt",     "GramOpenUdr",    "GramCloseUdr",   "GramIsRuleIgnored",
    "GramSaveRule",     "GramStats",        "GramResetRule"};

std::string LibraryPath() { return (Ondrix::Testing::BinDir() / "libgrammar.so").string(); }

struct Gram {
  Ondrix::SharedLibrary library;
  VersionFn Version;
  InitFn Init;
  IdFn Terminate;
  CheckFn Check;
  FreeFn FreeGrb;
  GetErrorFn GetError;
  IgnoreFn IgnoreRule;
  OpenMdtFn OpenMdt;
  IsIgnoredFn IsRuleIgnored;
  SaveRuleFn SaveRule;
  StatsFn Stats;
  ResetRuleFn ResetRule;
  VoidFn OptionsDlg;

  template <typename Fn>
  Fn Get(const char* name) const {
    std::string error;
    void* address = library.Symbol(name, &error);
    EXPECT_NE(address, nullptr) << error;
    return reinterpret_cast<Fn>(address);
  }

  explicit Gram(const std::string& path = LibraryPath()) {
    std::string error;
    library = Ondrix::SharedLibrary::Load(path, &error);
    EXPECT_TRUE(library.IsLoaded()) << error;
    Version = Get<VersionFn>("GramVersion");
    Init = Get<InitFn>("GramInit");
    Terminate = Get<IdFn>("GramTerminate");
    Check = Get<CheckFn>("GramCheck");
    FreeGrb = Get<FreeFn>("GramFreeGrb");
    GetError = Get<GetErrorFn>("GramGetError");
    IgnoreRule = Get<IgnoreFn>("GramIgnoreRule");
    OpenMdt = Get<OpenMdtFn>("GramOpenMdt");
    IsRuleIgnored = Get<IsIgnoredFn>("GramIsRuleIgnored");
    SaveRule = Get<SaveRuleFn>("GramSaveRule");
    Stats = Get<StatsFn>("GramStats");
    ResetRule = Get<ResetRuleFn>("GramResetRule");
    OptionsDlg = Get<VoidFn>("GramOptionsDlg");
  }
};

Gram& Lib() {
  static Gram gram;
  return gram;
}

template <typename T>
T Read(const void* record, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
  return value;
}

template <typename T>
void Write(void* record, size_t offset, T value) {
  std::memcpy(static_cast<unsigned char*>(record) + offset, &value, sizeof value);
}

std::string Cp1257(const char* utf8) {
  std::string bytes;
  Ondrix::ToCodePage(1257, Ondrix::Utf8ToUtf16(utf8), &bytes);
  return bytes;
}

// Engine set-up and teardown; returns what was written to stderr meanwhile.
std::string InitAndTerminate(Gram& gram, int times) {
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < times; ++i) {
    char name[40];
    unsigned char init[16] = {};
    Write<char*>(init, 8, name);
    uint16_t id = 0;
    EXPECT_EQ(gram.Init(&id, nullptr, init), 0);
    EXPECT_EQ(gram.Terminate(id), 0);
  }
  return ::testing::internal::GetCapturedStderr();
}

uint16_t NewEngine() {
  char name[40];
  unsigned char init[16];
  std::memset(init, kPattern, sizeof init);
  Write<char*>(init, 8, name);
  uint16_t id = 0;
  EXPECT_EQ(Lib().Init(&id, nullptr, init), 0);
  return id;
}

// Host records pre-filled with the pattern.
struct Input {
  unsigned char bytes[16];
  Input(const char* text, uint16_t start, uint16_t end) {
    std::memset(bytes, kPattern, sizeof bytes);
    Write<uint16_t>(bytes, 0, end);
    Write<uint16_t>(bytes, 2, start);
    Write<const char*>(bytes, 8, text);
  }
};

struct Block {
  unsigned char bytes[24];
  Block() {
    std::memset(bytes, kPattern, sizeof bytes);
    Write<void*>(bytes, 16, nullptr);
  }
  ~Block() { Lib().FreeGrb(nullptr, bytes); }
  uint16_t Word(size_t offset) const { return Read<uint16_t>(bytes, offset); }
};

// Memory with PROT_NONE pages on both sides; data() can be placed against either guard.
class GuardedPages {
 public:
  explicit GuardedPages(size_t size) {
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    usable_ = (size + page_ - 1) / page_ * page_;
    void* base = mmap(nullptr, usable_ + 2 * page_, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(base, MAP_FAILED);
    base_ = static_cast<unsigned char*>(base);
    mprotect(base_, page_, PROT_NONE);
    mprotect(base_ + page_ + usable_, page_, PROT_NONE);
    std::memset(base_ + page_, kPattern, usable_);
  }
  ~GuardedPages() { munmap(base_, usable_ + 2 * page_); }
  GuardedPages(const GuardedPages&) = delete;
  GuardedPages& operator=(const GuardedPages&) = delete;

  unsigned char* AfterFrontGuard() { return base_ + page_; }
  unsigned char* BeforeBackGuard(size_t size) { return base_ + page_ + usable_ - size; }

 private:
  size_t page_ = 0;
  size_t usable_ = 0;
  unsigned char* base_ = nullptr;
};

TEST(GrammarExports, TheLibraryExportsExactlyTheGramFunctions) {
  const std::string command = "nm -D --defined-only '" + LibraryPath() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> defined;
  char line[512];
  while (fgets(line, sizeof line, pipe)) {
    char address[64], type[8], name[400];
    if (std::sscanf(line, "%63s %7s %399s", address, type, name) == 3) defined.insert(name);
  }
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_EQ(defined, std::set<std::string>(std::begin(kExports), std::end(kExports)));
}

TEST(GrammarExports, VersionInitAndIds) {
  unsigned char version[12];
  std::memset(version, kPattern, sizeof version);
  EXPECT_EQ(Lib().Version(version), 0);
  const uint16_t expected[] = {512, 71, 24, 8192, 1792};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Read<uint16_t>(version, 2 * i), expected[i]);
  EXPECT_EQ(version[10], kPattern);

  char name[40];
  std::memset(name, 0x7F, sizeof name);
  unsigned char init[16];
  std::memset(init, kPattern, sizeof init);
  Write<char*>(init, 8, name);
  uint16_t first = 0;
  ASSERT_EQ(Lib().Init(&first, nullptr, init), 0);
  EXPECT_EQ(Read<uint32_t>(init, 0), 1u);
  EXPECT_EQ(Read<uint32_t>(init, 4), 0x5A5A5A5Au);
  EXPECT_STREQ(name, "Main");
  EXPECT_EQ(name[5], 0x7F);

  const uint16_t second = NewEngine();
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(Lib().Terminate(first), 0);
  EXPECT_EQ(NewEngine(), second + 1) << "ids are never reused";
  EXPECT_EQ(Lib().Terminate(first), 0) << "terminating twice is harmless";
}

TEST(GrammarExports, OpenMdtWritesTheLanguageFirst) {
  Ondrix::Testing::TempDir empty;
  Ondrix::Testing::TempDir rules;
  {
    FILE* f = std::fopen((rules.Path() / "gramrules.grm").c_str(), "wb");
    std::fclose(f);
  }
  const uint16_t id = NewEngine();
  uint16_t language = 0;
  EXPECT_EQ(Lib().OpenMdt(id, (empty.Path() / "x.mdt").c_str(), &language), 6);
  EXPECT_EQ(language, 1063);
  language = 0;
  EXPECT_EQ(Lib().OpenMdt(id, (rules.Path() / "x.mdt").c_str(), &language), 0);
  EXPECT_EQ(language, 1063);
  language = 0;
  EXPECT_EQ(Lib().OpenMdt(0, "x", &language), 6);
  EXPECT_EQ(language, 1063) << "written even for a bad id";
  const std::string unterminated(5000, 'a');
  char* path = static_cast<char*>(malloc(5000));
  std::memcpy(path, unterminated.data(), 5000);
  EXPECT_EQ(Lib().OpenMdt(id, path, &language), 6);
  free(path);
}

TEST(GrammarExports, CheckReportsAndGetErrorFillsTheBuffer) {
  const uint16_t id = NewEngine();
  const std::string text = Cp1257("Pirmas. Kaina 5kg.");
  Block block;
  Input first(text.data(), 0, 18);
  EXPECT_EQ(Lib().Check(id, 1, nullptr, first.bytes, block.bytes), 0);
  EXPECT_EQ(block.Word(0), 0);
  EXPECT_EQ(block.Word(2), 8);
  EXPECT_EQ(block.Word(4), 8);
  EXPECT_EQ(block.Word(6), 0);
  EXPECT_EQ(block.Word(14), 0x5A5A) << "offset 14 is never written";

  Input second(text.data(), 8, 18);
  EXPECT_EQ(Lib().Check(id, 1, nullptr, second.bytes, block.bytes), 1);
  EXPECT_EQ(block.Word(0), 8);
  EXPECT_EQ(block.Word(2), 10);
  EXPECT_EQ(block.Word(6), 2);
  EXPECT_EQ(block.Word(8), 0);
  EXPECT_EQ(block.Word(10), 1);
  EXPECT_EQ(block.Word(12), 0);

  std::array<unsigned char, kBufferSize> buffer;
  buffer.fill(kPattern);
  EXPECT_EQ(Lib().GetError(nullptr, nullptr, block.bytes, 1, buffer.data()), 13);
  EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](auto b) { return b == kPattern; }));
  ASSERT_EQ(Lib().GetError(nullptr, nullptr, block.bytes, 0, buffer.data()), 0);
  EXPECT_EQ(Read<uint16_t>(buffer.data(), 0), 2);
  EXPECT_EQ(Read<uint16_t>(buffer.data(), 8), 0);     // kind of entry 0
  EXPECT_EQ(Read<uint16_t>(buffer.data(), 40), 2);    // kind of entry 1
  EXPECT_EQ(Read<uint16_t>(buffer.data(), 328), 14);  // range start
  EXPECT_EQ(Read<uint16_t>(buffer.data(), 330), 3);
  EXPECT_STREQ(reinterpret_cast<char*>(buffer.data() + 488), Cp1257("Trūksta tarpo").c_str());
  EXPECT_STREQ(reinterpret_cast<char*>(buffer.data() + 1338), "5 kg");

  EXPECT_EQ(Lib().SaveRule(nullptr, block.bytes, 0), 0);
  EXPECT_EQ(Lib().SaveRule(nullptr, block.bytes, 1), 13);
}

TEST(GrammarExports, IgnoreAndResetRule) {
  const uint16_t id = NewEngine();
  const std::string text = Cp1257("Kaina 5kg.");
  Block block;
  Input input(text.data(), 0, 10);
  ASSERT_EQ(Lib().Check(id, 1, nullptr, input.bytes, block.bytes), 1);
  EXPECT_EQ(Lib().IsRuleIgnored(id, block.bytes, 0), 16);
  uint8_t ruleByte = 0;
  EXPECT_EQ(Lib().IgnoreRule(id, block.bytes, 0, &ruleByte), 0);
  EXPECT_EQ(ruleByte, 1);
  EXPECT_EQ(Lib().IsRuleIgnored(id, block.bytes, 0), 0);
  EXPECT_EQ(Lib().ResetRule(id, 2), 0);
  EXPECT_EQ(Lib().IsRuleIgnored(id, block.bytes, 0), 0);
  EXPECT_EQ(Lib().ResetRule(id, 1), 0);
  EXPECT_EQ(Lib().IsRuleIgnored(id, block.bytes, 0), 16);

  ruleByte = 0x77;
  EXPECT_EQ(Lib().IgnoreRule(id, block.bytes, 1, &ruleByte), 0) << "no such error";
  EXPECT_EQ(ruleByte, 0x77);
  EXPECT_EQ(Lib().IsRuleIgnored(id, block.bytes, 1), 0);
  EXPECT_EQ(Lib().Check(id, 2, nullptr, input.bytes, block.bytes), 1);
  EXPECT_EQ(block.Word(10), 1);
}

TEST(GrammarExports, FixedAnswers) {
  uint16_t count = 99;
  EXPECT_EQ(Lib().Stats(nullptr, nullptr, &count), 20);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Lib().Stats(nullptr, nullptr, nullptr), 20);
  EXPECT_EQ(Lib().OptionsDlg(), 15);
  for (const char* name :
       {"GramExplainDlg", "GramUseOptions", "GramWriteOptions", "GramResetOptions", "GramInitStats",
        "GramAddStats", "GramStatsDlg", "GramCloseMdt", "GramOpenUdr", "GramCloseUdr"}) {
    EXPECT_EQ(Lib().Get<VoidFn>(name)(), 0) << name;
  }
}

TEST(GrammarExports, ResultsOutliveTheirEngine) {
  const uint16_t id = NewEngine();
  const std::string text = Cp1257("Kaina 5kg.");
  Block block;
  Input input(text.data(), 0, 10);
  ASSERT_EQ(Lib().Check(id, 1, nullptr, input.bytes, block.bytes), 1);
  EXPECT_EQ(Lib().Terminate(id), 0);
  std::array<unsigned char, kBufferSize> buffer;
  EXPECT_EQ(Lib().GetError(nullptr, nullptr, block.bytes, 0, buffer.data()), 0);
  EXPECT_EQ(Lib().FreeGrb(nullptr, block.bytes), 0);
  EXPECT_EQ(Read<void*>(block.bytes, 16), nullptr);
  EXPECT_EQ(Lib().Check(id, 1, nullptr, input.bytes, block.bytes), 6) << "terminated id";
}

TEST(GrammarExports, BadInputGetsItsCodeAndChangesNothing) {
  const uint16_t id = NewEngine();
  const uint16_t dead = NewEngine();
  Lib().Terminate(dead);
  const std::string text = Cp1257("Kaina 5kg.");
  Block block;
  Input good(text.data(), 0, 10);
  Input backwards(text.data(), 5, 4);
  Input nullText(nullptr, 0, 10);
  unsigned char before[24];
  std::memcpy(before, block.bytes, sizeof before);
  const struct {
    const char* name;
    uint16_t id;
    const void* input;
  } checks[] = {{"id 0", 0, good.bytes},
                {"id too large", 60000, good.bytes},
                {"terminated id", dead, good.bytes},
                {"end before start", id, backwards.bytes},
                {"null input", id, nullptr},
                {"null text", id, nullText.bytes}};
  for (const auto& c : checks) {
    EXPECT_EQ(Lib().Check(c.id, 1, nullptr, c.input, block.bytes), 6) << c.name;
    EXPECT_EQ(std::memcmp(before, block.bytes, sizeof before), 0) << c.name;
  }
  EXPECT_EQ(Lib().Check(id, 1, nullptr, good.bytes, nullptr), 6);

  uint16_t newId = 77;
  EXPECT_EQ(Lib().Init(&newId, nullptr, nullptr), 6);
  EXPECT_EQ(newId, 0);
  EXPECT_EQ(Lib().Init(nullptr, nullptr, nullptr), 6);
  unsigned char init[16] = {};
  EXPECT_EQ(Lib().Init(&newId, nullptr, init), 6) << "null name buffer";
  EXPECT_EQ(Read<uint32_t>(init, 0), 0u);

  std::array<unsigned char, kBufferSize> buffer;
  EXPECT_EQ(Lib().GetError(nullptr, nullptr, nullptr, 0, buffer.data()), 13);
  EXPECT_EQ(Lib().GetError(nullptr, nullptr, block.bytes, 0, nullptr), 13);
  EXPECT_EQ(Lib().GetError(nullptr, nullptr, block.bytes, 0, buffer.data()), 13) << "empty block";
  EXPECT_EQ(Lib().SaveRule(nullptr, nullptr, 0), 13);
  EXPECT_EQ(Lib().FreeGrb(nullptr, nullptr), 6);
  uint8_t ruleByte = 0;
  EXPECT_EQ(Lib().IgnoreRule(0, block.bytes, 0, &ruleByte), 6);
  EXPECT_EQ(Lib().IgnoreRule(id, nullptr, 0, &ruleByte), 6);
  EXPECT_EQ(Lib().IgnoreRule(id, block.bytes, 0, nullptr), 6);
  EXPECT_EQ(Lib().IsRuleIgnored(dead, block.bytes, 0), 6);
  EXPECT_EQ(Lib().IsRuleIgnored(id, nullptr, 0), 6);
  EXPECT_EQ(Lib().ResetRule(0, 1), 6);
  EXPECT_EQ(Lib().ResetRule(dead, 1), 6);
  EXPECT_EQ(Lib().OpenMdt(id, "x", nullptr), 6);
  uint16_t language = 0;
  EXPECT_EQ(Lib().OpenMdt(id, nullptr, &language), 6);
  EXPECT_EQ(language, 1063);
  EXPECT_EQ(Lib().Terminate(0), 0);
  EXPECT_EQ(Lib().Terminate(60000), 0);
  EXPECT_EQ(Lib().Version(nullptr), 6);
}

// A pointer the library never handed out is never read or freed.
TEST(GrammarExports, UnknownResultPointersAreLeftAlone) {
  const uint16_t id = NewEngine();
  unsigned char poison[64];
  std::memset(poison, 0xFF, sizeof poison);
  Block block;
  Write<void*>(block.bytes, 16, poison);
  Write<uint16_t>(block.bytes, 10, 5);
  std::array<unsigned char, kBufferSize> buffer;
  EXPECT_EQ(Lib().GetError(nullptr, nullptr, block.bytes, 0, buffer.data()), 13);
  EXPECT_EQ(Lib().SaveRule(nullptr, block.bytes, 0), 13);
  EXPECT_EQ(Lib().FreeGrb(nullptr, block.bytes), 6);
  EXPECT_EQ(Read<void*>(block.bytes, 16), poison);
  EXPECT_EQ(Lib().IsRuleIgnored(id, block.bytes, 0), 0);

  const std::string text = Cp1257("Kaina 5kg.");
  Input input(text.data(), 0, 10);
  EXPECT_EQ(Lib().Check(id, 1, nullptr, input.bytes, block.bytes), 1);
  EXPECT_NE(Read<void*>(block.bytes, 16), poison);
  // A freed result is unknown from then on.
  unsigned char copy[24];
  std::memcpy(copy, block.bytes, sizeof copy);
  EXPECT_EQ(Lib().FreeGrb(nullptr, block.bytes), 0);
  EXPECT_EQ(Lib().FreeGrb(nullptr, copy), 6);
  EXPECT_EQ(Lib().GetError(nullptr, nullptr, copy, 0, buffer.data()), 13);
}

TEST(GrammarExports, CheckTwiceInModeOneGivesOneErrorEachTime) {
  const uint16_t id = NewEngine();
  const std::string text = Cp1257("Labas  rytas.");
  Block block;
  Input input(text.data(), 0, 13);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Lib().Check(id, 1, nullptr, input.bytes, block.bytes), 1);
    EXPECT_EQ(block.Word(10), 1) << "round " << round;
  }
}

// Host memory right against PROT_NONE pages: a read outside [start, end) of the paragraph
// or a write past byte 1788 of the error buffer faults.
TEST(GrammarExports, GuardPagesAroundHostMemory) {
  const uint16_t id = NewEngine();
  const std::string sentence = Cp1257("Jis (ne) atėjo — ir «labas» 5kg .");
  const auto length = static_cast<uint16_t>(sentence.size());
  GuardedPages paragraphPages(length);
  GuardedPages bufferPages(kBufferSize);
  for (bool againstFront : {true, false}) {
    unsigned char* range =
        againstFront ? paragraphPages.AfterFrontGuard() : paragraphPages.BeforeBackGuard(length);
    std::memcpy(range, sentence.data(), length);
    // The paragraph's first 100 bytes lie in the guard page and are never read.
    const char* paragraph = reinterpret_cast<const char*>(range) - 100;
    Input input(paragraph, 100, static_cast<uint16_t>(100 + length));
    Block block;
    const int32_t rc = Lib().Check(id, 1, nullptr, input.bytes, block.bytes);
    ASSERT_EQ(rc, 1);
    EXPECT_EQ(block.Word(0), 100);
    EXPECT_EQ(block.Word(2), length);
    EXPECT_EQ(block.Word(14), 0x5A5A);
    const uint16_t errors = block.Word(10);
    EXPECT_GE(errors, 3);
    unsigned char* buffer = bufferPages.BeforeBackGuard(kBufferSize);
    for (uint16_t i = 0; i < errors; ++i) {
      std::memset(buffer, kPattern, kBufferSize);
      ASSERT_EQ(Lib().GetError(nullptr, nullptr, block.bytes, i, buffer), 0);
      const auto entries = Read<uint16_t>(buffer, 0);
      ASSERT_LE(entries, 10);
      for (size_t k = 3; k < 8; ++k) EXPECT_EQ(buffer[k], kPattern);
      for (size_t e = 0; e < entries; ++e) {
        const unsigned char* entry = buffer + 8 + 32 * e;
        const unsigned char* rangeRecord = buffer + 328 + 16 * e;
        EXPECT_EQ(Read<const void*>(entry, 8), buffer + 488 + 80 * e);
        EXPECT_EQ(Read<const void*>(entry, 24), rangeRecord);
        EXPECT_EQ(Read<const void*>(rangeRecord, 8), buffer + 1288 + 50 * e);
        EXPECT_GE(Read<uint16_t>(rangeRecord, 0), 100);
        for (size_t k : {2, 3, 4, 5, 6, 7, 18, 19, 20, 21, 22, 23}) EXPECT_EQ(entry[k], kPattern);
        for (size_t k : {4, 5, 6, 7}) EXPECT_EQ(rangeRecord[k], kPattern);
      }
    }
  }
}

// Walks a paragraph as a host does; the sentence lengths must add up to the paragraph, or
// the walk ends at a sentence of length 0.
void Walk(uint16_t id, const std::string& paragraph, const std::string& name) {
  const auto end = static_cast<uint16_t>(paragraph.size());
  uint16_t start = 0;
  std::array<unsigned char, kBufferSize> buffer;
  while (start < end) {
    Block block;
    Input input(paragraph.data(), start, end);
    const int32_t rc = Lib().Check(id, 1, nullptr, input.bytes, block.bytes);
    ASSERT_TRUE(rc == 0 || rc == 1) << name << " at " << start;
    for (uint16_t i = 0; i < block.Word(10); ++i) {
      ASSERT_EQ(Lib().GetError(nullptr, nullptr, block.bytes, i, buffer.data()), 0) << name;
    }
    const uint16_t length = block.Word(2);
    if (length == 0) return;
    ASSERT_LE(length, end - start) << name << " at " << start;
    start = static_cast<uint16_t>(start + length);
  }
  EXPECT_EQ(start, end) << name;
}

TEST(GrammarExports, EveryByteStringIsWalkedToItsEnd) {
  const uint16_t id = NewEngine();
  std::string allBytes;
  for (int b = 1; b < 256; ++b) allBytes += static_cast<char>(b);
  std::string withNul = Cp1257("Labas. Kitas");
  withNul[3] = '\0';
  std::string sentences;
  while (sentences.size() < 3000) sentences += Cp1257("Tai (ne) — 5kg , ir «A» … ");
  std::string punctuation;
  while (punctuation.size() < 2000) punctuation += ".!?()[]{}\"'";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"every byte value", allBytes},
      {"every byte value backwards", std::string(allBytes.rbegin(), allBytes.rend())},
      {"NUL inside", withNul},
      {"NUL first", std::string("\0abc", 4)},
      {"many sentences", sentences},
      {"punctuation", punctuation},
      {"spaces and periods", std::string(65535, ' ').replace(0, 1, ".")},
      // Each sentence walks the rest of the range, so runs of many short sentences are kept
      // short here; the benchmark walks the long ones.
      {"periods and spaces",
       [] {
         std::string s;
         while (s.size() < 4000) s += ". ";
         return s;
       }()},
      {"letters without white space", std::string(65535, 'a')},
      {"digits", std::string(65535, '7')},
  };
  for (const auto& c : cases) Walk(id, c.text, c.name);
}

}  // namespace

namespace {

TEST(GrammarLexicon, WithoutAValueTheLexiconBesideTheLibraryIsRead) {
  Ondrix::Testing::ScopedRegistry empty("gramreg");
  EXPECT_EQ(InitAndTerminate(Lib(), 1), "") << "the built tree has the sample lexicon";

  Ondrix::Testing::TempDir alone("gramlib");
  std::filesystem::copy_file(LibraryPath(), alone.Path() / "libgrammar.so");
  Gram copy((alone.Path() / "libgrammar.so").string());
  const std::string message =
      "\nError: Cannot open dictionary file " + (alone.Path() / "1063.chr").string() + "\n\n";
  EXPECT_EQ(InitAndTerminate(copy, 2), message + message);
}

}  // namespace
