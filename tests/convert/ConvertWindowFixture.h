#pragma once
// The conversion window in-process against a fake host: a private store, the tool's start fields,
// message boxes answered from a script, and a host that takes every post from its mailbox (with
// the records that came with it), answers "RefreshLoadedCount," with its count and the closing
// commands with "Close", as the real host does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestApp.h"
#include "exchange/ExchangeFixture.h"
#include "exchange/ToolFrame.h"
#include "reportkit/ReportSupport.h"
#include "tests/EventWait.h"
#include "tools/convert/frmConvert.h"

class ConvertWindowTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    testApp();
    ReportFrame::Tool = {ConvertMod::ToolName, ConvertMod::ProductName, "CloseRemove,", ConvertMod::HelpTopic,
                         ConvertMod::RefusalText};
    ASSERT_TRUE(ReportFrame::gfnTakeStartArgs("4711,0,VeldraZV,7,3,Data Exchange"));
    ToolFrame::FilesToRead = ReportFrame::gFilesToRead;
    ReportSupport::WorkingRecords.ReDim(0);
    rt::SetMsgBoxHook([this](const std::string& prompt, int style, const std::string& title) {
      shown_.push_back({prompt, style, title});
      if (answers_.empty()) return int(rt::vbOK);
      const int a = answers_.front();
      answers_.pop_front();
      return a;
    });
    host_.setInterval(5);
    QObject::connect(&host_, &QTimer::timeout, [this] { hostTick(); });
    host_.start();
  }
  void TearDown() override {
    host_.stop();
    form_.reset();
    ExchangeTest::TearDown();
  }

  // The tool started on record as the host starts it: the record in slot 1, the window loaded
  // and fetched, "Unsaved" when asked, then "Start", and its first paint.
  frmConvert& start(const PhotometricRecord& record, bool unsaved = false) {
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = record;
    EXPECT_EQ(ToolFrame::gfnWriteRecords(1, 1, 1), 1);
    form_ = std::make_unique<frmConvert>();
    form_->Form_Load();
    form_->msbGetData();
    if (unsaved) command("Unsaved");
    command("Start");
    QApplication::processEvents();
    return *form_;
  }
  // Hands a command to the tool as its mailbox poll does.
  void command(const std::string& text) {
    ToolFrame::gsbPostCommand(ConvertMod::ToolName, "7", text);
    form_->tmrDataExchange_Timer();
  }
  // Lets the host answer what is still waiting.
  void settle() {
    // The host has taken what was posted to it, then handles a few more rounds of events.
    waitFor([] { return key("VeldraZV").empty(); });
    for (int i = 0; i < 20; ++i) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
  }
  // Ticks the convert section with the desired type and the combos' entries (from 1).
  void convertTo(bool typeC, int horEntry = 0, int vertEntry = 0) {
    form_->chkConvert->setChecked(true);
    (typeC ? form_->optTypeC : form_->optTypeB)->setChecked(true);
    if (horEntry > 0) form_->cbxHorAngles->setCurrentIndex(horEntry - 1);
    if (vertEntry > 0) form_->cbxVertAngles->setCurrentIndex(vertEntry - 1);
  }
  std::vector<std::string> prompts() const {
    std::vector<std::string> p;
    for (const auto& m : shown_) p.push_back(m.prompt);
    return p;
  }

  // ---- the fake host ----
  void hostTick() {
    const std::string text = ToolFrame::gfnTakeCommand("VeldraZV", "");
    if (text.empty()) return;
    posts_.push_back(text);
    std::string message;
    if (text.rfind("Send", 0) == 0) {
      PhotometricRecords read;
      if (ToolFrame::gfnReadRecordsInto(read, message) == 0) sent_.push_back(read(1));
    }
    if (text.rfind("RefreshLoadedCount,", 0) == 0 && hostCount_)
      ToolFrame::gsbPostCommand(ConvertMod::ToolName, "7", "LoadedCount," + std::to_string(*hostCount_));
    if (answerClose_ && (text.find("Close*,") != std::string::npos || text.find("Close,") != std::string::npos) &&
        text.rfind("CloseRemove", 0) != 0)
      ToolFrame::gsbPostCommand(ConvertMod::ToolName, "7", "Close");
  }

  std::unique_ptr<frmConvert> form_;
  QTimer host_;
  std::vector<std::string> posts_;
  std::vector<PhotometricRecord> sent_;
  std::optional<int> hostCount_ = 3;  // the host's answer to "RefreshLoadedCount,"; none when unset
  bool answerClose_ = true;
  std::deque<int> answers_;
};

// A small type C web: horizontal 0 and 90, vertical 0 to 90 in 45s, a multiplier.
inline PhotometricRecord smallWeb(const std::string& path = "/data/lum1.ies", float multiplier = 1.5f) {
  PhotometricRecord r = makeRecord(path, 2, 3);
  r.Multiplier = multiplier;
  return r;
}
