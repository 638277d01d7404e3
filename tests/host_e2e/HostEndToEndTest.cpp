// The host and a real tool process on a real X display (Xvfb in the test run): the tool's window
// shows inside the host window, and the data the tool sends back reaches the loaded files.
#include <stdlib.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "host/HostFixture.h"
#include "platform/KnownFolders.h"
#include "platform/Processes.h"
#include "platform/Windows.h"
#include "tests/EventWait.h"

namespace W = platform::Windows;
namespace P = platform::Processes;
namespace fs = std::filesystem;

namespace {

const QColor kToolColour(255, 0, 255);  // the test tool paints its window with it

// Two corpus files copied into a folder, as one comma-joined command-line text.
std::string copyCorpusFiles(const std::string& folder, std::vector<std::string>& paths) {
  fs::create_directories(folder);
  std::string joined;
  for (const char* name : {"pv_absolute_photometry.ies", "eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies"}) {
    const std::string target = folder + "/" + name;
    fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + name, target, fs::copy_options::overwrite_existing);
    paths.push_back(target);
    joined += (joined.empty() ? "" : ",") + target;
  }
  return joined;
}

bool haveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

class HostOnDisplayTest : public HostTest {
 protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "no X display";
    if (!QApplication::instance()) setenv("QT_QPA_PLATFORM", "xcb", 1);  // the tools inherit it
    HostTest::SetUp();
    ASSERT_TRUE(W::HasX11());
  }
  void TearDown() override {
    for (int i = 1; i <= ToolFrame::RunningTools.Count(); ++i)
      if (ToolFrame::RunningTools.ProcessId(i) > 0) P::CloseOrTerminate(int(ToolFrame::RunningTools.ProcessId(i)), 2);
    if (window_) HostTest::TearDown();
  }
};

// The host started inside this process: a click on the tool starts the real tool process on the
// checked files; its window sits inside the host's, and its changed first file comes back unsaved.
TEST_F(HostOnDisplayTest, ToolShowsInsideTheHostAndItsChangeComesBackUnsaved) {
  ToolFrame::RegisteredTools.ReDim(1);
  ToolFrame::RegisteredTools(1) = {"veldra_testtool", VELDRA_BIN_DIR, "Test", "", 1, 0, ""};
  std::vector<std::string> files;
  VeldraMain::gsbLoadCommandLine(copyCorpusFiles(home_ + "/files", files));
  ASSERT_EQ(VeldraMain::LoadedRecords.Count(), 2) << (shown_.empty() ? "" : shown_.back().prompt);
  ASSERT_EQ(saved(), (std::vector<int>{-1, -1}));
  const std::string before = VeldraMain::LoadedRecords(1).OptionalData;

  window_->setGeometry(20, 20, 900, 600);
  window_->show();
  ASSERT_TRUE(waitFor([&] { return window_->windowHandle() && window_->windowHandle()->isExposed(); }));
  const W::Handle host = window_->HostHandle();
  window_->gsbToolClick("veldra_testtool", 1);
  ASSERT_EQ(ToolFrame::RunningTools.Count(), 1);
  ASSERT_GT(ToolFrame::RunningTools.ProcessId(1), 0);
  const std::string log = platform::KnownFolders::UserDataFolder() + "/veldra_testtool-1.log";
  ASSERT_TRUE(waitFor([&] { return readText(log).find("moved ") != std::string::npos; })) << readText(log);
  EXPECT_NE(readText(log).find("ready embedded"), std::string::npos) << readText(log);

  // On the screen the tool's colour fills the tool's window (200 x 150), which lies inside the
  // host's, at the place the host moved it to (right of the file pane).
  const QRect hostRect = W::Rect(host);
  const QRect toolRect(hostRect.topLeft() + QPoint(window_->PaneWidthPixels(), 0), QSize(200, 150));
  QRect onScreen;
  EXPECT_TRUE(waitFor([&] {
    onScreen = boxOf(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), kToolColour);
    return onScreen == toolRect;
  })) << "colour at " << onScreen.x() << "," << onScreen.y() << " " << onScreen.width() << "x" << onScreen.height()
      << ", host at " << hostRect.x() << "," << hostRect.y();
  EXPECT_TRUE(hostRect.contains(onScreen)) << hostRect.width() << "x" << hostRect.height();
  const QImage hostShot = QGuiApplication::primaryScreen()->grabWindow(WId(host)).toImage();
  EXPECT_EQ(hostShot.pixelColor(toolRect.center() - hostRect.topLeft()), kToolColour);
  EXPECT_NE(hostShot.pixelColor(toolRect.topLeft() - hostRect.topLeft() - QPoint(5, 0)), kToolColour);

  // The host's timer takes "SendUpdatedDataClose*": the first file changed and unsaved, the
  // second one untouched, and the tool told to close.
  const std::string expected = before + " changed by veldra_testtool|1";
  ASSERT_TRUE(waitFor([&] {
    window_->tmrDataExchange_Timer();
    return VeldraMain::LoadedRecords(1).OptionalData == expected;
  })) << VeldraMain::LoadedRecords(1).OptionalData;
  EXPECT_EQ(saved(), (std::vector<int>{0, -1}));
  EXPECT_EQ(VeldraMain::LoadedRecords(1).Filename, files[0]);
  EXPECT_EQ(VeldraMain::LoadedRecords(2).OptionalData.find("changed by"), std::string::npos);
  EXPECT_TRUE(waitFor([&] { return readText(log).find("sent CloseRemove") != std::string::npos; })) << readText(log);
}

}  // namespace
