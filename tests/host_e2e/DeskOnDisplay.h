#pragma once
// The start of a test that runs the real VeldraDesk program on the X display (Xvfb in the test
// run): skipped without a display; this process and the programs it starts on the xcb platform; a
// private home with the folders the host expects and no welcome window; a machine registry that
// lists the tools of the test. Beside it the helpers such tests share: the tool processes a host
// started, and a window manager's close request.
#include <stdlib.h>

#include <QApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Windows.h"
#include "tests/EventWait.h"
#include "tests/exchange/ExchangeFixture.h"

// The processes of program that the host process started (its children running that program).
inline std::vector<int> childrenRunning(int hostPid, const std::string& program) {
  std::vector<int> found;
  if (hostPid <= 0) return found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = readText(entry.path() / "stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos || stat.find("(" + program + ")") == std::string::npos) continue;
    int parent = 0;
    char state = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == hostPid && state != 'Z')
      found.push_back(std::stoi(name));
  }
  return found;
}

// This process's application on the X display (xcb), the platform the programs it starts use too;
// false when there is no display.
inline bool startOnXDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  static int argc = 1;
  static char name[] = "desk_on_display_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  return true;
}

// This process's connection to the X display, and an atom of it by name.
inline xcb_connection_t* xConnection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}
inline xcb_atom_t xAtom(const char* name) {
  xcb_connection_t* c = xConnection();
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(r);
  return a;
}

// Asks a top-level window to close, as a window manager's close button does (WM_DELETE_WINDOW).
inline void askToClose(platform::Windows::Handle window) {
  xcb_connection_t* c = xConnection();
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = xcb_window_t(window);
  e.type = xAtom("WM_PROTOCOLS");
  e.data.data32[0] = xAtom("WM_DELETE_WINDOW");
  e.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, xcb_window_t(window), XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
  xcb_flush(c);
}

class DeskOnDisplayTest : public ExchangeTest {
 protected:
  void SetUp() override {
    if (!startOnXDisplay()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(platform::Windows::HasX11());
    ExchangeTest::SetUp();
    std::filesystem::create_directories(home_ + "/common/Halvorn");
    std::filesystem::create_directories(home_ + "/common/Marrowfield");
    platform::SaveSetting("VeldraDesk", "Startup", "WelcomeForm", "False");
  }
  void TearDown() override {
    unsetenv("VELDRA_MACHINE_REGISTRY");
    ExchangeTest::TearDown();
  }
  struct Tool {
    std::string name, folder;  // the program's name, the folder it is found in
    int type = 1, maxFiles = 1;
  };
  // The machine registry of this installation: these tools, in this order.
  void registerTools(const std::vector<Tool>& tools) {
    const std::string registry = home_ + "/machine-registry.ini";
    std::ofstream out(registry);
    out << "[Software\\Marrowfield, Inc.\\VeldraDesk-v1dot7\\Tools]\n";
    for (std::size_t i = 0; i < tools.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      const Tool& t = tools[i];
      out << "\"ToolActName" << n << "\"=\"" << t.name << "\"\n\"ToolPath" << n << "\"=\"" << t.folder << "\"\n"
          << "\"ToolDisplayName" << n << "\"=\"" << t.name << "\"\n\"ToolTip" << n << "\"=\"\"\n\"ToolType" << n << "\"=\"" << t.type
          << "\"\n\"ToolMaxFiles" << n << "\"=\"" << t.maxFiles << "\"\n";
    }
    setenv("VELDRA_MACHINE_REGISTRY", registry.c_str(), 1);
  }
  // The machine registry of this installation: the one tool `name`, found in `folder`.
  void registerTool(const std::string& name, const std::string& folder, int type, int maxFiles) {
    registerTools({{name, folder, type, maxFiles}});
  }
};
