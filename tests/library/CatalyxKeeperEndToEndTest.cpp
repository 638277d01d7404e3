// The real VeldraDesk and the real CatalyxKeeper on the X display of the test run: the test, as the
// program that starts the library tool, starts it with the running host's six fields; it shows the
// installed library of corpus files (written by cyxbuild) embedded in the host's window; the
// action script chooses a branch, ticks two files and presses "Ok And Close"; the host then holds
// both files and has closed the tool. The host's own tool-bar entry opens the web library.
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
    actionLog_ = home_ + "/actions.log";
    msgLog_ = home_ + "/msgbox.log";
    std::ofstream(home_ + "/actions.script") << kPress << "\n";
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
    ASSERT_EQ(libfixture::CyxBuild(libs_, libs_ + "Corpus.cyx"), "");
    fs::copy_file(libs_ + "Corpus.cyx", libs_ + "Corpus-{1}.cyx");
    platform::SaveSetting("Halvorn-FileSystem", "Catalyx", "CatalyxName1", "Corpus-{1}.cyx");
    platform::SaveSetting("Halvorn-FileSystem", "Catalyx", "CatalyxLocation1", libs_);
    platform::SaveSetting("Halvorn-FileSystem", "Catalyx", "CatalyxMaster1", "Corpus.cyx");
  }
  void TearDown() override {
    if (toolPid_ > 0) P::CloseOrTerminate(toolPid_, 2);
    if (hostPid_ > 0) P::CloseOrTerminate(hostPid_, 2);
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG", "VELDRA_MSGBOX_SCRIPT", "VELDRA_MSGBOX_LOG"})
      unsetenv(v);
    DeskOnDisplayTest::TearDown();
  }
  bool done(const std::string& line) const {
    return readText(actionLog_).find("\"answer\":\"" + line + "\",\"done\":true") != std::string::npos;
  }
  std::string logs() const { return readText(actionLog_) + readText(msgLog_); }
  // Starts the host, then the library tool with the host's six fields (its first exchange
  // section: the only host of this home holds it); the host's window, 0 when either failed.
  W::Handle startHostAndTool() {
    const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {});
    if (!host.ok()) return 0;
    hostPid_ = host.pid;
    W::Handle window = 0;
    if (!waitFor([&] { return (window = W::FindByCaption(kCaption)) != 0 || !P::IsAlive(hostPid_); }) || window == 0)
      return 0;
    const auto tool = P::Start(std::string(VELDRA_BIN_DIR) + "/CatalyxKeeper",
                               {ToolFrame::gfnToolStartFields(window, -1, "L1", 0, "Data Exchange")});
    toolPid_ = tool.pid;
    return tool.ok() ? window : 0;
  }
  void closeHost(W::Handle window) {
    std::ofstream(home_ + "/msgbox.script") << "Yes\n";
    askToClose(window);
    EXPECT_TRUE(P::Wait(hostPid_, 15));
    hostPid_ = 0;
  }
  std::string actionLog_, msgLog_, libs_;
  int hostPid_ = 0, toolPid_ = 0;
};

TEST_F(CatalyxKeeperEndToEnd, StartedWithTheRunningHostsFieldsItSendsTheTickedFiles) {
  const W::Handle window = startHostAndTool();
  ASSERT_NE(window, 0) << logs();
  std::string escaped = kPress;
  for (std::size_t at = 0; (at = escaped.find('\\', at)) != std::string::npos; at += 2) escaped.insert(at, "\\");
  ASSERT_TRUE(waitFor([&] { return done(escaped) || !P::IsAlive(toolPid_); }, 20000)) << logs();
  ASSERT_TRUE(done(escaped)) << logs();
  // The host answers "SendNewDataClose," with "Close": the tool ends.
  EXPECT_TRUE(P::Wait(toolPid_, 15)) << logs();
  toolPid_ = 0;
  ASSERT_TRUE(P::IsAlive(hostPid_));

  std::ofstream(home_ + "/actions.script", std::ios::app) << "[frmVeldra] ID_CheckAll\n";
  ASSERT_TRUE(waitFor([&] { return done("[frmVeldra] ID_CheckAll"); })) << logs();
  ToolFrame::gsbClearRecords();
  ToolFrame::gsbPostWhenFree("VeldraZV", "RefreshData");
  ASSERT_TRUE(waitFor([&] { return key("VeldraZV").empty() && !key("Filename2").empty(); }, 60000)) << logs();
  std::string message;
  ASSERT_EQ(ToolFrame::gfnReadRecords(message), 0) << message;
  ASSERT_EQ(VeldraMain::ScratchRecords.Count(), 2);
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, libs_ + "Roadway/Area/pv_metric_units.ies");
  EXPECT_EQ(VeldraMain::ScratchRecords(2).Filename, libs_ + "Roadway/Area/pv_round_opening.ies");
  EXPECT_GT(VeldraMain::ScratchRecords(1).NumVertAngles, 0);

  closeHost(window);
}

// Started without a host's six fields the tool shows its refusal, followed by its command line,
// and ends without a window.
TEST_F(CatalyxKeeperEndToEnd, WithoutAHostsSixFieldsItRefusesAndEnds) {
  const char* lines[] = {"1234,1,VeldraZV,7,0", "0,1,VeldraZV,7,0,Data Exchange", "abc,1,VeldraZV,7,0,Data Exchange",
                         "1234,1,VeldraZV,7,0,Data Exchange,8"};
  for (const char* line : lines) {
    const auto tool = P::Start(std::string(VELDRA_BIN_DIR) + "/CatalyxKeeper", {line});
    ASSERT_TRUE(tool.ok()) << tool.error;
    EXPECT_TRUE(P::Wait(tool.pid, 15)) << line;
    EXPECT_EQ(P::ExitCode(tool.pid), 0) << line;
    EXPECT_NE(readText(msgLog_).find("This 'tool' can not be used directly. Must be called from VeldraZV or Halvorn." +
                                     std::string(line) + "\""),
              std::string::npos)
        << line << ": " << logs();
  }
}

// With no library installed, "No" to the offer of the manager closes the window, and the
// process ends.
TEST_F(CatalyxKeeperEndToEnd, WithNoLibraryTheAnswerNoEndsTheProcess) {
  platform::SaveSetting("Halvorn-FileSystem", "Catalyx", "CatalyxName1", "");
  std::ofstream(home_ + "/msgbox.script") << "No\n";
  const W::Handle window = startHostAndTool();
  ASSERT_NE(window, 0) << logs();
  const bool ended = P::Wait(toolPid_, 10);
  EXPECT_TRUE(ended) << logs();
  if (ended) toolPid_ = 0;
  EXPECT_NE(readText(msgLog_).find("You currently have no Photometric Databases added."), std::string::npos) << logs();
  closeHost(window);
}

// With no library installed the tool offers the manager at once; its Advanced tab installs a
// package of the download folder, the browser then lists the new library, and a file of it goes
// to the host.
TEST_F(CatalyxKeeperEndToEnd, APackageInstalledFromTheDownloadFolderSendsItsFiles) {
  platform::SaveSetting("Halvorn-FileSystem", "Catalyx", "CatalyxName1", "");
  const std::string downloads = home_ + "/documents/Halvorn/PhotometricData_DownloadedCatalyxFiles";
  fs::create_directories(downloads);
  fs::rename(libs_ + "Corpus.cyx", libs_ + "Street.cyx");
  fs::remove(libs_ + "Corpus-{1}.cyx");
  const std::string pack = "cd '" + libs_ + "' && gcab -c -z '" + downloads + "/S.pdp' Street.cyx Roadway/Area/* >/dev/null";
  ASSERT_EQ(std::system(pack.c_str()), 0);
  std::ofstream(downloads + "/S.pdp.ini", std::ios::binary) << "Street Lights\r\n";
  const std::string manage = "[frmPhotoDBAdd] cmdExtract|sstHVN=3|lstPDPFiles=Street Lights";
  const std::string send = "[frmPhotoDBNew] cmdOkClose|cbxParentNodes=2|trvPhotoDB=Roadway\\Area\\pv_point_opening.ies";
  std::ofstream(home_ + "/actions.script") << manage << "\n";
  std::ofstream(home_ + "/msgbox.script") << "Yes\n";

  const W::Handle window = startHostAndTool();
  ASSERT_NE(window, 0) << logs();
  ASSERT_TRUE(waitFor([&] { return done(manage); }, 30000)) << logs();
  ASSERT_TRUE(waitFor([&] { return !platform::GetSetting("Halvorn-FileSystem", "Catalyx", "CatalyxName1").empty(); }, 60000))
      << logs();
  // The library folder lies in the photometric-files folder that the host's settings name.
  const std::string installed =
      platform::GetSetting("Halvorn-FileSystem", "FSSettings", "FSPhotoData_Files",
                           home_ + "/documents/Halvorn/PhotometricData_Files") + "/S/";
  EXPECT_EQ(platform::GetSetting("Halvorn-FileSystem", "Catalyx", "CatalyxLocation1"), installed);
  EXPECT_NE(readText(msgLog_).find("Photometric Catalyxes have been successfully installed and/or updated!"),
            std::string::npos);

  std::ofstream(home_ + "/actions.script", std::ios::app) << send << "\n";
  std::string escaped = send;
  for (std::size_t at = 0; (at = escaped.find('\\', at)) != std::string::npos; at += 2) escaped.insert(at, "\\");
  ASSERT_TRUE(waitFor([&] { return done(escaped); }, 20000)) << logs();
  EXPECT_TRUE(P::Wait(toolPid_, 15)) << logs();
  toolPid_ = 0;

  std::ofstream(home_ + "/actions.script", std::ios::app) << "[frmVeldra] ID_CheckAll\n";
  ASSERT_TRUE(waitFor([&] { return done("[frmVeldra] ID_CheckAll"); })) << logs();
  ToolFrame::gsbClearRecords();
  ToolFrame::gsbPostWhenFree("VeldraZV", "RefreshData");
  ASSERT_TRUE(waitFor([&] { return key("VeldraZV").empty() && !key("Filename1").empty(); }, 60000)) << logs();
  std::string message;
  ASSERT_EQ(ToolFrame::gfnReadRecords(message), 0) << message;
  ASSERT_EQ(VeldraMain::ScratchRecords.Count(), 1);
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, installed + "Roadway/Area/pv_point_opening.ies");

  closeHost(window);
}

}  // namespace
