// Stashor as the host runs it: started with the six start fields on a record in the exchange
// section, told "Start", its save dialog answered by script; what it writes to disk and to the
// exchange slot, and what it posts to the host's mailbox.
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "SaveFixture.h"
#include "exchange/ToolFrame.h"
#include "platform/Processes.h"
#include "runtime/Clock.h"

namespace {

const std::string kCorpusFile = std::string(VELDRA_CORPUS) + "/ies/pv_absolute_photometry.ies";

class StashorEndToEnd : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ToolFrame::ExchangeSection = "Data Exchange";
    ToolFrame::FilesToRead = 25;
    setenv("VELDRA_DIALOG_SCRIPT", (dir_ + "/dialogs.txt").c_str(), 1);
    setenv("VELDRA_DIALOG_LOG", (dir_ + "/dialogs.log").c_str(), 1);
    setenv("VELDRA_MSGBOX_SCRIPT", (dir_ + "/boxes.txt").c_str(), 1);
    setenv("VELDRA_MSGBOX_LOG", (dir_ + "/boxes.log").c_str(), 1);
    writeFile(dir_ + "/boxes.txt", "");
  }
  void TearDown() override {
    if (pid_ > 0 && platform::Processes::IsAlive(pid_)) platform::Processes::Terminate(pid_);
    for (const char* v : {"VELDRA_DIALOG_SCRIPT", "VELDRA_DIALOG_LOG", "VELDRA_MSGBOX_SCRIPT", "VELDRA_MSGBOX_LOG"})
      unsetenv(v);
    SaveTest::TearDown();
  }
  // Loads the corpus file (copied to path) into exchange slot 1 as the host does before a start.
  void loadIntoSlot1(const std::string& path) {
    std::filesystem::copy_file(kCorpusFile, path);
    std::string p = path, message;
    VeldraMain::gsbReadIESFile(p, message, 1);
    ASSERT_EQ(message, "");
    ASSERT_EQ(ToolFrame::gfnWriteRecords(1, 1, 1), 1);
  }
  void start(int loadedCount) {
    const auto r = platform::Processes::Start(
        std::string(VELDRA_BIN_DIR) + "/Stashor",
        {"4242,0,VeldraZV,1," + std::to_string(loadedCount) + ",Data Exchange"});
    ASSERT_TRUE(r.ok()) << r.error;
    pid_ = r.pid;
    ToolFrame::gsbPostCommand("Stashor", "1", "Start");
  }
  // The next command the tool posts to the host, taken as the host takes it; empty after 20 s.
  static std::string nextHostCommand() {
    const double t0 = rt::MonotonicSeconds();
    while (rt::MonotonicSeconds() - t0 < 20) {
      const std::string c = ToolFrame::gfnTakeCommand("VeldraZV", "");
      if (!c.empty()) return c;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }
  void closeTool() {
    ToolFrame::gsbPostCommand("Stashor", "1", "Close");
    EXPECT_TRUE(platform::Processes::Wait(pid_, 10));
  }
  int pid_ = 0;
};

TEST_F(StashorEndToEnd, SaveUnderANewNameIsReportedAsNewWithTheRecordInItsSlot) {
  const std::string oldPath = dir_ + "/lum.ies";
  const std::string newPath = dir_ + "/renamed.ies";
  loadIntoSlot1(oldPath);
  writeFile(dir_ + "/dialogs.txt", newPath + "|filter=1\n");
  start(1);
  EXPECT_EQ(nextHostCommand(), "SendNewData,Stashor,1");
  EXPECT_EQ(nextHostCommand(), "ReturnClose,Stashor,1");
  closeTool();

  // The new file is there and reads as the record; the slot names it.
  std::string p = newPath, message;
  VeldraMain::gsbReadIESFile(p, message, 1);
  EXPECT_EQ(message, "");
  std::string readMessage;
  ASSERT_EQ(ToolFrame::gfnReadRecords(readMessage), 0) << readMessage;
  EXPECT_EQ(VeldraMain::ScratchRecords(1).Filename, newPath);
  // The dialog opened in the old folder with the old name, its extension included, and the IES
  // filter.
  const std::string log = readFile(dir_ + "/dialogs.log");
  EXPECT_NE(log.find("Save Photometric File As..."), std::string::npos) << log;
  EXPECT_NE(log.find("\"fileName\":\"lum.ies\""), std::string::npos) << log;
}

TEST_F(StashorEndToEnd, ReportsFollowTheChosenName) {
  struct Case {
    const char* oldName;
    std::string answer;  // relative to the test folder
    int loaded;
    std::string expected;  // first command posted
  };
  const Case cases[] = {
      {"same.ies", "same.ies|filter=1", 1, "SendSavedData,Stashor,1"},
      {"new_file_3.ies", "lum3.ies|filter=1", 1, "SendRenamedData,Stashor,1,"},
      // With 25 files in the host a new file is written but not reported.
      {"cap.ies", "cap2.ies|filter=1", 25, "ReturnClose,Stashor,1"},
      {"cancel.ies", "CANCEL", 1, "ReturnClose,Stashor,1"},
      // Switched from the EULUMDAT filter to IES: the name takes the IES extension.
      {"lum.ldt", "out.ldt|filter=1", 1, "SendNewData,Stashor,1"},
      // A name no writer takes is refused and the dialog comes back (cancelled here).
      {"odd.ies", "odd.txt|filter=1\nCANCEL", 1, "ReturnClose,Stashor,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oldName);
    const std::string sub = dir_ + "/" + std::to_string(&c - cases);
    std::filesystem::create_directory(sub);
    const std::string oldPath = sub + "/" + c.oldName;
    loadIntoSlot1(oldPath);
    writeFile(dir_ + "/dialogs.txt", c.answer == "CANCEL" ? "CANCEL\n" : sub + "/" + c.answer + "\n");

    start(c.loaded);
    std::string expected = c.expected;
    if (expected.back() == ',') expected += oldPath;
    EXPECT_EQ(nextHostCommand(), expected);
    if (expected.rfind("ReturnClose", 0) != 0) {
      EXPECT_EQ(nextHostCommand(), "ReturnClose,Stashor,1");
    }
    closeTool();
  }
  const std::string boxes = readFile(dir_ + "/boxes.log");
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/0/same.ies"));
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/1/lum3.ies"));
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/2/cap2.ies"));
  EXPECT_NE(boxes.find("Maximum number of files loaded. Cannot save as new."), std::string::npos) << boxes;
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/4/out.ies"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/4/out.ldt"));
  // For lum.ldt the dialog offered the EULUMDAT filter.
  const std::string dialogs = readFile(dir_ + "/dialogs.log");
  EXPECT_NE(dialogs.find("\"filterIndex\":3"), std::string::npos) << dialogs;
  EXPECT_NE(boxes.find("The file name must end in .ies"), std::string::npos) << boxes;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/5/odd.txt"));
}

TEST_F(StashorEndToEnd, StartWithoutHostIsRefused) {
  const auto r = platform::Processes::Start(std::string(VELDRA_BIN_DIR) + "/Stashor", {"1,2,3,4,5"});
  ASSERT_TRUE(r.ok());
  pid_ = r.pid;
  ASSERT_TRUE(platform::Processes::Wait(pid_, 10));
  EXPECT_NE(readFile(dir_ + "/boxes.log")
                .find("This 'tool' can not be used directly. Must be called from Veldra or Halvorn.1,2,3,4,5"),
            std::string::npos);
}

}  // namespace
