// The viewer as a user meets it: the real VeldraDesk started on a file with the switch that
// queues the viewing tool, which is the real Glimpser. After "START" the viewer shows its 3-D
// tab, and a screenshot of the display (ImageMagick's import) shows the drawn solid and its
// yellow reference circle on the 3-D canvas. Its window is mapped before it loads the software
// GL (OSMesa and its LLVM), which its 3-D view then loads.
#include <stdlib.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Processes.h"
#include "platform/Windows.h"
#include "tests/EventWait.h"
#include "tests/host_e2e/DeskOnDisplay.h"
#include "tests/host_e2e/SoftwareGL.h"

namespace W = platform::Windows;
namespace P = platform::Processes;
namespace fs = std::filesystem;

namespace {

const char* kFile = "pv_absolute_photometry.ies";

class GlimpserEndToEndTest : public DeskOnDisplayTest {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    registerTool("Glimpser", VELDRA_BIN_DIR, 2, 1);
    fs::create_directories(home_ + "/files");
    file_ = home_ + "/files/" + kFile;
    fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + kFile, file_);
  }
  void TearDown() override {
    const std::vector<int> viewers = childrenRunning(hostPid_, "Glimpser");
    if (hostPid_ > 0) P::CloseOrTerminate(hostPid_, 2);
    // None of these may still show its window when the next test starts.
    for (const int pid : viewers)
      if (P::IsAlive(pid) && P::Terminate(pid)) P::Wait(pid, 10);
    DeskOnDisplayTest::TearDown();
  }
  // The yellow pixels of a screenshot of the whole display, taken by import.
  int yellowOnScreen() {
    const std::string shot = home_ + "/screen.png";
    fs::remove(shot);
    const auto import = P::Start("/usr/bin/import", {"-window", "root", shot});
    if (!import.ok() || !P::Wait(import.pid, 20)) return -1;
    QImage img(QString::fromStdString(shot));
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == qRgb(255, 255, 0);
    if (n > 0) img.save(QString::fromStdString(std::string(VELDRA_BIN_DIR) + "/../test-output/Glimpser-3d-screen.png"));
    return n;
  }
  // Waits for the host's viewer to show its window, captioned with the file once the data is
  // loaded after "START": the viewer's own window (not one another program left on the display),
  // mapped with all its ancestors. The viewer's process, 0 when the host ended first.
  int waitForViewerWindow() {
    int viewer = 0;
    waitFor([&] {
      const std::vector<int> running = childrenRunning(hostPid_, "Glimpser");
      viewer = running.empty() ? 0 : running.front();
      return (viewer != 0 && W::FindByProcessId(viewer, QString("Glimpser ") + kFile) != 0) || !P::IsAlive(hostPid_);
    }, 60000);
    return P::IsAlive(hostPid_) ? viewer : 0;
  }
  std::string file_;
  int hostPid_ = 0;
};

TEST_F(GlimpserEndToEndTest, AfterStartTheThreeDCanvasShowsTheSolid) {
  const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {file_ + ",/V"});
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;
  ASSERT_NE(waitForViewerWindow(), 0);
  int yellow = 0;
  EXPECT_TRUE(waitFor([&] { return (yellow = yellowOnScreen()) > 200; }, 30000)) << yellow;
}

// The program imports no GL function (each is a jump that opens OSMesa at its first call). The
// gate preloaded into the host and the viewer holds the viewer's opening of OSMesa: its window,
// captioned with the file it shows, is mapped while neither OSMesa nor LLVM is, so that neither
// can have come before the window. Once the gate opens, both are mapped and the solid is drawn.
TEST_F(GlimpserEndToEndTest, MapsItsWindowBeforeItLoadsTheSoftwareGLThatItsThreeDViewThenDraws) {
  EXPECT_EQ(softwaregl::ImportedGLFunctions(std::string(VELDRA_BIN_DIR) + "/Glimpser"), std::vector<std::string>());

  const std::string gate = home_ + "/gl-gate-open";
  setenv("LD_PRELOAD", VELDRA_GL_GATE_LIB, 1);
  setenv("VELDRA_GL_GATE", gate.c_str(), 1);
  const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {file_ + ",/V"});
  unsetenv("LD_PRELOAD");
  unsetenv("VELDRA_GL_GATE");
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;
  const int viewer = waitForViewerWindow();
  ASSERT_NE(viewer, 0);
  EXPECT_EQ(softwaregl::MappedParts(viewer), std::vector<std::string>());

  std::ofstream opened(gate);
  opened.close();
  EXPECT_TRUE(waitFor([&] { return softwaregl::MappedParts(viewer) == softwaregl::kParts; }, 60000));
  int yellow = 0;
  EXPECT_TRUE(waitFor([&] { return (yellow = yellowOnScreen()) > 200; }, 30000)) << yellow;
}

}  // namespace
