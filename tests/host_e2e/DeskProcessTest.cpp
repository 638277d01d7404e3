// The real VeldraDesk program on a real X display (Xvfb in the test run), driven only from outside
// as a user's desktop would: started on two files with the switch that queues the viewing tool
// (registered here as the test tool), the tool shows inside the host's window, sends its first file
// back changed, and the host holds the change and counts the file unsaved.
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <vector>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tests/host_e2e/DeskOnDisplay.h"
#include "exchange/ToolFrameTools.h"
#include "platform/KnownFolders.h"
#include "platform/Processes.h"
#include "platform/Windows.h"
#include "runtime/Text.h"
#include "tests/EventWait.h"

namespace W = platform::Windows;
namespace P = platform::Processes;
namespace fs = std::filesystem;

namespace {

const QColor kToolColour(255, 0, 255);  // the test tool paints its window with it
const char* kCaption = "Veldra Vantage Edition v1.7";

int countLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

class DeskProcessTest : public DeskOnDisplayTest {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The viewing tool of this installation is the test tool under that name.
    fs::create_directories(home_ + "/tools");
    fs::create_symlink(std::string(VELDRA_BIN_DIR) + "/veldra_testtool", home_ + "/tools/Glimpser");
    registerTool("Glimpser", home_ + "/tools", 1, 25);
    setenv("VELDRA_TESTTOOL_HOLD", "1", 1);
    msgLog_ = home_ + "/msgbox.log";
    std::ofstream(home_ + "/msgbox.script") << "No\nYes\n";
    setenv("VELDRA_MSGBOX_SCRIPT", (home_ + "/msgbox.script").c_str(), 1);
    setenv("VELDRA_MSGBOX_LOG", msgLog_.c_str(), 1);
    fs::create_directories(home_ + "/files");
    for (const char* name : {"pv_absolute_photometry.ies", "eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies"}) {
      files_.push_back(home_ + "/files/" + name);
      fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + name, files_.back());
    }
  }
  void TearDown() override {
    if (hostPid_ > 0) P::CloseOrTerminate(hostPid_, 2);
    if (toolPid_ > 0 && P::IsAlive(toolPid_)) P::Terminate(toolPid_);
    for (const char* v : {"VELDRA_TESTTOOL_HOLD", "VELDRA_MSGBOX_SCRIPT", "VELDRA_MSGBOX_LOG"}) unsetenv(v);
    DeskOnDisplayTest::TearDown();
  }
  std::string msgLog_;
  std::vector<std::string> files_;
  int hostPid_ = 0, toolPid_ = 0;
};

TEST_F(DeskProcessTest, ToolStartedFromTheCommandLineShowsInsideAndItsChangeComesBackUnsaved) {
  const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {files_[0] + "," + files_[1] + ",/V"});
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;

  // The host's main window appears on the display under its caption.
  W::Handle window = 0;
  ASSERT_TRUE(waitFor([&] { return (window = W::FindByCaption(kCaption)) != 0 || !P::IsAlive(hostPid_); }));
  ASSERT_NE(window, 0) << "the host ended: " << P::ExitCode(hostPid_).value_or(-1) << " " << readText(msgLog_);

  // The queued tool starts on both files (loaded from the command line, saved and checked), sits
  // embedded in the host window and is moved to the right of the file pane (at least the design's
  // 1752 twips = 117 px; wider where this desktop's font needs it).
  const std::string log = home_ + "/data/Glimpser-1.log";
  ASSERT_TRUE(waitFor([&] { return readText(log).find("got Start") != std::string::npos; })) << readText(log);
  EXPECT_NE(readText(log).find("ready embedded"), std::string::npos) << readText(log);
  EXPECT_NE(readText(log).find("loaded 0 2 " + files_[0] + ";" + files_[1] + "\n"), std::string::npos) << readText(log);
  const std::size_t moved = readText(log).find("moved ");
  ASSERT_NE(moved, std::string::npos) << readText(log);
  const int pane = std::atoi(readText(log).substr(moved + 6).c_str());
  EXPECT_GE(pane, 117) << readText(log);
  EXPECT_NE(readText(log).find("moved " + std::to_string(pane) + " 0"), std::string::npos) << readText(log);
  toolPid_ = std::atoi(readText(log).substr(4).c_str());
  ASSERT_GT(toolPid_, 0);

  // The tool area starts below the menu and tool bar: its top left is where "MoveWin" pane, 0 lands.
  const QRect hostRect = W::Rect(window);
  QRect onScreen;
  EXPECT_TRUE(waitFor([&] {
    onScreen = boxOf(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), kToolColour);
    return onScreen.size() == QSize(200, 150) && onScreen.left() == hostRect.left() + pane &&
           onScreen.top() > hostRect.top() + 20;
  })) << "colour at " << onScreen.x() << "," << onScreen.y() << " " << onScreen.width() << "x" << onScreen.height()
      << ", host at " << hostRect.x() << "," << hostRect.y() << " " << hostRect.width() << "x" << hostRect.height();
  EXPECT_TRUE(hostRect.contains(onScreen));

  // The tool sends its first file back changed ("SendUpdatedDataClose*"); the host answers
  // "Close", the tool reports "CloseRemove" and ends.
  std::ofstream(home_ + "/data/Glimpser-1.go") << "go";
  ASSERT_TRUE(waitFor([&] { return readText(log).find("sent CloseRemove") != std::string::npos; })) << readText(log);
  EXPECT_TRUE(P::Wait(toolPid_, 10)) << readText("/proc/" + std::to_string(toolPid_) + "/stat") << readText(log);
  EXPECT_TRUE(P::IsAlive(hostPid_));

  // What the host now holds, asked as a tool asks: "RefreshData" writes its checked files into the
  // exchange section (emptied here first, so that what the tool wrote cannot pass for it).
  ToolFrame::gsbClearRecords();
  ToolFrame::gsbPostWhenFree("VeldraZV", "RefreshData");  // after the tool's "CloseRemove" is taken
  ASSERT_TRUE(waitFor([&] { return key("VeldraZV").empty() && !key("Filename1").empty(); }));
  std::string message;
  ASSERT_EQ(ToolFrame::gfnReadRecords(message), 0) << message;
  ASSERT_EQ(VeldraMain::ScratchRecords.Count(), 2);
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, files_[0]);
  EXPECT_NE(VeldraMain::ScratchRecords(1).OptionalData.find(" changed by Glimpser|1"), std::string::npos)
      << VeldraMain::ScratchRecords(1).OptionalData;
  EXPECT_EQ(VeldraMain::ScratchRecords(2).Filename, files_[1]);
  EXPECT_EQ(VeldraMain::ScratchRecords(2).OptionalData.find("changed by"), std::string::npos);

  // The changed file counts as unsaved: closing the window asks first (answered No: the host
  // stays), then closes on Yes and leaves its exchange section free.
  askToClose(window);
  ASSERT_TRUE(waitFor([&] { return countLines(readText(msgLog_)) >= 1; })) << readText(msgLog_);
  const std::string asked = readText(msgLog_);
  EXPECT_NE(asked.find("You have unsaved files in your loaded files list. Do you still want to exit?"), std::string::npos)
      << asked;
  EXPECT_NE(asked.find("\"title\":\"VeldraZV\""), std::string::npos) << asked;
  EXPECT_FALSE(P::Wait(hostPid_, 0.5));
  askToClose(window);
  EXPECT_TRUE(P::Wait(hostPid_, 15));
  EXPECT_EQ(P::ExitCode(hostPid_), 0);
  EXPECT_EQ(countLines(readText(msgLog_)), 2) << readText(msgLog_);
  EXPECT_EQ(rt::UCase(key("Active")), "FALSE");
  hostPid_ = 0;
}

// File names that Qt would take as its own options, given as a file manager in their folder gives
// them: the host opens them as files, and neither reads as an option (a style sheet, a style).
TEST_F(DeskProcessTest, FileNamesThatAreQtOptionsAreOpenedAsFiles) {
  const std::string folder = home_ + "/files";
  const std::vector<std::string> names = {"-stylesheet=x.ies", "-style=y.ies"};
  for (const std::string& n : names) fs::copy_file(files_[0], folder + "/" + n);
  const auto host = P::Start("/bin/sh", {"-c", "cd \"$0\" && exec \"$1\" \"$2\" \"$3\"", folder,
                                         std::string(VELDRA_BIN_DIR) + "/VeldraDesk", names[0], names[1]});
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;
  W::Handle window = 0;
  ASSERT_TRUE(waitFor([&] { return (window = W::FindByCaption(kCaption)) != 0 || !P::IsAlive(hostPid_); }));
  ASSERT_NE(window, 0) << "the host ended: " << P::ExitCode(hostPid_).value_or(-1) << " " << readText(msgLog_);
  ToolFrame::gsbClearRecords();
  ToolFrame::gsbPostWhenFree("VeldraZV", "RefreshData");
  ASSERT_TRUE(waitFor([&] { return key("VeldraZV").empty() && !key("Filename1").empty(); })) << readText(msgLog_);
  std::string message;
  ASSERT_EQ(ToolFrame::gfnReadRecords(message), 0) << message;
  ASSERT_EQ(VeldraMain::ScratchRecords.Count(), 2) << readText(msgLog_);
  for (int i = 1; i <= 2; ++i) {
    const std::string& f = VeldraMain::ScratchRecords(i).Filename;
    const std::string& want = names[std::size_t(i - 1)];
    EXPECT_EQ(f.substr(f.size() - std::min(f.size(), want.size())), want) << f;
  }
}

}  // namespace

namespace {

TEST_F(DeskProcessTest, DamagedStoreIsMovedAsideOnTheUsersWordAndTheHostRunsOnAFreshOne) {
  const std::string store = platform::KnownFolders::StorePath();
  platform::SettingsStore::ResetInstance();
  for (const char* suffix : {"-wal", "-shm"}) fs::remove(store + suffix);
  const std::string damaged(8192, '\xA5');
  std::ofstream(store, std::ios::binary | std::ios::trunc) << damaged;
  std::ofstream(home_ + "/msgbox.script", std::ios::trunc) << "Yes\nOK\n";

  const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {});
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;
  W::Handle window = 0;
  ASSERT_TRUE(waitFor([&] { return (window = W::FindByCaption(kCaption)) != 0 || !P::IsAlive(hostPid_); }));
  ASSERT_NE(window, 0) << "the host ended: " << P::ExitCode(hostPid_).value_or(-1) << " " << readText(msgLog_);

  // The first box named the file and said it is damaged; the second where it was kept.
  const std::string asked = readText(msgLog_);
  EXPECT_NE(asked.find(store + " is damaged"), std::string::npos) << asked;
  EXPECT_NE(asked.find("\"answer\":6"), std::string::npos) << asked;
  std::string aside;
  for (const auto& e : fs::directory_iterator(fs::path(store).parent_path()))
    if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0) aside = e.path().string();
  ASSERT_FALSE(aside.empty()) << asked;
  EXPECT_NE(asked.find(aside), std::string::npos) << asked;
  EXPECT_EQ(readText(aside), damaged);
  // The host runs on the fresh store at the usual place.
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "VeldraDesk", "AppCaption"), kCaption);
}

}  // namespace
