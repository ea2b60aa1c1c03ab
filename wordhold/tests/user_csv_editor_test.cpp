// The user dictionary editor through IDictionaryEditor, checked byte for byte on disk.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "platform/files.h"

#include "wordhold/tests/user_csv_fixture.h"

namespace {

namespace fs = std::filesystem;
using Ondrix::BStr;
using Ondrix::ComPtr;
using namespace UserCsvTesting;

constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr char kHeader[] = "\xEF\xBB\xBFword;translation;comment\r\n";

class UserCsvEditor : public ::testing::Test {
 protected:
  fs::path Csv(std::string_view bytes, std::string_view name = "mine.csv") {
    const fs::path path = dir_.Path() / name;
    WriteBytes(path, bytes);
    return path;
  }

  VARIANT_BOOL Create(const fs::path& csv, std::u16string_view description) {
    VARIANT_BOOL success = 7;
    EXPECT_EQ(
        editor_->CreateNewUserDic(BStr(U16(csv)).Get(), BStr(description).Get(), nullptr, &success),
        S_OK);
    return success;
  }

  VARIANT_BOOL Add(const fs::path& csv, std::u16string_view word, std::u16string_view translation,
                   std::u16string_view comment = u"") {
    VARIANT_BOOL success = 7;
    EXPECT_EQ(editor_->AddTranslation(BStr(U16(csv)).Get(), BStr(word).Get(),
                                      BStr(translation).Get(), BStr(comment).Get(), &success),
              S_OK);
    return success;
  }

  VARIANT_BOOL Delete(const fs::path& csv, std::u16string_view word,
                      std::u16string_view translation, std::u16string_view comment = u"") {
    VARIANT_BOOL success = 7;
    EXPECT_EQ(editor_->DeleteTranslation(BStr(U16(csv)).Get(), BStr(word).Get(),
                                         BStr(translation).Get(), BStr(comment).Get(), &success),
              S_OK);
    return success;
  }

  Ondrix::Testing::TempDir dir_;
  ComPtr<IDictionaryEditor> editor_ = NewEditor();
};

TEST_F(UserCsvEditor, CreatesBothFiles) {
  const fs::path csv = dir_.Path() / "new.csv";
  const std::u16string description =
      u"<resource id=\"{X}\" name=\"100% ķ\"><title>t</title></resource>";
  BSTR dicid = reinterpret_cast<BSTR>(&dicid);
  VARIANT_BOOL success = VARIANT_FALSE;
  ASSERT_EQ(
      editor_->CreateNewUserDic(BStr(U16(csv)).Get(), BStr(description).Get(), &dicid, &success),
      S_OK);
  EXPECT_EQ(success, VARIANT_TRUE);
  EXPECT_EQ(dicid, reinterpret_cast<BSTR>(&dicid));
  EXPECT_EQ(ReadBytes(csv), kHeader);
  EXPECT_EQ(ReadBytes(dir_.Path() / "new.xml"),
            kBom + std::string(
                       "<resource id=\"{X}\" name=\"100% \xC4\xB7\"><title>t</title></resource>"));
}

TEST_F(UserCsvEditor, LeavesExistingFilesUntouched) {
  const fs::path csv = Csv("old;csv\n");
  WriteBytes(dir_.Path() / "mine.xml", "old xml");
  EXPECT_EQ(Create(csv, u"<resource/>"), VARIANT_TRUE);
  EXPECT_EQ(ReadBytes(csv), "old;csv\n");
  EXPECT_EQ(ReadBytes(dir_.Path() / "mine.xml"), "old xml");

  // An existing CSV file with a missing description gets only the description.
  const fs::path other = Csv("other;csv\n", "other.csv");
  EXPECT_EQ(Create(other, u"<resource/>"), VARIANT_TRUE);
  EXPECT_EQ(ReadBytes(other), "other;csv\n");
  EXPECT_EQ(ReadBytes(dir_.Path() / "other.xml"), kBom + std::string("<resource/>"));
}

TEST_F(UserCsvEditor, FailedDescriptionRemovesTheNewCsv) {
  const fs::path csv = dir_.Path() / "new.csv";
  {
    const FileSizeLimit limit(std::string_view(kHeader).size() + 4);
    EXPECT_EQ(Create(csv, std::u16string(200, u'x')), VARIANT_FALSE);
  }
  EXPECT_TRUE(FileNames(dir_.Path()).empty());

  // A folder that does not exist cannot hold either file.
  EXPECT_EQ(Create(dir_.Path() / "nowhere" / "new.csv", u"<resource/>"), VARIANT_FALSE);
  // A CSV path that is its own description path is refused.
  EXPECT_EQ(Create(dir_.Path() / "same.xml", u"<resource/>"), VARIANT_FALSE);
  EXPECT_TRUE(FileNames(dir_.Path()).empty());
}

TEST_F(UserCsvEditor, AddAppendsAWholeRecordOnce) {
  const std::string original = std::string(kHeader) + "wildcat;ka\xC4\xB7is;\r\n";
  const fs::path csv = Csv(original);
  EXPECT_EQ(Add(csv, u"cat", u"kaķis"), VARIANT_TRUE);
  const std::string added = original + "cat;ka\xC4\xB7is;\r\n";
  EXPECT_EQ(ReadBytes(csv), added);
  EXPECT_EQ(Add(csv, u"cat", u"kaķis"), VARIANT_TRUE);
  EXPECT_EQ(ReadBytes(csv), added);
  EXPECT_EQ(Add(csv, u"cat", u"kaķis", u"nice"), VARIANT_TRUE);
  EXPECT_EQ(ReadBytes(csv), added + "cat;ka\xC4\xB7is;nice\r\n");
}

TEST_F(UserCsvEditor, AddQuotesAgainstTheFilesSeparator) {
  using Ondrix::UserCsvRecord;
  struct Row {
    const char* name;
    std::string file;
    UserCsvRecord record;
    std::string appended;
  };
  const Row rows[] = {
      {"separator in the word", kHeader, {u"a;b", u"c", u""}, "\"a;b\";c;\r\n"},
      {"quote doubled", kHeader, {u"say \"hi\"", u"x", u"y"}, "\"say \"\"hi\"\"\";x;y\r\n"},
      {"line break", kHeader, {u"w", u"two\nlines", u""}, "w;\"two\r\nlines\";\r\n"},
      {"comma file", "word,translation,comment\n", {u"a,b", u"c;d", u"e"}, "\"a,b\",c;d,e\r\n"},
      {"no line end at the end",
       "word;translation;comment\r\nold;x",
       {u"cat", u"t", u""},
       "\r\ncat;t;\r\n"},
      {"header without line end",
       "word;translation;comment",
       {u"cat", u"t", u""},
       "\r\ncat;t;\r\n"},
  };
  for (const Row& row : rows) {
    const fs::path csv = Csv(row.file);
    EXPECT_EQ(Add(csv, row.record.word, row.record.translation, row.record.comment), VARIANT_TRUE)
        << row.name;
    EXPECT_EQ(ReadBytes(csv), row.file + row.appended) << row.name;
  }
}

TEST_F(UserCsvEditor, AddFailures) {
  const fs::path missing = dir_.Path() / "missing.csv";
  EXPECT_EQ(Add(missing, u"cat", u"kaķis"), VARIANT_FALSE);
  EXPECT_FALSE(fs::exists(missing));

  const fs::path noSeparator = Csv("word translation\n", "plain.csv");
  EXPECT_EQ(Add(noSeparator, u"cat", u"kaķis"), VARIANT_FALSE);
  EXPECT_EQ(ReadBytes(noSeparator), "word translation\n");

  const std::string original = std::string(kHeader) + "dog;suns;\r\n";
  const fs::path csv = Csv(original);
  {
    // Room for part of the new line only: the short write is cut off again.
    const FileSizeLimit limit(original.size() + 5);
    EXPECT_EQ(Add(csv, u"cat", u"kaķis and more"), VARIANT_FALSE);
  }
  EXPECT_EQ(ReadBytes(csv), original);
}

// An add whose line could not be found again afterwards is refused and writes nothing: after a
// record cut off inside a quoted field, and where the file size limit leaves no room (the
// default SIGXFSZ action would kill the process part-way, so it runs in a child).
TEST_F(UserCsvEditor, AddsThatWouldBeLostAreRefused) {
  struct Row {
    const char* name;
    std::string file;
    rlim_t sizeLimit;  // RLIM_INFINITY for none
  };
  const std::string whole = std::string(kHeader) + "dog;suns;\r\n";
  const Row rows[] = {
      {"open quoted field at the end", std::string(kHeader) + "dog;\"su", RLIM_INFINITY},
      {"open quoted field after a pair", std::string(kHeader) + "dog;\"a\"\"", RLIM_INFINITY},
      {"no room under the size limit", whole, whole.size() + 5},
  };
  for (const Row& row : rows) {
    const fs::path csv = Csv(row.file);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (row.sizeLimit != RLIM_INFINITY) {
        const rlimit limit{row.sizeLimit, row.sizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      _exit(Add(csv, u"cat", u"kaķis") == VARIANT_FALSE ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << row.name << ": " << status;
    EXPECT_EQ(ReadBytes(csv), row.file) << row.name;
  }
  // A quoted field closed at the very end is a whole record.
  const fs::path closed = Csv(std::string(kHeader) + "dog;\"suns\"");
  EXPECT_EQ(Add(closed, u"cat", u"kaķis"), VARIANT_TRUE);
  EXPECT_EQ(ReadBytes(closed), std::string(kHeader) + "dog;\"suns\"\r\ncat;ka\xC4\xB7is;\r\n");
}

// One process adds while this one deletes and another keeps loading a reader whose load
// rewrites the file: every edit reported as done is found done at the end.
TEST_F(UserCsvEditor, ConcurrentEditsLoseNothing) {
  constexpr int kCount = 300;
  std::string original(kHeader);
  for (int i = 0; i < kCount; ++i) original += "d" + std::to_string(i) + ";x;\r\n";
  const fs::path csv = Csv(original);
  WriteBytes(dir_.Path() / "mine.xml", Description(1033));

  // Each child writes one byte per edit: '1' when it was reported done.
  const auto spawn = [&](auto edit, int fd[2]) {
    EXPECT_EQ(pipe(fd), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(fd[0]);
      for (int i = 0; i < kCount; ++i) {
        const char done = edit(i) == VARIANT_TRUE ? '1' : '0';
        if (write(fd[1], &done, 1) != 1) _exit(2);
      }
      _exit(0);
    }
    close(fd[1]);
    return child;
  };
  int adds[2], loads[2];
  const pid_t adder = spawn(
      [&](int i) { return Add(csv, u"a" + Ondrix::Utf8ToUtf16(std::to_string(i)), u"y"); }, adds);
  // A line with a leading space, added under the editors' lock, makes the next load rewrite.
  const pid_t loader = spawn(
      [&](int i) {
        {
          Ondrix::FileUpdateLock lock;
          if (!lock.Acquire(csv, true)) return VARIANT_FALSE;
          const std::string bytes = ReadBytes(csv) + "l" + std::to_string(i) + "; z;\r\n";
          if (!Ondrix::ReplaceFileAtomically(csv, bytes, nullptr)) return VARIANT_FALSE;
        }
        VARIANT_BOOL loaded = VARIANT_FALSE;
        NewReader()->Init(BStr(U16(csv)).Get(), &loaded);
        return loaded;
      },
      loads);
  std::vector<bool> deleted;
  for (int i = 0; i < kCount; ++i)
    deleted.push_back(Delete(csv, u"d" + Ondrix::Utf8ToUtf16(std::to_string(i)), u"x") ==
                      VARIANT_TRUE);
  const auto collect = [](pid_t child, int fd) {
    std::string flags;
    char buf[512];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) flags.append(buf, static_cast<size_t>(n));
    close(fd);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return flags;
  };
  const std::string added = collect(adder, adds[0]);
  const std::string loaded = collect(loader, loads[0]);
  ASSERT_EQ(added.size(), size_t{kCount});
  ASSERT_EQ(loaded.size(), size_t{kCount});

  const std::string bytes = ReadBytes(csv);
  std::set<std::string> lines;
  Ondrix::CsvRecordReader reader(bytes, ';');
  for (Ondrix::UserCsvRecord record; reader.Next(&record) == Ondrix::CsvLine::kRecord;)
    lines.insert(Ondrix::Utf16ToUtf8(record.word + u";" + record.translation));
  int lost = 0, back = 0;
  for (int i = 0; i < kCount; ++i) {
    const std::string n = std::to_string(i);
    lost += added[static_cast<size_t>(i)] == '1' && !lines.count("a" + n + ";y");
    lost += loaded[static_cast<size_t>(i)] == '1' && !lines.count("l" + n + ";z");
    back += deleted[static_cast<size_t>(i)] && lines.count("d" + n + ";x");
  }
  EXPECT_EQ(std::count(added.begin(), added.end(), '1'), kCount);
  EXPECT_EQ(std::count(deleted.begin(), deleted.end(), true), kCount);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(back, 0);
}

// Edits through a symbolic link change the file it points at and leave the link in place.
TEST_F(UserCsvEditor, EditsFollowALink) {
  const std::string original = std::string(kHeader) + "dog;suns;\r\n";
  const fs::path csv = Csv(original);
  const fs::path link = dir_.Path() / "link.csv";
  fs::create_symlink(csv, link);
  EXPECT_EQ(Add(link, u"cat", u"kaķis"), VARIANT_TRUE);
  EXPECT_EQ(Delete(link, u"dog", u"suns"), VARIANT_TRUE);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(csv), std::string(kHeader) + "cat;ka\xC4\xB7is;\r\n");
}

TEST_F(UserCsvEditor, DeleteRemovesOnlyTheExactRecord) {
  const std::string before = std::string(kHeader) + "cat;ka\xC4\xB7is;nice\r\nx;100%;\n";
  const std::string after = "z;\"w\r\nv\";\r\nlast;one;";
  const fs::path csv = Csv(before + "cat;ka\xC4\xB7is;\r\n" + after);
  EXPECT_EQ(Delete(csv, u"cat", u"kaķis"), VARIANT_TRUE);
  EXPECT_EQ(ReadBytes(csv), before + after);

  EXPECT_EQ(Delete(csv, u"z", u"w\nv"), VARIANT_TRUE);
  EXPECT_EQ(ReadBytes(csv), before + "last;one;");
  EXPECT_EQ(Delete(csv, u"last", u"one"), VARIANT_TRUE);
  EXPECT_EQ(ReadBytes(csv), before);
}

TEST_F(UserCsvEditor, DeleteOfAnAbsentRecordChangesNothing) {
  const std::string original = std::string(kHeader) + "wildcat;ka\xC4\xB7is;\r\n\xFF;bad;\r\n";
  const fs::path csv = Csv(original);
  const auto modified = fs::last_write_time(csv);
  EXPECT_EQ(Delete(csv, u"cat", u"kaķis"), VARIANT_FALSE);
  EXPECT_EQ(Delete(csv, u"wildcat", u"kaķis", u"x"), VARIANT_FALSE);
  EXPECT_EQ(Delete(csv, u"word", u"translation", u"comment"), VARIANT_FALSE);  // the header
  EXPECT_EQ(Delete(dir_.Path() / "missing.csv", u"cat", u"kaķis"), VARIANT_FALSE);
  EXPECT_EQ(ReadBytes(csv), original);
  EXPECT_EQ(fs::last_write_time(csv), modified);
  // An ill-formed line elsewhere is kept byte for byte.
  EXPECT_EQ(Delete(csv, u"wildcat", u"kaķis"), VARIANT_TRUE);
  EXPECT_EQ(ReadBytes(csv), std::string(kHeader) + "\xFF;bad;\r\n");
}

// A delete killed between writing its temporary file and renaming it leaves that file; the
// next edit of the dictionary removes it, and only what has exactly that form.
TEST_F(UserCsvEditor, TheNextEditRemovesTemporaryFilesLeftByAKilledOne) {
  const fs::path csv = Csv(std::string(kHeader) + "dog;suns;\r\ncat;ka\xC4\xB7is;\r\n");
  const std::vector<std::string> stale = {".mine.csv.a1b2c3d4.tmp", ".mine.csv.zzzzzzzz.tmp"};
  const std::vector<std::string> kept = {"mine.csv.a1b2c3d4.tmp",   ".mine.csv.tmp",
                                         ".mine.csv.A1B2C3D4.tmp",  ".mine.csv.a1b2c3d.tmp",
                                         ".mine.csv.a1b2c3d45.tmp", ".other.csv.a1b2c3d4.tmp",
                                         ".mine.csv.a1b2-3d4.tmp",  ".mine.csv.a1b2c3d4.tmpx"};
  for (const std::string& name : stale) WriteBytes(dir_.Path() / name, "half");
  for (const std::string& name : kept) WriteBytes(dir_.Path() / name, "keep");
  // A folder of that form is not ours either.
  fs::create_directory(dir_.Path() / ".mine.csv.folder00.tmp");

  EXPECT_EQ(Delete(csv, u"dog", u"suns"), VARIANT_TRUE);
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dir_.Path() / name)) << name;
  for (const std::string& name : kept) EXPECT_EQ(ReadBytes(dir_.Path() / name), "keep") << name;
  EXPECT_TRUE(fs::is_directory(dir_.Path() / ".mine.csv.folder00.tmp"));
  // An add cleans up too.
  WriteBytes(dir_.Path() / stale[0], "half");
  EXPECT_EQ(Add(csv, u"owl", u"pūce"), VARIANT_TRUE);
  EXPECT_FALSE(fs::exists(dir_.Path() / stale[0]));
  EXPECT_EQ(ReadBytes(csv), std::string(kHeader) +
                                "cat;ka\xC4\xB7is;\r\nowl;p\xC5\xAB"
                                "ce;\r\n");
}

TEST_F(UserCsvEditor, NullArguments) {
  const BStr text(u"x");
  VARIANT_BOOL success;
  EXPECT_EQ(editor_->CreateNewUserDic(nullptr, text.Get(), nullptr, &success), E_INVALIDARG);
  EXPECT_EQ(editor_->CreateNewUserDic(text.Get(), nullptr, nullptr, &success), E_INVALIDARG);
  EXPECT_EQ(editor_->CreateNewUserDic(text.Get(), text.Get(), nullptr, nullptr), E_INVALIDARG);
  for (int i = 0; i < 5; ++i) {
    BSTR args[4] = {text.Get(), text.Get(), text.Get(), text.Get()};
    if (i < 4) args[i] = nullptr;
    VARIANT_BOOL* out = i == 4 ? nullptr : &success;
    EXPECT_EQ(editor_->AddTranslation(args[0], args[1], args[2], args[3], out), E_INVALIDARG) << i;
    EXPECT_EQ(editor_->DeleteTranslation(args[0], args[1], args[2], args[3], out), E_INVALIDARG)
        << i;
  }
}

// Readers holding the dictionary see each edit at their next lookup.
TEST_F(UserCsvEditor, ReadersSeeEdits) {
  const fs::path csv = dir_.Path() / "mine.csv";
  ASSERT_EQ(Create(csv, Ondrix::Utf8ToUtf16(Description(1062))), VARIANT_TRUE);
  const ComPtr<IDictionaryReader2> reader = NewReader();
  VARIANT_BOOL success;
  ASSERT_EQ(reader->Init(BStr(U16(csv)).Get(), &success), S_OK);
  ASSERT_EQ(success, VARIANT_TRUE);
  BStr entry;
  ASSERT_EQ(Add(csv, u"cat", u"kaķis"), VARIANT_TRUE);
  ASSERT_EQ(reader->Lookup(BStr(u"cat").Get(), entry.Put()), S_OK);
  EXPECT_EQ(entry.View(),
            u"<entry resource_id=\"ID\" type=\"user\"><title>cat</title>"
            u"<transl>kaķis</transl></entry>");
  ASSERT_EQ(Delete(csv, u"cat", u"kaķis"), VARIANT_TRUE);
  ASSERT_EQ(reader->Lookup(BStr(u"cat").Get(), entry.Put()), S_OK);
  EXPECT_EQ(entry.View(), u"");
}

}  // namespace
