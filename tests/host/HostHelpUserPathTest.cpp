// What a user reaches from the host's own windows: a Help button opens the suite's page of its
// topic in the desktop's browser, and the tool bar's "Catalyx" with no web library address set
// shows our page, whose button starts the library tool beside the host.
#include <QDesktopServices>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

#include <filesystem>
#include <fstream>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "host/frmCatalyxNotSet.h"
#include "host/frmGlobalSystemSettings.h"
#include "platform/KnownFolders.h"
#include "platform/MachineRegistry.h"
#include "tests/EventWait.h"
#include "tests/UserInput.h"
#include "tests/WindowFit.h"
#include "tests/host/HostFixture.h"

namespace fs = std::filesystem;

namespace {

// Stands in for the desktop's browser: the addresses the suite asks it to open.
class OpenedUrls : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls.push_back(url); }
};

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

using HelpUserPath = HostTest;

// The Help button of a host dialog, clicked, opens the page of its topic from the build's help
// folder in the desktop's browser, and no box says help is missing.
TEST_F(HelpUserPath, TheSettingsDialogsHelpButtonOpensItsPage) {
  ToolFrame::HelpPath1 = ToolFrame::HelpPath2 = std::string(VELDRA_BIN_DIR) + "/VeldraDesk-HTML.chm";
  OpenedUrls browser;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
  {
    frmGlobalSystemSettings dialog(window_.get());
    ASSERT_TRUE(userinput::showActive(dialog));
    userinput::clickAt(dialog.cmdHelp);
  }
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  EXPECT_TRUE(shown_.empty()) << shown_[0].prompt;
  ASSERT_EQ(browser.urls.size(), 1u);
  const fs::path opened = browser.urls[0].toLocalFile().toStdString();
  EXPECT_EQ(opened.filename(), std::to_string(HelpTopics::GlobalSettings) + ".htm");
  EXPECT_TRUE(fs::is_regular_file(opened)) << opened;
}

}  // namespace

#include "HostHelpUserPathTest.moc"
