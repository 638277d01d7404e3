// The library preview's plot options, and its two plots drawn on a recording surface and into an
// image against the closed forms of their geometry: a candela value c ends at radius c x 500 / maximum (polar
// preview), a zone value v at radius v x 450 / the largest (LCS chart).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TestApp.h"
#include "platform/CommonDialog.h"
#include "platform/RecordingTarget.h"
#include "platform/SettingsStore.h"
#include "platform/Surface.h"
#include "platform/Units.h"
#include "reportkit/ReportSupport.h"
#include "tests/readers/ScratchDir.h"
#include "tools/library/CatalyxPreview.h"

using VeldraMain::ScratchRecords;

namespace {

constexpr double kDeg = 0.01745329;

// A surface one pixel per chart unit, recording every line and text.
struct Recorded {
  platform::RecordingTarget target{QSize(1001, 1000)};
  platform::Surface box{target};
  QPointF chart(QPointF px) const { return box.FromPixels(px); }
  // The chart-unit end points of the lines drawn in colour.
  std::vector<QPointF> ends(long colour) const {
    std::vector<QPointF> out;
    for (const auto& l : target.lines)
      if (l.color == colour) out.push_back(chart(l.to));
    return out;
  }
  std::vector<QString> texts() const {
    std::vector<QString> out;
    for (const auto& t : target.texts) out.push_back(t.text);
    return out;
  }
};

// A record whose candela grows with the horizontal angle: 100 + h at 45 degrees, half of it at
// 0 and 90.
PhotometricRecord growingTypeC() {
  PhotometricRecord r;
  r.PhotometricType = 1;
  r.NumVertAngles = 3;
  r.NumHorAngles = 5;
  r.VertAngles.ReDim(3);
  r.HorAngles.ReDim(5);
  r.Candela.ReDim(5, 3);
  for (int v = 1; v <= 3; ++v) r.VertAngles(v) = 45.0f * (v - 1);
  for (int h = 1; h <= 5; ++h) {
    r.HorAngles(h) = 90.0f * (h - 1);
    for (int v = 1; v <= 3; ++v) r.Candela(h, v) = (100 + r.HorAngles(h)) / (v == 2 ? 1 : 2);
  }
  r.MaxCandela = 460;
  r.MaxCandelaHorAngle = 360;
  r.MaxCandelaVertAngle = 45;
  return r;
}

void expectNear(QPointF got, double x, double y, const char* what) {
  EXPECT_NEAR(got.x(), x, 1.0) << what;
  EXPECT_NEAR(got.y(), y, 1.0) << what;
}

class CatalyxPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    ScratchRecords.ReDim(1);
    options_ = Catalyx::gfnDefaultPlotOptions();
  }
  ReportSupport::PolarFamilies options_;
};

// A corpus file's plane through the maximum: each vertical angle's point lies at the radius its
// candela gives, on the right half for the plane and the left for its opposite.
TEST_F(CatalyxPreview, TypeCPlaneThroughTheMaximumAtItsCandela) {
  ScratchDir dir;
  std::string path = dir.write("lum.ies", readBytes(std::string(VELDRA_CORPUS) +
                                                    "/ies/eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies")),
              message;
  ScratchRecords(1).Filename = path;
  Catalyx::gsbReadIESFile(ScratchRecords(1).Filename, message);
  ASSERT_EQ(message, "");
  const PhotometricRecord& r = ScratchRecords(1);
  options_.HorPlaneMaxCd = 0;
  Recorded rec;
  Catalyx::gsbDrawPolarPlot(rec.box, r.MaxCandela, r.MaxCandelaHorAngle, r.MaxCandelaVertAngle, options_, message);
  ASSERT_EQ(message, "");
  const std::vector<QPointF> ends = rec.ends(options_.VertPlaneMaxCdColor);
  const int nv = r.NumVertAngles;
  ASSERT_EQ(ends.size(), std::size_t(2 * (nv - 1)));
  float opposite = r.MaxCandelaHorAngle + 180;
  if (opposite >= 360) opposite -= 360;
  for (int half = 0; half < 2; ++half) {
    const float h = half == 0 ? r.MaxCandelaHorAngle : opposite;
    const bool right = (h >= 0 && h <= 90) || (h > 270 && h <= 360);
    for (int j = 2; j <= nv; ++j) {
      const float v = r.VertAngles(j);
      const double radius = ReportSupport::gfnCandelaAt(r, h, v) * 500 / r.MaxCandela;
      expectNear(ends[std::size_t(half * (nv - 1) + j - 2)],
                 500 + (right ? 1 : -1) * radius * std::sin(v * kDeg), 500 - radius * std::cos(v * kDeg), "plane");
    }
  }
  // The maximum itself reaches the outer ring.
  double outer = 0;
  for (const QPointF& p : ends) outer = std::max(outer, std::hypot(p.x() - 500, p.y() - 500));
  EXPECT_NEAR(outer, 500, 1.0);
  EXPECT_TRUE(rec.target.texts.empty());  // the preview carries no text
}

TEST_F(CatalyxPreview, TypeCConeThroughTheMaximumSweepsTheMeasuredPlanes) {
  ScratchRecords(1) = growingTypeC();
  const PhotometricRecord& r = ScratchRecords(1);
  options_.VertPlaneMaxCd = 0;
  Recorded rec;
  std::string message;
  Catalyx::gsbDrawPolarPlot(rec.box, r.MaxCandela, r.MaxCandelaHorAngle, r.MaxCandelaVertAngle, options_, message);
  ASSERT_EQ(message, "");
  const std::vector<QPointF> ends = rec.ends(options_.HorPlaneMaxCdColor);
  ASSERT_EQ(ends.size(), 4u);  // last angle 360: one polyline over the five planes
  for (int i = 2; i <= 5; ++i) {
    const double h = 90.0 * (i - 1);
    const double radius = (100 + h) * 500 / 460;
    expectNear(ends[std::size_t(i - 2)], 500 + radius * std::cos(h * kDeg), 500 + radius * std::sin(h * kDeg), "cone");
  }
  // The grid: axes, 37 spokes and 4 rings of 36 chords, in grey.
  EXPECT_EQ(rec.ends(platform::RGB(192, 192, 192)).size(), 2u + 37u + 4u * 36u);
}

// Type B: a 0 .. 90 set mirrored into -90 .. 90; the maximum on the outer ring (polar) or the top
// edge (rectangular, x = angle x 1000 / 180).
TEST_F(CatalyxPreview, TypeBPolarAndRectangular) {
  PhotometricRecord& r = ScratchRecords(1);
  r.PhotometricType = 2;
  r.NumVertAngles = 3;
  r.NumHorAngles = 3;
  r.VertAngles.ReDim(3);
  r.HorAngles.ReDim(3);
  r.Candela.ReDim(3, 3);
  for (int i = 1; i <= 3; ++i) r.VertAngles(i) = r.HorAngles(i) = 45.0f * (i - 1);
  for (int h = 1; h <= 3; ++h)
    for (int v = 1; v <= 3; ++v) r.Candela(h, v) = 200.0 - 40 * (h - 1) - 50 * (v - 1);
  options_.VertTypeB = 0;
  std::string message;
  {
    SCOPED_TRACE("polar");
    Recorded rec;
    Catalyx::gsbDrawPolarPlot(rec.box, 200, 0, 0, options_, message);
    ASSERT_EQ(message, "");
    const std::vector<QPointF> ends = rec.ends(options_.HorTypeBColor);
    ASSERT_EQ(ends.size(), 4u);  // -90, -45, 0, 45, 90
    expectNear(ends[1], 500, 0, "the maximum at 0 degrees, straight down on the outer ring");
    const double r45 = 160.0 * 500 / 200;
    expectNear(ends[2], 500 + r45 * std::sin(45 * kDeg), 500 - r45 * std::cos(45 * kDeg), "45 degrees");
  }
  {
    SCOPED_TRACE("rectangular");
    options_.PolarTypeB = 0;
    Recorded rec;
    Catalyx::gsbDrawPolarPlot(rec.box, 200, 0, 0, options_, message);
    ASSERT_EQ(message, "");
    const std::vector<QPointF> ends = rec.ends(options_.HorTypeBColor);
    ASSERT_EQ(ends.size(), 4u);
    expectNear(ends[1], 0, 1000, "the maximum on the top edge");
    const double m = 200.0 / 16;
    expectNear(ends[3], 500, (120 + m) * 1000 / (m + 200), "90 degrees on the right edge");
    // Grid: 7 verticals up to the top edge, 5 horizontals across the frame.
    const auto& grid = rec.target.lines;
    ASSERT_GE(grid.size(), 12u);
    expectNear(rec.chart(grid[0].from), -500, m * 1000 / (m + 200), "first vertical from the zero line");
    expectNear(rec.chart(grid[0].to), -500, 1000, "first vertical to the top");
    expectNear(rec.chart(grid[7].from), -500, m * 1000 / (m + 200), "zero line");
    expectNear(rec.chart(grid[7].to), 500, m * 1000 / (m + 200), "zero line");
  }
}

// A type the preview cannot draw clears the box, so that the previous node's plot goes; a maximum
// of 0 leaves the grid and the division's description.
TEST_F(CatalyxPreview, OtherTypesClearAndNoMaximumFails) {
  ScratchRecords(1) = growingTypeC();
  platform::ImageTarget image(QSize(169, 169));
  platform::Surface box(image);
  std::string message;
  Catalyx::gsbDrawPolarPlot(box, 460, 360, 45, options_, message);
  ASSERT_EQ(message, "");
  ScratchRecords(1).PhotometricType = 3;
  Catalyx::gsbDrawPolarPlot(box, 460, 360, 45, options_, message);
  EXPECT_EQ(message, "");
  const QImage& cleared = image.Image();
  for (int y = 0; y < cleared.height(); y += 3)
    for (int x = 0; x < cleared.width(); x += 3) ASSERT_EQ(cleared.pixel(x, y), cleared.pixel(0, 0));

  ScratchRecords(1).PhotometricType = 1;
  Recorded rec;
  Catalyx::gsbDrawPolarPlot(rec.box, 0, 360, 45, options_, message);
  EXPECT_EQ(message, "Division by zero");
  EXPECT_EQ(rec.target.lines.size(), 2u + 37u + 4u * 36u);
}

TEST_F(CatalyxPreview, LCSChartScalesToTheLargestValue) {
  const LCSChart::ZoneValues values = {20, 123.5f, 60, 10, 20, 40, 30, 5, 2, 1};
  Recorded rec;
  std::string message = "stale";
  Catalyx::gsbDrawLCSChart(rec.box, 0, values, message);
  ASSERT_EQ(message, "");
  // FM's arc (away from the centre) lies on the outer ring, FH's at 450 x 60 / 123.5.
  for (const auto& [zone, radius] : {std::pair{1, 450.0}, std::pair{2, 450.0 * 60 / 123.5}}) {
    int arc = 0;
    for (const QPointF& p : rec.ends(Catalyx::LCSZoneColors[std::size_t(zone)])) {
      const double d = std::hypot(p.x() - 500, p.y() - 500);
      if (d < radius - 5) continue;  // a fill ray
      EXPECT_NEAR(d, radius, 1.0) << "zone " << zone;
      ++arc;
    }
    EXPECT_GT(arc, 0) << "zone " << zone;
  }
  const std::vector<QString> texts = rec.texts();
  for (const char* t : {"Front", "Back", "Uplight", "31", "62", "93", "124"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), QString(t)), texts.end()) << t;
  const auto front = std::find(texts.begin(), texts.end(), QString("Front")) - texts.begin();
  expectNear(rec.chart(rec.target.texts[std::size_t(front)].topLeft), 850, 55, "Front");
  const auto ring = std::find(texts.begin(), texts.end(), QString("62")) - texts.begin();
  expectNear(rec.chart(rec.target.texts[std::size_t(ring)].topLeft), 500, 725, "second ring value");

  for (int mode : {1, 2}) {
    Recorded percent;
    Catalyx::gsbDrawLCSChart(percent.box, mode, values, message);
    const std::vector<QString> t = percent.texts();
    EXPECT_NE(std::find(t.begin(), t.end(), QString("124%")), t.end()) << mode;
  }
}

TEST_F(CatalyxPreview, LCSChartWithoutValuesLeavesTheClearedBox) {
  platform::ImageTarget image(QSize(169, 169));
  platform::Surface box(image);
  std::string message;
  Catalyx::gsbDrawLCSChart(box, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, message);
  ASSERT_EQ(message, "");
  Catalyx::gsbDrawLCSChart(box, 0, {}, message);
  EXPECT_EQ(message, "Division by zero");
  const QImage& cleared = image.Image();
  for (int y = 0; y < cleared.height(); y += 3)
    for (int x = 0; x < cleared.width(); x += 3) ASSERT_EQ(cleared.pixel(x, y), cleared.pixel(0, 0));
}

// The folder picker opens on the start folder with its title; a cancel gives no folder.
TEST(CatalyxBrowseForFolder, OpensOnTheStartFolder) {
  testApp();
  platform::CommonDialogScript::Reset();
  platform::CommonDialogScript::Answer("/srv/packages");
  EXPECT_EQ(Catalyx::gfnBrowseForFolder(nullptr, "Install to", "/srv/start"), "/srv/packages");
  platform::CommonDialogScript::SetScripted(true);
  EXPECT_EQ(Catalyx::gfnBrowseForFolder(nullptr, "Install to", "/srv/again"), "");
  const auto& log = platform::CommonDialogScript::Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].dialog, "folder");
  EXPECT_EQ(log[0].title, "Install to");
  EXPECT_EQ(log[0].initDir, "/srv/start");
  EXPECT_EQ(log[1].initDir, "/srv/again");
  platform::CommonDialogScript::Reset();
}

// The preview's plot options from the roadway tool's settings.
class CatalyxPlotOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("VELDRA_HOME", home_.path().c_str(), 1);
    platform::SettingsStore::ResetInstance();
  }
  void TearDown() override {
    platform::SettingsStore::ResetInstance();
    ::unsetenv("VELDRA_HOME");
  }
  static void save(const char* key, const char* value) { platform::SaveSetting("VeldraDesk", "Streetlux", key, value); }
  ScratchDir home_;
};

TEST_F(CatalyxPlotOptions, WithoutTheSectionEveryOptionTakesItsDefault) {
  Catalyx::PreviewPlotOptions = {};
  Catalyx::LCSPlotType = 5;
  Catalyx::gsbLoadPlotOptions();
  const ReportSupport::PolarFamilies& o = Catalyx::PreviewPlotOptions;
  EXPECT_EQ(o.VertPlaneMaxCd, -1);
  EXPECT_EQ(o.VertPlaneMaxCdColor, 16711680);  // blue
  EXPECT_EQ(o.VertPlaneRange1, 0);
  EXPECT_EQ(o.HorPlaneMaxCd, -1);
  EXPECT_EQ(o.HorPlaneMaxCdColor, 255);  // red
  EXPECT_EQ(o.HorPlaneRange3Color, 0);
  EXPECT_EQ(o.HorTypeB, -1);
  EXPECT_EQ(o.VertTypeB, -1);
  EXPECT_EQ(o.PolarTypeB, -1);
  EXPECT_EQ(o.HorTypeBColor, 16711680);
  EXPECT_EQ(o.VertTypeBColor, 255);
  EXPECT_EQ(Catalyx::LCSZoneColors[0], 138 + 256 * 255 + 65536 * 141);
  EXPECT_EQ(Catalyx::LCSZoneColors[9], 230 + 256 * 155 + 65536 * 155);
  EXPECT_EQ(Catalyx::LCSPlotType, 0);  // zone lumens
}

TEST_F(CatalyxPlotOptions, StoredValuesAndUnreadableOnes) {
  save("VertPlaneRange1", "True");
  save("VertPlaneRange1Angle", "45");
  save("VertPlaneRange1Color", "65280");
  save("VertPlaneMaxCd", "0");
  save("HorPlaneRange2", "7");  // a number other than 0 is true
  save("HorPlaneRange2Angle", "12.5");
  save("PolarTypeB", "False");
  save("HorPlaneMaxCd", "maybe");      // unreadable: the default
  save("HorPlaneMaxCdColor", "red");   // unreadable: the default
  save("VertPlaneRange2Angle", "");    // unreadable: the default
  save("LCSBMColor", "123");
  save("LCSUHColor", "1e400");  // unreadable: the default
  Catalyx::gsbLoadPlotOptions();
  const ReportSupport::PolarFamilies& o = Catalyx::PreviewPlotOptions;
  EXPECT_EQ(o.VertPlaneRange1, -1);
  EXPECT_EQ(o.VertPlaneRange1Angle, 45);
  EXPECT_EQ(o.VertPlaneRange1Color, 65280);
  EXPECT_EQ(o.VertPlaneMaxCd, 0);
  EXPECT_EQ(o.HorPlaneRange2, -1);
  EXPECT_EQ(o.HorPlaneRange2Angle, 12.5f);
  EXPECT_EQ(o.PolarTypeB, 0);
  EXPECT_EQ(o.HorPlaneMaxCd, -1);
  EXPECT_EQ(o.HorPlaneMaxCdColor, 255);
  EXPECT_EQ(o.VertPlaneRange2Angle, 0);
  EXPECT_EQ(Catalyx::LCSZoneColors[5], 123);
  EXPECT_EQ(Catalyx::LCSZoneColors[9], Catalyx::gfnDefaultZoneColors()[9]);
}

// The roadway tool stores 0 % lamp, 1 % luminaire, 2 lumens; the chart takes 0 lumens, 1 %
// luminaire, 2 % lamp.
TEST_F(CatalyxPlotOptions, TheStoredChartCodeIsTurnedIntoTheChartsCode) {
  const struct {
    const char* stored;
    int chart;
  } cases[] = {{"0", 2}, {"1", 1}, {"2", 0}, {"7", 7}, {"lamp", 0}};
  for (const auto& c : cases) {
    save("LCSPlotType", c.stored);
    Catalyx::gsbLoadPlotOptions();
    EXPECT_EQ(Catalyx::LCSPlotType, c.chart) << c.stored;
  }
}

}  // namespace
