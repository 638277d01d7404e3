#pragma once
// The opening tool's windows on the offscreen platform, attached to the module, on a private
// settings store; message boxes answered from a queue and recorded; a driver that presses the
// buttons of the modal windows as they come up.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../TestApp.h"
#include "../exchange/ExchangeFixture.h"
#include "OpenFixture.h"
#include "platform/CommonDialog.h"
#include "platform/MsgBox.h"
#include "tools/open/dlgAutoRepair.h"
#include "tools/open/dlgChoice.h"
#include "tools/open/frmOpen.h"
#include "tools/open/modOpen.h"
#include "tools/open/modOpenWindows.h"

namespace opentest {

class OpenWindows : public ExchangeTest {
 protected:
  void SetUp() override {
    testApp();
    ExchangeTest::SetUp();
    rt::SetMsgBoxHook([this](const std::string& prompt, int style, const std::string& title) {
      boxes.push_back(title + ": " + prompt);
      if (answers.empty()) return static_cast<int>((style & 7) == rt::vbYesNo ? rt::vbNo : rt::vbOK);
      const int a = answers.front();
      answers.pop_front();
      return a;
    });
    platform::CommonDialogScript::Reset();
    platform::CommonDialogScript::SetScripted(true);
    ToolFrame::HelpPath1 = home_ + "/VeldraDesk-HTML.chm";
    modOpen::gbUnsavedRepair = false;
    modOpen::gbIgnoreWarnings = false;
    main = std::make_unique<frmOpen>();
    console = std::make_unique<dlgChoice>();
    autoRepair = std::make_unique<dlgAutoRepair>();
    modOpen::gsbAttachWindows(main.get(), console.get(), autoRepair.get());
    dir = home_ + "/files";
    std::filesystem::create_directories(dir);
    connect();
  }
  void TearDown() override {
    timer.stop();
    modOpen::gsbAttachWindows(nullptr, nullptr, nullptr);
    autoRepair.reset();
    console.reset();
    main.reset();
    platform::CommonDialogScript::Reset();
    ExchangeTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string p = dir + "/" + name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Steps run one after the other from the event loop of whatever modal window is up: each is
  // tried every 10 ms until it returns true.
  void Then(std::function<bool()> step) { steps.push_back(std::move(step)); }
  // Waits for a window to be visible, then runs the action on it.
  void When(QWidget* w, std::function<void()> action) {
    Then([w, action] {
      if (!w->isVisible()) return false;
      action();
      return true;
    });
  }
  bool StepsDone() const { return steps.empty(); }
  int Open(std::string& path) { return modOpen::gfnOpenFile(record, path); }

  std::unique_ptr<frmOpen> main;
  std::unique_ptr<dlgChoice> console;
  std::unique_ptr<dlgAutoRepair> autoRepair;
  std::deque<int> answers;
  std::vector<std::string> boxes;
  std::string dir;
  PhotometricRecord record;

 private:
  void connect() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (!steps.empty() && steps.front()()) steps.pop_front();
    });
    timer.start(10);
  }
  QTimer timer;
  std::deque<std::function<bool()>> steps;
};

}  // namespace opentest
