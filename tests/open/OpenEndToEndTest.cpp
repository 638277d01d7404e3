// The host in this process starts the real Unfurlor program from its tool bar, with a test tool
// registry. The tool's open dialog, Repair Console, automatic-repair dialog and save dialog are
// answered by the scripts it inherits; both files reach the host's loaded list.
#include <stdlib.h>

#include <QElapsedTimer>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "host/HostFixture.h"
#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "tests/EventWait.h"

namespace fs = std::filesystem;

namespace {

class OpenEndToEnd : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    for (const char* v : {"DIALOG_SCRIPT", "DIALOG_LOG", "MSGBOX_SCRIPT", "MSGBOX_LOG"})
      setenv((std::string("VELDRA_") + v).c_str(), (home_ + "/" + v + ".txt").c_str(), 1);
  }
  void TearDown() override {
    for (int i = 1; i <= ToolFrame::RunningTools.Count(); ++i)
      if (ToolFrame::RunningTools.ProcessId(i) > 0)
        platform::Processes::CloseOrTerminate(int(ToolFrame::RunningTools.ProcessId(i)), 2);
    for (const char* v : {"DIALOG_SCRIPT", "DIALOG_LOG", "MSGBOX_SCRIPT", "MSGBOX_LOG"})
      unsetenv((std::string("VELDRA_") + v).c_str());
    HostTest::TearDown();
  }
};

TEST_F(OpenEndToEnd, TwoFilesOpenedOneRepairedReachTheLoadedList) {
  const std::string registry = home_ + "/registry.ini";
  std::ofstream(registry) << "[Software\\Marrowfield, Inc.\\VeldraDesk-v1dot7\\Tools]\n"
                          << "ToolActName1=Unfurlor\nToolPath1=" << VELDRA_BIN_DIR
                          << "\nToolDisplayName1=Open\nToolType1=0\nToolMaxFiles1=25\n";
  setenv("VELDRA_MACHINE_REGISTRY", registry.c_str(), 1);
  VeldraMain::gsbLoadToolRegistry();
  unsetenv("VELDRA_MACHINE_REGISTRY");
  if (ToolFrame::RegisteredTools.Count() == 0) GTEST_SKIP() << "registry was read before this test";
  ASSERT_EQ(ToolFrame::RegisteredTools(1).ToolActName, "Unfurlor");

  const std::string folder = home_ + "/files";
  fs::create_directories(folder);
  const std::string clean = folder + "/pv_absolute_photometry.ies";
  const std::string faulty = folder + "/lamp_line_faults.ies";
  const std::string repaired = folder + "/lamp_line_repaired.ies";
  fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/pv_absolute_photometry.ies", clean);
  fs::copy_file(std::string(VELDRA_FIXTURES) + "/open/lamp_line_faults.ies", faulty);
  // The open dialog chooses both files, the save dialog names the repaired copy.
  std::ofstream(home_ + "/DIALOG_SCRIPT.txt") << clean << "|" << faulty << "\n" << repaired << "\n";
  // The console's Automatic, then the five repairs of the lamp and ballast lines (the lamp count
  // typed as 3).
  std::ofstream(home_ + "/MSGBOX_SCRIPT.txt") << "Automatic\nChange=3\nChange\nChange\nChange\nChange\n";

  window_->sstToolbar_ToolClick("Unfurlor");
  ASSERT_EQ(ToolFrame::RunningTools.Count(), 1);
  const int pid = int(ToolFrame::RunningTools.ProcessId(1));
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(waitFor([&] {
    window_->tmrDataExchange_Timer();
    return VeldraMain::LoadedRecords.Count() == 2;
  })) << readText(home_ + "/MSGBOX_LOG.txt") << readText(home_ + "/DIALOG_LOG.txt");
  EXPECT_EQ(names(), (std::vector<std::string>{clean, repaired}));
  EXPECT_EQ(saved(), (std::vector<int>{-1, -1}));  // the repaired file was saved
  EXPECT_EQ(VeldraMain::LoadedRecords(2).NumLamps, 3);
  EXPECT_EQ(VeldraMain::LoadedRecords(2).PhotometricType, 1);
  EXPECT_EQ(VeldraMain::LoadedRecords(2).Multiplier, 1.0f);
  EXPECT_EQ(window_->lstLoadedFilesList->count(), 2);
  // The host answered Close and the tool ended.
  EXPECT_TRUE(platform::Processes::Wait(pid, 10));

  const std::string boxes = readText(home_ + "/MSGBOX_LOG.txt");
  EXPECT_NE(boxes.find("\"form\":\"dlgChoice\""), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("Repair Console: lamp_line_faults"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("Automatic Repair: lamp_line_faults.ies"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("Invalid Number of Lamps"), std::string::npos) << boxes;
  const std::string dialogs = readText(home_ + "/DIALOG_LOG.txt");
  EXPECT_NE(dialogs.find("Open Photometric File "), std::string::npos) << dialogs;
  EXPECT_NE(dialogs.find("Save Repaired File As..."), std::string::npos) << dialogs;
  EXPECT_TRUE(readText(home_ + "/MSGBOX_SCRIPT.txt").find_first_not_of("\r\n") == std::string::npos);
  // The repaired copy reads cleanly with the host's reader; the fixture copy is unchanged.
  std::string p = repaired, message;
  VeldraMain::gsbReadIESFile(p, message, 1);
  EXPECT_EQ(message, "");
  EXPECT_EQ(readText(faulty), readText(std::string(VELDRA_FIXTURES) + "/open/lamp_line_faults.ies"));
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Unfurlor", "OpenInitDir"), folder);
}

}  // namespace
