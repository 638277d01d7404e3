// Arrangement files, position tokens, the four ways the locations are built, the name rules, the
// list of both folders, and the luminaire grid's cells.
#include "ErrorOf.h"
#include "TemplateFixture.h"

using namespace TemplateMod;

namespace {

struct CoordCase {
  const char* name;
  const char* x;
  const char* y;
  float orient;
  double wantX, wantY;
};

class CoordTable : public TemplateTest, public ::testing::WithParamInterface<CoordCase> {};

// A one-row ordinary arrangement, built with arm length 10 and offset 2.
void buildOne(const std::string& x, const std::string& y, float orient, float tilt = 0) {
  ArrangementRows.ReDim(1);
  ArrangementRows(1) = ArrangementRow{x, y, "0", orient, tilt, 0, 0};
  SpecifyArrangement = UserArrangement = false;
  CurrentArmLength = 10;
  CurrentOffset = 2;
  gsbArrangementLocations(true, false, false, false);
}

}  // namespace

TEST_P(CoordTable, TokensGiveTheirPositions) {
  const CoordCase& c = GetParam();
  buildOne(c.x, c.y, c.orient);
  ASSERT_EQ(ArrangementLocations.Count(), 1);
  EXPECT_DOUBLE_EQ(ArrangementLocations(1).X, c.wantX);
  EXPECT_DOUBLE_EQ(ArrangementLocations(1).Y, c.wantY);
  EXPECT_DOUBLE_EQ(ArrangementLocations(1).Z, 10);  // the current mounting height
}

INSTANTIATE_TEST_SUITE_P(
    Arrangement, CoordTable,
    ::testing::Values(CoordCase{"ArmAtOrient90IsAlongY", "ARM", "ARM", 90, 0, 10},
                      CoordCase{"ArmAtOrient180", "ARM", "ARM", 180, -10, 0},
                      CoordCase{"MinusArmBesideOffset", "-ARM", "OFF", 0, -10, 2},
                      CoordCase{"MinusArmBesideArmTakesOrientOnly", "-ARM", "ARM", 0, 10, 0},
                      CoordCase{"MinusOffset", "-OFF", "ARM", 0, -2, 10},
                      CoordCase{"NumbersStandForThemselves", "5", "-3.25", 45, 5, -3.25},
                      CoordCase{"OtherTextIsZero", "arm", "north", 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct FoldCase {
  const char* name;
  float tilt, orient;
  float wantTilt, wantOrient;
};
class FoldTable : public TemplateTest, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(FoldTable, AnglesAreFoldedAtBuilding) {
  const FoldCase& c = GetParam();
  buildOne("0", "0", c.orient, c.tilt);
  EXPECT_FLOAT_EQ(ArrangementLocations(1).Tilt, c.wantTilt);
  EXPECT_FLOAT_EQ(ArrangementLocations(1).Orient, c.wantOrient);
}

// A tilt beyond half a turn is the same aim a whole turn back at the same orientation.
INSTANTIATE_TEST_SUITE_P(Arrangement, FoldTable,
                         ::testing::Values(FoldCase{"Tilt200", 200, 10, -160, 10},
                                           FoldCase{"TiltMinus190", -190, 0, 170, 0},
                                           FoldCase{"Orient370", 0, 370, 0, 10},
                                           FoldCase{"NegativeOrientStays", 0, -30, 0, -30},
                                           FoldCase{"Tilt180Stays", 180, 5, 180, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateTest, TheFileIsAStreamOfSevenFieldsALuminaire) {
  const auto rows = gfnParseArrangement(" ARM , OFF , 0 , 90\r\n 10 , 0 , 0 \r\n\"-ARM\",-OFF,25,180,-5,1,2\r\n\r\n");
  ASSERT_EQ(rows.Count(), 2);
  EXPECT_EQ(rows(1).X, "ARM");
  EXPECT_EQ(rows(1).Y, "OFF");
  EXPECT_FLOAT_EQ(rows(1).Orient, 90);
  EXPECT_FLOAT_EQ(rows(1).Tilt, 10);
  EXPECT_EQ(rows(2).X, "-ARM");
  EXPECT_EQ(rows(2).Z, "25");
  EXPECT_FLOAT_EQ(rows(2).Spin, 2);
  EXPECT_EQ(errorOf([] { gfnParseArrangement("0,0,0,north,0,0,0\r\n"); }), rt::errTypeMismatch);
  EXPECT_EQ(errorOf([] { gfnParseArrangement("0,0,0,0,0\r\n"); }), rt::errInputPastEndOfFile);
  EXPECT_EQ(errorOf([] { gfnParseArrangement("5d999,0,0,0,0,0,0\r\n"); }), rt::errOverflow);
  EXPECT_EQ(errorOf([] { gfnParseArrangement("0,1e39,0,0,0,0,0\r\n"); }), rt::errOverflow);
  EXPECT_EQ(gfnParseArrangement("").Count(), 0);
}

TEST_F(TemplateTest, AnArrangementHoldsAtMostFiveHundredLuminaires) {
  std::string rows;
  for (int i = 0; i < kMaxArrangementLuminaires; ++i) rows += std::to_string(i) + ",0,0,0,0,0,0\r\n";
  EXPECT_EQ(gfnParseArrangement(rows).Count(), kMaxArrangementLuminaires);
  try {
    gfnParseArrangement(rows + "1,1,0,0,0,0,0\r\n");
    ADD_FAILURE() << "read";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), rt::errOverflow);
    EXPECT_EQ(rt::errorTextOf(e), "it holds more than 500 luminaires");
  }
  // Read by its name, such a file leaves no rows behind.
  writeFile(ArrangementsFolder + "Crowd.arr", rows + rows);
  EXPECT_THROW(gsbReadArrangement("Crowd"), rt::RuntimeError);
  EXPECT_EQ(ArrangementRows.Count(), 0);
}

TEST_F(TemplateTest, NamesDecideTheFolderAndTheKind) {
  writeFile(ArrangementsFolder + "Two.arr", "ARM,0,0,0,0,0,0\r\n-ARM,0,0,180,0,0,0\r\n");
  writeFile(UserArrangementsFolder + "User_Two.arr", " 1.5 , 2 , 30 , 0 , 0 , 0 , 0 \r\n");
  writeFile(ArrangementsFolder + "My User_Set.arr", "4,5,6,0,0,0,0\r\n");
  writeFile(ArrangementsFolder + "Specify_Any.arr", "1,1,1,0,0,0,0\r\n");

  gsbReadArrangement("Two");
  EXPECT_FALSE(UserArrangement);
  EXPECT_EQ(ArrangementRows.Count(), 2);

  gsbReadArrangement("User_Two");
  EXPECT_TRUE(UserArrangement);
  CurrentMH = 99;
  gsbArrangementLocations(true, false, false, false);
  ASSERT_EQ(ArrangementLocations.Count(), 1);
  EXPECT_DOUBLE_EQ(ArrangementLocations(1).X, 1.5);
  EXPECT_DOUBLE_EQ(ArrangementLocations(1).Z, 30);  // its own height, not the box's

  // "User_" after the first character: the factory folder, its numbers as they stand.
  gsbReadArrangement("My User_Set");
  EXPECT_TRUE(UserArrangement);
  gsbArrangementLocations(true, false, false, false);
  EXPECT_DOUBLE_EQ(ArrangementLocations(1).Z, 6);

  LocationCount = 7;
  gsbReadArrangement("Specify_Any");
  EXPECT_TRUE(SpecifyArrangement);
  EXPECT_EQ(LocationCount, 1);
  gsbArrangementLocations(true, false, false, false);
  ASSERT_EQ(ArrangementLocations.Count(), 1);
  EXPECT_DOUBLE_EQ(ArrangementLocations(1).X, 0);
  EXPECT_DOUBLE_EQ(ArrangementLocations(1).Z, 99);

  // A file without rows keeps the rows read before, and a file that cannot be read raises with no
  // rows left.
  writeFile(ArrangementsFolder + "Empty.arr", "\r\n");
  gsbReadArrangement("Two");
  gsbReadArrangement("Empty");
  ASSERT_EQ(ArrangementRows.Count(), 2);
  EXPECT_FLOAT_EQ(ArrangementRows(2).Orient, 180);
  EXPECT_FALSE(SpecifyArrangement);
  EXPECT_EQ(errorOf([] { gsbReadArrangement("Missing"); }), rt::errFileNotFound);
  EXPECT_EQ(ArrangementRows.Count(), 0);
}

TEST_F(TemplateTest, TheListHoldsBothFoldersByNameUpToTheFirstPoint) {
  writeFile(ArrangementsFolder + "Single.arr", "");
  writeFile(ArrangementsFolder + "Back.to.Back.arr", "");
  writeFile(ArrangementsFolder + "notes.txt", "");
  writeFile(UserArrangementsFolder + "User_Two.Poles.arr", "");
  writeFile(UserArrangementsFolder + "Single.arr", "");
  EXPECT_EQ(gfnArrangementNames(), (std::vector<std::string>{"Back", "Single", "Single", "User_Two"}));
  EXPECT_EQ(gfnArrangementPath("User_Two"), UserArrangementsFolder + "User_Two.arr");
  EXPECT_EQ(gfnArrangementPath("Single"), ArrangementsFolder + "Single.arr");
}

TEST_F(TemplateTest, TypedValuesSurviveTheRebuildsThatKeepThem) {
  ArrangementRows.ReDim(1);
  ArrangementRows(1) = ArrangementRow{"ARM", "OFF", "0", 0, 0, 0, 0};
  SpecifyArrangement = UserArrangement = false;
  CurrentArmLength = 10;
  CurrentOffset = 2;
  place({at(3, 4, 20, 45, 5, 1, 2)});  // as typed into the grid

  CurrentMH = 30;
  gsbArrangementLocations(false, false, false, true);
  EXPECT_DOUBLE_EQ(ArrangementLocations(1).X, 3);
  EXPECT_DOUBLE_EQ(ArrangementLocations(1).Z, 30);
  EXPECT_FLOAT_EQ(ArrangementLocations(1).Orient, 45);

  CurrentArmLength = 12;
  gsbArrangementLocations(false, false, true, false);
  EXPECT_DOUBLE_EQ(ArrangementLocations(1).X, 12);  // from the tokens again
  EXPECT_DOUBLE_EQ(ArrangementLocations(1).Y, 2);
  EXPECT_DOUBLE_EQ(ArrangementLocations(1).Z, 20);
  EXPECT_FLOAT_EQ(ArrangementLocations(1).Spin, 2);

  // A "Specify_" arrangement keeps the typed places for a new count and adds origins.
  SpecifyArrangement = true;
  LocationCount = 3;
  gsbArrangementLocations(false, true, false, false);
  ASSERT_EQ(ArrangementLocations.Count(), 3);
  EXPECT_DOUBLE_EQ(ArrangementLocations(1).X, 3);
  EXPECT_DOUBLE_EQ(ArrangementLocations(3).X, 0);
  EXPECT_DOUBLE_EQ(ArrangementLocations(3).Z, 30);
}

TEST_F(TemplateTest, TheGridCellsAreWhatTheLuminaireListIsTakenFrom) {
  ArrangementLocations.ReDim(2);
  ArrangementLocations(1) = at(1, 2, 3, 4, 5, 6, 7);
  ArrangementLocations(2) = at(-1, 0, 25);
  gsbLocationsToGrid();
  ASSERT_EQ(LayoutGridCells.Rows, 2);
  EXPECT_EQ(std::get<double>(LayoutGridCells.Table[1][0]), 2);
  ASSERT_EQ(LuminaireList.Count(), 2);
  EXPECT_FLOAT_EQ(LuminaireList(1).Spin, 7);
  // Typed cells arrive as texts and are read by their leading numbers.
  LayoutGridCells.Table[0][1] = std::string("7.5 ft");
  LayoutGridCells.Table[0][5] = std::string("none");
  gsbGridToLuminaireList();
  EXPECT_DOUBLE_EQ(LuminaireList(1).X, 7.5);
  EXPECT_FLOAT_EQ(LuminaireList(1).Tilt, 0);
  EXPECT_FLOAT_EQ(LuminaireList(1).TiltFactor, 0);

  EXPECT_FALSE(gfnCellAccepted(5, 190));
  EXPECT_FALSE(gfnCellAccepted(5, -180.5));
  EXPECT_TRUE(gfnCellAccepted(5, -180));
  EXPECT_TRUE(gfnCellAccepted(4, 190));  // Orient has no check
}
