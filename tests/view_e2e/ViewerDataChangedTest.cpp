// The real VeldraDesk, Glimpser and Amendor on a real X display (Xvfb in the test run): the host
// starts the viewer on a corpus file; the editor, started from the host's tool bar by the action
// script, sends that file back with a new multiplier; the host tells the viewer, whose candela
// table (copied from its Candela tab to the clipboard) then shows the new values.
#include <QClipboard>
#include <QGuiApplication>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/ToolFrame.h"
#include "platform/Processes.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "tests/EventWait.h"
#include "tests/host_e2e/DeskOnDisplay.h"

namespace W = platform::Windows;
namespace P = platform::Processes;

namespace {

const char* kFile = "pv_absolute_photometry.ies";

// The viewer's copy of its candela table: every value of the record times the multiplier, rounded
// to 3 decimals, a row of the vertical angles per horizontal angle.
std::string candelaText(const PhotometricRecord& r, double multiplier) {
  std::string out;
  for (int h = 1; h <= r.NumHorAngles; ++h) {
    if (h > 1) out += "\r\n";
    for (int v = 1; v <= r.NumVertAngles; ++v)
      out += (v > 1 ? " " : "") + rt::CStr(ToolFrame::gfnRound(r.Candela(h, v) * multiplier, 3)) + ",";
  }
  return out;
}

class ViewerDataChangedTest : public DeskOnDisplayTest {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    registerTools({{"Glimpser", VELDRA_BIN_DIR, 2, 1}, {"Amendor", VELDRA_BIN_DIR, 1, 1}});
    std::filesystem::create_directories(home_ + "/files");
    file_ = home_ + "/files/" + kFile;
    std::filesystem::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + kFile, file_);
    script_ = home_ + "/actions.script";
    actionLog_ = home_ + "/actions.log";
    std::ofstream(script_) << "";
    std::ofstream(home_ + "/msgbox.script") << "";  // every box takes its default answer
    setenv("VELDRA_ACTION_SCRIPT", script_.c_str(), 1);
    setenv("VELDRA_ACTION_LOG", actionLog_.c_str(), 1);
    setenv("VELDRA_MSGBOX_SCRIPT", (home_ + "/msgbox.script").c_str(), 1);
    setenv("VELDRA_MSGBOX_LOG", (home_ + "/msgbox.log").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [tool, instance] : {std::pair{"Glimpser", "1"}, std::pair{"Amendor", "2"}})
      ToolFrame::gsbPostCommand(tool, instance, "Close");
    waitFor([&] { return childrenRunning(hostPid_, "Glimpser").empty() && childrenRunning(hostPid_, "Amendor").empty(); },
            10000);
    for (const char* program : {"Glimpser", "Amendor"})
      for (const int pid : childrenRunning(hostPid_, program)) P::Terminate(pid);
    if (hostPid_ > 0) P::CloseOrTerminate(hostPid_, 2);
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG", "VELDRA_MSGBOX_SCRIPT", "VELDRA_MSGBOX_LOG"})
      unsetenv(v);
    DeskOnDisplayTest::TearDown();
  }
  // Adds lines to the action script and waits until a program has carried out the last.
  bool act(const std::vector<std::string>& lines) {
    const std::size_t before = timesDone(lines.back());
    for (const std::string& line : lines) std::ofstream(script_, std::ios::app) << line << "\n";
    return waitFor([&] { return timesDone(lines.back()) > before || !P::IsAlive(hostPid_); }, 20000) &&
           timesDone(lines.back()) > before;
  }
  std::size_t timesDone(const std::string& line) const {
    const std::string log = readText(actionLog_), done = "\"answer\":\"" + line + "\",\"done\":true";
    std::size_t n = 0;
    for (std::size_t at = log.find(done); at != std::string::npos; at = log.find(done, at + 1)) ++n;
    return n;
  }
  // What the viewer's Copy puts on the clipboard from its Candela tab.
  std::string copiedTable() {
    if (!act({"[frmView] cmdCopy|tabCore=2"})) return "(not copied)";
    QCoreApplication::processEvents();
    return QGuiApplication::clipboard()->text().toStdString();
  }
  std::string file_, script_, actionLog_;
  int hostPid_ = 0;
};

TEST_F(ViewerDataChangedTest, TheViewersTableShowsWhatTheEditorSentBack) {
  std::string path = file_, error;
  ReadPhotometricFile(path, error);
  ASSERT_EQ(error, "");
  const PhotometricRecord file = VeldraMain::ScratchRecords(1);
  ASSERT_NE(file.Multiplier, 2.0f);

  const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {file_, "/V"});
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;
  const QString viewer = QString("Glimpser ") + kFile;
  ASSERT_TRUE(waitFor([&] { return W::FindByCaption(viewer) != 0 || !P::IsAlive(hostPid_); }, 60000));
  ASSERT_TRUE(P::IsAlive(hostPid_)) << readText(home_ + "/msgbox.log");
  EXPECT_EQ(copiedTable(), candelaText(file, file.Multiplier)) << readText(actionLog_);

  // The editor, started from the tool bar on the one checked file, sends it back with multiplier 2
  // ("Refresh"). Its line waits in the script for its window, which takes it once shown.
  ASSERT_TRUE(act({"[frmVeldra] Amendor", "[frmEdit] cmdRefresh|txtMultiplier=2"}))
      << readText(actionLog_) << readText(home_ + "/msgbox.log");

  // The host's "DataChanged" reaches the viewer although the editor sent the file: its table
  // shows every value twice the file's (the copy is asked again until the viewer has re-read).
  const std::string changed = candelaText(file, 2.0);
  std::string shown;
  EXPECT_TRUE(waitFor([&] { return (shown = copiedTable()) == changed; }, 20000))
      << shown.substr(0, 200) << "\nwanted " << changed.substr(0, 200);
  EXPECT_NE(W::FindByCaption(viewer), 0u);
}

}  // namespace
