#include "lexiscope/engine/testing/recording_shell.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>

#include "lexiscope/vocabulary/app_messages.h"

namespace Lexiscope {
namespace {

Json::Value Parse(const std::string& line) {
  Json::Value value;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  EXPECT_TRUE(reader->parse(line.data(), line.data() + line.size(), &value, &errors))
      << line << ": " << errors;
  return value;
}

TEST(RecordingShell, RecordsEachCallInOrderAsAJsonLine) {
  Testing::ScopedRecordingShell shell;
  shell->QueueDialogAnswer(u"/home/u/x.csv");
  Shell()->Post(WM_SHOWRESULTS, NewTextPayload(u"<p class=\"a\">\\ māja\n</p>"), 0);
  Shell()->Post(WM_MTSYSTEMSREADY, NewListPayload({u"1063-1033", u"1062-1033"}), 0);
  Shell()->Post(WM_TITLELISTREADY, NewSharedPayload(std::make_shared<int>(1)), 0);
  Shell()->Post(WM_LOOKUPSTATE, nullptr, 12);
  Shell()->RunPageScript(u"View.translateText(\"1063-1033\",\"x\");");
  Shell()->StartProgram(u"tonguewheel", {u"/re:123"});
  EXPECT_EQ(Shell()->ShowFileDialog({FileDialogKind::Save, u"Create", u"CSV|*.csv", u"/d", u"csv"}),
            u"/home/u/x.csv");
  EXPECT_EQ(Shell()->ShowFileDialog({}), std::nullopt);  // nothing queued: cancel
  Shell()->SetCurrentPageText(u"vārds");
  EXPECT_EQ(Shell()->CurrentPageText(), u"vārds");

  const auto lines = shell->Lines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0].rfind("{\"post\":32775,\"text\":", 0), 0u) << lines[0];
  const Json::Value post = Parse(lines[0]);
  EXPECT_EQ(post["post"].asInt(), 32775);
  EXPECT_EQ(post["text"].asString(), "<p class=\"a\">\\ māja\n</p>");
  EXPECT_EQ(post["lParam"].asInt(), 0);
  const Json::Value list = Parse(lines[1]);
  EXPECT_EQ(list["list"][1].asString(), "1062-1033");
  EXPECT_TRUE(Parse(lines[2])["shared"].asBool());
  EXPECT_EQ(lines[3], "{\"post\":32779,\"lParam\":12}");
  EXPECT_EQ(Parse(lines[4])["script"].asString(), "View.translateText(\"1063-1033\",\"x\");");
  EXPECT_EQ(lines[5], "{\"start\":[\"tonguewheel\",\"/re:123\"]}");
  const Json::Value dialog = Parse(lines[6])["dialog"];
  EXPECT_EQ(dialog["kind"].asString(), "save");
  EXPECT_EQ(dialog["filters"].asString(), "CSV|*.csv");
  EXPECT_EQ(Parse(lines[8])["pageText"].asString(), "vārds");
}

TEST(Shell, WithoutAnInstalledShellCallsGoNowhere) {
  Shell()->Post(WM_SHOWRESULTS, NewTextPayload(u"dropped"), 0);
  EXPECT_FALSE(Shell()->HasBrowser());
  EXPECT_EQ(Shell()->ShowFileDialog({}), std::nullopt);
}

}  // namespace
}  // namespace Lexiscope
