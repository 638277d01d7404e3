#pragma once
// The floodlight tool's module printing on a printer that records what it prints: the page
// routines' printer and layout set as the print run sets them.
#include <memory>
#include <vector>

#include "FloodFixture.h"
#include "PrintedTexts.h"
#include "TestApp.h"
#include "platform/Printer.h"
#include "platform/RecordingTarget.h"
#include "reportkit/PrintedPages.h"

class FloodPrinterTest : public FloodTest {
 protected:
  void SetUp() override {
    FloodTest::SetUp();
    testApp();
    printer_ = std::make_unique<platform::Printer>();
    printer_->RecordInto(&rec_);
    ReportPages::SetPagePrinter(printer_.get());
    ReportPages::gsbSetPageLayout();
    ReportPages::gReportTitle = ReportPages::FloodTitle;
    ReportPages::gPageNumber = 1;
  }
  void TearDown() override {
    printer_->KillDoc();
    ReportPages::SetPagePrinter(nullptr);
    FloodTest::TearDown();
  }
  std::vector<PrintedText> printed() { return PrintedTexts(rec_, printer_->surface()); }

  std::unique_ptr<platform::Printer> printer_;
  platform::RecordingTarget rec_{QSize(816, 1056)};
};
