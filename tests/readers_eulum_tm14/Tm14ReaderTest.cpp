// The TM14 reader: text lines, luminaire items, checks, the lamp count and the angle-set
// completion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/VeldraMain.h"
#include "tests/readers_eulum_tm14/ReaderFiles.h"
#include "tests/readers_eulum_tm14/Tm14Text.h"

using VeldraMain::ScratchRecords;

namespace {

// Writes the text into the scratch directory, reads it and returns the reader's message, which is
// empty for a reading without findings. The record does not come back from here: callers fetch it
// from ScratchRecords(1), which the next reading fills again, so look at it before calling readTm
// a second time.
std::string readTm(const ScratchDir& dir, const std::string& text, const std::string& name = "lum.cib") {
  std::string path = dir.write(name, text), message;
  VeldraMain::gsbReadTM(path, message, 0);
  return message;
}

std::vector<float> angles(const rt::Array1<float>& a) { return {a.begin(), a.end()}; }
// Here h is the 1-based place of a plane after sorting and completion, not its angle or its row in
// the file. The row length comes from NumVertAngles, so that count has to agree with the grid.
std::vector<double> plane(const PhotometricRecord& r, int h) {
  std::vector<double> out;
  for (int v = 1; v <= r.NumVertAngles; ++v) out.push_back(r.Candela(h, v));
  return out;
}

}  // namespace

TEST(Tm14Reader, TextLinesKeywordsAndSortedPlanes) {
  ScratchDir dir;
  std::string path = dir.write("a.cib", fixture("tm14/typec_270.cib")), message;
  VeldraMain::gsbReadTM(path, message, 0);
  ASSERT_EQ(message, "");
  const PhotometricRecord& r = ScratchRecords(1);
  const std::vector<std::string> keywords{
      "CIBSE/1", "[TEST] TR 42", "[LUMCAT] LC-9", "[LUMINAIRE] Downlight 2x26W", "[LAMP] TC-D 26W",
      "[MORE] Opal diffuser", "[OTHER] Second line", "[_TM14_VA] 12.5", "[_TM14_DESIGNANGLE] 65",
      "[_TM14_GSC] 1.2", "[_TM14_LUMBASE] 0.5", "[_TM14_LUMSIDE] 0.25", "[_TM14_LUMEND] 0.125"};
  // Only one of the two optional text lines is filled in this file, hence thirteen;
  // BothOtherLinesFilled gets fourteen. The assertion also ends the test before the loop could
  // index past the stored keywords.
  ASSERT_EQ(r.Keywords.Count(), 13);
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(r.Keywords(i), keywords[i - 1]);
  // The [MORE] and [OTHER] texts enter the description without their tags, the VA and design-angle
  // entries with theirs. The last four keywords stay out of it.
  EXPECT_EQ(r.Description,
            "Opal diffuser\r\nSecond line\r\n[_TM14_VA] 12.5\r\n[_TM14_DESIGNANGLE] 65");
  EXPECT_EQ(r.Test, "TR 42");
  EXPECT_EQ(r.LumCat, "LC-9");
  EXPECT_EQ(r.Luminaire, "Downlight 2x26W");
  EXPECT_EQ(r.Lamp, "TC-D 26W");
  EXPECT_EQ(r.Manufac, "");
  EXPECT_EQ(r.Filename, path);
  // The file is written anew at each run, so its time has no fixed value to compare with.
  EXPECT_FALSE(r.FileDateTime.empty());
  EXPECT_EQ(r.UnitsType, 2);
  EXPECT_EQ(r.PhotometricType, 1);
  EXPECT_FLOAT_EQ(r.Length, 0.6f);
  EXPECT_FLOAT_EQ(r.Width, 0.3f);
  EXPECT_FLOAT_EQ(r.Height, 0.1f);
  EXPECT_EQ(r.BallastFactor, 1);
  EXPECT_EQ(r.InputWatts, 58);
  // Planes 270, 0, 90 through the sort table: 90 -> 0, 0 -> 90, 270 -> 180.
  EXPECT_EQ(angles(r.HorAngles), (std::vector<float>{0, 90, 180}));
  EXPECT_EQ(angles(r.VertAngles), (std::vector<float>{0, 45, 90}));
  // Rows have to move with their angles: plane 1 now holds the row read under 90 and plane 3 the
  // one read under 270. Sorting the angles alone would leave the intensities under the wrong
  // planes.
  EXPECT_EQ(plane(r, 1), (std::vector<double>{200, 62, 64}));
  EXPECT_EQ(plane(r, 3), (std::vector<double>{200, 22, 24}));
  // The maximum, met first in reading order in the plane read as 270, names that plane's sorted
  // angle.
  EXPECT_EQ(r.MaxCandela, 200);
  EXPECT_EQ(r.MaxCandelaHorAngle, 180);
  EXPECT_EQ(r.MaxCandelaVertAngle, 0);
}

// The stored intensities hold the lamp count, so the multiplier stays 1: intensity x multiplier is
// what the file means, once.
TEST(Tm14Reader, LampCountAppliedOnce) {
  struct Case {
    std::string lamps;
    int numLamps;
    double cd;
  };
  // Counts below 1 are taken as one lamp: "0" and "-2" both give 150 x 1 = 150, while "2" gives
  // 300 and "3" gives 450.
  for (const Case& c : {Case{"2", 2, 300}, Case{"0", 1, 150}, Case{"-2", 1, 150}, Case{"3", 3, 450}}) {
    SCOPED_TRACE(c.lamps);
    Tm t;
    t.lamps = c.lamps;
    // A flat web raises no nadir finding and puts the same expected value in each cell, so the
    // assertions do not depend on the order of the planes.
    t.cd = {"150,150,150", "150,150,150", "150,150,150"};
    ScratchDir dir;
    ASSERT_EQ(readTm(dir, t.text()), "");
    const PhotometricRecord& r = ScratchRecords(1);
    EXPECT_EQ(r.NumLamps, c.numLamps);
    // No line of the text holds 1000; the reader supplies the figure, and it stays the same for
    // each lamp count in the table.
    EXPECT_EQ(r.LumensPerLamp, 1000);
    EXPECT_EQ(r.Multiplier, 1);
    // For two lamps this is 300 x 1. If the count went into the multiplier as well, the product
    // would be 600.
    EXPECT_EQ(r.Candela(2, 2) * r.Multiplier, c.cd);
    EXPECT_EQ(r.MaxCandela, c.cd);
  }
}

// Each case alters a few parts of a sound text and compares the complete message, so separators
// and line ends count as much as the wording. Some findings end in a line break, others stay open
// and the next one follows directly. An empty string means that the file loads.
TEST(Tm14Reader, Findings) {
  struct Case {
    const char* what;
    Tm file;
    std::string message;
  };
  std::vector<Case> cases;
  // Each case starts from a fresh default Tm, so no edit carries over to the next. The line
  // numbers in the messages follow from its layout: 19 header lines, then one line for each
  // vertical angle, each horizontal angle and each row of intensities.
  auto add = [&](const char* what, auto edit, std::string message) {
    Tm t;
    edit(t);
    cases.push_back({what, t, std::move(message)});
  };
  add("identifier in lower case", [](Tm& t) { t.id = "cibse/1"; }, "Not CIBSE (TM14/1) format.\r\n");
  add("other number", [](Tm& t) { t.id = "CIBSE/2"; }, "Not CIBSE (TM14/1) format.\r\n");
  // Blanks around the identifier are dropped before the comparison, whereas letter case matters,
  // as the first case shows.
  add("identifier with blanks", [](Tm& t) { t.id = "  CIBSE/1 "; }, "");
  add("no vertical angles", [](Tm& t) { t.nv = "0"; }, "Number of vertical angles must be > 0.\r\n");
  add("no horizontal angles", [](Tm& t) { t.nh = "-1"; }, "Number of horizontal angles must be > 0.\r\n");
  add("vertical not ascending", [](Tm& t) { t.v = {"0", "10", "10", "90"}; },
      "Vertical angles are not in ascending order");
  // Both ends break their rule, 5 at the start and 170 at the end, and the two findings are joined
  // without a break.
  add("type C vertical range", [](Tm& t) { t.v = {"5", "90", "170"}; },
      "First vertical must be 0 or 90.Last vertical angle must be 90 or 180.");
  // The horizontal angles are replaced too, because the default set ends at 180, beyond the type B
  // limit of 90, and would add a finding of its own.
  add("type B vertical range", [](Tm& t) { t.type = "2"; t.v = {"-95", "0", "95"}; t.h = {"0", "90"}; },
      "First vertical angle must be >= -90.Last vertical angle must be <= 90.");
  add("type B horizontal range", [](Tm& t) { t.type = "2"; t.h = {"-95", "0", "95"}; },
      "First horizontal angle must be >= -90.Last horizontal angle must be <= 90.");
  add("type C first horizontal", [](Tm& t) { t.h = {"45", "90"}; },
      "First horizontal angle must be 0, 90, or 270.");
  add("type C 90 not to 270", [](Tm& t) { t.h = {"90", "180"}; },
      "Last horizontal must be 270 when first horizontal angles = 90.");
  add("unequal nadir", [](Tm& t) { t.cd = {"100,1,2", "100,1,2", "99,1,2"}; },
      "Nadir candela values are not equal.\r\n");
  add("nadir at 180 for 90..180", [](Tm& t) { t.v = {"90", "180"}; t.cd = {"1,5", "2,5", "3,6"}; },
      "Nadir candela values are not equal.\r\n");
  add("all zero", [](Tm& t) { t.cd = {"0,0,0", "0,0,0", "0,0,0"}; },
      "All candela values are = 0 (i.e. This luminaire produces no light!)");
  // The odd value is negative, so the maximum is still 0 and both findings are reported, nadir
  // first.
  add("all zero and nadir", [](Tm& t) { t.cd = {"0,0,0", "0,0,0", "-1,0,0"}; },
      "Nadir candela values are not equal.\r\nAll candela values are = 0 (i.e. This luminaire produces no light!)");
  // Nine vertical angles are announced but three are present, and the blank line supplies no item,
  // so the data ends inside this set.
  add("ends in vertical angles", [](Tm& t) { t.nv = "9"; t.h.clear(); t.nh = "2"; t.cd = {" "}; t.tail = false; },
      "End of file reading vertical angles");
  add("ends in horizontal angles", [](Tm& t) { t.nh = "9"; t.cd = {" "}; t.tail = false; },
      "End of file reading horizontal angles");
  add("ends in intensities", [](Tm& t) { t.cd = {"100,1,2"}; t.tail = false; },
      "End of file reading candela values.");
  // 19 header lines, 3 vertical angles, 3 horizontal angles and 3 rows make 28 lines; the text
  // stops where the four closing items would begin.
  add("ends before GSC", [](Tm& t) { t.tail = false; },
      "The file ends after line 28, before all of its data is read.\r\n");
  add("text for lamps", [](Tm& t) { t.lamps = "two"; }, "Line 9 holds \"two\" where a number belongs.\r\n");
  // A signed 16-bit count ends at 32767, so 33000 is refused at its own line.
  add("count beyond 16 bits", [](Tm& t) { t.nv = "33000"; },
      "Line 18 holds \"33000\", a number too large for its field.\r\n");
  add("exponent items without a tilt line", [](Tm& t) { t.cd = {"1E+02,1,2", "1.0E2,1,2", "100,1,2"}; }, "");
  // A type other than 1 (C) or 2 (B) takes no angle rules and loads.
  add("type 9 loads", [](Tm& t) { t.type = "9"; }, "");
  // Under type C, 5 would fail as first vertical angle and 33 as first horizontal angle; the empty
  // message shows that neither rule was applied.
  add("type 0 loads", [](Tm& t) { t.type = "0"; t.v = {"5", "7"}; t.h = {"33"}; t.cd = {"1,2"}; }, "");
  // 1e308 still fits a double but is far above the largest single, about 3.4e38.
  add("intensity beyond a single", [](Tm& t) { t.cd = {"100,1,1e308", "100,1,2", "100,1,2"}; },
      "Premature end of file. Check file format, data may not be delimited properly (Last value read - "
      "1e308).\r\n");
  // A failure of the reading adds its sentence, on a line of its own, to what was found before.
  add("finding, then the end of the file", [](Tm& t) { t.h = {"45", "90"}; t.tail = false; },
      "First horizontal angle must be 0, 90, or 270.\r\n"
      "The file ends after line 26, before all of its data is read.\r\n");
  add("open finding, then text for a number", [](Tm& t) { t.v = {"0", "10", "10", "90"}; t.cd = {"100,1,2,x"}; },
      "Vertical angles are not in ascending order\r\nLine 27 holds \"x\" where a number belongs.\r\n");
  add("type 3 passes unchecked", [](Tm& t) { t.type = "3"; t.v = {"5", "7"}; t.h = {"33"}; t.cd = {"1,2"}; }, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    EXPECT_EQ(readTm(dir, c.file.text()), c.message);
  }
}

TEST(Tm14Reader, NotCibseStopsAfterTheFirstKeyword) {
  Tm t;
  t.id = "IESNA:LM-63-2002";
  ScratchDir dir;
  // The message is left to the Findings cases; this test looks at what the record holds
  // afterwards. The stored keyword is "CIBSE/1" even though the file's first line says something
  // else.
  readTm(dir, t.text());
  ASSERT_EQ(ScratchRecords(1).Keywords.Count(), 1);
  EXPECT_EQ(ScratchRecords(1).Keywords(1), "CIBSE/1");
}

TEST(Tm14Reader, BothOtherLinesFilled) {
  ScratchDir dir;
  ASSERT_EQ(readTm(dir, fixture("tm14/typeb.cib")), "");
  const PhotometricRecord& r = ScratchRecords(1);
  ASSERT_EQ(r.Keywords.Count(), 14);
  EXPECT_EQ(r.Keywords(7), "[OTHER] Seven");
  EXPECT_EQ(r.Keywords(8), "[OTHER] Eight");
  EXPECT_EQ(r.Description, "Opal diffuser\r\nSeven\r\nEight\r\n[_TM14_VA] 12.5\r\n[_TM14_DESIGNANGLE] 65");
}

// A counted-but-absent grid must not be allocated up front.
TEST(Tm14Reader, HugeCountsFailAtTheEndOfTheDataOrAtTheGridCap) {
  // 999 x 999 = 998001 values stay just below the cap, so the reading goes on until the data runs
  // out. 32767 is the largest count a signed 16-bit field takes, so it passes as a count and only
  // the size of the grid stops it.
  const struct {
    int count;
    std::string message;
  } cases[] = {
      {999, "End of file reading candela values."},
      {32767, "The candela grid (32767 horizontal x 32767 vertical angles = 1073676289 values) is larger "
              "than the 1,000,000 values a photometric file may hold.\r\n"},
  };
  for (const auto& c : cases) {
    Tm t;
    t.v.clear();
    t.h.clear();
    // Steps of 0.005 keep even the longest set ascending and below 180: its last index gives 32766
    // x 0.005 = 163.83.
    for (int i = 0; i < c.count; ++i) t.v.push_back(std::to_string(i * 0.005)), t.h.push_back("0");
    // A type C set has to end at 90 or 180; otherwise a range finding would come before the
    // expected message.
    t.v.back() = "180";
    t.cd = {"1,2,3"};
    t.tail = false;
    ScratchDir dir;
    EXPECT_EQ(readTm(dir, t.text()), c.message);
  }
}

// The completion of the angle sets after a sound reading.
TEST(Tm14Completion, TypeBPadsEachEndThatFallsShort) {
  ScratchDir dir;
  ASSERT_EQ(readTm(dir, fixture("tm14/typeb.cib")), "");
  const PhotometricRecord& r = ScratchRecords(1);
  // 0 and 90 are added around the vertical angles, -90 and 90 around the horizontal ones. The
  // start is padded to -90 when the first angle is negative and to 0 otherwise; AngleSetsByCase
  // shows the same with -85 and 10.
  EXPECT_EQ(angles(r.VertAngles), (std::vector<float>{0, 5, 45, 85, 90}));
  EXPECT_EQ(angles(r.HorAngles), (std::vector<float>{-90, -45, 0, 45, 90}));
  EXPECT_EQ(r.NumVertAngles, 5);
  EXPECT_EQ(r.NumHorAngles, 5);
  EXPECT_EQ(plane(r, 1), (std::vector<double>{0, 0, 0, 0, 0}));
  EXPECT_EQ(plane(r, 2), (std::vector<double>{0, 11, 12, 13, 0}));
  EXPECT_EQ(plane(r, 4), (std::vector<double>{0, 31, 32, 33, 0}));
  EXPECT_EQ(plane(r, 5), (std::vector<double>{0, 0, 0, 0, 0}));
  // Padding brings in only zeros, so the maximum and its angles stay as they were, although its
  // plane is now the fourth.
  EXPECT_EQ(r.MaxCandela, 33);
  EXPECT_EQ(r.MaxCandelaHorAngle, 45);
  EXPECT_EQ(r.MaxCandelaVertAngle, 85);
}

TEST(Tm14Completion, AngleSetsByCase) {
  struct Case {
    const char* what;
    std::string type;
    std::vector<std::string> v, h;
    std::vector<float> vOut, hOut;
  };
  // A type C set that starts at 270 and runs through 0 to 90 is turned to start at 0: 270 becomes
  // 180, 315 becomes 135, 0 becomes 90 and 90 becomes 0. Where the planes go round to 270, a
  // closing 360 is added, so four planes become five. With both 360 and 0 present, six planes
  // become five.
  const Case cases[] = {
      {"B first vertical -85", "2", {"-85", "0", "90"}, {"0", "90"}, {-90, -85, 0, 90}, {0, 90}},
      {"B complete", "2", {"-90", "0", "90"}, {"-90", "0", "90"}, {-90, 0, 90}, {-90, 0, 90}},
      {"B half", "2", {"0", "45", "90"}, {"0", "45", "90"}, {0, 45, 90}, {0, 45, 90}},
      {"B from 10", "2", {"0", "90"}, {"10", "90"}, {0, 90}, {0, 10, 90}},
      {"C full circle", "1", {"0", "90"}, {"0", "90", "180", "270", "360"}, {0, 90}, {0, 90, 180, 270, 360}},
      {"C half", "1", {"0", "90"}, {"0", "90", "180"}, {0, 90}, {0, 90, 180}},
      {"C 90 to 270", "1", {"0", "90"}, {"90", "180", "270"}, {0, 90}, {90, 180, 270}},
      {"C 270 through 0 to 90", "1", {"0", "90"}, {"270", "315", "0", "45", "90"}, {0, 90}, {0, 45, 90, 135, 180}},
      {"C 270 to 180 sorted, closed", "1", {"0", "90"}, {"270", "0", "90", "180"}, {0, 90}, {0, 90, 180, 270, 360}},
      // 0 and 360 are one plane: the sort table would interleave their rows.
      {"C 270 with 360 and 0", "1", {"0", "90"}, {"270", "315", "360", "0", "45", "90"}, {0, 90}, {0, 45, 90, 135, 180}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tm t;
    t.type = c.type;
    t.v = c.v;
    t.h = c.h;
    ScratchDir dir;
    ASSERT_EQ(readTm(dir, t.text()), "");
    const PhotometricRecord& r = ScratchRecords(1);
    EXPECT_EQ(angles(r.VertAngles), c.vOut);
    EXPECT_EQ(angles(r.HorAngles), c.hOut);
    EXPECT_EQ(r.NumVertAngles, static_cast<int>(c.vOut.size()));
    EXPECT_EQ(r.NumHorAngles, static_cast<int>(c.hOut.size()));
    // The grid has to be resized together with the angle sets, since callers index it by these
    // counts.
    ASSERT_EQ(r.Candela.UBound(1), r.NumHorAngles);
    ASSERT_EQ(r.Candela.UBound(2), r.NumVertAngles);
  }
}

TEST(Tm14Completion, ClosingPlaneRepeatsTheZeroPlane) {
  ScratchDir dir;
  ASSERT_EQ(readTm(dir, fixture("tm14/typec_quarter.tml"), "q.tml"), "");
  const PhotometricRecord& r = ScratchRecords(1);
  EXPECT_EQ(angles(r.HorAngles), (std::vector<float>{0, 90, 180, 270, 360}));
  EXPECT_EQ(plane(r, 5), plane(r, 1));
  EXPECT_EQ(plane(r, 4), (std::vector<double>{7, 3, 2}));
}

TEST(Tm14Completion, CoincidentPlanesKeepTheirOwnValues) {
  Tm t;
  t.v = {"0", "90"};
  t.h = {"270", "360", "0", "90"};
  // The equal first values satisfy the nadir check, and the second value of each row tells which
  // plane it came from. The rows for 360 and 0 are identical, so it does not matter which of them
  // is kept.
  t.cd = {"5,1", "5,2", "5,2", "5,4"};
  ScratchDir dir;
  ASSERT_EQ(readTm(dir, t.text()), "");
  const PhotometricRecord& r = ScratchRecords(1);
  EXPECT_EQ(angles(r.HorAngles), (std::vector<float>{0, 90, 180}));
  EXPECT_EQ(angles(r.VertAngles), (std::vector<float>{0, 90}));
  EXPECT_EQ(plane(r, 1), (std::vector<double>{5, 4}));  // the file's 90
  EXPECT_EQ(plane(r, 2), (std::vector<double>{5, 2}));  // its 0 (= 360)
  EXPECT_EQ(plane(r, 3), (std::vector<double>{5, 1}));  // its 270
}

TEST(Tm14Completion, AReadingWithAFindingKeepsTheAnglesAsRead) {
  Tm t;
  t.type = "2";
  // A sound type B set from 5 to 85 would be padded with 0 and 90. The repeated 5 raises a
  // finding, and the completion is then left out.
  t.v = {"5", "5", "85"};
  t.h = {"0", "90"};
  ScratchDir dir;
  EXPECT_EQ(readTm(dir, t.text()), "Vertical angles are not in ascending order");
  EXPECT_EQ(angles(ScratchRecords(1).VertAngles), (std::vector<float>{5, 5, 85}));
}
