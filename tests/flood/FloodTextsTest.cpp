// The texts the floodlight screen, copies and pages share: the characteristics on the Gaussian
// beam, the axial rows, the staggered lumen cells, the candela marks and edge lines, the copy texts;
// and the settings' groups in the store.
#include <gtest/gtest.h>

#include <cmath>

#include "FloodFixture.h"
#include "platform/SettingsStore.h"
#include "runtime/Convert.h"

using namespace FloodReportMod;

namespace {

// Returns the value of the first characteristic row whose label matches exactly. The rows are
// built anew on each call, so a test sees the figures and the record as they stand at that moment.
// An unknown label gives a text naming it, so a renamed row shows up in the failure message.
std::string valueOf(const std::string& label) {
  for (const TextRow& row : gfnCharacteristicRows())
    if (row.Label == label) return row.Value;
  return "<missing " + label + ">";
}

TEST_F(FloodTest, CharacteristicsOfTheGaussianBeam) {
  // The calculation must follow the showing of the record: the rows format the figures it leaves
  // behind, such as HorFieldAngle and BeamLumens.
  showGauss();
  CalcFloodReport();
  EXPECT_EQ(valueOf("NEMA Type"), "3 H x 2 V");
  EXPECT_EQ(valueOf("Maximum Candela"), "10000");
  EXPECT_EQ(valueOf("Maximum Candela Angle"), "0 H  0 V");
  EXPECT_EQ(valueOf("Horizontal Beam Angle (50%)"), "20.0");
  EXPECT_EQ(valueOf("Vertical Beam Angle (50%)"), "12.0");
  EXPECT_EQ(valueOf("Horizontal Field Angle (10%)"), ReportSupport::gfnFormatDecimals(HorFieldAngle, 1));
  // On a Gaussian the 10% width is the 50% width times the square root of log2(10), about 1.823:
  // 20 gives 36.5 and 12 gives 21.9. The line before only ties the text to HorFieldAngle; this one
  // checks the angle itself.
  EXPECT_NEAR(std::stod(valueOf("Horizontal Field Angle (10%)")), 36.5, 0.3);
  EXPECT_NEAR(std::stod(valueOf("Vertical Field Angle (10%)")), 21.9, 0.3);
  EXPECT_EQ(valueOf("Lumens Per Lamp"), "20000 (1 lamp)");
  EXPECT_EQ(valueOf("Beam Lumens"), ReportSupport::gfnFormatDecimals(BeamLumens, 0));
  EXPECT_EQ(valueOf("Total Efficiency"), ReportSupport::gfnFormatDecimals(TotalEfficiency, 0) + " %");
  EXPECT_EQ(valueOf("Ballast Factor"), "1.00");
  EXPECT_EQ(gfnCharacteristicRows().size(), 18u);
}

TEST_F(FloodTest, AbsolutePhotometryHasNoLampFigures) {
  PhotometricRecord r = web(2, steps(0, 90, 10), steps(-90, 90, 10), beam);
  // A lamp lumen value of -1 marks absolute photometry. Efficiencies then have nothing to be
  // divided by, while the beam lumens come from the candela alone and stay.
  r.LumensPerLamp = -1;
  r.NumLamps = 2;
  show(r);
  CalcFloodReport();
  EXPECT_EQ(valueOf("Lumens Per Lamp"), "N.A. (absolute)");
  EXPECT_EQ(valueOf("Total Lamp Lumens"), "N.A. (absolute)");
  EXPECT_EQ(valueOf("Beam Efficiency"), "N.A.");
  EXPECT_NE(valueOf("Beam Lumens"), "N.A.");
  // Changed after the calculation and without a new one: this row reads the record directly, and
  // its lamp count takes the plural.
  ReportSupport::WorkingRecords(1).LumensPerLamp = 500;
  EXPECT_EQ(valueOf("Lumens Per Lamp"), "500 (2 lamps)");
}

TEST_F(FloodTest, AxialRowsRunDownBothAxesPaddedAtTheBottom) {
  show(web(2, steps(0, 90, 5), steps(-90, 90, 5), beam));  // 19 and 37 angles
  CalcFloodReport();
  const auto rows = gfnAxialRows();
  ASSERT_EQ(rows.size(), 37u);
  EXPECT_EQ(rows[0][0], "90");
  EXPECT_EQ(rows[0][2], "90");
  EXPECT_EQ(rows[18][0], "0");
  // The shorter horizontal list ends at row 18; below it the cells hold one blank, not an empty
  // text.
  EXPECT_EQ(rows[19][0], " ");
  EXPECT_EQ(rows[19][1], " ");
  EXPECT_EQ(rows[36][2], "-90");
  // Rows count down from 90 while the record's angles ascend from index 1: row 18 is 90 - 18 * 5 =
  // 0, and index 19 is -90 + 18 * 5 = 0.
  EXPECT_EQ(rows[18][3], rt::CStr(ReportSupport::WorkingRecords(1).Candela(BeamAxisHorIndex, 19)));
}

TEST_F(FloodTest, LumenCellsStaggeredWithTotals) {
  // Symmetric -90..90 by 10: the beam axis is the angle 0, index 10.
  show(web(2, steps(-90, 90, 10), steps(-90, 90, 5), beam));
  CalcFloodReport();
  ASSERT_EQ(BeamAxisHorIndex, 10);
  const LumenCells t = gfnLumenCells();
  // Only the ten angles from the axis to 90 are shown: one column of vertical angles plus 2 * 10
  // makes 21. The 37 vertical angles take two rows each, 74, the last row being the totals.
  EXPECT_EQ(t.Columns, 21);
  EXPECT_EQ(t.Rows, 74);
  EXPECT_EQ(t.Cells[0][0], "90");
  EXPECT_EQ(t.Cells[72][0], "-90");
  EXPECT_EQ(t.Cells[73][0], "Totals");
  EXPECT_EQ(t.Captions[1], "0");
  EXPECT_EQ(t.Captions[19], "90");
  EXPECT_EQ(t.Captions[20], "Totals");
  for (const auto& row : t.Cells) ASSERT_EQ(row.size(), 21u);
  // The values sit in the odd rows of the even columns; the totals column is the grid's U1.
  const int u1 = LumenGrid.UBound(1), u2 = LumenGrid.UBound(2);
  // Zone (i, j) stands in row 2j - 1 and column 2i, between its bounding angles; the grid's corner
  // (10, 37) thus lands in row 73, column 20.
  EXPECT_EQ(t.Cells[1][2], (InsideFieldMarks(1, 1) ? "* " : "") + ReportSupport::gfnFormatDecimals(LumenGrid(1, 1), 2));
  EXPECT_EQ(t.Cells[2 * u2 - 1][2 * u1], ReportSupport::gfnFormatDecimals(LumenGrid(u1, u2), 2));
  EXPECT_EQ(t.Cells[0][2], "");
  // At least one marked cell must exist, or the comparison above could pass with the marks missing
  // altogether.
  bool marked = false;
  for (const auto& row : t.Cells)
    for (const std::string& cell : row) marked = marked || cell.rfind("* ", 0) == 0;
  EXPECT_TRUE(marked);

  // The luminaire's line is the table's own total, which for light wholly below the horizontal is
  // half the luminaire's lumens.
  const auto labels = gfnLumenLabels();
  EXPECT_EQ(labels[0], "Total Luminaire Lumens (one side of beam only) = " + t.Cells[2 * u2 - 1][2 * u1]);
  EXPECT_NEAR(LumenGrid(u1, u2), LuminaireLumens / 2, 0.005 * LuminaireLumens / 2);
  // With vertical angles from 0 to 90 only, the web covers a quarter of the beam, so the label
  // divides the field lumens by 4 instead of 2.
  show(web(2, steps(0, 90, 10), steps(0, 90, 5), beam));
  CalcFloodReport();
  EXPECT_EQ(gfnLumenLabels()[1], "Total Field Lumens (one quarter of beam only) = " +
                                     ReportSupport::gfnFormatDecimals(FieldLumens / 4.0f, 2));
}

TEST_F(FloodTest, CandelaMarksAboveATenthAndEdgeLines) {
  PhotometricRecord r = web(2, {0, 45, 90}, {-90, 0, 90}, [](double, double) { return 50.0; });
  r.Candela(1, 2) = 1000;
  r.Candela(2, 2) = 100;    // exactly a tenth
  // Just over the tenth, so marked, where the 100 beside it is not. It is also the only value with
  // a fraction, and the whole grid is shown with one decimal.
  r.Candela(3, 2) = 100.5f;
  r.Multiplier = 0.92f;
  show(r);
  CalcFloodReport();
  const auto cells = gfnCandelaGridCells();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(CandelaDecimals, 1);
  EXPECT_EQ(cells[1][1], "* 1000.0");
  EXPECT_EQ(cells[1][2], "100.0");
  EXPECT_EQ(cells[1][3].substr(0, 2), "* ");
  EXPECT_EQ(cells[0][0], "90");
  EXPECT_EQ(cells[2][0], "-90");
  const auto edges = gfnCandelaEdgeLines();
  EXPECT_EQ(edges[0], "Maximum Candela = 1000");
  EXPECT_EQ(edges[1], "Beam Edge = 500 Cd (50% of Max.)");
  EXPECT_EQ(edges[2], "Field Edge = 100 Cd (10% of Max.)");

  const std::string copy = gfnCandelaCopyText();
  // Searching backwards from position 0 can match only at the start, so this tests the heading.
  // The multiplier appears in the note alone; the maximum stays 1000.
  EXPECT_EQ(copy.rfind("Candela Tabulation\r\nNote: .92 Multiplier Applied To All Values\r\nMaximum Candela = 1000\r\n", 0), 0u);
  // Unlike the grid, the copy puts the mark after the value, drops needless decimals and keeps a
  // leading blank for the sign.
  EXPECT_NE(copy.find("\r\n 90\t 50\t 50\t 50\t\r\n 0\t 1000 *\t 100\t 100.5 *\t\r\n-90\t"), std::string::npos);
}

// The copy heads its table with the tab's lines: the total of the six zones it shows (1.25 lm
// each, 7.50) and half the field lumens.
TEST_F(FloodTest, LumenCopyHeadsItsTableWithItsTotal) {
  show(web(2, steps(0, 90, 30), steps(-90, 90, 90), beam));
  CalcFloodReport();
  rt::Array2<float> zones(4, 3);
  rt::Array2<int> marks(4, 3);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2; ++j) zones(i, j) = 1.25f;
  // Replaces the calculated grid with known zones, so it has to come after the calculation. The
  // last index in each direction is left unfilled above, as the totals belong there.
  gsbLayOutLumenGrid(zones, marks);
  FieldLumens = 300;
  const std::string copy = gfnLumenCopyText();
  EXPECT_EQ(copy.rfind("Lumen Tabulation\r\nAverage Of Right And Left Sides\r\n"
                       "Total Luminaire Lumens (one side of beam only) = 7.50\r\n"
                       "Total Field Lumens (one side of beam only) = 150.00\r\n* Indicates Values Inside Field Edge\r\n"
                       " \t 0\t\t 30\t\t 60\t\t 90\tTotal\r\n",
                       0),
            0u)
      << copy;
  // U2 = 3 vertical angles: three angle lines, each with a values line, the last "Total".
  EXPECT_NE(copy.find("\r\n 90\r\n\t\t"), std::string::npos);
  EXPECT_NE(copy.find("\r\n-90\r\nTotal\t\t"), std::string::npos);
}

TEST_F(FloodTest, SettingsSaveByGroupsAndReadBack) {
  gsbSaveSettings(true, true, true);
  const std::string app = "VeldraDesk", section = "Arealux";
  // Marker values put straight into the store: they survive only if the save of the second group
  // leaves the first and third alone.
  platform::SaveSetting(app, section, "InclCandela", "False");
  platform::SaveSetting(app, section, "IsoVal2", "Stored");
  FloodReportSettings.SetBool("InclCandela", true);
  FloodReportSettings.SetBool("HorTypeB", false);
  FloodReportSettings.Set("IsoVal2", 0.5);
  FloodReportSettings.Set("10PMaxCdColor", 4242);
  gsbSaveSettings(false, true, false);
  EXPECT_EQ(platform::GetSetting(app, section, "InclCandela", ""), "False");
  EXPECT_EQ(platform::GetSetting(app, section, "IsoVal2", ""), "Stored");
  EXPECT_EQ(platform::GetSetting(app, section, "HorTypeB", ""), "False");
  gsbSaveSettings(false, false, true);
  EXPECT_EQ(platform::GetSetting(app, section, "10PMaxCdColor", ""), "4242");

  // Defaults change the settings in memory, not the store, which is why the load below brings 4242
  // back.
  gsbDefaultSettings();
  EXPECT_EQ(FloodReportSettings.Color("10PMaxCdColor"), 255);
  EXPECT_FLOAT_EQ(float(FloodReportSettings.Num("IsoVal3")), 0.3f);
  gsbLoadSettings();
  EXPECT_EQ(FloodReportSettings.Color("10PMaxCdColor"), 4242);
  EXPECT_FALSE(FloodReportSettings.Bool("HorTypeB"));
  EXPECT_FLOAT_EQ(float(FloodReportSettings.Num("IsoVal2")), 0.5f);
}

}  // namespace
