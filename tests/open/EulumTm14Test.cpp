// The opening tool's EULUMDAT reader (lamp sets, symmetry, findings, the nadir prompt) and its
// TM14 reader (complaints, re-sort and completion), on small texts and fixtures.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/MessageHook.h"
#include "tests/readers/ScratchDir.h"
#include "tools/open/modOpen.h"

namespace {

std::string join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

std::vector<std::string> numbers(double first, double step, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(std::to_string(static_cast<int>(first + step * i)));
  return out;
}

// A small EULUMDAT text; values plane by plane.
struct Ldt {
  int isym = 2;
  std::vector<std::string> c = {"0", "90", "180", "270"};
  std::vector<std::string> gamma = {"0", "45", "90"};
  std::vector<std::vector<std::string>> lampSets = {{"2", "T5 28W", "3000", "840", "1B", "60"}};
  std::string areaLength = "600";
  std::string areaWidth = "300";
  std::vector<std::string> ratios = std::vector<std::string>(10, "0.5");
  std::vector<std::string> values = {"100", "50", "10", "100", "40", "5", "100", "30", "0"};

  std::string Text() const {
    std::vector<std::string> l = {"Maker", "1", std::to_string(isym), std::to_string(c.size()), "90",
                                  std::to_string(gamma.size()), "45", "R-1", "Lum", "CAT", "f.ldt", "2024",
                                  "1200", "200", "80", areaLength, areaWidth, "50", "51", "52", "53",
                                  "95.5", "80.25", "1.0", "0", std::to_string(lampSets.size())};
    for (const auto& set : lampSets) l.insert(l.end(), set.begin(), set.end());
    l.insert(l.end(), ratios.begin(), ratios.end());
    l.insert(l.end(), c.begin(), c.end());
    l.insert(l.end(), gamma.begin(), gamma.end());
    l.insert(l.end(), values.begin(), values.end());
    return join(l);
  }
};

struct EulumOutcome {
  int result = -1;
  PhotometricRecord r;
  std::vector<std::string> findings;
};

EulumOutcome readLdt(const std::string& text, const std::string& path = "/nowhere/f.ldt") {
  EulumOutcome o;
  modOpen::gsbClearRecord(o.r);
  o.r.Filename = path;
  modOpen::glLineNumber = 0;
  long long pos = 1;
  o.result = modOpen::gfnOpenEULUM(o.r, text, static_cast<long long>(text.size()), pos, 0);
  o.findings = modOpen::gFindings;
  return o;
}

bool hasKeyword(const PhotometricRecord& r, const std::string& line) {
  for (int i = 1; i <= r.Keywords.Count(); ++i)
    if (r.Keywords(i) == line) return true;
  return false;
}

std::string keywordStarting(const PhotometricRecord& r, const std::string& start) {
  for (int i = 1; i <= r.Keywords.Count(); ++i)
    if (r.Keywords(i).rfind(start, 0) == 0) return r.Keywords(i);
  return "(none)";
}

std::string all(const std::vector<std::string>& findings) {
  std::string s;
  for (const auto& f : findings) s += f + "\n";
  return s;
}

class EulumReader : public ::testing::Test {
 protected:
  void TearDown() override {
    modOpen::gLampingHandler = nullptr;
    modOpen::gAutoRepairHandler = nullptr;
  }
};

TEST_F(EulumReader, LampSetChoiceGivesThePartsIntensities) {
  std::ifstream in(std::string(VELDRA_FIXTURES) + "/open/two_lamp_sets.ldt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Case {
    int choice;
    int lamps;
    float lumensPerLamp;
    float watts;
    const char* lamp;
    double nadir, middle, last;  // plane 1: file 100, 50, 10 cd/klm
  } cases[] = {
      {0, 2, 1300, 60, "[LAMP] T5 28W", 260, 130, 26},               // 2 x 1300 lm: factor 2.6
      {1, 1, 3000, 30, "[LAMP] LED", 300, 150, 30},                  // 1 x 3000 lm: factor 3
      {-1, 2, 1000, 60, "[LAMP] PER THOUSAND LUMENS", 200, 100, 20},  // first set's count, 1000 lm
  };
  for (const Case& c : cases) {
    std::string caption, label;
    std::vector<std::string> items;
    modOpen::gLampingHandler = [&](const std::string& cap, const std::string& lab, const std::vector<std::string>& it) {
      caption = cap, label = lab, items = it;
      return c.choice;
    };
    const EulumOutcome o = readLdt(text, "/data/two_lamp_sets.ldt");
    SCOPED_TRACE(c.choice);
    EXPECT_EQ(o.result, modOpen::Clean) << all(o.findings);
    EXPECT_EQ(caption, "Lamping Options: two_lamp_sets.ldt");
    EXPECT_EQ(label, "This file contains 2 lamping option(s)");
    EXPECT_EQ(items, (std::vector<std::string>{"2 T5 28W lamps (1300 lumens each)", "1 LED lamps (3000 lumens each)"}));
    EXPECT_EQ(o.r.NumLamps, c.lamps);
    EXPECT_FLOAT_EQ(o.r.LumensPerLamp, c.lumensPerLamp);
    EXPECT_FLOAT_EQ(o.r.InputWatts, c.watts);
    EXPECT_TRUE(hasKeyword(o.r, c.lamp));
    EXPECT_NEAR(o.r.Candela(1, 1), c.nadir, 1e-3);
    EXPECT_NEAR(o.r.Candela(1, 2), c.middle, 1e-3);
    EXPECT_NEAR(o.r.Candela(1, 3), c.last, 1e-3);
    // Both sets' lines stay in the record.
    EXPECT_TRUE(hasKeyword(o.r, "[_EULUM_LAMP_2_FLUX] 3000"));
  }
}

TEST_F(EulumReader, NoHandlerLeavesCandelaPerThousandLumens) {
  std::ifstream in(std::string(VELDRA_FIXTURES) + "/open/two_lamp_sets.ldt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const EulumOutcome o = readLdt(text);
  EXPECT_TRUE(hasKeyword(o.r, "[LAMP] PER THOUSAND LUMENS"));
  EXPECT_FLOAT_EQ(o.r.LumensPerLamp, 1000);
}

TEST_F(EulumReader, LampSetRules) {
  int asked = 0;
  modOpen::gLampingHandler = [&](const std::string&, const std::string&, const std::vector<std::string>&) {
    ++asked;
    return 0;
  };
  {  // one lamp set: never asked
    const EulumOutcome o = readLdt(Ldt{}.Text());
    EXPECT_EQ(o.result, modOpen::Clean) << all(o.findings);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(o.r.NumLamps, 2);
    EXPECT_FLOAT_EQ(o.r.LumensPerLamp, 1500);
    EXPECT_TRUE(hasKeyword(o.r, "[LAMP] T5 28W"));
  }
  {  // count -1, flux 2000: absolute photometry, every value times 2
    Ldt l;
    l.lampSets = {{"-1", "LED", "2000", "840", "1B", "20"}};
    const EulumOutcome o = readLdt(l.Text());
    EXPECT_EQ(o.result, modOpen::Clean) << all(o.findings);
    EXPECT_EQ(o.r.NumLamps, 1);
    EXPECT_FLOAT_EQ(o.r.LumensPerLamp, -1);
    EXPECT_DOUBLE_EQ(o.r.Candela(2, 2), 80);
  }
  {  // "2W": count 2, count text 2
    Ldt l;
    l.lampSets = {{"2W", "T5", "3000", "840", "1B", "60"}};
    const EulumOutcome o = readLdt(l.Text());
    EXPECT_EQ(o.result, modOpen::Clean) << all(o.findings);
    EXPECT_EQ(o.r.NumLamps, 2);
    EXPECT_EQ(keywordStarting(o.r, "[_EULUM_LAMP_1_NUM]"), "[_EULUM_LAMP_1_NUM] 2");
  }
  {  // letters only: count 0, the division fails
    Ldt l;
    l.lampSets = {{"many", "T5", "3000", "840", "1B", "60"}};
    const EulumOutcome o = readLdt(l.Text());
    EXPECT_EQ(o.result, modOpen::NotFixable);
    ASSERT_EQ(o.findings.size(), 1u);
    // The division fails once the flux is read.
    EXPECT_EQ(o.findings[0], "Line: 29 ERROR: 42 Caught error in gfnOpenEULUM 11 Division by zero Read manufac / "
                             "version number");
  }
  {  // no lamp set at all
    Ldt l;
    l.lampSets.clear();
    const EulumOutcome o = readLdt(l.Text());
    EXPECT_EQ(o.result, modOpen::NotFixable);
    ASSERT_EQ(o.findings.size(), 1u);
    EXPECT_EQ(o.findings[0], "Line: 26 ERROR: 42 Caught error in gfnOpenEULUM 9 Subscript out of range Read manufac / "
                             "version number");
  }
}

TEST_F(EulumReader, SymmetryPlanesAndAngles) {
  struct Case {
    int isym;
    int mc;
    int planes;
    float first, last;
  } cases[] = {
      {1, 36, 1, 0, 0}, {2, 36, 19, 0, 180}, {3, 36, 19, 90, 270}, {4, 36, 10, 0, 90},
      {0, 36, 37, 0, 360}, {0, 37, 37, 0, 360}, {7, 36, 36, 0, 350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isym);
    Ldt l;
    l.isym = c.isym;
    l.c = numbers(0, 10, c.mc);
    l.gamma = {"0", "90"};
    const int stored = c.isym == 0 && c.mc == 36 ? c.planes - 1 : c.planes;
    l.values.clear();
    for (int k = 1; k <= stored; ++k) l.values.insert(l.values.end(), {"100", std::to_string(k)});
    const EulumOutcome o = readLdt(l.Text());
    EXPECT_EQ(o.result, modOpen::Clean) << all(o.findings);
    ASSERT_EQ(o.r.NumHorAngles, c.planes);
    EXPECT_FLOAT_EQ(o.r.HorAngles(1), c.first);
    EXPECT_FLOAT_EQ(o.r.HorAngles(c.planes), c.last);
    for (int h = 2; h <= c.planes; ++h) EXPECT_LT(o.r.HorAngles(h - 1), o.r.HorAngles(h));
    if (c.isym == 3) {
      // File plane k (C270, C280, ... C0 ... C90) stands at 270 - (k-1) 10.
      EXPECT_DOUBLE_EQ(o.r.Candela(c.planes, 2), 1 * 3.0);  // file plane 1 at 270
      EXPECT_DOUBLE_EQ(o.r.Candela(1, 2), c.planes * 3.0);  // the last stored plane at 90
    } else if (c.isym == 0 && c.mc == 36) {
      EXPECT_DOUBLE_EQ(o.r.Candela(37, 2), o.r.Candela(1, 2));  // 360 repeats C0
    }
  }
}

// Isym 3 files store the planes C270 .. C0 .. C90, the entries of the C list from 270 on; each
// stands in the record at its mirror image about the C90-C270 plane, 540 - C mod 360. Evenly and
// unevenly spaced lists, and a list with no such run (13 entries from 270 to 90 for 8 stored
// planes), whose planes are taken as evenly spaced. File plane k holds 50, 10k+1, 10k+2.
TEST_F(EulumReader, Isym3PlanesStandAtTheMirrorsOfTheirCAngles) {
  struct Case {
    const char* file;
    std::vector<float> hor;
    std::vector<int> filePlane;
  } cases[] = {
      {"isym3.ldt", {90, 180, 270}, {3, 2, 1}},
      // Stored C270 300 330 345 0 30 60 90.
      {"isym3_uneven.ldt", {90, 120, 150, 180, 195, 210, 240, 270}, {8, 7, 6, 5, 4, 3, 2, 1}},
      {"isym3_uneven_inconsistent.ldt", {90, 105, 120, 150, 180, 210, 240, 270}, {8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(std::string(VELDRA_FIXTURES) + "/eulumdat/" + c.file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const EulumOutcome o = readLdt(text);
    EXPECT_EQ(o.result, modOpen::Clean) << all(o.findings);
    ASSERT_EQ(o.r.NumHorAngles, static_cast<int>(c.hor.size()));
    const double scale = o.r.Candela(1, 1) / 50;
    for (int h = 1; h <= o.r.NumHorAngles; ++h) {
      EXPECT_EQ(o.r.HorAngles(h), c.hor[h - 1]) << "plane " << h;
      EXPECT_DOUBLE_EQ(o.r.Candela(h, 2), scale * (10 * c.filePlane[h - 1] + 1)) << "plane " << h;
      EXPECT_DOUBLE_EQ(o.r.Candela(h, 3), scale * (10 * c.filePlane[h - 1] + 2)) << "plane " << h;
    }
  }
}

TEST_F(EulumReader, HeaderValuesAndKeywordTexts) {
  Ldt l;
  l.areaLength = "300";
  l.areaWidth = "0";
  l.ratios[3] = "n/a";
  const EulumOutcome o = readLdt(l.Text());
  EXPECT_EQ(o.result, modOpen::Clean) << all(o.findings);
  EXPECT_FLOAT_EQ(o.r.Width, -0.3f);
  EXPECT_FLOAT_EQ(o.r.Length, -0.3f);
  EXPECT_FLOAT_EQ(o.r.Height, 0.05f);
  EXPECT_FLOAT_EQ(o.r.Multiplier, 1);
  EXPECT_EQ(o.r.UnitsType, 2);
  EXPECT_EQ(o.r.PhotometricType, 1);
  EXPECT_EQ(o.r.Keywords(1), "EULUMDAT");
  EXPECT_EQ(keywordStarting(o.r, "[_EULUM_CONV]"), "[_EULUM_CONV] 1");  // "1.0" as a number text
  EXPECT_EQ(keywordStarting(o.r, "[_EULUM_AREAWIDTH]"), "[_EULUM_AREAWIDTH] 0");
  EXPECT_EQ(keywordStarting(o.r, "[_EULUM_EFFICIENCY]"), "[_EULUM_EFFICIENCY] 80.25");
  EXPECT_EQ(keywordStarting(o.r, "[_EULUM_DR_2]"), "[_EULUM_DR_2] .5");
  EXPECT_EQ(keywordStarting(o.r, "[_EULUM_DR_3]"), "(none)");
  EXPECT_EQ(keywordStarting(o.r, "[_EULUM_DR_4]"), "[_EULUM_DR_4] .5");
}

TEST_F(EulumReader, FindingsOfAngleAndCandelaChecks) {
  {
    Ldt l;
    l.gamma = {"0", "45", "120"};
    const EulumOutcome o = readLdt(l.Text());
    EXPECT_EQ(o.result, modOpen::NotFixable);
    ASSERT_EQ(o.findings.size(), 1u);
    EXPECT_NE(o.findings[0].find("ERROR: 11 Bad last angle, must be 90 or 180, got [120] "), std::string::npos);
  }
  {
    Ldt l;
    l.values[4] = "-4";
    const EulumOutcome o = readLdt(l.Text());
    EXPECT_EQ(o.result, modOpen::NotFixable);
    ASSERT_EQ(o.findings.size(), 1u);
    EXPECT_NE(o.findings[0].find("ERROR: 21 Candela value less than zero, got -4 for angle H=90 V=45"),
              std::string::npos) << o.findings[0];
  }
  {
    Ldt l;
    l.values = std::vector<std::string>(9, "0");
    const EulumOutcome o = readLdt(l.Text());
    ASSERT_EQ(o.findings.size(), 1u);
    EXPECT_NE(o.findings[0].find("ERROR: 21 All candela values = 0!"), std::string::npos);
  }
  {  // a value that is not a number: read as 0, named by the step
    Ldt l;
    l.values[5] = "5-3";
    const EulumOutcome o = readLdt(l.Text());
    EXPECT_EQ(o.result, modOpen::NotFixable);
    ASSERT_EQ(o.findings.size(), 1u);
    EXPECT_EQ(o.findings[0], "Line: 55 ERROR: 32 Non numeric value (5-3) found for candela value H=90 V=90");
  }
  {  // the text ends inside the intensities (56 lines): its end is named once, at the line where
     // the values stop, and no value stands in for those it does not hold
    Ldt l;
    l.values.resize(7);
    const EulumOutcome o = readLdt(l.Text());
    EXPECT_EQ(o.result, modOpen::NotFixable);
    EXPECT_EQ(o.findings, std::vector<std::string>{"Line: 57 ERROR: 23 Premature End of file"}) << all(o.findings);
  }
  {  // the text ends in the header
    const std::string text = join({"Maker", "1", "2", "4"});
    const EulumOutcome o = readLdt(text);
    EXPECT_EQ(o.result, modOpen::NotFixable);
    // The line reader's finding at the line that is missing, then the error that ended the read.
    EXPECT_EQ(o.findings, (std::vector<std::string>{"Line:  5 ERROR: 23 Premature End of file",
                                                    "Line:  5 ERROR: 42 Caught error in gfnOpenEULUM 31337 "
                                                    "Application-defined or object-defined error Read manufac / "
                                                    "version number"}));
  }
  {  // a header number that is not one
    std::string text = Ldt{}.Text();
    text.replace(0, 13, "Maker\r\n1\r\nx\r\n");  // the symmetry indicator
    const EulumOutcome o = readLdt(text);
    EXPECT_EQ(o.result, modOpen::NotFixable);
    ASSERT_FALSE(o.findings.empty());
    EXPECT_EQ(o.findings.back(), "Line:  3 ERROR: 42 Caught error in gfnOpenEULUM 13 Type mismatch Read manufac / "
                                 "version number");
  }
}

TEST_F(EulumReader, NadirPromptBothAnswers) {
  Ldt small;  // Isym 2, three planes: nadir 100, 100, 101
  small.values = {"100", "50", "10", "100", "40", "5", "101", "30", "0"};
  Ldt large = small;  // nadir 100, 110, 100
  large.values[3] = "110";
  large.values[6] = "100";

  std::string title, suggestion, diagnosis;
  int topic = 0;
  std::string answer;
  modOpen::gAutoRepairHandler = [&](const std::string& t, const std::string& s, const std::string& d, int h,
                                    const std::string&) {
    title = t, suggestion = s, diagnosis = d, topic = h;
    return answer == "accept" ? s : answer;
  };

  answer = "accept";
  EulumOutcome o = readLdt(small.Text());
  EXPECT_EQ(o.result, modOpen::Clean) << all(o.findings);
  EXPECT_EQ(title, "Nadir candela values not equal");
  EXPECT_EQ(topic, 131);
  // 2 lamps of 1500 lm: factor 3, so the nadir values are 300, 300 and 303 (spread above 1)
  EXPECT_EQ(suggestion, "301");
  EXPECT_EQ(diagnosis.substr(0, 30), "Read 3 values: 300, 300, 303, ");
  EXPECT_NE(diagnosis.find("\r\nAverage is 301 this is a large difference"), std::string::npos) << diagnosis;
  for (int h = 1; h <= 3; ++h) EXPECT_DOUBLE_EQ(o.r.Candela(h, 1), 301);

  answer = "Cancelled";
  o = readLdt(small.Text());
  EXPECT_EQ(o.result, modOpen::NotFixable);
  ASSERT_EQ(o.findings.size(), 1u);
  EXPECT_EQ(o.findings[0], "Line: 58 ERROR: 42 Caught error in gfnOpenEULUM 3985 User Cancelled auto-repairs. after "
                           "candela values");

  answer = "250";
  o = readLdt(large.Text());
  EXPECT_EQ(o.result, modOpen::Clean);
  EXPECT_NE(diagnosis.find("this is a large difference, possibly a corrupt file. Contact the Manufacturer"), std::string::npos);
  for (int h = 1; h <= 3; ++h) EXPECT_DOUBLE_EQ(o.r.Candela(h, 1), 250);
}

TEST_F(EulumReader, NadirPromptSmallDifference) {
  Ldt l;
  l.lampSets = {{"1", "T5", "1000", "840", "1B", "60"}};  // factor 1
  l.values = {"100", "50", "10", "100", "40", "5", "101", "30", "0"};
  std::string suggestion, diagnosis;
  modOpen::gAutoRepairHandler = [&](const std::string&, const std::string& s, const std::string& d, int,
                                    const std::string&) {
    suggestion = s, diagnosis = d;
    return s;
  };
  const EulumOutcome o = readLdt(l.Text());
  EXPECT_EQ(o.result, modOpen::Clean) << all(o.findings);
  EXPECT_EQ(suggestion, "100.3333");
  EXPECT_NE(diagnosis.find("Average is 100.3333 this is a small difference, likely a rounding error."), std::string::npos)
      << diagnosis;
  EXPECT_NEAR(o.r.Candela(2, 1), 100.3333, 1e-9);
}

// ---- TM14 ---------------------------------------------------------------------------------

struct Tm14 {
  std::string first = "CIBSE/1";
  std::string lamps = "1";
  std::string type = "1";
  std::vector<std::string> v = {"0", "90", "180"};
  std::vector<std::string> h = {"0", "90", "180"};
  std::vector<std::string> values;  // plane by plane; default: 100, 50, 10 per plane
  bool trailing = true;

  std::string Text() const {
    std::vector<std::string> l = {first, "TR", "LC", "Lum", "Lamp", "More", "", "",
                                  lamps, type, "0.6", "0.3", "0.1", "1", "58", "65", "3",
                                  std::to_string(v.size()), std::to_string(h.size())};
    std::string s = join(l);
    for (const auto& x : v) s += x + "\r\n";
    for (const auto& x : h) s += x + "\r\n";
    if (values.empty()) {
      for (std::size_t p = 0; p < h.size(); ++p)
        for (std::size_t k = 0; k < v.size(); ++k) s += std::to_string(k == 0 ? 100 : 50 / static_cast<int>(k)) + ",";
      s += "\r\n";
    } else {
      for (const auto& x : values) s += x + "\r\n";
    }
    if (trailing) s += join({"1.2", "0.5", "0.25", "0.125"});
    return s;
  }
};

struct Tm14Outcome {
  std::string error;
  int result = -1;
  PhotometricRecord r;
  std::vector<std::string> findings;
};

Tm14Outcome readTm14(const std::string& text) {
  Tm14Outcome o;
  modOpen::gsbClearRecord(o.r);
  modOpen::glLineNumber = 0;
  modOpen::gsbClearFindings();
  long long pos = 1;
  modOpen::gfnReadTM14File(o.r, text, static_cast<long long>(text.size()), pos, o.error, 0);
  PhotometricRecord again;
  modOpen::gsbClearRecord(again);
  o.result = modOpen::gfnOpenTM14(again, text);
  o.findings = modOpen::gFindings;
  return o;
}

TEST(Tm14Reader, ComplaintsOfTheSmallestFiles) {
  struct Case {
    const char* what;
    Tm14 file;
    const char* error;
    int line = 1;  // the complaints name the file; a reading that stops names its line
  };
  auto with = [](auto change) {
    Tm14 t;
    change(t);
    return t;
  };
  const Case cases[] = {
      {"clean", Tm14{}, ""},
      {"identifier with blanks", with([](Tm14& t) { t.first = "  CIBSE/1   "; }), ""},
      {"identifier in lower case", with([](Tm14& t) { t.first = "cibse/1"; }), "Not TM14/1 format"},
      {"vertical 0 10 10 20", with([](Tm14& t) { t.v = {"0", "10", "10", "90"}; }),
       "Vertical angles are not in ascending order"},
      {"type C vertical 5..170", with([](Tm14& t) { t.v = {"5", "90", "170"}; }),
       "First vertical must be 0 or 90.Last vertical angle must be 90 or 180."},
      {"type B vertical below -90", with([](Tm14& t) { t.type = "2"; t.v = {"-95", "0", "90"}; t.h = {"0", "90"}; }),
       "First vertical angle must be >= -90."},
      {"type B vertical above 90", with([](Tm14& t) { t.type = "2"; t.v = {"0", "45", "95"}; t.h = {"0", "90"}; }),
       "Last vertical angle must be <= 90."},
      {"type B horizontal -95..95", with([](Tm14& t) { t.type = "2"; t.v = {"0", "90"}; t.h = {"-95", "95"}; }),
       "First horizontal angle must be >= -90.Last horizontal angle must be <= 90."},
      {"type C first horizontal 45", with([](Tm14& t) { t.h = {"45", "90"}; }),
       "First horizontal angle must be 0, 90, or 270."},
      {"type C 90..180", with([](Tm14& t) { t.h = {"90", "180"}; }),
       "Last horizontal must be 270 when first horizontal angles = 90."},
      {"all zero", with([](Tm14& t) { t.values = std::vector<std::string>(9, "0"); }), "All candela values = 0!"},
      {"no vertical angles", with([](Tm14& t) { t.v.clear(); }),
       "Subscript out of range", 18},
      {"lamp count beyond its field", with([](Tm14& t) { t.lamps = "99999"; }),
       "Overflow", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Tm14Outcome o = readTm14(c.file.Text());
    EXPECT_EQ(o.error, c.error);
    if (*c.error == '\0') {
      EXPECT_EQ(o.result, modOpen::Clean);
      EXPECT_TRUE(o.findings.empty()) << all(o.findings);
    } else {
      EXPECT_EQ(o.result, modOpen::NotFixable);
      ASSERT_FALSE(o.findings.empty());
      EXPECT_EQ(o.findings.back(), modOpen::gfnFindingLine(42, c.line, c.error, 0));
    }
  }
  // A text that ends in its lines: the line reader's finding, then the error text, the run time's
  // description of the line reader's error.
  const Tm14Outcome o = readTm14("CIBSE/1\r\nTR\r\nLC\r\n");
  EXPECT_EQ(o.result, modOpen::NotFixable);
  EXPECT_EQ(o.error, "Application-defined or object-defined error");
  EXPECT_EQ(o.findings, (std::vector<std::string>{"Line:  4 ERROR: 23 Premature End of file",
                                                  "Line:  4 ERROR: 42 Application-defined or object-defined error"}));
}

TEST(Tm14Reader, NotTm14KeepsOnlyTheFirstKeyword) {
  Tm14 t;
  t.first = "cibse/1";
  const Tm14Outcome o = readTm14(t.Text());
  ASSERT_EQ(o.r.Keywords.Count(), 1);
  EXPECT_EQ(o.r.Keywords(1), "CIBSE/1");
}

TEST(Tm14Reader, RecordHoldsTheLampCountInTheCandela) {
  struct Case {
    const char* lamps;
    int numLamps;
    double first;
  } cases[] = {{"0", 1, 100}, {"-2", 1, 100}, {"2", 2, 200}};
  for (const Case& c : cases) {
    Tm14 t;
    t.lamps = c.lamps;
    const Tm14Outcome o = readTm14(t.Text());
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.r.NumLamps, c.numLamps);
    EXPECT_FLOAT_EQ(o.r.Multiplier, 1);
    EXPECT_FLOAT_EQ(o.r.LumensPerLamp, 1000);
    EXPECT_DOUBLE_EQ(o.r.Candela(1, 1), c.first);
  }
  const Tm14Outcome o = readTm14(Tm14{}.Text());
  EXPECT_EQ(o.r.Keywords(1), "CIBSE/1");
  EXPECT_EQ(o.r.Keywords(6), "[MORE] More");
  EXPECT_EQ(o.r.LampCat, "More");
  EXPECT_EQ(o.r.Keywords(7), "[_TM14_VA] 65");
  EXPECT_EQ(o.r.Keywords(o.r.Keywords.Count()), "[_TM14_LUMEND] .125");
  EXPECT_EQ(o.r.Keywords.Count(), 12);
}

TEST(Tm14Reader, ResortFrom270AndCompletion) {
  {  // 270 .. 450: 180 .. 0, sorted with their planes; no 360 plane
    Tm14 t;
    t.h = numbers(270, 30, 7);
    t.v = {"0", "90"};
    for (int k = 0; k < 7; ++k) t.values.insert(t.values.end(), {"100", std::to_string(10 + k)});
    const Tm14Outcome o = readTm14(t.Text());
    ASSERT_EQ(o.error, "");
    ASSERT_EQ(o.r.NumHorAngles, 7);
    for (int h = 1; h <= 7; ++h) EXPECT_FLOAT_EQ(o.r.HorAngles(h), 30.0f * (h - 1));
    EXPECT_DOUBLE_EQ(o.r.Candela(7, 2), 10);  // the file's 270 plane at 180
    EXPECT_DOUBLE_EQ(o.r.Candela(1, 2), 16);  // the file's 450 plane at 0
  }
  {  // 0, 90, 180, 270: a fifth plane at 360 like the first
    Tm14 t;
    t.h = {"0", "90", "180", "270"};
    const Tm14Outcome o = readTm14(t.Text());
    ASSERT_EQ(o.r.NumHorAngles, 5);
    EXPECT_FLOAT_EQ(o.r.HorAngles(5), 360);
    for (int v = 1; v <= 3; ++v) EXPECT_DOUBLE_EQ(o.r.Candela(5, v), o.r.Candela(1, v));
  }
  {  // uneven nadir 100, 101, 100: evened to the floor of the average, no complaint
    Tm14 t;
    t.values = {"100", "50", "10", "101", "50", "10", "100", "50", "10"};
    const Tm14Outcome o = readTm14(t.Text());
    EXPECT_EQ(o.error, "");
    for (int h = 1; h <= 3; ++h) EXPECT_DOUBLE_EQ(o.r.Candela(h, 1), 100);
  }
  {  // type B vertical 5, 45, 85: 0 in front and 90 at the end, zero candela
    Tm14 t;
    t.type = "2";
    t.v = {"5", "45", "85"};
    t.h = {"0", "90"};
    const Tm14Outcome o = readTm14(t.Text());
    ASSERT_EQ(o.error, "");
    ASSERT_EQ(o.r.NumVertAngles, 5);
    const float expected[] = {0, 5, 45, 85, 90};
    for (int v = 1; v <= 5; ++v) EXPECT_FLOAT_EQ(o.r.VertAngles(v), expected[v - 1]);
    EXPECT_DOUBLE_EQ(o.r.Candela(1, 1), 0);
    EXPECT_DOUBLE_EQ(o.r.Candela(1, 2), 100);
    EXPECT_DOUBLE_EQ(o.r.Candela(2, 5), 0);
  }
  {  // type B vertical -85, 0, 85: -90 in front
    Tm14 t;
    t.type = "2";
    t.v = {"-85", "0", "85"};
    t.h = {"0", "90"};
    const Tm14Outcome o = readTm14(t.Text());
    ASSERT_EQ(o.error, "");
    EXPECT_FLOAT_EQ(o.r.VertAngles(1), -90);
  }
}

TEST(Tm14Reader, ValueThatIsNotANumberIsNotOpenedClean) {
  Tm14 t;
  t.values = {"100", "50", "10", "100", "1.2.3", "10", "100", "50", "10"};
  const Tm14Outcome o = readTm14(t.Text());
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.result, modOpen::NotFixable);
  ASSERT_EQ(o.findings.size(), 1u);
  EXPECT_NE(o.findings[0].find("ERROR: 32 Non numeric value (1.2.3) found for candela values"), std::string::npos)
      << o.findings[0];
}

TEST(Tm14Reader, TruncatedTextIsNotOpenedClean) {
  Tm14 t;
  t.trailing = false;
  const Tm14Outcome o = readTm14(t.Text());
  EXPECT_EQ(o.error, "");  // the reader's own error text stays empty
  EXPECT_EQ(o.result, modOpen::NotFixable);
  ASSERT_EQ(o.findings.size(), 1u) << all(o.findings);  // the end, named once
  EXPECT_NE(o.findings[0].find("ERROR: 23 Premature End of file"), std::string::npos) << all(o.findings);
}

TEST(ReaderPathEntries, MissingAndOversizedFilesAreRefusedWithAFinding) {
  ScratchDir dir;
  const std::string big = dir.write("big.ldt", std::string(1024001, '1'));
  for (const modOpen::ReaderOutcome& o :
       {modOpen::gfnReadEulumdatPath(big), modOpen::gfnReadTM14Path(big)}) {
    EXPECT_EQ(o.result, modOpen::NotFixable);
    EXPECT_EQ(o.findings, std::vector<std::string>{
                              "Line:  0 ERROR: 42 File is too big (more than 1,024,000 bytes) to be a photometric file."});
  }
  const modOpen::ReaderOutcome missing = modOpen::gfnReadTM14Path(dir.file("none.cib"));
  EXPECT_EQ(missing.result, modOpen::NotFixable);
  EXPECT_EQ(missing.findings, std::vector<std::string>{"Line:  0 ERROR: 42 File not found"});
}

// ---- Per-file open ------------------------------------------------------------------------

std::string fixtureText(const std::string& relative) {
  return readBytes(std::string(VELDRA_FIXTURES) + "/" + relative);
}

TEST(OpenDispatch, EulumdatAndTm14FilesGoToTheirReaders) {
  ScratchDir dir;
  std::vector<std::string> messages;
  std::vector<int> consoles;
  rt::SetMsgBoxHook([&](const std::string& p, int, const std::string&) {
    messages.push_back(p);
    return rt::vbOK;
  });
  modOpen::gConsoleHandler = [&](int result, const std::string&) {
    consoles.push_back(result);
    return modOpen::ChooseCancel;
  };
  struct Case {
    const char* fixture;
    const char* name;
    const char* firstKeyword;
    bool eulumdat2Notice;
  } cases[] = {
      {"eulumdat/isym2.ldt", "a.LDT", "EULUMDAT", false},
      {"eulumdat/isym2.ldt", "b.exl", "EULUMDAT", true},
      {"tm14/typec_270.cib", "c.cc", "CIBSE/1", false},
      {"tm14/typec_quarter.tml", "d.C1S", "CIBSE/1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    std::string path = dir.write(c.name, fixtureText(c.fixture));
    PhotometricRecord r;
    EXPECT_EQ(modOpen::gfnOpenFile(r, path), 1);
    EXPECT_TRUE(consoles.empty());
    ASSERT_GE(r.Keywords.Count(), 1);
    EXPECT_EQ(r.Keywords(1), c.firstKeyword);
    EXPECT_EQ(r.Filename, path);
    EXPECT_EQ(messages.size(), c.eulumdat2Notice ? 1u : 0u);
    if (c.eulumdat2Notice && !messages.empty()) {
      EXPECT_EQ(messages[0], "EULUMDAT/2 files will be read in as EULUMDAT. There is no loss of information.");
    }
  }
  {  // a TM14 complaint goes to the Repair Console as finding 42 at line 1, result 2
    Tm14 t;
    t.v = {"5", "90", "180"};
    std::string path = dir.write("e.tml", t.Text());
    PhotometricRecord r;
    EXPECT_EQ(modOpen::gfnOpenFile(r, path), 0);
    EXPECT_EQ(consoles, std::vector<int>{modOpen::NotFixable});
    EXPECT_EQ(modOpen::gFindings, std::vector<std::string>{"Line:  1 ERROR: 42 First vertical must be 0 or 90."});
  }
  modOpen::gConsoleHandler = nullptr;
  rt::SetMsgBoxHook(nullptr);
}

}  // namespace
