// The real VeldraDesk and the real CatalyxKeeper on the X display of the test run: the test, as the
// program that starts the library tool, starts it with the running host's six fields; it shows the
// installed library of corpus files (written by cyxbuild) embedded in the host's window; the
// action script chooses a branch, ticks two files and presses "Ok And Close"; the host then holds
// both files and has closed the tool. The host's own tool-bar entry opens the web library. The
// launcher veldra-library finds the first host after a second one has come and gone.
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
    for (const int pid : {toolPid_, secondHostPid_, hostPid_})
      if (pid > 0) P::CloseOrTerminate(pid, 2);
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG", "VELDRA_MSGBOX_SCRIPT", "VELDRA_MSGBOX_LOG"})
      unsetenv(v);
    DeskOnDisplayTest::TearDown();
  }
  bool done(const std::string& line) const {
    return readText(actionLog_).find("\"answer\":\"" + line + "\",\"done\":true") != std::string::npos;
  }
  std::string logs() const { return readText(actionLog_) + readText(msgLog_); }
  // Starts a host, its process id going into pid; its window, found by that process and the
  // caption, 0 when the host ended first.
  static W::Handle startHost(int& pid, const std::string& caption) {
    const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {});
    if (!host.ok()) return 0;
    pid = host.pid;
    W::Handle window = 0;
    const QString shown = QString::fromStdString(caption);
    waitFor([&] { return (window = W::FindByProcessId(pid, shown)) != 0 || !P::IsAlive(pid); });
    return window;
  }
  // Starts the host, then the library tool with the host's six fields (its first exchange
  // section: the only host of this home holds it); the host's window, 0 when either failed.
  W::Handle startHostAndTool() {
    const W::Handle window = startHost(hostPid_, kCaption);
    if (window == 0) return 0;
    const auto tool = P::Start(std::string(VELDRA_BIN_DIR) + "/CatalyxKeeper",
                               {ToolFrame::gfnToolStartFields(window, -1, "L1", 0, "Data Exchange")});
    toolPid_ = tool.pid;
    return tool.ok() ? window : 0;
  }
  void closeHost(W::Handle window, int& pid) {
    std::ofstream(home_ + "/msgbox.script") << "Yes\n";
    askToClose(window);
    EXPECT_TRUE(P::Wait(pid, 15));
    pid = 0;
  }
  void closeHost(W::Handle window) { closeHost(window, hostPid_); }
  // Waits until the action script's press went and the library tool ended (the host answers
  // "SendNewDataClose," with "Close"): false, with the logs reported, when either did not.
  bool sentAndClosed(const std::string& press) {
    std::string escaped = press;
    for (std::size_t at = 0; (at = escaped.find('\\', at)) != std::string::npos; at += 2) escaped.insert(at, "\\");
    const bool sent = waitFor([&] { return done(escaped) || !P::IsAlive(toolPid_); }, 20000) && done(escaped);
    EXPECT_TRUE(sent) << logs();
    const bool ended = sent && P::Wait(toolPid_, 15);
    EXPECT_TRUE(!sent || ended) << logs();
    if (ended) toolPid_ = 0;
    return ended;
  }
  // The host checks all its files and writes them into the exchange section when asked; they are
  // read into VeldraMain::ScratchRecords. False, with the logs reported, when the host did not.
  bool readHostFiles() {
    std::ofstream(home_ + "/actions.script", std::ios::app) << "[frmVeldra] ID_CheckAll\n";
    if (!waitFor([&] { return done("[frmVeldra] ID_CheckAll"); })) {
      ADD_FAILURE() << logs();
      return false;
    }
    ToolFrame::gsbClearRecords();
    ToolFrame::gsbPostWhenFree("VeldraZV", "RefreshData");
    if (!waitFor([&] { return key("VeldraZV").empty() && !key("Filename1").empty(); }, 60000)) {
      ADD_FAILURE() << logs();
      return false;
    }
    std::string message;
    EXPECT_EQ(ToolFrame::gfnReadRecords(message), 0) << message;
    return true;
  }
  std::string actionLog_, msgLog_, libs_;
  int hostPid_ = 0, secondHostPid_ = 0, toolPid_ = 0;
};

TEST_F(CatalyxKeeperEndToEnd, StartedWithTheRunningHostsFieldsItSendsTheTickedFiles) {
  const W::Handle window = startHostAndTool();
  ASSERT_NE(window, 0) << logs();
  ASSERT_TRUE(sentAndClosed(kPress));
  ASSERT_TRUE(P::IsAlive(hostPid_));

  ASSERT_TRUE(readHostFiles());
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
  ASSERT_TRUE(sentAndClosed(send));

  ASSERT_TRUE(readHostFiles());
  ASSERT_EQ(VeldraMain::ScratchRecords.Count(), 1);
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, installed + "Roadway/Area/pv_point_opening.ies");

  closeHost(window);
}

// After a second host has been started and closed, the launcher, as the desktop entry runs it,
// opens the library tool beside the first host, which then holds the files sent. The second
// host's caption, left in the setting that every host writes, names no window of the first's: the
// launcher goes by the caption the first host wrote into its own section.
TEST_F(CatalyxKeeperEndToEnd, AfterASecondHostHasComeAndGoneTheLauncherOpensTheToolBesideTheFirst) {
  const W::Handle window = startHost(hostPid_, kCaption);
  ASSERT_NE(window, 0) << logs();
  const W::Handle second = startHost(secondHostPid_, std::string(kCaption) + " (2)");
  ASSERT_NE(second, 0) << logs();
  closeHost(second, secondHostPid_);
  ASSERT_EQ(platform::GetSetting("VeldraDesk", "VeldraDesk", "AppCaption"), std::string(kCaption) + " (2)");
  std::ofstream(home_ + "/msgbox.script", std::ios::trunc).close();

  const auto launcher = P::Start(std::string(VELDRA_BIN_DIR) + "/veldra-library", {});
  ASSERT_TRUE(launcher.ok()) << launcher.error;
  toolPid_ = launcher.pid;
  ASSERT_TRUE(sentAndClosed(kPress));
  EXPECT_EQ(P::ExitCode(launcher.pid), 0);
  ASSERT_TRUE(P::IsAlive(hostPid_));

  ASSERT_TRUE(readHostFiles());
  ASSERT_EQ(VeldraMain::ScratchRecords.Count(), 2);
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, libs_ + "Roadway/Area/pv_metric_units.ies");
  EXPECT_EQ(VeldraMain::ScratchRecords(2).Filename, libs_ + "Roadway/Area/pv_round_opening.ies");
  closeHost(window);
}

}  // namespace
