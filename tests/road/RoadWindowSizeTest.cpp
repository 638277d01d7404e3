// Every window and dialog of the roadway tool at its starting size, the report window with a
// corpus file on each tab: no child smaller than it needs, no controls drawn over each other.
#include <gtest/gtest.h>

#include "road/RoadFixture.h"
#include "ReportWindowFit.h"
#include "platform/RichText.h"
#include <QTabWidget>
#include <utility>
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

// The Summary of a file of absolute photometry ("N.A. (absolute)" values) and of one of relative
// photometry: every figure whole in its box, the LCS table down to its Total and BUG Rating rows
// without scrolling, the file name on its label's line.
TEST_F(RoadWindowSizes, TheSummaryShowsEveryFigureWhole) {
  testApp();
  ReportFrame::Tool = {"Streetlux", "Road Report", "CloseRemove,", 701, ""};
  for (const auto& [name, absolute] : {std::pair{"ies_eu_ABSOLUTE_LED.ies", true},
                                        std::pair{"ies_eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies", false}}) {
    SCOPED_TRACE(name);
    frmRoadReport form;
    ASSERT_EQ(StartOnCorpusFile(form, name), "");
    form.sstIndoor->setCurrentIndex(0);
    EXPECT_EQ(form.rtbChars->Text().indexOf("N.A. (absolute)") != -1, absolute);
    EXPECT_NE(form.rtbChars2->Text().indexOf("BUG Rating"), -1);
    EXPECT_EQ(UnreadableTexts(form), "");
  }
}

// The Summary with the banner and the luminaire picture shown: their copy buttons beside them.
TEST_F(RoadWindowSizes, ShownPicturesKeepTheirCopyButtonsClear) {
  testApp();
  ReportFrame::Tool = {"Streetlux", "Road Report", "CloseRemove,", 701, ""};
  EXPECT_EQ(UnfitWithPictures<frmRoadReport>("ies_eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies"), "");
  RoadReportMod::gBannerFilenameSetting.clear();
}

}  // namespace
