#pragma once
// A host main window on a private settings store (VELDRA_HOME in a fresh folder), with message
// boxes recorded and answered from a queue.
#include <QApplication>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>

#include "../exchange/ExchangeFixture.h"
#include "exchange/ToolFrameTools.h"
#include "host/VeldraMain.h"
#include "host/frmVeldra.h"
#include "platform/Processes.h"
#include "runtime/Clock.h"
#include "tests/EventWait.h"
#include "tests/exchange/RunningToolEntry.h"

inline void ensureHostApp() {
  static int argc = 1;
  static char name[] = "host_tests";
  static char* argv[] = {name, nullptr};
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!QApplication::instance()) new QApplication(argc, argv);
}

class HostTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ensureHostApp();
    ExchangeTest::SetUp();
    rt::SetMsgBoxHook([this](const std::string& prompt, int style, const std::string& title) {
      shown_.push_back({prompt, style, title});
      if (answers_.empty()) return static_cast<int>((style & 7) == rt::vbYesNo ? rt::vbYes : rt::vbOK);
      const int a = answers_.front();
      answers_.pop_front();
      return a;
    });
    ToolFrame::SleepIntervalDE = 0.1f;
    ToolFrame::ClosingTools = 0;
    ToolFrame::RegisteredTools.ReDim(0);
    window_ = std::make_unique<frmVeldra>();
    window_->tmrDataExchange->stop();
    window_->ClosingDone = true;
  }
  void TearDown() override {
    window_.reset();
    ExchangeTest::TearDown();
  }
  // An entry of the host's running tools (this process stands for the tool's); returns its index.
  static int addRunningTool(const std::string& name, const std::string& instanceKey) {
    return addRunningToolEntry(name, instanceKey, ::getpid());
  }
  // Loads records as if dropped (saved, unchecked unless asked).
  void load(std::vector<PhotometricRecord> records) {
    VeldraMain::ScratchRecords.ReDim(static_cast<int>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) VeldraMain::ScratchRecords(int(i) + 1) = records[i];
    int replaced = 0;
    ASSERT_EQ(VeldraMain::gfnAddScratchRecords(replaced), -1);
    for (std::size_t i = 0; i < records.size(); ++i) VeldraMain::LoadedRecords(int(i) + 1).Checked = records[i].Checked;
    VeldraMain::gsbRefreshFileList();
  }
  // The tool side: records into the exchange section and a command into the host's mailbox,
  // then one tick of the host's timer.
  void send(const std::vector<PhotometricRecord>& records, const std::string& command) {
    VeldraMain::ScratchRecords.ReDim(static_cast<int>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) VeldraMain::ScratchRecords(int(i) + 1) = records[i];
    if (!records.empty()) {
      ASSERT_GT(ToolFrame::gfnWriteRecords(1, int(records.size()), 1), 0);
    }
    setKey("VeldraZV", command);
    window_->tmrDataExchange_Timer();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& r : VeldraMain::LoadedRecords) out.push_back(r.Filename);
    return out;
  }
  std::vector<int> saved() const {
    std::vector<int> out;
    for (const auto& r : VeldraMain::LoadedRecords) out.push_back(r.Saved);
    return out;
  }
  void check(int row, bool on) {
    window_->lstLoadedFilesList->item(row - 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }

  // Waits for a tool process to end while the host keeps running (its timer takes the tools'
  // last commands, which they wait to post), woken by the end through its pidfd. True when it
  // has ended.
  static bool waitEnded(long long pid, double seconds) {
    const auto ended = [pid] { return platform::Processes::Wait(int(pid), 0); };
    const int fd = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd < 0) return ended();  // gone already
    const bool held = waitOnDescriptor(fd, ended, int(seconds * 1000));
    close(fd);
    return held;
  }

  std::deque<int> answers_;
  std::unique_ptr<frmVeldra> window_;
};

inline PhotometricRecord rec(const std::string& path, int saved = -1) {
  PhotometricRecord r = makeRecord(path, 2, 3);
  r.Saved = saved;
  return r;
}
