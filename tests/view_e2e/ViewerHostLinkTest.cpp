// The real VeldraDesk and the real Glimpser on a real X display (Xvfb in the test run): the host
// starts the viewer on two corpus files (one instance each), both windows sit embedded in the
// host's window under their file's caption, and a posted "Close" ends one viewer after its close
// notice, which the host takes and marks the instance closed.

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"
#include "tests/EventWait.h"
#include "tests/host_e2e/DeskOnDisplay.h"

namespace W = platform::Windows;
namespace P = platform::Processes;

namespace {

const char* kCaption = "Veldra Vantage Edition v1.7";

class ViewerHostLinkTest : public DeskOnDisplayTest {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    registerTool("Glimpser", VELDRA_BIN_DIR, 2, 1);
    msgLog_ = home_ + "/msgbox.log";
    setenv("VELDRA_MSGBOX_LOG", msgLog_.c_str(), 1);
    std::filesystem::create_directories(home_ + "/files");
    for (const char* file : {"pv_absolute_photometry.ies", "eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies"}) {
      names_.push_back(file);
      files_.push_back(home_ + "/files/" + file);
      std::filesystem::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + file, files_.back());
    }
  }
  void TearDown() override {
    // Every viewer still open is closed first: an orphaned one would hold the test's output open.
    for (const char* instance : {"1", "2"}) ToolFrame::gsbPostCommand("Glimpser", instance, "Close");
    for (const auto& name : names_)
      waitFor([&] { return W::FindByCaption(QString::fromStdString("Glimpser " + name)) == 0; }, 60000);
    if (hostPid_ > 0) P::CloseOrTerminate(hostPid_, 2);
    unsetenv("VELDRA_MSGBOX_LOG");
    DeskOnDisplayTest::TearDown();
  }
  std::string msgLog_;
  std::vector<std::string> files_, names_;
  int hostPid_ = 0;
};

TEST_F(ViewerHostLinkTest, TwoEmbeddedViewersAndOneClosesOnCommand) {
  const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {files_[0] + "," + files_[1] + ",/V"});
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;
  W::Handle window = 0;
  ASSERT_TRUE(waitFor([&] { return (window = W::FindByCaption(kCaption)) != 0 || !P::IsAlive(hostPid_); }));
  ASSERT_NE(window, 0) << "the host ended: " << readText(msgLog_);

  // One viewer per file (it shows one), each embedded in the host window under its file's name.
  W::Handle viewers[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const QString caption = QString::fromStdString("Glimpser " + names_[i]);
    ASSERT_TRUE(waitFor([&] { return (viewers[i] = W::FindByCaption(caption)) != 0; }))
        << caption.toStdString() << " " << readText(msgLog_);
  }
  const QRect hostRect = W::Rect(window);
  for (W::Handle v : viewers) EXPECT_TRUE(hostRect.intersects(W::Rect(v)));

  // A "Close" posted to the first viewer: it posts its close notice, which the host takes (a
  // notice not taken would stay in the host's mailbox), and ends; the second stays.
  ASSERT_TRUE(waitFor([&] { return W::FindByCaption(QString::fromStdString("Glimpser " + names_[0])) != 0; }));
  ToolFrame::gsbPostCommand("Glimpser", "1", "Close");
  EXPECT_TRUE(waitFor([&] { return W::FindByCaption(QString::fromStdString("Glimpser " + names_[0])) == 0; }, 60000));
  EXPECT_TRUE(waitFor([&] { return key("VeldraZV").empty(); }, 60000));
  EXPECT_NE(W::FindByCaption(QString::fromStdString("Glimpser " + names_[1])), 0u);
  EXPECT_FALSE(platform::GetSetting("VeldraDesk", "Glimpser", "CurFormWidth").empty());

  // The host has marked the instance closed ("-99"): a command in its name gets no answer, where
  // one for an instance whose process has merely ended would be answered at once. "RefreshData"
  // after it shows when the host has handled both.
  ASSERT_TRUE(waitFor([&] { return childrenRunning(hostPid_, "Glimpser").size() == 1; }, 60000));
  ToolFrame::gsbClearRecords();
  ToolFrame::gsbPostWhenFree("VeldraZV", "RefreshLoadedCount,Glimpser,1");
  ToolFrame::gsbPostWhenFree("VeldraZV", "RefreshData");
  ASSERT_TRUE(waitFor([&] { return key("VeldraZV").empty() && !key("Filename1").empty(); }, 60000));
  EXPECT_EQ(key("Glimpser|1"), "");
}

}  // namespace
