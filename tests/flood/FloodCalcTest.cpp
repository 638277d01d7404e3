// The floodlight calculation against closed forms on the committed Gaussian beam (beam and field
// angles, NEMA types, beam lumens, the 50 % isocandela line on its ellipse), and its own rules: the
// conversion decision, the indirect warning, the layout of the zone lumens, lamp lumens of 0, the
// isocandela levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "FloodFixture.h"

using namespace FloodReportMod;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kA = 10, kB = 6, kI0 = 10000;

std::string dec1(double v) { return ReportSupport::gfnFormatDecimals(v, 1); }
std::string dec2(double v) { return ReportSupport::gfnFormatDecimals(v, 2); }

TEST_F(FloodTest, GaussianBeamAnglesTypesAndLumens) {
  showGauss();
  CalcFloodReport();
  EXPECT_FALSE(ConvertedFromTypeC);
  EXPECT_FALSE(ConvertedToStandardArray);
  EXPECT_NEAR(HorBeamAngle, 2 * kA, 0.2);
  EXPECT_NEAR(VertBeamAngle, 2 * kB, 0.2);
  const double fieldScale = std::sqrt(std::log2(10.0));
  EXPECT_NEAR(HorFieldAngle, 2 * kA * fieldScale, 0.3);  // 36.5
  EXPECT_NEAR(VertFieldAngle, 2 * kB * fieldScale, 0.3);  // 21.9
  EXPECT_EQ(NemaTypeH, "3");
  EXPECT_EQ(NemaTypeV, "2");
  const double rad = kPi / 180;
  const double beamLumens = kPi * kA * rad * kB * rad * kI0 / (2 * std::log(2.0));
  EXPECT_NEAR(BeamLumens, beamLumens, 0.02 * beamLumens);
  EXPECT_GT(FieldLumens, BeamLumens);
  EXPECT_GE(LuminaireLumens, FieldLumens);
  EXPECT_FLOAT_EQ(SpillLumens, LuminaireLumens - FieldLumens);
  EXPECT_NEAR(TotalEfficiency, LuminaireLumens / 20000 * 100, 1e-3);
}

// Spots of a closed form, I = I0 exp(-k (1 - cos g)) at g from the beam axis: a level p I0 lies at
// 1 - cos g = ln(1/p) / k and the flux inside it is 2 pi I0 (1 - p) / k, so the beam (p = 1/2) and
// field (p = 1/10) lumens are pi I0 / k and 1.8 pi I0 / k, and the spreads through the axis twice
// acos(1 - ln(1/p) / k). k is set by the beam angle. Type C files, held as the standard Type B
// array, and a Type B file reported at its own angles; one spot aimed 30 degrees off the nadir.
TEST_F(FloodTest, SpotsOfAClosedFormGiveTheirBeamAndFieldLumensAndAngles) {
  constexpr double kI0 = 50000;
  struct Case {
    const char* name;
    int type;
    double beamAngle, aim, step;  // degrees: the beam, its aim from the nadir, the web's angle step
  } cases[] = {
      {"10-degree type C spot", 1, 10, 0, 0.5},
      {"5-degree type C spot", 1, 5, 0, 0.25},
      {"10-degree type C spot aimed 30 degrees up", 1, 10, 30, 0.5},
      {"10-degree type B spot", 2, 10, 0, 0.5},
      {"40-degree type C flood", 1, 40, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConvertedFromTypeC = ConvertedToStandardArray = false;
    const double rad = kPi / 180, k = std::log(2.0) / (1 - std::cos(c.beamAngle / 2 * rad));
    const double ax = std::sin(c.aim * rad), az = -std::cos(c.aim * rad);  // the axis, toward C 0
    auto spot = [&](double cosToAxis) { return kI0 * std::exp(-k * (1 - cosToAxis)); };
    if (c.type == 1) {
      // A single plane for the spot on the nadir, planes 0 to 180 by 0.5 degree for the aimed one.
      const std::vector<float> planes = c.aim == 0 ? std::vector<float>{0} : steps(0, 180, 0.5f);
      show(web(1, planes, steps(0, 180, float(c.step)), [&](double cAngle, double g) {
        const double s = std::sin(g * rad);
        return spot(s * std::cos(cAngle * rad) * ax - std::cos(g * rad) * az);
      }, 100000));
    } else {
      show(web(2, steps(0, 90, float(c.step)), steps(-90, 90, float(c.step)),
               [&](double h, double v) { return spot(std::cos(h * rad) * std::cos(v * rad)); }, 100000));
    }
    CalcFloodReport();
    EXPECT_EQ(ConvertedFromTypeC, c.type == 1);
    const double beam = kPi * kI0 / k, field = 1.8 * kPi * kI0 / k;
    EXPECT_NEAR(BeamLumens, beam, 0.005 * beam);
    EXPECT_NEAR(FieldLumens, field, 0.005 * field);
    const double beamSpread = 2 * std::acos(1 - std::log(2.0) / k) / rad;
    const double fieldSpread = 2 * std::acos(1 - std::log(10.0) / k) / rad;
    EXPECT_NEAR(beamSpread, c.beamAngle, 1e-9);
    EXPECT_NEAR(HorBeamAngle, beamSpread, 0.2);
    EXPECT_NEAR(VertBeamAngle, beamSpread, 0.2);
    EXPECT_NEAR(HorFieldAngle, fieldSpread, 0.2);
    EXPECT_NEAR(VertFieldAngle, fieldSpread, 0.2);
    // The reference of every level is the axis's candela, the peak.
    const PhotometricRecord& r = gfnWorkingRecord();
    EXPECT_NEAR(r.Candela(BeamAxisHorIndex, BeamAxisVertIndex), kI0, 1e-6 * kI0);
    EXPECT_NEAR(r.VertAngles(BeamAxisVertIndex), c.aim, 0.01);
  }
}

TEST_F(FloodTest, HalfMaximumIsolineLiesOnTheBeamEllipse) {
  showGauss();
  FloodReportSettings.SetBool("10PMaxCd", false);
  CalcFloodReport();
  ASSERT_GT(IsoSegments.Count(), 8);
  for (int i = 1; i <= IsoSegments.Count(); ++i) {
    const IsoSegment& s = IsoSegments(i);
    EXPECT_EQ(s.Colour, FloodReportSettings.Color("50PMaxCdColor"));
    for (auto [x, y] : {std::pair{s.X1, s.Y1}, std::pair{s.X2, s.Y2}}) {
      // The distance from the ellipse along the ray from the axis.
      const double r = std::hypot(x, y), rho = std::sqrt(x * x / (kA * kA) + y * y / (kB * kB));
      EXPECT_LT(std::fabs(r - r / rho), 2.5) << x << ", " << y;
    }
  }
}

// A flood aimed at H -35, V 45 (triangles in H and V, exact between the 5-degree angles): the
// report's spreads, NEMA types and axial tables are about its maximum, its lumen grid still starts at
// H 0, and its half-maximum line, H -35 +- 20, is traced on the negative side, not cut at 0. A web
// mirror-symmetric about H 0 keeps the chart of 0..90.
TEST_F(FloodTest, AnAsymmetricFloodIsReportedAboutItsMaximum) {
  auto tri = [](double x, double c, double w) { return std::max(0.0, 1 - std::fabs(x - c) / w); };
  show(web(2, steps(-90, 90, 5), steps(-90, 90, 5), [&](double h, double v) { return 1000 * tri(h, -35, 40) * tri(v, 45, 20); }));
  FloodReportSettings.SetBool("10PMaxCd", false);
  CalcFloodReport();
  EXPECT_FALSE(ConvertedToStandardArray);
  EXPECT_EQ(dec1(HorBeamAngle), "40.0");
  EXPECT_EQ(dec1(VertBeamAngle), "20.0");
  EXPECT_EQ(dec1(HorFieldAngle), "72.0");
  EXPECT_EQ(dec1(VertFieldAngle), "36.0");
  EXPECT_EQ(NemaTypeH + " H x " + NemaTypeV + " V", "5 H x 3 V");
  const PhotometricRecord& r = gfnWorkingRecord();
  EXPECT_EQ(r.HorAngles(BeamAxisHorIndex), -35.0f);
  EXPECT_EQ(r.VertAngles(BeamAxisVertIndex), 45.0f);
  EXPECT_EQ(r.HorAngles(LumenGridHorIndex), 0.0f);
  // The axial rows list the maximum's plane and cone: 1000 cd on both at the axis.
  const auto rows = gfnAxialRows();
  const int vRow = r.NumVertAngles - BeamAxisVertIndex, hRow = r.NumHorAngles - BeamAxisHorIndex;
  EXPECT_EQ(rows[size_t(vRow)][2], "45");
  EXPECT_EQ(rows[size_t(vRow)][3], "1000");
  EXPECT_EQ(rows[size_t(hRow)][0], "-35");
  EXPECT_EQ(rows[size_t(hRow)][1], "1000");
  EXPECT_EQ(gfnLumenCells().Captions[1], "0");

  EXPECT_TRUE(IsoBothSides);
  ASSERT_GT(IsoSegments.Count(), 8);
  double left = 0, right = -90;
  for (int i = 1; i <= IsoSegments.Count(); ++i)
    for (double x : {IsoSegments(i).X1, IsoSegments(i).X2}) left = std::min(left, x), right = std::max(right, x);
  EXPECT_NEAR(left, -55, 1.5);
  EXPECT_NEAR(right, -15, 1.5);

  showGauss();
  CalcFloodReport();
  EXPECT_FALSE(IsoBothSides);
}

TEST_F(FloodTest, IsocandelaLevelsThatAreOn) {
  showGauss();
  FloodReportSettings.SetBool("10PMaxCd", false);
  FloodReportSettings.SetBool("50PMaxCd", false);
  FloodReportSettings.SetBool("IsoOn2", false);  // a value but unticked
  FloodReportSettings.SetBool("IsoOn3", true);
  FloodReportSettings.Set("IsoVal3", 0);  // ticked without a value
  CalcFloodReport();
  EXPECT_EQ(IsoSegments.Count(), 0);
  EXPECT_EQ(IsoLabels.Count(), 0);

  FloodReportSettings.Set("IsoVal3", 0.25);
  FloodReportSettings.Set("IsoColor3", 12345);
  gsbCalcIsocandela();
  ASSERT_GT(IsoSegments.Count(), 0);
  for (int i = 1; i <= IsoSegments.Count(); ++i) EXPECT_EQ(IsoSegments(i).Colour, 12345);
}

// The report's figures are the whole luminaire's, though its arrays hold the lower hemisphere only:
// type C webs of one plane every degree, held as the standard Type B array, against closed forms.
// I0 |cos g| over a hemisphere gives pi I0, so D cos g below the horizontal and U |cos g| above give
// pi D and pi U; an isotropic I0 gives 4 pi I0, half of it above. The maximum is the file's, named
// in Type B angles: the zenith is H 0, V 180.
TEST_F(FloodTest, TheWholeLuminaireAndItsLightAboveTheHorizontal) {
  constexpr double D = 1000, U = 3000;
  struct Case {
    const char* name;
    std::function<double(double)> cd;  // of gamma
    double whole, above, maximum, maxV;
  } cases[] = {
      {"isotropic", [](double) { return D; }, 4 * kPi * D, 2 * kPi * D, D, 0},
      {"cosine", [](double g) { return g <= 90 ? D * std::cos(g * kPi / 180) : 0.0; }, kPi * D, 0, D, 0},
      {"up and down", [](double g) { return (g <= 90 ? D : U) * std::fabs(std::cos(g * kPi / 180)); },
       kPi * (D + U), kPi * U, U, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConvertedFromTypeC = ConvertedToStandardArray = false;
    show(web(1, {0}, steps(0, 180, 1), [&](double, double g) { return c.cd(g); }, 20000));
    for (int run = 1; run <= 2; ++run) {  // the second as after the settings dialog, on the converted web
      SCOPED_TRACE(run);
      CalcFloodReport();
      const PhotometricRecord& r = gfnWorkingRecord();
      ASSERT_EQ(r.PhotometricType, 2);
      EXPECT_EQ(r.VertAngles(r.NumVertAngles), 90.0f);  // the arrays' hemisphere
      EXPECT_NEAR(LuminaireLumens, c.whole, 2e-4 * c.whole);
      EXPECT_NEAR(TotalEfficiency, c.whole / 20000 * 100, 0.02);
      EXPECT_NEAR(OutsideLumens, c.above, 2e-4 * c.whole);
      EXPECT_LE(FieldLumens, LuminaireLumens - OutsideLumens * (c.maxV == 0 ? 1 : 0) + 1);
      EXPECT_DOUBLE_EQ(r.MaxCandela, c.maximum);
      EXPECT_EQ(r.MaxCandelaHorAngle, 0);
      EXPECT_EQ(r.MaxCandelaVertAngle, c.maxV);
      const std::string note = gfnOutsideNote();
      if (c.above == 0) {
        EXPECT_EQ(note, "");
        EXPECT_EQ(gfnNotes(), "Note: Candela values converted from Type-C to Type-B");
        continue;
      }
      const std::string share = ReportSupport::gfnFormatDecimals(c.above / c.whole * 100, 1);
      EXPECT_EQ(note.rfind("Note: " + share + " % of the luminaire lumens (" +
                               ReportSupport::gfnFormatDecimals(OutsideLumens, 0) + " lm) lie above the horizontal.\r\n",
                           0),
                0u)
          << note;
      EXPECT_NE(note.find(c.maxV == 180 ? "\nThe maximum candela lies there too; the arrays and charts show the front "
                                          "hemisphere only."
                                        : "\nThe arrays and charts show the front hemisphere only."),
                std::string::npos)
          << note;
      EXPECT_EQ(gfnNotes(), "Note: Candela values converted from Type-C to Type-B\r\n" + note);
    }
  }
}

// A luminaire whose maximum points up: D cos g below the horizontal and U |cos g| above, D = 1000
// and U = 3000, so the maximum is 3000 cd at the zenith and the front hemisphere's own is D at the
// nadir. Every 50 % and 10 % figure takes D: a candela of D cos H cos V in Type B angles reaches
// p D at cos H cos V = p, so the spreads are 2 acos(1/2) = 120 and 2 acos(1/10) = 168.52 degrees,
// the beam and field lumens pi D sin^2 of those half-angles (0.75 pi D and 0.99 pi D), the
// isocandela lines lie at 60 and 84.26 degrees from the nadir, and a candela cell or a zone centre
// is inside the field above 100 cd (a reference of 3000 would take 300). One side of the lumen
// table holds half the front hemisphere's pi D.
TEST_F(FloodTest, OneReferenceCandelaWhenTheMaximumPointsUp) {
  constexpr double D = 1000, U = 3000, rad = kPi / 180;
  show(web(1, {0}, steps(0, 180, 1), [](double, double g) { return (g <= 90 ? D : U) * std::fabs(std::cos(g * rad)); }));
  CalcFloodReport();
  const PhotometricRecord& r = gfnWorkingRecord();
  EXPECT_DOUBLE_EQ(r.MaxCandela, U);
  EXPECT_DOUBLE_EQ(BeamAxisCandela, D);
  EXPECT_TRUE(MaximumAbove);
  // The axial plot of the front hemisphere is scaled by its largest candela, D, not U; a fixed
  // extent stays fixed.
  EXPECT_DOUBLE_EQ(gfnAxialExtent(), D);
  FloodReportSettings.SetBool("PlotExtentsStatic", true);
  FloodReportSettings.Set("PlotExtentsStaticValue", 2500.0);
  EXPECT_DOUBLE_EQ(gfnAxialExtent(), 2500);
  FloodReportSettings.SetBool("PlotExtentsStatic", false);

  // The Summary.
  std::map<std::string, std::string> shown;
  for (const TextRow& row : gfnCharacteristicRows()) shown[row.Label] = row.Value;
  EXPECT_EQ(shown["Maximum Candela"], "3000 (above the horizontal)");
  EXPECT_EQ(shown["Horizontal Beam Angle (50%)"], "120.0");
  EXPECT_EQ(shown["Vertical Beam Angle (50%)"], "120.0");
  EXPECT_EQ(shown["Horizontal Field Angle (10%)"], dec1(2 * std::acos(0.1) / rad));  // 168.5
  EXPECT_EQ(shown["Vertical Field Angle (10%)"], "168.5");
  EXPECT_NEAR(BeamLumens, 0.75 * kPi * D, 0.005 * 0.75 * kPi * D);
  EXPECT_NEAR(FieldLumens, 0.99 * kPi * D, 0.005 * 0.99 * kPi * D);
  EXPECT_NE(gfnOutsideNote().find("\r\nTheir 50 % and 10 % levels are those of its own largest candela, 1000 cd."),
            std::string::npos)
      << gfnOutsideNote();

  // The isocandela lines at 100 and 500 cd, and their labels.
  ASSERT_GT(IsoSegments.Count(), 8);
  for (int i = 1; i <= IsoSegments.Count(); ++i) {
    const IsoSegment& s = IsoSegments(i);
    const double level = s.Colour == FloodReportSettings.Color("10PMaxCdColor") ? 0.1 : 0.5;
    for (auto [x, y] : {std::pair{s.X1, s.Y1}, std::pair{s.X2, s.Y2}})
      EXPECT_NEAR(std::acos(std::cos(x * rad) * std::cos(y * rad)) / rad, std::acos(level) / rad, 0.5) << x << ", " << y;
  }
  ASSERT_GT(IsoLabels.Count(), 0);
  for (int i = 1; i <= IsoLabels.Count(); ++i) EXPECT_TRUE(IsoLabels(i).Text == "100" || IsoLabels(i).Text == "500") << IsoLabels(i).Text;

  // The candela table's edges and marks, above 100 cd.
  const std::vector<std::string> edges = gfnCandelaEdgeLines();
  EXPECT_EQ(edges, (std::vector<std::string>{"Front Hemisphere Maximum = 1000", "Beam Edge = 500 Cd (50% of Max.)",
                                             "Field Edge = 100 Cd (10% of Max.)"}));
  auto index = [](const rt::Array1<float>& angles, int count, float a) {
    for (int k = 1; k <= count; ++k)
      if (angles(k) == a) return k;
    ADD_FAILURE() << "no angle " << a;
    return 1;
  };
  const auto cells = gfnCandelaGridCells();
  struct Cell {
    float h, v;
    bool marked;  // 1000 cos h cos v above 100
  } marks[] = {{0, 75, true}, {45, 80, true}, {30, 82.5f, true}, {0, 85, false}, {60, 80, false}, {0, 0, true}};
  for (const Cell& c : marks) {
    const int h = index(r.HorAngles, r.NumHorAngles, c.h), v = index(r.VertAngles, r.NumVertAngles, c.v);
    EXPECT_EQ(cells[size_t(r.NumVertAngles - v)][size_t(h)].rfind("* ", 0) == 0, c.marked) << c.h << ", " << c.v;
  }

  // The lumen table's marks: the zone from H 0 to 2.5 and V to V + 2.5, its centre at 1.25 and
  // V + 1.25, is inside at 1000 cos 1.25 cos(V + 1.25) of 152.1 (V 80) and 108.9 (82.5), outside
  // at 65.4 (85).
  const int i = index(r.HorAngles, r.NumHorAngles, 0) - LumenGridHorIndex + 1;
  for (auto [v, inside] : {std::pair{80.0f, true}, std::pair{82.5f, true}, std::pair{85.0f, false}})
    EXPECT_EQ(InsideFieldMarks(i, r.NumVertAngles - index(r.VertAngles, r.NumVertAngles, v)) != 0, inside) << v;
  // Its header: the total it shows, one side of the front hemisphere, pi D / 2 = 1570.80.
  const std::vector<std::string> labels = gfnLumenLabels();
  const std::string side = "(one side of beam, front hemisphere only) = ";
  ASSERT_EQ(labels[0].rfind("Total Luminaire Lumens " + side, 0), 0u) << labels[0];
  const double total = std::stod(labels[0].substr(labels[0].find("= ") + 2));
  EXPECT_NEAR(total, kPi * D / 2, 0.005 * kPi * D / 2);
  EXPECT_EQ(labels[0], "Total Luminaire Lumens " + side + dec2(LumenGrid(LumenGrid.UBound(1), LumenGrid.UBound(2))));
  EXPECT_EQ(labels[1], "Total Field Lumens " + side + dec2(FieldLumens / 2));
}

// A file that holds 0 behind the luminaire (planes 90 to 270): its standard Type B array holds 0
// there too, not residues of order 1e-15 of the conversion's rounding, which the axial table
// printed as 6.794565E-15.
TEST_F(FloodTest, TheFilesZerosStayZeroInTheStandardArray) {
  show(web(1, steps(0, 360, 5), steps(0, 180, 2.5f), [](double c, double g) {
    return (c < 90 || c > 270) && g <= 90 ? 1000 * std::cos(g * kPi / 180) * std::cos(c * kPi / 180) : 0.0;
  }));
  CalcFloodReport();
  const PhotometricRecord& r = gfnWorkingRecord();
  int zeros = 0, residues = 0;
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v) {
      const double cd = r.Candela(h, v);
      zeros += cd == 0;
      residues += cd != 0 && std::fabs(cd) < 1e-9 * r.MaxCandela;
    }
  EXPECT_GT(zeros, 0);
  EXPECT_EQ(residues, 0);
  for (const auto& row : gfnAxialRows())
    for (const std::string& cell : row) EXPECT_EQ(cell.find('E'), std::string::npos) << cell;
}

// The conversion decision by type and horizontal angles.
TEST_F(FloodTest, ConversionDecision) {
  struct Case {
    int type;
    std::vector<float> hor;
    bool fromC, toStandard;
    const char* note;
  } cases[] = {
      {1, steps(0, 360, 45), true, false, "Note: Candela values converted from Type-C to Type-B"},
      {2, steps(0, 90, 10), false, false, ""},
      {2, {-90, -45, 0, 45, 90}, false, false, ""},
      {2, {-90, -30, 0, 45, 90}, false, true, "Note: Candela values converted from original array to standard array"},
      {3, {-90, -30, 0, 45, 90}, false, true, "Note: Candela values converted from original array to standard array"},
      {3, {-90, -45, 0, 45, 90}, false, false, ""},
      {2, {-90}, false, false, ""},
  };
  for (const Case& c : cases) {
    ConvertedFromTypeC = ConvertedToStandardArray = false;
    const std::vector<float> vert = c.type == 1 ? steps(0, 180, 5) : steps(-90, 90, 5);
    PhotometricRecord& r = show(web(c.type, c.hor, vert, [&](double h, double v) {
      return c.type == 1 ? 1000 * std::exp(-(v - 90) * (v - 90) / 200.0) : beam(h, v);
    }));
    CalcFloodReport();
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", first angle " << c.hor[0] << ", " << c.hor.size());
    EXPECT_EQ(ConvertedFromTypeC, c.fromC);
    EXPECT_EQ(ConvertedToStandardArray, c.toStandard);
    EXPECT_EQ(gfnConversionNote(), c.note);
    if (c.fromC || c.toStandard) {
      EXPECT_EQ(r.PhotometricType, 2);
      EXPECT_TRUE(gfnHorAnglesSymmetric());
      double maxCd = 0;
      for (int h = 1; h <= r.NumHorAngles; ++h)
        for (int v = 1; v <= r.NumVertAngles; ++v) maxCd = std::max(maxCd, double(r.Candela(h, v)));
      EXPECT_DOUBLE_EQ(r.MaxCandela, maxCd);
      // A second run on the converted web converts nothing and keeps the note.
      const int hor = r.NumHorAngles;
      CalcFloodReport();
      EXPECT_EQ(r.NumHorAngles, hor);
      EXPECT_EQ(gfnConversionNote(), c.note);
    } else {
      EXPECT_EQ(r.PhotometricType, c.type);
      EXPECT_EQ(r.NumHorAngles, int(c.hor.size()));
    }
  }
}

TEST_F(FloodTest, IndirectWarningOnlyFromNinety) {
  for (auto [first, warned] : {std::pair{90.0f, true}, std::pair{89.9f, false}}) {
    show(web(2, steps(0, 90, 10), {first, 120, 150, 180}, [](double, double) { return 100.0; }));
    CalcFloodReport();
    EXPECT_EQ(TotallyIndirect, warned) << first;
  }
}

TEST_F(FloodTest, ZoneLumenLayoutReversesColumnsAndTotals) {
  rt::Array2<float> zones(3, 3);
  rt::Array2<int> marks(3, 3);
  // Rows 1 and 2 of the component; its row 0, row 3 and column 0 are not used.
  const float values[3][4] = {{9, 9, 9, 9}, {0, 1, 2, 3}, {0, 4, 5, 6}};
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 3; ++j) zones(i, j) = values[i][j];
  for (int j = 0; j <= 3; ++j) zones(3, j) = 7;
  marks(1, 1) = 1;
  gsbLayOutLumenGrid(zones, marks);
  // Column c holds the component's column 3 - c.
  EXPECT_EQ(LumenGrid(1, 0), 3);
  EXPECT_EQ(LumenGrid(1, 1), 2);
  EXPECT_EQ(LumenGrid(1, 2), 1);
  EXPECT_EQ(LumenGrid(2, 0), 6);
  EXPECT_EQ(LumenGrid(1, 3), 6);   // row totals include column 0
  EXPECT_EQ(LumenGrid(2, 3), 15);
  EXPECT_EQ(LumenGrid(3, 1), 7);   // 2 + 5
  EXPECT_EQ(LumenGrid(3, 2), 5);   // 1 + 4
  EXPECT_EQ(LumenGrid(3, 0), 0);
  EXPECT_EQ(LumenGrid(3, 3), 12);  // (3, 1) + (3, 2)
  EXPECT_EQ(LumenGrid(0, 1), 0);
  EXPECT_TRUE(InsideFieldMarks(1, 2));
  EXPECT_FALSE(InsideFieldMarks(1, 1));
  EXPECT_FALSE(InsideFieldMarks(3, 2));
}

// Totals are the sums of the unrounded parts, rounded only for the page. A small downlight's
// zones of 0.004 and 0.006 lm print 0.00 and 0.01: a row of three 0.004 totals 0.012 (0.01, where
// its shown zones add up to 0.00), a column of 0.004 and 0.006 0.010, the whole 0.030. The spill is the luminaire lumens less the
// field lumens, 100.4 - 50.6 = 49.8 (50), not the 100 - 51 of the rows as printed.
TEST_F(FloodTest, TotalsAreTheSumsOfTheUnroundedParts) {
  rt::Array2<float> zones(3, 4);
  rt::Array2<int> marks(3, 4);
  for (int j = 1; j <= 3; ++j) zones(1, j) = 0.004f, zones(2, j) = 0.006f;
  gsbLayOutLumenGrid(zones, marks);
  auto shown = [](float v) { return ReportSupport::gfnFormatDecimals(v, 2); };
  EXPECT_EQ(shown(LumenGrid(1, 1)), "0.00");
  EXPECT_EQ(shown(LumenGrid(1, 4)), "0.01");   // 0.012
  EXPECT_EQ(shown(LumenGrid(2, 4)), "0.02");   // 0.018
  EXPECT_EQ(shown(LumenGrid(3, 1)), "0.01");   // 0.010
  EXPECT_NEAR(LumenGrid(3, 3), 0.010, 1e-7);
  EXPECT_EQ(shown(LumenGrid(3, 4)), "0.03");   // of the unrounded column totals 1 to 3
  EXPECT_NEAR(LumenGrid(3, 4), 0.030, 1e-7);

  show(web(2, steps(0, 90, 10), steps(-90, 90, 10), beam));
  CalcFloodReport();
  LuminaireLumens = 100.4f;
  FieldLumens = 50.6f;
  SpillLumens = LuminaireLumens - FieldLumens;
  std::map<std::string, std::string> rows;
  for (const TextRow& row : gfnCharacteristicRows()) rows[row.Label] = row.Value;
  EXPECT_EQ(rows["Luminaire Lumens"], "100");
  EXPECT_EQ(rows["Field Lumens"], "51");
  EXPECT_EQ(rows["Spill Lumens"], "50");
}

TEST_F(FloodTest, ZeroLampLumensShowNotApplicableAndKeepTheGrid) {
  PhotometricRecord r = web(2, steps(0, 90, 5), steps(-90, 90, 5), beam);
  r.NumLamps = 0;
  show(r);
  CalcFloodReport();
  EXPECT_FALSE(EfficienciesKnown);
  EXPECT_GT(LuminaireLumens, 0);
  EXPECT_GT(LumenGrid(LumenGrid.UBound(1), LumenGrid.UBound(2)), 0);
  EXPECT_GT(IsoSegments.Count(), 0);
  for (const TextRow& row : gfnCharacteristicRows())
    if (row.Label.find("Efficiency") != std::string::npos) EXPECT_EQ(row.Value, "N.A.") << row.Label;
}

TEST_F(FloodTest, DecimalsOfTheReportedWeb) {
  PhotometricRecord r = web(2, {0, 2.5f, 12.25f, 90}, {-90, 0, 90}, beam);
  r.Candela(2, 2) = 1.23456f;
  show(r);
  CalcFloodReport();
  EXPECT_EQ(HorAngleDecimals, 2);
  EXPECT_EQ(VertAngleDecimals, 0);
  EXPECT_EQ(CandelaDecimals, 3);
}

}  // namespace
