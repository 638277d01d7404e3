// The real VeldraDesk and the real Amendor on a real X display (Xvfb in the test run): the host's
// tool bar starts the editor on the checked corpus file, the editor's Edit Raw dialog takes a
// scripted text, and the editor's OK sends the record back. A valid edit of a candela value and the
// "[LUMCAT]" line reaches the host's record, unsaved; a text with 0 input watts is refused, Cancel
// follows, and the host's record stays as it was.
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

namespace {

const char* kFile = "pv_rectangular_opening.ies";
const char* kCaption = "Veldra Vantage Edition v1.7";

// The file's text with one replacement, as a script text: no final line end, "\n" for each break.
std::string scriptText(const std::string& file, const std::string& from, const std::string& to) {
  std::string text = readText(file);
  while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return "";
  text.replace(at, from.size(), to);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\r\n") == 0) {
      out += "\\n";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

class AmendorRawEditTest : public DeskOnDisplayTest {
 protected:
  void SetUp() override {
    DeskOnDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    registerTool("Amendor", VELDRA_BIN_DIR, 1, 1);
    std::filesystem::create_directories(home_ + "/files");
    file_ = home_ + "/files/" + kFile;
    std::filesystem::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + kFile, file_);
    actionLog_ = home_ + "/actions.log";
    msgLog_ = home_ + "/msgbox.log";
    std::ofstream(home_ + "/actions.script") << "[frmVeldra] Amendor\n[frmEdit] cmdPreview\n[frmEdit] cmdOk\n";
    setenv("VELDRA_ACTION_SCRIPT", (home_ + "/actions.script").c_str(), 1);
    setenv("VELDRA_ACTION_LOG", actionLog_.c_str(), 1);
    setenv("VELDRA_MSGBOX_SCRIPT", (home_ + "/msgbox.script").c_str(), 1);
    setenv("VELDRA_MSGBOX_LOG", msgLog_.c_str(), 1);
  }
  void TearDown() override {
    for (const int pid : childrenRunning(hostPid_, "Amendor")) P::Terminate(pid);
    if (hostPid_ > 0) P::CloseOrTerminate(hostPid_, 2);
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG", "VELDRA_MSGBOX_SCRIPT", "VELDRA_MSGBOX_LOG"})
      unsetenv(v);
    DeskOnDisplayTest::TearDown();
  }
  bool done(const std::string& line) const {
    return readText(actionLog_).find("\"answer\":\"" + line + "\",\"done\":true") != std::string::npos;
  }
  std::string logs() const { return readText(actionLog_) + readText(msgLog_); }

  // Starts the host on the file, lets the editor run its script to its OK, and reads back the
  // host's record of the file.
  void runEditor(const std::string& msgboxScript) {
    std::ofstream(home_ + "/msgbox.script") << msgboxScript;
    const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", {file_});
    ASSERT_TRUE(host.ok()) << host.error;
    hostPid_ = host.pid;
    W::Handle window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = W::FindByCaption(kCaption)) != 0 || !P::IsAlive(hostPid_); }));
    ASSERT_NE(window, 0) << "the host ended: " << logs();
    ASSERT_TRUE(waitFor([&] { return done("[frmEdit] cmdOk"); })) << logs();
    EXPECT_TRUE(done("[frmEdit] cmdPreview")) << logs();
    EXPECT_TRUE(waitFor([&] { return childrenRunning(hostPid_, "Amendor").empty(); }, 60000)) << logs();
    ToolFrame::gsbClearRecords();
    ToolFrame::gsbPostWhenFree("VeldraZV", "RefreshData");
    ASSERT_TRUE(waitFor([&] { return key("VeldraZV").empty() && !key("Filename1").empty(); }, 60000)) << logs();
    std::string message;
    ASSERT_EQ(ToolFrame::gfnReadRecords(message), 0) << message;
    ASSERT_EQ(VeldraMain::ScratchRecords.Count(), 1);
  }
  static bool hasLine(const PhotometricRecord& r, const std::string& line) {
    for (int i = 1; i <= r.Keywords.Count(); ++i)
      if (r.Keywords(i) == line) return true;
    return false;
  }
  std::string file_, actionLog_, msgLog_;
  int hostPid_ = 0;
};

TEST_F(AmendorRawEditTest, AValidRawEditReachesTheHostsRecordUnsaved) {
  std::string text = scriptText(file_, "[LUMCAT] BD0150", "[LUMCAT] XY-7");
  const std::size_t at = text.find("\\n2200.0 ");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 9, "\\n2345.6 ");
  runEditor("OK=" + text + "\n");
  const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
  EXPECT_EQ(r.Filename, file_);
  EXPECT_TRUE(hasLine(r, "[LUMCAT] XY-7")) << logs();
  EXPECT_FALSE(hasLine(r, "[LUMCAT] BD0150"));
  EXPECT_NEAR(r.Candela(1, 1), 2345.6, 0.001);
  EXPECT_NEAR(r.Candela(1, 2), 2000.2, 0.001);
  EXPECT_NE(r.Saved, -1);
  EXPECT_EQ(readText(msgLog_).find("This is no longer a valid file."), std::string::npos) << logs();
}

TEST_F(AmendorRawEditTest, ZeroWattsIsRefusedAndCancelKeepsTheHostsRecord) {
  const std::string text = scriptText(file_, "\r\n1.0 1.0 15\r\n", "\r\n1.0 1.0 0\r\n");
  ASSERT_FALSE(text.empty());
  // The dialog's OK, the message's OK, then the dialog's Cancel.
  runEditor("OK=" + text + "\nOK\nCancel\n");
  EXPECT_NE(readText(msgLog_).find("This is no longer a valid file."), std::string::npos) << logs();
  const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
  EXPECT_EQ(r.InputWatts, 15);
  EXPECT_TRUE(hasLine(r, "[LUMCAT] BD0150"));
  EXPECT_NEAR(r.Candela(1, 1), 2200, 0.001);
}

}  // namespace
