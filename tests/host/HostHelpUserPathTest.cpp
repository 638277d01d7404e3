// What a user reaches from the host's own windows: a Help button opens the suite's page of its
// topic in the suite's own help window (on a desktop with nothing on PATH to open a browser), and
// the tool bar's "Catalyx" with no web library address set shows our page, whose button starts the
// library tool beside the host.
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <fstream>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "host/frmCatalyxNotSet.h"
#include "host/frmGlobalSystemSettings.h"
#include "platform/HelpWindow.h"
#include "platform/KnownFolders.h"
#include "platform/MachineRegistry.h"
#include "tests/EventWait.h"
#include "tests/UserInput.h"
#include "tests/WindowFit.h"
#include "tests/host/HostFixture.h"

namespace fs = std::filesystem;

namespace {

// The host on a machine registry of the test's own, read first by this process: the library tool
// (the test tool under its name, which logs what it is sent) registered and no web key.
class CatalyxPageUserPath : public HostTest {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "veldra-catalyx-page-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    tools_ = pattern;
    fs::create_symlink(std::string(VELDRA_BIN_DIR) + "/veldra_testtool", tools_ + "/CatalyxKeeper");
    registry_ = tools_ + "/machine-registry.ini";
    std::ofstream(registry_) << "[Software\\Marrowfield, Inc.\\VeldraDesk-v1dot7\\Tools]\n"
                             << "ToolActName1=CatalyxKeeper\nToolPath1=" << tools_
                             << "\nToolDisplayName1=Catalyx\nToolType1=0\nToolMaxFiles1=0\n";
    setenv("VELDRA_MACHINE_REGISTRY", registry_.c_str(), 1);
    HostTest::SetUp();
  }
  void TearDown() override {
    for (int i = 1; i <= ToolFrame::RunningTools.Count(); ++i)
      if (ToolFrame::RunningTools.ProcessId(i) > 0) platform::Processes::CloseOrTerminate(ToolFrame::RunningTools.ProcessId(i), 2);
    HostTest::TearDown();
    unsetenv("VELDRA_MACHINE_REGISTRY");
    std::error_code ec;
    fs::remove_all(tools_, ec);
  }
  std::string tools_, registry_;
};

TEST_F(CatalyxPageUserPath, TheCatalyxEntryShowsWhereToSetTheAddressAndItsButtonStartsTheLibraryTool) {
  VeldraMain::gsbLoadToolRegistry();
  if (platform::MachineRegistry::Instance().Path() != registry_) GTEST_SKIP() << "registry was read before this test";
  ASSERT_EQ(ToolFrame::RegisteredTools.Count(), 1);
  VeldraMain::gsbBuildToolbar();
  ASSERT_TRUE(userinput::showActive(*window_));
  QAction* catalyx = window_->findChild<QAction*>(QStringLiteral("CatalyxKeeper"));
  ASSERT_NE(catalyx, nullptr);
  QWidget* button = window_->sstToolbar->toolBar()->widgetForAction(catalyx);
  ASSERT_NE(button, nullptr) << "Catalyx is on the tool bar";

  QString page;
  userinput::clickInNextDialog(QStringLiteral("cmdOpenLibraries"), [&](QWidget* dialog) {
    if (auto* text = dialog->findChild<QTextBrowser*>()) page = text->toPlainText();
  });
  userinput::clickAt(button);
  ASSERT_TRUE(waitFor([] { return ToolFrame::RunningTools.Count() == 1; }, 20000)) << "no library tool started";
  EXPECT_NE(page.indexOf(QStringLiteral("address is not set")), -1) << page.toStdString();
  EXPECT_NE(page.indexOf(QStringLiteral("\"CatalyxURL\"")), -1) << page.toStdString();
  EXPECT_NE(page.indexOf(QString::fromStdString(registry_)), -1) << "names the file to set it in";

  // Started beside the host as a tool without files: its window placed, and "Start" sent.
  const std::string log =
      platform::KnownFolders::UserDataFolder() + "/CatalyxKeeper-" + ToolFrame::RunningTools.InstanceKey(1) + ".log";
  EXPECT_TRUE(waitFor([&] { return readText(log).find("got Start") != std::string::npos; }, 20000)) << readText(log);
  EXPECT_TRUE(shown_.empty()) << shown_[0].prompt;
}

TEST_F(CatalyxPageUserPath, ClosingThePageStartsNothing) {
  VeldraMain::gsbLoadToolRegistry();
  userinput::clickInNextDialog(QStringLiteral("cmdClose"));
  window_->sstToolbar_ToolClick("CatalyxKeeper");
  EXPECT_EQ(ToolFrame::RunningTools.Count(), 0);
  EXPECT_TRUE(shown_.empty());
}

// At its starting size no child of the page is smaller than it needs.
TEST_F(CatalyxPageUserPath, ThePageGivesEveryChildTheRoomItNeeds) {
  frmCatalyxNotSet page(registry_, window_.get());
  EXPECT_EQ(LayoutFaults(page), "");
}

// Help on a desktop without a browser or a launcher: PATH holds nothing to run, so only the suite's
// own help window can show a page.
class HelpUserPath : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    fs::create_directories(home_ + "/nothing-to-run");
    setenv("PATH", (home_ + "/nothing-to-run").c_str(), 1);
    ToolFrame::HelpPath1 = ToolFrame::HelpPath2 = std::string(VELDRA_BIN_DIR) + "/VeldraDesk-HTML.chm";
  }
  void TearDown() override {
    if (QWidget* help = platform::HelpWindow()) delete help;
    setenv("PATH", oldPath_.c_str(), 1);
    HostTest::TearDown();
  }
  // The help window's page, as a file name, and its caption.
  static std::string page() {
    QWidget* help = platform::HelpWindow();
    auto* text = help ? help->findChild<QTextBrowser*>(QStringLiteral("txtHelp")) : nullptr;
    return text ? fs::path(text->source().toLocalFile().toStdString()).filename().string() : std::string();
  }
  static QPushButton* helpButton(const char* name) {
    QWidget* help = platform::HelpWindow();
    return help ? help->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
  }
  std::string oldPath_;
};

// The Help button of a host dialog, clicked, shows the page of its topic from the build's help
// folder in the help window, which follows its Contents and Back buttons; no box says help is
// missing.
TEST_F(HelpUserPath, AHelpButtonShowsItsPageInTheSuitesOwnWindow) {
  frmGlobalSystemSettings dialog(window_.get());
  ASSERT_TRUE(userinput::showActive(dialog));
  userinput::clickAt(dialog.cmdHelp);
  ASSERT_TRUE(waitFor([] { return platform::HelpWindow() && platform::HelpWindow()->isVisible(); }));
  EXPECT_EQ(page(), std::to_string(HelpTopics::GlobalSettings) + ".htm");
  EXPECT_EQ(platform::HelpWindow()->windowTitle(), QStringLiteral("Global System Settings - VeldraDesk Help"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(platform::HelpWindow(), 30000));
  userinput::clickAt(helpButton("cmdContents"));
  EXPECT_EQ(page(), std::to_string(HelpTopics::Contents) + ".htm");
  userinput::clickAt(helpButton("cmdBack"));
  EXPECT_EQ(page(), std::to_string(HelpTopics::GlobalSettings) + ".htm");
  EXPECT_TRUE(shown_.empty()) << shown_[0].prompt;
}

// Opened from a modal dialog, the help window takes clicks while the dialog waits.
TEST_F(HelpUserPath, HelpFromAModalDialogTakesClicksWhileTheDialogWaits) {
  frmGlobalSystemSettings dialog(window_.get());
  std::string reached;
  QTimer::singleShot(0, &dialog, [&] {
    if (QTest::qWaitForWindowExposed(&dialog, 30000)) {
      userinput::clickAt(dialog.cmdHelp);
      if (waitFor([] { return platform::HelpWindow() && platform::HelpWindow()->isVisible(); }) &&
          QTest::qWaitForWindowExposed(platform::HelpWindow(), 30000)) {
        userinput::clickAt(helpButton("cmdContents"));
        reached = page();
      }
    }
    static_cast<QDialog&>(dialog).reject();
  });
  dialog.exec();
  EXPECT_EQ(reached, std::to_string(HelpTopics::Contents) + ".htm");
  EXPECT_TRUE(shown_.empty()) << shown_[0].prompt;
}

// Every topic a window opens shows its own page, titled, in the help window.
TEST_F(HelpUserPath, EveryTopicShowsItsTitledPage) {
  for (long topic : HelpTopics::All()) {
    SCOPED_TRACE(topic);
    ToolFrame::gsbShowHelp(topic);
    EXPECT_EQ(page(), std::to_string(topic) + ".htm");
    EXPECT_TRUE(platform::HelpWindow()->windowTitle().endsWith(QStringLiteral(" - VeldraDesk Help")))
        << platform::HelpWindow()->windowTitle().toStdString();
  }
  EXPECT_TRUE(shown_.empty()) << shown_[0].prompt;
}

}  // namespace

