// The roadway calculation and the isolines on webs with closed-form answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "road/RoadFixture.h"
#include "tools/road/RoadReportTexts.h"

using namespace RoadReportMod;

namespace {

TEST_F(RoadTest, IsotropicWebGivesTheClosedForms) {
  show(isotropic());
  CalcRoadReport();
  EXPECT_NEAR(gDownwardEfficiency, 50, 0.1);
  EXPECT_NEAR(gLuminaireEfficiency, 100, 0.1);
  EXPECT_NEAR(gUpwardWasteRatio, 0.5, 0.002);
  ASSERT_TRUE(gLERAvailable);
  EXPECT_NEAR(gLER, 125.66, 0.2);  // shown as 126
  ASSERT_EQ(gWidthRatios.Count(), 20);
  EXPECT_FLOAT_EQ(gWidthRatios(1), 0.25f);
  EXPECT_FLOAT_EQ(gWidthRatios(20), 5.0f);
  for (int k = 1; k <= 20; ++k) {
    const double expected = std::atan(gWidthRatios(k)) / (2 * kPi);
    EXPECT_NEAR(gCUStreetSide(k), expected, 0.002) << gWidthRatios(k);
    EXPECT_NEAR(gCUHouseSide(k), expected, 0.002) << gWidthRatios(k);
  }
  ASSERT_EQ(gLCSAvailable, -1);
  const double I = 1000, d = kPi / 180;
  auto half = [&](double a, double b) { return kPi * I * (std::cos(a * d) - std::cos(b * d)); };
  const double expected[10] = {half(0, 30), half(30, 60), half(60, 80), half(80, 90), half(0, 30),
                               half(30, 60), half(60, 80), half(80, 90), 2 * half(90, 100), 2 * half(100, 180)};
  for (int k = 0; k < 10; ++k)
    EXPECT_NEAR(gLCSZoneLumens[size_t(k)], expected[k], expected[k] * 0.005) << LCSRating::ZoneNames[size_t(k)];
  EXPECT_EQ(gLCSRatingTitle + ": " + gLCSRating, "BUG Rating: B3-U5-G4");
  EXPECT_TRUE(gLCSPctLampAvailable);
  EXPECT_NEAR(gLCSPctLamp[9], expected[9] / 12566 * 100, 0.1);
}

TEST_F(RoadTest, ZeroLampLumensGiveUnavailableFiguresNotAnError) {
  show(web(steps(0, 360, 22.5f), steps(0, 180, 5), [](double, double) { return 1000.0; }, 0, 0));
  ASSERT_NO_THROW(CalcRoadReport());
  EXPECT_FALSE(gLampPctAvailable);
  EXPECT_FALSE(gEfficiencyAvailable);
  EXPECT_FALSE(gLCSPctLampAvailable);
  EXPECT_FALSE(gLERAvailable);
  EXPECT_TRUE(gULRAvailable);
  EXPECT_NEAR(gUpwardWasteRatio, 0.5, 0.002);
}

TEST_F(RoadTest, SkippedValuesOfTheLastFileAreCleared) {
  show(isotropic());
  CalcRoadReport();
  ASSERT_GT(gLER, 0);
  // Light at 90 degrees with the web ending there: no LCS values; no watts: no LER.
  show(web(steps(0, 360, 22.5f), steps(0, 90, 5), [](double, double) { return 500.0; }, 12566, 0));
  CalcRoadReport();
  EXPECT_EQ(gLCSAvailable, 0);
  EXPECT_EQ(gLCSZoneLumens[0], 0);
  EXPECT_EQ(gLCSPctLamp[9], 0);
  EXPECT_EQ(gLCSRating, "");
  EXPECT_FALSE(gLERAvailable);
  EXPECT_EQ(gLER, 0);
  // Ending at 90 with nothing there: the LCS values are computed.
  show(web(steps(0, 360, 22.5f), steps(0, 90, 5), [](double, double v) { return v < 90 ? 500.0 : 0.0; }));
  CalcRoadReport();
  EXPECT_EQ(gLCSAvailable, -1);
}

TEST_F(RoadTest, MaximaTakeTheLastInScanOrderAndDecimalsAreCapped) {
  PhotometricRecord r = web({0, 22.5f, 45}, {0, 45, 90}, [](double, double) { return 1.0; });
  r.Candela(1, 2) = 7;
  r.Candela(2, 1) = 7;  // ties: the later horizontal plane wins
  r.Candela(3, 3) = 9;  // the maximum at 90 is not below 90
  r.Candela(3, 2) = 12.3456;
  PhotometricRecord& w = show(r);
  EXPECT_EQ(w.MaxCandela, 12.3456);
  EXPECT_EQ(w.MaxCandelaHorAngle, 45);
  w.Candela(3, 2) = 1;
  gsbFindRoadMaxCandela(w);
  EXPECT_EQ(w.MaxCandela, 9);
  EXPECT_EQ(w.MaxCandelaVertAngle, 90);
  EXPECT_EQ(w.MaxCandelaBelow90, 7);
  EXPECT_EQ(w.MaxCandelaBelow90HorAngle, 22.5f);
  EXPECT_EQ(w.MaxCandelaBelow90VertAngle, 0);
  w.Candela(3, 2) = 12.3456;
  CalcRoadReport();
  EXPECT_EQ(gHorAngleDecimals, 1);
  EXPECT_EQ(gVertAngleDecimals, 0);
  EXPECT_EQ(gCandelaDecimals, 3);

  PhotometricRecord zero = show(web({0, 90}, {0, 90}, [](double, double) { return 0.0; }));
  EXPECT_EQ(zero.MaxCandela, 0);
  EXPECT_EQ(zero.MaxCandelaHorAngle, 90);
  EXPECT_EQ(zero.MaxCandelaVertAngle, 90);
}

TEST_F(RoadTest, TypeBIsConvertedOnceAndNoted) {
  PhotometricRecord r = web(steps(-90, 90, 10), steps(-90, 90, 10), [](double, double) { return 800.0; });
  r.PhotometricType = 2;
  PhotometricRecord& w = show(r);
  CalcRoadReport();
  EXPECT_EQ(gConvertedFromTypeB, -1);
  EXPECT_EQ(w.PhotometricType, 1);
  EXPECT_NEAR(w.MaxCandela, 800, 1);
  const int horCount = w.NumHorAngles;
  CalcRoadReport();
  EXPECT_EQ(gConvertTypeB, 0);
  EXPECT_EQ(w.NumHorAngles, horCount);
  EXPECT_EQ(gConvertedFromTypeB, -1);
}

// The 1 fc line of an isotropic 1000 cd source at 10 ft: E = I h / d^3 = 1 gives the circle of
// radius sqrt(21.544^2 - 10^2) = 19.08 ft.
TEST_F(RoadTest, IsolinesOfAnIsotropicSourceLieOnTheirCircle) {
  for (int n = 1; n <= 9; ++n) RoadReportSettings.SetBool("IsoOn" + std::to_string(n), n == 4);
  show(isotropic());
  CalcRoadReport();
  ASSERT_GT(gIsoSegments.Count(), 10);
  for (int i = 1; i <= gIsoSegments.Count(); ++i) {
    const IsolineSegment& s = gIsoSegments(i);
    EXPECT_NEAR(std::hypot(s.X1, s.Y1), 19.08, 0.5) << i;
    EXPECT_NEAR(std::hypot(s.X2, s.Y2), 19.08, 0.5) << i;
    EXPECT_EQ(s.Color, RoadReportSettings.Color("IsoColor4"));
  }
  // No row on: no iso trace, the half-maximum trace and the point still come.
  for (int n = 1; n <= 9; ++n) RoadReportSettings.SetBool("IsoOn" + std::to_string(n), false);
  show(web(steps(0, 360, 22.5f), steps(0, 180, 5),
           [](double, double v) { return v < 90 ? 1000.0 * std::cos(v * kPi / 180) : 0.0; }));
  CalcRoadReport();
  EXPECT_EQ(gIsoSegments.Count(), 0);
  EXPECT_EQ(gIsoLabels.Count(), 0);
  ASSERT_GT(gHalfMaxSegments.Count(), 10);
  for (int i = 1; i <= gHalfMaxSegments.Count(); ++i)
    EXPECT_NEAR(std::hypot(gHalfMaxSegments(i).X1, gHalfMaxSegments(i).Y1), std::tan(kPi / 3) * 10, 0.5) << i;
  EXPECT_NEAR(gMaxCdPoint.X, 0, 1e-9);
  EXPECT_EQ(gMaxCdPoint.Color, RoadReportSettings.Color("MaxCdPtColor"));
}

// One maximum on every line: of two equal peaks of 1000 cd at 70 degrees, at 5H and at 85H, the
// roadway tool keeps the last, 85H, and classes by it too. Along the road it strikes at
// sin 85 tan 70 = 2.737 MH, Medium (2.25 to 3.75); the 5H peak would strike at 0.239 MH, Short. A
// last maximum at 315H (equal to one at 45H, at 60 degrees) lies behind the road axis, on the half
// the plot does not show: the cross marks it at its distance along the road on the half shown,
// (sin 45 tan 60, -cos 45 tan 60) MH, on the grid.
TEST_F(RoadTest, TheLastOfEqualMaximaIsPrintedClassedAndMarked) {
  const double mh = RoadReportSettings.Num("MHBasis"), rad = kPi / 180;
  auto peaks = [&](double h1, double h2, double v0) {
    return web(steps(0, 360, 5), steps(0, 180, 2.5f), [=](double h, double v) {
      if (v >= 90) return 0.0;
      return (h == h1 || h == h2) && v == v0 ? 1000.0 : 200 * std::cos(v * rad);
    });
  };
  show(peaks(5, 85, 70));
  CalcRoadReport();
  const PhotometricRecord& r = gfnWorkingRecord();
  EXPECT_EQ(r.MaxCandelaBelow90HorAngle, 85);
  EXPECT_EQ(r.MaxCandelaBelow90VertAngle, 70);
  EXPECT_EQ(gfnMaxText(r.MaxCandelaBelow90, r.MaxCandelaBelow90HorAngle, r.MaxCandelaBelow90VertAngle), "1000 (85H, 70V)");
  EXPECT_EQ(gFigures.LongitudinalClass, "Medium");
  EXPECT_NEAR(gMaxCdPoint.X, std::sin(85 * rad) * std::tan(70 * rad) * mh, 1e-3 * mh);

  show(peaks(45, 315, 60));
  CalcRoadReport();
  EXPECT_EQ(gfnWorkingRecord().MaxCandelaBelow90HorAngle, 315);
  EXPECT_NEAR(gMaxCdPoint.X, std::sin(45 * rad) * std::tan(60 * rad) * mh, 1e-3 * mh);
  EXPECT_NEAR(gMaxCdPoint.Y, -std::cos(45 * rad) * std::tan(60 * rad) * mh, 1e-3 * mh);
}

// The road is drawn with the street at negative y, along x. A beam at 55 degrees from the nadir
// aimed at C 0 (the street) strikes the road at (0, -tan 55 MH); turned toward C 90 it strikes
// along the road at (tan 55 MH, 0). Its half-maximum trace is the lobe round that point, and the
// street side gets more light than the house side only when the beam is aimed at the street.
TEST_F(RoadTest, TheMaximumCandelaPointSitsInTheHalfMaximumLobeWhereTheBeamIsAimed) {
  const double mh = RoadReportSettings.Num("MHBasis"), reach = std::tan(55 * kPi / 180) * mh;
  struct Case { double aim, x, y; bool streetBrighter; } cases[] = {{0, 0, -reach, true}, {90, reach, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aim);
    show(web(steps(0, 360, 5), steps(0, 180, 2.5f), [&](double h, double v) {
      const double off = std::remainder(h - c.aim, 360.0);
      return v < 90 ? 1000 * std::exp(-std::pow((v - 55) / 12, 2)) * (0.3 + std::exp(-std::pow(off / 30, 2))) : 0.0;
    }));
    CalcRoadReport();
    EXPECT_NEAR(gMaxCdPoint.X, c.x, 0.01 * reach);
    EXPECT_NEAR(gMaxCdPoint.Y, c.y, 0.01 * reach);
    ASSERT_GT(gHalfMaxSegments.Count(), 4);
    double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
    for (int i = 1; i <= gHalfMaxSegments.Count(); ++i) {
      const IsolineSegment& s = gHalfMaxSegments(i);
      for (const double* p : {&s.X1, &s.X2}) lo[0] = std::min(lo[0], *p), hi[0] = std::max(hi[0], *p);
      for (const double* p : {&s.Y1, &s.Y2}) lo[1] = std::min(lo[1], *p), hi[1] = std::max(hi[1], *p);
    }
    // The lobe surrounds the point (cut by the grid's edge at x = 0 when the point lies on it; the
    // point's 360-degree plane puts it a hair beside that edge).
    EXPECT_LE(lo[0], gMaxCdPoint.X + 1e-3 * reach);
    EXPECT_GT(hi[0], gMaxCdPoint.X);
    EXPECT_LT(lo[1], gMaxCdPoint.Y);
    EXPECT_GT(hi[1], gMaxCdPoint.Y);
    if (c.streetBrighter) {
      EXPECT_LT(hi[1], 0);  // the whole lobe on the street side
      EXPECT_GT(gDownStreetLumens, 1.5 * gDownHouseLumens);
      EXPECT_GT(gLCSZoneLumens[1] + gLCSZoneLumens[2], 1.5 * (gLCSZoneLumens[5] + gLCSZoneLumens[6]));
    } else {
      EXPECT_NEAR(gDownStreetLumens, gDownHouseLumens, 0.002 * gDownStreetLumens);
      EXPECT_NEAR(gLCSZoneLumens[2], gLCSZoneLumens[6], 0.002 * gLCSZoneLumens[2]);
    }
  }
}

TEST_F(RoadTest, ABasisOfZeroIsComputedAsTen) {
  show(isotropic());
  CalcRoadReport();
  const int atTen = gIsoSegments.Count();
  RoadReportSettings.Set("MHBasis", 0);
  CalcRoadReport();
  EXPECT_EQ(gIsoSegments.Count(), atTen);
  EXPECT_GT(atTen, 0);
}

}  // namespace
