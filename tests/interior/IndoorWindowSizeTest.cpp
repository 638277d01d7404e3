// Every window and dialog of the interior tool at its starting size, the report window with a
// corpus file on each tab: no child smaller than it needs, no controls drawn over each other.
#include <gtest/gtest.h>

#include "IndoorFixture.h"
#include "ReportTestFiles.h"
#include "ReportWindowFit.h"
#include "TestApp.h"
#include "tools/interior/frmIndoorPrintDetails.h"
#include "tools/interior/frmIndoorReport.h"
#include "tools/interior/frmIndoorReportSettings.h"

namespace {

using IndoorWindowSizes = IndoorTest;

TEST_F(IndoorWindowSizes, EveryChildHasTheRoomItNeedsAtTheStartingSize) {
  testApp();
  ReportFrame::Tool = {"Roomlux", "Razida Vuziva", "CloseRemove,", 601, ""};
  auto toolDialogs = [](frmIndoorReport& form) {
    return std::vector<ReportDialogCase>{
        DialogCase<frmIndoorReportSettings>("Settings", &form),
        DialogCase<frmIndoorPrintDetails>("Print Details", form.LEAD2, form.LEAD1, &form)};
  };
  EXPECT_EQ(UnfitReportTool<frmIndoorReport>("ies_eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies", toolDialogs), "");
}

// The Summary with the banner and the luminaire picture shown: their copy buttons beside them.
TEST_F(IndoorWindowSizes, ShownPicturesKeepTheirCopyButtonsClear) {
  testApp();
  ReportFrame::Tool = {"Roomlux", "Razida Vuziva", "CloseRemove,", 601, ""};
  EXPECT_EQ(UnfitWithPictures<frmIndoorReport>("ies_eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies"), "");
  IndoorReportMod::gBannerFilenameSetting.clear();
}

// Every figure and the file's name whole in the Summary's boxes, with no scrolling sideways, for
// every corpus file, a file of 2.2 million candela and one of a 70-character name: in a window
// started on the file, and in an open window that reads the file in as new data (its boxes grow
// to what the new file shows). The window stays small enough for a screen of 1280 x 800.
TEST_F(IndoorWindowSizes, TheSummaryShowsEveryFileWhole) {
  testApp();
  ReportFrame::Tool = {"Roomlux", "Razida Vuziva", "CloseRemove,", 601, ""};
  EXPECT_EQ(SummaryUnreadableOnEveryFile<frmIndoorReport>({LongNameFixture(), BrightFloodFixture()}), "");
}

}  // namespace
