// The LCS figures' number rule: a zone's single counts with its seven digits, so that the value a
// user reads (120.45) rounds as read, the same in every program that prints it.
#include <gtest/gtest.h>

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

}  // namespace
