// Every window and dialog of the roadway tool at its starting size, the report window with a
// corpus file on each tab: no child smaller than it needs, no controls drawn over each other.
#include <gtest/gtest.h>

#include "road/RoadFixture.h"
#include "ReportWindowFit.h"
#include "TestApp.h"
#include "tools/road/frmRoadPrintDetails.h"
#include "tools/road/frmRoadReport.h"
#include "tools/road/frmRoadReportSettings.h"

namespace {

using RoadWindowSizes = RoadTest;

TEST_F(RoadWindowSizes, EveryChildHasTheRoomItNeedsAtTheStartingSize) {
  testApp();
  ReportFrame::Tool = {"Streetlux", "Road Report", "CloseRemove,", 701, ""};
  auto toolDialogs = [](frmRoadReport& form) {
    return std::vector<ReportDialogCase>{
        DialogCase<frmRoadReportSettings>("Settings", &form),
        DialogCase<frmRoadPrintDetails>("Print Details", form.LEAD2, form.LEAD1, &form)};
  };
  EXPECT_EQ(UnfitReportTool<frmRoadReport>(
                "ies_eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies", toolDialogs),
            "");
}

// The Summary with the banner and the luminaire picture shown: their copy buttons beside them.
TEST_F(RoadWindowSizes, ShownPicturesKeepTheirCopyButtonsClear) {
  testApp();
  ReportFrame::Tool = {"Streetlux", "Road Report", "CloseRemove,", 701, ""};
  EXPECT_EQ(UnfitWithPictures<frmRoadReport>("ies_eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies"), "");
  RoadReportMod::gBannerFilenameSetting.clear();
}

}  // namespace
