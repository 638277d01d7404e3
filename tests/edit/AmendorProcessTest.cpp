// The real Amendor program on a corpus file, started with the host's six start fields and driven
// by an action script; the test plays the host: it writes the record into the exchange section,
// sends START, takes the tool's posts from the host's mailbox and answers a closing verb with
// "Close".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Processes.h"
#include "readers/VeldraMain.h"
#include "tests/EventWait.h"
#include "tests/TestApp.h"
#include "tests/exchange/ExchangeFixture.h"

namespace P = platform::Processes;
namespace fs = std::filesystem;

namespace {

const char* kFile = "pv_rectangular_opening.ies";

class AmendorProcessTest : public ExchangeTest {
 protected:
  void SetUp() override {
    testApp();
    ExchangeTest::SetUp();
    fs::create_directories(home_ + "/files");
    file_ = home_ + "/files/" + kFile;
    fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + kFile, file_);
    actionLog_ = home_ + "/actions.log";
    std::ofstream(home_ + "/actions.script") << "cmdRefresh|txtNumLamps=3\nrdoCopy\ncmdOk\n";
    setenv("VELDRA_ACTION_SCRIPT", (home_ + "/actions.script").c_str(), 1);
    setenv("VELDRA_ACTION_LOG", actionLog_.c_str(), 1);
    setenv("VELDRA_MSGBOX_LOG", (home_ + "/msgbox.log").c_str(), 1);
  }
  void TearDown() override {
    if (pid_ > 0 && P::IsAlive(pid_)) P::Terminate(pid_);
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG", "VELDRA_MSGBOX_LOG"}) unsetenv(v);
    ExchangeTest::TearDown();
  }
  std::string file_, actionLog_;
  int pid_ = 0;
};

TEST_F(AmendorProcessTest, RefreshSendsTheChangedLampsAndOkOnTheCopyBringsItInAndEnds) {
  std::string path = file_, message;
  ReadPhotometricFile(path, message);
  ASSERT_EQ(message, "");
  const PhotometricRecord received = VeldraMain::ScratchRecords(1);
  ASSERT_NE(received.NumLamps, 3);
  ASSERT_EQ(ToolFrame::gfnWriteRecords(1, 1, 1), 1);

  const auto tool = P::Start(std::string(VELDRA_BIN_DIR) + "/Amendor", {"1,0,VeldraZV,7,1,Data Exchange"});
  ASSERT_TRUE(tool.ok()) << tool.error;
  pid_ = tool.pid;
  ToolFrame::gsbPostCommand("Amendor", "7", "Start");

  std::vector<std::string> posts;
  std::vector<PhotometricRecord> sent;
  ASSERT_TRUE(waitFor(
      [&] {
        const std::string text = ToolFrame::gfnTakeCommand(ToolFrame::HostMailboxKey, "");
        if (!text.empty()) {
          posts.push_back(text);
          if (text.rfind("Send", 0) == 0 && ToolFrame::gfnReadRecords(message) == 0) sent.push_back(VeldraMain::ScratchRecords(1));
          if (text.find("Close*") != std::string::npos) ToolFrame::gsbPostCommand("Amendor", "7", "Close");
        }
        return !P::IsAlive(pid_);
      },
      30000))
      << readText(actionLog_) << readText(home_ + "/msgbox.log");
  pid_ = 0;
  ASSERT_EQ(posts, (std::vector<std::string>{"SendUpdatedData*,Amendor,7", "SendNewDataClose*,Amendor,7"}))
      << readText(actionLog_) << readText(home_ + "/msgbox.log");
  ASSERT_EQ(sent.size(), 2u);
  // Refresh: the original under its own path with the changed lamp count, the rest as received.
  EXPECT_EQ(sent[0].Filename, file_);
  EXPECT_EQ(sent[0].NumLamps, 3);
  EXPECT_EQ(sent[0].Candela, received.Candela);
  EXPECT_EQ(sent[0].NumVertAngles, received.NumVertAngles);
  // OK on the copy: named after the file alone.
  EXPECT_EQ(sent[1].Filename, std::string("Copy_") + kFile);
  EXPECT_EQ(sent[1].NumLamps, 3);
}

}  // namespace
