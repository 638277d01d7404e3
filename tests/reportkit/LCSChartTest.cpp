#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ErrorOf.h"
#include "reportkit/LCSChart.h"

using namespace LCSChart;

namespace {

// Keeps every line with the stroke and colour it was drawn with.
struct Recorder : Target {
  struct Drawn {
    Stroke stroke;
    long colour;
    double x1, y1, x2, y2;
  };
  std::vector<Drawn> lines;
  Stroke stroke = Stroke::Grid;
  long colour = 0;
  void SetPen(Stroke s, long c) override {
    stroke = s;
    colour = c;
  }
  void Line(double x1, double y1, double x2, double y2) override { lines.push_back({stroke, colour, x1, y1, x2, y2}); }
};

double radiusOf(double x, double y) { return std::hypot(x - CentreX, y - CentreY); }
// The LCS angle of a point: 0 down, 90 to the right.
double angleOf(double x, double y) {
  double a = std::atan2(x - CentreX, -(y - CentreY)) * 180 / M_PI;
  return a < 0 ? a + 360 : a;
}

// The difference of two angles, taken round the circle.
double angleGap(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return std::min(d, 360 - d);
}

}  // namespace

TEST(LCSChart, PointsRunFromNadirThroughTheFront) {
  struct Case { float a; double x, y; };
  const Case cases[] = {{0, 500, 50}, {90, 950, 500}, {180, 500, 950}, {270, 50, 500}};
  for (const Case& c : cases) {
    double x, y;
    gsbChartPoint(c.a, PlotRadius, x, y);
    EXPECT_NEAR(x, c.x, 1e-3) << c.a;
    EXPECT_NEAR(y, c.y, 1e-3) << c.a;
  }
}

// Each zone's sector: rays to (v - 0.05) x 450 / S every 0.3 degrees below its end, the arc at
// 450 v / S in 5-degree steps (twice: coloured, then outlined), and the two edges.
TEST(LCSChart, SectorsEndAtTheRadiusOfTheirValue) {
  const ZoneValues values = {10, 20, 5, 1, 12, 18, 4, 0, 2, 3};  // FL..BVH, UL, UH
  ZoneColors colours;
  for (int z = 0; z < 10; ++z) colours[size_t(z)] = 100 + z;
  const double s = 20;
  Recorder rec;
  gsbDrawSectors(rec, values, colours, s);
  std::size_t at = 0;
  for (const Sector& z : Sectors) {
    const double v = values[size_t(z.zone)];
    const double r = 450 * v / s;
    const double fill = std::abs(450 * (v - 0.05) / s);
    const int arcs = int(std::ceil((z.end - z.start) / 5.0));
    int rays = 0;
    double last = -1;
    for (; at < rec.lines.size(); ++at, ++rays) {
      const auto& l = rec.lines[at];
      if (l.stroke != Target::Stroke::Sector || l.x1 != CentreX || l.y1 != CentreY ||
          std::abs(radiusOf(l.x2, l.y2) - fill) > 1e-3)
        break;
      EXPECT_EQ(l.colour, colours[size_t(z.zone)]);
      last = angleOf(l.x2, l.y2);
      if (v < 0.05) last = std::fmod(last + 180, 360);  // a zero value's rays point the other way
    }
    // One ray every 0.3 degrees from the start while below the end.
    const int expected = int(std::ceil((z.end - z.start) / 0.3 - 1e-3));
    EXPECT_TRUE(rays == expected || rays == expected + 1) << z.start << ": " << rays;
    EXPECT_LT(last, z.end);
    EXPECT_GT(last, z.end - 0.31);
    ASSERT_LE(at + 2 * arcs + 2, rec.lines.size());
    for (Target::Stroke stroke : {Target::Stroke::Sector, Target::Stroke::Outline}) {
      for (int i = 0; i < arcs; ++i, ++at) {
        const auto& l = rec.lines[at];
        ASSERT_EQ(l.stroke, stroke) << z.start;
        EXPECT_NEAR(radiusOf(l.x2, l.y2), r, 1e-3) << z.start;
      }
      if (r > 1) EXPECT_LT(angleGap(angleOf(rec.lines[at - 1].x2, rec.lines[at - 1].y2), z.end), 1e-2);
    }
    for (float edge : {z.start, z.end}) {
      const auto& l = rec.lines[at++];
      EXPECT_EQ(l.stroke, Target::Stroke::Outline);
      EXPECT_NEAR(radiusOf(l.x2, l.y2), r, 1e-3);
      if (r > 1) EXPECT_LT(angleGap(angleOf(l.x2, l.y2), edge), 1e-2);
    }
  }
  EXPECT_EQ(at, rec.lines.size());
}

TEST(LCSChart, NoScaleStopsAtTheFirstSector) {
  Recorder rec;
  EXPECT_EQ(errorOf([&] { gsbDrawSectors(rec, ZoneValues{}, ZoneColors{}, 0); }), 11);
  EXPECT_TRUE(rec.lines.empty());
}

TEST(LCSChart, GridHasAxesBoundariesAndFourRings) {
  Recorder rec;
  gsbDrawGrid(rec);
  ASSERT_EQ(rec.lines.size(), 2u + 8u + 4u * 36u);
  std::vector<double> boundaries;
  for (std::size_t i = 2; i < 10; ++i) {
    const auto& l = rec.lines[i];
    EXPECT_NEAR(radiusOf(l.x1, l.y1), 1, 1e-6);
    EXPECT_NEAR(radiusOf(l.x2, l.y2), 450, 1e-3);
    boundaries.push_back(std::round(angleOf(l.x2, l.y2)));
  }
  EXPECT_EQ(boundaries, (std::vector<double>{30, 60, 80, 100, 260, 280, 300, 330}));
  for (int ring = 1; ring <= 4; ++ring)
    for (int k = 0; k < 36; ++k) {
      const auto& l = rec.lines[10 + size_t((ring - 1) * 36 + k)];
      EXPECT_NEAR(radiusOf(l.x2, l.y2), 112.5 * ring, 1e-3);
    }
}

TEST(LCSChart, RingValuesRoundHalfUp) {
  struct Case { double s; bool percent; std::vector<std::string> rings; };
  const Case cases[] = {
      {37.2, true, {"9%", "19%", "28%", "37%"}},
      {100, true, {"25%", "50%", "75%", "100%"}},
      {123.5, false, {"31", "62", "93", "124"}},
      {2, false, {"1", "1", "2", "2"}},  // 0.5 and 1.5 round up
  };
  for (const Case& c : cases)
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(gfnRingValue(i, c.s, c.percent), c.rings[size_t(i - 1)]) << c.s;
  EXPECT_EQ(gfnRingValueY(4), 950);
}
