#pragma once
// The roadway tool's module printing on a printer that records what it prints: the page
// routines' printer and layout set as the print run sets them, and the recorded texts with
// their pages.
#include <algorithm>
#include <memory>
#include <vector>

#include "PrintedTexts.h"
#include "TestApp.h"
#include "platform/Printer.h"
#include "platform/RecordingTarget.h"
#include "reportkit/PrintedPages.h"
#include "road/RoadFixture.h"

class RoadPrinterTest : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    testApp();
    printer_ = std::make_unique<platform::Printer>();
    printer_->RecordInto(&rec_);
    ReportPages::SetPagePrinter(printer_.get());
    ReportPages::gsbSetPageLayout();
    ReportPages::gReportTitle = ReportPages::RoadTitle;
    ReportPages::gPageNumber = 1;
  }
  void TearDown() override {
    printer_->KillDoc();
    ReportPages::SetPagePrinter(nullptr);
    RoadTest::TearDown();
  }
  std::vector<PrintedText> printed() { return PrintedTexts(rec_, printer_->surface()); }
  // The pages printed so far.
  int pages() {
    return 1 + int(std::count_if(rec_.calls.begin(), rec_.calls.end(),
                                 [](const auto& c) { return c.kind == platform::RecordingTarget::Call::Page; }));
  }

  platform::RecordingTarget rec_{QSize(100, 100)};
  std::unique_ptr<platform::Printer> printer_;  // made once the application exists
};
