// Lumens, zones, CU, spacing, luminance, LCS zones and tilt of the calculation component on
// synthetic webs whose answers are known in closed form.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "photocalc/PhotometricCalculator.h"
#include "runtime/RuntimeError.h"
#include "tests/photocalc/WebFixture.h"

using namespace photocalc;
using namespace webtest;

namespace {

double Sum(const rt::Array1<float>& a) { return std::accumulate(a.begin(), a.end(), 0.0); }

double LcsTotal(const LcsZones& z) {
  return z.FL + z.FM + z.FH + z.FVH + z.BL + z.BM + z.BH + z.BVH + z.UL + z.UH;
}

class Calc : public ::testing::Test {
 protected:
  void SetUp() override { PhotometricCalculator::ClearHeldState(); }
  PhotometricCalculator calc;
};

// Every symmetry layout of LM-63 describes the same isotropic source of 100 cd: 400*pi lm.
struct Layout { const char* name; std::vector<double> hor; };

TEST_F(Calc, IsotropicSourceGivesFourPiTimesIntensityInEverySymmetryLayout) {
  const Layout layouts[] = {
      {"single plane", {0}},
      {"quadrant 0-90", Range(0, 90, 22.5)},
      {"bilateral 0-180", Range(0, 180, 45)},
      {"bilateral 90-270", Range(90, 270, 30)},
      {"full 0-360", Range(0, 360, 10)},
      {"irregular 0-350", Range(0, 350, 10)},
  };
  for (const auto& l : layouts) {
    SCOPED_TRACE(l.name);
    Load(Web(TypeC, l.hor, Range(0, 180, 5), [](double, double) { return 100.0; }));
    auto z = calc.CalcZonalLumens(0);
    EXPECT_NEAR(z.LuminaireLumens, 400 * kPi, 1e-3);
    EXPECT_NEAR(Sum(z.ZonalLumens), z.LuminaireLumens, 1e-3);
    // Zone 0-10 of a sphere: 2*pi*(1 - cos 10) sr.
    EXPECT_NEAR(z.ZonalLumens(1), 100 * 2 * kPi * (1 - std::cos(10 * kRad)), 1e-4);
    EXPECT_NEAR(LcsTotal(calc.CalcLcsZoneLumens()), 400 * kPi, 1e-2);
    EXPECT_EQ(z.CIEType, "General Diffuse");
  }
}

TEST_F(Calc, LambertianDownlightGivesPiTimesNadirIntensityAllBelowHorizontal) {
  // A 1-degree web: the linear interpolation of cos differs from cos by far less than 0.1 %.
  Load(Web(TypeC, {0}, Range(0, 90, 1), [](double, double v) { return 1000 * std::cos(v * kRad); }));
  auto z = calc.CalcZonalLumens(0);
  EXPECT_NEAR(z.LuminaireLumens, 1000 * kPi, 1000 * kPi * 1e-3);
  for (int k = 10; k <= 18; ++k) EXPECT_EQ(z.ZonalLumens(k), 0.0f) << "zone " << k;
  EXPECT_FLOAT_EQ(z.UpwardEfficiency, 0);
  EXPECT_NEAR(z.DownwardEfficiency, 1.0, 1e-6);  // absolute photometry: lamp lumens = luminaire lumens
  EXPECT_EQ(z.CIEType, "Direct");
  // Lambertian zone 0-30: pi*I0*sin^2(30).
  EXPECT_NEAR(calc.CalcZoneLumens(0, 30), 1000 * kPi * 0.25, 1.0);
  EXPECT_NEAR(calc.CalcZoneLumens(30, 0), calc.CalcZoneLumens(0, 30), 1e-3);
  EXPECT_NEAR(calc.CalcZoneLumens(0, 20), z.ZonalLumens(1) + z.ZonalLumens(2), 1e-2);
}

TEST_F(Calc, EfficiencyIsSharedOfLampLumensAndLampLumensFollowTheRecord) {
  auto a = Web(TypeC, {0}, Range(0, 180, 5), [](double, double v) { return v < 90 ? 100.0 : 50.0; });
  a.NumLamps = 2;
  a.LumensPerLamp = 1000;
  Load(a);
  auto z = calc.CalcZonalLumens(0);
  double down = Sum(z.ZonalLumens) - calc.CalcZoneLumens(90, 180);
  EXPECT_NEAR(z.DownwardEfficiency, down / 2000, 1e-5);
  EXPECT_NEAR(z.DownwardEfficiency + z.UpwardEfficiency, z.LuminaireLumens / 2000, 1e-5);
  // Absolute photometry with a known total: the total is the lamp lumens.
  a.LumensPerLamp = -1;
  a.TotalLumens = 4000;
  Load(a);
  auto z2 = calc.CalcZonalLumens(0);
  EXPECT_NEAR(z2.DownwardEfficiency + z2.UpwardEfficiency, z2.LuminaireLumens / 4000, 1e-5);
}

TEST_F(Calc, CandelaScaleMultipliesAndZeroMeansUnscaled) {
  auto a = Web(TypeC, {0}, Range(0, 180, 10), [](double, double) { return 10.0; });
  a.CandelaScale = 0;
  Load(a);
  EXPECT_NEAR(PhotometricCalculator::HeldLuminaireLumens(), 40 * kPi, 1e-4);
  a.CandelaScale = 2.5;
  Load(a);
  EXPECT_NEAR(calc.CalcZonalLumens(0).LuminaireLumens, 100 * kPi, 1e-3);
  // The web handed back is the one loaded, unscaled.
  EXPECT_DOUBLE_EQ(calc.GetPhotometricWeb().Candela(1, 3), 10.0);
}

TEST_F(Calc, CandelaLookupFollowsLm63Symmetry) {
  // Candela = the horizontal angle of the plane, so a lookup shows which plane it reads.
  auto planeValue = [](double h, double) { return h; };
  struct Case { const char* name; std::vector<double> hor; double query; double expected; };
  const Case cases[] = {
      {"quadrant mirrors 100 to 80", Range(0, 90, 10), 100, 80},
      {"quadrant mirrors 270 to 90", Range(0, 90, 10), 270, 90},
      {"quadrant mirrors 315 to 45", Range(0, 90, 15), 315, 45},
      {"bilateral 0-180 mirrors 200 to 160", Range(0, 180, 20), 200, 160},
      {"bilateral 90-270 mirrors 30 to 150", Range(90, 270, 30), 30, 150},
      {"bilateral 90-270 mirrors 300 to 240", Range(90, 270, 30), 300, 240},
      {"full interpolates between planes", Range(0, 360, 20), 50, 50},
      {"full reads 360 as written", Range(0, 360, 20), 360, 360},
      {"negative angle wraps", Range(0, 360, 20), -20, 340},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load(Web(TypeC, c.hor, Range(0, 90, 10), planeValue));
    EXPECT_NEAR(PhotometricCalculator::HeldIntensityC(c.query, 40), c.expected, 1e-9);
  }
  // A gap after the last plane interpolates toward the first one again: 0, 10 .. 350.
  Load(Web(TypeC, Range(0, 350, 10), {0, 90}, [](double h, double) { return h == 0 ? 0 : 350; }));
  EXPECT_NEAR(PhotometricCalculator::HeldIntensityC(355, 45), 175, 1e-9);
  // Cones: linear between vertical angles, nothing outside the measured range.
  Load(Web(TypeC, {0}, {0, 10, 90}, [](double, double v) { return v == 0 ? 100 : v == 10 ? 50 : 10; }));
  EXPECT_NEAR(PhotometricCalculator::HeldIntensityC(123, 5), 75, 1e-9);
  EXPECT_NEAR(PhotometricCalculator::HeldIntensityC(0, 50), 30, 1e-9);
  EXPECT_EQ(PhotometricCalculator::HeldIntensityC(0, 120), 0.0);
}

// Angle sets far from evenly spaced, and a repeated angle: the lookup reads the interval the
// angle lies in (at a repeated angle, the later of its two values).
TEST_F(Calc, CandelaLookupFindsTheIntervalInUnevenAngleSets) {
  const std::vector<double> uneven{0, 1, 2, 3, 50, 51, 90};
  Load(Web(TypeC, {0}, uneven, [](double, double v) { return v * v; }));
  struct Case { double gamma, expected; };
  for (const Case& c : {Case{0.5, 0.5}, Case{2.5, 6.5}, Case{50.5, 2550.5}, Case{70, 2601 + 19.0 / 39 * 5499},
                        Case{89.9, 2601 + 38.9 / 39 * 5499}}) {
    SCOPED_TRACE(c.gamma);
    EXPECT_NEAR(PhotometricCalculator::HeldIntensityC(0, c.gamma), c.expected, 1e-9);
  }
  Load(Web(TypeC, {0, 1, 2, 3, 50, 51, 360}, {0, 90}, [](double h, double) { return h * h; }));
  EXPECT_NEAR(PhotometricCalculator::HeldIntensityC(200, 45), 2601 + 149.0 / 309 * (129600 - 2601), 1e-6);
  EXPECT_NEAR(PhotometricCalculator::HeldIntensityC(2.25, 45), 5.25, 1e-9);

  LoadPhotometryArgs repeated = Web(TypeC, {0}, {0, 10, 10, 20}, [](double, double) { return 0.0; });
  const double cd[] = {0, 1, 5, 6};
  for (int v = 1; v <= 4; ++v) repeated.Candela(1, v) = cd[v - 1];
  Load(repeated);
  EXPECT_NEAR(PhotometricCalculator::HeldIntensityC(0, 9), 0.9, 1e-12);
  EXPECT_EQ(PhotometricCalculator::HeldIntensityC(0, 10), 5.0);
  EXPECT_NEAR(PhotometricCalculator::HeldIntensityC(0, 15), 5.5, 1e-12);
}

TEST_F(Calc, TypeBLookupAndLumensCoverTheFrontHemisphere) {
  // Laterally symmetric type B (H from 0): H and -H read the same plane.
  Load(Web(TypeB, Range(0, 90, 10), Range(-90, 90, 10), [](double h, double v) { return 100 + h + 0.5 * v; }));
  EXPECT_NEAR(PhotometricCalculator::HeldIntensityC(90, 30), 130, 1e-6);   // H = +30, V = 0
  EXPECT_NEAR(PhotometricCalculator::HeldIntensityC(270, 30), 130, 1e-6);  // H = -30
  EXPECT_NEAR(PhotometricCalculator::HeldIntensityC(0, 40), 120, 1e-6);    // V = +40
  EXPECT_NEAR(PhotometricCalculator::HeldIntensityC(180, 40), 80, 1e-6);   // V = -40
  EXPECT_EQ(PhotometricCalculator::HeldIntensityC(0, 135), 0.0);           // behind the luminaire
  // An isotropic type B web fills the lower hemisphere: 2*pi*I.
  Load(Web(TypeB, Range(-90, 90, 5), Range(-90, 90, 5), [](double, double) { return 100.0; }));
  EXPECT_NEAR(calc.CalcZonalLumens(0).LuminaireLumens, 200 * kPi, 200 * kPi * 1e-3);
}

TEST_F(Calc, HeldPhotometryIsSharedByFreshInstancesAndLuminaireLumensRound) {
  struct Case { double lumens; float expected; };
  for (Case c : {Case{812.49, 812}, Case{812.6, 813}, Case{0.0, 0}}) {
    SCOPED_TRACE(c.lumens);
    Load(Web(TypeC, {0}, Range(0, 180, 10), [&](double, double) { return c.lumens / (4 * kPi); }));
    EXPECT_EQ(LuminaireLumens(TypeC), c.expected);  // through an instance of its own
    EXPECT_EQ(LuminaireLumens(TypeA), c.expected);
    EXPECT_EQ(LuminaireLumens(TypeB), c.expected);
  }
}

TEST_F(Calc, OperationsFailWithoutPhotometryOrWithBadArguments) {
  EXPECT_THROW(calc.CalcZonalLumens(0), rt::RuntimeError);
  EXPECT_THROW(calc.GetPhotometricWeb(), rt::RuntimeError);
  EXPECT_THROW(calc.CalcZoneLumens(0, 90), rt::RuntimeError);
  EXPECT_THROW(LuminaireLumens(TypeC), rt::RuntimeError);
  auto a = Web(TypeC, {0}, Range(0, 90, 10), [](double, double) { return 1.0; });
  auto bad = a;
  bad.PhotometricType = 4;
  EXPECT_THROW(calc.LoadPhotometry(bad), rt::RuntimeError);
  bad = a;
  bad.NumVertAngles = 20;  // more angles than the arrays hold
  EXPECT_THROW(calc.LoadPhotometry(bad), rt::RuntimeError);
  bad = a;
  bad.VertAngles(3) = 5;
  EXPECT_THROW(calc.LoadPhotometry(bad), rt::RuntimeError);
  calc.LoadPhotometry(a);
  EXPECT_THROW(calc.ConvertWeb({2, "0,360,5", "0,90,5"}), rt::RuntimeError);
  EXPECT_THROW(calc.ConvertWeb({0, "0,360", "0,90,5"}), rt::RuntimeError);
  EXPECT_THROW(calc.ConvertWeb({0, "0,360,0", "0,90,5"}), rt::RuntimeError);
  EXPECT_THROW(calc.ConvertWeb({0, "0,x,5", "0,90,5"}), rt::RuntimeError);
  EXPECT_THROW(calc.CalcCoefficientOfUtilization({1, 1.2f, 0.5f, 0.2f, 0.5f, 0.5f, 0.1f}), rt::RuntimeError);
}

TEST_F(Calc, UnitsStartInFeetAndFootcandlesAndFollowSetUnits) {
  EXPECT_EQ(PhotometricCalculator::LengthUnits(), 0);
  EXPECT_EQ(PhotometricCalculator::IlluminanceUnits(), 0);
  calc.SetUnits(2, 1, 0);
  PhotometricCalculator other;
  EXPECT_EQ(other.LengthUnits(), 2);
  EXPECT_EQ(other.IlluminanceUnits(), 1);
}

// --- Zonal cavity method ------------------------------------------------------------------

TEST_F(Calc, DirectRatioUsesTheZonalMultipliers) {
  // All flux in the 40-50 zone: the direct ratio is that zone's multiplier exp(-0.136 RCR^1.16).
  Load(Web(TypeC, {0}, {0, 40, 40.0001, 49.9999, 50, 180},
           [](double, double v) { return v > 40 && v < 50 ? 100.0 : 0.0; }));
  for (float rcr : {0.0f, 1.0f, 5.0f, 10.0f}) {
    SCOPED_TRACE(rcr);
    EXPECT_NEAR(calc.CalcZonalLumens(rcr).DirectRatio, std::exp(-0.136 * std::pow(rcr, 1.16)), 1e-5);
  }
  // No downward flux: no direct ratio.
  Load(Web(TypeC, {0}, Range(90, 180, 10), [](double, double) { return 100.0; }));
  EXPECT_EQ(calc.CalcZonalLumens(3).DirectRatio, 0.0f);
}

struct CuCase {
  const char* name;
  CoefficientOfUtilizationArgs args;
  double expected;
};

// Ceiling-to-floor form factor of the zonal cavity method (IES LM-57).
double F(double rcr) { return 0.026 + 0.503 * std::exp(-0.270 * rcr) + 0.470 * std::exp(-0.119 * rcr); }

// The closed CU formula of the zonal cavity method (IES LM-57; IES Lighting Handbook, lighting
// calculations chapter), written out as published, for reflectances below 1 and RCR above 0.
double PublishedCu(double rcr, double pc, double pw, double pf, double dg, double down, double up) {
  const double f = F(rcr);
  const double c1 = (1 - pw) * (1 - f * f) * rcr / (2.5 * pw * (1 - f * f) + rcr * f * (1 - pw));
  const double c2 = (1 - pc) * (1 + f) / (1 + pc * f);
  const double c3 = (1 - pf) * (1 + f) / (1 + pf * f);
  const double c0 = c1 + c2 + c3;
  return 2.5 * pw * c1 * c3 * (1 - dg) * down / (rcr * (1 - pw) * (1 - pf) * c0) +
         pc * c2 * c3 * up / ((1 - pc) * (1 - pf) * c0) +
         (1 - pf * c3 * (c1 + c2) / ((1 - pf) * c0)) * dg * down / (1 - pf);
}

TEST_F(Calc, CoefficientOfUtilizationMatchesClosedFormsOfTheMethod) {
  const CuCase cases[] = {
      // RCR 0: ceiling and floor planes only, (down + rc up) / (1 - rc rf).
      {"RCR 0, 80/50/20", {0, 0.8f, 0.5f, 0.2f, 1, 0.7f, 0.1f}, (0.7 + 0.8 * 0.1) / (1 - 0.16)},
      {"RCR 0, 0/0/20", {0, 0, 0, 0.2f, 1, 0.6f, 0.3f}, 0.6},
      // A black room: only the direct share reaches the floor.
      {"black room", {4, 0, 0, 0, 0.55f, 0.8f, 0.2f}, 0.55 * 0.8},
      // Black planes, white walls: the walls pass everything on, half to each plane.
      {"white walls", {3, 0, 1, 0, 0.4f, 0.9f, 0.1f}, 0.9 * (1 + 0.4) / 2},
      // Black walls: ceiling and floor exchange through the form factor f.
      {"black walls", {5, 0.7f, 0, 0.7f, 0.6f, 0.5f, 0.3f},
       (0.6 * 0.5 + 0.7 * F(5) * 0.3) / (1 - 0.49 * F(5) * F(5))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(calc.CalcCoefficientOfUtilization(c.args), c.expected, 1e-5);
  }
}

// The interior report's reflectance columns, over RCR 1 to 10, for a direct, a mostly direct, a
// diffuse and a wholly indirect luminaire: the component agrees with the published closed form.
// An indirect luminaire in a deep room (RCR 10, 80/10/20) is where a wrong form factor shows most.
TEST_F(Calc, CoefficientOfUtilizationAgreesWithThePublishedClosedForm) {
  struct Split { const char* name; double dg, down, up; };
  const Split splits[] = {{"direct", 0.85, 0.8, 0}, {"semi-direct", 0.55, 0.65, 0.15},
                          {"diffuse", 0.4, 0.45, 0.4}, {"indirect", 0, 0, 0.85}};
  const float columns[][2] = {{0.8f, 0.7f}, {0.8f, 0.5f}, {0.8f, 0.3f}, {0.8f, 0.1f}, {0.7f, 0.7f},
                              {0.7f, 0.5f}, {0.7f, 0.3f}, {0.7f, 0.1f}, {0.5f, 0.5f}, {0.5f, 0.3f},
                              {0.5f, 0.1f}, {0.3f, 0.5f}, {0.3f, 0.3f}, {0.3f, 0.1f}, {0.1f, 0.5f},
                              {0.1f, 0.3f}, {0.1f, 0.1f}, {0.0f, 0.0f}};
  for (const auto& s : splits)
    for (int rcr = 1; rcr <= 10; ++rcr)
      for (const auto& c : columns) {
        SCOPED_TRACE(std::string(s.name) + " RCR " + std::to_string(rcr) + " " + std::to_string(c[0]) + "/" +
                     std::to_string(c[1]) + "/0.2");
        float cu = calc.CalcCoefficientOfUtilization({float(rcr), c[0], c[1], 0.2f, float(s.dg), float(s.down),
                                                      float(s.up)});
        EXPECT_NEAR(cu, PublishedCu(rcr, c[0], c[1], 0.2f, float(s.dg), float(s.down), float(s.up)), 1e-5);
      }
}

// Published coefficients of utilisation of typical luminaires: IES Lighting Handbook, 5th edition,
// figure 9-12, as transcribed with each luminaire's per cent of lamp lumens up and down in
// https://github.com/bajabaq/ies (data/coef_util.csv, data/luminaire_info.csv); effective floor
// cavity reflectance 0.20, RCR 0 to 10. The table does not give the zonal lumens, so the direct
// ratio at each RCR is read off one reference column (the CU is linear in it): for the pendant
// luminaire the black room, where CU = D phi_d. Every other column must then follow from the flux
// balance within 0.01.
TEST_F(Calc, CoefficientOfUtilizationReproducesPublishedTablesOfTypicalLuminaires) {
  struct Column { int ceiling, wall; double cu[11]; };
  struct Luminaire {
    const char* name;
    double down, up;
    bool fromRcr0;  // whether the RCR 0 row is compared as well
    std::vector<Column> columns;  // the first is the reference column
  };
  const Luminaire luminaires[] = {
      {"1, pendant", 0.45, 0.355, true,
       {{0, 0, {.44, .31, .23, .18, .15, .12, .10, .09, .07, .06, .05}},
        {80, 50, {.87, .71, .61, .52, .46, .40, .36, .32, .29, .26, .23}},
        {80, 30, {.87, .67, .54, .45, .38, .33, .28, .25, .22, .19, .17}},
        {80, 10, {.87, .63, .49, .39, .33, .27, .23, .20, .17, .15, .13}},
        {70, 50, {.81, .66, .56, .48, .42, .37, .33, .29, .27, .24, .22}},
        {70, 30, {.81, .62, .50, .42, .36, .30, .26, .23, .20, .18, .16}},
        {70, 10, {.81, .59, .45, .37, .30, .25, .21, .18, .16, .14, .12}},
        {50, 50, {.69, .56, .47, .41, .36, .32, .28, .25, .23, .20, .19}},
        {50, 30, {.69, .53, .43, .36, .30, .26, .23, .20, .17, .15, .14}},
        {30, 50, {.59, .47, .39, .34, .30, .26, .23, .21, .19, .17, .16}},
        {30, 30, {.59, .45, .36, .30, .26, .22, .19, .16, .15, .13, .12}},
        {10, 50, {.49, .39, .32, .27, .24, .21, .19, .17, .15, .14, .13}},
        {10, 30, {.49, .37, .29, .24, .21, .18, .15, .13, .12, .11, .09}}}},
      // At RCR 0 the table gives 1.18 and 0.70 for ceiling 80 and 70 where the flux balance with
      // the stated 100 and 60.5 per cent gives 1.19 and 0.71; those rows are left out.
      {"5, recessed", 1.0, 0.0, false,
       {{80, 50, {1.18, 1.09, 1.01, .93, .87, .80, .74, .69, .64, .59, .55}},
        {80, 30, {1.18, 1.07, .97, .88, .81, .74, .68, .62, .57, .52, .49}},
        {70, 50, {1.16, 1.07, .99, .92, .85, .79, .73, .68, .63, .59, .55}},
        {70, 30, {1.16, 1.05, .95, .87, .80, .73, .67, .62, .57, .52, .48}},
        {50, 50, {1.11, 1.03, .96, .89, .83, .77, .72, .67, .62, .58, .54}},
        {50, 30, {1.11, 1.01, .93, .85, .78, .72, .66, .61, .56, .52, .48}}}},
      {"38, four-lamp fluorescent, dropped white diffuser", 0.605, 0.01, false,
       {{70, 50, {.70, .62, .55, .49, .43, .38, .34, .31, .28, .25, .23}},
        {70, 30, {.70, .60, .51, .44, .38, .33, .29, .26, .23, .20, .18}},
        {70, 10, {.70, .58, .48, .41, .35, .29, .25, .22, .19, .17, .15}},
        {50, 50, {.67, .60, .52, .47, .42, .37, .33, .30, .27, .24, .22}},
        {50, 30, {.67, .58, .49, .43, .37, .32, .29, .25, .22, .20, .18}},
        {50, 10, {.67, .56, .47, .40, .34, .29, .25, .22, .19, .17, .15}}}},
  };
  for (const Luminaire& l : luminaires)
    for (int rcr = l.fromRcr0 ? 0 : 1; rcr <= 10; ++rcr) {
      auto cu = [&](const Column& c, double dg) {
        return double(calc.CalcCoefficientOfUtilization({float(rcr), c.ceiling / 100.0f, c.wall / 100.0f, 0.2f,
                                                         float(dg), float(l.down), float(l.up)}));
      };
      const Column& ref = l.columns[0];
      const double dg = rcr == 0 ? 1.0 : (ref.cu[rcr] - cu(ref, 0)) / (cu(ref, 1) - cu(ref, 0));
      for (std::size_t k = 1; k < l.columns.size(); ++k) {
        const Column& c = l.columns[k];
        SCOPED_TRACE(std::string(l.name) + ", RCR " + std::to_string(rcr) + ", " + std::to_string(c.ceiling) + "/" +
                     std::to_string(c.wall) + "/20, direct ratio " + std::to_string(dg));
        EXPECT_NEAR(cu(c, dg), c.cu[rcr], 0.01);
      }
    }
}

// The published table of effective cavity reflectances (IES Lighting Handbook, "Percent effective
// ceiling or floor cavity reflectance for various reflectance combinations", as reproduced at
// https://www.scribd.com/document/390396268/Zonal-Cavity-ratio, Table A), worked out through the
// same flux transfer: a cavity of cavity ratio CR with base and wall reflectances is a room whose
// floor plane is the cavity's opening (black: what reaches it leaves the cavity), lit through the
// opening by a diffuse flux of which f reaches the base directly and 1 - f the walls. The flux
// that comes back out is the effective reflectance.
TEST_F(Calc, CavityFluxTransferReproducesThePublishedEffectiveReflectances) {
  struct Column { int base, wall; };
  const Column columns[21] = {{90, 90}, {90, 70}, {90, 50}, {90, 30}, {80, 80}, {80, 70}, {80, 50},
                              {80, 30}, {70, 70}, {70, 50}, {70, 30}, {50, 70}, {50, 50}, {50, 30},
                              {30, 70}, {30, 50}, {30, 30}, {30, 10}, {10, 50}, {10, 30}, {10, 10}};
  struct Row { double cavityRatio; int percent[21]; };
  const Row rows[] = {
      {0.2, {89, 88, 86, 85, 78, 78, 77, 76, 68, 67, 66, 49, 48, 47, 30, 29, 29, 28, 10, 10, 9}},
      {0.4, {88, 86, 84, 81, 77, 76, 74, 72, 67, 65, 63, 48, 47, 45, 30, 29, 28, 26, 11, 10, 9}},
      {0.6, {87, 84, 80, 77, 76, 75, 71, 68, 65, 63, 59, 47, 45, 43, 30, 28, 26, 25, 11, 10, 8}},
      {0.8, {87, 82, 77, 73, 75, 73, 69, 65, 64, 60, 56, 47, 44, 40, 30, 28, 25, 23, 11, 10, 8}},
      {1.0, {86, 80, 75, 69, 74, 72, 67, 62, 62, 58, 53, 46, 43, 38, 30, 27, 24, 22, 12, 10, 8}},
      {1.2, {85, 78, 72, 66, 73, 70, 64, 58, 61, 57, 50, 45, 41, 36, 30, 27, 23, 21, 12, 10, 7}},
      {1.4, {85, 77, 69, 62, 72, 68, 62, 55, 60, 55, 47, 45, 40, 35, 30, 26, 22, 19, 12, 10, 7}},
      {1.6, {84, 75, 67, 59, 71, 67, 60, 53, 59, 53, 45, 44, 39, 33, 29, 25, 22, 18, 12, 9, 7}},
      {1.8, {83, 73, 64, 56, 70, 66, 58, 50, 58, 51, 42, 43, 38, 31, 29, 25, 21, 17, 13, 9, 6}},
      {2.0, {83, 72, 62, 53, 69, 64, 56, 48, 56, 49, 40, 43, 37, 30, 29, 24, 20, 16, 13, 9, 6}},
      {2.2, {82, 70, 59, 50, 68, 63, 54, 45, 55, 48, 38, 42, 36, 29, 29, 24, 19, 15, 13, 9, 6}},
      {2.4, {82, 69, 58, 48, 67, 61, 52, 43, 54, 46, 37, 42, 35, 27, 29, 24, 19, 14, 13, 9, 6}},
      {2.6, {81, 67, 56, 46, 66, 60, 50, 41, 54, 45, 35, 41, 34, 26, 29, 23, 18, 14, 13, 9, 6}},
      {2.8, {81, 66, 54, 44, 65, 59, 48, 39, 53, 43, 33, 41, 33, 25, 29, 23, 17, 13, 13, 9, 5}},
      {3.0, {80, 64, 52, 42, 65, 58, 47, 37, 52, 42, 32, 40, 32, 24, 29, 22, 17, 12, 13, 9, 5}},
      {3.2, {79, 63, 50, 40, 65, 57, 45, 35, 51, 40, 31, 39, 31, 23, 29, 22, 16, 12, 13, 9, 5}},
      {3.4, {79, 62, 48, 38, 64, 56, 44, 34, 50, 39, 29, 39, 30, 22, 29, 22, 16, 11, 13, 9, 5}},
  };
  for (const Row& row : rows)
    for (int k = 0; k < 21; ++k) {
      const Column c = columns[k];
      // The 70/30 column is out of step with its neighbours in the table (at CR 2.0 it falls 8
      // points from 80/30 but only 10 more down to 50/30), and reads the same in a second
      // transcription (https://github.com/bajabaq/ies, data/eff_base_refl.csv); from CR 1.4 on it
      // lies 0.010 to 0.021 below the flux transfer, while every other column agrees within 0.014.
      if (c.base == 70 && c.wall == 30) continue;
      SCOPED_TRACE("CR " + std::to_string(row.cavityRatio) + ", " + std::to_string(c.base) + "/" +
                   std::to_string(c.wall));
      const double f = F(row.cavityRatio);
      const float effective = calc.CalcCoefficientOfUtilization(
          {float(row.cavityRatio), c.base / 100.0f, c.wall / 100.0f, 0, 0, float(1 - f), float(f)});
      // 0.01, and half a unit of the table's whole per cents.
      EXPECT_NEAR(effective, row.percent[k] / 100.0, 0.015);
    }
}

TEST_F(Calc, CoefficientTableFallsWithRoomCavityRatioAndRisesWithReflectance) {
  Load(Web(TypeC, {0}, Range(0, 180, 5), [](double, double v) {
    return v <= 90 ? 1000 * std::cos(v * kRad) : 100.0; }));
  float prev = 10;
  for (int rcr = 0; rcr <= 10; ++rcr) {
    auto z = calc.CalcZonalLumens(static_cast<float>(rcr));
    float cu = calc.CalcCoefficientOfUtilization(
        {float(rcr), 0.8f, 0.5f, 0.2f, z.DirectRatio, z.DownwardEfficiency, z.UpwardEfficiency});
    float darker = calc.CalcCoefficientOfUtilization(
        {float(rcr), 0.8f, 0.3f, 0.2f, z.DirectRatio, z.DownwardEfficiency, z.UpwardEfficiency});
    EXPECT_LT(cu, prev) << "RCR " << rcr;
    if (rcr > 0) {
      EXPECT_GT(cu, darker) << "RCR " << rcr;
    }
    prev = cu;
  }
}

// --- Spacing criterion ------------------------------------------------------------------

// The criteria are the ratios s of spacing to mounting height h at which the illuminance at the
// point farthest from the luminaires of a regular array, from all of them, falls to the
// illuminance directly below one luminaire from it alone, I(0) / h^2: along a plane, the midpoint
// of two luminaires s apart, (I_a(t) + I_a+180(t)) cos^3 t / h^2 with tan t = s / 2; the diagonal,
// the middle of a square of four of side s, each s / sqrt 2 away along its own 45-degree plane,
// (I_45 + I_135 + I_225 + I_315)(t) cos^3 t / h^2 with tan t = s / sqrt 2.
//
// A round source I0 cos^n: 2 cos^(n+3) t = 1 along a plane and 4 cos^(n+3) t = 1 on the diagonal,
// so s = 2 sqrt(2^(2/(n+3)) - 1) and s = sqrt 2 sqrt(4^(2/(n+3)) - 1): the diagonal of a round
// source is not its plane value (a Lambertian source: 1.287 and sqrt 2).
TEST_F(Calc, SpacingCriteriaOfRoundSourcesFollowTheirClosedForms) {
  for (const double n : {0.0, 1.0, 3.0}) {
    SCOPED_TRACE(n);
    Load(Web(TypeC, {0}, Range(0, 90, 0.5), [&](double, double v) { return 1000 * std::pow(std::cos(v * kRad), n); }));
    auto sc = calc.CalcSpacingCriteria(calc.CalcZonalLumens(0).Spacing);
    const double plane = 2 * std::sqrt(std::pow(2.0, 2 / (n + 3)) - 1);
    const double diagonal = std::sqrt(2.0) * std::sqrt(std::pow(4.0, 2 / (n + 3)) - 1);
    EXPECT_NEAR(sc.Along0_180, plane, 2e-3);
    EXPECT_NEAR(sc.Along90_270, plane, 2e-3);
    EXPECT_NEAR(sc.Diagonal, diagonal, 2e-3);
  }
}

// A batwing whose wings differ by plane: I = 1000 cos g (1 + b(C) sin^2 g), b = 2 + cos 2C (3 in
// the 0-180 plane, 1 in 90-270, 2 in the 45-degree planes). The illuminance toward the array's
// far point first rises with s and then falls; the ratio where it falls to I(0) is found here by
// bisection on the closed form, after stepping out to the first s where it is below.
TEST_F(Calc, SpacingCriteriaOfABatwingMatchTheArraysWorkedOutByBisection) {
  auto batwing = [](double c, double g) {
    const double b = 2 + std::cos(2 * c * kRad), sg = std::sin(g * kRad);
    return 1000 * std::cos(g * kRad) * (1 + b * sg * sg);
  };
  // s where count luminaires, each at s / reach along plane c, light the far point as I(0) lights
  // the point below: count I(c, t) cos^3 t = I(0).
  auto ratio = [&](double c, int count, double reach) {
    auto excess = [&](double s) {
      const double t = std::atan(s / reach), ct = std::cos(t);
      return count * batwing(c, t / kRad) * ct * ct * ct - batwing(c, 0);
    };
    double lo = 0, hi = 0.01;
    while (excess(hi) >= 0) lo = hi, hi += 0.01;
    for (int k = 0; k < 60; ++k) (excess((lo + hi) / 2) >= 0 ? lo : hi) = (lo + hi) / 2;
    return lo;
  };
  const double along0 = ratio(0, 2, 2), along90 = ratio(90, 2, 2), diagonal = ratio(45, 4, std::sqrt(2.0));
  ASSERT_GT(along0, along90);  // the wider wing spaces farther
  Load(Web(TypeC, Range(0, 360, 15), Range(0, 90, 0.5), batwing));
  auto sc = calc.CalcSpacingCriteria(calc.CalcZonalLumens(0).Spacing);
  EXPECT_NEAR(sc.Along0_180, along0, 3e-3);
  EXPECT_NEAR(sc.Along90_270, along90, 3e-3);
  EXPECT_NEAR(sc.Diagonal, diagonal, 3e-3);
  // The same web turned a quarter (b = 2 - cos 2C) swaps the planes and keeps the diagonal.
  Load(Web(TypeC, Range(0, 360, 15), Range(0, 90, 0.5), [&](double c, double g) { return batwing(c + 90, g); }));
  auto turned = calc.CalcSpacingCriteria(calc.CalcZonalLumens(0).Spacing);
  EXPECT_NEAR(turned.Along0_180, along90, 3e-3);
  EXPECT_NEAR(turned.Along90_270, along0, 3e-3);
  EXPECT_NEAR(turned.Diagonal, diagonal, 3e-3);
}

TEST_F(Calc, SpacingCriteriaAreZeroWithoutNadirLightAndRefuseEmptyData) {
  // An uplight has nothing below it to match.
  Load(Web(TypeC, {0}, Range(90, 180, 10), [](double, double) { return 100.0; }));
  auto up = calc.CalcSpacingCriteria(calc.CalcZonalLumens(0).Spacing);
  EXPECT_EQ(up.Along0_180, 0.0f);
  EXPECT_EQ(up.Along90_270, 0.0f);
  EXPECT_EQ(up.Diagonal, 0.0f);
  EXPECT_THROW(calc.CalcSpacingCriteria(SpacingData{}), rt::RuntimeError);
}

// --- LCS zones --------------------------------------------------------------------------

TEST_F(Calc, LcsZonesSplitFrontBackAndUpAndSumToTheTotal) {
  // Light only on the street side (the half about C 0), some of it upward.
  Load(Web(TypeC, Range(0, 360, 5), Range(0, 180, 5), [](double h, double v) {
    double s = std::max(0.0, std::cos(h * kRad));
    return (v <= 90 ? 800 : 50) * s; }));
  auto z = calc.CalcLcsZoneLumens();
  EXPECT_NEAR(LcsTotal(z), calc.CalcZonalLumens(0).LuminaireLumens, 0.05);
  EXPECT_NEAR(z.BL + z.BM + z.BH + z.BVH, 0.0, 1e-6);
  EXPECT_GT(z.FL, 0);
  EXPECT_NEAR(z.UL + z.UH, calc.CalcZoneLumens(90, 180), 1e-2);
  EXPECT_NEAR(z.FL, calc.CalcZoneLumens(0, 30), 1e-2);
}

// --- Luminance --------------------------------------------------------------------------

TEST_F(Calc, LuminanceIsIntensityOverProjectedArea) {
  Load(Web(TypeC, {0}, Range(0, 180, 5), [](double, double) { return 100.0; }));
  // A flat rectangle 1 ft by 2 ft: L = I / (A cos gamma), in cd/m2.
  auto t = calc.CalcLuminanceTable(1, 1, 2, 0);
  EXPECT_EQ(t.LuminousShape, 2);
  const double area = 2 * 0.3048 * 0.3048;
  for (int p = 1; p <= 3; ++p)
    for (int i = 1; i <= 5; ++i)
      EXPECT_NEAR(t.Luminance(p, i), 100 / (area * std::cos((35 + 10 * i) * kRad)), 1e-2) << p << "," << i;
  // A box of 0.5 x 1 x 0.2 m seen at 65 degrees in the 90 plane: top plus the long side.
  auto box = calc.CalcLuminanceTable(2, 0.5f, 1, 0.2f);
  EXPECT_EQ(box.LuminousShape, 3);
  EXPECT_NEAR(box.Luminance(3, 3), 100 / (0.5 * std::cos(65 * kRad) + 0.2 * std::sin(65 * kRad)), 1e-2);
  // A sphere of 0.4 m looks the same from everywhere.
  auto sphere = calc.CalcLuminanceTable(2, -0.4f, -0.4f, -0.4f);
  EXPECT_EQ(sphere.LuminousShape, 6);
  EXPECT_NEAR(sphere.Luminance(2, 4), 100 / (kPi * 0.04), 1e-2);
  // A round opening written as LM-63-1995 files write it, width -0.12 m with length and height 0,
  // is a circle of 0.12 m: L = I / (pi d^2 / 4 cos gamma) in every plane.
  auto round = calc.CalcLuminanceTable(2, -0.12f, 0, 0);
  EXPECT_EQ(round.LuminousShape, 4);
  for (int p = 1; p <= 3; ++p)
    for (int i = 1; i <= 5; ++i)
      EXPECT_NEAR(round.Luminance(p, i), 100 / (kPi * 0.12 * 0.12 / 4 * std::cos((35 + 10 * i) * kRad)), 0.5)
          << p << "," << i;
  // A point source, or a shape the signs do not name, has no area to give a luminance: none, not 0.
  for (const auto& [w, l, h] : {std::array<float, 3>{0, 0, 0}, std::array<float, 3>{1, 0, 0}})
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(calc.CalcLuminanceTable(2, w, l, h).Luminance(p, 1), kNoLuminance) << w;
}

TEST(LuminousShape, CodesFollowTheLm63Dimensions) {
  struct Case { float w, l, h; int code; };
  const Case cases[] = {
      {0, 0, 0, 1},   {1, 2, 0, 2},     {1, 2, 0.5f, 3}, {-1, -1, 0, 4},   {-1, -1, 1, 5},
      {-1, -1, -1, 6}, {-1, 0, -1, 7},  {-1, 2, -1, 8},  {1, 0, 1, 9},     {1, -2, -1, 10},
      {-1, -2, 0, 11}, {-1, -2, -1, 12}, {1, 0, 0, 0},   {-1, 2, 0, 0},   {-0.12f, 0, 0, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LuminousShapeCode(c.w, c.l, c.h), c.code) << c.w << " " << c.l << " " << c.h;
  // The 1995 circle's diameter is its width and its length; every other opening keeps its own.
  const LuminousOpening circle = OpeningOf(-0.12f, 0, 0);
  EXPECT_EQ(circle.Width, -0.12f);
  EXPECT_EQ(circle.Length, -0.12f);
  EXPECT_EQ(circle.Height, 0);
  const LuminousOpening box = OpeningOf(1, 2, 0.5f);
  EXPECT_EQ(box.Shape, 3);
  EXPECT_EQ(box.Length, 2);
}

// --- Tilt -------------------------------------------------------------------------------

TEST(TiltFactor, InterpolatesTheTiltTableLinearlyAndHoldsItsEnds) {
  TiltFactorArgs a;
  a.TiltCount = 4;
  a.TiltAngles.ReDim(4);
  a.TiltFactors.ReDim(4);
  const float angles[] = {0, 30, 60, 90}, factors[] = {1.0f, 0.9f, 0.7f, 0.4f};
  for (int i = 1; i <= 4; ++i) a.TiltAngles(i) = angles[i - 1], a.TiltFactors(i) = factors[i - 1];
  PhotometricCalculator calc;
  struct Case { float tilt; float expected; };
  for (Case c : {Case{0, 1.0f}, Case{30, 0.9f}, Case{15, 0.95f}, Case{45, 0.8f}, Case{75, 0.55f},
                 Case{90, 0.4f}, Case{120, 0.4f}, Case{-45, 0.8f}}) {
    a.Tilt = c.tilt;
    EXPECT_NEAR(calc.CalcTiltFactor(a), c.expected, 1e-6) << "tilt " << c.tilt;
  }
  a.TiltCount = 0;
  EXPECT_EQ(calc.CalcTiltFactor(a), 1.0f);
  a.TiltCount = 6;  // more pairs than the arrays hold
  EXPECT_THROW(calc.CalcTiltFactor(a), rt::RuntimeError);
}

}  // namespace
