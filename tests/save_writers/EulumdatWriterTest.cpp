// The EULUMDAT writer: symmetry and angle lines, direct ratios, the header dialog, byte-exact
// output and round trips of the corpus through the host's reader and the after-save check.
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "tests/readers_eulum_tm14/ReaderFiles.h"
#include "tests/save_writers/WriterTestSupport.h"
#include "photocalc/PhotometricCalculator.h"
#include "tools/save/SaveEULUMDAT.h"
#include "tools/save/frmEULUMDAT.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"

namespace {

using SaveEULUMDAT::gfnDirectRatio;

class EulumdatWriter : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    frmEULUMDAT::ShowHook = [this](frmEULUMDAT& d) {
      ++shown;
      if (edit) edit(d);
      if (cancel) d.cmdCancel_Click(); else d.cmdOK_Click();
    };
  }
  void TearDown() override {
    frmEULUMDAT::ShowHook = nullptr;
    WriterTest::TearDown();
  }
  std::vector<std::string> Save(PhotometricRecord r, const std::string& name = "out.ldt") {
    Current(std::move(r), name);
    EXPECT_TRUE(SaveEULUMDAT::gfnWriteEULUMDATFile());
    return splitLines(readBytes(dir.file(name)));
  }
  int shown = 0;
  bool cancel = false;
  std::function<void(frmEULUMDAT&)> edit;
};

TEST_F(EulumdatWriter, SymmetryPlaneCountsAndCAngles) {
  struct Case {
    std::vector<float> h;
    std::string isym, mc, dc;
    std::vector<std::string> c;  // first, second, last C angle
    int writtenPlanes;
  } cases[] = {
      {Steps(0, 360, 15), "0", "24", "15", {"0", "15", "345"}, 24},
      {Steps(0, 350, 10), "0", "36", "10", {"0", "10", "350"}, 36},  // a real last plane stays
      {Steps(0, 180, 15), "2", "24", "15", {"0", "15", "345"}, 13},
      {Steps(90, 270, 15), "3", "24", "15", {"0", "15", "345"}, 13},
      {{90, 120, 150, 180, 195, 210, 240, 270}, "3", "14", "0", {"0", "30", "345"}, 8},
      {{90, 135, 225, 270}, "3", "6", "0", {"45", "90", "315"}, 4},  // no C0 plane to store
      {Steps(0, 90, 15), "4", "24", "15", {"0", "15", "345"}, 7},
      {{0, 90}, "4", "4", "90", {"0", "90", "270"}, 2},
      {{0}, "1", "24", "0", {"0", "15", "345"}, 1},
      {{0, 10, 25, 35}, "4", "12", "0", {"0", "10", "350"}, 4},
  };
  for (const Case& c : cases) {
    const auto v = Steps(0, 90, 5);
    const auto lines = Save(TypeC(c.h, v, [](float, float g) { return 100 * std::cos(g * 0.0174533); }));
    SCOPED_TRACE(c.isym + "/" + c.mc);
    EXPECT_EQ(lines[2], c.isym);
    EXPECT_EQ(lines[3], c.mc);
    EXPECT_EQ(lines[4], c.dc);
    EXPECT_EQ(lines[5], "19");
    EXPECT_EQ(lines[6], "5");
    const int mc = std::stoi(c.mc);
    const int cStart = 42;  // 26 header lines, 6 lamp lines, 10 direct ratios
    EXPECT_EQ(lines[cStart], c.c[0]);
    EXPECT_EQ(lines[cStart + 1], c.c[1]);
    EXPECT_EQ(lines[cStart + mc - 1], c.c[2]);
    EXPECT_EQ(lines.size(), std::size_t(cStart + mc + 19 + c.writtenPlanes * 19 + 1));  // the final empty line
  }
}

TEST_F(EulumdatWriter, GammaStepAndUnevenSteps) {
  const auto lines = Save(TypeC({0}, Steps(0, 90, 2.5), [](float, float) { return 50.0; }));
  EXPECT_EQ(lines[6], "2.5");
  const auto uneven = Save(TypeC({0}, {0, 10, 30, 90}, [](float, float) { return 50.0; }));
  EXPECT_EQ(uneven[6], "0");
}

TEST(DirectRatios, WorkedExamples) {
  SaveEULUMDAT::gsbFillDirectRatioTable();
  const float ri[10] = {0.6f, 0.8f, 1, 1.25f, 1.5f, 2, 2.5f, 3, 4, 5};
  struct Case {
    double f1, f2, f3;
    double expected[10];
  } cases[] = {
      {1, 1, 1, {0.743, 0.785, 0.83, 0.863, 0.887, 0.93, 0.958, 0.978, 0.994, 1.003}},
      {0, 0, 0, {-0.027, -0.016, -0.015, -0.016, -0.018, -0.014, -0.002, 0.016, 0.061, 0.108}},
  };
  for (const Case& c : cases) {
    SaveEULUMDAT::gdCumFlux90 = 1000;
    SaveEULUMDAT::gdCumFlux41 = c.f1 * 1000;
    SaveEULUMDAT::gdCumFlux60 = c.f2 * 1000;
    SaveEULUMDAT::gdCumFlux75 = c.f3 * 1000;
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(gfnDirectRatio(ri[i]), c.expected[i], 1e-6) << ri[i];
  }
  SaveEULUMDAT::gdCumFlux41 = 437.5;
  SaveEULUMDAT::gdCumFlux60 = 750;
  SaveEULUMDAT::gdCumFlux75 = 937.5;
  EXPECT_NEAR(gfnDirectRatio(0.6f), 0.283, 5e-4);
  EXPECT_NEAR(gfnDirectRatio(5), 0.8424, 5e-5);
}

TEST_F(EulumdatWriter, ZoneFluxesOfAUniformSphere) {
  // 100 cd everywhere from one 1000 lm lamp: 628.32 lm down and up, all of it in zone 4.
  const auto lines = Save(TypeC({0}, {0, 90, 180}, [](float, float) { return 100.0; }));
  EXPECT_EQ(lines[21], "50");      // DFF
  EXPECT_EQ(lines[22], "125.66");  // LORL
  EXPECT_EQ(lines[32], "-0.027");
  EXPECT_EQ(lines[41], "0.108");
  // The patch from 40 to 45 degrees counts in zone 2 (its second angle is above 41.4).
  Save(TypeC({0}, {0, 40, 45, 90}, [](float, float g) { return g <= 40 ? 0.0 : 100.0; }));
  EXPECT_EQ(SaveEULUMDAT::gdCumFlux41, 0);
  EXPECT_GT(SaveEULUMDAT::gdCumFlux60, 0);
}

TEST_F(EulumdatWriter, SmallFixtureByteExact) {
  PhotometricRecord r = TypeC({0, 90}, {0, 45, 90}, [](float h, float g) { return h == 0 ? 200 - g : 150 - g; });
  r.NumLamps = 2;
  r.LumensPerLamp = 1250;
  r.Length = 0.6f;
  r.Width = 0.3f;
  r.Height = 0.05f;
  r.Keywords.ReDim(4);
  r.Keywords(2) = "[MANUFAC] Acme Lighting";
  r.Keywords(3) = "[LUMINAIRE] Panel 600";
  r.Keywords(4) = "[LAMP] LED 2x1250lm";
  const auto bytes = (Save(r, "panel.ldt"), readBytes(dir.file("panel.ldt")));
  EXPECT_EQ(bytes, fixture("save_writers/panel.ldt"));
}

TEST_F(EulumdatWriter, DialogOffersDefaultsPerRecordAndFeetUse304Point8) {
  PhotometricRecord feet = TypeC({0}, {0, 90}, [](float, float) { return 10.0; });
  feet.UnitsType = 1;
  feet.Length = 2;
  feet.Width = 1;
  feet.Height = 0.5f;
  feet.Keywords.ReDim(2);
  feet.Keywords(2) = "[LAMP] First lamp";
  std::vector<std::string> offered;
  edit = [&](frmEULUMDAT& d) {
    for (QLineEdit* e : {d.txtLength, d.txtWidth, d.txtC0, d.txtC270, d.txtLamp, d.txtCri})
      offered.push_back(e->text().toStdString());
  };
  Save(feet);
  EXPECT_EQ(offered, (std::vector<std::string>{"609.6", "304.8", "152.4", "152.4", "First lamp", "1 B"}));
  // The next record has no [LAMP] line: its box starts from the first text, not the last file's.
  offered.clear();
  Save(TypeC({0}, {0, 90}, [](float, float) { return 10.0; }));
  EXPECT_EQ(offered[4], "Lamp Description");
  EXPECT_EQ(shown, 2);
}

TEST_F(EulumdatWriter, DialogOkSetsDimensionsAndCancelWritesNothing) {
  edit = [](frmEULUMDAT& d) { d.txtLength->setText("1200"); d.txtC90->setText("7"); };
  const auto lines = Save(TypeC({0}, {0, 90}, [](float, float) { return 10.0; }));
  EXPECT_EQ(lines[12], "1200");    // luminaire length from the luminous length
  EXPECT_EQ(lines[15], "1200");
  EXPECT_EQ(lines[18], "7");
  EXPECT_EQ(lines[14], "0");       // height follows the C0 box alone
  cancel = true;
  Current(TypeC({0}, {0, 90}, [](float, float) { return 10.0; }), "cancel.ldt");
  EXPECT_FALSE(SaveEULUMDAT::gfnWriteEULUMDATFile());
  EXPECT_FALSE(std::filesystem::exists(dir.file("cancel.ldt")));
}

// The format holds C planes only: a type B or type A record is refused before the header
// dialog, and nothing is written. A record no step can work out dies with its step named.
TEST_F(EulumdatWriter, RefusalsAndFailureMessage) {
  const struct {
    int type;
    const char* file;
    const char* message;
  } refused[] = {
      {2, "b.ldt", "Type B Photometry (CIBSE H,V) format cannot be translated to EULUMDAT format. Please choose or "
                   "convert to Type C first."},
      {3, "a.ldt", "Type A Photometry format cannot be translated to EULUMDAT format. Please choose or convert to "
                   "Type C first."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.file);
    boxes.clear();
    PhotometricRecord r = TypeC({0, 90}, {0, 45, 90}, [](float, float) { return 10.0; });
    r.PhotometricType = c.type;
    Current(r, c.file);
    EXPECT_FALSE(SaveEULUMDAT::gfnWriteEULUMDATFile());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, c.message);
    EXPECT_EQ(shown, 0) << "no header dialog";
    EXPECT_FALSE(std::filesystem::exists(dir.file(c.file)));
  }
  boxes.clear();
  PhotometricRecord dark = TypeC({0}, {0, 90}, [](float, float) { return 10.0; });
  dark.LumensPerLamp = 0;
  Current(dark, "dark.ldt");
  EXPECT_FALSE(SaveEULUMDAT::gfnWriteEULUMDATFile());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt.rfind("Died for unspecified reason. 11:", 0), 0u) << boxes[0].prompt;
  EXPECT_NE(boxes[0].prompt.find(" |  calculation of Direct Ratios"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file("dark.ldt")));
}

// Reads path with the host's reader into a record.
PhotometricRecord HostRead(const std::string& path, std::string& message) {
  std::string p = path;
  VeldraMain::gsbReadEulumdatFile(p, message, 0);
  return VeldraMain::ScratchRecords(1);
}

std::string Pseudo(const PhotometricRecord& r, const std::string& key) {
  for (const auto& k : r.Keywords)
    if (k.rfind(key, 0) == 0) return k.substr(key.size());
  return "?";
}

TEST_F(EulumdatWriter, CorpusRoundTripKeepsIntensitiesAnglesAndHeader) {
  int compared = 0, absoluteFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VELDRA_CORPUS) + "/ldt")) {
    const std::string name = entry.path().filename().string();
    std::string message;
    const std::string copy = dir.write("in_" + name, readBytes(entry.path().string()));
    PhotometricRecord original = HostRead(copy, message);
    if (!message.empty()) continue;  // files the host itself refuses
    SCOPED_TRACE(name);
    const std::string out = dir.file("out_" + name);
    PhotometricRecord r = original;
    Current(r, "out_" + name);
    ASSERT_TRUE(SaveEULUMDAT::gfnWriteEULUMDATFile()) << (boxes.empty() ? "" : boxes.back().prompt);
    std::string findings;
    SaveTM14::gfnReadEULUMDATFile(VeldraMain::ScratchRecords(1), out, findings);
    PhotometricRecord back = HostRead(out, message);
    ASSERT_EQ(message, "");
    const PhotometricRecord& check = VeldraMain::ScratchRecords(1);
    ASSERT_EQ(back.NumHorAngles, original.NumHorAngles);
    ASSERT_EQ(back.NumVertAngles, original.NumVertAngles);
    for (int h = 1; h <= back.NumHorAngles; ++h) ASSERT_EQ(back.HorAngles(h), original.HorAngles(h));
    for (int v = 1; v <= back.NumVertAngles; ++v) ASSERT_EQ(back.VertAngles(v), original.VertAngles(v));
    const bool absolute = original.LumensPerLamp < 0;
    for (int h = 1; h <= back.NumHorAngles; ++h)
      for (int v = 1; v <= back.NumVertAngles; ++v) {
        const double a = original.Candela(h, v), b = back.Candela(h, v);
        // Relative files: cd/klm written to four decimals. Absolute files: per 1000 of the
        // luminaire lumens the component works out, so the candela agree to the written digits.
        const double tolerance = absolute ? 1e-4 * std::fabs(a) + 1e-3 : 6e-5 * original.NumLamps * original.LumensPerLamp / 1000 + 1e-4 * std::fabs(a) * 1e-2;
        ASSERT_NEAR(b, a, tolerance) << h << "," << v;
      }
    // The after-save check holds the same web as the host's reading.
    ASSERT_EQ(check.NumHorAngles, back.NumHorAngles);
    for (int h = 1; h <= back.NumHorAngles; ++h) {
      ASSERT_EQ(check.HorAngles(h), back.HorAngles(h));
      for (int v = 1; v <= back.NumVertAngles; ++v) ASSERT_NEAR(check.Candela(h, v), back.Candela(h, v), 1e-3);
    }
    EXPECT_EQ(back.Multiplier, original.Multiplier);
    EXPECT_EQ(back.NumLamps, original.NumLamps);
    EXPECT_EQ(back.InputWatts, original.InputWatts);
    if (!absolute) {
      EXPECT_FLOAT_EQ(back.LumensPerLamp, original.LumensPerLamp);
    } else {
      // The luminaire of absolute photometry is its own lamp: a light output ratio of 100.
      EXPECT_EQ(rt::Trim(Pseudo(back, "[_EULUM_EFFICIENCY] ")), "100");
      ++absoluteFiles;
    }
    EXPECT_FLOAT_EQ(back.Length, original.Length);
    EXPECT_FLOAT_EQ(back.Width, original.Width);
    EXPECT_FLOAT_EQ(back.Height, original.Height);
    for (const char* k : {"[MANUFAC] ", "[TEST] ", "[LUMINAIRE] ", "[LUMCAT] ", "[ISSUEDATE] ", "[LAMP] ",
                          "[_EULUMDAT_ITYP] ", "[_EULUM_AREALENGTH] ", "[_EULUM_AREAWIDTH] ", "[_EULUM_C0_LUM] ",
                          "[_EULUM_C90_LUM] ", "[_EULUM_C180_LUM] ", "[_EULUM_C270_LUM] ", "[_EULUM_TILT] ",
                          "[_EULUM_LAMP_1_TYPE] ", "[_EULUM_LAMP_1_COLOR] ", "[_EULUM_LAMP_1_CRG] "}) {
      std::string a = rt::Trim(Pseudo(original, k)), b = rt::Trim(Pseudo(back, k));
      if (a.empty() && (std::string(k) == "[ISSUEDATE] " || std::string(k).find("_LUM]") != std::string::npos ||
                        std::string(k).find("AREA") != std::string::npos))
        a = "unspecified.";
      EXPECT_EQ(b, a) << k;
    }
    ++compared;
  }
  EXPECT_GT(compared, 20);
  EXPECT_GT(absoluteFiles, 0);
}

// A multiplier that the format's three decimals cannot hold (0.0625 would read back as 0.063) is
// folded into the intensities: the file read back gives the same light, worked out here as the
// zones' sum of a rotationally symmetric web, 2 pi (cos a - cos b) times the zone's mean intensity.
TEST_F(EulumdatWriter, AMultiplierOfMoreDecimalsKeepsTheLumens) {
  const auto lumens = [](const PhotometricRecord& r) {
    double sum = 0;
    for (int v = 1; v < r.NumVertAngles; ++v) {
      const double a = r.VertAngles(v) * M_PI / 180, b = r.VertAngles(v + 1) * M_PI / 180;
      sum += 2 * M_PI * (std::cos(a) - std::cos(b)) * (r.Candela(1, v) + r.Candela(1, v + 1)) / 2;
    }
    return sum * r.Multiplier;
  };
  struct Case {
    float multiplier;
    const char* line;
  } cases[] = {{0.0625f, "1.000"}, {1.23456f, "1.000"}, {0.5f, "0.500"}, {1, "1.000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiplier);
    PhotometricRecord r = TypeC({0}, Steps(0, 180, 5), [](float, float g) { return 400 * std::cos(g * M_PI / 360) + 7; });
    r.Multiplier = c.multiplier;
    const double before = lumens(r);
    const auto lines = Save(r);
    EXPECT_EQ(lines[23], c.line);
    std::string message;
    const PhotometricRecord back = HostRead(dir.file("out.ldt"), message);
    ASSERT_EQ(message, "");
    EXPECT_NEAR(lumens(back), before, 1e-4 * before);
  }
  EXPECT_TRUE(boxes.empty());  // nothing to tell: every figure stays
}

// A saved file holds its texts in one encoding: the record's texts in the code page beside a file
// name in UTF-8 are written in UTF-8; texts all in the code page keep their bytes; a text typed
// with a letter the code page lacks is UTF-8, and the rest follows it.
TEST_F(EulumdatWriter, TheFileKeepsOneEncoding) {
  const struct {
    const char* name;
    const char16_t* typed;  // the manufacturer typed into the dialog, or left as it was
    const char* manufacturer;
    const char* luminaire;
  } cases[] = {
      {"out.ldt", nullptr, "M\xFCller", "Stra\xDF" "e"},
      {"B\xC3\xBCro.ldt", nullptr, "M\xC3\xBCller", "Stra\xC3\x9F" "e"},
      {"out.ldt", u"M\u00FCller \u7167\u660E", "M\xC3\xBCller \xE7\x85\xA7\xE6\x98\x8E", "Stra\xC3\x9F" "e"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhotometricRecord r = TypeC({0}, {0, 90}, [](float, float) { return 100.0; });
    r.Keywords.ReDim(3);
    r.Keywords(2) = "[MANUFAC] M\xFCller";
    r.Keywords(3) = "[LUMINAIRE] Stra\xDF" "e";
    edit = [&](frmEULUMDAT& d) {
      if (c.typed) d.txtManufac->setText(QString::fromUtf16(c.typed));
    };
    const auto lines = Save(r, c.name);
    EXPECT_EQ(lines[0], c.manufacturer);
    EXPECT_EQ(lines[8], c.luminaire);
    EXPECT_EQ(lines[10], c.name);
  }
}

// What an EULUMDAT file holds beyond the record's own lamps and luminous dimensions comes back
// whole: every lamp set (the record's own lamps first, the others in the file's order) and the
// luminaire's dimensions of lines 13 to 15 beside the luminous ones of lines 16 to 18. The record
// of the second case holds the second set's lamps, as when the file is opened with that lamping
// option.
TEST_F(EulumdatWriter, KeepsEveryLampSetAndTheLuminaireDimensions) {
  const std::string bytes = readBytes(std::string(VELDRA_CORPUS) + "/ldt/pv_multiple_lamp_sets.ldt");
  const std::vector<std::string> in = splitLines(bytes);
  ASSERT_EQ(in.at(25), "3");
  ASSERT_NE(in.at(12), in.at(15));  // the luminaire is larger than its luminous area
  auto set = [](const std::vector<std::string>& lines, std::size_t n) {
    return std::vector<std::string>(lines.begin() + 26 + 6 * n, lines.begin() + 32 + 6 * n);
  };
  std::string message;
  const PhotometricRecord read = HostRead(dir.write("in.ldt", bytes), message);
  ASSERT_EQ(message, "");
  struct Case {
    const char* name;
    int lamps;
    float lumensPerLamp, watts;
    std::vector<std::size_t> order;  // the file's sets as written
  } cases[] = {{"first set", 1, 500, 15, {0, 1, 2}}, {"second set", 2, 600, 30, {1, 0, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhotometricRecord r = read;
    r.NumLamps = c.lamps;
    r.LumensPerLamp = c.lumensPerLamp;
    r.InputWatts = c.watts;
    for (std::string& k : r.Keywords)
      if (k.rfind("[LAMP] ", 0) == 0) k = "[LAMP] " + set(in, c.order[0])[1];
    const auto out = Save(r, "out.ldt");
    EXPECT_EQ(out.at(25), "3");
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(set(out, k), set(in, c.order[k])) << "set " << k + 1;
    for (int line = 12; line <= 17; ++line) EXPECT_EQ(out.at(line), in.at(line)) << "line " << line + 1;

    PhotometricRecord back = HostRead(dir.file("out.ldt"), message);
    ASSERT_EQ(message, "");
    EXPECT_EQ(Pseudo(back, "[_EULUM_LAMP_3_TYPE] "), set(in, 2)[1]);
    EXPECT_EQ(Pseudo(back, "[_EULUM_LUMINAIRE_HEIGHT] "), in.at(14));
  }
}

// A round opening as an LM-63-1995 file writes it, width -0.12 m with length and height 0, is
// written as the format's round luminous area: its diameter, 120 mm, in the length, width 0; it
// reads back as the same circle.
TEST_F(EulumdatWriter, ARound1995OpeningKeepsItsDiameter) {
  PhotometricRecord r = TypeC({0}, {0, 90}, [](float, float) { return 10.0; });
  r.Width = -0.12f;
  r.Length = 0;
  r.Height = 0;
  std::string offered;
  edit = [&](frmEULUMDAT& d) { offered = d.txtLength->text().toStdString(); };
  const auto lines = Save(r);
  EXPECT_EQ(offered, "120");
  EXPECT_EQ(lines.at(15), "120");  // luminous area: length or diameter
  EXPECT_EQ(lines.at(16), "0");    // width 0: round
  std::string message;
  const PhotometricRecord back = HostRead(dir.file("out.ldt"), message);
  ASSERT_EQ(message, "");
  const photocalc::LuminousOpening opening = photocalc::OpeningOf(back.Width, back.Length, back.Height);
  EXPECT_EQ(opening.Shape, 4);
  EXPECT_FLOAT_EQ(opening.Width, -0.12f);
  EXPECT_FLOAT_EQ(opening.Length, -0.12f);
}

// Isym 3 with an uneven C list: the record read from the file, saved, gives the file's C list
// again (the stored planes from C270 round to C90 and their mirror images) and reads back, by
// the host's reader and by the after-save check, to the same angles and intensities.
TEST_F(EulumdatWriter, Isym3UnevenCListRoundTrip) {
  struct Case {
    std::string name, source;
  } cases[] = {
      {"isym3_uneven.ldt", std::string(VELDRA_FIXTURES) + "/eulumdat/isym3_uneven.ldt"},
      {"qle_road_luminaire.ldt", std::string(VELDRA_CORPUS) + "/ldt/qle_road_luminaire.ldt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = readBytes(c.source);
    const std::vector<std::string> in = splitLines(bytes);
    const int mc = std::stoi(in.at(3));
    const std::size_t cStart = 26 + 6 * std::stoul(in.at(25)) + 10;
    std::string message;
    const PhotometricRecord original = HostRead(dir.write("in_" + c.name, bytes), message);
    ASSERT_EQ(message, "");
    const auto lines = Save(original, "out_" + c.name);
    EXPECT_EQ(lines[2], "3");
    EXPECT_EQ(lines[3], in.at(3));
    EXPECT_EQ(lines[4], "0");  // uneven steps
    for (int j = 0; j < mc; ++j) EXPECT_EQ(lines.at(42 + j), in.at(cStart + j)) << "C angle " << j + 1;

    std::string findings;
    SaveTM14::gfnReadEULUMDATFile(VeldraMain::ScratchRecords(1), dir.file("out_" + c.name), findings);
    EXPECT_EQ(findings, "");
    const PhotometricRecord check = VeldraMain::ScratchRecords(1);
    const PhotometricRecord back = HostRead(dir.file("out_" + c.name), message);
    ASSERT_EQ(message, "");
    ASSERT_EQ(back.NumHorAngles, original.NumHorAngles);
    ASSERT_EQ(check.NumHorAngles, original.NumHorAngles);
    ASSERT_EQ(back.NumVertAngles, original.NumVertAngles);
    const double tolerance = 6e-5 * original.NumLamps * original.LumensPerLamp / 1000;
    for (int h = 1; h <= back.NumHorAngles; ++h) {
      EXPECT_EQ(back.HorAngles(h), original.HorAngles(h)) << "plane " << h;
      EXPECT_EQ(check.HorAngles(h), original.HorAngles(h)) << "plane " << h;
      for (int v = 1; v <= back.NumVertAngles; ++v) {
        ASSERT_NEAR(back.Candela(h, v), original.Candela(h, v), tolerance) << h << "," << v;
        ASSERT_NEAR(check.Candela(h, v), original.Candela(h, v), tolerance) << h << "," << v;
      }
    }
  }
}


constexpr float kRoomIndices[10] = {0.6f, 0.8f, 1, 1.25f, 1.5f, 2, 2.5f, 3, 4, 5};
using Ratios = std::array<double, 10>;

// Direct ratios worked out apart from the writer: the zone fluxes are the exact integrals of the
// bilinearly interpolated web (the calculation component's zone lumens) from the nadir to the
// bounds of the four zones of equal solid angle, each moved down to the last tabulated vertical
// angle at or below it (where the writer's rule, a patch counts in the zone of its upper angle,
// puts it), and the coefficient table turns them into ratios.
Ratios IndependentRatios(const PhotometricRecord& r) {
  photocalc::PhotometricCalculator calc;
  calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r));
  const float bounds[3] = {41.409622f, 60.0f, 75.52249f};
  double cumulative[3];
  for (int k = 0; k < 3; ++k) {
    float below = 0;
    for (int v = 1; v <= r.NumVertAngles; ++v)
      if (r.VertAngles(v) <= bounds[k]) below = std::max(below, r.VertAngles(v));
    cumulative[k] = calc.CalcZoneLumens(0, below);
  }
  SaveEULUMDAT::gsbFillDirectRatioTable();
  SaveEULUMDAT::gdCumFlux41 = cumulative[0];
  SaveEULUMDAT::gdCumFlux60 = cumulative[1];
  SaveEULUMDAT::gdCumFlux75 = cumulative[2];
  SaveEULUMDAT::gdCumFlux90 = calc.CalcZoneLumens(0, 90);
  Ratios out;
  for (int i = 0; i < 10; ++i) out[i] = gfnDirectRatio(kRoomIndices[i]);
  return out;
}

Ratios CarriedRatios(const PhotometricRecord& r) {
  Ratios out;
  for (int i = 0; i < 10; ++i) out[i] = rt::Val(Pseudo(r, "[_EULUM_DR_" + std::to_string(i) + "] "));
  return out;
}

// Each corpus file the host reads, saved by the writer: the record as read and as read back.
struct SavedCorpusFile {
  std::string name;
  PhotometricRecord original, back;
};

class EulumdatCorpusRatios : public EulumdatWriter {
 protected:
  // Every EULUMDAT file of the corpus, or only those named.
  std::vector<SavedCorpusFile> SaveCorpus(const std::vector<std::string>& only = {}) {
    std::vector<SavedCorpusFile> saved;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VELDRA_CORPUS) + "/ldt")) {
      SavedCorpusFile f{entry.path().filename().string(), {}, {}};
      if (!only.empty() && std::find(only.begin(), only.end(), f.name) == only.end()) continue;
      std::string message;
      f.original = HostRead(dir.write("in_" + f.name, readBytes(entry.path().string())), message);
      if (!message.empty()) continue;  // files the host itself refuses
      Current(f.original, "out_" + f.name);
      EXPECT_TRUE(SaveEULUMDAT::gfnWriteEULUMDATFile()) << f.name;
      f.back = HostRead(dir.file("out_" + f.name), message);
      EXPECT_EQ(message, "") << f.name;
      saved.push_back(std::move(f));
    }
    return saved;
  }
};

// The writer's ratios follow the file's intensities on every corpus web (every symmetry, full
// sets with and without the closing plane, uneven angles): they agree with the exact zone
// integrals taken at the writer's zone bounds. What is left between the two is the writer's
// patch average (the mean of the corner intensities) against the exact integral and the four
// written decimals, well below 0.002 on these webs.
TEST_F(EulumdatCorpusRatios, WrittenRatiosFollowTheIntensities) {
  const auto saved = SaveCorpus();
  for (const auto& f : saved) {
    SCOPED_TRACE(f.name);
    const Ratios ours = CarriedRatios(f.back), independent = IndependentRatios(f.original);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(ours[i], independent[i], 0.002) << "room index " << kRoomIndices[i];
  }
  EXPECT_GT(saved.size(), 20u);
}

// The writer's ratios agree with those that the measured corpus files carry, which come from
// their makers' own software, over the room indices where that software and this writer's
// coefficient table agree: 0.60 to 2.00, within 0.005 (a patch counted in the wrong zone or a
// wrong table column moves a ratio by 0.02 or more). From 2.50 on those files lie 0.005 to 0.011
// below the table (0.743 against 0.754 at 3.00 for the fluorescent luminaire, whose exact zone
// integrals give 0.763), so their maker's table differs there. The other corpus files carry no
// measured ratios: the templates carry zeros and the viewer's samples one set for every web.
TEST_F(EulumdatCorpusRatios, CorpusDirectRatiosAgreeWithTheFile) {
  const std::vector<std::string> measured = {"qle_fluorescent_luminaire.ldt", "qle_projector.ldt",
                                             "qle_road_luminaire.ldt"};
  const auto saved = SaveCorpus(measured);
  ASSERT_EQ(saved.size(), measured.size());
  for (const auto& f : saved) {
    SCOPED_TRACE(f.name);
    const Ratios carried = CarriedRatios(f.original), ours = CarriedRatios(f.back);
    for (int i = 0; kRoomIndices[i] <= 2.0f; ++i) {
      EXPECT_GT(carried[i], 0.1) << "room index " << kRoomIndices[i];
      EXPECT_NEAR(ours[i], carried[i], 0.005) << "room index " << kRoomIndices[i];
    }
  }
}

}  // namespace
