// The report tools' frame in-process: the start fields, the record fetch and its failures, the
// five command words as the poll hands them over, the closing post and the settings reload.
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestApp.h"
#include "exchange/ExchangeFixture.h"
#include "exchange/ToolFrame.h"
#include "platform/Units.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/ReportToolFrame.h"
#include "runtime/RuntimeError.h"

namespace {

// A tool on the frame that counts its report loads.
class CountingTool : public frmReportTool {
 public:
  void LoadReport() override {
    ++loads;
    if (failWith) rt::raise(failWith);
  }
  void ShowSettingsDialog() override { ReportSupport::gDialogCancelled = settingsCancelled ? -1 : 0; }
  bool ExtraWord(const std::string& word) override {
    extra = word;
    return true;
  }
  int loads = 0;
  int failWith = 0;
  bool settingsCancelled = false;
  std::string extra;
};

class ReportFrameTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    testApp();
    ReportFrame::Tool = {"Streetlux", "Road Report", "CloseRemove,", 701,
                         "This 'tool' can not be used directly. Must be called from VeldraZV or Halvorn."};
    ASSERT_TRUE(ReportFrame::gfnTakeStartArgs("4711,0,VeldraZV,7,3,Data Exchange"));
    ToolFrame::FilesToRead = ReportFrame::gFilesToRead;
    ReportSupport::WorkingRecords.ReDim(0);
  }
  // Writes records into the exchange slots, as the host does.
  static void offer(const std::vector<PhotometricRecord>& records) {
    VeldraMain::ScratchRecords.ReDim(int(records.size()));
    for (size_t i = 0; i < records.size(); ++i) VeldraMain::ScratchRecords(int(i) + 1) = records[i];
    ASSERT_EQ(ToolFrame::gfnWriteRecords(1, 25, 1), int(records.size()));
  }
  // Hands a command to the tool as its mailbox poll does.
  static void post(CountingTool& tool, const std::string& command) {
    ToolFrame::gsbPostCommand("Streetlux", "7", command);
    tool.tmrDataExchange_Timer();
  }
  static PhotometricRecord withMultiplier(const std::string& path, float multiplier) {
    PhotometricRecord r = makeRecord(path, 2, 3);
    r.Multiplier = multiplier;
    return r;
  }
};

TEST_F(ReportFrameTest, StartFieldsAreTakenOnlyWithAHost) {
  EXPECT_EQ(ReportFrame::gHostWindow, 4711);
  EXPECT_EQ(ReportFrame::gEmbedded, 0);
  EXPECT_EQ(ReportFrame::gHostKey, "VeldraZV");
  EXPECT_EQ(ReportFrame::gInstanceKey, "7");
  EXPECT_EQ(ReportFrame::gHostLoadedCount, 3);
  EXPECT_TRUE(ReportFrame::gfnTakeStartArgs("1,-1,VeldraZV,8,0,Data Exchange_2"));
  EXPECT_EQ(ReportFrame::gEmbedded, -1);
  EXPECT_EQ(ToolFrame::ExchangeSection, "Data Exchange_2");
  for (const char* refused : {"", "0,1,VeldraZV,8,0,Data Exchange", "1,1,VeldraZV,8,Data Exchange",
                              "1,1,VeldraZV,8,0,Data Exchange,extra", "1,1,Veldra|ZV,8,0,Data Exchange"})
    EXPECT_FALSE(ReportFrame::gfnTakeStartArgs(refused)) << refused;
}

TEST_F(ReportFrameTest, FetchMultipliesTheCandelaAndWaitsForStart) {
  offer({withMultiplier("/p/a.ies", 2.5f)});
  CountingTool tool;
  tool.Form_Load();
  tool.msbGetData();
  ASSERT_EQ(ReportSupport::WorkingRecords.Count(), 1);
  EXPECT_DOUBLE_EQ(ReportSupport::WorkingRecords(1).Candela(2, 3), 2.5 * 203.25);
  EXPECT_EQ(tool.loads, 0);
  EXPECT_FALSE(tool.isVisible());
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ReportFrameTest, FailedFetchWarnsAndPostsTheClosingCommand) {
  CountingTool tool;
  tool.Form_Load();
  tool.msbGetData();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "No photometric was found in the calling application. Please try again.");
  EXPECT_EQ(shown_[0].title, "Open Tool");
  EXPECT_EQ(shown_[0].style, rt::vbSystemModal + rt::vbExclamation);
  EXPECT_TRUE(tool.Unloaded());
  EXPECT_EQ(key("VeldraZV"), "CloseRemove,Streetlux,7");

  // A slot that cannot be parsed gives the reader's text.
  setKey("VeldraZV", "");
  offer({makeRecord("/p/a.ies", 2, 3)});
  setKey("VertAngles1", "x");
  CountingTool second;
  second.Form_Load();
  second.msbGetData();
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].prompt.rfind("A problem occured while attempt to retrieve data from the calling application: ", 0), 0u)
      << shown_[1].prompt;
  EXPECT_EQ(key("VeldraZV"), "CloseRemove,Streetlux,7");
}

TEST_F(ReportFrameTest, CommandWordsInAnyCase) {
  offer({withMultiplier("/p/a.ies", 1)});
  CountingTool tool;
  tool.Form_Load();
  tool.msbGetData();
  post(tool, "  sTaRt ");
  EXPECT_TRUE(tool.isVisible());
  EXPECT_EQ(tool.loads, 1);
  post(tool, "Start");  // every START recalculates
  EXPECT_EQ(tool.loads, 2);
  EXPECT_EQ(key("Streetlux|7"), "");  // the mailbox is emptied before the command runs
  post(tool, "Unsaved");
  EXPECT_EQ(tool.extra, "UNSAVED");
  EXPECT_EQ(tool.loads, 2);

  // MOVEWIN: 0 restores the start size, -1 keeps the size, two fields do nothing.
  ReportFrame::gStartWidth = 9000;
  ReportFrame::gStartHeight = 6000;
  post(tool, "MoveWin,10,20,300,200");
  EXPECT_EQ(tool.size(), QSize(300, 200));
  post(tool, "movewin,10,20,-1,-1");
  EXPECT_EQ(tool.size(), QSize(300, 200));
  post(tool, "MOVEWIN,10,20,0,0");
  EXPECT_EQ(tool.size(), QSize(platform::TwipsToPixels(9000), platform::TwipsToPixels(6000)));
  post(tool, "MoveWin,10,20");
  EXPECT_EQ(tool.size(), QSize(platform::TwipsToPixels(9000), platform::TwipsToPixels(6000)));
  EXPECT_FALSE(tool.Unloaded());

  // DELETEFILE of another file stays; the shown file in other case and blanks closes.
  post(tool, "DeleteFile,/p/b.ies");
  EXPECT_FALSE(tool.Unloaded());
  post(tool, "deletefile,  /P/A.IES ");
  EXPECT_TRUE(tool.Unloaded());
  EXPECT_EQ(key("VeldraZV"), "CloseRemove,Streetlux,7");
}

TEST_F(ReportFrameTest, DataChangedReplacesOnlyTheSameFile) {
  offer({withMultiplier("/p/a.ies", 1)});
  CountingTool tool;
  tool.Form_Load();
  tool.msbGetData();
  ReportSupport::WorkingRecords(1).TotalLumens = 999;  // not carried by the exchange

  // Another file, the same path in other letter case, and the file in a slot past the one read:
  // nothing changes.
  for (const auto& records : {std::vector<PhotometricRecord>{withMultiplier("/p/b.ies", 3)},
                            std::vector<PhotometricRecord>{withMultiplier("/P/A.IES", 3)},
                            std::vector<PhotometricRecord>{withMultiplier("/p/b.ies", 3), withMultiplier("/p/a.ies", 3)}}) {
    offer(records);
    post(tool, "DataChanged");
  }
  EXPECT_EQ(tool.loads, 0);
  EXPECT_EQ(tool.mDataChanged, 0);
  EXPECT_DOUBLE_EQ(ReportSupport::WorkingRecords(1).Candela(1, 1), 101.25);

  offer({withMultiplier("/p/a.ies", 2)});
  post(tool, "DATACHANGED");
  EXPECT_EQ(tool.loads, 1);
  EXPECT_EQ(tool.mDataChanged, -1);
  EXPECT_DOUBLE_EQ(ReportSupport::WorkingRecords(1).Candela(1, 1), 202.5);
  EXPECT_EQ(ReportSupport::WorkingRecords(1).TotalLumens, 0);
  EXPECT_FALSE(tool.isVisible());  // DATACHANGED does not show the window

  // A failed read drops the command silently.
  setKey("Filename1", "");
  post(tool, "DataChanged");
  EXPECT_EQ(tool.loads, 1);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ReportFrameTest, AFailedLoadIsShownOnceAndPollingGoesOn) {
  offer({withMultiplier("/p/a.ies", 1)});
  CountingTool tool;
  tool.Form_Load();
  tool.msbGetData();
  tool.failWith = rt::errDivisionByZero;
  post(tool, "Start");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "died in sub msbLoadReport. reason: #11 Msg:Division by zero");
  EXPECT_EQ(tool.FailedLoads, 1);
  tool.failWith = 0;
  post(tool, "Start");
  EXPECT_EQ(tool.loads, 2);
  EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(ReportFrameTest, SettingsReloadOnlyAfterOk) {
  offer({withMultiplier("/p/a.ies", 1)});
  CountingTool tool;
  tool.Form_Load();
  tool.msbGetData();
  tool.settingsCancelled = true;
  tool.cmdSettings_Click();
  EXPECT_EQ(tool.loads, 0);
  tool.settingsCancelled = false;
  tool.cmdSettings_Click();
  EXPECT_EQ(tool.loads, 1);
}

TEST_F(ReportFrameTest, BannerOkSavesTheNameAndCancelKeepsIt) {
  CountingTool tool;
  ReportFrame::gBannerFilename = "/old.bmp";
  frmReportTool::ShowBannerDialog = [](QWidget*, std::string& name) {
    name = "/new.bmp";
    return true;
  };
  tool.labNoBanner_Click();
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "VeldraDesk", "BannerFilename", ""), "/new.bmp");
  frmReportTool::ShowBannerDialog = [](QWidget*, std::string&) { return false; };
  ReportFrame::gBannerFilename = "/other.bmp";
  tool.labNoBanner_Click();
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "VeldraDesk", "BannerFilename", ""), "/new.bmp");
}

}  // namespace
