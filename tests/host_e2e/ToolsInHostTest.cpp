// The real VeldraDesk on a file, on a screen of its own (Xvfb) at 1600 x 1200 and at 1280 x 800:
// each tool started from the tool bar in turn lies whole inside the host's visible tool area
// (below the tool bar, inside the host's window, on the screen), and a screenshot of each tool in
// the host is left as test-output/<Program>-in-host.png. The tools that show only a file dialog
// show it as a top-level window of its own, whole on the screen, the saving tool's kept above the
// host's window. Under a stacking window manager (openbox) on such a screen, a box of a tool in the
// host stays in front of the host and takes keys and clicks, and a click on a tool lying behind
// another brings it in front and reaches its button.
#include <signal.h>
#include <stdlib.h>

#include <QImage>
#include <QString>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "runtime/Text.h"
#include "tests/host_e2e/DeskOnDisplay.h"
#include "tests/host_e2e/OwnScreen.h"

namespace P = platform::Processes;
namespace fs = std::filesystem;

namespace {

struct ToolCase {
  const char* program;
  int type, maxFiles;
  const char* dialog = nullptr;  // the caption of the file dialog a tool without a window shows
};
// Every tool the host starts from its tool bar.
const ToolCase kTools[] = {
    {"Glimpser", 2, 1},  {"Amendor", 1, 1},   {"Transmuter", 1, 1},
    {"Matchwell", 1, 3}, {"Streetlux", 1, 1}, {"Roomlux", 1, 1},
    {"Arealux", 1, 1},   {"Stencilor", 1, 1}, {"Genesor", 0, 0},
    {"Stashor", 1, 25, "Save Photometric File As..."}, {"Unfurlor", 0, 25, "Open Photometric File"},
};

class ToolsInHostTest : public DeskOnDisplayTest, public ::testing::WithParamInterface<QSize> {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped()) return;
    if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb";
    std::vector<Tool> tools;
    for (const ToolCase& t : kTools) tools.push_back({t.program, VELDRA_BIN_DIR, t.type, t.maxFiles});
    registerTools(tools);
    script_ = home_ + "/actions.script";
    actionLog_ = home_ + "/actions.log";
    std::ofstream(script_).flush();
    setenv("VELDRA_ACTION_SCRIPT", script_.c_str(), 1);
    setenv("VELDRA_ACTION_LOG", actionLog_.c_str(), 1);
    setenv("VELDRA_MSGBOX_LOG", (home_ + "/msgbox.log").c_str(), 1);
    fs::create_directories(home_ + "/files");
    file_ = home_ + "/files/eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies";
    fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies", file_);
  }
  void TearDown() override {
    if (hostPid_ > 0) {
      for (const ToolCase& t : kTools)
        for (const int pid : childrenRunning(hostPid_, t.program)) P::Terminate(pid);
      P::Terminate(hostPid_);
    }
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG", "VELDRA_MSGBOX_LOG"}) unsetenv(v);
    DeskOnDisplayTest::TearDown();
  }
  bool act(const std::string& line) {
    std::ofstream(script_, std::ios::app) << line << "\n";
    const std::string done = "\"answer\":\"" + line + "\",\"done\":true";
    return waitFor([&] { return readText(actionLog_).find(done) != std::string::npos || !P::IsAlive(hostPid_); },
                   30000) &&
           readText(actionLog_).find(done) != std::string::npos;
  }
  // The instance key of the running program (its mailbox "<program>|<key>").
  static std::string instanceKey(const std::string& program) {
    const std::string prefix = rt::UCase(program) + "|";
    for (const auto& [name, value] : platform::GetAllSettings("VeldraDesk", ToolFrame::ExchangeSection))
      if (rt::UCase(name).rfind(prefix, 0) == 0) return name.substr(prefix.size());
    return {};
  }
  std::string script_, actionLog_, file_;
  int hostPid_ = 0;
};

TEST_P(ToolsInHostTest, EveryToolLiesWholeInsideTheHostsToolArea) {
  const QSize size = GetParam();
  OwnScreen screen(size.width(), size.height());
  ASSERT_NE(screen.connection(), nullptr) << "no X server of the test's own";
  const std::string display = std::getenv("DISPLAY");
  setenv("DISPLAY", screen.name().c_str(), 1);
  const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {file_});
  setenv("DISPLAY", display.c_str(), 1);
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;
  // The host at its start size (no window manager maximises it), with the file loaded.
  xcb_window_t main = 0;
  ASSERT_TRUE(waitFor([&] { return (main = screen.find(screen.root(), "Veldra ")) != 0 || !P::IsAlive(hostPid_); }, 60000));
  ASSERT_NE(main, 0u) << readText(home_ + "/msgbox.log");
  ASSERT_TRUE(act("[frmVeldra] ID_CheckAll"));
  const QRect screenRect(QPoint(0, 0), size);
  // The screenshot of a tool in the host, taken on the larger screen.
  const auto shoot = [&](const char* program, const QRect& r) {
    if (size.width() != 1600) return;
    const QString out = QStringLiteral(VELDRA_BIN_DIR "/../test-output");
    fs::create_directories(out.toStdString());
    screen.grab(r).save(out + "/" + program + "-in-host.png");
  };

  for (const ToolCase& t : kTools) {
    SCOPED_TRACE(t.program);
    ASSERT_TRUE(act(std::string("[frmVeldra] ") + t.program)) << readText(actionLog_);
    if (t.dialog) {
      // Shown, and drawn: the same place for half a second.
      xcb_window_t dialog = 0;
      QRect lastRect;
      int steady = 0;
      ASSERT_TRUE(waitFor([&] {
        dialog = 0;
        for (xcb_window_t k : screen.children(screen.root()))
          if (screen.viewable(k) && screen.caption(k).rfind(t.dialog, 0) == 0) dialog = k;
        const QRect now = dialog ? screen.rect(dialog) : QRect();
        steady = dialog && now == lastRect ? steady + 1 : 0;
        lastRect = now;
        return steady >= 20;
      }, 30000)) << "no dialog of " << t.program;
      const QRect dialogRect = screen.rect(dialog);
      EXPECT_TRUE(screenRect.contains(dialogRect)) << dialogRect.width() << "x" << dialogRect.height();
      if (std::string(t.program) == "Stashor") {  // the dialog of a window inside the host
        EXPECT_EQ(screen.transientFor(dialog), main);
        EXPECT_TRUE(screen.rect(main).contains(dialogRect.center())) << "centred over the host";
      }
      shoot(t.program, screenRect);
      // Cancelled; the tool ends, or its host closes it.
      screen.askToClose(dialog);
      if (!waitFor([&] { return childrenRunning(hostPid_, t.program).empty(); }, 5000)) {
        const std::string key = instanceKey(t.program);
        if (!key.empty()) ToolFrame::gsbPostCommand(t.program, key, "Close");
        EXPECT_TRUE(waitFor([&] { return childrenRunning(hostPid_, t.program).empty(); }, 20000));
      }
      for (const int pid : childrenRunning(hostPid_, t.program)) P::Terminate(pid);
      continue;
    }
    // The tool's window: a window of the host's tool area, whose parent is the area's visible part.
    xcb_window_t tool = 0, area = 0, visible = 0;
    QRect toolRect;
    std::array<QRect, 3> last;
    int steady = 0;
    const bool placed = waitFor([&] {
      tool = 0;
      std::vector<xcb_window_t> todo{main};
      while (!todo.empty() && !tool) {
        const xcb_window_t w = todo.back();
        todo.pop_back();
        for (xcb_window_t k : screen.children(w)) {
          if (!screen.viewable(k)) continue;
          const std::string c = screen.caption(k);
          if (!c.empty() && c.rfind("Veldra", 0) != 0 && screen.parent(k) != screen.root()) {
            tool = k;
            break;
          }
          todo.push_back(k);
        }
      }
      if (!tool) return false;
      area = screen.parent(tool);
      visible = screen.parent(area);
      toolRect = screen.rect(tool);
      // Placed, and the host has grown to it: the tool and the host the same for half a second.
      const std::array<QRect, 3> now{toolRect, screen.rect(visible), screen.rect(main)};
      steady = now == last ? steady + 1 : 0;
      last = now;
      return steady >= 20;
    }, 30000);
    ASSERT_TRUE(placed) << "no window of " << t.program << " inside the host";
    const QRect mainRect = screen.rect(main), visibleRect = screen.rect(visible);
    const auto text = [](const QRect& r) {
      return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
             std::to_string(r.height());
    };
    EXPECT_TRUE(visibleRect.contains(toolRect)) << "tool " << text(toolRect) << ", visible area " << text(visibleRect)
                                                << ", host " << text(mainRect) << " (" << screen.caption(tool) << ")";
    EXPECT_TRUE(mainRect.contains(visibleRect)) << text(visibleRect) << " in " << text(mainRect);
    EXPECT_GT(visibleRect.top(), mainRect.top()) << "the tool area starts below the tool bar";
    EXPECT_TRUE(screenRect.contains(mainRect)) << text(mainRect);
    shoot(t.program, mainRect);

    // Closed again before the next one starts.
    const std::string key = instanceKey(t.program);
    ASSERT_FALSE(key.empty());
    ToolFrame::gsbPostCommand(t.program, key, "Close");
    EXPECT_TRUE(waitFor([&] { return childrenRunning(hostPid_, t.program).empty(); }, 20000));
    for (const int pid : childrenRunning(hostPid_, t.program)) P::Terminate(pid);
  }
}

// A box that a tool inside the host raises, under a stacking window manager (openbox) on a screen
// of the test's own: the editor's "Undo changes?" box over the editor in the host is the active
// window, lies above the host's window in the manager's stacking order and in the root window's
// children, takes the keyboard (N answers No) and takes a real click on its No button (XTest,
// through xdotool).
class BoxOverToolTest : public ToolsInHostTest {
 protected:
  void TearDown() override {
    if (wmPid_ > 0) P::CloseOrTerminate(wmPid_, 2);
    ToolsInHostTest::TearDown();
  }
  // openbox on the screen, then the host on the file; the host's main window, or 0.
  xcb_window_t startUnderWindowManager(const OwnScreen& screen) {
    const std::string display = std::getenv("DISPLAY");
    setenv("DISPLAY", screen.name().c_str(), 1);
    const auto wm = P::Start("/usr/bin/openbox", {"--sm-disable"});
    if (wm.ok()) wmPid_ = wm.pid;
    const bool managed =
        wm.ok() && waitFor([&] { return !screen.windowList(screen.root(), "_NET_SUPPORTING_WM_CHECK").empty(); });
    const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {file_});
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_TRUE(managed) << "openbox did not start: " << wm.error;
    EXPECT_TRUE(host.ok()) << host.error;
    if (!managed || !host.ok()) return 0;
    hostPid_ = host.pid;
    xcb_window_t main = 0;
    waitFor([&] { return (main = screen.find(screen.root(), "Veldra ")) != 0 || !P::IsAlive(hostPid_); }, 60000);
    EXPECT_NE(main, 0u) << readText(home_ + "/msgbox.log");
    return main;
  }
  // xdotool on the screen (XTest: the server delivers what it does as a user's own input).
  static void xdotool(const OwnScreen& screen, const std::vector<std::string>& args) {
    const std::string display = std::getenv("DISPLAY");
    setenv("DISPLAY", screen.name().c_str(), 1);
    const auto run = P::Start("/usr/bin/xdotool", args);
    setenv("DISPLAY", display.c_str(), 1);
    ASSERT_TRUE(run.ok()) << run.error;
    EXPECT_TRUE(P::Wait(run.pid, 30));
  }
  static void clickAt(const OwnScreen& screen, QPoint at) {
    xdotool(screen, {"mousemove", "--sync", std::to_string(at.x()), std::to_string(at.y()), "click", "1"});
  }
  // The box is the manager's active window and above the host: in the manager's stacking list
  // (bottom to top) and among the root window's children.
  static bool inFront(const OwnScreen& screen, xcb_window_t main, xcb_window_t box) {
    const auto at = [](const std::vector<xcb_window_t>& v, xcb_window_t w) {
      return std::find(v.begin(), v.end(), w) - v.begin();
    };
    const std::vector<xcb_window_t> active = screen.windowList(screen.root(), "_NET_ACTIVE_WINDOW");
    const std::vector<xcb_window_t> stacking = screen.windowList(screen.root(), "_NET_CLIENT_LIST_STACKING");
    const std::vector<xcb_window_t> tops = screen.children(screen.root());
    return !active.empty() && active[0] == box && at(stacking, main) < long(stacking.size()) &&
           at(stacking, box) > at(stacking, main) && at(tops, screen.topOf(box)) > at(tops, screen.topOf(main));
  }
  // The box of that caption (not the one answered before), shown and in front of the host for
  // half a second; 0 when it never is.
  xcb_window_t boxInFront(const OwnScreen& screen, xcb_window_t main, const std::string& caption,
                          xcb_window_t answered = 0) {
    xcb_window_t box = 0;
    QRect lastRect;
    int steady = 0;
    const bool shown = waitFor([&] {
      box = screen.find(screen.root(), caption);
      const QRect now = box && box != answered && screen.viewable(box) ? screen.rect(box) : QRect();
      steady = !now.isEmpty() && now == lastRect && inFront(screen, main, box) ? steady + 1 : 0;
      lastRect = now;
      return steady >= 20;
    }, 30000);
    return shown ? box : 0;
  }
  // A click on the host's window at that point, as a user does on a window that seems frozen,
  // raises the host: the box stays in front of it (half a second on end after the click).
  void clickHostAndKeepBoxInFront(const OwnScreen& screen, xcb_window_t main, xcb_window_t box, QPoint at) {
    ASSERT_NO_FATAL_FAILURE(clickAt(screen, at));
    int steady = 0;
    EXPECT_TRUE(waitFor([&] { return (steady = inFront(screen, main, box) ? steady + 1 : 0) >= 20; }, 30000))
        << "box " << box;
  }
  int wmPid_ = 0;
};

// Where No lies in the box's picture: the rightmost button of its bottom half, as the columns
// and rows there that differ from the box's background.
QPoint rightmostButton(const QImage& box) {
  const QRgb background = box.pixel(2, box.height() / 2);
  const auto ink = [&](int x, int y) {
    const QRgb p = box.pixel(x, y);
    return std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
               std::abs(qBlue(p) - qBlue(background)) > 40;
  };
  const int top = box.height() / 2;
  int right = -1, left = -1;
  for (int x = box.width() - 3; x >= 2 && left < 0; --x) {
    bool any = false;
    for (int y = top; y < box.height() - 2 && !any; ++y) any = ink(x, y);
    if (any && right < 0) right = x;
    if (!any && right >= 0) left = x + 1;
  }
  if (right < 0 || left < 0) return {-1, -1};
  int first = -1, last = -1;
  for (int y = top; y < box.height() - 2; ++y)
    for (int x = left; x <= right; ++x)
      if (ink(x, y)) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {(left + right) / 2, (first + last) / 2};
}

TEST_F(BoxOverToolTest, AToolsBoxIsActiveAboveTheHostAndTakesKeysAndClicks) {
  ASSERT_TRUE(fs::exists("/usr/bin/openbox") && fs::exists("/usr/bin/xdotool"))
      << "scripts/install-deps installs openbox and xdotool";
  OwnScreen screen(1600, 1200);
  ASSERT_NE(screen.connection(), nullptr) << "no X server of the test's own";
  const std::string msgLog = home_ + "/msgbox.log";
  const xcb_window_t main = startUnderWindowManager(screen);
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(act("[frmVeldra] ID_CheckAll"));
  // The editor runs its lines once it shows: Undo Edits twice, for a key and for a click.
  std::ofstream(script_, std::ios::app) << "[frmVeldra] Amendor\n[frmEdit] cmdUndo\n[frmEdit] cmdUndo\n";
  const auto answersNo = [&] {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = readText(msgLog).find("{\"answer\":7,\"prompt\":\"Undo changes?\"", at)) != std::string::npos; ++at)
      ++n;
    return n;
  };

  xcb_window_t shown = 0;  // the box answered last
  for (const char* answer : {"key", "click"}) {
    SCOPED_TRACE(answer);
    const std::size_t before = answersNo();
    const xcb_window_t box = boxInFront(screen, main, "Data has changed", shown);
    ASSERT_NE(box, 0u);
    // Kept above the host's own window (the client the manager frames), which it names.
    EXPECT_EQ(screen.transientFor(box), main);
    // A click on the tool.
    const xcb_window_t editor = screen.find(main, "Edit");
    ASSERT_NE(editor, 0u);
    ASSERT_NO_FATAL_FAILURE(clickHostAndKeepBoxInFront(screen, main, box, screen.rect(editor).center()));
    if (std::string(answer) == "key") {
      ASSERT_NO_FATAL_FAILURE(xdotool(screen, {"key", "n"}));
    } else {
      const QRect rect = screen.rect(box);
      const QPoint no = rightmostButton(screen.grab(rect));
      ASSERT_GE(no.x(), 0) << "no button found in the box's picture";
      ASSERT_NO_FATAL_FAILURE(clickAt(screen, rect.topLeft() + no));
    }
    EXPECT_TRUE(waitFor([&] { return answersNo() == before + 1; }, 30000)) << readText(msgLog);
    shown = box;
  }
}

// The editor's "Data incomplete!" dialog (its own dialog, made without an owner) over the editor in
// the host: it names the host's window as its owner and stays in front after a click on the host's
// window beside the tool; Enter closes it.
TEST_F(BoxOverToolTest, TheEditorsDataIncompleteDialogStaysAboveTheHostAfterAClickOnIt) {
  ASSERT_TRUE(fs::exists("/usr/bin/openbox") && fs::exists("/usr/bin/xdotool"))
      << "scripts/install-deps installs openbox and xdotool";
  OwnScreen screen(1600, 1200);
  ASSERT_NE(screen.connection(), nullptr) << "no X server of the test's own";
  const xcb_window_t main = startUnderWindowManager(screen);
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(act("[frmVeldra] ID_CheckAll"));
  // A number of lamps that is no number: the preview's check finds the data incomplete.
  std::ofstream(script_, std::ios::app) << "[frmVeldra] Amendor\n[frmEdit] cmdPreview|txtNumLamps=x\n";
  const xcb_window_t box = boxInFront(screen, main, "  Data incomplete!");
  ASSERT_NE(box, 0u);
  EXPECT_EQ(screen.transientFor(box), main);
  // The host's window below its tool area (its status line), away from the tool and its tool bar.
  const QRect mainRect = screen.rect(main);
  ASSERT_NO_FATAL_FAILURE(
      clickHostAndKeepBoxInFront(screen, main, box, QPoint(mainRect.left() + 20, mainRect.bottom() - 4)));
  ASSERT_NO_FATAL_FAILURE(xdotool(screen, {"key", "Return"}));
  EXPECT_TRUE(waitFor([&] { return !screen.viewable(box); }, 30000));
}

// Two tools in the host under a stacking window manager: the interior tool behind the roadway
// tool, which covers all of it but its column of buttons. A real click on its Help button (XTest,
// through xdotool) brings the interior tool in front of the roadway tool in the host's tool area,
// and the click is the tool's: its help window shows the interior report's page.
TEST_F(BoxOverToolTest, AClickOnAToolBehindAnotherBringsItInFrontAndIsItsOwn) {
  ASSERT_TRUE(fs::exists("/usr/bin/openbox") && fs::exists("/usr/bin/xdotool"))
      << "scripts/install-deps installs openbox and xdotool";
  OwnScreen screen(1600, 1200);
  ASSERT_NE(screen.connection(), nullptr) << "no X server of the test's own";
  const xcb_window_t main = startUnderWindowManager(screen);
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(act("[frmVeldra] ID_CheckAll"));
  // A tool's window in the host, shown and in its place for half a second.
  const auto shownTool = [&](const char* caption) {
    xcb_window_t tool = 0;
    QRect last;
    int steady = 0;
    waitFor([&] {
      tool = screen.find(main, caption);
      const QRect now = tool && screen.viewable(tool) ? screen.rect(tool) : QRect();
      steady = !now.isEmpty() && now == last ? steady + 1 : 0;
      last = now;
      return steady >= 20;
    }, 30000);
    return steady >= 20 ? tool : 0;
  };
  ASSERT_TRUE(act("[frmVeldra] Roomlux"));
  const xcb_window_t behind = shownTool("Razida Vuziva");
  ASSERT_NE(behind, 0u) << "no interior tool in the host";
  ASSERT_TRUE(act("[frmVeldra] Streetlux"));
  const xcb_window_t front = shownTool("Road Report");
  ASSERT_NE(front, 0u) << "no roadway tool in the host";
  const xcb_window_t area = screen.parent(behind);
  ASSERT_EQ(screen.parent(front), area) << "both tools lie in the host's tool area";
  // Bottom to top among the area's windows: true when w lies above other.
  const auto above = [&](xcb_window_t w, xcb_window_t other) {
    const std::vector<xcb_window_t> order = screen.children(area);
    const auto at = [&](xcb_window_t x) { return std::find(order.begin(), order.end(), x) - order.begin(); };
    return at(w) > at(other);
  };
  ASSERT_TRUE(above(front, behind)) << "the tool started last lies in front";
  // The interior tool's Help button: the third of its button column, 420 twips apart, whose buttons
  // of 1272 twips end 60 twips inside the window's right edge (the column moves with the Summary's
  // width). The roadway tool is moved down until the button shows above it.
  const QRect behindRect = screen.rect(behind);
  const QPoint help(behindRect.right() - (60 + 1272 / 2) / 15, behindRect.top() + (420 + 2 * 420 + 312 / 2) / 15);
  const int below = help.y() + 312 / 15 - screen.rect(front).top();
  if (below > 0) screen.moveBy(front, 0, below);
  QRect frontRect;
  ASSERT_TRUE(waitFor([&] { return !(frontRect = screen.rect(front)).contains(help); }, 30000))
      << "the Help button of the tool behind shows";

  ASSERT_NO_FATAL_FAILURE(clickAt(screen, help));
  EXPECT_TRUE(waitFor([&] { return above(behind, front); }, 30000)) << "the tool clicked comes in front";
  xcb_window_t page = 0;
  EXPECT_TRUE(waitFor([&] {
    page = 0;
    for (xcb_window_t k : screen.children(screen.root()))
      if (xcb_window_t f = screen.find(k, "Interior report - VeldraDesk Help"); f && screen.viewable(f)) page = f;
    return page != 0;
  }, 30000)) << "the click reaches the tool's Help button";
  ASSERT_NE(page, 0u);
  screen.askToClose(page);
  ASSERT_TRUE(waitFor([&] { return !screen.viewable(page); }, 30000));
  // The roadway tool, now behind, comes back in front by a click on what shows of it below.
  ASSERT_GT(frontRect.bottom(), behindRect.bottom()) << "the roadway tool is the taller";
  ASSERT_NO_FATAL_FAILURE(
      clickAt(screen, {frontRect.center().x(), (behindRect.bottom() + frontRect.bottom()) / 2}));
  EXPECT_TRUE(waitFor([&] { return above(front, behind); }, 30000)) << "a click on what shows of it";
}

INSTANTIATE_TEST_SUITE_P(Screens, ToolsInHostTest, ::testing::Values(QSize(1600, 1200), QSize(1280, 800)),
                         [](const auto& info) {
                           return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace
