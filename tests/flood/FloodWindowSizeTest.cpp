// Every window and dialog of the floodlight tool at its starting size, the report window with a
// corpus file on each tab: no child smaller than it needs, no controls drawn over each other.
#include <gtest/gtest.h>

#include "FloodFixture.h"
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

}  // namespace
