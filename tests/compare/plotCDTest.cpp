// The comparison's candela plot on recording surfaces: plane points at their radius on their side,
// curve numbers at their thresholds, the overlay of three files on one grid (never cleared, ring
// values once), records that get the grid only, a scale of 0, and the printed plot with its frame,
// black grid, solid curves and the device context given back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CompareFixture.h"
#include "TestApp.h"
#include "platform/Printer.h"
#include "platform/RecordingTarget.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/ReportSupport.h"
#include "tools/compare/plotCD.h"

namespace {

using namespace Compare;
constexpr long kGrey = platform::RGB(192, 192, 192);
constexpr long kRed = platform::RGB(255, 0, 0);
constexpr long kGreen = platform::RGB(0, 255, 0);
constexpr long kBlue = platform::RGB(0, 0, 255);
constexpr double kRad = 0.01745329;

struct Seg {
  QPointF a, b;
  long color;
};
struct Text {
  QPointF at;
  std::string text;
  long color;
};

class PlotCDTest : public CompareTest {
 protected:
  void SetUp() override {
    testApp();
    CompareTest::SetUp();
    compared(3);
    gPlotCandela = [](PlotCandelaArgs& a) { plotCD::gsbPlotCandela(a); };
  }
  void TearDown() override { gPlotCandela = {}; }
  // One call for file f with its plane or cone at angle; Target the recording surface.
  PlotCandelaArgs call(int f, bool plane, float angle, double scale, bool numbers = false) {
    PlotCandelaArgs a;
    a.Target = &surface;
    a.RingLabels = false;
    a.NumberCurves = numbers;
    a.ScaleCandela = scale;
    (plane ? a.Planes : a.Cones)[f - 1] = true;
    (plane ? a.PlaneAngles : a.ConeAngles)[f - 1] = angle;
    (plane ? a.PlaneColors : a.ConeColors)[f - 1] = FileColors[f - 1];
    a.Message = "not emptied";
    CurrentFileIndex = f;
    plotCD::gsbPlotCandela(a);
    return a;
  }
  void collect() {
    segs.clear();
    texts.clear();
    for (const auto& l : target.lines) segs.push_back({surface.FromPixels(l.from), surface.FromPixels(l.to), l.color});
    for (const auto& t : target.texts) texts.push_back({surface.FromPixels(t.topLeft), t.text.toStdString(), t.color});
  }
  std::vector<Seg> coloured(long c) const {
    std::vector<Seg> out;
    for (const auto& s : segs)
      if (s.color == c) out.push_back(s);
    return out;
  }
  static bool hasEnd(const std::vector<Seg>& s, QPointF p, double tol = 1.5) {
    for (const Seg& g : s)
      if (std::hypot(g.a.x() - p.x(), g.a.y() - p.y()) < tol || std::hypot(g.b.x() - p.x(), g.b.y() - p.y()) < tol)
        return true;
    return false;
  }
  platform::RecordingTarget target{QSize(1001, 1000)};
  platform::Surface surface{target};
  std::vector<Seg> segs;
  std::vector<Text> texts;
};

// Candela 1000 - 2v + h/2 over the given horizontal angles, vertical 0 to 180 by 10.
PhotometricRecord web(const std::vector<float>& hor, std::vector<float> vert = AngleSteps(0, 180, 10)) {
  return WebByAngle(1, hor, vert, [](float h, float v) { return 1000 - 2 * v + h / 2; });
}

TEST_F(PlotCDTest, PlanePointsLieAtTheirRadiusOnTheirSide) {
  CompareRecords(1) = web({0, 90, 180, 270, 360});
  struct Row {
    float plane;
    float half;   // the half-plane drawn
    double side;  // +1 right of the vertical axis, -1 left
  };
  for (const Row& row : {Row{45, 45, 1}, Row{45, 225, -1}, Row{135, 135, -1}, Row{135, 315, 1}, Row{0, 0, 1},
                         Row{0, 180, -1}}) {
    SCOPED_TRACE(row.half);
    target.Clear();
    call(1, true, row.plane, 2000);
    collect();
    const std::vector<Seg> red = coloured(kRed);
    // 18 segments a half-plane.
    EXPECT_EQ(red.size(), 36u);
    for (float v = 0; v <= 180; v += 10) {
      const double c = 1000 - 2 * v + row.half / 2;
      const double r = 500 * c / 2000;
      const QPointF p(500 + row.side * r * std::sin(v * kRad), 500 - r * std::cos(v * kRad));
      EXPECT_TRUE(hasEnd(red, p)) << "v " << v;
    }
  }
}

TEST_F(PlotCDTest, CurveNumbersStandAtTheirThresholds) {
  struct Row {
    int file;
    bool plane;
    std::vector<float> hor;
    float angle;
    const char* text;
    float at;  // the data angle the number stands at: vertical for a plane, horizontal for a cone
    double drawAt;  // the cone's drawing angle there
  };
  const std::vector<Row> rows = {
      {1, true, {0, 90, 180, 270, 360}, 0, "1", 40, 0},  // beyond 30
      {2, true, {0, 90, 180, 270, 360}, 0, "2", 60, 0},  // beyond 50
      {3, true, {0, 90, 180, 270, 360}, 0, "3", 60, 0},
      {1, false, {0, 90, 180, 270, 360}, 60, "4", 90, 90},   // last 360: beyond 20
      {1, false, {0, 30, 60, 90}, 60, "4", 60, 60},          // last 90: beyond (1 + 1) x 20
      {2, false, AngleSteps(0, 180, 30), 60, "5", 60, 60},   // last 180: beyond (2 + 1) x 10
      {3, false, AngleSteps(90, 270, 30), 60, "6", 90, 90},  // last 270: the second pass, beyond 10
      {3, false, {0}, 60, "6", 50, 50},                      // one plane: 10-degree steps, beyond 40
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.text) + (row.plane ? " plane" : " cone") + " last " + std::to_string(row.hor.back()));
    CompareRecords(row.file) = web(row.hor);
    target.Clear();
    call(row.file, row.plane, row.angle, 2000, true);
    collect();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, row.text);
    EXPECT_EQ(texts[0].color, FileColors[row.file - 1]);
    const float h = row.plane ? row.angle : row.at, v = row.plane ? row.at : row.angle;
    const double r = 500 * ReportSupport::gfnCandelaAt(CompareRecords(row.file), h, v) / 2000;
    const QPointF p = row.plane ? QPointF(500 + r * std::sin(v * kRad), 500 - r * std::cos(v * kRad))
                                : QPointF(500 + r * std::cos(row.drawAt * kRad), 500 + r * std::sin(row.drawAt * kRad));
    EXPECT_NEAR(texts[0].at.x(), p.x(), 1.5);
    EXPECT_NEAR(texts[0].at.y(), p.y(), 1.5);
  }
  // Data from 90 degrees up: planes get no number.
  CompareRecords(1) = web({0, 360}, AngleSteps(90, 180, 10));
  target.Clear();
  call(1, true, 0, 2000, true);
  collect();
  EXPECT_TRUE(texts.empty());
}

TEST_F(PlotCDTest, ThreeFilesOverlayOnOneGridWithRingValuesOnce) {
  for (int f = 1; f <= 3; ++f) {
    CompareRecords(f) = web({0, 90, 180, 270, 360});
    CompareRecords(f).MaxCandela = 1000.0 * f;
  }
  // Slot 3 left from an earlier, larger comparison does not scale this one of two files.
  CompareFileCount = 2;
  CompareRecords(3).MaxCandela = 99999;
  CurrentFileIndex = 5;
  gsbDraw2DCalls(&surface, true, true, {"0", "90 MAX", "0"}, {"60", "30", "60"});
  EXPECT_EQ(CurrentFileIndex, 5);
  collect();
  EXPECT_TRUE(target.fills.empty());
  // Two planes of 36 segments and two cones (last 360: one pass of 4 segments).
  EXPECT_EQ(coloured(kRed).size(), 40u);
  EXPECT_EQ(coloured(kGreen).size(), 40u);
  EXPECT_TRUE(coloured(kBlue).empty());
  // The grid four times (each call draws it again): axes, 37 spokes and 4 rings of 36 lines.
  EXPECT_EQ(coloured(kGrey).size(), 4u * (2 + 37 + 4 * 36));
  // Ring values on the first file's call of each kind, at the top of each ring, scale 2000.
  std::vector<std::string> labels;
  for (const Text& t : texts) labels.push_back(t.text);
  const std::vector<std::string> once = {"500", "1000", "1500", "2000"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(labels, twice);
  for (int r = 1; r <= 4; ++r) {
    EXPECT_NEAR(texts[size_t(r - 1)].at.x(), 500, 1.5);
    EXPECT_NEAR(texts[size_t(r - 1)].at.y(), 500 + 125 * r, 1.5);
  }
  // The box keeps the plot's scale and the last curve's width.
  EXPECT_EQ(surface.ScaleTop(), 1000);
  EXPECT_EQ(surface.ScaleWidth(), 1001);
  EXPECT_EQ(surface.ScaleHeight(), -1000);
}

TEST_F(PlotCDTest, OtherTypesAndAZeroScaleDrawTheGridOnly) {
  struct Row {
    const char* name;
    int type;
    double scale;
    std::vector<std::string> labels;
  };
  for (const Row& row : {Row{"type B", 2, 2000, {"500", "1000", "1500", "2000"}}, Row{"scale 0", 1, 0, {}}}) {
    SCOPED_TRACE(row.name);
    CompareRecords(1) = web({0, 90, 180, 270, 360});
    CompareRecords(1).PhotometricType = row.type;
    target.Clear();
    PlotCandelaArgs a;
    a.Target = &surface;
    a.RingLabels = a.NumberCurves = true;
    a.ScaleCandela = row.scale;
    a.Planes[0] = a.Cones[0] = true;
    a.PlaneColors[0] = a.ConeColors[0] = kRed;
    a.Message = "x";
    CurrentFileIndex = 1;
    plotCD::gsbPlotCandela(a);
    collect();
    EXPECT_EQ(a.Message, "");
    EXPECT_EQ(coloured(kGrey).size(), 2u + 37 + 4 * 36);
    EXPECT_TRUE(coloured(kRed).empty());
    // A ring value of 0 is the empty text.
    std::vector<std::string> labels;
    for (const Text& t : texts)
      if (!t.text.empty()) labels.push_back(t.text);
    EXPECT_EQ(labels, row.labels);
  }
  // A surface kind other than 0 and 1 draws nothing.
  target.Clear();
  PlotCandelaArgs a;
  a.Target = &surface;
  a.TargetKind = 2;
  a.ScaleCandela = 100;
  plotCD::gsbPlotCandela(a);
  EXPECT_TRUE(target.lines.empty());
}

TEST_F(PlotCDTest, PrintedPlotHasItsFrameBlackGridAndSolidCurves) {
  CompareRecords(2) = web({0, 90, 180, 270, 360});
  platform::RecordingTarget paper(QSize(100, 100));
  platform::Printer printer;
  printer.RecordInto(&paper);
  ReportPages::gsbSetPageLayout();
  platform::Surface& dc = printer.hDC();
  dc.SelectPen({platform::RGB(1, 2, 3), 5});
  platform::PictureBox box;
  platform::Surface& scale = box.surface();
  scale.Scale(0, 1000, 1001, -1000);
  PlotLineWidth = 1;
  PlotCandelaArgs a;
  a.Target = &printer;
  a.ScaleObject = &box;
  a.TargetKind = 1;
  a.Left = 720;
  a.Top = 720 + 1440;
  a.Width = a.Height = 8640;
  a.RingLabels = a.NumberCurves = true;
  a.ScaleCandela = 2000;
  a.Planes[1] = true;
  a.PlaneAngles[1] = 0;
  a.PlaneColors[1] = kGreen;
  a.PrinterLineStyle = 3;
  CurrentFileIndex = 2;
  plotCD::gsbPlotCandela(a);
  printer.KillDoc();
  platform::Surface& twips = printer.surface();
  // A recorded point in plot units.
  auto plot = [&](QPointF px) {
    const QPointF t = twips.FromPixels(px);
    return QPointF((t.x() - 720) * 1001 / 8640, 1000 - (t.y() - 2160) * 1000 / 8640);
  };
  ASSERT_GE(paper.lines.size(), 4u);
  const QPointF corners[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(paper.lines[size_t(k)].color, 0);
    const QPointF p = plot(paper.lines[size_t(k)].from);
    EXPECT_NEAR(p.x(), corners[k].x(), 3) << k;
    EXPECT_NEAR(p.y(), corners[k].y(), 3) << k;
  }
  std::size_t black = 0, green = 0;
  for (const auto& l : paper.lines) {
    if (l.color == 0) ++black;
    if (l.color == kGreen) {
      ++green;
      EXPECT_EQ(l.style, Qt::SolidLine);
    }
  }
  EXPECT_EQ(black, 4u + 2 + 37 + 4 * 36);
  EXPECT_EQ(green, 36u);
  std::vector<std::string> labels;
  for (const auto& t : paper.texts)
    if (!t.text.trimmed().isEmpty()) labels.push_back(t.text.toStdString());
  EXPECT_EQ(labels, (std::vector<std::string>{"500", "1000", "1500", "2000", "2"}));
  // The scale object took the line style; the device context is as it was found.
  EXPECT_EQ(scale.DrawStyle, 3);
  EXPECT_EQ(dc.ToPixels(100, 100), QPointF(100, 100));
  EXPECT_EQ(dc.SelectPen({}).color, platform::RGB(1, 2, 3));
}

}  // namespace
