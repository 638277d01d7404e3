// Every window and dialog of the floodlight tool at its starting size, the report window with a
// corpus file on each tab: no child smaller than it needs, no controls drawn over each other.
#include <gtest/gtest.h>

#include "FloodFixture.h"
#include "ReportTestFiles.h"
#include "ReportWindowFit.h"
#include "TestApp.h"
#include "tools/flood/frmFloodPrintDetails.h"
#include "tools/flood/frmFloodReport.h"
#include "tools/flood/frmFloodReportSettings.h"

namespace {

using FloodWindowSizes = FloodTest;

TEST_F(FloodWindowSizes, EveryChildHasTheRoomItNeedsAtTheStartingSize) {
  testApp();
  ReportFrame::Tool = {"Arealux", "Flood Report", "ReturnClose,", 801, ""};
  auto toolDialogs = [](frmFloodReport& form) {
    return std::vector<ReportDialogCase>{
        DialogCase<frmFloodReportSettings>("Settings", &form),
        DialogCase<frmFloodPrintDetails>("Print Details", form.LEAD2, form.LEAD1, form.picPhotoMore, form.picIsoCD,
                                         &form)};
  };
  EXPECT_EQ(UnfitReportTool<frmFloodReport>(
                "ies_eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies", toolDialogs),
            "");
}

// The Summary with the banner and the luminaire picture shown: their copy buttons beside them.
TEST_F(FloodWindowSizes, ShownPicturesKeepTheirCopyButtonsClear) {
  testApp();
  ReportFrame::Tool = {"Arealux", "Flood Report", "ReturnClose,", 801, ""};
  EXPECT_EQ(UnfitWithPictures<frmFloodReport>("ies_eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies"), "");
  FloodReportMod::gBannerFilenameSetting.clear();
}

// A floor uplighter, its largest candela above the horizontal: the longer lines its tabs then
// show (the front hemisphere's maximum, its lumens) fit their labels.
TEST_F(FloodWindowSizes, AnUplightersLinesFitEveryTab) {
  testApp();
  ReportFrame::Tool = {"Arealux", "Flood Report", "ReturnClose,", 801, ""};
  frmFloodReport form;
  ASSERT_EQ(StartOnCorpusFile(form, "ldt_qle_floor_uplight.ldt"), "");
  ASSERT_TRUE(form.labMaxCd->text().startsWith("Front Hemisphere Maximum = ")) << form.labMaxCd->text().toStdString();
  EXPECT_EQ(UnfitOnEveryTab(form), "");
}

// Every figure and the file's name whole in the Summary's boxes, with no scrolling sideways, for
// every corpus file, a file of 2.2 million candela and one of a 70-character name: in a window
// started on the file, and in an open window that reads the file in as new data (its boxes grow
// to what the new file shows). The window stays small enough for a screen of 1280 x 800.
TEST_F(FloodWindowSizes, TheSummaryShowsEveryFileWhole) {
  testApp();
  ReportFrame::Tool = {"Arealux", "Flood Report", "ReturnClose,", 801, ""};
  EXPECT_EQ(SummaryUnreadableOnEveryFile<frmFloodReport>({LongNameFixture(), BrightFloodFixture()}), "");
}

}  // namespace
