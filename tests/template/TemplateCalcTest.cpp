// The template calculation: the grid's extent and step, the calculation factor, the maximum and
// isolines of a constant-intensity luminaire against the inverse-square cosine law, the tilt factor
// rule and the results kept or emptied.
#include <algorithm>
#include <cmath>

#include "TemplateFixture.h"
#include "photocalc/PhotometricCalculator.h"

using namespace TemplateMod;

namespace {

struct GridCase {
  const char* name;
  int units;
  float scale;
  int plotSize;
  int gridRes;
  double lowest;
  double wantH, wantStep;
  int wantSteps;
};
class GridTable : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridTable, HalfExtentAndStep) {
  const GridCase& c = GetParam();
  const TemplateGrid g = gfnTemplateGrid(c.units, c.scale, c.plotSize, c.gridRes, c.lowest);
  EXPECT_DOUBLE_EQ(g.HalfExtent, c.wantH);
  EXPECT_NEAR(g.Step, c.wantStep, 1e-12);
  EXPECT_EQ(g.Steps, c.wantSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Template, GridTable,
    ::testing::Values(GridCase{"FeetSize0Scale10MH20", 0, 10, 0, 0, 20, 35, 4.375, 8},
                      GridCase{"FeetHighResolution", 0, 10, 0, 1, 20, 35, 35.0 / 17, 17},
                      GridCase{"MetresSize1Ratio200MH3", 2, 200, 1, 0, 3, 23, 1, 23},
                      GridCase{"TenFeetIsAThird", 0, 10, 0, 0, 10, 35, 35.0 / 10, 10},
                      GridCase{"FiveFeetIsAHalf", 0, 10, 0, 0, 5, 35, 35.0 / 14, 14},
                      GridCase{"NoHeightCountsAsTenFeet", 0, 10, 0, 0, 0, 35, 3.5, 10},
                      GridCase{"EmptyListHasNoStep", 0, 10, 0, 0, 9999999, 35, 0, 0},
                      GridCase{"SizeOutsideRangeHasNoExtent", 0, 10, 3, 0, 20, 0, 0, 0},
                      GridCase{"NoScaleHasNoStep", 0, 0, 0, 0, 20, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct FactorCase {
  const char* name;
  float current, file, llf, want;
};
class FactorTable : public ::testing::TestWithParam<FactorCase> {};

TEST_P(FactorTable, LampRatioTimesLightLoss) {
  const FactorCase& c = GetParam();
  EXPECT_FLOAT_EQ(gfnCalcFactor(c.current, c.file, c.llf), c.want);
}

INSTANTIATE_TEST_SUITE_P(Template, FactorTable,
                         ::testing::Values(FactorCase{"TypedLumens", 2000, 1000, 0.8f, 1.6f},
                                           FactorCase{"FileLumens", 0, 1000, 0.8f, 0.8f},
                                           FactorCase{"AbsolutePhotometry", -1, -1, 1, 1},
                                           FactorCase{"NoLightLossFactorIsOne", 500, 1000, 0, 0.5f},
                                           // a file without lamp lumens cannot be scaled
                                           FactorCase{"FileWithoutLampLumens", 2000, 0, 0.9f, 0.9f}),
                         [](const auto& info) { return std::string(info.param.name); });

double distance(double x, double y) { return std::sqrt(x * x + y * y); }

}  // namespace

TEST_F(TemplateTest, AConstantLuminaireFollowsTheInverseSquareCosineLaw) {
  struct Units {
    int input, output;
    float scale;
    double h;
  };
  for (const Units& u : {Units{0, 0, 10, 10}, Units{2, 1, 100, 4}}) {
    SCOPED_TRACE(u.input);
    TemplateSettings.InputUnits = u.input;
    TemplateSettings.OutputUnits = u.output;
    TemplateSettings.Scale = u.scale;
    TemplateSettings.LLF = 1;
    for (int k = 1; k <= 9; ++k) TemplateSettings.IsoOn[size_t(k)] = false;
    const float E = 2;
    TemplateSettings.IsoOn[4] = true;
    TemplateSettings.IsoVal[4] = E;
    const double I = 1000;
    PhotometricRecord r = constantWeb(I);
    place({at(0, 0, u.h)});
    gsbCalcTemplate(r);
    EXPECT_NEAR(MaxCalculatedValue, I / (u.h * u.h), 1e-3 * I / (u.h * u.h));
    const double radius = std::sqrt(std::pow(I * u.h / E, 2.0 / 3.0) - u.h * u.h);
    const double step = gfnTemplateGrid(u.input, u.scale, 0, 0, u.h).Step;
    ASSERT_GT(IsolineSegments.Count(), 8);
    for (int k = 1; k <= IsolineSegments.Count(); ++k)
      EXPECT_NEAR(distance(IsolineSegments(k).X1, IsolineSegments(k).Y1), radius, step);
    EXPECT_EQ(IsolineSegments(1).Color, TemplateSettings.IsoColor[4]);
  }
}

// A luminaire throws its light where its orientation points it, as its symbol is drawn: a beam at
// 45 degrees toward its front (C 0), 10 ft up, lights the ground about 10 ft from it along the
// azimuth orient (counter-clockwise from +x), and the 1 fc line rings that spot, not a spot a
// quarter turn beside it.
TEST_F(TemplateTest, TheBeamFallsWhereTheOrientationPointsTheFront) {
  TemplateSettings.InputUnits = 0;
  TemplateSettings.OutputUnits = 0;
  TemplateSettings.Scale = 10;
  TemplateSettings.LLF = 1;
  for (int k = 1; k <= 9; ++k) TemplateSettings.IsoOn[size_t(k)] = k == 1;
  TemplateSettings.IsoVal[1] = 1;
  PhotometricRecord r = WebByAngle(1, AngleSteps(0, 360, 5), AngleSteps(0, 180, 2.5f), [](float c, float g) {
    const double front = std::max(0.0, std::cos(c * 3.14159265358979 / 180));
    return g < 90 ? 20000 * std::pow(front, 8) * std::exp(-std::pow((g - 45) / 8, 2)) : 0.0;
  });
  r.Filename = "/t/front.ies";
  r.NumLamps = 1;
  r.LumensPerLamp = 1000;
  r.UnitsType = 1;
  r.BallastFactor = 1;
  r.Keywords.ReDim(0);
  for (const float orient : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(orient);
    place({at(0, 0, 10, orient)});
    gsbCalcTemplate(r);
    ASSERT_GT(IsolineSegments.Count(), 4);
    double x = 0, y = 0;
    for (int k = 1; k <= IsolineSegments.Count(); ++k) x += IsolineSegments(k).X1, y += IsolineSegments(k).Y1;
    x /= IsolineSegments.Count();
    y /= IsolineSegments.Count();
    // The ring's middle lies out along the orientation, not beside or behind the luminaire.
    const double along = x * std::cos(orient * 3.14159265358979 / 180) + y * std::sin(orient * 3.14159265358979 / 180);
    EXPECT_GT(along, 5);
    EXPECT_LT(std::fabs(x * std::sin(orient * 3.14159265358979 / 180) - y * std::cos(orient * 3.14159265358979 / 180)),
              0.2 * along);
  }
}

TEST_F(TemplateTest, TheCalculationFactorScalesEveryValue) {
  TemplateSettings.LLF = 0.8f;
  CurrentLumensPerLamp = 2000;
  PhotometricRecord r = constantWeb(1000, 1000);
  place({at(0, 0, 10), at(30, 0, 10)});
  gsbCalcTemplate(r);
  EXPECT_FLOAT_EQ(r.CandelaFactor, 1.6f);
  // The two luminaires 30 ft apart: at the first one's nadir 10 fc + 1000 x 10 / 1000^(3/2) fc.
  const double nadir = 10 + 1000 * 10 / std::pow(1000.0, 1.5);
  EXPECT_NEAR(MaxCalculatedValue, 1.6 * nadir, 0.01);
}

TEST_F(TemplateTest, TiltFactorsComeFromTheFilesTableOnlyForATiltAlone) {
  PhotometricRecord r = constantWeb(1000);
  r.TiltCount = 3;
  r.TiltAngles.ReDim(3);
  r.TiltFactors.ReDim(3);
  const float angles[3] = {0, 30, 60}, factors[3] = {1, 0.8f, 0.5f};
  for (int i = 1; i <= 3; ++i) {
    r.TiltAngles(i) = angles[i - 1];
    r.TiltFactors(i) = factors[i - 1];
  }
  place({at(0, 0, 10, 0, 30), at(5, 0, 10, 0, 15, 5), at(-5, 0, 10)});
  gsbCalcTemplate(r);
  EXPECT_NEAR(LuminaireList(1).TiltFactor, 0.8f, 1e-6);
  EXPECT_FLOAT_EQ(LuminaireList(2).TiltFactor, 1);  // a roll as well: not asked
  EXPECT_FLOAT_EQ(LuminaireList(3).TiltFactor, 1);
  r.TiltCount = 0;
  gsbCalcTemplate(r);
  EXPECT_FLOAT_EQ(LuminaireList(1).TiltFactor, 1);
}

TEST_F(TemplateTest, ResultsAreReplacedOrEmptiedByEveryCalculation) {
  PhotometricRecord r = constantWeb(1000);
  place({at(0, 0, 10)});
  TemplateSettings.TemplateDesc = true;
  TemplateDescText = "  Pole A ";
  gsbCalcTemplate(r);
  ASSERT_GT(IsolineLabels.Count(), 0);
  EXPECT_EQ(IsolineLabels(IsolineLabels.Count()).Text, "  Pole A ");
  EXPECT_DOUBLE_EQ(IsolineLabels(IsolineLabels.Count()).X, 0);

  TemplateDescText = "   ";
  gsbCalcTemplate(r);
  EXPECT_NE(IsolineLabels(IsolineLabels.Count()).Text, "   ");

  // No isoline on: a maximum, no segments, no labels (not even the description).
  TemplateDescText = "Pole A";
  for (int k = 1; k <= 9; ++k) TemplateSettings.IsoVal[size_t(k)] = 0;
  gsbCalcTemplate(r);
  EXPECT_GT(MaxCalculatedValue, 0);
  EXPECT_EQ(IsolineSegments.Count(), 0);
  EXPECT_EQ(IsolineLabels.Count(), 0);

  // No step fits (an empty list): nothing of the earlier template stays.
  gsbDefaultSettings(false, true, false);
  gsbCalcTemplate(r);
  ASSERT_GT(IsolineSegments.Count(), 0);
  LuminaireList.ReDim(0);
  TemplateSettings.Scale = 0;
  gsbCalcTemplate(r);
  EXPECT_EQ(IsolineSegments.Count(), 0);
  EXPECT_EQ(MaxCalculatedValue, 0);
  EXPECT_DOUBLE_EQ(gfnLowestMH(), 9999999);
}
