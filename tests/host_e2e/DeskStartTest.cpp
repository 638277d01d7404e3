// What the real VeldraDesk loads at its start: its main window shows without the browser engine
// or a GL driver in the process; the welcome browser, the first window that needs them, brings
// them in.
#include <filesystem>
#include <string>

#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"
#include "tests/EventWait.h"
#include "tests/host_e2e/DeskOnDisplay.h"

namespace W = platform::Windows;
namespace P = platform::Processes;

namespace {

const char* kCaption = "Veldra Vantage Edition v1.7";
// The engine's module, the engine itself, and Mesa's driver with its LLVM.
const char* kEngineParts[] = {"libveldra_web_engine.so", "libQt6WebEngineCore", "_dri.so", "libLLVM"};

class DeskStartTest : public DeskOnDisplayTest {
 protected:
  void TearDown() override {
    if (pid_ > 0) P::CloseOrTerminate(pid_, 2);
    DeskOnDisplayTest::TearDown();
  }
  std::string maps() const { return readText("/proc/" + std::to_string(pid_) + "/maps"); }
  bool start() {
    const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {});
    pid_ = host.ok() ? host.pid : 0;
    return host.ok();
  }
  int pid_ = 0;
};

TEST_F(DeskStartTest, TheMainWindowShowsWithoutTheEngineWhichTheWelcomeBrowserLoads) {
  ASSERT_TRUE(start());
  W::Handle window = 0;
  ASSERT_TRUE(waitFor([&] { return (window = W::FindByCaption(kCaption)) != 0 || !P::IsAlive(pid_); }));
  ASSERT_NE(window, 0) << "the host ended";
  const std::string shown = maps();
  for (const char* part : kEngineParts) EXPECT_EQ(shown.find(part), std::string::npos) << part;
  P::CloseOrTerminate(pid_, 2);
  pid_ = 0;

  platform::SaveSetting("VeldraDesk", "Startup", "WelcomeForm", "True");
  ASSERT_TRUE(start());
  ASSERT_TRUE(waitFor([&] { return W::FindByCaption("Welcome Browser") != 0 || !P::IsAlive(pid_); }));
  ASSERT_TRUE(P::IsAlive(pid_)) << "the host ended";
  for (const char* part : kEngineParts)
    EXPECT_TRUE(waitFor([&] { return maps().find(part) != std::string::npos; })) << part;
}

}  // namespace
