#include "lexiscope/engine/name_days.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/ini_file.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

std::tm Date(int year, int month, int day) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = 12;
  return time;
}

class NameDays : public ::testing::Test {
 protected:
  void WriteNames(const std::string& bytes) {
    std::ofstream(folder_.Path() / "names.ini", std::ios::binary) << bytes;
  }
  std::u16string Lookup(int month, int day) {
    state_.SetProgramFolder(Ondrix::Utf8ToUtf16(folder_.Path().string()));
    GetNameDays(state_, [&] { return Date(2024, month, day); });
    return state_.GetHolidayNames();
  }

  Ondrix::Testing::ScopedRegistry registry_;
  Ondrix::Testing::TempDir folder_;
  CAppState state_;
};

TEST_F(NameDays, FileCasesTable) {
  const std::string longValue(100, 'x');
  struct Row {
    const char* name;
    std::string file;
    int month, day;
    std::u16string expected;
  };
  const Row rows[] = {
      {"plain", "[Dati]\n2412=Ādams, Ieva\n2902=Leap\n", 12, 24, u"Ādams, Ieva"},
      {"29 February looks up 2902", "[Dati]\n2412=Ādams, Ieva\n2902=Leap\n", 2, 29, u"Leap"},
      {"missing key", "[Dati]\n2412=Ādams\n", 1, 1, u"-1"},
      {"missing section", "[Other]\n0101=x\n", 1, 1, u"-1"},
      {"cut to 79", "[Dati]\n0101=" + longValue + "\n", 1, 1, std::u16string(79, u'x')},
      {"quotes stripped", "[Dati]\n0101= \"Laimnesis\" \n", 1, 1, u"Laimnesis"},
      {"single quotes stripped", "[Dati]\n0101='Solvita'\n", 1, 1, u"Solvita"},
      {"CR LF lines and blanks", "[Dati]\r\n 0101 = Laimnesis \r\n", 1, 1, u"Laimnesis"},
      {"upper-case section", "[DATI]\n0101=Laimnesis\n", 1, 1, u"Laimnesis"},
      {"byte-order mark", "\xEF\xBB\xBF[Dati]\n0101=Laimnesis\n", 1, 1, u"Laimnesis"},
      {"comment lines", "[Dati]\n;0101=no\n0101=yes\n", 1, 1, u"yes"},
      {"first key wins", "[Dati]\n0101=first\n0101=second\n", 1, 1, u"first"},
      {"first section wins", "[Dati]\n0202=a\n[Dati]\n0101=second\n", 1, 1, u"-1"},
      {"ill-formed bytes",
       "[Dati]\n0101=a\xFF"
       "b\n",
       1, 1, u"a\uFFFDb"},
      {"no line end", "[Dati]\n0101=last", 1, 1, u"last"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteNames(row.file);
    EXPECT_EQ(Lookup(row.month, row.day), row.expected);
  }
  EXPECT_EQ(state_.GetHolidayDate(), u"2024-01-01");
}

TEST_F(NameDays, NoFileGivesMinusOneAndStillSetsTheDate) {
  EXPECT_EQ(Lookup(2, 29), u"-1");
  EXPECT_EQ(state_.GetHolidayDate(), u"2024-02-29");
}

TEST_F(NameDays, FileOverOneMegabyteGivesTheDefault) {
  WriteNames("[Dati]\n0101=x\n;" + std::string(kMaxIniFileBytes, 'y'));
  EXPECT_EQ(Lookup(1, 1), u"-1");
}

TEST(ReadIniString, CutNeverSplitsASurrogatePair) {
  const std::u16string value = std::u16string(3, u'a') + u"\U0001F600";
  EXPECT_EQ(ReadIniStringFromText(u"[s]\nk=" + value, u"s", u"k", u"-", 4), u"aaa");
  EXPECT_EQ(ReadIniStringFromText(u"[s]\nk=" + value, u"s", u"k", u"-", 5), value);
}

TEST(NameDaysFile, TheProgramFolderHoldsOurFile) {
  CAppState state;
  state.SetProgramFolder(Ondrix::Utf8ToUtf16(Ondrix::Testing::BinDir().string()));
  GetNameDays(state, [] { return Date(2026, 12, 24); });
  EXPECT_EQ(state.GetHolidayNames(), u"Ādams, Ieva");
}

}  // namespace
}  // namespace Lexiscope
