// The real VeldraDesk and the real Amendor on a real X display (Xvfb in the test run), driven as a
// user would through one action script: the host's tool bar starts the editor on the checked
// corpus file; in the editor a changed lamp count and Refresh update the host's record, then Copy
// and OK bring "Copy_<name>" into the host and the editor ends. The host then holds both files,
// and its exit asks about the unsaved work.
#include <filesystem>
#include <fstream>
#include <string>

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Processes.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "runtime/Text.h"
#include "tests/EventWait.h"
#include "tests/host_e2e/DeskOnDisplay.h"

namespace W = platform::Windows;
namespace P = platform::Processes;

namespace {

const char* kFile = "pv_rectangular_opening.ies";
const char* kCaption = "Veldra Vantage Edition v1.7";

class AmendorEndToEndTest : public DeskOnDisplayTest {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    registerTool("Amendor", VELDRA_BIN_DIR, 1, 1);
    std::filesystem::create_directories(home_ + "/files");
    file_ = home_ + "/files/" + kFile;
    std::filesystem::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + kFile, file_);
    actionLog_ = home_ + "/actions.log";
    msgLog_ = home_ + "/msgbox.log";
    std::ofstream(home_ + "/actions.script")
        << "[frmVeldra] Amendor\n[frmEdit] cmdRefresh|txtNumLamps=3\n[frmEdit] rdoCopy\n[frmEdit] cmdOk\n";
    std::ofstream(home_ + "/msgbox.script") << "";  // every box takes its default answer
    setenv("VELDRA_ACTION_SCRIPT", (home_ + "/actions.script").c_str(), 1);
    setenv("VELDRA_ACTION_LOG", actionLog_.c_str(), 1);
    setenv("VELDRA_MSGBOX_SCRIPT", (home_ + "/msgbox.script").c_str(), 1);
    setenv("VELDRA_MSGBOX_LOG", msgLog_.c_str(), 1);
  }
  void TearDown() override {
    for (const int pid : childrenRunning(hostPid_, "Amendor")) P::Terminate(pid);
    if (hostPid_ > 0) P::CloseOrTerminate(hostPid_, 2);
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG", "VELDRA_MSGBOX_SCRIPT", "VELDRA_MSGBOX_LOG"})
      unsetenv(v);
    DeskOnDisplayTest::TearDown();
  }
  bool done(const std::string& line) const {
    return readText(actionLog_).find("\"answer\":\"" + line + "\",\"done\":true") != std::string::npos;
  }
  std::string logs() const { return readText(actionLog_) + readText(msgLog_); }
  // Starts the host on the file and finds its window.
  void startHost(W::Handle& window) {
    const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {file_});
    ASSERT_TRUE(host.ok()) << host.error;
    hostPid_ = host.pid;
    ASSERT_TRUE(waitFor([&] { return (window = W::FindByCaption(kCaption)) != 0 || !P::IsAlive(hostPid_); }));
    ASSERT_NE(window, 0) << "the host ended: " << logs();
  }
  std::string file_, actionLog_, msgLog_;
  int hostPid_ = 0;
};

TEST_F(AmendorEndToEndTest, RefreshUpdatesTheHostsRecordAndOkOnTheCopyBringsItIn) {
  W::Handle window = 0;
  ASSERT_NO_FATAL_FAILURE(startHost(window));

  // The tool bar's Amendor starts the editor on the checked file; its window takes its three
  // lines, and OK on the copy ends it.
  ASSERT_TRUE(waitFor([&] { return done("[frmVeldra] Amendor"); })) << logs();
  ASSERT_TRUE(waitFor([&] { return done("[frmEdit] cmdOk"); })) << logs();
  EXPECT_TRUE(done("[frmEdit] cmdRefresh|txtNumLamps=3")) << logs();
  EXPECT_TRUE(waitFor([&] { return childrenRunning(hostPid_, "Amendor").empty(); }, 60000)) << logs();
  ASSERT_TRUE(P::IsAlive(hostPid_));

  // What the host holds: its "Check All" (a menu command) checks the copy too, and "RefreshData"
  // writes the checked files into the exchange section (emptied first).
  std::ofstream(home_ + "/actions.script", std::ios::app) << "[frmVeldra] ID_CheckAll\n";
  ASSERT_TRUE(waitFor([&] { return done("[frmVeldra] ID_CheckAll"); })) << logs();
  ToolFrame::gsbClearRecords();
  ToolFrame::gsbPostWhenFree("VeldraZV", "RefreshData");
  ASSERT_TRUE(waitFor([&] { return key("VeldraZV").empty() && !key("Filename2").empty(); }, 60000)) << logs();
  std::string message;
  ASSERT_EQ(ToolFrame::gfnReadRecords(message), 0) << message;
  ASSERT_EQ(VeldraMain::ScratchRecords.Count(), 2);
  // Refresh: the original under its own path with the new lamp count; OK: the copy, named after
  // the file alone.
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, file_);
  EXPECT_EQ(VeldraMain::ScratchRecords(1).NumLamps, 3);
  EXPECT_EQ(VeldraMain::ScratchRecords(2).Filename, std::string("Copy_") + kFile);
  EXPECT_EQ(VeldraMain::ScratchRecords(2).NumLamps, 3);

  // Both came back unsaved: closing the host's window asks first (answered Yes: it closes).
  std::ofstream(home_ + "/msgbox.script") << "Yes\n";
  askToClose(window);
  EXPECT_TRUE(P::Wait(hostPid_, 15)) << logs();
  EXPECT_NE(readText(msgLog_).find("You have unsaved files in your loaded files list. Do you still want to exit?"),
            std::string::npos)
      << logs();
  hostPid_ = 0;
}

// Edit, a typed lamp count, then Cancel: nothing went back, so the host's file keeps its marker
// (saved): closing the host asks nothing about unsaved files.
TEST_F(AmendorEndToEndTest, CancelWithoutARefreshLeavesTheHostsFileSaved) {
  std::ofstream(home_ + "/actions.script") << "[frmVeldra] Amendor\n[frmEdit] cmdCancel|txtNumLamps=3\n";
  W::Handle window = 0;
  ASSERT_NO_FATAL_FAILURE(startHost(window));
  ASSERT_TRUE(waitFor([&] { return done("[frmEdit] cmdCancel|txtNumLamps=3"); })) << logs();
  EXPECT_TRUE(waitFor([&] { return childrenRunning(hostPid_, "Amendor").empty(); })) << logs();
  ASSERT_TRUE(P::IsAlive(hostPid_));
  askToClose(window);
  EXPECT_TRUE(P::Wait(hostPid_, 15)) << logs();
  EXPECT_EQ(readText(msgLog_).find("You have unsaved files"), std::string::npos) << logs();
  hostPid_ = 0;
}

// The file's marker after Edit and Cancel by each road a user takes, on an IES, an EULUMDAT and a
// TM14 file: the file was saved when the editor opened, and no value of it changed (typed values
// were undone, cancelled or never sent), so closing the host asks nothing about unsaved files;
// but Undo Edits sends the file back marked unsaved, and without a later Cancel that sends the
// original back (after a Refresh) the host then asks.
struct CancelRoad {
  const char* name;
  const char* actions;  // the editor's lines after the tool bar's Amendor
  const char* answers;  // the boxes' answers, one a line
  bool unsaved;         // the host holds the file unsaved at the end
};
const CancelRoad kCancelRoads[] = {
    {"NothingTyped", "[frmEdit] cmdCancel\n", "", false},
    {"AnotherTab", "[frmEdit] cmdCancel|SSTab1=4|txtNumLamps=3\n", "", false},
    {"UndoYes", "[frmEdit] cmdUndo|txtNumLamps=3\n[frmEdit] cmdCancel\n", "Yes\n", true},
    {"UndoNo", "[frmEdit] cmdUndo|txtNumLamps=3\n[frmEdit] cmdCancel\n", "No\n", false},
    {"RefreshThenCancelYes", "[frmEdit] cmdRefresh|txtNumLamps=3\n[frmEdit] cmdCancel\n", "Yes\n", false},
    {"RefreshUndoThenCancelYes", "[frmEdit] cmdRefresh|txtNumLamps=3\n[frmEdit] cmdUndo\n[frmEdit] cmdCancel\n",
     "Yes\nYes\n", false},
};
const char* const kCancelFiles[] = {"ies/pv_rectangular_opening.ies", "eulumdat/isym1.ldt", "tm14/typeb.cib"};

TEST_F(AmendorEndToEndTest, UserPathCancelLeavesTheFilesMarkerByEveryRoad) {
  for (const char* file : kCancelFiles) {
    // Each format from the corpus or the fixtures, with the CR LF line ends the formats ask for.
    const std::string from = std::string(file).rfind("ies/", 0) == 0 ? std::string(VELDRA_CORPUS) + "/" + file
                                                                       : std::string(VELDRA_FIXTURES) + "/" + file;
    const std::string path = home_ + "/files/" + std::filesystem::path(file).filename().string();
    std::filesystem::remove(path);
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out << line << "\r\n";
    }
    out.close();
    for (const CancelRoad& road : kCancelRoads) {
      SCOPED_TRACE(std::string(file) + " " + road.name);
      file_ = path;
      std::filesystem::remove(actionLog_);
      std::filesystem::remove(msgLog_);
      std::ofstream(home_ + "/actions.script") << "[frmVeldra] Amendor\n" << road.actions;
      std::ofstream(home_ + "/msgbox.script") << road.answers;
      W::Handle window = 0;
      ASSERT_NO_FATAL_FAILURE(startHost(window));
      const std::string actions = road.actions;
      const std::string cancel = actions.substr(actions.rfind('\n', actions.size() - 2) + 1);
      ASSERT_TRUE(waitFor([&] { return done(cancel.substr(0, cancel.size() - 1)); })) << logs();
      EXPECT_TRUE(waitFor([&] { return childrenRunning(hostPid_, "Amendor").empty(); }, 60000)) << logs();
      ASSERT_TRUE(P::IsAlive(hostPid_)) << logs();
      std::ofstream(home_ + "/msgbox.script") << "Yes\n";
      askToClose(window);
      EXPECT_TRUE(P::Wait(hostPid_, 15)) << logs();
      EXPECT_EQ(readText(msgLog_).find("You have unsaved files") != std::string::npos, road.unsaved) << logs();
      if (P::IsAlive(hostPid_)) P::CloseOrTerminate(hostPid_, 2);
      hostPid_ = 0;
    }
  }
}

}  // namespace
