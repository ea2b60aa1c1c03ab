#include <gtest/gtest.h>

#include "common/guids.h"
#include "platform/registry.h"
#include "platform/testing/test_support.h"

namespace {

using namespace Ondrix::Testing;

class Regsvr : public ::testing::Test {
 protected:
  std::string Library(const char* name) { return (BinDir() / name).string(); }
  ScopedRegistry registry_;
};

TEST_F(Regsvr, RegistersPerUserAndUnregisters) {
  std::string out;
  ASSERT_EQ(RunProgram("regsvr", {"/i:user", Library("libwordhold.so")}, &out), 0) << out;
  EXPECT_NE(out.find("succeeded"), std::string::npos);
  EXPECT_EQ(ClassesValue(u"OXDictionary.DataHandler.UserCSV\\CLSID"),
            u"{790EC6C4-2820-455A-BA96-E42D0EC90ECE}");
  Ondrix::RegKey machine;
  EXPECT_EQ(Ondrix::RegKey::Open(Ondrix::RegRoot::LocalMachine, u"Software\\Classes\\CLSID",
                                 Ondrix::RegAccess::Read, &machine),
            ERROR_FILE_NOT_FOUND);

  ASSERT_EQ(RunProgram("regsvr", {"/u", "/i:user", Library("libwordhold.so")}, &out), 0) << out;
  EXPECT_EQ(ClassesValue(u"OXDictionary.DataHandler.UserCSV\\CLSID"), u"<missing>");
}

TEST_F(Regsvr, PlainRegistrationGoesToTheMachine) {
  std::string out;
  ASSERT_EQ(RunProgram("regsvr", {Library("libvocatree.so")}, &out), 0) << out;
  Ondrix::RegKey key;
  EXPECT_EQ(Ondrix::RegKey::Open(Ondrix::RegRoot::LocalMachine,
                                 u"Software\\Classes\\Vocatree.OXDictionaryDicManager",
                                 Ondrix::RegAccess::Read, &key),
            ERROR_SUCCESS);
}

TEST_F(Regsvr, RefusesWhatItCannotLoad) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{"libwordhold.so"}, 1},                // bare name: never searched for
      {{"/nonexistent/libwordhold.so"}, 1},   // missing file
      {{(BinDir() / "regsvr").string()}, 1},  // not a library
      {{}, 2},                                // no library named
      {{"/i:user", "a.so", "b.so"}, 2},       // two libraries
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(RunProgram("regsvr", c.args, &out), c.status) << out;
  }
}

}  // namespace
