// The real VeldraDesk and the real Genesor on a real X display (Xvfb in the test run), driven as a
// user would through one action script: the host's tool bar starts the wizard with nothing
// checked; its six pages are filled (type C presets, candela values pasted from the clipboard) and
// Finish And Save As writes the file, which the host then holds. A second wizard finishes unnamed:
// the host holds a "new_file_<n>" too, not saved, and its exit asks about it.
#include <QClipboard>
#include <QGuiApplication>

#include <filesystem>
#include <fstream>
#include <string>

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Processes.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "runtime/Text.h"
#include "tests/EventWait.h"
#include "tests/host_e2e/DeskOnDisplay.h"

namespace W = platform::Windows;
namespace P = platform::Processes;

namespace {

const char* kCaption = "Veldra Vantage Edition v1.7";
// Ten cones of the downlight preset in the one lateral plane.
const char* kCandela = "1000\n990\n950\n880\n760\n600\n400\n200\n50\n0\n";

class GenesorEndToEndTest : public DeskOnDisplayTest {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    registerTool("Genesor", VELDRA_BIN_DIR, 0, 0);
    std::filesystem::create_directories(home_ + "/files");
    saved_ = home_ + "/files/downlight.ies";
    actionLog_ = home_ + "/actions.log";
    msgLog_ = home_ + "/msgbox.log";
    std::ofstream(home_ + "/actions.script")
        << "[frmVeldra] Genesor\n"
        << "[frmSample] cmdNext10|txtNumLamps=1|txtLumPerLamp=1000|txtMultiplier=1|txtBallast=1|txtWatt=50|lmpCmbShape=4|txtWidth=0.5\n"
        << "[frmSample] cmdNext20\n"
        << "[frmSample] rdoC\n"
        << "[frmSample] cmdNext30|phoCmbVert=1|phoCmbHorz=1\n"
        << "[frmSample] cdaPaste\n"
        << "[frmSample] cmdNext50\n"
        << "[frmSample] cmdSaveAs\n";
    std::ofstream(home_ + "/dialog.script") << saved_ << "\n";
    std::ofstream(home_ + "/msgbox.script") << "";  // every box takes its default answer
    setenv("VELDRA_ACTION_SCRIPT", (home_ + "/actions.script").c_str(), 1);
    setenv("VELDRA_ACTION_LOG", actionLog_.c_str(), 1);
    setenv("VELDRA_DIALOG_SCRIPT", (home_ + "/dialog.script").c_str(), 1);
    setenv("VELDRA_DIALOG_LOG", (home_ + "/dialog.log").c_str(), 1);
    setenv("VELDRA_MSGBOX_SCRIPT", (home_ + "/msgbox.script").c_str(), 1);
    setenv("VELDRA_MSGBOX_LOG", msgLog_.c_str(), 1);
  }
  void TearDown() override {
    for (const int pid : childrenRunning(hostPid_, "Genesor")) P::Terminate(pid);
    if (hostPid_ > 0) P::CloseOrTerminate(hostPid_, 2);
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG", "VELDRA_DIALOG_SCRIPT", "VELDRA_DIALOG_LOG",
                          "VELDRA_MSGBOX_SCRIPT", "VELDRA_MSGBOX_LOG"})
      unsetenv(v);
    DeskOnDisplayTest::TearDown();
  }
  bool done(const std::string& line) const {
    return readText(actionLog_).find("\"answer\":\"" + line + "\",\"done\":true") != std::string::npos;
  }
  std::string logs() const { return readText(actionLog_) + readText(msgLog_) + readText(home_ + "/dialog.log"); }
  std::string saved_, actionLog_, msgLog_;
  int hostPid_ = 0;
};

TEST_F(GenesorEndToEndTest, TheSixPagesSaveAFileAndFinishUnnamedSendsAnotherIntoTheHost) {
  // The candela values wait on this process's clipboard; waitFor serves them while it waits.
  QGuiApplication::clipboard()->setText(QString::fromLatin1(kCandela));
  const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {});
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;
  W::Handle window = 0;
  ASSERT_TRUE(waitFor([&] { return (window = W::FindByCaption(kCaption)) != 0 || !P::IsAlive(hostPid_); }));
  ASSERT_NE(window, 0) << "the host ended: " << logs();

  ASSERT_TRUE(waitFor([&] { return done("[frmVeldra] Genesor"); })) << logs();
  ASSERT_TRUE(waitFor([&] { return done("[frmSample] cmdSaveAs"); }, 60000)) << logs();
  EXPECT_TRUE(done("[frmSample] cdaPaste")) << logs();
  // The host answers the finish with Close: the wizard ends.
  EXPECT_TRUE(waitFor([&] { return childrenRunning(hostPid_, "Genesor").empty(); }, 60000)) << logs();

  // The saved file reads back with the values of the pages.
  std::string path = saved_, message;
  VeldraMain::ScratchRecords.ReDim(0);
  VeldraMain::gsbReadIESFile(path, message, 0);
  ASSERT_EQ(message, "") << logs();
  {
    const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
    EXPECT_EQ(r.Keywords(1), "IESNA:LM-63-2002");
    EXPECT_EQ(rt::Trim(r.Keywords(2)), "[TEST]");
    EXPECT_EQ(r.LumensPerLamp, 1000);
    EXPECT_EQ(r.InputWatts, 50);
    EXPECT_EQ(r.Width, -0.5f) << "a circle's diameter";
    EXPECT_EQ(r.Length, -0.5f);
    EXPECT_EQ(r.PhotometricType, 1);
    ASSERT_EQ(r.NumVertAngles, 10);
    ASSERT_EQ(r.NumHorAngles, 1);
    EXPECT_EQ(r.VertAngles(10), 90);
    EXPECT_EQ(r.Candela(1, 1), 1000);
    EXPECT_EQ(r.Candela(1, 6), 600);
    EXPECT_EQ(r.Candela(1, 10), 0);
  }

  // A second wizard, finished unnamed.
  std::ofstream(home_ + "/actions.script", std::ios::app)
      << "[frmVeldra] Genesor\n"
      << "[frmSample] cmdNext10|txtNumLamps=2|txtLumPerLamp=-1|txtMultiplier=1|txtBallast=1|txtWatt=20\n"
      << "[frmSample] cmdNext20\n"
      << "[frmSample] rdoC\n"
      << "[frmSample] cmdNext30|phoCmbVert=1|phoCmbHorz=1\n"
      << "[frmSample] cdaPaste\n"
      << "[frmSample] cmdNext50\n"
      << "[frmSample] cmdUnname\n";
  ASSERT_TRUE(waitFor([&] { return done("[frmSample] cmdUnname"); }, 60000)) << logs();
  EXPECT_TRUE(waitFor([&] { return childrenRunning(hostPid_, "Genesor").empty(); }, 60000)) << logs();

  // What the host holds: its "Check All" checks both, and "RefreshData" writes them into the
  // exchange section (emptied first).
  std::ofstream(home_ + "/actions.script", std::ios::app) << "[frmVeldra] ID_CheckAll\n";
  ASSERT_TRUE(waitFor([&] { return done("[frmVeldra] ID_CheckAll"); })) << logs();
  ToolFrame::gsbClearRecords();
  ToolFrame::gsbPostWhenFree("VeldraZV", "RefreshData");
  ASSERT_TRUE(waitFor([&] { return key("VeldraZV").empty() && !key("Filename2").empty(); }, 60000)) << logs();
  ASSERT_EQ(ToolFrame::gfnReadRecords(message), 0) << message;
  ASSERT_EQ(VeldraMain::ScratchRecords.Count(), 2);
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, saved_);
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Candela(1, 3), 950);
  EXPECT_EQ(rt::Left(VeldraMain::ScratchRecords(2).Filename, 9), "new_file_");
  EXPECT_EQ(VeldraMain::ScratchRecords(2).NumLamps, 2);
  EXPECT_EQ(VeldraMain::ScratchRecords(2).LumensPerLamp, -1);

  // The unnamed file is not saved: closing the host's window asks first (answered Yes).
  std::ofstream(home_ + "/msgbox.script") << "Yes\n";
  askToClose(window);
  EXPECT_TRUE(P::Wait(hostPid_, 15)) << logs();
  EXPECT_NE(readText(msgLog_).find("You have unsaved files in your loaded files list. Do you still want to exit?"),
            std::string::npos)
      << logs();
  hostPid_ = 0;
}

}  // namespace
