// The real VeldraDesk and the real CatalyxKeeper on the X display of the test run: the host's tool
// bar starts the library tool, which shows the installed library of corpus files embedded in the
// host's window; the action script chooses a branch, ticks two files and presses "Ok And Close";
// the host then holds both files and has closed the tool.
#include <filesystem>
#include <fstream>
#include <string>

#include "LibraryFixture.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Processes.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "tests/EventWait.h"
#include "tests/host_e2e/DeskOnDisplay.h"

namespace W = platform::Windows;
namespace P = platform::Processes;
namespace fs = std::filesystem;

namespace {

const char* kCaption = "Veldra Vantage Edition v1.7";
const char* kPress =
    "[frmPhotoDBNew] cmdOkClose|cbxParentNodes=2|trvPhotoDB=Roadway\\Area\\pv_metric_units.ies"
    "|trvPhotoDB=Roadway\\Area\\pv_round_opening.ies";

class CatalyxKeeperEndToEnd : public DeskOnDisplayTest {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    registerTool("CatalyxKeeper", VELDRA_BIN_DIR, 0, 0);
    actionLog_ = home_ + "/actions.log";
    msgLog_ = home_ + "/msgbox.log";
    std::ofstream(home_ + "/actions.script") << "[frmVeldra] CatalyxKeeper\n" << kPress << "\n";
    std::ofstream(home_ + "/msgbox.script") << "";
    setenv("VELDRA_ACTION_SCRIPT", (home_ + "/actions.script").c_str(), 1);
    setenv("VELDRA_ACTION_LOG", actionLog_.c_str(), 1);
    setenv("VELDRA_MSGBOX_SCRIPT", (home_ + "/msgbox.script").c_str(), 1);
    setenv("VELDRA_MSGBOX_LOG", msgLog_.c_str(), 1);
    libs_ = home_ + "/libs/";
    fs::create_directories(libs_ + "Roadway/Area");
    fs::create_directories(libs_ + "Indoor");
    for (const char* f : {"pv_metric_units.ies", "pv_round_opening.ies", "pv_point_opening.ies"})
      fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + f, libs_ + "Roadway/Area/" + f);
    libfixture::CopyWithCrLf(std::string(VELDRA_CORPUS) + "/ldt/pv_relative.ldt", libs_ + "Indoor/metadata.ldt");
    libfixture::BuildFromFolder(libs_, libs_ + "Corpus.cyx");
    fs::copy_file(libs_ + "Corpus.cyx", libs_ + "Corpus-{1}.cyx");
    platform::SaveSetting("Halvorn-FileSystem", "Catalyx", "CatalyxName1", "Corpus-{1}.cyx");
    platform::SaveSetting("Halvorn-FileSystem", "Catalyx", "CatalyxLocation1", libs_);
    platform::SaveSetting("Halvorn-FileSystem", "Catalyx", "CatalyxMaster1", "Corpus.cyx");
  }
  void TearDown() override {
    for (const int pid : childrenRunning(hostPid_, "CatalyxKeeper")) P::Terminate(pid);
    if (hostPid_ > 0) P::CloseOrTerminate(hostPid_, 2);
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG", "VELDRA_MSGBOX_SCRIPT", "VELDRA_MSGBOX_LOG"})
      unsetenv(v);
    DeskOnDisplayTest::TearDown();
  }
  bool done(const std::string& line) const {
    return readText(actionLog_).find("\"answer\":\"" + line + "\",\"done\":true") != std::string::npos;
  }
  std::string logs() const { return readText(actionLog_) + readText(msgLog_); }
  std::string actionLog_, msgLog_, libs_;
  int hostPid_ = 0;
};

TEST_F(CatalyxKeeperEndToEnd, TheHostStartsItAndReceivesTheTickedFiles) {
  const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {});
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;
  W::Handle window = 0;
  ASSERT_TRUE(waitFor([&] { return (window = W::FindByCaption(kCaption)) != 0 || !P::IsAlive(hostPid_); }));
  ASSERT_NE(window, 0) << "the host ended: " << logs();

  ASSERT_TRUE(waitFor([&] { return done("[frmVeldra] CatalyxKeeper"); })) << logs();
  ASSERT_TRUE(waitFor([&] { return !childrenRunning(hostPid_, "CatalyxKeeper").empty(); })) << logs();
  std::string escaped = kPress;
  for (std::size_t at = 0; (at = escaped.find('\\', at)) != std::string::npos; at += 2) escaped.insert(at, "\\");
  ASSERT_TRUE(waitFor([&] { return done(escaped); }, 20000)) << logs();
  // The host answers "SendNewDataClose," with "Close": the tool ends.
  EXPECT_TRUE(waitFor([&] { return childrenRunning(hostPid_, "CatalyxKeeper").empty(); }, 15000)) << logs();
  ASSERT_TRUE(P::IsAlive(hostPid_));

  std::ofstream(home_ + "/actions.script", std::ios::app) << "[frmVeldra] ID_CheckAll\n";
  ASSERT_TRUE(waitFor([&] { return done("[frmVeldra] ID_CheckAll"); })) << logs();
  ToolFrame::gsbClearRecords();
  ToolFrame::gsbPostWhenFree("VeldraZV", "RefreshData");
  ASSERT_TRUE(waitFor([&] { return key("VeldraZV").empty() && !key("Filename2").empty(); }, 10000)) << logs();
  std::string message;
  ASSERT_EQ(ToolFrame::gfnReadRecords(message), 0) << message;
  ASSERT_EQ(VeldraMain::ScratchRecords.Count(), 2);
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, libs_ + "Roadway/Area/pv_metric_units.ies");
  EXPECT_EQ(VeldraMain::ScratchRecords(2).Filename, libs_ + "Roadway/Area/pv_round_opening.ies");
  EXPECT_GT(VeldraMain::ScratchRecords(1).NumVertAngles, 0);

  std::ofstream(home_ + "/msgbox.script") << "Yes\n";
  askToClose(window);
  EXPECT_TRUE(P::Wait(hostPid_, 15));
  hostPid_ = 0;
}

}  // namespace
