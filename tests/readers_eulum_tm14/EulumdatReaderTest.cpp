// The EULUMDAT reader: header keyword lines, lamp sets, symmetry expansion, scaling and checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/VeldraMain.h"
#include "tests/readers_eulum_tm14/LdtText.h"
#include "tests/readers_eulum_tm14/ReaderFiles.h"

using VeldraMain::ScratchRecords;

namespace {

struct Read {
  std::string path, message;
};

Read readText(const ScratchDir& dir, const std::string& text, const std::string& name = "lum.ldt") {
  Read r{dir.write(name, text), {}};
  VeldraMain::gsbReadEulumdatFile(r.path, r.message, 0);
  return r;
}

double filePlaneValue(int k, int v) { return v == 1 ? 50 : 10 * k + (v - 1); }

}  // namespace

// Each symmetry: which C angles the record gets and which stored file plane each one holds.
// Isym 3 files store C270, C0, C90 (symmetric about C90-C270); mirrored into 90..270, C90 stands
// at 90, C0 at 180 (its mirror image) and C270 at 270. An uneven list stores the entries from
// 270 on (C270 300 330 345 0 30 60 90, standing at 270 240 210 195 180 150 120 90); a list whose
// entries from 270 do not reach 90 in the stored count is taken as evenly spaced.
TEST(EulumdatSymmetry, PlanesAndAnglesPerIsym) {
  struct Case {
    const char* file;
    std::vector<float> hor;
    std::vector<int> filePlane;
  };
  const Case cases[] = {
      {"isym0.ldt", {0, 90, 180, 270, 360}, {1, 2, 3, 4, 1}},
      {"isym0_360.ldt", {0, 90, 180, 270, 360}, {1, 2, 3, 4, 5}},
      {"isym1.ldt", {0}, {1}},
      {"isym2.ldt", {0, 90, 180}, {1, 2, 3}},
      {"isym3.ldt", {90, 180, 270}, {3, 2, 1}},
      {"isym3_uneven.ldt", {90, 120, 150, 180, 195, 210, 240, 270}, {8, 7, 6, 5, 4, 3, 2, 1}},
      {"isym3_uneven_inconsistent.ldt", {90, 105, 120, 150, 180, 210, 240, 270}, {8, 7, 6, 5, 4, 3, 2, 1}},
      {"isym4.ldt", {0, 90}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDir dir;
    Read r = readText(dir, fixture(std::string("eulumdat/") + c.file), c.file);
    EXPECT_EQ(r.message, "");
    const PhotometricRecord& rec = ScratchRecords(1);
    ASSERT_EQ(rec.NumHorAngles, static_cast<int>(c.hor.size()));
    ASSERT_EQ(rec.NumVertAngles, 3);
    EXPECT_EQ(rec.VertAngles(1), 0);
    EXPECT_EQ(rec.VertAngles(2), 45);
    EXPECT_EQ(rec.VertAngles(3), 90);
    for (int h = 1; h <= rec.NumHorAngles; ++h) {
      EXPECT_EQ(rec.HorAngles(h), c.hor[h - 1]) << "plane " << h;
      for (int v = 1; v <= 3; ++v)
        EXPECT_EQ(rec.Candela(h, v), 3 * filePlaneValue(c.filePlane[h - 1], v)) << h << "," << v;
    }
  }
}

// A symmetry indicator outside 0 to 4 reads all Mc planes and keeps their angles as read, without
// the 360 plane that Isym 0 closes its circle with.
TEST(EulumdatSymmetry, OtherIsymReadsEveryPlaneAsStored) {
  for (const char* isym : {"5", "-1", "9"}) {
    SCOPED_TRACE(isym);
    Ldt l;
    l.isym = isym;
    ScratchDir dir;
    Read r = readText(dir, l.text());
    ASSERT_EQ(r.message, "");
    const PhotometricRecord& rec = ScratchRecords(1);
    ASSERT_EQ(rec.NumHorAngles, 4);
    for (int h = 1; h <= 4; ++h) {
      EXPECT_EQ(rec.HorAngles(h), 90.0f * float(h - 1));
      // A lamp set of 3000 lm: 3 klm, so 10h + 2 cd/klm at 90 degrees is 30h + 6 cd.
      EXPECT_EQ(rec.Candela(h, 3), 30.0 * h + 6) << "plane " << h;
    }
  }
}

// The all-zero check looks at the intensities as the file holds them: a file whose lamp set has
// no flux, or that has no lamp set at all, loads with every candela value 0.
TEST(EulumdatScaling, IntensitiesAboveZeroLoadWithoutFlux) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> sets;
    float lumensPerLamp;
  };
  const Case cases[] = {{"zero flux", {{"2", "L", "0", "", "", "1"}}, 0.0f}, {"no lamp set", {}, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ldt l;
    l.sets = c.sets;
    ScratchDir dir;
    Read r = readText(dir, l.text());
    ASSERT_EQ(r.message, "");
    const PhotometricRecord& rec = ScratchRecords(1);
    ASSERT_EQ(rec.NumHorAngles, 5);
    for (int h = 1; h <= rec.NumHorAngles; ++h)
      for (int v = 1; v <= rec.NumVertAngles; ++v) EXPECT_EQ(rec.Candela(h, v), 0.0) << h << "," << v;
    EXPECT_EQ(rec.MaxCandela, 0.0);
    EXPECT_EQ(rec.LumensPerLamp, c.lumensPerLamp);
  }
}

// Mc not divisible by the symmetry's share: the plane count rounds half to even.
TEST(EulumdatSymmetry, StoredPlaneCountRoundsHalfToEven) {
  struct Case {
    std::string isym;
    int mc, planes;
  };
  const Case cases[] = {{"2", 5, 4}, {"2", 7, 4}, {"4", 6, 2}, {"4", 10, 4}, {"3", 8, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isym + " / " + std::to_string(c.mc));
    Ldt l;
    l.isym = c.isym;
    l.cAngles.clear();
    for (int i = 0; i < c.mc; ++i) l.cAngles.push_back(std::to_string(i * 360 / c.mc));
    l.planes = c.planes;
    ScratchDir dir;
    Read r = readText(dir, l.text());
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(ScratchRecords(1).NumHorAngles, c.planes);
  }
}

TEST(EulumdatHeader, KeywordLinesDescriptionAndFields) {
  ScratchDir dir;
  Read r = readText(dir, fixture("eulumdat/isym0.ldt"), "isym0.ldt");
  ASSERT_EQ(r.message, "");
  const PhotometricRecord& rec = ScratchRecords(1);
  const std::vector<std::string> expected{
      "EULUMDAT", "[MANUFAC] Maker & Co.", "[_EULUMDAT_ITYP] 1", "[_EULUMDAT_HDIST] 90",
      "[_EULUMD_VDIST] 45", "[TEST] R-17", "[LUMINAIRE] Test luminaire", "[LUMCAT] CAT-1",
      "[_EULUM_FILENAME] test.ldt", "[ISSUEDATE] 2024-01-02 / tester",
      // Lines 13 to 15, the luminaire's dimensions, beside the luminous ones of lines 16 to 18.
      "[_EULUM_LUMINAIRE_LENGTH] 1200", "[_EULUM_LUMINAIRE_WIDTH] 200", "[_EULUM_LUMINAIRE_HEIGHT] 80",
      "[_EULUM_AREALENGTH] 600",
      "[_EULUM_AREAWIDTH] 300", "[_EULUM_C0_LUM] 50", "[_EULUM_C90_LUM] 51", "[_EULUM_C180_LUM] 52",
      "[_EULUM_C270_LUM] 53", "[_EULUM_DOWN_FLUX] 95.5", "[_EULUM_EFFICIENCY] 80.25",
      "[_EULUM_CONV] 1.0", "[_EULUM_TILT] 0", "[_EULUM_LAMP_1_NUM] 2", "[_EULUM_LAMP_1_TYPE] T5 28W",
      "[_EULUM_LAMP_1_FLUX] 3000", "[_EULUM_LAMP_1_COLOR] 840", "[_EULUM_LAMP_1_CRG] 1B",
      "[_EULUM_LAMP_1_WATTS] 32", "[LAMP] T5 28W", "[_EULUM_DR_0] 0.61", "[_EULUM_DR_1] 0.70",
      "[_EULUM_DR_2] 0.75", "[_EULUM_DR_3] 0.80", "[_EULUM_DR_4] 0.84", "[_EULUM_DR_5] 0.88",
      "[_EULUM_DR_6] 0.90", "[_EULUM_DR_7] 0.92", "[_EULUM_DR_8] 0.94", "[_EULUM_DR_9] 0.95"};
  ASSERT_EQ(rec.Keywords.Count(), static_cast<int>(expected.size()));
  EXPECT_EQ(rec.Keywords(0), "");
  for (int i = 1; i <= rec.Keywords.Count(); ++i) EXPECT_EQ(rec.Keywords(i), expected[i - 1]);

  std::string description;
  for (const auto& k : expected) {
    if (k.rfind("[_EULUM", 0) != 0) continue;
    if (!description.empty()) description += "\r\n";
    description += k;
  }
  EXPECT_EQ(rec.Description, description);
  EXPECT_EQ(rec.Manufac, "Maker & Co.");
  EXPECT_EQ(rec.Test, "R-17");
  EXPECT_EQ(rec.Luminaire, "Test luminaire");
  EXPECT_EQ(rec.LumCat, "CAT-1");
  EXPECT_EQ(rec.IssueDate, "2024-01-02 / tester");
  EXPECT_EQ(rec.Lamp, "T5 28W");
  EXPECT_EQ(rec.LampCat, "");
  EXPECT_EQ(rec.Filename, r.path);
  EXPECT_FALSE(rec.FileDateTime.empty());
  EXPECT_EQ(rec.UnitsType, 2);
  EXPECT_EQ(rec.PhotometricType, 1);
  EXPECT_EQ(rec.TiltInclude, 0);
  EXPECT_EQ(rec.BallastFactor, 1.0f);
  EXPECT_FLOAT_EQ(rec.Length, 0.6f);
  EXPECT_FLOAT_EQ(rec.Width, 0.3f);
  EXPECT_FLOAT_EQ(rec.Height, 0.05f);  // line 18, never line 15
  EXPECT_EQ(rec.Multiplier, 1.0f);
  EXPECT_EQ(rec.NumLamps, 2);
  EXPECT_EQ(rec.LumensPerLamp, 1500);
  EXPECT_EQ(rec.InputWatts, 32);
  EXPECT_EQ(rec.TotalLumens, 0);
  // Largest value: the nadir, 3 x 50, first met in plane 1.
  EXPECT_EQ(rec.MaxCandela, 150);
  EXPECT_EQ(rec.MaxCandelaHorAngle, 0);
  EXPECT_EQ(rec.MaxCandelaVertAngle, 0);
}

TEST(EulumdatHeader, TwoLampSetsAndCircularArea) {
  Ldt l;
  l.areaWidth = "0";
  l.sets.push_back({"1", " Second lamp [x] ", "500", "830", "1A", "9"});
  ScratchDir dir;
  Read r = readText(dir, l.text());
  ASSERT_EQ(r.message, "");
  const PhotometricRecord& rec = ScratchRecords(1);
  ASSERT_EQ(rec.Keywords.Count(), 46);
  EXPECT_EQ(rec.Keywords(29), "[_EULUM_LAMP_1_WATTS] 32");
  EXPECT_EQ(rec.Keywords(31), "[_EULUM_LAMP_2_TYPE]  Second lamp [x] ");
  EXPECT_EQ(rec.Keywords(35), "[_EULUM_LAMP_2_WATTS] 9");
  EXPECT_EQ(rec.Keywords(36), "[LAMP] T5 28W");
  EXPECT_EQ(rec.Keywords(46), "[_EULUM_DR_9] 0.95");
  EXPECT_EQ(splitLines(rec.Description).size(), 17u + 12u + 10u);
  EXPECT_FLOAT_EQ(rec.Length, -0.6f);
  EXPECT_FLOAT_EQ(rec.Width, -0.6f);
  // Only lamp set 1 scales the intensities.
  EXPECT_EQ(rec.Candela(2, 2), 3 * 21.0);
}

// Lines 13 to 18 hold millimetres; the record holds the luminous area's in metres, and a
// luminaire dimension that is no number fails the reading with its line.
TEST(EulumdatHeader, DimensionLinesInMillimetresGiveMetres) {
  const struct {
    int line;
    std::string text;
    float length, width, height;
    std::string message;
  } cases[] = {
      {16, "1500", 1.5f, 0.3f, 0.05f, ""},
      {17, "0", -0.6f, -0.6f, 0.05f, ""},  // a circle of 600 mm
      {18, "12.5", 0.6f, 0.3f, 0.0125f, ""},
      {13, "long", 0, 0, 0, "Line 13 holds \"long\" where a number belongs.\r\n"},
      {15, "", 0, 0, 0, "Line 15 holds \"\" where a number belongs.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> lines = splitLines(Ldt{}.text());
    lines[c.line - 1] = c.text;
    ScratchDir dir;
    ASSERT_EQ(readText(dir, crlf(lines)).message, c.message);
    if (!c.message.empty()) continue;
    const PhotometricRecord& rec = ScratchRecords(1);
    EXPECT_FLOAT_EQ(rec.Length, c.length);
    EXPECT_FLOAT_EQ(rec.Width, c.width);
    EXPECT_FLOAT_EQ(rec.Height, c.height);
  }
}

TEST(EulumdatIntensities, LampSetFluxScalesToCandela) {
  struct Case {
    std::vector<std::string> set;
    int lamps;
    float lumensPerLamp;
    double cdAt100;
  };
  const Case cases[] = {
      {{"2", "L", "3000", "", "", "10"}, 2, 1500, 300},
      {{"-1", "L", "3000", "", "", "10"}, 1, -1, 300},  // absolute photometry
      {{"-3", "L", "500", "", "", "10"}, 3, -1, 50},
      {{"1", "L", "250", "", "", "10"}, 1, 250, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set[0] + " lamps, " + c.set[2] + " lm");
    Ldt l;
    l.sets = {c.set};
    l.isym = "1";
    l.planes = 1;
    l.intensities = {"100", "100", "100"};
    ScratchDir dir;
    Read r = readText(dir, l.text());
    ASSERT_EQ(r.message, "");
    const PhotometricRecord& rec = ScratchRecords(1);
    EXPECT_EQ(rec.NumLamps, c.lamps);
    EXPECT_EQ(rec.LumensPerLamp, c.lumensPerLamp);
    EXPECT_EQ(rec.TotalLumens, 0);
    EXPECT_DOUBLE_EQ(rec.Candela(1, 1), c.cdAt100);
    EXPECT_DOUBLE_EQ(rec.MaxCandela, c.cdAt100);
    EXPECT_EQ(rec.MaxCandelaVertAngle, 0);  // three equal values: the first wins
  }
}

// Every finding with the text the reading leaves.
TEST(EulumdatChecks, Findings) {
  struct Case {
    const char* what;
    Ldt file;
    std::string message;
  };
  std::vector<Case> cases;
  auto add = [&](const char* what, auto edit, std::string message) {
    Ldt l;
    edit(l);
    cases.push_back({what, l, std::move(message)});
  };
  add("last gamma 120", [](Ldt& l) { l.gammas = {"0", "60", "120"}; },
      "Last vertical angle must be 90 or 180.\r\n");
  add("negative intensity", [](Ldt& l) { l.intensities = {"50", "1", "-2"}; },
      "File contains one or more negative candela values.\r\n");
  add("last gamma and negative", [](Ldt& l) { l.gammas = {"0", "60", "120"}; l.intensities = {"-1"}; },
      "Last vertical angle must be 90 or 180.\r\nFile contains one or more negative candela values.\r\n");
  add("all zero", [](Ldt& l) { l.intensities.assign(12, "0"); },
      "All candela values are = 0 (i.e. This luminaire produces no light!)\r\n");
  add("negative flux", [](Ldt& l) { l.sets = {{"2", "L", "-3000", "", "", "1"}}; },
      "File contains one or more negative candela values.\r\n");
  add("unequal nadir", [](Ldt& l) { l.intensities = {"50", "1", "2", "50", "1", "2", "49", "1", "2", "50", "1", "2"}; },
      "Nadir candela values are not equal.\r\n");
  add("ends in C angles", [](Ldt& l) { l.mc = "6"; l.gammas.clear(); l.planes = 0; l.ng = "3"; },
      "End of file reading horizontal angles\r\n");
  add("ends in gammas", [](Ldt& l) { l.ng = "5"; l.planes = 0; }, "End of file reading vertical angles\r\n");
  add("ends in intensities", [](Ldt& l) { l.planes = 3; }, "End of file reading candela values.\r\n");
  // A value the reading cannot use: a sentence that names its line.
  add("zero lamps", [](Ldt& l) { l.sets = {{"0", "L", "3000", "", "", "1"}}; },
      "Line 27: lamp set 1 has 0 lamps, so its flux per lamp cannot be worked out.\r\n");
  add("text for Mc", [](Ldt& l) { l.mc = "many"; }, "Line 4 holds \"many\" where a number belongs.\r\n");
  add("Ng of 0", [](Ldt& l) { l.ng = "0"; }, "Line 6: the number of gamma angles (0) must be at least 1.\r\n");
  add("negative Mc", [](Ldt& l) { l.mc = "-4"; }, "Line 4: the number of C planes (-4) cannot be negative.\r\n");
  add("Mc beyond 16 bits", [](Ldt& l) { l.mc = "40000"; },
      "Line 4 holds \"40000\", a number too large for its field.\r\n");
  add("Mc 0", [](Ldt& l) { l.mc = "0"; l.cAngles.clear(); l.planes = 0; },
      "All candela values are = 0 (i.e. This luminaire produces no light!)\r\n");
  add("intensity beyond a single in candela", [](Ldt& l) { l.intensities = {"50", "1", "1e308"}; },
      "Premature end of file. Check file format, data may not be delimited properly (Last value read - "
      "1e308).\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    EXPECT_EQ(readText(dir, c.file.text()).message, c.message);
  }
}

TEST(EulumdatChecks, HeaderEndingEarlyFailsWithEndOfFile) {
  const std::vector<std::string> all = splitLines(fixture("eulumdat/isym0.ldt"));
  ScratchDir dir;
  Read r = readText(dir, crlf({all.begin(), all.begin() + 20}));
  EXPECT_EQ(r.message, "The file ends after line 20, before all of its data is read.\r\n");
}

TEST(EulumdatChecks, PoleAtLastGammaWhenGammasStartAt90) {
  Ldt l;
  l.isym = "2";
  l.gammas = {"90", "135", "180"};
  l.planes = 3;
  l.intensities = {"5", "6", "7", "1", "2", "7", "9", "9", "7"};
  ScratchDir dir;
  EXPECT_EQ(readText(dir, l.text()).message, "");
  l.intensities.back() = "8";
  EXPECT_EQ(readText(dir, l.text()).message, "Nadir candela values are not equal.\r\n");
}

// The header's counts must not decide how much memory the reading takes: a file that claims
// 999 x 1000 intensities and holds three of them fails at its end; one that claims more than
// the grid cap is refused before its grid is read.
TEST(EulumdatChecks, HugeCountsFailAtTheEndOfTheDataOrAtTheGridCap) {
  const struct {
    int planes, gammas;
    std::string message;
  } cases[] = {
      {999, 1000, "End of file reading candela values.\r\n"},
      {32767, 32767,
       "The candela grid (32767 horizontal x 32767 vertical angles = 1073676289 values) is larger than "
       "the 1,000,000 values a photometric file may hold.\r\n"},
  };
  for (const auto& c : cases) {
    Ldt l;
    l.cAngles.clear();
    l.gammas.clear();
    for (int i = 0; i < c.planes; ++i) l.cAngles.push_back("0");
    for (int i = 0; i < c.gammas; ++i) l.gammas.push_back("90");
    l.intensities = {"1", "2", "3"};
    ScratchDir dir;
    EXPECT_EQ(readText(dir, l.text()).message, c.message);
  }
}

TEST(EulumdatChecks, ExponentAfterATiltLineIsRefusedUnopened) {
  Ldt l;
  std::string text = l.text();
  text.replace(text.find("Test luminaire"), 14, "TILT=NONE");
  text += "1.5E-02\r\n";
  ScratchDir dir;
  Read r = readText(dir, text);
  EXPECT_EQ(r.message.rfind("File contains exponential data which is not allowed", 0), 0u);
  EXPECT_EQ(ScratchRecords(1).Keywords.Count(), 0);
}

TEST(EulumdatLineEnds, LfOnlyFileIsReadFromItsRepairedCopy) {
  std::string text = Ldt{}.text();
  std::string lf;
  for (char ch : text)
    if (ch != '\r') lf += ch;
  ScratchDir dir;
  Read r = readText(dir, lf, "plain.ldt");
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(r.path, dir.file("plain_Repaired.ldt"));
  EXPECT_EQ(ScratchRecords(1).Filename, r.path);
  EXPECT_EQ(ScratchRecords(1).NumHorAngles, 5);
}

TEST(EulumdatReader, MissingFileGivesTheLineEndMessage) {
  ScratchDir dir;
  std::string path = dir.file("absent.ldt"), message;
  VeldraMain::gsbReadEulumdatFile(path, message, 0);
  EXPECT_EQ(message.rfind("Unable to repair (add delimiters) and save file: ", 0), 0u);
  EXPECT_EQ(message.substr(message.size() - 2), "\r\n");
}
