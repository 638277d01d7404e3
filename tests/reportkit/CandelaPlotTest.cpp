// The candela plot family on a recording surface, against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "TestApp.h"
#include "WebRecord.h"
#include "platform/RecordingTarget.h"
#include "reportkit/CandelaPlot.h"

using namespace CandelaPlot;
using platform::RecordingTarget;

namespace {

constexpr long kGrey = platform::RGB(192, 192, 192);
constexpr long kBlue = platform::RGB(0, 0, 255);
constexpr long kRed = platform::RGB(255, 0, 0);

// One plot on a 1001 x 1000 recording surface, with its calls in user units.
struct Plot {
  RecordingTarget target{QSize(1001, 1000)};
  platform::Surface surface{target};
  std::string message;
  struct Seg {
    QPointF a, b;
    long color;
  };
  struct Text {
    QPointF at;
    std::string text;
    long color;
  };
  std::vector<Seg> segs;
  std::vector<Text> texts;

  void run(const PhotometricRecord& r, const PlotRequest& q) {
    testApp();
    gsbPlotCandela(surface, r, q, message);
    for (const auto& l : target.lines)
      segs.push_back({surface.FromPixels(l.from), surface.FromPixels(l.to), l.color});
    for (const auto& t : target.texts)
      texts.push_back({surface.FromPixels(t.topLeft), t.text.toStdString(), t.color});
  }
  std::vector<Seg> coloured(long c) const {
    std::vector<Seg> out;
    for (const auto& s : segs)
      if (s.color == c) out.push_back(s);
    return out;
  }
  std::vector<std::string> textsIn(long c) const {
    std::vector<std::string> out;
    for (const auto& t : texts)
      if (t.color == c) out.push_back(t.text);
    return out;
  }
};

// One user unit of the surface is about one pixel; recorded points are pixel-exact.
constexpr double kTol = 1.5;

TEST(CandelaPlot, PolarTypeCCosinePlaneLiesOnTheCircleThroughTheCentre) {
  const auto r = WebByAngle(1, {0}, AngleSteps(0, 180, 5), [](float, float v) {
    return v <= 90 ? 1000.0 * std::cos(v * 0.0174532925) : 0.0;
  });
  PlotRequest q;
  q.MaxCandela = 1000;
  q.PlaneArgs[3] = {kBlue, 0, -1};
  Plot p;
  p.run(r, q);
  ASSERT_EQ(p.message, "");
  const auto curve = p.coloured(kBlue);
  ASSERT_EQ(curve.size(), 2u * 36);  // the plane and its opposite half, 37 points each
  for (const auto& s : curve)
    for (QPointF pt : {s.a, s.b})
      EXPECT_NEAR(std::hypot(pt.x() - 500, pt.y() - 250), 250, kTol) << pt.x() << "," << pt.y();
  // The first half runs on the right, the opposite half mirrored on the left.
  EXPECT_GT(curve[5].b.x(), 500);
  EXPECT_LT(curve[36 + 5].b.x(), 500);
}

TEST(CandelaPlot, PolarTypeCIsotropicConesLieOnTheOuterRing) {
  struct Case {
    const char* what;
    std::vector<float> hor;
  };
  for (const Case& c : {Case{"one plane: stepped sweep", {0}}, Case{"quadrant", AngleSteps(0, 90, 15)},
                        Case{"half", AngleSteps(0, 180, 30)}, Case{"90 to 270", AngleSteps(90, 270, 45)},
                        Case{"full", AngleSteps(0, 360, 45)}}) {
    const auto r = WebByAngle(1, c.hor, AngleSteps(0, 90, 15), [](float, float) { return 800.0; });
    PlotRequest q;
    q.MaxCandela = 800;
    q.ConeArgs[0] = {kRed, 45, -1};
    Plot p;
    p.run(r, q);
    ASSERT_EQ(p.message, "") << c.what;
    const auto curve = p.coloured(kRed);
    ASSERT_FALSE(curve.empty()) << c.what;
    for (const auto& s : curve) EXPECT_NEAR(std::hypot(s.b.x() - 500, s.b.y() - 500), 500, kTol) << c.what;
    if (c.hor.size() == 1) EXPECT_EQ(curve.size(), 36u) << "37 points at 10-degree steps";
  }
}

TEST(CandelaPlot, CartesianPointsStandAtTheHeadroomScale) {
  // Type B from -90 in both angles: swept as stored.
  const auto r = WebByAngle(2, AngleSteps(-90, 90, 45), AngleSteps(-90, 90, 30),
                     [](float h, float v) { return 200 + h + 2 * v + 400; });
  const double M = 200 + 90 + 180 + 400;
  PlotRequest q;
  q.Polar = 0;
  q.MaxCandela = M;
  q.HorzConeChoices[0] = {kRed, 30, 1};
  q.VertPlaneChoices[1] = {kBlue, 45, 1};
  Plot p;
  p.run(r, q);
  ASSERT_EQ(p.message, "");
  auto y = [&](double c) { return (c + M / 16) * 1000 / (17 * M / 16); };
  const auto cone = p.coloured(kRed);
  ASSERT_EQ(cone.size(), 4u);
  for (std::size_t i = 0; i < cone.size(); ++i) {
    const float h = -90 + 45 * float(i + 1);
    EXPECT_NEAR(cone[i].b.x(), h * 1000 / 180, kTol);
    EXPECT_NEAR(cone[i].b.y(), y(600 + h + 60), kTol);
  }
  const auto plane = p.coloured(kBlue);
  ASSERT_EQ(plane.size(), 6u);
  for (std::size_t i = 0; i < plane.size(); ++i) {
    const float v = -90 + 30 * float(i + 1);
    EXPECT_NEAR(plane[i].b.x(), v * 1000 / 180, kTol);
    EXPECT_NEAR(plane[i].b.y(), y(600 + 45 + 2 * v), kTol);
  }
}

TEST(CandelaPlot, GridsAndLabelsOfTheFourLayouts) {
  const auto typeB = WebByAngle(2, AngleSteps(0, 90, 30), AngleSteps(0, 90, 30), [](float, float) { return 500.0; });
  const auto typeC = WebByAngle(1, AngleSteps(0, 90, 30), AngleSteps(0, 90, 30), [](float, float) { return 500.0; });
  struct Case {
    const char* what;
    const PhotometricRecord* rec;
    int polar;
    std::size_t greyLines;
    std::vector<std::string> greyTexts;
  };
  const Case cases[] = {
      // Axes, 37 spokes, 4 rings of 36 lines; ring labels from the inner ring out.
      {"polar type C", &typeC, -1, 2 + 37 + 4 * 36, {"250", "500", "750", "1000"}},
      {"polar type B", &typeB, -1, 2 + 37 + 4 * 36, {"250", "500", "750", "1000"}},
      {"cartesian type B", &typeB, 0, 7 + 5, {".", "250.", "500.", "750.", "1000.", "90", "-90"}},
      {"cartesian type C", &typeC, 0, 13 + 5, {".", "250.", "500.", "750.", "1000.", "90", "180", "270", "180"}},
  };
  for (const Case& c : cases) {
    PlotRequest q;
    q.Polar = c.polar;
    q.MaxCandela = 1000;
    q.ShowRingLabels = true;
    q.ShowCurveLabels = true;
    Plot p;
    p.run(*c.rec, q);
    EXPECT_EQ(p.message, "") << c.what;
    EXPECT_EQ(p.target.fills.size(), 1u) << c.what << ": cleared once";
    EXPECT_EQ(p.coloured(kGrey).size(), c.greyLines) << c.what;
    EXPECT_EQ(p.textsIn(kGrey), c.greyTexts) << c.what;
  }
  // Ring labels only with the flag, and "##" leaves a zero out.
  PlotRequest q;
  q.MaxCandela = 1000;
  Plot p;
  p.run(typeC, q);
  EXPECT_TRUE(p.texts.empty());
  EXPECT_EQ(gfnFormatWhole(0), ".");
  EXPECT_EQ(gfnFormatWhole(249.6), "250.");
}

TEST(CandelaPlot, WhatStopsOrSkipsThePlot) {
  const auto r = WebByAngle(1, AngleSteps(0, 90, 30), AngleSteps(0, 90, 30), [](float, float) { return 500.0; });
  {
    PlotRequest q;
    q.Polar = 1;
    q.MaxCandela = 500;
    Plot p;
    p.run(r, q);
    EXPECT_EQ(p.message, "");
    EXPECT_TRUE(p.target.calls.empty()) << "another layout value draws nothing";
  }
  {
    PlotRequest q;
    q.Suppress = true;
    q.MaxCandela = 500;
    Plot p;
    p.run(r, q);
    EXPECT_TRUE(p.target.calls.empty()) << "suppressed: not even cleared";
  }
  {
    PlotRequest q;
    q.Polar = 0;
    q.MaxCandela = 0;
    Plot p;
    p.run(r, q);
    EXPECT_EQ(p.message, "Division by zero");
    EXPECT_TRUE(p.target.calls.empty()) << "the cartesian scale fails before the clear";
  }
  {
    PlotRequest q;
    q.MaxCandela = 0;
    q.ShowRingLabels = true;
    Plot none;
    none.run(r, q);
    EXPECT_EQ(none.message, "") << "the grid alone needs no maximum";
    EXPECT_TRUE(none.texts.empty()) << "the ring labels of a maximum of 0 are empty texts";
    q.PlaneArgs[0] = {kBlue, 0, -1};
    Plot p;
    p.run(r, q);
    EXPECT_EQ(p.message, "Division by zero");
    EXPECT_EQ(p.coloured(kGrey).size(), 2u + 37 + 4 * 36) << "the grid stays";
    EXPECT_TRUE(p.coloured(kBlue).empty());
  }
}

TEST(CandelaPlot, PolarTypeCCurveNumbersRunAcrossPlanesAndCones) {
  const auto r = WebByAngle(1, AngleSteps(0, 360, 10), AngleSteps(0, 90, 5), [](float, float) { return 500.0; });
  PlotRequest q;
  q.MaxCandela = 500;
  q.ShowCurveLabels = true;
  q.MaxHorAngle = 0;
  q.MaxVertAngle = 45;
  q.PlaneArgs[3] = {kBlue, 99, -1};  // the maximum's plane takes MaxHorAngle, not its entry's angle
  q.PlaneArgs[0] = {kRed, 200, -1};
  q.PlaneArgs[1] = {kGrey, 90, 1};   // a flag other than -1 shows nothing
  q.ConeArgs[3] = {platform::RGB(0, 128, 0), 0, -1};
  Plot p;
  p.run(r, q);
  ASSERT_EQ(p.message, "");
  std::vector<std::string> numbers;
  for (const auto& t : p.texts) numbers.push_back(t.text);
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(p.texts[0].color, kBlue);
  EXPECT_EQ(p.texts[1].color, kRed);
  // Plane 200 is drawn on the left, its opposite half (20) on the right.
  const auto red = p.coloured(kRed);
  ASSERT_EQ(red.size(), 2u * 18);
  EXPECT_LT(red[10].b.x(), 500);
  EXPECT_GT(red[18 + 10].b.x(), 500);
  // Without curve labels: no numbers and no letters.
  q.ShowCurveLabels = false;
  Plot quiet;
  quiet.run(r, q);
  EXPECT_TRUE(quiet.texts.empty());
}

TEST(CandelaPlot, TypeBHalfRangeSweepsAreMirroredAndLabelled) {
  const auto r = WebByAngle(2, AngleSteps(0, 90, 30), AngleSteps(0, 90, 30), [](float h, float v) { return 100 + h + v; });
  PlotRequest q;
  q.MaxCandela = 280;
  q.ShowCurveLabels = true;
  q.HorzConeChoices[2] = {kRed, 0, 1};
  q.VertPlaneChoices[0] = {kBlue, 0, 1};
  Plot p;
  p.run(r, q);
  ASSERT_EQ(p.message, "");
  const auto cone = p.coloured(kRed);
  ASSERT_EQ(cone.size(), 6u);  // -90, -60, -30, 0, 30, 60, 90
  // Angle 0 points down: the point at 0 lies straight below the centre.
  EXPECT_NEAR(cone[2].b.x(), 500, kTol);
  EXPECT_LT(cone[2].b.y(), 500);
  // Mirrored values: the points at -60 and 60 mirror each other about the vertical axis.
  EXPECT_NEAR(cone[0].b.x() - 500, -(cone[4].b.x() - 500), kTol);
  EXPECT_NEAR(cone[0].b.y(), cone[4].b.y(), kTol);
  EXPECT_EQ(p.textsIn(kRed), std::vector<std::string>{"H"});
  EXPECT_EQ(p.textsIn(kBlue), std::vector<std::string>{"V"});
}

TEST(CandelaPlot, CartesianConesFollowTheSymmetryClass) {
  struct Case {
    const char* what;
    int symmetryClass;
    std::vector<float> hor;
    std::size_t segments;
  };
  const Case cases[] = {
      {"one plane: 2-degree steps beyond 1, mirrored", 0, {0}, 2 * 90},
      {"quadrant: two sweeps, each mirrored", 1, AngleSteps(0, 90, 30), 2 * 2 * 3},
      {"bilateral: mirrored", 2, AngleSteps(0, 180, 30), 2 * 6},
      {"full: shifted copy", 3, AngleSteps(0, 360, 30), 2 * 12},
      {"90 to 270: mirror and the copy about 90", 4, AngleSteps(90, 270, 30), 3 * 6},
      {"a type B class draws no cone", 6, AngleSteps(0, 180, 30), 0},
  };
  for (const Case& c : cases) {
    const auto r = WebByAngle(1, c.hor, AngleSteps(0, 90, 30), [](float, float) { return 400.0; });
    PlotRequest q;
    q.Polar = 0;
    q.MaxCandela = 400;
    q.SymmetryClass = c.symmetryClass;
    q.HorzConeChoices[0] = {kRed, 30, 1};
    Plot p;
    p.run(r, q);
    EXPECT_EQ(p.message, "") << c.what;
    EXPECT_EQ(p.coloured(kRed).size(), c.segments) << c.what;
  }
  // Planes are drawn whatever the class: the chosen half on the right, the opposite half
  // (looked up at H + 180) on the left.
  const auto r = WebByAngle(1, AngleSteps(0, 360, 90), AngleSteps(0, 90, 30),
                     [](float h, float) { return h == 90 ? 400.0 : 100.0; });
  PlotRequest q;
  q.Polar = 0;
  q.MaxCandela = 400;
  q.SymmetryClass = 7;
  q.VertPlaneChoices[0] = {kBlue, 270, 1};
  Plot p;
  p.run(r, q);
  const auto plane = p.coloured(kBlue);
  ASSERT_EQ(plane.size(), 6u);
  EXPECT_GT(plane[0].b.x(), 0);
  EXPECT_LT(plane[3].b.x(), 0);
  EXPECT_NEAR(plane[3].b.y(), 1000, kTol) << "the left half is looked up at 90";
}

}  // namespace

// The ring values of a report tool's polar grid in a plot box of a tab's size: each stands beside the
// vertical axis just inside the top of its ring, touching neither line there, whatever the
// figures' width (up to the seven digits of a floodlight).
TEST(PolarGrid, RingValuesStandClearOfTheAxisAndTheirRing) {
  testApp();
  for (double extent : {100.0, 4300.0, 2643586.0}) {
    SCOPED_TRACE(extent);
    RecordingTarget target{QSize(397, 397)};
    platform::Surface surface{target};
    surface.Scale(0, 1000, 1001, -1000);
    SurfacePen pen(surface, 1);
    PolarRules rules{0.0174532925, [](double v) { return std::to_string(std::lround(v)); }};
    rules.ringValuesClear = true;  // the report tools' rule
    gsbPolarGrid(pen, rules, true, extent);
    ASSERT_EQ(target.texts.size(), 4u);
    const double axis = surface.ToPixels(500, 0).x();
    for (std::size_t i = 0; i < target.texts.size(); ++i) {
      const auto& t = target.texts[i];
      const QRectF r(t.topLeft, QSizeF(t.width, t.height));
      const double ringTop = surface.ToPixels(500, 500 + 125 * double(i + 1)).y();
      EXPECT_GT(r.left(), axis + 1) << t.text.toStdString();
      EXPECT_GT(r.top(), ringTop + 1) << t.text.toStdString();
    }
  }
}

// The texts of a polar plot as drawn (ring values, then the curves' numbers) in a plot box of a
// tab's size: every one shown, no two on each other and each inside the picture, for webs whose numbers fall on a
// ring value or on each other where their curves put them (a number at the top of the vertical
// axis beside the outer ring's value, "5" on the ring value "550", seven-digit ring values), in
// the report tools' layout and in the one with the values on the axis.
TEST(PolarGrid, RingValuesAndCurveNumbersNeverOverlap) {
  testApp();
  std::vector<float> hor, vert;
  for (int h = 0; h <= 360; h += 15) hor.push_back(float(h));
  for (int v = 0; v <= 180; v += 5) vert.push_back(float(v));
  const double kRad = 0.0174532925;
  const struct {
    const char* name;
    std::function<double(float, float)> cd;
    double extent;
  } webs[] = {
      {"even at the outer ring", [](float, float) { return 1000.0; }, 1000},
      {"downlight of 2200 cd", [&](float, float v) { return v < 90 ? 2200 * std::cos(v * kRad) : 0.0; }, 2200},
      {"uplight of 4300000 cd", [&](float h, float v) { return v > 90 ? -4300000 * std::cos(v * kRad) : 10.0 + h; }, 4300000},
  };
  const std::vector<Curve> planes = {{0, kBlue}, {90, kRed}, {45, kBlue}};
  const std::vector<Curve> cones = {{30, kRed}, {60, kBlue}, {85, kRed}, {120, kBlue}};
  for (const auto& w : webs)
    for (bool clear : {true, false}) {
      SCOPED_TRACE(std::string(w.name) + (clear ? ", values clear of the axis" : ", values on the axis"));
      const PhotometricRecord r = WebByAngle(1, hor, vert, w.cd);
      RecordingTarget target{QSize(397, 397)};
      platform::Surface surface{target};
      surface.Scale(0, 1000, 1001, -1000);
      SurfacePen pen(surface, 1);
      PolarRules rules{kRad, [](double v) { return std::to_string(std::lround(v)); }};
      rules.ringValuesClear = clear;
      gsbPolarGrid(pen, rules, true, w.extent);
      gsbPolarTypeCCurves(pen, rules, r, true, w.extent, planes, cones);
      // Four ring values and the numbers of three planes and four cones, all shown.
      ASSERT_EQ(target.texts.size(), 11u);
      const QRectF picture(0, 0, 397, 397);
      std::vector<QRectF> drawn;
      for (const auto& t : target.texts) drawn.push_back(QRectF(t.topLeft, QSizeF(t.width, t.height)));
      for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_TRUE(picture.contains(drawn[i])) << target.texts[i].text.toStdString();
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
          EXPECT_FALSE(drawn[i].intersects(drawn[j]))
              << target.texts[i].text.toStdString() << " on " << target.texts[j].text.toStdString();
      }
    }
}
