// Symbol files, the loaded outline with its extents, and the symbol placed at each luminaire.
#include <cmath>

#include "ErrorOf.h"
#include "TemplateFixture.h"

using namespace TemplateMod;

namespace {

// Follows a symbol from file text to placed lines: gfnParseSymbol turns the text into segments
// with a colour and an entity number, gsbLoadSymbol keeps them in the global SymbolOutline and
// measures the extents, and gsbPlaceSymbols puts a turned copy for each entry of LuminaireList
// into SymbolSegments, followed by the arm lines. gsbPlacePoint, the turn of a single point, is
// tested on its own, one angle at a time. kSquare mixes commas, blanks and two points on one line,
// since points are read by count and not by line.
const char* kSquare = "HOUSING\r\n1\r\n4\r\n0,0,0\r\n1 0 0\r\n1,1,0, 0,1,0\r\nEND_ENTITY\r\n";

struct PlaceCase {
  const char* name;
  float orient, tilt, roll, spin;
  double px, py, pz;
  double wantX, wantY, wantZ;
};
class PlaceTable : public TemplateTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTable, TheOutlineTurnsByTheFourAngles) {
  const PlaceCase& c = GetParam();
  double x, y, z;
  // The luminaire stands at (10, 0, 25) and the point is given relative to it. Orient90 turns (1,
  // 0, 0) to (0, 1, 0), which lands at (10, 1, 25); Tilt90 raises it to (0, 0, 1), giving (10, 0,
  // 26).
  gsbPlacePoint(10, 0, 25, c.orient, c.tilt, c.roll, c.spin, c.px, c.py, c.pz, x, y, z);
  EXPECT_NEAR(x, c.wantX, 1e-6);
  EXPECT_NEAR(y, c.wantY, 1e-6);
  EXPECT_NEAR(z, c.wantZ, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Symbols, PlaceTable,
                         ::testing::Values(PlaceCase{"Orient90", 90, 0, 0, 0, 1, 0, 0, 10, 1, 25},
                                           PlaceCase{"Tilt90", 0, 90, 0, 0, 1, 0, 0, 10, 0, 26},
                                           PlaceCase{"Spin90", 0, 0, 0, 90, 1, 0, 0, 10, 1, 25},
                                           PlaceCase{"Roll90", 0, 0, 90, 0, 0, 1, 0, 10, 0, 26},
                                           PlaceCase{"NoAngles", 0, 0, 0, 0, 1, 2, 3, 11, 2, 28}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_F(TemplateTest, SymbolFilesGiveOutlinesAndSegmentLists) {
  auto square = gfnParseSymbol(kSquare, 0, 255, 1, 1, 1);
  ASSERT_EQ(square.size(), 4u);
  EXPECT_EQ(square[3].X1, 0);
  EXPECT_EQ(square[3].Y1, 1);
  EXPECT_EQ(square[3].X2, 0);  // closed: the last point back to the first
  EXPECT_EQ(square[3].Y2, 0);
  EXPECT_EQ(square[0].Color, 255);
  // kSquare + 7 skips the letters of HOUSING, so the same points follow the other keyword; the
  // passed colour 255 is then not used.
  const std::string luminous = std::string("LUMINOUS") + (kSquare + 7);
  EXPECT_EQ(gfnParseSymbol(luminous, 0, 255, 1, 1, 1)[0].Color, 0);

  // -3 reads four points (two segments), -4 four, 0 none; entities are numbered across parts.
  const std::string lists = "free text\r\nLUMINOUS\r\n2\r\n-3 0 0 0 1 0 0 2 0 0 3 0 0\r\n0\r\n"
                            "HOUSING\r\n1\r\n-4\r\n0,0,0,0,1,0,0,2,0,0,3,0\r\n";
  // Entity 1 gives segments 0 and 1, entity 2 none, and entity 3 under HOUSING segments 2 and 3.
  // Segment 1 starts at the third point, x = 2, which the scale of 2 makes 4.
  const auto segs = gfnParseSymbol(lists, 0, 9, 2, 2, 2);
  ASSERT_EQ(segs.size(), 4u);
  EXPECT_EQ(segs[1].X1, 4);  // scaled while read
  EXPECT_EQ(segs[1].Entity, 1);
  EXPECT_EQ(segs[2].Entity, 3);
  EXPECT_EQ(segs[2].Color, 9);

  // Not keywords: lower case or a trailing blank.
  EXPECT_TRUE(gfnParseSymbol("housing\r\n1\r\n1\r\n0 0 0\r\nHOUSING \r\n1\r\n1\r\n0 0 0\r\n", 0, 0, 1, 1, 1).empty());
  EXPECT_EQ(errorOf([] { gfnParseSymbol("HOUSING\r\n1\r\n4\r\n0,0,0\r\n1,0\r\n", 0, 0, 1, 1, 1); }),
            rt::errInputPastEndOfFile);
  EXPECT_EQ(errorOf([] { gfnParseSymbol("HOUSING\r\n1\r\n2\r\n0,x,0\r\n", 0, 0, 1, 1, 1); }), rt::errTypeMismatch);
  // A count promises nothing: a huge one ends where the points end.
  EXPECT_EQ(errorOf([] { gfnParseSymbol("HOUSING\r\n1\r\n32000\r\n0 0 0\r\n", 0, 0, 1, 1, 1); }),
            rt::errInputPastEndOfFile);
}

TEST_F(TemplateTest, LoadingKeepsTheOutlineOnFailureAndMeasuresItsExtents) {
  writeFile(SymbolsFolder + "/arrow.nsm", kSquare);
  writeFile(SymbolsFolder + "/Broken.nsm", "HOUSING\r\n1\r\n4\r\n0 0\r\n");
  CurSymbolType = 1;
  CurSymbolColor = 65280;
  CurSymbolScaleX = CurSymbolScaleY = CurSymbolScaleZ = 3;
  bool failed = true;
  gsbLoadSymbol("Arrow", true, failed);  // found without letter case
  ASSERT_FALSE(failed);
  ASSERT_EQ(SymbolOutline.Count(), 4);
  EXPECT_EQ(SymbolOutline(1).Color, 65280);
  EXPECT_FLOAT_EQ(SymbolOutline(2).X1, 3);
  // The 45-degree view of the far corner (3, 3, 0): h = 3 sin 45 + 3 cos 45.
  EXPECT_NEAR(CurSymbolExtentH, 6 * std::sin(45 * 0.01745329), 1e-5);
  EXPECT_NEAR(CurSymbolExtentV, 3 * std::cos(45 * 0.01745329) * std::cos(45 * 0.01745329), 1e-5);

  // A failed load still changes the name and zeroes the extents but leaves the old four segments,
  // so after it CurSymbolName does not name what SymbolOutline holds.
  gsbLoadSymbol("Broken", true, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(CurSymbolName, "Broken");
  EXPECT_EQ(CurSymbolExtentH, 0);
  EXPECT_EQ(SymbolOutline.Count(), 4);
}

TEST_F(TemplateTest, PlacementPutsTheOutlineThenTheArmsAtEachLuminaire) {
  SymbolOutline.ReDim(1);
  SymbolOutline(1) = SymbolLine{0, 0, 0, 1, 0, 0, 0, 1};
  TemplateSettings.SymbolLineWidth = 3;
  TemplateSettings.SymbolHousingColor = 255;
  place({at(10, 0, 25, 90)});
  // One outline segment and one arm make two; the arm runs at the mounting height from x = 0 to
  // the luminaire at x = 10.
  gsbPlaceSymbols(true);
  ASSERT_EQ(SymbolSegments.Count(), 2);
  EXPECT_NEAR(SymbolSegments(1).Y2, 1, 1e-6);
  EXPECT_EQ(SymbolSegments(1).Width, 3);
  const SymbolSegment arm = SymbolSegments(2);
  EXPECT_EQ(arm.Color, 255);
  EXPECT_DOUBLE_EQ(arm.X1, 0);
  EXPECT_DOUBLE_EQ(arm.Z1, 25);
  EXPECT_DOUBLE_EQ(arm.X2, 10);

  // With an offset the arm takes two segments, the second ending back at y = 0, so the count is
  // three.
  CurrentOffset = 2;
  place({at(10, 2, 25)});
  gsbPlaceSymbols(true);
  ASSERT_EQ(SymbolSegments.Count(), 3);
  EXPECT_DOUBLE_EQ(SymbolSegments(2).Y1, 2);
  EXPECT_DOUBLE_EQ(SymbolSegments(2).X2, 10);
  EXPECT_DOUBLE_EQ(SymbolSegments(3).Y2, 0);

  gsbPlaceSymbols(false);
  EXPECT_EQ(SymbolSegments.Count(), 1);
  // Without luminaires the segments of the last placing are cleared, not kept.
  LuminaireList.ReDim(0);
  gsbPlaceSymbols(true);
  EXPECT_EQ(SymbolSegments.Count(), 0);
}
