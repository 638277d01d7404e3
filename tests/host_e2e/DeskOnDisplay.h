#pragma once
// The start of a test that runs the real VeldraDesk program on the X display (Xvfb in the test
// run): skipped without a display; this process and the programs it starts on the xcb platform; a
// private home with the folders the host expects and no welcome window; a machine registry that
// lists one tool.
#include <stdlib.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Windows.h"
#include "tests/exchange/ExchangeFixture.h"

class DeskOnDisplayTest : public ExchangeTest {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "desk_on_display_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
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
  // The machine registry of this installation: the one tool `name`, found in `folder`.
  void registerTool(const std::string& name, const std::string& folder, int type, int maxFiles) {
    const std::string registry = home_ + "/machine-registry.ini";
    std::ofstream(registry) << "[Software\\Marrowfield, Inc.\\VeldraDesk-v1dot7\\Tools]\n"
                            << "\"ToolActName1\"=\"" << name << "\"\n\"ToolPath1\"=\"" << folder << "\"\n"
                            << "\"ToolDisplayName1\"=\"View\"\n\"ToolTip1\"=\"\"\n\"ToolType1\"=\"" << type << "\"\n"
                            << "\"ToolMaxFiles1\"=\"" << maxFiles << "\"\n";
    setenv("VELDRA_MACHINE_REGISTRY", registry.c_str(), 1);
  }
};
