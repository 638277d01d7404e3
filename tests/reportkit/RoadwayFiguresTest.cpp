// The LCS figures' number rule: a zone's single counts with its seven digits, so that the value a
// user reads (120.45) rounds as read, the same in every program that prints it.
#include <gtest/gtest.h>

#include <cmath>

#include "ReportTestWebs.h"
#include "reportkit/MaxCandela.h"
#include "reportkit/RoadwayFigures.h"

namespace {

struct TextCase {
  const char* name;
  float value;
  const char* zone;    // as a zone's lumens
  const char* figure;  // as a share
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class LcsText : public testing::TestWithParam<TextCase> {};

TEST_P(LcsText, RoundsTheSevenDigitsHalfUp) {
  const TextCase& c = GetParam();
  EXPECT_EQ(Roadway::gfnZoneLumensText(c.value), c.zone);
  EXPECT_EQ(Roadway::gfnLcsText(c.value), c.figure);
}

// 120.45 and 0.35 are held a little below the half as singles: their seven digits decide.
INSTANTIATE_TEST_SUITE_P(Values, LcsText,
                         testing::Values(TextCase{"half_held_below", 120.45f, "120.5", "120.5"},
                                         TextCase{"small_half_held_below", 0.35f, "0.4", "0.4"},
                                         TextCase{"below_the_half", 120.44f, "120.4", "120.4"},
                                         TextCase{"light_that_rounds_to_0", 0.04f, "< 0.05", "0.0"},
                                         TextCase{"least_that_shows", 0.05f, "0.1", "0.1"},
                                         TextCase{"no_light", 0.0f, "0.0", "0.0"},
                                         TextCase{"whole", 1234.0f, "1234.0", "1234.0"}),
                         [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(LcsTotals, SumTheRoundedFiguresAndTellNAWithoutLampLumens) {
  Roadway::Figures f;
  f.PctLamp = {10.05f, 20.05f, 0.35f, 0, 0, 0, 0, 0, 0, 0};
  f.PctLampAvailable = true;
  // 10.1 + 20.1 + 0.4, not the 30.45 of the unrounded shares.
  EXPECT_EQ(Roadway::gfnPctLampTotalText(f), "30.6");
  EXPECT_EQ(Roadway::gfnPctLampText(f, 2), "0.4");
  f.PctLampAvailable = false;
  EXPECT_EQ(Roadway::gfnPctLampTotalText(f), "N.A.");
  EXPECT_EQ(Roadway::gfnPctLampText(f, 0), "N.A.");
}

// A Type IV luminaire that throws as much light to the back as to the front: I(C, gamma) =
// 1000 k (0.3 + 0.7 cos^2 C) exp(-((gamma - 68) / 5)^2), so every back zone equals its front zone.
// Separable, each half holds 0.65 pi of the planes' factor, so a zone between gamma 1 and 2 holds
// 1000 k 0.65 pi times the integral of exp(-((g - 68) / 5)^2) sin g over it, worked out here by
// Simpson's rule. k is chosen for BH = FH = 1500 lm: against the ordinary thresholds of the shipped
// table (BH 1000 < 1500 <= 2500) the glare is G3 and the backlight B3; against the Type V ones
// (BH 660 < 1500 <= 1800) the glare would be G1. A front-back symmetric web is no Type V: the
// ordinary table rates it, as the roadway report rates every file.
TEST(RoadwayRating, AFrontBackSymmetricTypeIVRatesAgainstTheOrdinaryTable) {
  constexpr double kPi = 3.14159265358979323846, kRad = kPi / 180;
  auto profile = [](double g) { return std::exp(-std::pow((g - 68) / 5, 2)); };
  auto zone = [&](double g1, double g2) {
    const int n = 2000;
    const double h = (g2 - g1) / n;
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
      const double g = g1 + i * h;
      sum += (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) * profile(g) * std::sin(g * kRad);
    }
    return sum * h / 3 * kRad * 1000 * 0.65 * kPi;
  };
  const double k = 1500 / zone(60, 80);
  PhotometricRecord r = ReportTestWeb(ReportTestSteps(0, 360, 2.5f), ReportTestSteps(0, 180, 0.5f),
                                      [&](double c, double g) {
                                        const double across = std::cos(c * kRad);
                                        return g < 90 ? 1000 * k * (0.3 + 0.7 * across * across) * profile(g) : 0.0;
                                      },
                                      40000, 300);
  LCSRating::LCSRatingTable table;
  LCSRating::gsbReadLCSRating(table, std::string(VELDRA_RESOURCES) + "/LCSRating.txt");
  Roadway::gsbFindRoadMaxCandela(r);
  const Roadway::Figures f = Roadway::gfnCalcRoadwayFigures(r, Roadway::gsbFindRoadMaxCandela, table);
  ASSERT_EQ(f.LateralClass, "Type IV");
  ASSERT_TRUE(f.LcsAvailable);
  const auto& z = f.ZoneLumens;  // FL FM FH FVH BL BM BH BVH UL UH
  EXPECT_NEAR(z[6], 1500, 0.005 * 1500);
  EXPECT_NEAR(z[2], z[6], 1e-3 * 1500);
  EXPECT_NEAR(z[5], zone(30, 60) * k, 0.02 * zone(30, 60) * k);  // a tail the angles' steps lift a little
  EXPECT_LT(z[7], 10);  // BVH and FVH stay in G0
  EXPECT_EQ(f.Rating, "B3-U0-G3");
}

}  // namespace
