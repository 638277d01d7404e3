// What the window shows, without the window: row heights, the layout on resize, the report's
// clipboard text, the file captions, the 2-D pickers, included-plots lines and the plot calls.
#include <gtest/gtest.h>

#include <vector>

#include "CompareFixture.h"

using namespace Compare;

namespace {

// Three files whose maxima lie in the planes 0, 90 and 45 at 1200, 3400 and 3400 cd.
void threeFiles() {
  const std::vector<float> planes = {0, 45, 90};
  const std::vector<float> maxPlane = {0, 90, 45};
  // Files 2 and 3 share 3400 on purpose, so a test can see which record wins a tie for the scale.
  const std::vector<double> maxCd = {1200, 3400, 3400};
  CompareFileCount = 3;
  CompareRecords.ReDim(6);
  for (int f = 1; f <= 3; ++f) {
    // The web is 1.0 everywhere, so the maxima the tests expect can come only from the fields set
    // by hand below.
    PhotometricRecord r = WebByIndex(1, planes, {0, 30, 60, 90}, [](int, int) { return 1.0; });
    r.Filename = "/data/file" + std::to_string(f) + ".ies";
    r.MaxCandela = maxCd[f - 1];
    r.MaxCandelaHorAngle = maxPlane[f - 1];
    r.MaxCandelaVertAngle = 30;
    CompareRecords(f) = r;
  }
}

}  // namespace

TEST_F(CompareTest, RowHeightIsTheTallestCellInLinesOf240Twips) {
  EXPECT_EQ(gfnCellHeight(3199, 3200), 240);
  EXPECT_EQ(gfnCellHeight(3201, 3200), 480);
  // A label of two lines, a first value of three and a second of two: 720.
  const int row = std::max({gfnCellHeight(5000, 3200), gfnCellHeight(6000, 2875), gfnCellHeight(4000, 2875)});
  EXPECT_EQ(row, 720);
  // Of a 9000 grid 5750 is left for the files: one takes it all, three get 5750 / 3 = 1916.67,
  // rounded to 1917.
  EXPECT_EQ(gfnFileColumnWidth(9000, 1), 5750);
  EXPECT_EQ(gfnFileColumnWidth(9000, 3), 1917);
}

TEST_F(CompareTest, LayoutMovesNothingBelowItsLimitAndPlacesByTheRules) {
  // Either side below its limit is enough: here only the width is too small, in the next line only
  // the height.
  EXPECT_FALSE(gfnWindowLayout(9999, 8000, 2).Placed);
  EXPECT_FALSE(gfnWindowLayout(12000, 4999, 2).Placed);
  const WindowLayout l = gfnWindowLayout(12000, 7000, 2);
  ASSERT_TRUE(l.Placed);
  EXPECT_EQ(l.ButtonLeft, 10365);
  EXPECT_EQ(l.TabWidth, 9270);
  EXPECT_EQ(l.TabHeight, 6370);
  EXPECT_EQ(l.GridWidth, 9000);
  EXPECT_EQ(l.GridHeight, 5530);
  // Two files halve the 5750 that a 9000 grid leaves them.
  EXPECT_EQ(l.FileColumnWidth, 2875);
  EXPECT_EQ(l.PlotSide, 5710);
  EXPECT_EQ(l.CanvasWidth, 9000);
  EXPECT_EQ(l.CanvasHeight, 5650);
  EXPECT_EQ(l.CopyLeft, 9405);
  EXPECT_EQ(l.CopyTop, 6115);
  EXPECT_EQ(l.FrameLeft, 9465);
}

TEST_F(CompareTest, ReportTextHasALinePerCodeAndKeepsItsColumns) {
  compared(2);
  // The folder and the blank before the name must both go from the heading.
  CompareRecords(1).Filename = "/data/ One.ies";
  CompareRecords(2).Filename = "Two.ies";
  CompareRecords(1).Keywords.ReDim(1);
  // The tab inside the keyword has to come out as a space, or it would split the cell and shift
  // the columns after it.
  CompareRecords(1).Keywords(1) = "[MANUFAC] Acme\tLighting";
  CompareRecords(2).NumLamps = 2;
  CompareRecords(2).LumensPerLamp = 3200;
  // 4000 is a code the report does not know; its line still fills all three columns.
  ReportTemplates = {{"Three", {502, 406, 4000}}};
  CurrentReportIndex = 0;
  EXPECT_EQ(gfnReportText(),
            "Description\tOne.ies\tTwo.ies\r\n"
            "[MANUFAC] keyword\tAcme Lighting\tmissing\r\n"
            "Lumens Per Lamp\t0 (1 lamp)\t3200 (2 lamps)\r\n"
            "Missing: 4000\tMissing: 4000\tMissing: 4000\r\n");
}

TEST_F(CompareTest, CaptionsAreCutByTheirTabsRules) {
  EXPECT_EQ(gfnFileCaption("/d/abcdefghijklmno", 15, 12), "abcdefghijklmno");
  // Sixteen letters exceed 15, so 12 are kept and the dots bring the caption back to 15.
  EXPECT_EQ(gfnFileCaption("/d/abcdefghijklmnop", 15, 12), "abcdefghijkl...");
  EXPECT_EQ(gfnFileCaption("C:\\d\\abcdefghijklmnopqr", 18, 15), "abcdefghijklmnopqr");
  EXPECT_EQ(gfnFileCaption("abcdefghijklmnopqrs", 18, 15), "abcdefghijklmno...");
}

TEST_F(CompareTest, PickersMarkTheMaximumAndSeedTheIncludedPlots) {
  threeFiles();
  std::vector<std::string> planeTexts;
  for (int f = 1; f <= 3; ++f) {
    // Stays -1 if no entry is marked, and the assertion then ends the test before the index is
    // used.
    int marked = -1;
    const auto entries = gfnPickerEntries(f, true, marked);
    ASSERT_GE(marked, 0);
    planeTexts.push_back(entries[marked]);
  }
  EXPECT_EQ(planeTexts, (std::vector<std::string>{"0 MAX", "90 MAX", "45 MAX"}));
  EXPECT_EQ(gfnIncludedPlotSpec(true, false, planeTexts, {}), "V:0,90,45");
  // The MAX mark is dropped, while repeats and text that is no number stay as typed.
  EXPECT_EQ(gfnIncludedPlotSpec(true, true, {"0", "90", "45"}, {"30 MAX", "30", "abc"}), "V:0,90,45 H:30,30,abc");
  EXPECT_EQ(gfnIncludedPlotSpec(false, true, {}, {"30", "60", "0"}), "H:30,60,0");
  EXPECT_EQ(gfnIncludedPlotSpec(false, false, {"0"}, {"0"}), "");
  EXPECT_EQ(gfnAngleText("MAX"), "");
  EXPECT_EQ(gfnAngleText("12.5 MAX"), "12.5");
}

TEST_F(CompareTest, PlotCallsShareTheLargestScaleAndSkipAnAngleThatIsNoNumber) {
  threeFiles();
  std::vector<PlotCandelaArgs> calls;
  gPlotCandela = [&](PlotCandelaArgs& a) { calls.push_back(a); };
  // Set to a file other than the first, so that a draw which failed to restore it would show.
  CurrentFileIndex = 2;
  gsbDraw2DCalls(nullptr, true, false, {"0 MAX", "30", "abc"}, {"0", "0", "0"});
  // The recorder holds a reference to the local vector, so it is removed before an assertion can
  // leave the test.
  gPlotCandela = {};
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(CurrentFileIndex, 2);
  EXPECT_EQ(gfnScaleRecord(), 2);  // 3400 cd from file 2, the lower of the tie
  for (const auto& c : calls) EXPECT_EQ(c.ScaleCandela, 3400);
  EXPECT_EQ(calls[0].FileIndex, 1);
  EXPECT_TRUE(calls[0].RingLabels);
  EXPECT_TRUE(calls[0].Planes[0]);
  EXPECT_EQ(calls[0].PlaneAngles[0], 0);
  EXPECT_EQ(calls[0].PlaneColors[0], 0x0000FF);
  EXPECT_EQ(calls[1].FileIndex, 2);
  EXPECT_FALSE(calls[1].RingLabels);
  // Each file uses the slot of its own number less one: file 2 fills slot 1 and leaves slot 0 off.
  EXPECT_TRUE(calls[1].Planes[1]);
  EXPECT_FALSE(calls[1].Planes[0]);
  EXPECT_EQ(calls[1].PlaneAngles[1], 30);
  EXPECT_EQ(calls[1].PlaneColors[1], 0x00FF00);
  EXPECT_TRUE(calls[1].Polar);
  EXPECT_EQ(calls[1].PrinterLineStyle, 1);
}
