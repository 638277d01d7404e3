// The one maximum-candela scan with both tie rules: which of equal maxima gives the angles, what a
// web without a value above 0 takes, and the maximum below 90 degrees by the same rule.
#include <gtest/gtest.h>

#include "WebRecord.h"
#include "reportkit/MaxCandela.h"

using ReportSupport::MaxTie;

namespace {

struct TieCase {
  const char* name;
  MaxTie tie;
  double peak;  // the value at (h 2, v 1) and (h 3, v 3), every other point 0
  int horIndex, vertIndex, below90HorIndex;
  bool anglesTaken;
};

// Horizontal 0, 90, 180; vertical 0, 45, 90. Horizontal angles outer, so (2, 1) comes before (3, 3),
// and only (2, 1) lies below 90 degrees of the two.
PhotometricRecord tieWeb(double peak) {
  return WebByIndex(1, {0, 90, 180}, {0, 45, 90},
                    [peak](int h, int v) { return (h == 2 && v == 1) || (h == 3 && v == 3) ? peak : 0.0; });
}

class MaxCandelaTie : public ::testing::TestWithParam<TieCase> {};

TEST_P(MaxCandelaTie, TakesTheAnglesItsRuleGives) {
  const TieCase& c = GetParam();
  PhotometricRecord r = tieWeb(c.peak);
  r.MaxCandelaHorAngle = -1;
  r.MaxCandelaVertAngle = -1;
  const auto s = ReportSupport::gfnScanMaxCandela(r, c.tie);
  EXPECT_EQ(s.Max, c.peak);
  EXPECT_EQ(s.HorIndex, c.horIndex);
  EXPECT_EQ(s.VertIndex, c.vertIndex);
  EXPECT_EQ(s.MaxBelow90, c.peak);
  const float below90Hor = c.below90HorIndex ? r.HorAngles(c.below90HorIndex) : 0.0f;
  EXPECT_EQ(s.Below90HorAngle, below90Hor);

  ReportSupport::gsbFindMaxCandela(r, c.tie);
  EXPECT_EQ(r.MaxCandela, c.peak);
  // Where no value was taken the record keeps the angles it held.
  EXPECT_EQ(r.MaxCandelaHorAngle, c.anglesTaken ? r.HorAngles(c.horIndex) : -1.0f);
  EXPECT_EQ(r.MaxCandelaVertAngle, c.anglesTaken ? r.VertAngles(c.vertIndex) : -1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MaxCandelaTie,
    ::testing::Values(TieCase{"FirstOfTwoPeaks", MaxTie::First, 500, 2, 1, 2, true},
                      TieCase{"LastOfTwoPeaks", MaxTie::Last, 500, 3, 3, 2, true},
                      TieCase{"FirstOfZeros", MaxTie::First, 0, 0, 0, 0, false},
                      TieCase{"LastOfZeros", MaxTie::Last, 0, 3, 3, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
