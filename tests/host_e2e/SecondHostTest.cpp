// A file opened from the desktop while the host runs starts a second host. On a screen of its own
// under a stacking window manager (openbox), at 1600 x 1200 and at 1280 x 800: the second host's
// caption says which it is, and it lies beside the first (maximised) one rather than over it, so
// that the first one's title bar and left edge stay in sight, each whole on the screen; the
// screen is left as test-output/VeldraDesk-second-host-<size>.png.
#include <stdlib.h>

#include <QDir>
#include <QRect>
#include <QSize>
#include <xcb/xcb.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/Processes.h"
#include "tests/host_e2e/DeskOnDisplay.h"
#include "tests/host_e2e/OwnScreen.h"

namespace P = platform::Processes;
namespace fs = std::filesystem;

namespace {

const char* const kHostCaption = "Veldra Vantage Edition v1.7";
// Files with their CR LF, so that no repair box shows.
const char* const kFirstFile = "pv_absolute_photometry.ies";
const char* const kSecondFile = "pv_ellipse_opening_along_width.ies";

class SecondHostTest : public DeskOnDisplayTest, public ::testing::WithParamInterface<QSize> {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped()) return;
    if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/openbox"))
      GTEST_FAIL() << "scripts/install-deps installs Xvfb and openbox";
    registerTools({});
    fs::create_directories(home_ + "/files");
    for (const char* name : {kFirstFile, kSecondFile})
      fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + name, home_ + "/files/" + name);
  }
  void TearDown() override {
    for (int& pid : pids_)
      if (pid > 0) P::CloseOrTerminate(pid, 2);
    DeskOnDisplayTest::TearDown();
  }
  // Starts a program on the test's screen.
  int start(const OwnScreen& screen, const std::string& program, const std::vector<std::string>& args) {
    const std::string display = std::getenv("DISPLAY");
    setenv("DISPLAY", screen.name().c_str(), 1);
    const auto started = P::Start(program, args);
    setenv("DISPLAY", display.c_str(), 1);
    if (!started.ok()) return 0;
    pids_.push_back(started.pid);
    return started.pid;
  }
  // The manager's frame of the host's main window (the largest with exactly this caption: a box of
  // the host carries it too) once it has kept its place for a while (the manager maximises and
  // decorates it after it maps).
  static xcb_window_t settledFrame(const OwnScreen& screen, const std::string& caption, QRect& rect) {
    xcb_window_t frame = 0;
    int steady = 0;
    QRect last;
    waitFor(
        [&] {
          frame = 0;
          int largest = 0;
          for (xcb_window_t top : screen.children(screen.root())) {
            const xcb_window_t w = screen.find(top, caption);
            const QRect r = screen.rect(top);
            if (w && screen.caption(w) == caption && screen.viewable(w) && r.width() * r.height() > largest) {
              frame = top;
              largest = r.width() * r.height();
            }
          }
          const QRect now = frame ? screen.rect(frame) : QRect();
          steady = !now.isEmpty() && now == last ? steady + 1 : 0;
          last = now;
          return steady >= 10;
        },
        60000);
    rect = last;
    return steady >= 10 ? frame : 0;
  }
  // What a failed wait saw: each top-level window's caption, whether it shows and where, and the
  // state of each process the test started (R running, S sleeping, D waiting on a disk...) with
  // what its main thread waits in.
  std::string seen(const OwnScreen& screen) const {
    std::string out;
    for (xcb_window_t top : screen.children(screen.root())) {
      std::function<std::string(xcb_window_t)> named = [&](xcb_window_t w) {
        std::string name = screen.caption(w);
        for (xcb_window_t kid : screen.children(w))
          if (name.empty()) name = named(kid);
        return name;
      };
      const std::string name = named(top);
      if (name.empty()) continue;
      const QRect r = screen.rect(top);
      out += "\n  \"" + name + "\"" + (screen.viewable(top) ? " shown at " : " hidden at ") + std::to_string(r.x()) +
             "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height());
    }
    for (int pid : pids_) {
      const std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
      const std::size_t end = stat.rfind(')');
      out += "\n  process " + std::to_string(pid) + ": " +
             (end == std::string::npos || end + 2 >= stat.size()
                  ? "ended"
                  : stat.substr(0, end + 3) + " in " + readText("/proc/" + std::to_string(pid) + "/wchan"));
    }
    return out.empty() ? " nothing" : out;
  }
  std::vector<int> pids_;
};

TEST_P(SecondHostTest, TheSecondHostSaysItsNumberAndLiesBesideTheFirst) {
  const QSize size = GetParam();
  OwnScreen screen(size.width(), size.height());
  ASSERT_NE(screen.connection(), nullptr) << "no X server of the test's own";
  ASSERT_NE(start(screen, "/usr/bin/openbox", {"--sm-disable"}), 0);
  ASSERT_TRUE(waitFor([&] { return !screen.windowList(screen.root(), "_NET_SUPPORTING_WM_CHECK").empty(); }))
      << "openbox did not start";
  const std::string bin = std::string(VELDRA_BIN_DIR) + "/VeldraDesk";
  ASSERT_NE(start(screen, bin, {home_ + "/files/" + kFirstFile}), 0);
  QRect first;
  const xcb_window_t firstFrame = settledFrame(screen, kHostCaption, first);
  ASSERT_NE(firstFrame, 0u) << "the first host did not show; the screen held:" << seen(screen);
  // The file opened from the desktop: the program started again on it.
  ASSERT_NE(start(screen, bin, {home_ + "/files/" + kSecondFile}), 0);
  QRect second;
  ASSERT_NE(settledFrame(screen, std::string(kHostCaption) + " (2)", second), 0u)
      << "the second host did not show; the screen held:" << seen(screen);

  const QRect whole(QPoint(0, 0), size);
  EXPECT_TRUE(whole.contains(first)) << "first " << first.x() << "," << first.y() << " " << first.width() << "x"
                                     << first.height();
  EXPECT_TRUE(whole.contains(second)) << "second " << second.x() << "," << second.y() << " " << second.width() << "x"
                                      << second.height();
  // The first host's title bar (the strip above its client area) and its left edge show past the
  // second one's frame.
  const QRect client = screen.rect(screen.find(firstFrame, kHostCaption));
  ASSERT_GT(client.top(), first.top()) << "the first host has no title bar";
  EXPECT_GE(second.top(), client.top()) << "the second host covers the first one's title bar";
  EXPECT_GE(second.left(), first.left() + 16) << "the second host covers the first one's left edge";
  EXPECT_NE(second, first);
  const QString out = QStringLiteral(VELDRA_BIN_DIR "/../test-output");
  QDir().mkpath(out);
  screen.grab(whole).save(out + QStringLiteral("/VeldraDesk-second-host-%1x%2.png").arg(size.width()).arg(size.height()));
}

INSTANTIATE_TEST_SUITE_P(Screens, SecondHostTest, ::testing::Values(QSize(1600, 1200), QSize(1280, 800)),
                         [](const auto& info) {
                           return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
