// Web conversion: type B to C and back, new angle sets, and the luminaire turned by the adders.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "photocalc/PhotometricCalculator.h"
#include "tests/photocalc/WebFixture.h"

using namespace photocalc;
using namespace webtest;

namespace {

double SmoothB(double h, double v) {
  double c = std::cos(h * kRad) * std::cos(v * kRad);
  return 300 + 500 * c * c * (1 + 0.3 * std::sin(v * kRad)) + 100 * std::sin(h * kRad);
}

class Convert : public ::testing::Test {
 protected:
  void SetUp() override { PhotometricCalculator::ClearHeldState(); }
  PhotometricCalculator calc;
};

TEST_F(Convert, TypeBToCAndBackReturnsTheWebWithinInterpolationError) {
  auto b = Web(TypeB, Range(-90, 90, 5), Range(-90, 90, 5), SmoothB);
  calc.LoadPhotometry(b);
  double lumensB = PhotometricCalculator::HeldLuminaireLumens();
  calc.ConvertWeb({0, " 0, 360, 2.5", " 0, 90, 2.5"});
  PhotometricWebOut c = calc.GetPhotometricWeb();
  ASSERT_EQ(c.PhotometricType, TypeC);
  ASSERT_EQ(c.NumHorAngles, 145);
  ASSERT_EQ(c.NumVertAngles, 37);
  EXPECT_NEAR(PhotometricCalculator::HeldLuminaireLumens(), lumensB, lumensB * 5e-3);

  auto asC = Web(TypeC, {}, {}, nullptr);
  asC.NumHorAngles = c.NumHorAngles; asC.NumVertAngles = c.NumVertAngles;
  asC.HorAngles = c.HorAngles; asC.VertAngles = c.VertAngles; asC.Candela = c.Candela;
  calc.LoadPhotometry(asC);
  calc.ConvertWeb({1, "-90,90,5", "-90,90,5"});
  PhotometricWebOut back = calc.GetPhotometricWeb();
  ASSERT_EQ(back.PhotometricType, TypeB);
  ASSERT_EQ(back.NumHorAngles, b.NumHorAngles);
  ASSERT_EQ(back.NumVertAngles, b.NumVertAngles);
  double worst = 0;
  for (int h = 1; h <= back.NumHorAngles; ++h)
    for (int v = 1; v <= back.NumVertAngles; ++v)
      worst = std::max(worst, std::fabs(back.Candela(h, v) - b.Candela(h, v)));
  EXPECT_LT(worst, 0.01 * 930) << "largest difference in cd";  // 1 % of the maximum
}

TEST_F(Convert, LoadWithConvertFlagHoldsTheTypeCWeb) {
  auto b = Web(TypeB, Range(0, 90, 5), Range(-90, 90, 5), SmoothB);
  b.ConvertTypeB = -1;
  calc.LoadPhotometry(b);
  PhotometricWebOut c = calc.GetPhotometricWeb();
  EXPECT_EQ(c.PhotometricType, TypeC);
  // Planes every 2.5 degrees and 0 to 90 by 2.5, with the angles of the file's maximum added.
  auto index = [](const rt::Array1<float>& set, float angle) {
    for (int i = 1; i <= set.Count(); ++i)
      if (set(i) == angle) return i;
    return 0;
  };
  for (int k = 0; k <= 144; ++k) EXPECT_GT(index(c.HorAngles, 2.5f * k), 0) << 2.5 * k;
  for (int k = 0; k <= 36; ++k) EXPECT_GT(index(c.VertAngles, 2.5f * k), 0) << 2.5 * k;
  EXPECT_LE(c.NumHorAngles, 147);
  EXPECT_LE(c.NumVertAngles, 38);
  EXPECT_EQ(c.HorAngles(c.NumHorAngles), 360.0f);
  EXPECT_EQ(c.VertAngles(c.NumVertAngles), 90.0f);
  // Nadir of C is the B axis; C 90 at 30 degrees is H = +30 (the laterally symmetric B web).
  EXPECT_NEAR(c.Candela(1, 1), SmoothB(0, 0), 1e-6);
  EXPECT_NEAR(c.Candela(index(c.HorAngles, 90), index(c.VertAngles, 30)), SmoothB(30, 0), 1e-6);
  // The converted web keeps the file's largest value: the report prints the file's maximum.
  double fileMax = 0, convertedMax = 0;
  for (int h = 1; h <= b.NumHorAngles; ++h)
    for (int v = 1; v <= b.NumVertAngles; ++v) fileMax = std::max(fileMax, b.Candela(h, v));
  for (int h = 1; h <= c.NumHorAngles; ++h)
    for (int v = 1; v <= c.NumVertAngles; ++v) convertedMax = std::max(convertedMax, c.Candela(h, v));
  EXPECT_NEAR(convertedMax, fileMax, 1e-4);
  // A type C web ignores the flag.
  auto cweb = Web(TypeC, {0}, Range(0, 90, 10), [](double, double) { return 5.0; });
  cweb.ConvertTypeB = -1;
  calc.LoadPhotometry(cweb);
  EXPECT_EQ(calc.GetPhotometricWeb().NumHorAngles, 1);
}

TEST_F(Convert, AddersTurnTheLuminaire) {
  auto beam = [](double, double v) { return v >= 90 ? 0.0 : 1000 * std::pow(std::cos(v * kRad), 40); };
  auto peak = [&](double& cAt, double& gAt) {
    PhotometricWebOut w = calc.GetPhotometricWeb();
    double best = -1;
    for (int h = 1; h <= w.NumHorAngles; ++h)
      for (int v = 1; v <= w.NumVertAngles; ++v)
        if (w.Candela(h, v) > best) best = w.Candela(h, v), cAt = w.HorAngles(h), gAt = w.VertAngles(v);
    return best;
  };
  struct Case { const char* name; ConvertWebArgs args; double c, g; };
  const Case cases[] = {
      {"tilt swings the nadir toward the front, 0", {0, "0,355,5", "0,180,5", 0, 30, 0, 0}, 0, 30},
      {"roll swings the nadir toward 90", {0, "0,355,5", "0,180,5", 0, 0, 30, 0}, 90, 30},
      {"orient turns a tilted beam", {0, "0,355,5", "0,180,5", 90, 30, 0, 0}, 90, 30},
      {"orient turns a rolled beam", {0, "0,355,5", "0,180,5", 90, 0, 30, 0}, 180, 30},
      {"negative tilt toward 180", {0, "0,355,5", "0,180,5", 0, -45, 0, 0}, 180, 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calc.LoadPhotometry(Web(TypeC, {0}, Range(0, 180, 1), beam));
    calc.ConvertWeb(c.args);
    double cAt = -1, gAt = -1;
    EXPECT_NEAR(peak(cAt, gAt), 1000, 1.0);
    EXPECT_EQ(cAt, c.c);
    EXPECT_EQ(gAt, c.g);
  }
  // Spin turns the planes: what was at C 0 is now at C 90.
  calc.LoadPhotometry(Web(TypeC, Range(0, 360, 5), Range(0, 90, 5),
                          [](double h, double) { return 100 + 50 * std::cos(h * kRad); }));
  calc.ConvertWeb({0, "0,360,10", "0,90,10", 0, 0, 0, 90});
  PhotometricWebOut w = calc.GetPhotometricWeb();
  EXPECT_NEAR(w.Candela(10, 5), 150, 1e-6);  // C 90
  EXPECT_NEAR(w.Candela(28, 5), 50, 1e-6);   // C 270
}

// The share of the flux that target sets miss, against the solid angles and lumens worked out by
// hand: a cap from the nadir to g of a uniform sphere holds (1 - cos g) / 2 of its flux, and of a
// downlight I = cos g, sin^2 g of it.
TEST_F(Convert, FluxShareOutsideIsWhatTheTurnedSetsMiss) {
  const auto uniform = [](double, double) { return 100.0; };
  const auto downlight = [](double, double g) { return g < 90 ? 100 * std::cos(g * kRad) : 0.0; };
  struct Case {
    const char* name;
    std::function<double(double, double)> web;
    ConvertWebArgs args;
    double share, within;
  };
  const Case cases[] = {
      {"sets to the zenith miss nothing, however turned", uniform, {0, "0,360,5", "0,180,5", 10, 30, 20, 5}, 0, 0},
      {"a 60-degree cap of a sphere", uniform, {0, "0,360,5", "0,60,5"}, 0.75, 1e-9},
      {"the cap tilted holds as much", uniform, {0, "0,360,5", "0,60,5", 0, 30, 0, 0}, 0.75, 2e-4},
      {"a 45-degree cap of a downlight", downlight, {0, "0,360,5", "0,45,5"}, 0.5, 1e-9},
      {"a downlight and the upper hemisphere", downlight, {0, "0,360,5", "90,180,5"}, 1, 0},
      {"type B sets hold the lower hemisphere", downlight, {1, "-90,90,5", "-90,90,5"}, 0, 0},
      {"turned on its side, they hold half of it", downlight, {1, "-90,90,5", "-90,90,5", 0, 90, 0, 0}, 0.5, 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calc.LoadPhotometry(Web(TypeC, Range(0, 360, 15), Range(0, 180, 0.5), c.web));
    const double share = HeldFluxShareOutside(c.args);
    if (c.within == 0) EXPECT_EQ(share, c.share);
    else EXPECT_NEAR(share, c.share, c.within);
  }
}

TEST(AngleSet, RunsExpandAsTheyAreWritten) {
  EXPECT_EQ(ParseAngleSet(" 0, 360, 2.5").size(), 145u);
  EXPECT_EQ(ParseAngleSet(" 0, 0, 1"), std::vector<double>{0});
  EXPECT_EQ(ParseAngleSet(" 0, 20, 10, 25, 25, 1"), (std::vector<double>{0, 10, 20, 25}));
  EXPECT_EQ(ParseAngleSet("-90,-85, 5,-75,-55, 10"), (std::vector<double>{-90, -85, -75, -65, -55}));
  EXPECT_EQ(ParseAngleSet(" .5, 1.5, .5"), (std::vector<double>{0.5, 1, 1.5}));
}

TEST(AngleSet, ARunEndsAtItsOwnLastAngle) {
  // Seven equal steps of 180 written to thousandths fall 0.002 short of the zenith.
  const std::vector<double> seven = ParseAngleSet(" 0, 180, 25.714");
  ASSERT_EQ(seven.size(), 8u);
  EXPECT_NEAR(seven[6], 154.284, 1e-9);
  EXPECT_EQ(seven.back(), 180);
  // A last angle that no step reaches follows the run's own angles.
  EXPECT_EQ(ParseAngleSet(" 0, 10, 3"), (std::vector<double>{0, 3, 6, 9, 10}));
  EXPECT_EQ(ParseAngleSet(" 0, 10.001, 2.5").back(), 10.001);
  EXPECT_EQ(ParseAngleSet(" 0, 1, 5"), (std::vector<double>{0, 1}));
}

}  // namespace
