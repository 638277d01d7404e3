// The LCS figures' number rule: a zone's single counts with its seven digits, so that the value a
// user reads (120.45) rounds as read, the same in every program that prints it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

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
// Simpson's rule; k is chosen for BH = FH = 1709 lm. The rating is worked out here from the limits
// of IES TM-15-11 Addendum A, a zone's level being the first whose limit it does not pass: BH 1709
// lies above the glare limit 1000 and within 2500 of a luminaire that is no Type V, G3 (within the
// Type V limit 1800 it would be G1), and gives backlight B3; nothing goes up, U0. A front-back
// symmetric web is no Type V: the ordinary limits rate it, as the roadway report rates every file.
TEST(RoadwayRating, AFrontBackSymmetricTypeIVRatesByTheLimitsOfItsLateralClass) {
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
  const double k = 1709 / zone(60, 80);
  const double low = zone(0, 30) * k, medium = zone(30, 60) * k, high = zone(60, 80) * k, veryHigh = zone(80, 90) * k;
  // TM-15-11 Addendum A, levels 0 to 4 (5 beyond the last).
  auto level = [](double lumens, std::initializer_list<double> limits) {
    int n = 0;
    for (double limit : limits) {
      if (lumens <= limit) return n;
      ++n;
    }
    return n;
  };
  const int backlight = std::max({level(high, {110, 500, 1000, 2500, 5000}), level(medium, {220, 1000, 2500, 5000, 8500}),
                                  level(low, {110, 500, 1000, 2500, 5000})});
  const int glare = std::max({level(veryHigh, {10, 100, 225, 500, 750}), level(high, {660, 1800, 5000, 7500, 12000}),
                              level(high, {110, 500, 1000, 2500, 5000})});
  const std::string byHand = "B" + std::to_string(backlight) + "-U0-G" + std::to_string(glare);
  ASSERT_EQ(byHand, "B3-U0-G3");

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
  EXPECT_NEAR(z[6], 1709, 0.005 * 1709);
  EXPECT_NEAR(z[2], z[6], 1e-3 * 1709);
  EXPECT_NEAR(z[5], medium, 0.02 * medium);  // a tail the angles' steps lift a little
  EXPECT_NEAR(z[4], low, 0.02 * low + 0.05);
  EXPECT_LT(z[7], 10);  // BVH and FVH stay in G0
  EXPECT_EQ(f.Rating, byHand);
}

}  // namespace
