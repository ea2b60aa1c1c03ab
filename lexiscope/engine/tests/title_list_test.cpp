#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/title_list.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/stop_request.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

namespace fs = std::filesystem;
using Ondrix::Testing::ReadFileBytes;
using Ondrix::Testing::TempDir;

std::string U8(std::u16string_view s) { return Ondrix::Utf16ToUtf8(s); }

// Titles in the collator's order, as the dictionary services deliver them.
std::vector<std::u16string> Sorted(LCID lcid, std::vector<std::u16string> titles) {
  std::sort(titles.begin(), titles.end(), [lcid](const auto& a, const auto& b) {
    return Ondrix::CompareStringLang(lcid, 0, a, b) == Ondrix::CSTR_LESS_THAN;
  });
  return titles;
}

// The exported form: each title and its U+0000, then one more U+0000.
std::u16string TitleText(const std::vector<std::u16string>& titles) {
  std::u16string text;
  for (const auto& t : titles) text += t + u'\0';
  return text + u'\0';
}

std::shared_ptr<const CAutocompleteData> BuildList(LCID lcid,
                                                   const std::vector<std::u16string>& titles) {
  const std::u16string text = TitleText(titles);
  const std::u16string_view alphabet = BuiltInAlphabet(lcid);
  return CAutocompleteData::Build(alphabet[alphabet.size() / 2], lcid, text.data(),
                                  text.size() * 2);
}

const std::vector<std::u16string> kEnglish = {u"apple", u"apply", u"banana", u"house", u"housing"};
// Two titles before the letters, so that the default index is not 0.
const std::vector<std::u16string> kEnglishWithNumbers = {u"10",     u"12",    u"apple",  u"apply",
                                                         u"banana", u"house", u"housing"};

TEST(Alphabets, TablesAndFolding) {
  const struct {
    int32_t key;
    size_t length;
    char16_t middle;
  } kCases[] = {{0, 52, u'a'},    {1033, 52, u'a'}, {1062, 66, u'a'}, {1049, 66, u'а'},
                {1063, 64, u'a'}, {1031, 60, u'a'}, {1036, 84, u'a'}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    const std::u16string_view a = BuiltInAlphabet(c.key);
    EXPECT_EQ(a.size(), c.length);
    EXPECT_EQ(a[a.size() / 2], c.middle);
    EXPECT_EQ(Ondrix::ToUpperText(a.substr(a.size() / 2)),
              std::u16string(a.substr(0, a.size() / 2)))
        << "upper-case half, then the same letters in lower case";
  }
  EXPECT_TRUE(BuiltInAlphabet(1061).empty());
  EXPECT_EQ(BuiltInAlphabet(1063).substr(13, 3), u"ĮYJ");
  EXPECT_EQ(BuiltInAlphabet(1031).back(), u'ß');
  EXPECT_EQ(BuiltInAlphabet(1031)[29], u'ß');

  const std::u16string all = u"āčēģīķļņšūžĀČĒĢĪĶĻŅŠŪŽąęėįųĄĘĖĮŲ ōx";
  EXPECT_EQ(U8(FoldBalticCharacters(1062, all, all.size())), "acegiklnsuzACEGIKLNSUZaeeiuAEEIU ōx");
  EXPECT_EQ(U8(FoldBalticCharacters(1063, all, 3)), "ace");
  EXPECT_EQ(U8(FoldBalticCharacters(1033, all, 3)), "āčē");
  EXPECT_EQ(U8(FoldBalticCharacters(1062, u"ab", 10)), "ab");
}

TEST(CAutocompleteData, BuildCountsTitlesWithinTheGivenSize) {
  const std::u16string text = TitleText(kEnglishWithNumbers);
  auto data = CAutocompleteData::Build(u'a', 1033, text.data(), text.size() * 2);
  EXPECT_EQ(data->Count(), 7);
  EXPECT_EQ(data->DefaultIndex(), 2) << "the first title under the key letter";
  EXPECT_EQ(data->SizeBytes(), text.size() * 2);
  EXPECT_EQ(U8(data->Titles()[6]), "housing");

  // Cut inside "housing": the last title ends at the size, nothing beyond is read.
  const std::u16string cut = text.substr(0, text.find(u"housing") + 4);
  data = CAutocompleteData::Build(u'a', 1033, cut.data(), cut.size() * 2 + 1);
  ASSERT_EQ(data->Count(), 7);
  EXPECT_EQ(U8(data->Titles()[6]), "hous");

  for (const auto& empty : {CAutocompleteData::Build(u'a', 1033, nullptr, 10),
                            CAutocompleteData::Build(u'a', 1033, u"\0abc", 8),
                            CAutocompleteData::Build(u'a', 1033, u"abc", 0),
                            CAutocompleteData::Build(u'a', 1033, u"abc", 1)}) {
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_EQ(empty->DefaultIndex(), 0);
    EXPECT_TRUE(empty->Titles().empty());
  }
  // Every title past a key letter that sorts after them all: the default stays in range.
  data = CAutocompleteData::Build(u'z', 1033, text.data(), text.size() * 2);
  EXPECT_EQ(data->DefaultIndex(), 6);
}

struct Completion {
  int32_t index;
  std::string result;
  bool found;
};

Completion Complete(const CAutocompleteData* data, LCID lcid, std::u16string_view word) {
  int32_t q = -1;
  std::u16string r = u"<unset>";
  bool f = false;
  Autocomplete(data, BuiltInAlphabet(lcid), lcid, word, static_cast<int32_t>(word.size()), &q, &r,
               &f);
  return {q, U8(r), f};
}

TEST(Autocomplete, TableOfQueries) {
  const auto english = BuildList(1033, kEnglish);
  const auto numbered = BuildList(1033, kEnglishWithNumbers);
  const auto none = CAutocompleteData::Build(u'a', 1033, nullptr, 0);
  const struct {
    const char* name;
    const CAutocompleteData* data;
    std::u16string word;
    Completion expected;
  } kCases[] = {
      {"no titles: the query itself", none.get(), u" query ", {0, "query", true}},
      {"empty query: first title under the middle letter", english.get(), u"", {0, "apple", true}},
      {"empty query, numbered list", numbered.get(), u"", {2, "apple", true}},
      {"exact", numbered.get(), u"banana", {4, "banana", true}},
      {"lower case", numbered.get(), u"HOUSE", {5, "house", true}},
      {"prefix", numbered.get(), u"housi", {6, "housing", true}},
      {"trimmed", numbered.get(), u"\t house\\ \r\n", {5, "house", true}},
      {"one-character miss", numbered.get(), u"z", {2, "apple", false}},
      {"one-character miss, default 0", english.get(), u"z", {0, "apple", false}},
      {"longest matching prefix", numbered.get(), u"housx", {5, "house", true}},
      {"longest matching prefix, longer", numbered.get(), u"housinx", {6, "housing", true}},
      {"no prefix matches", numbered.get(), u"zzz", {2, "apple", true}},
      {"a match at index 0 is no match", numbered.get(), u"10x", {2, "apple", true}},
      {"all spaces are searched unchanged", numbered.get(), u" ", {2, "apple", false}},
      {"a lone backslash is searched unchanged", numbered.get(), u"\\", {2, "apple", false}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Completion got = Complete(c.data, 1033, c.word);
    EXPECT_EQ(got.index, c.expected.index);
    EXPECT_EQ(got.result, c.expected.result);
    EXPECT_EQ(got.found, c.expected.found);
  }

  // Without a list nothing changes.
  int32_t q = 7;
  std::u16string r = u"kept";
  bool f = false;
  Autocomplete(nullptr, BuiltInAlphabet(1033), 1033, u"apple", 5, &q, &r, &f);
  EXPECT_EQ(q, 7);
  EXPECT_EQ(U8(r), "kept");
  EXPECT_FALSE(f);
}

TEST(Autocomplete, LatvianFoldsOnlyWalkingForwards) {
  const auto titles = Sorted(1062, {u"ābele", u"ābols", u"cits", u"čūska", u"dators", u"ēna",
                                    u"sala", u"sēta", u"šaurs", u"šķērsis", u"tas"});
  const auto list = BuildList(1062, titles);
  const auto at = [&](std::u16string_view t) {
    return static_cast<int32_t>(std::find(titles.begin(), titles.end(), t) - titles.begin());
  };
  ASSERT_EQ(at(u"sala") + 2, at(u"šaurs"));
  const struct {
    LCID lcid;
    std::u16string key;
    int32_t start;
    int32_t first;
    int32_t last;
  } kCases[] = {
      // Forwards, š folds to s, so the walk crosses the š titles; English does not fold.
      {1062, u"s", at(u"sala"), at(u"ēna"), at(u"tas")},
      {1033, u"s", at(u"sala"), at(u"ēna"), at(u"šaurs")},
      // Backwards nothing folds: "sz" stays below "ša" and the walk goes on past it;
      // forwards "ša" and "šķ" fold to "sa" and "sk", both below "sz".
      {1062, u"sz", at(u"šaurs"), at(u"sēta"), at(u"tas")},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(U8(c.key) + " " + std::to_string(c.lcid));
    int32_t first = -1;
    int32_t last = 0;
    FindTitleRange(list->Titles(), c.key, &first, &last, c.start, list->Count() - 1, c.lcid);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
  EXPECT_EQ(U8(list->Titles()[list->DefaultIndex()]), "ābele");
  const Completion got = Complete(list.get(), 1062, u"čūsk");
  EXPECT_EQ(got.result, "čūska");
  EXPECT_TRUE(got.found);
}

// Counts its calls; can be told to fail. Its windows are those a profile gives: up to five
// titles before the first that begins with the start (case and diacritics ignored), then up to
// count titles from there; nothing when no title begins with it.
class FakeSource : public TitleSource {
 public:
  explicit FakeSource(std::vector<std::u16string> titles, LCID lcid = 1033)
      : titles_(std::move(titles)), lcid_(lcid) {}
  bool GetTitles(std::u16string* text) override {
    ++calls;
    if (fail) return false;
    *text = TitleText(titles_);
    text->pop_back();  // the exported string's length counts the list's own closing U+0000
    return true;
  }
  bool GetWindow(std::u16string_view start, int32_t count, std::u16string* text) override {
    ++windows;
    const auto begins = [&](const std::u16string& title) {
      return title.size() >= start.size() &&
             Ondrix::CompareStringLang(lcid_, Ondrix::NORM_IGNORECASE | Ondrix::NORM_IGNORENONSPACE,
                                       std::u16string_view(title).substr(0, start.size()),
                                       start) == Ondrix::CSTR_EQUAL;
    };
    const auto first = std::find_if(titles_.begin(), titles_.end(), begins);
    std::vector<std::u16string> window;
    if (first != titles_.end()) {
      const auto from = first - std::min<ptrdiff_t>(5, first - titles_.begin());
      window.assign(from, std::min(titles_.end(), first + count));
    }
    *text = TitleText(window);
    return true;
  }
  std::vector<std::u16string> titles_;
  LCID lcid_;
  int calls = 0;
  int windows = 0;
  bool fail = false;
};

// An export source whose export waits until the test opens it, then gives titles (or fails).
class GatedExport {
 public:
  explicit GatedExport(std::vector<std::u16string> titles) : titles_(std::move(titles)) {}
  std::function<std::unique_ptr<TitleSource>()> Factory() {
    return [this]() -> std::unique_ptr<TitleSource> {
      opened_.wait();
      auto source = std::make_unique<FakeSource>(titles_);
      source->fail = fail;
      return source;
    };
  }
  void Open() { gate_.set_value(); }
  bool fail = false;

 private:
  std::vector<std::u16string> titles_;
  std::promise<void> gate_;
  std::shared_future<void> opened_ = gate_.get_future().share();
};

// Keeps the entries logged while it lives.
class CaptureLog : public EventLogSink {
 public:
  CaptureLog() { SetEventLogSink(this); }
  ~CaptureLog() override { SetEventLogSink(nullptr); }
  void Write(std::u16string_view text) override { entries.emplace_back(text); }
  std::vector<std::u16string> entries;
};

struct CacheFixture {
  TempDir dir{"titles"};
  CaptureLog log;
  FakeSource source{kEnglish};
  std::vector<std::u16string>& logged = log.entries;
  TitleListInputs inputs;
  CacheFixture() {
    inputs.source = &source;
    inputs.lcid = 1033;
    inputs.alphabet = std::u16string(BuiltInAlphabet(1033));
    inputs.profileId = u"1033-1062";
    inputs.localDataFolder = dir.Path();
    inputs.validityKey = "key-1";
  }
  fs::path Cache() const { return dir.Path() / "1033-1062.oxc"; }
  std::string Complete(const TitleList& list, std::u16string_view word) {
    int32_t q = 0;
    std::u16string r;
    bool f = false;
    list.Autocomplete(inputs, word, static_cast<int32_t>(word.size()), &q, &r, &f);
    return U8(r);
  }
};

// Counts the opens in a folder between construction and Opens().
class OpenWatch {
 public:
  explicit OpenWatch(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
  }
  ~OpenWatch() { close(fd_); }
  bool AnyOpen() {
    char events[4096];
    return read(fd_, events, sizeof events) > 0;
  }

 private:
  int fd_;
};

TEST(TitleList, CacheServesWhileItsKeyMatches) {
  CacheFixture f;
  TitleList list;
  list.Load(false, f.inputs);
  EXPECT_EQ(f.source.calls, 1);
  ASSERT_TRUE(fs::exists(f.Cache()));
  struct stat st;
  ASSERT_EQ(stat(f.Cache().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadFileBytes(f.Cache()).find("apple"), std::string::npos) << "scrambled";
  EXPECT_EQ(f.Complete(list, u"housx"), "house");

  {
    OpenWatch watch(f.dir.Path());
    list.Load(false, f.inputs);
    EXPECT_FALSE(watch.AnyOpen());
  }
  EXPECT_EQ(f.source.calls, 1);

  // Forced, with nothing changed: the cache serves.
  TitleList fresh;
  fresh.Load(true, f.inputs);
  EXPECT_EQ(f.source.calls, 1);
  EXPECT_EQ(fresh.Current()->Count(), 5);

  // Marked stale, but nothing the key covers changed: the cache still serves.
  list.MarkStale();
  list.Load(true, f.inputs);
  EXPECT_EQ(f.source.calls, 1);
  EXPECT_FALSE(list.IsStale());

  // The dictionaries changed, and with them the key: a forced load exports again and
  // replaces the file.
  f.source.titles_ = {u"apple", u"apply", u"banana", u"house", u"housed", u"housing"};
  f.inputs.validityKey = "key-2";
  list.MarkStale();
  list.Load(false, f.inputs);
  EXPECT_EQ(f.source.calls, 1) << "not forced: the old list stays";
  list.Load(true, f.inputs);
  EXPECT_EQ(f.source.calls, 2);
  EXPECT_FALSE(list.IsStale());
  EXPECT_EQ(f.Complete(list, u"housed"), "housed");
  struct stat after;
  ASSERT_EQ(stat(f.Cache().c_str(), &after), 0);
  EXPECT_NE(after.st_ino, st.st_ino) << "replaced by rename";
  TitleList reread;
  reread.Load(false, f.inputs);
  EXPECT_EQ(f.source.calls, 2);
  EXPECT_EQ(reread.Current()->Count(), 6);
  EXPECT_TRUE(f.logged.empty());
}

TEST(TitleList, DamagedOrForeignCachesAreNeverUsed) {
  CacheFixture f;
  TitleList seed;
  seed.Load(false, f.inputs);
  const std::string good = ReadFileBytes(f.Cache());
  std::string flipped = good;
  flipped[0] ^= 1;
  const struct {
    const char* name;
    std::string bytes;
    std::string key;
  } kCases[] = {
      {"truncated", good.substr(0, good.size() - 3), "key-1"},
      {"truncated on a unit", good.substr(0, good.size() - 2), "key-1"},
      {"longer", good + "xx", "key-1"},
      {"foreign header", flipped, "key-1"},
      {"other key", good, "key-2"},
      {"a flipped payload bit",
       good.substr(0, good.size() - 7) + static_cast<char>(good[good.size() - 7] ^ 0x10) +
           good.substr(good.size() - 6),
       "key-1"},
      {"a later version", good.substr(0, 4) + '\x03' + good.substr(5), "key-1"},
      {"empty", "", "key-1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string error;
    ASSERT_TRUE(Ondrix::ReplaceFileAtomically(f.Cache(), c.bytes, &error)) << error;
    f.inputs.validityKey = c.key;
    const int before = f.source.calls;
    TitleList list;
    list.Load(false, f.inputs);
    EXPECT_EQ(f.source.calls, before + 1);
    EXPECT_EQ(list.Current()->Count(), 5);
    EXPECT_TRUE(CAutocompleteData::MapCacheFile(f.Cache(), c.key, u'a', 1033)) << "rewritten";
  }
}

// The scrambled payload of a cache file: each byte XORed with a mask of its payload offset.
std::string Scrambled(std::string plain) {
  for (size_t i = 0; i < plain.size(); ++i)
    plain[i] = static_cast<char>(static_cast<uint8_t>(plain[i]) ^
                                 static_cast<uint8_t>(0x5A ^ (i * 167) ^ (i >> 8) ^ (i >> 16)));
  return plain;
}

void PutLittleEndian(std::string* out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(value >> (8 * i)));
}

std::string Utf16Bytes(std::u16string_view text) {
  std::string bytes;
  for (char16_t unit : text) PutLittleEndian(&bytes, unit, 2);
  return bytes;
}

// The payload checksum of the current format, written out on its own: four lanes over blocks
// of 32 bytes (four little-endian 64-bit words), the last block the rest of the payload padded
// with zeros (a block of zeros when nothing is left), then the length and the final mix.
uint64_t ReferenceChecksum(std::string_view payload) {
  constexpr uint64_t p1 = 0x9E3779B185EBCA87u, p2 = 0xC2B2AE3D27D4EB4Fu;
  constexpr uint64_t p3 = 0x165667B19E3779F9u, p4 = 0x85EBCA77C2B2AE63u;
  const auto rotl = [](uint64_t x, int r) { return (x << r) | (x >> (64 - r)); };
  std::string padded(payload);
  const size_t blocks = payload.size() / 32 + 1;
  padded.resize(blocks * 32, '\0');
  uint64_t lanes[4] = {p1 + p2, p2, 0, 0 - p1};
  for (size_t block = 0; block < blocks; ++block) {
    for (size_t lane = 0; lane < 4; ++lane) {
      uint64_t word = 0;
      for (size_t i = 0; i < 8; ++i)
        word |= uint64_t{static_cast<uint8_t>(padded[block * 32 + lane * 8 + i])} << (8 * i);
      lanes[lane] = rotl(lanes[lane] + word * p2, 31) * p1;
    }
  }
  uint64_t h = rotl(lanes[0], 1) + rotl(lanes[1], 7) + rotl(lanes[2], 12) + rotl(lanes[3], 18) +
               uint64_t{payload.size()} * p3;
  h = (h ^ (h >> 33)) * p2;
  h = (h ^ (h >> 29)) * p4;
  return h ^ (h >> 32);
}

// A cache file of the current format around a payload given in the clear: a title count, the
// offset of each title and one past the last, and the text; sealed with the right checksum,
// so that only what the payload says is tested.
std::string SealedCache(std::string_view key, uint32_t count, const std::vector<uint32_t>& offsets,
                        std::u16string_view text) {
  std::string plain;
  for (uint32_t offset : offsets) PutLittleEndian(&plain, offset, 4);
  plain += Utf16Bytes(text);
  const std::string payload = Scrambled(plain);
  std::string file = "OXTL";
  PutLittleEndian(&file, 2, 4);
  PutLittleEndian(&file, key.size(), 4);
  file += key;
  PutLittleEndian(&file, count, 4);
  PutLittleEndian(&file, text.size(), 4);
  PutLittleEndian(&file, ReferenceChecksum(payload), 8);
  file.append((8 - file.size() % 8) % 8, '\0');
  return file + payload;
}

// Caches written in the first format still serve, without an export: the stored bytes are the
// little-endian UTF-16 text with its closing U+0000, each byte XORed with a mask of its
// payload offset. The payload here spans more than 64 KiB and the reader's chunks of 256 KiB,
// and ends inside a block of 256 bytes. The list is then written again in the current format.
TEST(TitleList, CacheOfTheFirstFormatServesAndIsWrittenAnew) {
  std::vector<std::u16string> titles;
  std::u16string text;
  for (int i = 0; text.size() < 200000; ++i) {
    titles.push_back(u"Stra\u00DFe " + Ondrix::Utf8ToUtf16(std::to_string(i)) + u"\u0436");
    text += titles.back() + u'\0';
  }
  text += u'\0';
  const std::string key = "stamp";
  std::string legacy("OXTL\x01\0\0\0\x05\0\0\0stamp", 17);
  const std::string payload = Scrambled(Utf16Bytes(text + u'\0'));
  ASSERT_NE(payload.size() % 256, 0u);
  PutLittleEndian(&legacy, payload.size(), 4);
  legacy += payload;

  TempDir dir{"stored"};
  const fs::path file = dir.Path() / "1031-1033.oxc";
  std::string error;
  ASSERT_TRUE(Ondrix::ReplaceFileAtomically(file, legacy, &error)) << error;
  std::u16string read;
  ASSERT_TRUE(ReadTitleListCache(file, key, &read));
  EXPECT_TRUE(read == text + u'\0');
  std::u16string decoded;
  ASSERT_TRUE(DecodeTitleListCache(legacy, key, &decoded));
  EXPECT_TRUE(decoded == read);
  EXPECT_FALSE(ReadTitleListCache(file, "other", &read));
  EXPECT_FALSE(ReadTitleListCache(dir.Path() / "missing.oxc", key, &read));
  EXPECT_FALSE(ReadTitleListCache(dir.Path(), key, &read)) << "a folder";
  EXPECT_FALSE(CAutocompleteData::MapCacheFile(file, key, u'a', 1031)) << "not the current format";

  FakeSource source{{}};
  TitleListInputs inputs;
  inputs.source = &source;
  inputs.lcid = 1031;
  inputs.alphabet = std::u16string(BuiltInAlphabet(1031));
  inputs.profileId = u"1031-1033";
  inputs.localDataFolder = dir.Path();
  inputs.validityKey = key;
  TitleList list;
  list.Load(false, inputs);
  EXPECT_EQ(source.calls, 0) << "no export";
  ASSERT_TRUE(list.Current());
  ASSERT_EQ(list.Current()->Count(), static_cast<int32_t>(titles.size()));
  EXPECT_EQ(list.Current()->Titles()[1234], titles[1234]);
  const auto rewritten = CAutocompleteData::MapCacheFile(file, key, u'a', 1031);
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(rewritten->Count(), list.Current()->Count());
  EXPECT_FALSE(DecodeTitleListCache(ReadFileBytes(file), key, &decoded));
}

// The bytes of the current format: the header, then the offsets and the text as stored.
TEST(TitleList, CacheBytesKeepTheStoredFormat) {
  const std::u16string text = TitleText(kEnglish);
  const std::vector<uint32_t> offsets = {0, 6, 12, 19, 25, 33};
  EXPECT_TRUE(EncodeTitleListCache(text, "key-1") == SealedCache("key-1", 5, offsets, text));
  EXPECT_TRUE(EncodeTitleListCache(u"", "") == SealedCache("", 0, {0}, std::u16string(1, u'\0')));
  // A last title without its terminator ends at the end of the text.
  EXPECT_TRUE(EncodeTitleListCache(std::u16string_view(u"ab\0cd", 5), "k") ==
              SealedCache("k", 2, {0, 3, 6}, std::u16string(u"ab\0cd\0\0", 7)));
}

// Checksums of the stored format, fixed: the ends of blocks, the padding and the length all
// count.
TEST(TitleList, CacheChecksumKeepsItsKnownAnswers) {
  std::string counting;
  for (int i = 0; i < 100; ++i) counting.push_back(static_cast<char>(i * 7 + 1));
  const struct {
    std::string payload;
    uint64_t checksum;
  } kAnswers[] = {
      {"", 0x19FED19BB89D5F7Bu},
      {std::string(1, '\0'), 0x7A4465C4F62BAFC4u},
      {"a", 0xE76F42811D900089u},
      {counting.substr(0, 31), 0x5761C4872C008F26u},
      {counting.substr(0, 32), 0x3B3BD33B16A2294Du},
      {counting.substr(0, 33), 0xD1BDDD46DFD02926u},
      {counting, 0x31A5647014366E2Fu},
  };
  for (const auto& answer : kAnswers) {
    SCOPED_TRACE(answer.payload.size());
    EXPECT_EQ(ReferenceChecksum(answer.payload), answer.checksum);
    EXPECT_EQ(TitleListCacheChecksum(answer.payload), answer.checksum);
  }
}

// Every single flipped bit of a cache file, anywhere in it, makes it refused.
TEST(TitleList, EveryFlippedBitIsRefused) {
  const std::string good = EncodeTitleListCache(TitleText(kEnglishWithNumbers), "key-1");
  ASSERT_TRUE(CAutocompleteData::FromCacheBytes(good, "key-1", u'a', 1033));
  int accepted = 0;
  for (size_t i = 0; i < good.size(); ++i)
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = good;
      flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
      if (CAutocompleteData::FromCacheBytes(flipped, "key-1", u'a', 1033)) {
        ++accepted;
        ADD_FAILURE() << "byte " << i << " bit " << bit;
      }
    }
  EXPECT_EQ(accepted, 0);
}

// A file made to pass every check of its header and checksum, with offsets that point
// anywhere: the titles read are odd, but never taken from beyond the text, and autocomplete
// answers with titles of the list.
TEST(TitleList, HostileOffsetsStayWithinTheText) {
  const std::u16string text(u"apple\0house\0\0", 13);
  const struct {
    const char* name;
    uint32_t count;
    std::vector<uint32_t> offsets;
    bool accepted;
  } kCases[] = {
      {"past the text", 3, {0, 4000000000u, 0xFFFFFFFFu, 12}, true},
      {"backwards", 3, {0, 9, 2, 12}, true},
      {"all at the end", 2, {0, 12, 12}, true},
      {"first not at 0", 2, {1, 6, 12}, false},
      {"last not the closing title", 2, {0, 6, 11}, false},
      {"count beyond the offsets", 7, {0, 6, 12}, false},
      {"count of INT32_MAX", 0x7FFFFFFFu, {0, 6, 12}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = SealedCache("k", c.count, c.offsets, text);
    const auto list = CAutocompleteData::FromCacheBytes(bytes, "k", u'a', 1033);
    ASSERT_EQ(static_cast<bool>(list), c.accepted);
    if (!list) continue;
    EXPECT_EQ(list->Count(), static_cast<int32_t>(c.count));
    std::vector<std::u16string> read;
    for (int32_t i = 0; i < list->Count(); ++i) {
      read.push_back(list->Titles()[i]);
      EXPECT_LE(read.back().size(), text.size());
    }
    for (const std::u16string word : {u"a", u"ho", u"zzz", u"", u"house"}) {
      const Completion got = Complete(list.get(), 1033, word);
      ASSERT_GE(got.index, 0);
      ASSERT_LT(got.index, list->Count());
      EXPECT_EQ(got.result, U8(read[got.index]));
    }
  }
}

// A valid cache is used where it lies, a mapping of the file, and answers as the list built
// from the export does.
TEST(TitleList, ValidCacheIsMappedAndAnswersAsTheExport) {
  CacheFixture f;
  f.source.titles_ = kEnglishWithNumbers;
  TitleList exported;
  exported.Load(false, f.inputs);
  TitleList cached;
  cached.Load(false, f.inputs);
  EXPECT_EQ(f.source.calls, 1);
  std::ifstream maps("/proc/self/maps");
  const std::string mappings((std::istreambuf_iterator<char>(maps)), {});
  EXPECT_NE(mappings.find(f.Cache().string()), std::string::npos);
  for (const std::u16string word : {u"", u"a", u"1", u"HOUSE", u"housx", u"zzz", u"10x", u"ba"}) {
    SCOPED_TRACE(U8(word));
    const Completion a = Complete(exported.Current().get(), 1033, word);
    const Completion b = Complete(cached.Current().get(), 1033, word);
    EXPECT_EQ(a.index, b.index);
    EXPECT_EQ(a.result, b.result);
    EXPECT_EQ(a.found, b.found);
  }
  EXPECT_EQ(cached.Current()->DefaultIndex(), 2);
}

TEST(TitleList, FailuresAreLoggedAndKeepWhatWorks) {
  CacheFixture f;
  TitleList list;
  f.source.fail = true;
  list.Load(false, f.inputs);
  EXPECT_FALSE(list.Current());
  EXPECT_EQ(f.logged, std::vector<std::u16string>{u"COM error while preparing title list"});

  // An empty export is an empty list, not a failure: autocomplete answers with the word.
  f.source.fail = false;
  f.source.titles_.clear();
  list.Load(true, f.inputs);
  ASSERT_TRUE(list.Current());
  EXPECT_EQ(list.Current()->Count(), 0);
  EXPECT_EQ(f.Complete(list, u" Haus"), "Haus");
  EXPECT_EQ(f.logged.size(), 1u);
  TitleList cached;
  cached.Load(false, f.inputs);
  EXPECT_EQ(f.source.calls, 2) << "the empty list is cached too";
  EXPECT_EQ(f.Complete(cached, u"Haus"), "Haus");

  f.source.titles_ = kEnglish;
  f.inputs.validityKey = "key-2";
  list.Load(true, f.inputs);
  ASSERT_TRUE(list.Current());
  list.MarkStale();
  f.source.fail = true;
  f.inputs.validityKey = "key-3";
  list.Load(true, f.inputs);
  EXPECT_EQ(list.Current()->Count(), 5) << "the old list stays";
  EXPECT_TRUE(list.IsStale());
}

TEST(TitleList, UnwritableCacheStillGivesAList) {
  CacheFixture f;
  // Root may write anywhere, so a file-size limit makes the write fail.
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 16;
  auto* previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  TitleList list;
  list.Load(false, f.inputs);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);

  EXPECT_EQ(f.logged, std::vector<std::u16string>{u"IO error while preparing title list"});
  EXPECT_FALSE(fs::exists(f.Cache()));
  EXPECT_TRUE(fs::is_empty(f.dir.Path())) << "no temporary file is left";
  EXPECT_EQ(f.Complete(list, u"ban"), "banana");
}

TEST(TitleList, OnlyPlainProfileIdsGetACacheFile) {
  CacheFixture f;
  const fs::path inner = f.dir.Path() / "data";
  fs::create_directory(inner);
  f.inputs.localDataFolder = inner;
  for (const std::u16string id : {u"../x", u"1062-1033/1", u"", u"1062-1033-en.online"}) {
    SCOPED_TRACE(U8(id));
    f.inputs.profileId = id;
    EXPECT_TRUE(TitleListCachePath(inner, id).empty());
    TitleList list;
    list.Load(false, f.inputs);
    EXPECT_EQ(f.Complete(list, u"app"), "apple");
  }
  EXPECT_TRUE(fs::is_empty(inner));
  EXPECT_EQ(std::distance(fs::directory_iterator(f.dir.Path()), fs::directory_iterator()), 1);
  EXPECT_EQ(TitleListCachePath(inner, u"1062-1033"), inner / "1062-1033.oxc");
}

TEST(TitleList, ValidityKeyFollowsDescriptionAndFileStamps) {
  TempDir dir;
  const fs::path csv = dir.Path() / "mine.txt";
  std::string error;
  ASSERT_TRUE(Ondrix::ReplaceFileAtomically(csv, "word;translation;comment\n", &error));
  const std::string key = TitleListValidityKey(u"<description/>", {csv});
  EXPECT_EQ(key, TitleListValidityKey(u"<description/>", {csv}));
  EXPECT_NE(key, TitleListValidityKey(u"<description enabled=\"0\"/>", {csv}));
  ASSERT_TRUE(Ondrix::ReplaceFileAtomically(csv, "word;translation;comment\na;b;\n", &error));
  EXPECT_NE(key, TitleListValidityKey(u"<description/>", {csv}));
  fs::remove(csv);
  EXPECT_NE(key, TitleListValidityKey(u"<description/>", {csv}));
}

// Proposals from windows of the profile's list, while the list is first exported, are those the
// whole list gives: for every title, its prefixes, its case variants and words past it.
TEST(TitleList, WindowsProposeAsTheWholeList) {
  const struct {
    LCID lcid;
    std::vector<std::u16string> titles;
  } kLists[] = {
      {1033, Sorted(1033, {u"10", u"12", u"Apple", u"apple", u"apply", u"banana", u"band", u"house",
                           u"House", u"housing", u"zebra"})},
      {1062, Sorted(1062, {u"ābele", u"ābols", u"cits", u"čūska", u"dators", u"ēna", u"sala",
                           u"sēta", u"šaurs", u"šķērsis", u"tas"})},
      {1033, {}},
  };
  for (const auto& list : kLists) {
    SCOPED_TRACE(list.lcid);
    const auto whole = BuildList(list.lcid, list.titles);
    FakeSource windows(list.titles, list.lcid);
    std::vector<std::u16string> words = {u"",  u"q", u"zz", u"housx", u"HOUSE", u"10x",
                                         u" ", u"s", u"sz", u"čūsk",  u"ab"};
    for (const std::u16string& title : list.titles) {
      for (size_t n = 1; n <= title.size(); ++n) words.push_back(title.substr(0, n));
      words.push_back(Ondrix::ToUpperText(title));
      words.push_back(title + u"x");
    }
    TempDir dir{"windows"};
    GatedExport exporter(list.titles);
    TitleListInputs inputs;
    inputs.source = &windows;
    inputs.lcid = list.lcid;
    inputs.alphabet = std::u16string(BuiltInAlphabet(list.lcid));
    inputs.profileId = u"1062-1033";
    inputs.localDataFolder = dir.Path();
    inputs.validityKey = "key";
    inputs.exportSource = exporter.Factory();
    TitleList pending;
    pending.Start(false, inputs);
    ASSERT_TRUE(pending.IsExporting());
    for (const std::u16string& word : words) {
      SCOPED_TRACE(U8(word));
      const Completion expected = Complete(whole.get(), list.lcid, word);
      int32_t q = 7;
      std::u16string r;
      bool f = false;
      pending.Autocomplete(inputs, word, static_cast<int32_t>(word.size()), &q, &r, &f);
      EXPECT_EQ(U8(r), expected.result);
      EXPECT_EQ(f, expected.found);
      EXPECT_TRUE(q == -1 || q == expected.index) << "the place is not known, or right: " << q;
    }
    EXPECT_GT(windows.windows, 0);
    EXPECT_FALSE(pending.Current());
    exporter.Open();
    pending.FinishExport();
    ASSERT_TRUE(pending.Current());
    EXPECT_EQ(pending.Current()->Count(), static_cast<int32_t>(list.titles.size()));
  }
}

// An export that goes on until it is asked to stop, then gives the first titles as if they were
// all: a source that does not look at the stop, at its worst.
class UntilStopped : public TitleSource {
 public:
  bool GetTitles(std::u16string* text) override {
    while (!Ondrix::StopRequested()) std::this_thread::yield();
    *text = TitleText({kEnglish[0], kEnglish[1]});
    text->pop_back();
    return true;
  }
};

// Quitting stops an export under way rather than waiting for it (StopExport, and the list's
// destructor): what it got is dropped, nothing is logged, no cache file is written, and the
// next start exports again and writes the cache.
TEST(TitleList, StoppedExportLeavesNoCacheAndTheNextStartExportsAgain) {
  CacheFixture f;
  f.inputs.exportSource = [] { return std::make_unique<UntilStopped>(); };
  TitleList stopped;
  stopped.Start(true, f.inputs);
  ASSERT_TRUE(stopped.IsExporting());
  stopped.StopExport();
  EXPECT_FALSE(stopped.IsExporting());
  EXPECT_FALSE(stopped.Current());
  {
    TitleList quitting;
    quitting.Start(true, f.inputs);
    ASSERT_TRUE(quitting.IsExporting());
  }
  EXPECT_FALSE(fs::exists(f.Cache()));
  EXPECT_FALSE(CAutocompleteData::MapCacheFile(f.Cache(), "key-1", u'a', 1033));
  EXPECT_TRUE(f.logged.empty());

  GatedExport whole(kEnglish);
  f.inputs.exportSource = whole.Factory();
  TitleList next;
  next.Start(true, f.inputs);
  EXPECT_TRUE(next.IsExporting()) << "no cache: exported again";
  whole.Open();
  next.FinishExport();
  ASSERT_TRUE(next.Current());
  EXPECT_EQ(next.Current()->Count(), 5);
  const auto cached = CAutocompleteData::MapCacheFile(f.Cache(), "key-1", u'a', 1033);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->Count(), 5);
  EXPECT_TRUE(f.logged.empty());
}

// Start exports on a thread of its own: nothing waits for it, the cache is written when it is
// done, and later starts read the cache. A failed export is logged as a failed load is.
TEST(TitleList, StartExportsMeanwhileAndWritesTheCache) {
  CacheFixture f;
  GatedExport exporter(kEnglish);
  f.inputs.exportSource = exporter.Factory();
  TitleList list;
  list.Start(false, f.inputs);
  EXPECT_TRUE(list.IsExporting());
  list.MarkStale();
  EXPECT_FALSE(fs::exists(f.Cache()));
  EXPECT_EQ(f.Complete(list, u"ban"), "banana") << "from a window";
  list.Start(false, f.inputs);
  list.Load(false, f.inputs);
  EXPECT_TRUE(list.IsExporting()) << "an export under way counts as a list";
  EXPECT_EQ(f.source.calls, 0);
  exporter.Open();
  list.FinishExport();
  EXPECT_FALSE(list.IsExporting());
  EXPECT_TRUE(CAutocompleteData::MapCacheFile(f.Cache(), "key-1", u'a', 1033));
  EXPECT_EQ(f.Complete(list, u"housx"), "house");

  // The cache serves the next start at once; no export, no thread.
  TitleList next;
  next.Start(true, f.inputs);
  EXPECT_FALSE(next.IsExporting());
  ASSERT_TRUE(next.Current());
  EXPECT_EQ(next.Current()->Count(), 5);

  // Marked stale while under way: the list it gives is used, and stays stale; otherwise it is
  // current.
  EXPECT_TRUE(list.IsStale());
  EXPECT_FALSE(next.IsStale());
  f.inputs.validityKey = "key-2";
  GatedExport later(kEnglish);
  f.inputs.exportSource = later.Factory();
  TitleList marked;
  marked.Start(true, f.inputs);
  marked.MarkStale();
  later.Open();
  marked.FinishExport();
  EXPECT_TRUE(marked.Current());
  EXPECT_TRUE(marked.IsStale());

  // A forced load waits for the export under way and reads the cache it wrote.
  f.inputs.validityKey = "key-3";
  GatedExport waited(kEnglishWithNumbers);
  f.inputs.exportSource = waited.Factory();
  TitleList forced;
  forced.Start(true, f.inputs);
  waited.Open();
  forced.Load(true, f.inputs);
  EXPECT_FALSE(forced.IsExporting());
  EXPECT_EQ(forced.Current()->Count(), 7);
  EXPECT_EQ(f.source.calls, 0);
  EXPECT_TRUE(f.logged.empty());

  f.inputs.validityKey = "key-4";
  GatedExport failing(kEnglish);
  failing.fail = true;
  f.inputs.exportSource = failing.Factory();
  TitleList failed;
  failed.Start(false, f.inputs);
  failing.Open();
  failed.FinishExport();
  EXPECT_FALSE(failed.Current());
  EXPECT_EQ(f.logged, std::vector<std::u16string>{u"COM error while preparing title list"});
}

}  // namespace
}  // namespace Lexiscope
