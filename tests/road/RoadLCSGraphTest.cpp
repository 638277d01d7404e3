// The LCS graph drawn on the tab's picture box (left as a PNG) and on a recording printer,
// against the closed forms of its chart: a value v ends at radius 450 v / S.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "TestApp.h"
#include "platform/Printer.h"
#include "platform/RecordingTarget.h"
#include "platform/Surface.h"
#include "road/RoadFixture.h"
#include "tools/road/RoadLCSGraph.h"

using namespace RoadReportMod;

namespace {

constexpr const char* kColourKeys[10] = {"LCSFLColor", "LCSFMColor", "LCSFHColor", "LCSFVHColor", "LCSBLColor",
                                         "LCSBMColor", "LCSBHColor", "LCSBVHColor", "LCSULColor", "LCSUHColor"};

class LCSGraph : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    testApp();
    for (int z = 0; z < 10; ++z) colours_[size_t(z)] = RoadReportSettings.Color(kColourKeys[z]);
    gLCSZoneLumens = {400, 600, 200, 300, 450, 700, 100, 250, 150, 800};
    gLCSPctLuminaire = {};
    gLCSPctLamp = {};
    gLCSPctLampAvailable = true;
    gLampLumens = 1000;
  }
  LCSChart::ZoneColors colours_{};
};

// Zones and an angle inside each (uplight high off the vertical axis, where the ring values stand).
struct ZoneAt { int zone; float angle; };
const ZoneAt kZones[] = {{0, 15}, {1, 45}, {2, 70}, {3, 85}, {4, 345}, {5, 315},
                         {6, 290}, {7, 275}, {8, 95}, {8, 265}, {9, 200}};

}  // namespace

TEST_F(LCSGraph, SectorsOnTheTabEndAtTheirValuesRadius) {
  platform::PictureBox picLCS;
  picLCS.resize(361, 361);
  std::string error = "stale";
  gsbDrawLCSGraph(nullptr, picLCS, 0, 0, 0, 0, 0, "", 1, 2, colours_, error);  // S = the lamp lumens
  EXPECT_EQ(error, "");
  const QImage image = picLCS.Picture();
  image.save(testOutputDir() + "/Streetlux-lcs-graph.png");
  platform::Surface& box = picLCS.surface();
  for (const ZoneAt& z : kZones) {
    const double r = 450 * gLCSZoneLumens[size_t(z.zone)] / 1000.0;
    auto pixel = [&](double radius) {
      double x, y;
      LCSChart::gsbChartPoint(z.angle, radius, x, y);
      const QPoint p = box.ToPixels(x, y).toPoint();
      return platform::RGBFromColor(image.pixelColor(p));
    };
    EXPECT_EQ(pixel(r - 12), colours_[size_t(z.zone)]) << "zone " << z.zone << " inside";
    EXPECT_NE(pixel(r + 15), colours_[size_t(z.zone)]) << "zone " << z.zone << " outside";
  }
}

TEST_F(LCSGraph, OnPaperTheBoxTakesTheChartAndTheRingValues) {
  gLCSPctLuminaire = {37.2f, 20, 10, 1, 30, 15, 5, 0, 2, 4};
  platform::RecordingTarget rec(QSize(100, 100));
  platform::Printer printer;
  printer.RecordInto(&rec);
  platform::PictureBox picLCS;
  const double left = 720, top = 1872, side = 10080;
  std::string error;
  gsbDrawLCSGraph(&printer.hDC(), picLCS, 1, int(left), int(top), int(side), int(side), "", 0, 1, colours_, error);
  EXPECT_EQ(error, "");
  platform::Surface& twips = printer.surface();
  // A recorded point in chart units of the box.
  auto chart = [&](QPointF px) {
    const QPointF t = twips.FromPixels(px);
    return QPointF((t.x() - left) * 1001 / side, 1000 - (t.y() - top) * 1000 / side);
  };
  std::vector<QString> texts;
  for (const auto& t : rec.texts) texts.push_back(t.text);
  for (const char* ring : {"9%", "19%", "28%", "37%"}) {
    const auto it = std::find(texts.begin(), texts.end(), QString(ring));
    ASSERT_NE(it, texts.end()) << ring;
    const int i = int(it - texts.begin());
    const QPointF at = chart(rec.texts[size_t(i)].topLeft);
    EXPECT_NEAR(at.x(), 500, 2.5) << ring;
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), QString("% Luminaire Lumens")), texts.end());
  // FL's arc (its colour, away from the centre) lies at 450 x 37.2 / 37.2 = the outer ring; FM's at
  // 450 x 20 / 37.2.
  for (int zone : {0, 1}) {
    const double r = 450 * gLCSPctLuminaire[size_t(zone)] / 37.2;
    int arcPoints = 0;
    for (const auto& l : rec.lines) {
      if (l.color != colours_[size_t(zone)]) continue;
      const QPointF a = chart(l.from), b = chart(l.to);
      if (std::hypot(a.x() - 500, a.y() - 500) < 5) continue;  // a fill ray
      EXPECT_NEAR(std::hypot(b.x() - 500, b.y() - 500), r, 2.5) << "zone " << zone;
      ++arcPoints;
    }
    EXPECT_EQ(arcPoints, 6) << "zone " << zone;  // 30 degrees in 5-degree steps
  }
  // The frame is the box itself.
  const QPointF corner = chart(rec.lines.front().from);
  EXPECT_NEAR(corner.x(), 0, 2.5);
  EXPECT_NEAR(corner.y(), 0, 2.5);
}

// With nothing above 0 the first radius divides by zero: the box stays cleared, the paper has
// the frame only, and the device context is given back as it was.
TEST_F(LCSGraph, NoScaleLeavesTheClearedBoxAndTheFrame) {
  gLCSZoneLumens = {};
  std::string error;
  platform::PictureBox picLCS;
  picLCS.resize(120, 120);
  gsbDrawLCSGraph(nullptr, picLCS, 0, 0, 0, 0, 0, "", 0, 2, colours_, error);
  EXPECT_EQ(error, "Division by zero");
  const QImage image = picLCS.Picture();
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7) ASSERT_EQ(image.pixel(x, y), image.pixel(0, 0));

  platform::RecordingTarget rec(QSize(100, 100));
  platform::Printer printer;
  printer.RecordInto(&rec);
  platform::Surface& dc = printer.hDC();
  dc.SelectPen({platform::RGB(1, 2, 3), 5});
  gsbDrawLCSGraph(&dc, picLCS, 1, 720, 1872, 10080, 10080, "", 0, 2, colours_, error);
  EXPECT_EQ(error, "Division by zero");
  EXPECT_EQ(rec.lines.size(), 4u);
  EXPECT_TRUE(rec.texts.empty() || (rec.texts.size() == 1 && rec.texts[0].text.trimmed().isEmpty()));
  EXPECT_EQ(dc.ToPixels(100, 100), QPointF(100, 100));
  EXPECT_EQ(dc.SelectPen({}).color, platform::RGB(1, 2, 3));
}

TEST_F(LCSGraph, ScaleAndValuesByBasisAndDisplayType) {
  gLCSPctLuminaire = {10, 40, 0, 0, 0, 0, 0, 0, 0, 0};
  gLCSPctLamp = {5, 20, 0, 0, 0, 0, 0, 0, 0, 0};
  struct Case { const char* what; int basis, type; double scalingValue; double s; };
  const Case cases[] = {
      {"largest lumens", 0, 2, 1000, 800},
      {"largest % luminaire", 0, 1, 1000, 40},
      {"lamp lumens", 1, 2, 1000, 1000},
      {"100 % for percentages", 1, 0, 1000, 100},
      {"the scaling value", 2, 2, 1234, 1234},
      {"no scaling value: lamp lumens", 2, 2, 0, 1000},
      {"another basis", 3, 2, 1000, 0},
      {"another display type", 0, 5, 1000, 0},
  };
  for (const Case& c : cases) {
    RoadReportSettings.Set("LCSScalingValue", c.scalingValue);
    EXPECT_DOUBLE_EQ(gfnLCSScale(c.basis, c.type), c.s) << c.what;
  }
  EXPECT_EQ(gfnLCSPlotValues(0)[1], 20);
  // Absolute photometry has no lamp percentages: type 0 draws none.
  gLCSPctLampAvailable = false;
  EXPECT_EQ(gfnLCSPlotValues(0), LCSChart::ZoneValues{});
  EXPECT_EQ(gfnLCSScale(0, 0), 0);
  EXPECT_EQ(gfnLCSGraphTitle(0), "% Lamp Lumens");
  EXPECT_EQ(gfnLCSGraphTitle(2), "Luminaire Lumens");
}
