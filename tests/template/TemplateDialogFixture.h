#pragma once
// The template window's dialogs in-process: the module's fixture with a widget application, the
// tool's name, message boxes answered from answers_ (OK when it is empty), the colour dialog
// answering red, and the action script that answers the next modal dialog.
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>

#include "TemplateFixture.h"
#include "TestApp.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/ReportToolFrame.h"
#include "tools/template/frmTemplate.h"

class TemplateDialogTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    testApp();
    ReportFrame::Tool = {"Stencilor", "Template", "CloseRemove,", 1001, ""};
    ReportFrame::gBannerFilename.clear();
    rt::SetMsgBoxHook([this](const std::string& prompt, int style, const std::string& title) {
      shown_.push_back({prompt, style, title});
      if (answers_.empty()) return int(rt::vbOK);
      const int a = answers_.front();
      answers_.pop_front();
      return a;
    });
    ReportSupport::SetColorDialog([](QWidget*, long, long& chosen) {
      chosen = 255;
      return true;
    });
  }
  void TearDown() override {
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG"}) unsetenv(v);
    ReportSupport::SetColorDialog({});
    TemplateTest::TearDown();
  }
  // The next modal dialog takes this line of the action script.
  void script(const std::string& line) {
    const std::string path = home_ + "/actions.script";
    writeFile(path, line + "\n");
    setenv("VELDRA_ACTION_SCRIPT", path.c_str(), 1);
    setenv("VELDRA_ACTION_LOG", (home_ + "/actions.log").c_str(), 1);
  }
  // START for r with the shipped arrangement and symbol, and the automatic update after it.
  void start(frmTemplate& form, const PhotometricRecord& r) {
    ReportSupport::WorkingRecords.ReDim(1);
    ReportSupport::WorkingRecords(1) = r;
    form.InitTool();
    TemplateMod::ArrangementsFolder = std::string(VELDRA_RESOURCES) + "/Arrangements/";
    TemplateMod::SymbolsFolder = std::string(VELDRA_RESOURCES) + "/Symbols";
    form.msbInitTemplate();
    form.LoadReport();
    if (form.tmrAutoUpdate.isActive()) form.tmrAutoUpdate_Timer();
    shown_.clear();
  }
  static std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::deque<int> answers_;
};
