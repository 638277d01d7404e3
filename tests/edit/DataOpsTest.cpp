// The editing tool's record module without its window: record into the fields and back, the sign
// table, validation, rescaling, templates, the candela cells and the undo copy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "exchange/DefaultKeywords.h"
#include "platform/SettingsStore.h"
#include "runtime/Convert.h"
#include "tests/edit/EditFixture.h"

namespace {

using DataOps::Boxes;

// ---- Round trips ---------------------------------------------------------------------------------

struct RoundTripCase {
  const char* name;
  // 1 loads as Type C and 2 as Type B, whose vertical angles are shown in reverse, so both
  // directions of that mirroring are covered.
  int type;
  // Becomes the record's first keyword line. The test also compares it as a whole with the 1986
  // edition line to decide what the write-back should leave out.
  const char* firstLine;
  // The number expected in glgVersion after loading: 3 for 2002, 2 for 1995, 1 for IESNA91 and 0
  // for LM-63-1986 or no edition line.
  int edition;
};

class RoundTripTest : public EditTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Nothing is edited between load and save, so a difference in the final comparison comes from the
// trip through the boxes and grids. Tilt data is added first so that its lists make the trip too.
TEST_P(RoundTripTest, LoadThenWriteBackGivesTheRecordBack) {
  const RoundTripCase& c = GetParam();
  PhotometricRecord original = makeEditRecord(c.type, c.firstLine);
  original.TiltInclude = -1;
  original.LampGeometry = 2;
  original.TiltCount = 3;
  original.TiltAngles.ReDim(3);
  original.TiltFactors.ReDim(3);
  // Gives the pairs 10/0.9, 20/0.8 and 30/0.7: distinct values, so swapped or shifted entries
  // would show in the comparison.
  for (int i = 1; i <= 3; ++i) original.TiltAngles(i) = float(i * 10), original.TiltFactors(i) = 1.0f - 0.1f * i;
  load(original);
  EXPECT_EQ(DataOps::glgVersion, c.edition);
  ASSERT_TRUE(DataOps::gfnSaveData());
  if (std::string(c.firstLine) == "IESNA:LM-63-1986") {
    // An LM-63-1986 header has no edition line: the write-back keeps the keyword lines alone.
    rt::Array1<std::string> lines(original.Keywords.Count() - 1);
    for (int i = 1; i <= lines.Count(); ++i) lines(i) = original.Keywords(i + 1);
    original.Keywords = lines;
  }
  // Compares the whole record, not chosen fields, so a field that either direction loses fails
  // here.
  EXPECT_EQ(record1(), original);
  EXPECT_TRUE(shown_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Editions, RoundTripTest,
    ::testing::Values(RoundTripCase{"c_2002", 1, "IESNA:LM-63-2002", 3}, RoundTripCase{"b_2002", 2, "IESNA:LM-63-2002", 3},
                      RoundTripCase{"c_1995", 1, "IESNA:LM-63-1995", 2}, RoundTripCase{"b_1991", 2, "IESNA91", 1},
                      RoundTripCase{"c_1986_line", 1, "IESNA:LM-63-1986", 0},
                      // An LM-63-1986 file whose first line is a keyword line keeps it as line 1.
                      RoundTripCase{"b_1986_keyword_first", 2, "[TEST] first line", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With four vertical angles, display position v stands for the record's position 5 - v. The
// candela cells must turn round with the angles, or each value would stand beside the wrong angle:
// display cell (2, 1) is the record's (2, 4).
TEST_F(EditTest, TypeBShowsItsVerticalAnglesReversed) {
  load(makeEditRecord(2, "IESNA:LM-63-2002"));
  EXPECT_EQ(DataOps::gvVertAngles(1).Value(), 90);
  EXPECT_EQ(DataOps::gvVertAngles(4).Value(), -90);
  EXPECT_EQ(DataOps::gvCandela(2, 1).Value(), record1().Candela(2, 4));
  EXPECT_EQ(Boxes.TypeLabel, "Type B Photometry");
}

TEST_F(EditTest, LoadShowsEditionFieldsAndTheFirstMaximum) {
  // Names two editions in one line, so the result depends on which year is looked for first.
  PhotometricRecord r = makeEditRecord(1, "IESNA:LM-63-1995 and 2002");
  r.LumensPerLamp = -1;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j) r.Candela(i, j) = 5;
  // Two equal maxima. Going through one horizontal angle after the other meets (2, 3) before (3,
  // 1); taking the later one, or scanning by vertical angle first, would give the angle 0 instead
  // of 60.
  r.Candela(2, 3) = 9, r.Candela(3, 1) = 9;
  load(r);
  EXPECT_EQ(DataOps::glgVersion, 3);  // "2002" is tested first
  // Loading also changes the record itself: the mixed line is replaced by the plain line of the
  // edition that was recognised.
  EXPECT_EQ(record1().Keywords(1), "IESNA:LM-63-2002");
  EXPECT_EQ(Boxes.Caption, "Edit: Lum.ies");
  EXPECT_EQ(Boxes.LumPerLamp, "-1");
  // The edition line is held back from the keyword box, so the box starts with the record's second
  // keyword line.
  EXPECT_EQ(Boxes.KeywordLines.front(), "[TEST] 12345");
  EXPECT_EQ(DataOps::gdbMaxCandela, 9);
  EXPECT_EQ(DataOps::gsgMaxVertAngle, 60);  // the first 9, at h 2
}

TEST_F(EditTest, ABadTiltGeometryIsNamedAndTheLoadCompletes) {
  PhotometricRecord r = makeEditRecord(1, "IESNA:LM-63-2002");
  // Geometry 5 is the only fault here; the tilt lists match their count, so the single message
  // expected below must come from the geometry.
  r.TiltInclude = -1, r.LampGeometry = 5, r.TiltCount = 1;
  r.TiltAngles.ReDim(1), r.TiltFactors.ReDim(1);
  r.TiltFactors(1) = 1;
  load(r);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_NE(shown_[0].prompt.find("geometry of this file is 5"), std::string::npos);
  // -1 leaves the list without a selection instead of showing a geometry the file does not have.
  EXPECT_EQ(Boxes.LampToLuminaire, -1);
  EXPECT_TRUE(DataOps::gbGridsLoaded);
  // The record's five keyword lines less the edition line. Together with the grids flag this shows
  // that the message did not cut the load short.
  EXPECT_EQ(Boxes.KeywordLines.size(), 4u);
}

TEST_F(EditTest, ARecordWithoutKeywordLinesLoads) {
  PhotometricRecord r = makeEditRecord(1, "");
  r.Keywords.Erase();
  load(r);
  // No lines at all come out as one empty line, so code that reads the front of the list still
  // finds an element.
  EXPECT_EQ(Boxes.KeywordLines, std::vector<std::string>{""});
  EXPECT_TRUE(DataOps::gbGridsLoaded);
}

TEST_F(EditTest, WriteBackPutsAFreshEditionLineBeforeTheNonEmptyLines) {
  load(makeEditRecord(1, "IESNA:LM-63-2002"));
  DataOps::glgVersion = 2;  // the edition list changed to 1995
  // Only the truly empty line is dropped; the one of two spaces counts as text. The edition line
  // plus three kept lines make the four expected, with the spaces at position 3.
  Boxes.KeywordLines = {"[TEST] a", "", "  ", "[MANUFAC] b"};
  ASSERT_TRUE(DataOps::gfnSaveData());
  const rt::Array1<std::string>& k = record1().Keywords;
  ASSERT_EQ(k.Count(), 4);
  EXPECT_EQ(k(1), "IESNA:LM-63-1995");
  EXPECT_EQ(k(3), "  ");
  // Edition 0 has no edition line of its own, so the same box gives three lines and the first
  // keyword moves up to position 1.
  DataOps::glgVersion = 0;
  ASSERT_TRUE(DataOps::gfnSaveData());
  EXPECT_EQ(record1().Keywords.Count(), 3);
  EXPECT_EQ(record1().Keywords(1), "[TEST] a");
}

TEST_F(EditTest, AFailedWriteBackSaysSoAndReturnsFalse) {
  load(makeEditRecord(1, "IESNA:LM-63-2002"));
  Boxes.NumLamps = "70000";  // past a 16-bit count
  // The caller learns of the failure twice, from the false result and from one message box, so it
  // can stop before using the record.
  EXPECT_FALSE(DataOps::gfnSaveData());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "Error in SaveData");
}

// ---- The sign table ---------------------------------------------------------------------------

struct SignCase {
  const char* name;
  int shape;
  // Uses the numbering of glgVersion, 0 to 3. Only 3 follows the 2002 rules, both for writing and
  // for the choice of reader in the test.
  int version;
  float w, l, h;       // typed
  // In the file the signs carry the shape: a negative size marks a rounded dimension, so these
  // values are compared with their signs.
  float W, L, H;       // written
  bool readsBack = true;  // false: a value taken as typed is negative, or the shape is not written
};

// Needs no editing fixture, because the function under test gets the record, shape, edition and
// sizes as arguments.
class SignTableTest : public ::testing::TestWithParam<SignCase> {};

TEST_P(SignTableTest, WritesTheEditionsSigns) {
  const SignCase& c = GetParam();
  PhotometricRecord r;
  // Start values that no row types, so a row expecting 7, 8, 9 proves that the function left the
  // record alone and did not write zeros.
  r.Width = 7, r.Length = 8, r.Height = 9;
  DataOps::gsbApplyShapeSigns(r, c.shape, c.version, c.w, c.l, c.h);
  EXPECT_EQ(r.Width, c.W);
  EXPECT_EQ(r.Length, c.L);
  EXPECT_EQ(r.Height, c.H);
  // What is written reads back as the shape chosen (the 1995 rules know shapes 0 to 8 only).
  if (c.readsBack) {
    // The shape readers take no argument and look at scratch record 1, so the written sizes have
    // to be put there first.
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = r;
    // Editions 0, 1 and 2 share the 1995 reader. Reading back catches a sign pattern that matches
    // the table but would be taken for another shape.
    const int code = c.version == 3 ? luminaireDimension::gfnShapeCode2002() : luminaireDimension::gfnShapeCode1995();
    EXPECT_EQ(code, c.shape);
  }
}

// Many shapes stand here once per edition because the same typed sizes are written differently. A
// sphere of 2 becomes -2, -2, -2 under 2002 but -2, 0, -2 under 1995; a horizontal cylinder 4 long
// and 1 high becomes -1, 4, -1 or 0, 4, -1. The typed sign counts only in some rows: the 1995
// rectangle turns -1, 2, -3 into 1, 2, 3, while the 2002 rectangle keeps its -2.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SignTableTest,
    ::testing::Values(SignCase{"point", 0, 3, 1, 2, 3, 0, 0, 0}, SignCase{"rectangle", 1, 2, -1, 2, -3, 1, 2, 3},
                      SignCase{"circle_2002", 2, 3, 0.75f, 0, 0, -0.75f, -0.75f, 0},
                      SignCase{"circle_1995", 2, 2, 0.75f, 0, 0, -0.75f, 0, 0},
                      SignCase{"vertical_cylinder_2002_height_as_typed", 3, 3, 1, 0, -2, -1, -1, -2, false},
                      SignCase{"vertical_cylinder_1995", 3, 2, 1, 0, -2, -1, 0, 2},
                      SignCase{"vertical_ellipsoidal_cylinder_2002", 4, 3, 1, 2, 3, -1, -2, 3},
                      SignCase{"vertical_ellipsoidal_cylinder_1991", 4, 1, 1, 2, 3, -1, 2, 3},
                      SignCase{"sphere_2002", 5, 3, 2, 0, 0, -2, -2, -2}, SignCase{"sphere_1995", 5, 2, 2, 0, 0, -2, 0, -2},
                      SignCase{"ellipsoidal_spheroid", 6, 3, 1, 2, 3, -1, -2, -3},
                      SignCase{"horizontal_cylinder_along_2002", 7, 3, 0, 4, 1, -1, 4, -1},
                      SignCase{"horizontal_cylinder_along_1995", 7, 2, 0, 4, 1, 0, 4, -1},
                      SignCase{"horizontal_cylinder_across_2002", 8, 3, 4, 0, 1, 4, -1, -1},
                      SignCase{"horizontal_cylinder_across_1986", 8, 0, 4, 0, 1, 4, 0, -1},
                      SignCase{"rectangle_2002_as_typed", 9, 3, -2, 3, 5, -2, 3, 0, false},
                      SignCase{"ellipse_2002", 10, 3, 1, 2, 5, -1, -2, 0},
                      SignCase{"horizontal_ellipsoidal_along", 11, 3, 1, 2, 3, -1, 2, -3},
                      SignCase{"horizontal_ellipsoidal_across", 12, 3, 1, 2, 3, 1, -2, -3},
                      SignCase{"vertical_circle", 13, 3, 1, 0, 0, -1, 0, -1},
                      SignCase{"vertical_ellipse", 14, 3, 1, 0, 3, -1, 0, -3},
                      SignCase{"2002_shape_in_1995_leaves_them", 9, 2, 1, 2, 3, 7, 8, 9, false},
                      SignCase{"undefined_leaves_them", 15, 3, 1, 2, 3, 7, 8, 9, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Validation -------------------------------------------------------------------------------

class ValidateTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    // Each test starts from a record that passes validation, so the faults it then sees come from
    // its own changes.
    load(makeEditRecord(1, "IESNA:LM-63-2002"));
  }
  // Uses a new WarnList for each call, so a test can check several times without seeing the faults
  // of an earlier check.
  std::vector<std::string> check() {
    WarnList list;
    DataOps::gfnCheckEdits(list);
    return list.Lines();
  }
};

TEST_F(ValidateTest, AValidFilePasses) {
  EXPECT_EQ(check(), std::vector<std::string>{});
}

TEST_F(ValidateTest, FaultsComeInTheOrderOfTheRules) {
  // One entry breaks two rules, the sign and the whole number, and each gives its own line.
  Boxes.NumLamps = "-1.5";
  // Equal to -1 in value but still refused, so the exception for -1 is not a plain comparison of
  // numbers.
  Boxes.LumPerLamp = "-1.0";
  Boxes.Height = "";
  // Shape 9 exists only in the 2002 rules, so it becomes a fault through the change to edition 2
  // on the next line.
  Boxes.ShapeIndex = 9;
  DataOps::glgVersion = 2;
  Boxes.TiltChecked = true;
  Boxes.NumTiltAngles = "3";
  DataOps::gsgTiltAngles.ReDim(3), DataOps::gsgTiltFactors.ReDim(3);
  // Falls from 40 to 30 at the end, which breaks the ascending order; the factor at position 2 is
  // zero for the other tilt fault.
  DataOps::gsgTiltAngles(1) = 0, DataOps::gsgTiltAngles(2) = 40, DataOps::gsgTiltAngles(3) = 30;
  DataOps::gsgTiltFactors(1) = 1, DataOps::gsgTiltFactors(2) = 0, DataOps::gsgTiltFactors(3) = 0.9f;
  Boxes.KeywordLines = {"[TEST] x", "[FOO] bar", std::string(83, 'A')};
  DataOps::gvVertAngles(3) = WorkValue::Typed("45");
  // Breaks two rules at once: the last angle is neither 90 nor 180, and it lies below the 45
  // before it.
  DataOps::gvVertAngles(4) = WorkValue::Typed("40");
  DataOps::gvHorzAngles(3) = WorkValue::Typed("355");
  // Vertical position 1 is straight down, where every horizontal plane meets the same point, so
  // one plane with a different value is a fault.
  DataOps::gvCandela(3, 1) = WorkValue::Of(12);
  // The complete list is compared, so the order of the groups (general, keyword, photometric,
  // candela) and the exact texts are fixed by this test.
  EXPECT_EQ(check(), (std::vector<std::string>{
                         "General:Number of Lamps must be greater than zero.",
                         "General:Number of Lamps must be a whole number (1, 2, 3...)",
                         "General:Lumens per Lamp must be positve or -1",
                         "General: Fixture shape not valid for this version of LM-63",
                         "General:Height or Diameter is empty.",
                         "General:Tilt Factor 2 must be greater than zero.",
                         "General:Tilt Angles must be in ascending order",
                         "Keyword: 2 is invalid: [FOO] bar",
                         "Keyword: 3 is invalid: " + std::string(83, 'A'),
                         "Keyword: Line 3 exceeds 82 characters per line. Please continue on a [MORE] after.",
                         "Photometric: Last vertical angle must be 90 or 180",
                         "Photometric: Last Horizontal angles must be 0,90,180,270, or 360",
                         "Photometric: Vertical angles must be in ascending order: 3(45) > 4(40)",
                         "Candela: Nadir values must be equal.",
                     }));
}

// A line is an LM-63 keyword line when one of the keyword words stands anywhere in it, upper-cased
// ("another lamp" holds OTHER and LAMP); a required 2002 keyword is found anywhere in a line,
// letter case counting, so that [TESTLAB] holds TEST.
TEST_F(ValidateTest, KeywordWordsAreFoundAnywhereInALine) {
  // Longest line the 2002 edition accepts: 254 letters are reported only as invalid, while the 255
  // added at the end of the test are also too long. The older editions stop at 82.
  const std::string longLine(254, 'B');
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> faults;
  } cases[] = {
      {"classes",
       {"[FOO] another lamp", "[TESTLAB] x", "[MANUFAC] y", "[ISSUEDATE] z", "[DATE] d", "[BLOCK]", "[_mine] v", longLine},
       {"Keyword: 6 is invalid: [BLOCK]", "Keyword: 8 is invalid: " + longLine}},
      {"required words without their brackets", {"test lab TESTLAB", "made by MANUFAC", "ISSUEDATE 2024"}, {}},
      {"required words in lower case",
       {"[testlab] x", "[manufac] y", "[issuedate] z"},
       {"Keyword: IESNA:LM-63-2002 files must contain [TEST]", "Keyword: IESNA:LM-63-2002 files must contain [TESTLAB]",
        "Keyword: IESNA:LM-63-2002 files must contain [MANUFAC]",
        "Keyword: IESNA:LM-63-2002 files must contain [ISSUEDATE]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the keyword box changes from case to case; the other fields stay as SetUp loaded them
    // and add no faults.
    Boxes.KeywordLines = c.lines;
    EXPECT_EQ(check(), c.faults);
  }
  // Goes back to the first case, which has two faults, and adds a ninth line that brings two more:
  // 2 + 2 = 4.
  Boxes.KeywordLines = cases[0].lines;
  Boxes.KeywordLines.push_back(std::string(255, 'C'));
  EXPECT_EQ(check().size(), 4u) << "invalid and too long";
}

TEST_F(ValidateTest, OldestEditionChecksOnlyLineLengths) {
  // Under edition 0 the unknown [FOO] passes and no keyword is required, but the limit of 82
  // characters still holds.
  DataOps::glgVersion = 0;
  Boxes.KeywordLines = {"[FOO] bar", std::string(83, 'x')};
  EXPECT_EQ(check(), std::vector<std::string>{
                         "Keyword: Line 2 exceeds 82 characters per line. Please continue on a [MORE] after."});
}

TEST_F(ValidateTest, TypeBRulesReadTheReversedList) {
  // Replaces the Type C record from SetUp. The unedited Type B record is checked first, to show
  // that its descending list is accepted as it is displayed.
  load(makeEditRecord(2, "IESNA:LM-63-2002"));
  EXPECT_EQ(check(), std::vector<std::string>{});
  // The displayed list has to fall, so 40 followed by 45 is the fault, and the message uses <
  // where the Type C one uses >.
  DataOps::gvVertAngles(2) = WorkValue::Typed("40");
  DataOps::gvVertAngles(3) = WorkValue::Typed("45");
  DataOps::gvHorzAngles(1) = WorkValue::Typed("-45");
  EXPECT_EQ(check(), (std::vector<std::string>{"Photometric: First Horizontal angles must be -90 or 0",
                                               "Photometric: Vertical angles must be in ascending order: 2(40) < 3(45)"}));
}

// ---- Rescaling ----------------------------------------------------------------------------------

TEST_F(EditTest, RescalingFollowsTheClosedForm) {
  load(makeEditRecord(1, "IESNA:LM-63-2002"));  // 2 lamps of 1500 lm, multiplier 1.5
  Boxes.NumLamps = "4";
  // Mode 0 puts the factor into the multiplier: 4 x 1500 over 2 x 1500 is 2, and 1.5 x 2 gives
  // 3.00000. Mode 1, used below, leaves the multiplier box to the user and scales the candela
  // cells.
  EXPECT_EQ(DataOps::gfnLampChanged(false, 0), DataOps::Rescaled::Multiplier);
  EXPECT_EQ(Boxes.Multiplier, "3.00000");

  // The boxes are shared by all the code under test, so the second half clears them before loading
  // again.
  Boxes = EditBoxes{};
  load(makeEditRecord(1, "IESNA:LM-63-2002"));
  const PhotometricRecord& r = record1();
  Boxes.Multiplier = "2";
  // True says that the multiplier box was the one changed. The new multiplier then divides, so
  // that multiplier times candela stays the same.
  ASSERT_EQ(DataOps::gfnLampChanged(true, 1), DataOps::Rescaled::Candela);
  Boxes.Multiplier = "2.5";
  // Called again without a reload. The factor must be 1.5 / 2.5 = 0.6 on the stored values;
  // building on the cells already scaled by 0.75 would give 0.45.
  ASSERT_EQ(DataOps::gfnLampChanged(true, 1), DataOps::Rescaled::Candela);
  // 2 then 2.5 is 2.5 at once: stored multiplier over new, from the stored values.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j)
      EXPECT_EQ(DataOps::gvCandela(i, j).Text, rt::Format(r.Candela(i, j) * 1.5 / 2.5, "#0.00#"));
  EXPECT_DOUBLE_EQ(DataOps::gdbMaxCandela, r.MaxCandela * 1.5 / 2.5);
}

TEST_F(EditTest, RescalingTypeBTakesTheMirroredRow) {
  load(makeEditRecord(2, "IESNA:LM-63-2002"));
  // Twice the stored 1500 lumens, so the factor is 2.
  Boxes.LumPerLamp = "3000";
  ASSERT_EQ(DataOps::gfnLampChanged(false, 1), DataOps::Rescaled::Candela);
  // Type B display row 1 is the record's fourth vertical angle. Scaling has to read the mirrored
  // column, because it starts from the record and not from the displayed cell.
  EXPECT_EQ(DataOps::gvCandela(1, 1).Text, rt::Format(record1().Candela(1, 4) * 2, "#0.00#"));
}

// A rescaled cell holds Format's "#0.00#" text and the number that text reads as, bit for bit,
// whatever path builds it: ties at the thousandth that are exact, ties that only the rounding to 15
// significant digits makes (0.1235 lies just below its tie), the ends of the whole-number range,
// powers of ten and their neighbours, and values of every size that a lamp factor times a stored
// value gives.
TEST(RescaledCell, IsFormatsTextAndItsNumber) {
  std::vector<double> values = {0,        -0.0,      0.0625,     1.0625,     2.5e-3,    0.0005,    0.001,
                                0.0015,   0.1235,    0.12349999999999999, 1234.5675, 9999.9995, 0.9995,
                                -0.1235,  -1.0005,   99999999999.9995,    1e11,      1e-4,      123456789012.0,
                                1e300,    -1e300,    5e-324,   std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  // Around each power of ten the number of digits changes, so the power is taken together with the
  // doubles just below and just above it.
  for (int p = -4; p <= 11; ++p) {
    const double ten = std::pow(10.0, p);
    values.insert(values.end(), {ten, std::nextafter(ten, 0.0), std::nextafter(ten, 1e300)});
  }
  // Halves of a thousandth at every size: the double nearest each, and its two neighbours.
  std::uint64_t state = 88172645463325252ull;
  // A xorshift generator with a fixed start, so a failure can be repeated with the same build. The
  // state must not be zero, as it would then stay zero.
  auto next = [&state] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 3000; ++i) {
    // Picks a size first, from 1 to 14 digits, and then a number below it; one large range would
    // give hardly any short numbers.
    const auto whole = next() % static_cast<std::uint64_t>(std::pow(10.0, 1 + int(next() % 14)));
    // A whole part of 123 gives 0.1235, halfway between 0.123 and 0.124.
    const double tie = (double(whole) + 0.5) / 1000;
    values.insert(values.end(), {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)});
  }
  // A factor of two box numbers times a stored value with a Single's digits, of every size from below
  // a thousandth to above 10^11.
  for (int i = 0; i < 20000; ++i) {
    // Ranges from 1/1000 to 100000, as the quotient of two entries in the boxes would.
    const double factor = double(1 + next() % 100000) / double(1 + next() % 1000);
    // At most 24 bits times a power of two from -34 to 5, which a Single holds exactly, so the
    // cast loses nothing.
    const float candela = float(std::ldexp(double(next() % (1u << 24)), int(next() % 40) - 34));
    values.push_back(factor * candela);
  }
  const char saved = DataOps::DecimalPoint;
  for (char point : {'.', ','}) {
    // Formatting and reading both depend on this shared setting, so each value is tried with the
    // point and with the comma.
    DataOps::DecimalPoint = point;
    for (double v : values) {
      const WorkValue cell = DataOps::gfnRescaledCell(v);
      // The general formatter is the reference: the rescaled cell must match both its text and the
      // number read back from that text.
      const std::string text = DataOps::gfnBoxFormat(v, "#0.00#");
      ASSERT_EQ(cell.Text, text) << std::hexfloat << v;
      const double read = WorkValue::Typed(text).Value();
      // Compares the bytes because == would take 0 and -0 for equal and would find a NaN different
      // from itself.
      ASSERT_EQ(std::memcmp(&cell.Number, &read, sizeof read), 0) << std::hexfloat << v << " " << cell.Number;
      ASSERT_EQ(cell.Value(), cell.Number);
    }
  }
  // The setting outlives this test, and the expectations of others are written with a point.
  DataOps::DecimalPoint = saved;
}

struct NoFactorCase {
  const char* name;
  // Passed to gfnLampChanged as its first argument: true when the multiplier was changed, false
  // for the lamp count or the lumens.
  bool multiplier;
  // The three entries are kept as text, since a letter and an empty box are among the cases.
  const char* lamps;
  const char* lumens;
  const char* mult;
  // What the record holds before the change. Lumens of 0 or -1 give no usable base for a ratio.
  float storedLumens;
  int storedLamps;
};

class NoFactorTest : public EditTest, public ::testing::WithParamInterface<NoFactorCase> {};

TEST_P(NoFactorTest, ChangesNothing) {
  const NoFactorCase& c = GetParam();
  PhotometricRecord r = makeEditRecord(1, "IESNA:LM-63-2002");
  r.LumensPerLamp = c.storedLumens;
  r.NumLamps = c.storedLamps;
  load(r);
  Boxes.NumLamps = c.lamps, Boxes.LumPerLamp = c.lumens, Boxes.Multiplier = c.mult;
  const EditBoxes before = Boxes;
  // Both modes that normally rescale are tried, so neither the multiplier nor the cells may
  // change.
  for (int mode : {0, 1}) {
    EXPECT_EQ(DataOps::gfnLampChanged(c.multiplier, mode), DataOps::Rescaled::Nothing);
    EXPECT_EQ(Boxes.Multiplier, before.Multiplier);
    // A loaded cell holds a plain number and a rescaled one holds text, so this shows that the
    // cell was not rewritten, even with an equal value.
    EXPECT_FALSE(DataOps::gvCandela(1, 1).IsText);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoFactorTest,
    ::testing::Values(NoFactorCase{"absolute_photometry", false, "3", "1500", "1", -1, 2},
                      NoFactorCase{"no_stored_lamp_lumens", false, "3", "1500", "1", 0, 2},
                      NoFactorCase{"zero_multiplier", true, "2", "1500", "0", 1500, 2},
                      NoFactorCase{"negative_multiplier", true, "2", "1500", "-2", 1500, 2},
                      NoFactorCase{"letter_in_lamps", false, "x", "1500", "1", 1500, 2},
                      NoFactorCase{"empty_multiplier", true, "2", "1500", "", 1500, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, NoModeRescalesNothing) {
  load(makeEditRecord(1, "IESNA:LM-63-2002"));
  Boxes.NumLamps = "4";
  // Both lie outside the two known modes. -1 is also what gsbLoadSettings sets for a saved value
  // it does not recognise.
  EXPECT_EQ(DataOps::gfnLampChanged(false, 2), DataOps::Rescaled::Nothing);
  EXPECT_EQ(DataOps::gfnLampChanged(false, -1), DataOps::Rescaled::Nothing);
  // Still the text as loaded; a rescaling by 1 would have left 1.50000.
  EXPECT_EQ(Boxes.Multiplier, "1.5");
}

// ---- Templates --------------------------------------------------------------------------------

TEST_F(EditTest, SaveAsDefaultsWritesOneValuePerLineAndLoadSkipsTheFormatLine) {
  PhotometricRecord r = makeEditRecord(1, "IESNA:LM-63-2002");
  // Cuts the five lines to four and replaces the last by text without a keyword, so both kinds of
  // line are saved.
  r.Keywords.ReDimPreserve(4);
  r.Keywords(4) = "free text";
  load(r);
  std::string message;
  ASSERT_TRUE(DataOps::gfnSaveDefaultKeywords(message));
  // Each name is a running letter followed by the keyword, and the value is the rest of the line.
  // The letter keeps the order and lets a keyword occur twice without one entry replacing the
  // other. A line without a keyword has the letter alone as its name.
  EXPECT_EQ(platform::GetAllSettings("Veldra32", "Tool_DefaultKeywords"),
            (std::vector<std::pair<std::string, std::string>>{
                {"BIESNA:LM-63-2002", ""}, {"C[TEST]", "12345"}, {"D[TESTLAB]", "Lab"}, {"E", "free text"}}));

  PhotometricRecord other = makeEditRecord(1, "IESNA:LM-63-1995");
  // Two lines remain, so the three loaded ones make five and begin at position 3. The saved 2002
  // line is left out, and the record keeps its own edition line.
  other.Keywords.ReDimPreserve(2);
  load(other);
  DataOps::gsbLoadDefaultKeywords();
  const rt::Array1<std::string>& k = record1().Keywords;
  ASSERT_EQ(k.Count(), 5);
  EXPECT_EQ(k(3), "[TEST] 12345");
  EXPECT_EQ(k(5), "free text");
}

TEST_F(EditTest, LoadDefaultsAddsTheBuiltInTemplateForNoValueAndNothingForOne) {
  load(makeEditRecord(1, "IESNA:LM-63-2002"));
  DataOps::gsbLoadDefaultKeywords();  // nothing saved: the built-in lines without their format line
  // The template adds nine lines behind the record's five; its last one is empty and is kept, as
  // position 14 shows.
  EXPECT_EQ(record1().Keywords.Count(), 5 + 9);
  EXPECT_EQ(record1().Keywords(6), "[TEST]");
  EXPECT_EQ(record1().Keywords(14), "");

  // A single saved value adds nothing, even though it is a keyword line and not a format line.
  platform::SaveSetting("Veldra32", "Tool_DefaultKeywords", "B[LAMP]", "LED");
  load(makeEditRecord(1, "IESNA:LM-63-2002"));
  DataOps::gsbLoadDefaultKeywords();
  EXPECT_EQ(record1().Keywords.Count(), 5);
  // With a second value both lines come in. The first is a keyword line, not an edition line, so
  // it is not skipped as the format line was in the test above: 5 + 2 = 7.
  platform::SaveSetting("Veldra32", "Tool_DefaultKeywords", "C[MORE]", "x");
  DataOps::gsbLoadDefaultKeywords();
  ASSERT_EQ(record1().Keywords.Count(), 7);
  EXPECT_EQ(record1().Keywords(6), "[LAMP] LED");
  EXPECT_EQ(record1().Keywords(7), "[MORE] x");
}

TEST_F(EditTest, ColouringEndsEveryLineAndColoursByClass) {
  PhotometricRecord r = makeEditRecord(1, "IESNA:LM-63-2002");
  r.Keywords(2) = "[LUMCAT] 123", r.Keywords(3) = "[_Mine] v", r.Keywords(4) = "foo bar", r.Keywords(5) = "IESNA:LM-63-2002";
  r.Keywords.ReDimPreserve(6);
  r.Keywords(6) = "LAMP 40 W";
  load(r);
  const std::vector<KeywordLine> lines = DataOps::gfnColourKeywords();
  // Gives five lines from the record's six, as the edition line is not part of the keyword box;
  // lines[0] is therefore Keywords(2).
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0][0].Text, "[LUMCAT]");
  EXPECT_TRUE(lines[0][0].Bold);
  EXPECT_EQ(lines[0][1].Text, " 123");
  EXPECT_FALSE(lines[0][1].Bold);
  // The colour has blue in its high byte and red in its low byte, the Windows order, not the RGB
  // order of web colours.
  EXPECT_EQ(lines[1][0].Colour, 0xFF0000);               // blue
  EXPECT_EQ(lines[2][0].Colour, 0x0000FF);               // red, plain
  EXPECT_FALSE(lines[2][0].Bold);
  EXPECT_TRUE(lines[3][0].Bold);
  EXPECT_EQ(lines[3].size(), 1u);                        // a format line: one bold black run
  // A keyword line without "]" has no keyword part: the whole line plain black.
  ASSERT_EQ(lines[4].size(), 1u);
  EXPECT_EQ(lines[4][0].Text, "LAMP 40 W");
  EXPECT_EQ(lines[4][0].Colour, 0);
  EXPECT_FALSE(lines[4][0].Bold);
}

// ---- The candela cells --------------------------------------------------------------------------

TEST_F(EditTest, CellLimitsAndTheRunningMaximum) {
  load(makeEditRecord(1, "IESNA:LM-63-2002"));
  std::string problem;
  EXPECT_FALSE(DataOps::gfnWriteCandela(1, 1, "-1", problem));
  EXPECT_EQ(problem, "Candela values cannot be negative!");
  EXPECT_FALSE(DataOps::gfnWriteCandela(1, 1, "10000000", problem));
  EXPECT_EQ(problem, "Candela values must be less than 10 million.");
  EXPECT_FALSE(DataOps::gfnWriteCandela(1, 1, "abc", problem));
  EXPECT_EQ(problem, "Not a number I know.");
  // Already refused although it is below the 10 million in the message; 9999998.5 below is
  // accepted.
  EXPECT_FALSE(DataOps::gfnWriteCandela(1, 1, "9999999", problem));
  EXPECT_EQ(problem, "Candela values must be less than 10 million.");
  // Becomes the new maximum at once, and its angle follows: vertical position 1 is 0 degrees.
  ASSERT_TRUE(DataOps::gfnWriteCandela(1, 1, "9999998.5", problem));
  EXPECT_EQ(DataOps::gdbMaxCandela, 9999998.5);
  EXPECT_EQ(DataOps::gsgMaxVertAngle, 0);
  // Lowering the maximum cell makes the next largest value the scale.
  ASSERT_TRUE(DataOps::gfnWriteCandela(1, 1, "1", problem));
  // Overwriting the maximum cannot be settled by one comparison, so the whole grid is searched
  // again and finds the cell at (3, 4), at 90 degrees.
  EXPECT_EQ(DataOps::gdbMaxCandela, record1().Candela(3, 4));
  EXPECT_EQ(DataOps::gsgMaxVertAngle, 90);
}

// Values a Single does not hold, from the file and typed: copy then paste gives every one back.
TEST_F(EditTest, CopyThenPasteChangesNothing) {
  PhotometricRecord r = makeEditRecord(2, "IESNA:LM-63-2002");
  // As a Single, 168690.594 would become 168690.59375, so a path that narrows the values shows up
  // in the exact comparisons below.
  r.Candela(1, 1) = 168690.594, r.Candela(2, 2) = 0.1, r.Candela(3, 4) = 1234.5677;
  load(r);
  std::string problem;
  ASSERT_TRUE(DataOps::gfnWriteCandela(2, 2, "0.3", problem)) << problem;
  // A copy of the cells from before the paste, because the paste overwrites the grid it is
  // compared with.
  const rt::Array2<WorkValue> shown = DataOps::gvCandela;
  const std::string text = DataOps::gfnCopyCandela();
  // One line for each vertical angle, with the last line ended too; the three horizontal angles
  // are the columns.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  // Display row 4 of type B is the file's first vertical angle.
  EXPECT_EQ(text.substr(text.rfind("\r\n", text.size() - 3) + 2, 10), "168690.594");
  std::string message;
  ASSERT_TRUE(DataOps::gfnPasteCandela(text, message)) << message;
  for (int h = 1; h <= 3; ++h)
    for (int v = 1; v <= 4; ++v) {
      SCOPED_TRACE(testing::Message() << h << "," << v);
      EXPECT_EQ(DataOps::gvCandela(h, v).Value(), shown(h, v).Value());
      // The paste has to turn Type B rows back into file order, so display row v is compared with
      // the record's 5 - v.
      EXPECT_EQ(record1().Candela(h, 5 - v), shown(h, v).Value());
    }
  EXPECT_EQ(record1().Candela(1, 1), 168690.594);
  EXPECT_EQ(record1().Candela(2, 2), 0.1);
  // Typed into display cell (2, 2), which is the record's (2, 3); the 0.1 from the file at (2, 2)
  // stays beside it.
  EXPECT_EQ(record1().Candela(2, 3), 0.3);
}

TEST_F(EditTest, APasteThatDoesNotFitChangesNothing) {
  load(makeEditRecord(1, "IESNA:LM-63-2002"));
  const PhotometricRecord before = record1();
  std::string message;
  // Two rows of five are ten values where 4 x 3 = 12 are needed. The count is checked against the
  // grid and named in the message.
  EXPECT_FALSE(DataOps::gfnPasteCandela("1\t2\t3\t4\t5\r\n6\t7\t8\t9\t10\r\n", message));
  EXPECT_EQ(message, "10 values read; need 12");
  // The count is right, but the eighth value, counted row by row, is negative. Seven good values
  // come before it, so the comparison with the earlier record proves that none is stored before
  // all are checked.
  EXPECT_FALSE(DataOps::gfnPasteCandela("1\t2\t3\n4\t5\t6\n7\t-8\t9\n10\t11\t12\n", message));
  EXPECT_NE(message.find("Value 8"), std::string::npos) << message;
  EXPECT_NE(message.find("cannot be negative"), std::string::npos);
  EXPECT_EQ(record1(), before);
  EXPECT_EQ(DataOps::gvCandela(1, 1).Value(), before.Candela(1, 1));
  // A good paste finds the maximum again.
  ASSERT_TRUE(DataOps::gfnPasteCandela("1\t2\t3\n4\t5\t6\n7\t8\t9\n10\t11\t12\n", message));
  EXPECT_EQ(DataOps::gdbMaxCandela, 12);
  // The twelfth value is row 4, column 3, which is horizontal angle 3 and vertical angle 4: rows
  // run over the vertical angles.
  EXPECT_EQ(record1().Candela(3, 4), 12);
}

// ---- Undo copy ----------------------------------------------------------------------------------

TEST_F(EditTest, RestoreReturnsToTheFileAsReceived) {
  const PhotometricRecord original = makeEditRecord(1, "IESNA:LM-63-2002");
  load(original);
  // Has to follow the load and come before the first edit, since the restore returns to the record
  // as it stands here.
  ASSERT_TRUE(DataOps::gfnBackupRecord());
  Boxes.NumLamps = "7";
  Boxes.TiltChecked = true;
  Boxes.NumTiltAngles = "2";
  DataOps::gsgTiltAngles.ReDim(2), DataOps::gsgTiltFactors.ReDim(2);
  // Goes into the display grid only; gfnSaveData then carries it into the record, so the restore
  // has something to undo.
  DataOps::gvCandela(2, 2) = WorkValue::Of(1);
  ASSERT_TRUE(DataOps::gfnSaveData());
  record1().Filename = "Copy_Lum.ies";
  DataOps::gsbRestoreBackup();
  PhotometricRecord& r = record1();
  EXPECT_EQ(r.NumLamps, original.NumLamps);
  EXPECT_EQ(r.Filename, original.Filename);
  EXPECT_EQ(r.Candela, original.Candela);
  EXPECT_EQ(r.Keywords, original.Keywords);
  // The tilt flag returns; the tilt data written meanwhile stays.
  EXPECT_EQ(r.TiltInclude, 0);
  EXPECT_EQ(r.TiltCount, 2);
}

TEST_F(EditTest, AFailedBackupNamesItsStep) {
  struct Case {
    const char* what;
    // -5 fails when the arrays are sized. 6 can be sized but fails when the fifth of only four
    // angles is copied, so each count reaches a different step and message.
    int vertCount;  // the count the record claims; its lists hold 4
    const char* message;
  } cases[] = {
      {"a count no list can have", -5, "gsbSaveData, failure at: redim of units.exiting..."},
      {"more angles claimed than held", 6, "gsbSaveData, failure at: transfer of values.exiting..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case spoils the count in the record, so the next one needs a new load, and the messages
    // are cleared to count only those of the backup.
    load(makeEditRecord(1, "IESNA:LM-63-2002"));
    record1().NumVertAngles = c.vertCount;
    shown_.clear();
    EXPECT_FALSE(DataOps::gfnBackupRecord());
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].prompt, c.message);
  }
}

TEST(CopyName, KeepsTheFileNameOnly) {
  // Both the backslash and the slash end a folder name, whatever platform the test runs on.
  EXPECT_EQ(EditCore::gfnCopyName("C:\\Data\\Lum.ies"), "Copy_Lum.ies");
  EXPECT_EQ(EditCore::gfnCopyName("/home/u/lights/Lum.ies"), "Copy_Lum.ies");
  EXPECT_EQ(EditCore::gfnCopyName("Lum.ies"), "Copy_Lum.ies");
  EXPECT_EQ(EditCore::gfnCopyName("/a/b/.."), "Copy_..");
}

TEST_F(EditTest, SettingsSelectOnlyExactValues) {
  EditCore::gsbLoadSettings();
  // With nothing saved both settings fall back to 0: the lamp mode that changes the multiplier,
  // and work on the original.
  EXPECT_EQ(EditCore::LampMode, 0);
  EXPECT_EQ(EditCore::StartWorkOn, 0);
  platform::SaveSetting("Veldra32", "Amendor", "ChangingLamp", "changesnothing");
  platform::SaveSetting("Veldra32", "Amendor", "WorkOn", "Copy");
  EditCore::gsbLoadSettings();
  // The value differs from a known one only in letter case or wording, so no mode is selected. It
  // does not fall back to 0, and rescaling stays off.
  EXPECT_EQ(EditCore::LampMode, -1);
  EXPECT_EQ(EditCore::StartWorkOn, 1);
  EditCore::LampMode = 1;
  EditCore::gsbSaveSettings();
  // Mode 1 is saved by name, the same mode that scales the candela cells in the rescaling tests.
  EXPECT_EQ(platform::GetSetting("Veldra32", "Amendor", "ChangingLamp"), "ChangesCandelaValues");
}

}  // namespace

// What a candela cell shows: the value with two decimals, rounded half away from zero.
TEST(CandelaText, TwoDecimals) {
  const struct {
    double value;
    const char* shown;
  } cases[] = {
      {1234.5, "1234.50"},     {7, "7.00"},           {0.1, "0.10"},         {-0.5, "-0.50"},
      {0, "0.00"},             {179.714, "179.71"},   {9999.99, "9999.99"},  {0.125, "0.13"},
      {12345.675, "12345.68"}, {168690.594, "168690.59"},
      // The Single shows 32767.99, the value itself rounds up to the next whole number.
      {32767.995, "32768.00"}, {0.00001, "0.00"},     {2500000, "2500000.00"},
  };
  const char saved = DataOps::DecimalPoint;
  for (const auto& c : cases) {
    EXPECT_EQ(DataOps::gfnCandelaText(WorkValue::Of(c.value)), c.shown) << c.value;
    // Each case runs again with a comma. The expected text is made from the same table entry, so
    // only the decimal sign may differ.
    DataOps::DecimalPoint = ',';
    std::string comma = c.shown;
    for (char& ch : comma)
      if (ch == '.') ch = ',';
    EXPECT_EQ(DataOps::gfnCandelaText(WorkValue::Of(c.value)), comma) << c.value;
    // Reset inside the loop because the next case starts with the point. The checks are EXPECT, so
    // a mismatch does not leave the loop before this line.
    DataOps::DecimalPoint = saved;
  }
}
