// Roadway classification and utilisation, floodlight beam angles, NEMA types and lumens, on
// distributions built so that the answer is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "photocalc/PhotometricCalculator.h"
#include "runtime/RuntimeError.h"
#include "tests/photocalc/WebFixture.h"

using namespace photocalc;
using namespace webtest;

namespace {

class Road : public ::testing::Test {
 protected:
  void SetUp() override { PhotometricCalculator::ClearHeldState(); }
  PhotometricCalculator calc;

  // A type C web whose candela toward the ground point (x, y) of a luminaire one unit up is
  // f(x, y): x along the road (C 90), y toward the street (C 0). 1000 lamp lumens.
  static LoadPhotometryArgs Ground(const std::function<double(double, double)>& f, double upper = 0,
                                   const std::vector<double>& hor = Range(0, 360, 2.5),
                                   const std::vector<double>& vert = Range(0, 180, 0.5)) {
    auto a = Web(TypeC, hor, vert, [&](double c, double g) {
      if (g >= 90) return upper;
      const double r = std::tan(g * kRad);
      return f(r * std::sin(c * kRad), r * std::cos(c * kRad));
    });
    a.LumensPerLamp = 1000;
    return a;
  }
  static double Ramp(double t) { return std::clamp(0.5 + t / 0.2, 0.0, 1.0); }  // half at t = 0
  // Half-maximum trace at y = reach on the street side and -0.6 on the house side; the maximum at
  // |x| = peak along the road.
  static LoadPhotometryArgs Lateral(double reach, double peak = 3.0, const std::vector<double>& hor = Range(0, 360, 2.5),
                                    const std::vector<double>& vert = Range(0, 180, 0.5), double upper = 0) {
    return Ground(
        [=](double x, double y) {
          const double across = y >= 0 ? Ramp(reach - y) : Ramp(y + 0.6);
          const double along = 0.6 + 0.4 * std::exp(-std::pow((std::fabs(x) - peak) / 0.7, 2));
          return 1000 * across * along;
        },
        upper, hor, vert);
  }
};

TEST_F(Road, LateralTypeFollowsTheStreetSideReachOfTheHalfMaximumTrace) {
  struct Case { double reach; const char* type; } cases[] = {
      {0.9, "Type I"}, {1.1, "Type II"}, {1.65, "Type II"}, {1.85, "Type III"}, {2.65, "Type III"}, {2.85, "Type IV"}};
  for (const Case& c : cases) {
    Load(Lateral(c.reach));
    RoadwayClassification r = calc.ClassifyRoadway();
    EXPECT_EQ(r.LateralClass, c.type) << c.reach;
    EXPECT_NEAR(r.StreetSideReach, c.reach, 0.05) << c.reach;
    EXPECT_EQ(r.LongitudinalClass, "Medium") << c.reach;
  }
}

TEST_F(Road, LongitudinalClassFollowsWhereTheMaximumStrikes) {
  struct Case { double peak; const char* cls; } cases[] = {
      {0.5, "Short"}, {1.8, "Short"}, {2.6, "Medium"}, {3.5, "Medium"}, {4.0, "Long"}, {5.5, "Long"}};
  for (const Case& c : cases) {
    Load(Lateral(1.4, c.peak));
    RoadwayClassification r = calc.ClassifyRoadway();
    EXPECT_EQ(r.LongitudinalClass, c.cls) << c.peak;
    EXPECT_EQ(r.LateralClass, "Type II") << c.peak;
  }
}

TEST_F(Road, CircularAndSquareTracesAreTypesVAndVS) {
  Load(Ground([](double x, double y) { return 1000 * Ramp(1.5 - std::hypot(x, y)); }));
  EXPECT_EQ(calc.ClassifyRoadway().LateralClass, "Type V");
  Load(Ground([](double x, double y) { return 1000 * Ramp(1.5 - std::max(std::fabs(x), std::fabs(y))); }));
  EXPECT_EQ(calc.ClassifyRoadway().LateralClass, "Type VS");
  // A Lambertian downlight: half maximum at 60 degrees all round.
  Load(Web(TypeC, {0}, Range(0, 180, 5), [](double, double g) { return g <= 90 ? 1000 * std::cos(g * kRad) : 0.0; }));
  EXPECT_EQ(calc.ClassifyRoadway().LateralClass, "Type V");
}

// The trace's rays, every 5 degrees, lie on planes of the web (every 2.5 degrees) whose planes
// between them reach only 0.3 mounting heights: each ray reaches as far as its own plane, whose
// values it meets at once past the planes about it. Planes that all reach 1.5 make a circle; a
// star of planes reaching 1.5 and 1.0 in turn makes neither a circle nor a square.
TEST_F(Road, EachRayOfTheTraceReachesAsFarAsItsOwnPlane) {
  auto star = [&](double even, double odd) {
    auto a = Web(TypeC, Range(0, 360, 2.5), Range(0, 180, 0.5), [=](double c, double g) {
      if (g >= 90) return 0.0;
      const long k = std::lround(c / 2.5);
      const double reach = k % 2 != 0 ? 0.3 : k % 4 == 0 ? even : odd;
      return 1000 * Ramp(reach - std::tan(g * kRad));
    });
    a.LumensPerLamp = 1000;
    Load(a);
    return calc.ClassifyRoadway().LateralClass;
  };
  EXPECT_EQ(star(1.5, 1.5), "Type V");
  const std::string uneven = star(1.5, 1.0);
  EXPECT_NE(uneven, "Type V");
  EXPECT_NE(uneven, "Type VS");
}

// Light sent above the horizontal, brighter than any below it, reaches no ground point: the trace
// and the type are those of the same web without it. With vertical angles 10 degrees apart the
// lookups toward the far ground points, between 80 and 90 degrees, take in the light at 90 degrees,
// and the trace lies all round at the farthest point sought.
TEST_F(Road, LightAboveTheHorizontalLeavesTheTraceAsItIs) {
  Load(Lateral(0.9, 3.0, Range(0, 360, 2.5), Range(0, 180, 10), 5000));
  const RoadwayClassification coarse = calc.ClassifyRoadway();
  EXPECT_EQ(coarse.LateralClass, "Type V");
  EXPECT_FLOAT_EQ(coarse.StreetSideReach, 10);
  for (const double reach : {0.9, 1.65, 2.85}) {
    Load(Lateral(reach));
    const RoadwayClassification dark = calc.ClassifyRoadway();
    Load(Lateral(reach, 3.0, Range(0, 360, 2.5), Range(0, 180, 0.5), 5000));
    const RoadwayClassification r = calc.ClassifyRoadway();
    EXPECT_EQ(r.LateralClass, dark.LateralClass) << reach;
    EXPECT_EQ(r.StreetSideReach, dark.StreetSideReach) << reach;
    EXPECT_EQ(r.LongitudinalClass, dark.LongitudinalClass) << reach;
  }
}

TEST_F(Road, CutoffClassAndCandelaNearTheHorizon) {
  struct Case { double at80, at90; const char* cls; } cases[] = {
      {80, 0, "Full Cutoff"}, {80, 20, "Cutoff"}, {80, 30, "Semi-Cutoff"}, {150, 40, "Semi-Cutoff"},
      {250, 40, "Non-Cutoff"}, {80, 60, "Non-Cutoff"}};
  for (const Case& c : cases) {
    auto a = Web(TypeC, {0}, Range(0, 180, 5), [&](double, double g) { return g < 80 ? 1000.0 : g < 90 ? c.at80 : c.at90; });
    a.LumensPerLamp = 1000;  // candela per 1000 lamp lumens = candela
    Load(a);
    RoadwayClassification r = calc.ClassifyRoadway();
    EXPECT_EQ(r.CutoffClass, c.cls) << c.at80 << " " << c.at90;
    EXPECT_DOUBLE_EQ(r.MaxCd80To90, c.at80);
    EXPECT_DOUBLE_EQ(r.MaxCdAt90, c.at90);
  }
}

TEST_F(Road, UtilizationOfAnIsotropicSourceIsTwiceTheStripAngle) {
  auto a = Web(TypeC, {0}, Range(0, 180, 5), [](double, double) { return 100.0; });
  a.LumensPerLamp = 1000;
  Load(a);
  rt::Array1<float> ratios(20);
  float w = 0;
  for (int k = 1; k <= 20; ++k) ratios(k) = (w += 0.25f);
  RoadwayUtilization u = calc.CalcRoadwayUtilization(ratios);
  ASSERT_EQ(u.StreetSideCU.UBound(), 20);
  ASSERT_EQ(u.HouseSideCU.UBound(), 20);
  for (int k = 1; k <= 20; ++k) {
    const double expected = 2 * std::atan(ratios(k)) * 100 / 1000;
    EXPECT_NEAR(u.StreetSideCU(k), expected, 2e-3 * expected) << ratios(k);
    EXPECT_NEAR(u.HouseSideCU(k), expected, 2e-3 * expected) << ratios(k);
  }
  for (float lm : {u.StreetDownLumens, u.StreetUpLumens, u.HouseDownLumens, u.HouseUpLumens})
    EXPECT_NEAR(lm, 100 * kPi, 0.5);
  RoadwayClassification r = calc.ClassifyRoadway();
  EXPECT_NEAR(r.StreetSideLumens, 100 * kPi, 0.5);
  EXPECT_NEAR(r.HouseSideLumens, 100 * kPi, 0.5);
}

TEST_F(Road, StreetSideLightStaysOnTheStreetSide) {
  auto a = Web(TypeC, Range(0, 360, 1), Range(0, 90, 5),  // nothing above the horizontal
               [](double c, double g) { return g <= 90 && std::cos(c * kRad) > 0 ? 100.0 : 0.0; });
  a.LumensPerLamp = 1000;
  Load(a);
  rt::Array1<float> ratios(1);
  ratios(1) = 1.0f;
  RoadwayUtilization u = calc.CalcRoadwayUtilization(ratios);
  EXPECT_NEAR(u.StreetDownLumens, 100 * kPi, 0.02 * 100 * kPi);
  EXPECT_LT(u.HouseDownLumens, 0.02 * 100 * kPi);
  EXPECT_EQ(u.StreetUpLumens + u.HouseUpLumens, 0.0f);
  EXPECT_NEAR(u.StreetSideCU(1), 2 * (kPi / 4) * 100 / 1000, 0.01 * 0.157);
  EXPECT_NEAR(u.StreetDownLumens + u.HouseDownLumens, PhotometricCalculator::HeldLuminaireLumens(),
              0.005 * PhotometricCalculator::HeldLuminaireLumens());
}

// The street side is the half about C 0, the house side the half about C 180, the road runs along
// the 90-270 plane. I = 1000 (1 + 0.8 cos C) cos gamma below the horizontal, laid out as a 0-180
// file (symmetric about the 0-180 plane, as most roadway files are): each half carries
// 1000 * 1/2 * integral of (1 + 0.8 cos C) over its 180 degrees, 500 (pi + 1.6) on the street side
// and 500 (pi - 1.6) on the house side; the LCS front zones hold the street half, FL
// 1000 (pi + 1.6) sin^2(30) / 2. The same light turned a quarter (toward C 90) lights both sides
// alike, 500 pi each.
TEST_F(Road, LightTowardC0LightsTheStreetSideAndTheLcsFront) {
  struct Case {
    const char* name;
    std::vector<double> hor;
    double (*across)(double c);
    double street, house, fl;
  } cases[] = {
      {"toward C 0", Range(0, 180, 5), [](double c) { return 1 + 0.8 * std::cos(c * kRad); }, 500 * (kPi + 1.6),
       500 * (kPi - 1.6), 1000 * (kPi + 1.6) * 0.125},
      {"toward C 90", Range(0, 360, 5), [](double c) { return 1 + 0.8 * std::sin(c * kRad); }, 500 * kPi, 500 * kPi,
       1000 * kPi * 0.125},
  };
  rt::Array1<float> ratios(1);
  ratios(1) = 1.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = Web(TypeC, c.hor, Range(0, 180, 2.5),
                 [&](double h, double g) { return g <= 90 ? 1000 * c.across(h) * std::cos(g * kRad) : 0.0; });
    a.LumensPerLamp = 1000;
    Load(a);
    const RoadwayUtilization u = calc.CalcRoadwayUtilization(ratios);
    EXPECT_NEAR(u.StreetDownLumens, c.street, 0.005 * c.street);
    EXPECT_NEAR(u.HouseDownLumens, c.house, 0.005 * c.street);
    const RoadwayClassification r = calc.ClassifyRoadway();
    EXPECT_NEAR(r.StreetSideLumens, c.street, 0.005 * c.street);
    EXPECT_NEAR(r.HouseSideLumens, c.house, 0.005 * c.street);
    const LcsZones z = calc.CalcLcsZoneLumens();
    EXPECT_NEAR(z.FL + z.FM + z.FH + z.FVH, c.street, 0.005 * c.street);
    EXPECT_NEAR(z.BL + z.BM + z.BH + z.BVH, c.house, 0.005 * c.street);
    EXPECT_NEAR(z.FL, c.fl, 0.005 * c.fl);
  }
}

// A beam at 70 degrees from the nadir strikes the road tan 70 = 2.75 mounting heights away: across
// the road when it is aimed at the street (C 0), so at no distance along the road ("Short"), and
// 2.75 along the road ("Medium") when the same beam is turned toward C 90.
TEST_F(Road, WhereTheBeamStrikesAlongTheRoadFollowsItsTurn) {
  struct Case { double aim; const char* cls; } cases[] = {{0, "Short"}, {90, "Medium"}, {270, "Medium"}, {180, "Short"}};
  for (const Case& c : cases) {
    auto a = Web(TypeC, Range(0, 360, 2.5), Range(0, 180, 1), [&](double h, double g) {
      const double off = std::remainder(h - c.aim, 360.0);
      return g < 90 ? 1000 * std::exp(-std::pow((g - 70) / 8, 2)) * (0.2 + std::exp(-std::pow(off / 25, 2))) : 0.0;
    });
    a.LumensPerLamp = 1000;
    Load(a);
    EXPECT_EQ(calc.ClassifyRoadway().LongitudinalClass, c.cls) << c.aim;
  }
}

// What the roadway keeps of its fixed wedges (their angles, and their places among a web's angles)
// serves only webs of those angles: webs of other angles (as many of them, or more or fewer), more
// of them than are kept and taken in turn, give their own figures each time round. The first
// calculation of a process keeps nothing, so round two also holds kept figures against fresh ones.
TEST_F(Road, WebsOfOtherAnglesTakenInTurnGiveTheirOwnFiguresEachTime) {
  struct Case {
    double reach;
    std::vector<double> hor, vert;
  } cases[] = {{1.5, Range(0, 360, 2.5), Range(0, 180, 0.5)},
               {2.2, Range(0, 360, 2.5), Range(0, 90, 0.25)},  // as many angles as the first, other ones
               {3.0, Range(0, 360, 5), Range(0, 180, 0.5)},
               {1.2, Range(0, 360, 2.5), Range(0, 120, 1.0 / 3)}};
  rt::Array1<float> ratios(2);
  ratios(1) = 1.0f;
  ratios(2) = 2.5f;
  struct Figures {
    float reach, streetCu, houseCu, down;
  };
  std::vector<Figures> first;
  for (int round = 0; round < 2; ++round)
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const Case& c = cases[k];
      SCOPED_TRACE(testing::Message() << "round " << round << ", reach " << c.reach);
      Load(Lateral(c.reach, 3.0, c.hor, c.vert));
      const RoadwayClassification r = calc.ClassifyRoadway();
      const RoadwayUtilization u = calc.CalcRoadwayUtilization(ratios);
      const Figures f{r.StreetSideReach, u.StreetSideCU(2), u.HouseSideCU(2), u.StreetDownLumens + u.HouseDownLumens};
      EXPECT_NEAR(f.reach, c.reach, 0.05);
      const double lumens = PhotometricCalculator::HeldLuminaireLumens();
      EXPECT_NEAR(f.down, lumens, 0.005 * lumens);  // nothing above the horizontal
      if (round == 0) {
        first.push_back(f);
        continue;
      }
      EXPECT_EQ(f.reach, first[k].reach);
      EXPECT_EQ(f.streetCu, first[k].streetCu);
      EXPECT_EQ(f.houseCu, first[k].houseCu);
      EXPECT_EQ(f.down, first[k].down);
    }
}

TEST_F(Road, RoadwayOperationsFailWithoutPhotometry) {
  EXPECT_THROW(calc.ClassifyRoadway(), rt::RuntimeError);
  EXPECT_THROW(calc.CalcRoadwayUtilization(rt::Array1<float>(20)), rt::RuntimeError);
  EXPECT_THROW(calc.ClassifyFloodlight(), rt::RuntimeError);
  EXPECT_THROW(calc.CalcLumenGrid(), rt::RuntimeError);
}

// Floodlights: a type B beam 1000 * 2^-((h/a)^2) * 2^-(((v - aim)/b)^2) has the beam angles 2a
// and 2b and the field angles 2a and 2b times sqrt(log2 10).
class Flood : public Road {
 protected:
  static LoadPhotometryArgs Beam(double a, double b, double aim = 0) {
    return Web(TypeB, Range(-90, 90, 1), Range(-90, 90, 1), [=](double h, double v) {
      return 1000 * std::exp2(-std::pow(h / a, 2)) * std::exp2(-std::pow((v - aim) / b, 2));
    });
  }
  static constexpr double kField = 1.8226346;  // sqrt(log2 10)
};

TEST_F(Flood, BeamAndFieldAnglesAndNemaTypes) {
  struct Case { double fieldH, fieldV; const char* nemaH; const char* nemaV; } cases[] = {
      {14, 24, "1", "2"}, {38, 58, "3", "4"}, {85, 115, "5", "6"}, {150, 38, "7", "3"}};
  for (const Case& c : cases) {
    const double a = c.fieldH / 2 / kField, b = c.fieldV / 2 / kField;
    Load(Beam(a, b));
    FloodlightClassification f = calc.ClassifyFloodlight();
    EXPECT_NEAR(f.HorBeamAngle, 2 * a, 0.2) << c.fieldH;
    EXPECT_NEAR(f.VertBeamAngle, 2 * b, 0.2) << c.fieldV;
    EXPECT_NEAR(f.HorFieldAngle, c.fieldH, 0.3);
    EXPECT_NEAR(f.VertFieldAngle, c.fieldV, 0.3);
    EXPECT_EQ(f.NemaTypeH, c.nemaH) << c.fieldH;
    EXPECT_EQ(f.NemaTypeV, c.nemaV) << c.fieldV;
  }
  // Aimed 10 degrees up: the same angles about the new axis.
  Load(Beam(10, 6, 10));
  FloodlightClassification f = calc.ClassifyFloodlight();
  EXPECT_NEAR(f.HorBeamAngle, 20, 0.2);
  EXPECT_NEAR(f.VertBeamAngle, 12, 0.2);
  // No light: no beam.
  Load(Web(TypeB, Range(-90, 90, 10), Range(-90, 90, 10), [](double, double) { return 0.0; }));
  f = calc.ClassifyFloodlight();
  EXPECT_EQ(f.NemaTypeH, "");
  EXPECT_EQ(f.HorBeamAngle, 0.0f);
}

// Beams whose largest candela lies off the web's middle, built of triangles with their corners on
// the 5-degree angles, so that the candela between two angles is exact and every crossing follows by
// hand: tri(x; c, w) = max(0, 1 - |x - c| / w) reaches a fraction p at c +- (1 - p) w.
TEST_F(Flood, SpreadsAndAxisAboutTheLargestCandela) {
  auto tri = [](double x, double c, double w) { return std::max(0.0, 1 - std::fabs(x - c) / w); };
  struct Case {
    const char* name;
    std::function<double(double, double)> cd;
    double beamH, beamV, fieldH, fieldV;
    const char *nemaH, *nemaV;
    double axisH, axisV, maximum;
  } cases[] = {
      // Aimed at H -35, V 45: spreads 2 x 20 and 2 x 10 at half, 2 x 36 and 2 x 18 at a tenth.
      {"off-axis maximum", [&](double h, double v) { return 1000 * tri(h, -35, 40) * tri(v, 45, 20); },
       40, 20, 72, 36, "5", "3", -35, 45, 1000},
      // Twin peaks, 4560 cd at H 0 and 5287 cd at H 20, never below half the larger between them:
      // the levels are 2643.5 and 528.7, the left edges where the 4560 peak falls to them,
      // 30 (1 - 2643.5 / 4560) and 30 (1 - 528.7 / 4560) left of H 0.
      {"twin peaks",
       [&](double h, double v) { return std::max(4560 * tri(h, 0, 30), 5287 * tri(h, 20, 30)) * tri(v, 0, 30); },
       15 + 20 + 30 * (1 - 2643.5 / 4560), 30, 27 + 20 + 30 * (1 - 528.7 / 4560), 54, "5", "4", 20, 0, 5287},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(Web(TypeB, Range(-90, 90, 5), Range(-90, 90, 5), c.cd));
    const FloodlightClassification f = calc.ClassifyFloodlight();
    EXPECT_NEAR(f.HorBeamAngle, c.beamH, 0.01);
    EXPECT_NEAR(f.VertBeamAngle, c.beamV, 0.01);
    EXPECT_NEAR(f.HorFieldAngle, c.fieldH, 0.01);
    EXPECT_NEAR(f.VertFieldAngle, c.fieldV, 0.01);
    EXPECT_EQ(f.NemaTypeH, c.nemaH);
    EXPECT_EQ(f.NemaTypeV, c.nemaV);
    EXPECT_EQ(f.MaxCandela, c.maximum);
    const LumenGridResult g = calc.CalcLumenGrid();
    EXPECT_EQ(g.BeamAxisHorIndex, int((c.axisH + 90) / 5) + 1);
    EXPECT_EQ(g.BeamAxisVertIndex, int((c.axisV + 90) / 5) + 1);
    EXPECT_EQ(g.ZoneHorIndex, 19);  // the zones still start at H 0
    // A zone is inside the field where its centre reaches a tenth of the maximum.
    const int i = int((c.axisH - 0) / 5), j = int((c.axisV + 90) / 5) + 1;
    if (i >= 1) {
      EXPECT_EQ(g.InsideField(i, j), 1);
    }
  }
  // The spread runs to the edge of the hemisphere where the light does not fall to the level.
  Load(Web(TypeB, Range(-90, 90, 5), Range(-90, 90, 5), [&](double h, double v) { return 1000 * tri(h, 60, 60) * tri(v, 0, 20); }));
  const FloodlightClassification f = calc.ClassifyFloodlight();
  EXPECT_NEAR(f.HorBeamAngle, 90 - 30, 0.01);
  EXPECT_NEAR(f.HorFieldAngle, 90 - 6, 0.01);
}

TEST_F(Flood, LumenGridLumensZonesAndAxis) {
  Load(Beam(5, 5));
  LumenGridResult g = calc.CalcLumenGrid();
  // Flux inside the half-maximum ellipse of the beam: pi a b (1 - 1/2) / ln 2.
  const double beam = 1000 * kPi * (5 * kRad) * (5 * kRad) * 0.5 / std::log(2.0);
  EXPECT_NEAR(g.BeamLumens, beam, 0.02 * beam);
  EXPECT_NEAR(g.FieldLumens, 1000 * kPi * (5 * kRad) * (5 * kRad) * 0.9 / std::log(2.0), 0.02 * beam);
  EXPECT_NEAR(g.LuminaireLumens, PhotometricCalculator::HeldLuminaireLumens(), 0.005 * g.LuminaireLumens);
  EXPECT_LT(g.BeamLumens, g.FieldLumens);
  EXPECT_LE(g.FieldLumens, g.LuminaireLumens);

  Load(Beam(10, 6, 10));
  g = calc.CalcLumenGrid();
  EXPECT_EQ(g.BeamAxisHorIndex, 91);   // H = 0
  EXPECT_EQ(g.BeamAxisVertIndex, 101); // V = 10
  ASSERT_EQ(g.ZoneLumens.UBound(1), 91);   // zones from the axis outward, and a totals row
  ASSERT_EQ(g.ZoneLumens.UBound(2), 181);  // vertical zones, and a totals column
  double sum = 0;
  for (int i = 1; i <= 91; ++i)
    for (int j = 1; j <= 181; ++j) sum += g.ZoneLumens(i, j);
  EXPECT_NEAR(sum, g.LuminaireLumens / 2, 0.005 * g.LuminaireLumens);  // one side of the beam
  for (int j = 0; j <= 181; ++j) EXPECT_EQ(g.ZoneLumens(91, j), 0.0f);
  for (int i = 0; i <= 91; ++i) EXPECT_EQ(g.ZoneLumens(i, 181), 0.0f);
  EXPECT_EQ(g.InsideField(1, 100), 1);  // beside the axis
  EXPECT_EQ(g.InsideField(60, 100), 0);
  EXPECT_EQ(g.InsideField(1, 30), 0);
}

// The same for the type C planes that a type B web is resampled into for its lumens: a band of
// 1000 cd about V = 0 on webs of other vertical angles, taken in turn, gives each web's own lumens
// (the band widened by one step, where the candela falls linearly to 0) each time round.
TEST_F(Flood, TypeBWebsOfOtherAnglesTakenInTurnGiveTheirOwnLumensEachTime) {
  const std::vector<double> sets[] = {Range(-90, 90, 2.5), Range(-45, 45, 1.25),  // as many angles
                                      Range(-90, 90, 5), Range(-60, 60, 2.5)};
  std::vector<double> first;
  for (int round = 0; round < 2; ++round)
    for (std::size_t k = 0; k < std::size(sets); ++k) {
      const std::vector<double>& vert = sets[k];
      SCOPED_TRACE(testing::Message() << "round " << round << ", set " << k);
      Load(Web(TypeB, Range(-90, 90, 5), vert, [](double, double v) { return std::fabs(v) <= 30 ? 1000.0 : 0.0; }));
      const double lumens = PhotometricCalculator::HeldLuminaireLumens();
      const double band = 2 * 1000 * (60 + (vert[1] - vert[0])) * kRad;
      EXPECT_NEAR(lumens, band, 0.01 * band);
      if (round == 0)
        first.push_back(lumens);
      else
        EXPECT_EQ(lumens, first[k]);
    }
}

TEST_F(Flood, StandardTypeBArrayAndTypeBLuminaireLumens) {
  // A type C downlight loaded with the standard type B request is held as type B -90..90 by 2.5.
  auto a = Web(TypeC, {0}, Range(0, 180, 5), [](double, double g) { return g <= 90 ? 1000 * std::cos(g * kRad) : 0.0; });
  a.ConvertStandardTypeB = -1;
  Load(a);
  PhotometricWebOut w = calc.GetPhotometricWeb();
  EXPECT_EQ(w.PhotometricType, TypeB);
  ASSERT_EQ(w.NumHorAngles, 73);
  ASSERT_EQ(w.NumVertAngles, 73);
  EXPECT_EQ(w.HorAngles(1), -90.0f);
  EXPECT_EQ(w.VertAngles(73), 90.0f);
  EXPECT_NEAR(w.Candela(37, 37), 1000, 1e-6);          // the nadir
  EXPECT_NEAR(w.Candela(37, 37 + 24), 500, 5);         // 60 degrees off the nadir
  // Lambertian: 1000 pi lumens, and the lumen grid gives the type B luminaire lumens.
  EXPECT_NEAR(calc.CalcLumenGrid().LuminaireLumens, 1000 * kPi, 0.005 * 1000 * kPi);
  EXPECT_NEAR(LuminaireLumens(TypeB), std::floor(calc.CalcLumenGrid().LuminaireLumens + 0.5f), 0.5);
}

// Type C beams 1000 * 2^-((g/a)^2) below the horizontal, converted to the standard type B array,
// on webs of four sets of angles: each file's lumens are those worked out with no other file of its
// angles before it (the three other sets in between), whichever file of its angles came last (one
// as wide, whose beam and field edges cross other cells, or a narrow one, split finer), and its
// field lumens 2 pi times the integral of I(g) sin g to the tenth-maximum angle.
TEST_F(Flood, TypeCFilesOfTheSameAnglesGiveTheLumensWorkedOutAfresh) {
  const struct Set {
    std::vector<double> hor, vert;
  } sets[] = {{Range(0, 360, 5), Range(0, 180, 2.5)},
              {Range(0, 360, 5), Range(0, 90, 2.5)},  // the same planes, other vertical angles
              {Range(0, 360, 10), Range(0, 180, 2.5)},
              {Range(0, 360, 5), Range(0, 180, 1)}};
  const double widths[] = {20, 35, 5};  // beam spreads 40, 70 and 10 degrees
  auto beam = [](double a, const Set& s) {
    auto w = Web(TypeC, s.hor, s.vert, [a](double, double g) { return g <= 90 ? 1000 * std::exp2(-std::pow(g / a, 2)) : 0.0; });
    w.ConvertStandardTypeB = -1;
    return w;
  };
  auto grid = [&](double a, const Set& s) {
    Load(beam(a, s));
    return calc.CalcLumenGrid();
  };
  auto expectSame = [](const LumenGridResult& x, const LumenGridResult& y) {
    EXPECT_EQ(x.BeamLumens, y.BeamLumens);
    EXPECT_EQ(x.FieldLumens, y.FieldLumens);
    EXPECT_EQ(x.LuminaireLumens, y.LuminaireLumens);
    ASSERT_EQ(x.ZoneLumens.UBound(1), y.ZoneLumens.UBound(1));
    ASSERT_EQ(x.ZoneLumens.UBound(2), y.ZoneLumens.UBound(2));
    for (int i = 1; i <= x.ZoneLumens.UBound(1); ++i)
      for (int j = 1; j <= x.ZoneLumens.UBound(2); ++j) {
        EXPECT_EQ(x.ZoneLumens(i, j), y.ZoneLumens(i, j)) << i << ", " << j;
        EXPECT_EQ(x.InsideField(i, j), y.InsideField(i, j)) << i << ", " << j;
      }
  };
  for (std::size_t k = 0; k < std::size(sets); ++k)
    for (std::size_t b = 0; b < std::size(widths); ++b) {
      SCOPED_TRACE(testing::Message() << "set " << k << ", width " << widths[b]);
      for (std::size_t other = 1; other < std::size(sets); ++other) grid(widths[0], sets[(k + other) % std::size(sets)]);
      const LumenGridResult fresh = grid(widths[b], sets[k]);
      // The candela between the web's vertical angles is linear, the field where it is a tenth of
      // the 1000 cd on the axis or more.
      const std::vector<double>& vert = sets[k].vert;
      const auto cd = [&](double g) {
        const std::size_t j = std::upper_bound(vert.begin(), vert.end(), g) - vert.begin() - 1;
        const double t = (g - vert[j]) / (vert[j + 1] - vert[j]);
        const auto at = [&](double x) { return 1000 * std::exp2(-std::pow(x / widths[b], 2)); };
        return at(vert[j]) * (1 - t) + at(vert[j + 1]) * t;
      };
      double field = 0;
      for (double g = 0.0005; g < 90; g += 0.001)
        if (cd(g) >= 100) field += cd(g) * std::sin(g * kRad) * 0.001 * kRad;
      EXPECT_NEAR(fresh.FieldLumens, 2 * kPi * field, 0.005 * 2 * kPi * field);
      EXPECT_LT(fresh.BeamLumens, fresh.FieldLumens);
      for (std::size_t before = 0; before < std::size(widths); ++before) {
        if (before == b) continue;
        SCOPED_TRACE(testing::Message() << "after width " << widths[before]);
        grid(widths[before], sets[k]);
        expectSame(grid(widths[b], sets[k]), fresh);
      }
    }
}

// A web converted on load and loaded again as the component gave it is still its file: the lumens
// and the maximum stay the whole file's (pi (D + U) lumens and U at the zenith for D |cos g| below
// and U |cos g| above), whatever lamps come with it. A file alike below the horizontal converts to
// the same standard type B web and is a file of its own; so is the converted web changed.
TEST_F(Flood, AConvertedWebLoadedAgainStaysItsFile) {
  constexpr double D = 1000, U = 3000;
  auto file = [](double up) {
    auto a = Web(TypeC, {0}, Range(0, 180, 1), [=](double, double g) { return (g <= 90 ? D : up) * std::fabs(std::cos(g * kRad)); });
    a.ConvertStandardTypeB = -1;
    return a;
  };
  // The second file follows the first's reload, while the web held is the one both convert to.
  LoadPhotometryArgs again = Web(TypeB, {}, {}, [](double, double) { return 0.0; });
  for (double up : {0.0, U}) {
    SCOPED_TRACE(up);
    Load(file(up));
    const PhotometricWebOut w = calc.GetPhotometricWeb();
    again.NumHorAngles = w.NumHorAngles, again.NumVertAngles = w.NumVertAngles;
    again.HorAngles = w.HorAngles, again.VertAngles = w.VertAngles, again.Candela = w.Candela;
    for (float total : {0.0f, -1.0f}) {
      again.TotalLumens = total;
      Load(again);
      EXPECT_NEAR(PhotometricCalculator::HeldLuminaireLumens(), kPi * (D + up), 2e-4 * kPi * (D + up));
      EXPECT_NEAR(calc.CalcZoneLumens(90, 180), kPi * up, 2e-4 * kPi * (D + up) + 1e-9);
      EXPECT_DOUBLE_EQ(PhotometricCalculator::HeldFileMaximum().Candela, up > D ? up : D);
    }
  }
  // Twice the candela: a new file, of the lower hemisphere only.
  for (int h = 1; h <= again.NumHorAngles; ++h)
    for (int v = 1; v <= again.NumVertAngles; ++v) again.Candela(h, v) *= 2;
  Load(again);
  EXPECT_NEAR(PhotometricCalculator::HeldLuminaireLumens(), 2 * kPi * D, 1e-3 * 2 * kPi * D);  // of the 2.5-degree web
  EXPECT_DOUBLE_EQ(PhotometricCalculator::HeldFileMaximum().Candela, 2 * D);
}

}  // namespace
