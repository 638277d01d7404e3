// The point operations and the isoline tracer against the inverse-square cosine law.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "photocalc/IsolineTracer.h"
#include "photocalc/PhotometricCalculator.h"
#include "runtime/RuntimeError.h"
#include "tests/photocalc/WebFixture.h"

using namespace photocalc;
using namespace webtest;

namespace {

class PointGrid : public ::testing::Test {
 protected:
  void SetUp() override { PhotometricCalculator::ClearHeldState(); }
  PhotometricCalculator calc;

  // An isotropic source of `cd` candela at `h` over a square grid of half side `half`.
  GridDefinition Isotropic(double cd, double h, double half, float step) {
    Load(Web(TypeC, {0}, Range(0, 180, 5), [cd](double, double) { return cd; }));
    calc.SetLuminaireLocation(0, 0, h, 0, 0, 0, 0, 1);
    return calc.DefineGrid(step, step, 0, {-half, -half, 0, half, -half, 0, half, half, 0});
  }
  rt::Array2<float> Illuminance(const GridDefinition& g) {
    rt::Array2<float> e(g.NumX, g.NumY);
    for (int i = 1; i <= g.NumX; ++i)
      for (int j = 1; j <= g.NumY; ++j)
        e(i, j) = calc.CalcPointIlluminance(g.X(i, j), g.Y(i, j), g.Z(i, j), g.NormalTilt(i, j),
                                            g.NormalAzimuth(i, j)).Illuminance;
    return e;
  }
  IsolineTrace Trace(const GridDefinition& g, const rt::Array2<float>& grid, std::vector<float> values,
                     float step, int labels = 0, float increment = 0) {
    TraceIsolinesArgs a = GridTraceArgs(g, grid, step);
    a.IsoValues.ReDim(static_cast<int>(values.size()));
    a.Colors.ReDim(static_cast<int>(values.size()));
    for (int k = 1; k <= static_cast<int>(values.size()); ++k) {
      a.IsoValues(k) = values[k - 1];
      a.Colors(k) = 100 + k;
    }
    a.Labels = labels;
    a.LabelIncrement = increment;
    return IsolineTracer().TraceIsolines(a);
  }
};

TEST_F(PointGrid, GridCountsAndPointsFollowTheCornersAndStep) {
  Load(Web(TypeC, {0}, Range(0, 180, 5), [](double, double) { return 1.0; }));
  // The roadway grid: 0 to 7 MH along x, -5 to 3 MH across, step MH / 6 in single precision.
  const float mh = 30.0f, step = mh / 6;
  GridDefinition g = calc.DefineGrid(step, step, 0, {0, -5.0 * mh, 0, 7.0 * mh, -5.0 * mh, 0, 7.0 * mh, 3.0 * mh, 0});
  EXPECT_EQ(g.NumX, 43);
  EXPECT_EQ(g.NumY, 49);
  EXPECT_EQ(g.TraceNumX, 43);
  EXPECT_EQ(g.TraceNumY, 49);
  EXPECT_DOUBLE_EQ(g.X(1, 1), 0);
  EXPECT_DOUBLE_EQ(g.Y(1, 1), -150);
  EXPECT_NEAR(g.X(43, 49), 210, 1e-9);
  EXPECT_NEAR(g.Y(43, 49), 90, 1e-9);
  EXPECT_NEAR(g.X(2, 1) - g.X(1, 1), 5, 1e-12);
  EXPECT_DOUBLE_EQ(g.NormalTilt(5, 5), 0);
  // The isocandela chart grid: horizontal angle 0..90, vertical -90..90 by 2.5.
  g = calc.DefineGrid(2.5f, 2.5f, 0, {0, -90, 0, 90, -90, 0, 90, 90, 0});
  EXPECT_EQ(g.NumX, 37);
  EXPECT_EQ(g.NumY, 73);
  EXPECT_THROW(calc.DefineGrid(0, 1, 0, {0, 0, 0, 1, 0, 0, 1, 1, 0}), rt::RuntimeError);
  EXPECT_THROW(calc.DefineGrid(1, -1, 0, {0, 0, 0, 1, 0, 0, 1, 1, 0}), rt::RuntimeError);
}

TEST_F(PointGrid, IsotropicSourceFollowsTheInverseSquareCosineLaw) {
  struct Case { int length, illuminance; double factor; } cases[] = {
      {0, 0, 1.0}, {2, 2, 1.0}, {0, 2, 10.7639104}, {2, 0, 1 / 10.7639104}};
  for (const Case& c : cases) {
    calc.SetUnits(c.length, c.illuminance, 0);
    const double cd = 1000, h = 10;
    GridDefinition g = Isotropic(cd, h, 30, 2.5f);
    rt::Array2<float> e = Illuminance(g);
    for (int i = 1; i <= g.NumX; i += 3)
      for (int j = 1; j <= g.NumY; j += 3) {
        const double d = std::sqrt(g.X(i, j) * g.X(i, j) + g.Y(i, j) * g.Y(i, j) + h * h);
        EXPECT_NEAR(e(i, j), c.factor * cd * h / (d * d * d), 1e-5 * c.factor * cd / (h * h));
      }
    PointIlluminance p = calc.CalcPointIlluminance(3, 4, 0, 0, 0);
    EXPECT_NEAR(p.Candela, cd, 1e-9);
  }
}

TEST_F(PointGrid, OrientationTiltAndMultiplierTurnTheLuminaire) {
  // Light only toward the front (C 0) at 45 degrees: a spot at (10, 0) of the luminaire frame.
  Load(Web(TypeC, Range(0, 360, 5), Range(0, 180, 5), [](double c, double g) {
    return (std::fabs(std::remainder(c, 360.0)) < 1 && std::fabs(g - 45) < 1) ? 1000.0 : 0.0;
  }));
  calc.SetUnits(0, 0, 0);
  struct Case { float orient, tilt, roll, mult; double x, y; double cd; } cases[] = {
      {90, 0, 0, 1, 0, 10, 1000},    // front along +y
      {270, 0, 0, 1, 0, -10, 1000},  // the roadway's street side
      {0, 0, 0, 1, 10, 0, 1000},     // front along +x
      {90, 0, 0, 2, 0, 10, 2000},    // multiplier
      // Rolled 45 degrees about the front axis: (sin 45, 0, -cos 45) turns to (0.707, 0.5, -0.5),
      // which meets the ground 10 below at (14.14, 10).
      {0, 0, 45, 1, 10 * std::sqrt(2.0), 10, 1000},
      {90, 45, 0, 1, 0, 1e9, 0},     // tilted 45 degrees toward the front: the beam reaches the horizon
  };
  for (const Case& c : cases) {
    calc.SetLuminaireLocation(0, 0, 10, c.orient, c.tilt, c.roll, 0, c.mult);
    if (c.cd == 0) {
      EXPECT_NEAR(calc.CalcPointIlluminance(0, 10, 0, 0, 0).Candela, 0, 1e-9) << c.orient << " " << c.tilt;
      continue;
    }
    EXPECT_NEAR(calc.CalcPointIlluminance(c.x, c.y, 0, 0, 0).Candela, c.cd, 1e-6) << c.orient << " " << c.roll;
    EXPECT_NEAR(calc.CalcPointIlluminance(-c.x, -c.y, 0, 0, 0).Candela, 0, 1e-9) << c.orient;
  }
  // A point at the light centre or behind the surface gets no illuminance.
  EXPECT_EQ(calc.CalcPointIlluminance(0, 0, 10, 0, 0).Illuminance, 0.0f);
  EXPECT_EQ(calc.CalcPointIlluminance(0, 10, 20, 0, 0).Illuminance, 0.0f);
}

TEST_F(PointGrid, GridIlluminanceOfSeveralLuminairesIsEachPointsSumInTheirOrder) {
  calc.SetUnits(0, 2, 0);
  // Two isotropic sources: the sum of the inverse-square cosine law of each.
  {
    const double cd = 500;
    Load(Web(TypeC, {0}, Range(0, 180, 5), [cd](double, double) { return cd; }));
    const GridDefinition g = calc.DefineGrid(2.5f, 2.5f, 0, {-20, -30, 0, 20, -30, 0, 20, 30, 0});
    rt::Array2<float> e(g.NumX, g.NumY);
    calc.AddGridIlluminance(g, {{-5, 0, 10, 0, 0, 0, 0, 1}, {5, 5, 20, 90, 0, 0, 0, 2}}, e);
    for (int i = 1; i <= g.NumX; i += 2)
      for (int j = 1; j <= g.NumY; j += 3) {
        const double x = g.X(i, j), y = g.Y(i, j);
        const double d1 = std::sqrt((x + 5) * (x + 5) + y * y + 100), d2 = std::sqrt((x - 5) * (x - 5) + (y - 5) * (y - 5) + 400);
        const double expected = 10.7639104 * (cd * 10 / (d1 * d1 * d1) + 2 * cd * 20 / (d2 * d2 * d2));
        EXPECT_NEAR(e(i, j), expected, 1e-5 * expected) << i << "," << j;
      }
  }
  // An uneven web and luminaires turned, tilted and rolled, one on the plane itself: every cell is
  // what one point at a time gives, to the bit, with the grid's earlier values kept under it.
  Load(Web(TypeC, Range(0, 360, 7.5), Range(0, 180, 2.5), [](double c, double g) {
    return 1000 * (1.2 + std::cos(c * 0.0174533)) * std::fabs(std::sin(g * 0.0349066)) + g;
  }));
  const GridDefinition g = calc.DefineGrid(1.5f, 1.25f, 0, {-30, -40, 0, 30, -40, 0, 30, 40, 0});
  const std::vector<LuminaireLocationArgs> luminaires = {
      {-10, 0, 12, 0, 0, 0, 0, 1}, {3, 3, 0, 45, 0, 0, 0, 1}, {7.3, -4.1, 9, 133, 20, 0, 0, 0.9f},
      {0, 12, 15, 270, 0, 35, 10, 1.5f}};
  rt::Array2<float> grid(g.NumX, g.NumY), expected(g.NumX, g.NumY);
  for (int i = 1; i <= g.NumX; ++i)
    for (int j = 1; j <= g.NumY; ++j) grid(i, j) = expected(i, j) = 0.25f * float(i + j);
  for (const LuminaireLocationArgs& l : luminaires) {
    calc.SetLuminaireLocation(l.X, l.Y, l.MountingHeight, l.Orient, l.Tilt, l.Roll, l.Spin, l.Multiplier);
    for (int j = 1; j <= g.NumY; ++j)
      for (int i = 1; i <= g.NumX; ++i)
        expected(i, j) += calc.CalcPointIlluminance(g.X(i, j), g.Y(i, j), g.Z(i, j), g.NormalTilt(i, j),
                                                    g.NormalAzimuth(i, j)).Illuminance;
  }
  calc.AddGridIlluminance(g, luminaires, grid);
  int lit = 0;
  for (int i = 1; i <= g.NumX; ++i)
    for (int j = 1; j <= g.NumY; ++j) {
      ASSERT_EQ(grid(i, j), expected(i, j)) << i << "," << j;
      lit += grid(i, j) > 0.25f * float(i + j);
    }
  EXPECT_GT(lit, g.NumX * g.NumY / 2);
  // The last luminaire stays located, as SetLuminaireLocation leaves it.
  calc.SetLuminaireLocation(-10, 0, 12, 0, 0, 0, 0, 1);
  calc.AddGridIlluminance(g, luminaires, grid);
  const float afterGrid = calc.CalcPointIlluminance(1, 2, 0, 0, 0).Illuminance;
  calc.SetLuminaireLocation(0, 12, 15, 270, 0, 35, 10, 1.5f);
  EXPECT_EQ(afterGrid, calc.CalcPointIlluminance(1, 2, 0, 0, 0).Illuminance);
  EXPECT_GT(afterGrid, 0.0f);
  // A value grid smaller than the grid is refused before any cell changes.
  rt::Array2<float> small(g.NumX, g.NumY - 1);
  EXPECT_THROW(calc.AddGridIlluminance(g, luminaires, small), rt::RuntimeError);
  EXPECT_EQ(small(1, 1), 0.0f);
}

TEST_F(PointGrid, LuminairesAtOffsetsRepeatingByWholeStepsGiveEachPointsSum) {
  // The template's layouts: luminaires whose places differ by whole grid steps, turned every way,
  // beside ones half a step off, hung lower, tilted, or far off the grid; one on the plane itself.
  // Every cell is what one point at a time gives, to the bit: on an even web of all the planes,
  // and on one of uneven planes of one half, where a row's angles fold back at 0 and 180.
  calc.SetUnits(1, 1, 0);
  auto candela = [](double c, double g) {
    return 800 * (1.5 + std::sin(c * 0.0174533 * 2)) * std::cos(g * 0.0087266) + 40 * (c / 360);
  };
  const std::vector<double> uneven = {0, 5, 12.5, 30, 31, 60, 90, 135, 170, 180};
  for (const std::vector<double>& planes : {Range(0, 360, 10), uneven}) {
    Load(Web(TypeC, planes, Range(0, 180, 2.5), candela));
    const GridDefinition g = calc.DefineGrid(0.5f, 0.5f, 0, {-12, -9, 0, 12, -9, 0, 12, 9, 0});
    const std::vector<LuminaireLocationArgs> luminaires = {
        {-4, -2, 6, 0, 0, 0, 0, 1},      {1, -2, 6, 90, 0, 0, 0, 1},     {-4, 3.5, 6, 217.5f, 0, 0, 0, 0.8f},
        {6, 7, 6, -45, 0, 0, 0, 1.2f},   {-4, -2, 6, 725, 0, 0, 0, 1},   {-3.75, -2, 6, 0, 0, 0, 0, 1},
        {1, -2, 4, 90, 0, 0, 0, 1},      {1, 3, 6, 30, 25, 0, 0, 1},     {60, -2, 6, 180, 0, 0, 0, 1},
        {2, 1, 0, 10, 0, 0, 0, 1},       {3, 1, 0, 190, 0, 0, 0, 1},     {0, 0, 6, 135, 0, 0, 0, 1}};
    rt::Array2<float> grid(g.NumX, g.NumY), expected(g.NumX, g.NumY);
    for (const LuminaireLocationArgs& l : luminaires) {
      calc.SetLuminaireLocation(l.X, l.Y, l.MountingHeight, l.Orient, l.Tilt, l.Roll, l.Spin, l.Multiplier);
      for (int j = 1; j <= g.NumY; ++j)
        for (int i = 1; i <= g.NumX; ++i)
          expected(i, j) += calc.CalcPointIlluminance(g.X(i, j), g.Y(i, j), 0, 0, 0).Illuminance;
    }
    calc.AddGridIlluminance(g, luminaires, grid);
    for (int i = 1; i <= g.NumX; ++i)
      for (int j = 1; j <= g.NumY; ++j)
        ASSERT_EQ(grid(i, j), expected(i, j)) << planes.size() << " planes, " << i << "," << j;
  }

  // Turned about the vertical, a luminaire lights a point as the unturned one lights the point
  // turned back; straight below it, the web's C 0 plane holds whatever the orientation.
  const double h = 6;
  auto at = [&](float orient, double x, double y) {
    calc.SetLuminaireLocation(0, 0, h, orient, 0, 0, 0, 1);
    return calc.CalcPointIlluminance(x, y, 0, 0, 0).Candela;
  };
  struct Case { float orient; double x, y, xBack, yBack; } turns[] = {
      {90, 0, 3, 3, 0}, {180, -2, 1, 2, -1}, {-90, 1, 2, -2, 1}, {405, 0, 4, 4 / std::sqrt(2.0), 4 / std::sqrt(2.0)}};
  for (const Case& c : turns) EXPECT_NEAR(at(c.orient, c.x, c.y), at(0, c.xBack, c.yBack), 1e-9) << c.orient;
  const double nadir = 800 * 1.5;
  for (float orient : {0.0f, 90.0f, 233.0f}) EXPECT_NEAR(at(orient, 0, 0), nadir, 1e-9) << orient;
}

TEST_F(PointGrid, PointOperationsFailWithoutPhotometryLocationOrGrid) {
  EXPECT_THROW(calc.CalcPointIlluminance(0, 0, 0, 0, 0), rt::RuntimeError);
  {
    const GridDefinition g = calc.DefineGrid(1, 1, 0, {0, 0, 0, 2, 0, 0, 2, 2, 0});
    rt::Array2<float> e(g.NumX, g.NumY);
    EXPECT_THROW(calc.AddGridIlluminance(g, {{0, 0, 5, 0, 0, 0, 0, 1}}, e), rt::RuntimeError);
    PhotometricCalculator::ClearHeldState();
  }
  Load(Web(TypeC, {0}, Range(0, 180, 5), [](double, double) { return 1.0; }));
  EXPECT_THROW(calc.CalcPointIlluminance(0, 0, 0, 0, 0), rt::RuntimeError);
  EXPECT_THROW(calc.GetCandelaGrid(), rt::RuntimeError);
}

TEST_F(PointGrid, CandelaGridReadsTheWebAtTheGridAngles) {
  Load(Web(TypeB, Range(-90, 90, 5), Range(-90, 90, 5), [](double h, double v) { return 1000 - 3 * std::fabs(h) - v; }));
  GridDefinition g = calc.DefineGrid(2.5f, 2.5f, 0, {0, -90, 0, 90, -90, 0, 90, 90, 0});
  rt::Array2<double> cd = calc.GetCandelaGrid();
  ASSERT_EQ(cd.UBound(1), g.NumX);
  ASSERT_EQ(cd.UBound(2), g.NumY);
  for (int i = 1; i <= g.NumX; i += 5)
    for (int j = 1; j <= g.NumY; j += 7)
      EXPECT_NEAR(cd(i, j), 1000 - 3 * g.X(i, j) - g.Y(i, j), 1e-9);
}

TEST_F(PointGrid, SummaryAndMeasure) {
  rt::Array2<float> grid(2, 3);
  const float values[2][3] = {{1, 2, 3}, {4, 5, 9}};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) grid(i, j) = values[i - 1][j - 1];
  grid(0, 0) = 100;  // element 0 is not part of the grid
  GridSummary s = calc.SummarizeGrid(grid);
  EXPECT_EQ(s.Minimum, 1);
  EXPECT_EQ(s.Maximum, 9);
  EXPECT_FLOAT_EQ(s.Average, 4);
  EXPECT_FLOAT_EQ(s.MaxToMin, 9);
  EXPECT_FLOAT_EQ(s.AvgToMin, 4);
  EXPECT_EQ(calc.SummarizeGrid(rt::Array2<float>()).Maximum, 0);

  // A unit square given as segment pairs (each inner point twice), as the optimiser joins them.
  rt::Array1<double> x(8), y(8);
  const double px[8] = {0, 1, 1, 1, 1, 0, 0, 0}, py[8] = {0, 0, 0, 1, 1, 1, 1, 0};
  for (int k = 1; k <= 8; ++k) { x(k) = 3 * px[k - 1]; y(k) = 3 * py[k - 1]; }
  EXPECT_NEAR(calc.MeasureIsoline(x, y, 0), 9, 1e-12);
  EXPECT_NEAR(calc.MeasureIsoline(x, y, 4), 4.5, 1e-12);  // the first four points only
  EXPECT_EQ(calc.MeasureIsoline(rt::Array1<double>(0), rt::Array1<double>(0), 0), 0);
}

// Isolines of the isotropic field E = I h / d^3 are circles of radius sqrt((I h / E)^(2/3) - h^2).
TEST_F(PointGrid, IsolinesOfAnIsotropicSourceAreClosedCirclesOfTheFormulasRadius) {
  const double cd = 1000, h = 10;
  const float step = 1.0f;
  GridDefinition g = Isotropic(cd, h, 40, step);
  rt::Array2<float> e = Illuminance(g);
  const std::vector<float> values{5.0f, 2.0f, 0.5f};
  IsolineTrace t = Trace(g, e, values, step, -1, 10000);
  ASSERT_GT(t.X1.UBound(), 0);
  std::map<int, double> minR, maxR;
  for (int k = 1; k <= t.X1.UBound(); ++k) {
    double r = std::hypot(t.X1(k), t.Y1(k));
    int c = t.Color(k);
    minR[c] = minR.count(c) ? std::min(minR[c], r) : r;
    maxR[c] = std::max(maxR[c], r);
  }
  for (int k = 1; k <= 3; ++k) {
    const double expected = std::sqrt(std::pow(cd * h / values[k - 1], 2.0 / 3.0) - h * h);
    EXPECT_NEAR(minR[100 + k], expected, step) << values[k - 1];
    EXPECT_NEAR(maxR[100 + k], expected, step) << values[k - 1];
  }
  // One label per line with the huge increment, with the value as its text and the line's colour.
  ASSERT_EQ(t.LabelX.UBound(), 3);
  EXPECT_EQ(t.LabelText(3), "0.5");
  EXPECT_EQ(t.LabelColor(3), 103);
  // Without labels or with increment 0: none.
  EXPECT_EQ(Trace(g, e, values, step, 0, 10000).LabelX.UBound(), 0);
  EXPECT_EQ(Trace(g, e, values, step, -1, 0).LabelX.UBound(), 0);
  // A smaller increment gives labels along the line.
  EXPECT_GT(Trace(g, e, {2.0f}, step, -1, 10).LabelX.UBound(), 5);
}

// Lines chain (each segment starts where the one before ends), close inside the grid, end only on
// its border, and lines of different values never cross.
TEST_F(PointGrid, ContoursChainCloseEndOnlyAtTheBorderAndNeverCross) {
  const float step = 1.0f;
  // Two sources with a saddle between them; the grid cuts the outer lines at its border.
  Load(Web(TypeC, {0}, Range(0, 180, 5), [](double, double) { return 1000.0; }));
  GridDefinition g = calc.DefineGrid(step, step, 0, {-30, -20, 0, 30, -20, 0, 30, 20, 0});
  rt::Array2<float> e(g.NumX, g.NumY);
  for (double lx : {-8.0, 8.0}) {
    calc.SetLuminaireLocation(lx, 0, 6, 0, 0, 0, 0, 1);
    for (int i = 1; i <= g.NumX; ++i)
      for (int j = 1; j <= g.NumY; ++j) e(i, j) += calc.CalcPointIlluminance(g.X(i, j), g.Y(i, j), 0, 0, 0).Illuminance;
  }
  const std::vector<float> values{20.0f, 10.0f, 8.0f, 5.0f, 2.0f, 1.0f, 0.5f};
  IsolineTrace t = Trace(g, e, values, step);
  const int n = t.X1.UBound();
  ASSERT_GT(n, 100);
  auto onBorder = [&](double x, double y) {
    return std::fabs(x + 30) < 1e-9 || std::fabs(x - 30) < 1e-9 || std::fabs(y + 20) < 1e-9 || std::fabs(y - 20) < 1e-9;
  };
  int openLines = 0;
  int lineStart = 1;
  for (int k = 1; k <= n; ++k) {
    const bool continues = k < n && t.X1(k + 1) == t.X2(k) && t.Y1(k + 1) == t.Y2(k) && t.Color(k + 1) == t.Color(k);
    if (continues) continue;
    const bool closed = t.X2(k) == t.X1(lineStart) && t.Y2(k) == t.Y1(lineStart);
    if (!closed) {
      ++openLines;
      EXPECT_TRUE(onBorder(t.X1(lineStart), t.Y1(lineStart))) << "line starting at segment " << lineStart;
      EXPECT_TRUE(onBorder(t.X2(k), t.Y2(k))) << "line ending at segment " << k;
    }
    lineStart = k + 1;
  }
  EXPECT_GT(openLines, 0);  // the low values leave the grid
  // No two segments of different values cross (proper intersection).
  auto cross = [](double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  };
  for (int a = 1; a <= n; ++a)
    for (int b = a + 1; b <= n; ++b) {
      if (t.Color(a) == t.Color(b)) continue;
      if (std::max(t.X1(a), t.X2(a)) < std::min(t.X1(b), t.X2(b)) ||
          std::max(t.X1(b), t.X2(b)) < std::min(t.X1(a), t.X2(a)) ||
          std::max(t.Y1(a), t.Y2(a)) < std::min(t.Y1(b), t.Y2(b)) ||
          std::max(t.Y1(b), t.Y2(b)) < std::min(t.Y1(a), t.Y2(a)))
        continue;
      double d1 = cross(t.X1(a), t.Y1(a), t.X2(a), t.Y2(a), t.X1(b), t.Y1(b));
      double d2 = cross(t.X1(a), t.Y1(a), t.X2(a), t.Y2(a), t.X2(b), t.Y2(b));
      double d3 = cross(t.X1(b), t.Y1(b), t.X2(b), t.Y2(b), t.X1(a), t.Y1(a));
      double d4 = cross(t.X1(b), t.Y1(b), t.X2(b), t.Y2(b), t.X2(a), t.Y2(a));
      EXPECT_FALSE(d1 * d2 < 0 && d3 * d4 < 0) << "segments " << a << " and " << b;
    }
  // Each segment end point is used by at most two segments of its value (no branching).
  std::map<std::pair<int, std::pair<double, double>>, int> uses;
  for (int k = 1; k <= n; ++k) {
    ++uses[{t.Color(k), {t.X1(k), t.Y1(k)}}];
    ++uses[{t.Color(k), {t.X2(k), t.Y2(k)}}];
  }
  for (const auto& [key, count] : uses) EXPECT_LE(count, 2);
}

TEST_F(PointGrid, EmptyTracesHaveBoundZero) {
  Load(Web(TypeC, {0}, Range(0, 180, 5), [](double, double) { return 1.0; }));
  GridDefinition g = calc.DefineGrid(1, 1, 0, {0, 0, 0, 5, 0, 0, 5, 5, 0});
  rt::Array2<float> flat(g.NumX, g.NumY);
  IsolineTrace t = Trace(g, flat, {}, 1);
  EXPECT_EQ(t.X1.UBound(), 0);
  EXPECT_EQ(t.LabelText.UBound(), 0);
  EXPECT_EQ(Trace(g, flat, {3.0f}, 1).X1.UBound(), 0);  // the value is nowhere reached
}

}  // namespace
