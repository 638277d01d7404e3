// The real VeldraDesk and the real Transmuter on the X display of the test run: the host loads a
// corpus file with a candela multiplier, its tool bar's Transmuter starts the conversion tool on
// it, and the tool, driven by the same action script, sends a converted copy (Refresh), then
// converts the original onto a Type C preset and sends it in its place (Ok). The host then holds
// "Copy_<name>" and the converted original, both unsaved, with the preset's angle counts,
// multiplier 1 and the "[_CONVERT]" lines, and asks before it exits.
#include <filesystem>
#include <fstream>
#include <string>

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Processes.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "tests/EventWait.h"
#include "tests/host_e2e/DeskOnDisplay.h"

namespace W = platform::Windows;
namespace P = platform::Processes;
namespace fs = std::filesystem;

namespace {

const char* kFile = "pv_relative_photometry_with_multiplier.ies";
const char* kCaption = "Veldra Vantage Edition v1.7";
const char* kKeyword = "[_CONVERT] Converted end to end";

class TransmuterEndToEnd : public DeskOnDisplayTest {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    registerTool("Transmuter", VELDRA_BIN_DIR, 1, 1);
    actionLog_ = home_ + "/actions.log";
    msgLog_ = home_ + "/msgbox.log";
    // Refresh on the copy with the convert section on, Type C (the file's type) and the presets
    // "10: 0 to 90, 10 Degree Increment" and "19: 0 to 180, 10 Degree Increment"; then Work On
    // Original, a keyword of this test's own, and Ok.
    std::ofstream(home_ + "/actions.script") << "[frmVeldra] Transmuter\n"
                                             << "[frmConvert] cmdRefresh|chkConvert=1|cbxHorAngles=3|cbxVertAngles=4\n"
                                             << "[frmConvert] optWorkOnOriginal\n"
                                             << "[frmConvert] cmdOk|txtConvert=" << kKeyword << "\n";
    std::ofstream(home_ + "/msgbox.script") << "";  // every box takes its default answer
    setenv("VELDRA_ACTION_SCRIPT", (home_ + "/actions.script").c_str(), 1);
    setenv("VELDRA_ACTION_LOG", actionLog_.c_str(), 1);
    setenv("VELDRA_MSGBOX_SCRIPT", (home_ + "/msgbox.script").c_str(), 1);
    setenv("VELDRA_MSGBOX_LOG", msgLog_.c_str(), 1);
    fs::create_directories(home_ + "/files");
    file_ = home_ + "/files/" + kFile;
    fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + kFile, file_);
  }
  void TearDown() override {
    for (const int pid : childrenRunning(hostPid_, "Transmuter")) P::Terminate(pid);
    if (hostPid_ > 0) P::CloseOrTerminate(hostPid_, 2);
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG", "VELDRA_MSGBOX_SCRIPT", "VELDRA_MSGBOX_LOG"})
      unsetenv(v);
    DeskOnDisplayTest::TearDown();
  }
  bool done(const std::string& line) const {
    return readText(actionLog_).find("\"answer\":\"" + line + "\",\"done\":true") != std::string::npos;
  }
  std::string logs() const { return readText(actionLog_) + readText(msgLog_); }
  std::string actionLog_, msgLog_, file_;
  int hostPid_ = 0;
};

TEST_F(TransmuterEndToEnd, TheToolBarStartsItAndTheHostGetsTheConvertedFile) {
  std::string path = file_, message;
  ReadPhotometricFile(path, message);
  ASSERT_EQ(message, "");
  const PhotometricRecord original = VeldraMain::ScratchRecords(1);
  ASSERT_EQ(original.Multiplier, 1.5f);

  const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {file_});
  ASSERT_TRUE(host.ok()) << host.error;
  hostPid_ = host.pid;
  W::Handle window = 0;
  ASSERT_TRUE(waitFor([&] { return (window = W::FindByCaption(kCaption)) != 0 || !P::IsAlive(hostPid_); }));
  ASSERT_NE(window, 0) << "the host ended: " << logs();

  // The tool bar starts the tool on the checked file; its window takes its three lines, the
  // Refresh on the copy says what it sent, and Ok ends it on the host's "Close".
  ASSERT_TRUE(waitFor([&] { return done("[frmVeldra] Transmuter"); })) << logs();
  ASSERT_TRUE(waitFor([&] { return done(std::string("[frmConvert] cmdOk|txtConvert=") + kKeyword); })) << logs();
  EXPECT_TRUE(done("[frmConvert] cmdRefresh|chkConvert=1|cbxHorAngles=3|cbxVertAngles=4")) << logs();
  EXPECT_NE(readText(msgLog_).find("Copy of original photometric file has been created, converted and sent to VeldraZV."),
            std::string::npos)
      << logs();
  EXPECT_TRUE(waitFor([&] { return childrenRunning(hostPid_, "Transmuter").empty(); }, 60000)) << logs();
  ASSERT_TRUE(P::IsAlive(hostPid_));

  // What the host holds: "Check All" checks the copy too, and "RefreshData" writes the checked
  // files into the exchange section (emptied first).
  std::ofstream(home_ + "/actions.script", std::ios::app) << "[frmVeldra] ID_CheckAll\n";
  ASSERT_TRUE(waitFor([&] { return done("[frmVeldra] ID_CheckAll"); })) << logs();
  ToolFrame::gsbClearRecords();
  ToolFrame::gsbPostWhenFree("VeldraZV", "RefreshData");
  ASSERT_TRUE(waitFor([&] { return key("VeldraZV").empty() && !key("Filename2").empty(); }, 60000)) << logs();
  ASSERT_EQ(ToolFrame::gfnReadRecords(message), 0) << message;
  ASSERT_EQ(VeldraMain::ScratchRecords.Count(), 2);
  const PhotometricRecord& converted = VeldraMain::ScratchRecords(1);
  const PhotometricRecord& copy = VeldraMain::ScratchRecords(2);
  EXPECT_EQ(converted.Filename, file_);
  EXPECT_EQ(copy.Filename, home_ + "/files/Copy_" + kFile);
  for (const PhotometricRecord* r : {&converted, &copy}) {
    SCOPED_TRACE(r->Filename);
    EXPECT_EQ(r->Saved, 0);
    EXPECT_EQ(r->PhotometricType, 1);
    EXPECT_EQ(r->NumHorAngles, 10);
    EXPECT_EQ(r->NumVertAngles, 19);
    EXPECT_EQ(r->Multiplier, 1.0f);
    ASSERT_EQ(r->Keywords.Count(), original.Keywords.Count() + 1);
    // The nadir keeps the file's candela times its multiplier.
    EXPECT_NEAR(r->Candela(1, 1), 2200.0 * 1.5, 0.01);
  }
  EXPECT_EQ(copy.Keywords(copy.Keywords.Count()), "[_CONVERT] Photometric web converted from original test data");
  EXPECT_EQ(converted.Keywords(converted.Keywords.Count()), kKeyword);

  // Two unsaved files now (the copy and the converted original): the host asks before it exits.
  std::ofstream(home_ + "/msgbox.script") << "Yes\n";
  askToClose(window);
  EXPECT_TRUE(P::Wait(hostPid_, 15));
  EXPECT_NE(readText(msgLog_).find("You have unsaved files in your loaded files list. Do you still want to exit?"),
            std::string::npos)
      << readText(msgLog_);
  hostPid_ = 0;
}

}  // namespace
