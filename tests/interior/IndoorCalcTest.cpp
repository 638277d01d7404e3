// The interior calculation against closed forms: a Lambertian downlight's zone lumens, spacing
// criterion and zonal cavity coefficients, a flat opening's luminance; and the calculation's own
// rules (Type B conversion, the first of equal maxima, decimals, lamp lumens, LER).
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "IndoorFixture.h"

using namespace IndoorReportMod;

namespace {

double sin2(double degrees) {
  const double s = std::sin(degrees * kPi / 180);
  return s * s;
}

TEST_F(IndoorTest, LambertianDownlightZonesSpacingAndCoefficients) {
  const double i0 = 1000;
  show(lambertian(i0));
  CalcIndoorReport();
  for (int k = 1; k <= 18; ++k) {
    const double expected = k <= 9 ? kPi * i0 * (sin2(10.0 * k) - sin2(10.0 * (k - 1))) : 0;
    EXPECT_NEAR(TenDegreeZoneLumens(k), expected, 0.005 * kPi * i0) << "zone " << k;
  }
  EXPECT_NEAR(ZonalLumenSummary.Zone0_180, kPi * i0, 0.005 * kPi * i0);
  EXPECT_NEAR(ZonalLumenSummary.Zone0_20, kPi * i0 * sin2(20), 0.005 * kPi * i0);
  EXPECT_NEAR(ZonalLumenSummary.Zone0_60, kPi * i0 * sin2(60), 0.005 * kPi * i0);
  EXPECT_NEAR(ZonalLumenSummary.Zone90_180, 0, 1e-6);
  EXPECT_NEAR(LuminaireEfficiency, 1.0, 0.005);
  // Along a plane two luminaires: 2 cos^4 t = 1 at tan t = s / 2, s = 2 sqrt(sqrt 2 - 1) = 1.287;
  // on the diagonal the square of four: 4 cos^4 t = 1 at tan t = s / sqrt 2, s = sqrt 2 = 1.414.
  EXPECT_FLOAT_EQ(SpacingCriterion0_180, 1.29f);
  EXPECT_FLOAT_EQ(SpacingCriterion90_270, 1.29f);
  EXPECT_FLOAT_EQ(SpacingCriterionDiagonal, 1.41f);

  // Room cavity ratio 0: all downward light reaches the floor cavity, which sends 0.2 of it back
  // to a ceiling that returns its reflectance of that: CU = efficiency / (1 - 0.2 ceiling).
  const CURow& first = CUTable(1);
  for (int c = 1; c <= first.Ceilings.Count(); ++c)
    for (int w = 1; w <= first.Ceilings(c).Walls.Count(); ++w)
      EXPECT_NEAR(first.Ceilings(c).Walls(w).Floors(1).CU, LuminaireEfficiency / (1 - 0.2 * first.Ceilings(c).Reflectance),
                  1e-4)
          << "ceiling " << first.Ceilings(c).Reflectance;
  // A black room (column 18) takes only the direct ratio of the IES zonal multipliers.
  const double A[9] = {0, 0.041, 0.070, 0.100, 0.136, 0.190, 0.315, 0.640, 2.10};
  const double B[9] = {0, 0.98, 1.05, 1.12, 1.16, 1.25, 1.25, 1.25, 0.80};
  for (int row = 1; row <= 11; ++row) {
    const double rcr = row - 1;
    double direct = 0, down = 0;
    for (int n = 0; n < 9; ++n) {
      direct += std::exp(-A[n] * std::pow(rcr, B[n])) * TenDegreeZoneLumens(n + 1);
      down += TenDegreeZoneLumens(n + 1);
    }
    const CUWall& black = CUTable(row).Ceilings(6).Walls(1);
    EXPECT_EQ(black.Reflectance, 0);
    EXPECT_NEAR(black.Floors(1).CU, direct / down * LuminaireEfficiency, 1e-4) << "RCR " << rcr;
  }
}

TEST_F(IndoorTest, FlatOpeningOfCosineIntensityHasOneLuminance) {
  PhotometricRecord r = web(steps(0, 360, 45), steps(0, 90, 5), [](double, double v) { return 1000 * std::cos(v * kPi / 180); });
  r.UnitsType = 2;
  r.Width = 0.5f;
  r.Length = 1;
  r.Height = 0;
  show(r);
  CalcIndoorReport();
  EXPECT_EQ(LuminousShape, 2);
  EXPECT_EQ(gfnShapeName(LuminousShape), "Rectangular");
  for (int plane = 1; plane <= 3; ++plane)
    for (int angle = 1; angle <= 5; ++angle) EXPECT_NEAR(LuminanceTable(plane, angle), 2000, 2) << plane << "," << angle;
}

// A downlight of I0 cos gamma from a round opening written as LM-63-1995 files write it (width
// -0.12 m, length and height 0): a circle of d = 0.12 m, whose luminance is the same everywhere,
// I0 cos gamma / (pi d^2 / 4 cos gamma) = 1000 / 0.011310 = 88419 cd/m2. A point source has no
// projected area: its table reads "N.A.", not 0.
TEST_F(IndoorTest, RoundOpeningOf1995HasItsLuminanceAndAPointNone) {
  PhotometricRecord r = web(steps(0, 360, 45), steps(0, 90, 5), [](double, double v) { return 1000 * std::cos(v * kPi / 180); });
  r.UnitsType = 2;
  r.Width = -0.12f;
  r.Length = 0;
  r.Height = 0;
  show(r);
  CalcIndoorReport();
  EXPECT_EQ(gfnShapeName(LuminousShape), "Circular");
  const double expected = 1000 / (kPi * 0.12 * 0.12 / 4);
  for (int plane = 1; plane <= 3; ++plane)
    for (int angle = 1; angle <= 5; ++angle)
      EXPECT_NEAR(LuminanceTable(plane, angle), expected, 1e-3 * expected) << plane << "," << angle;
  std::map<std::string, std::string> rows;
  for (const TextRow& row : gfnCharacteristicRows(false)) rows[row.Label] = row.Value;
  EXPECT_EQ(rows["Luminous Width (90-270)"], "0.12 m (Diameter)");
  EXPECT_EQ(rows["Luminous Length (0-180)"], "0.12 m (Diameter)");

  r.Width = 0;
  show(r);
  CalcIndoorReport();
  EXPECT_EQ(gfnShapeName(LuminousShape), "Point");
  for (int plane = 1; plane <= 3; ++plane) EXPECT_EQ(gfnLuminanceText(LuminanceTable(plane, 1)), "N.A.") << plane;
  EXPECT_EQ(gfnLuminanceText(0), "0");
}

TEST_F(IndoorTest, TypeBIsConvertedAndItsMaximumFoundAgain) {
  PhotometricRecord b = web(steps(-90, 90, 5), steps(-90, 90, 5),
                            [](double h, double v) { return 500 + 10 * std::cos(h * kPi / 180) * std::cos((v - 20) * kPi / 180); });
  b.PhotometricType = 2;
  show(b);
  CalcIndoorReport();
  const PhotometricRecord& r = gfnWorkingRecord();
  EXPECT_EQ(ConvertedFromTypeB, -1);
  EXPECT_EQ(ConvertToTypeC, -1);
  EXPECT_EQ(r.PhotometricType, 1);
  double maximum = 0;
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v) maximum = std::max(maximum, r.Candela(h, v));
  EXPECT_DOUBLE_EQ(r.MaxCandela, maximum);
  // A later run on the converted web keeps the note's flag; only new data clears it.
  CalcIndoorReport();
  EXPECT_EQ(ConvertToTypeC, 0);
  EXPECT_EQ(ConvertedFromTypeB, -1);
}

TEST_F(IndoorTest, TheFirstOfEqualMaximaGivesTheAngles) {
  // Equal maxima at (h 2, v 3), (h 2, v 2) and (h 3, v 1): the lowest horizontal index wins, then
  // the lowest vertical index.
  PhotometricRecord r = web({0, 90, 180}, {0, 45, 90}, [](double h, double v) {
    return (h == 90 && v >= 45) || (h == 180 && v == 0) ? 900.0 : 100.0;
  });
  show(r);
  EXPECT_EQ(gfnWorkingRecord().MaxCandela, 900);
  EXPECT_EQ(gfnWorkingRecord().MaxCandelaHorAngle, 90);
  EXPECT_EQ(gfnWorkingRecord().MaxCandelaVertAngle, 45);
  // Nothing above 0 keeps the angles held before.
  PhotometricRecord& dark = gfnWorkingRecord();
  for (int h = 1; h <= 3; ++h)
    for (int v = 1; v <= 3; ++v) dark.Candela(h, v) = 0;
  gsbFindMaxCandela();
  EXPECT_EQ(dark.MaxCandela, 0);
  EXPECT_EQ(dark.MaxCandelaHorAngle, 90);
}

TEST_F(IndoorTest, DecimalsLampLumensAndEfficacy) {
  PhotometricRecord r = web({0, 22.5f, 45}, steps(0, 90, 10), [](double, double v) { return 100.12345 + v; });
  r.NumLamps = 2;
  r.LumensPerLamp = 1000;
  r.TotalLumens = 2000;
  r.BallastFactor = 0.9f;
  r.InputWatts = 50;
  show(r);
  CalcIndoorReport();
  EXPECT_EQ(HorAngleDecimals, 1);
  EXPECT_EQ(VertAngleDecimals, 0);
  EXPECT_EQ(CandelaDecimals, 3);  // four decimals, capped
  EXPECT_EQ(LampLumens, 2000);
  EXPECT_FLOAT_EQ(LER, LuminaireEfficiency * 2000 * 0.9f / 50);

  // Absolute photometry takes the record's total; no watts leaves the rating of the last run.
  const float earlier = LER;
  PhotometricRecord& a = gfnWorkingRecord();
  a.LumensPerLamp = -1;
  a.TotalLumens = 1234;
  a.InputWatts = 0;
  CalcIndoorReport();
  EXPECT_EQ(LampLumens, 1234);
  EXPECT_FLOAT_EQ(LER, earlier);
}

TEST_F(IndoorTest, CUTableLayout) {
  gsbSetupCUTable();
  ASSERT_EQ(CUTable.Count(), 11);
  std::vector<std::pair<float, float>> columns;
  for (int c = 1; c <= CUTable(1).Ceilings.Count(); ++c)
    for (int w = 1; w <= CUTable(1).Ceilings(c).Walls.Count(); ++w)
      columns.push_back({CUTable(1).Ceilings(c).Reflectance, CUTable(1).Ceilings(c).Walls(w).Reflectance});
  const std::vector<std::pair<float, float>> expected = {
      {0.8f, 0.7f}, {0.8f, 0.5f}, {0.8f, 0.3f}, {0.8f, 0.1f}, {0.7f, 0.7f}, {0.7f, 0.5f}, {0.7f, 0.3f}, {0.7f, 0.1f}, {0.5f, 0.5f},
      {0.5f, 0.3f}, {0.5f, 0.1f}, {0.3f, 0.5f}, {0.3f, 0.3f}, {0.3f, 0.1f}, {0.1f, 0.5f}, {0.1f, 0.3f}, {0.1f, 0.1f}, {0, 0}};
  EXPECT_EQ(columns, expected);
  EXPECT_EQ(CUTable(11).RoomCavityRatio, 10);
  EXPECT_FLOAT_EQ(CUTable(5).Ceilings(2).Walls(3).Floors(1).Reflectance, 0.2f);
}

}  // namespace
