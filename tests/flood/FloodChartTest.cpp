// The isocandela chart: its scale by the reach of the lines, the axis labels of each scale, the
// screen drawing, a mode that draws nothing, and the printer's device context given back as found
// after a drawing that stops on an error.
#include <gtest/gtest.h>

#include "FloodFixture.h"
#include "TestApp.h"
#include "platform/RecordingTarget.h"
#include "platform/Surface.h"
#include "tools/flood/FloodIsoChart.h"

using namespace FloodReportMod;

namespace {

void segmentsTo(double x, double y) {
  IsoSegments.ReDim(2);
  IsoSegments(1) = {0, 0, 0, x / 2, -y / 2, 0, 255};
  IsoSegments(2) = {x / 2, -y / 2, 0, -x, y, 0, 255};
  IsoLabels.ReDim(0);
}

std::vector<std::string> textsOf(const platform::RecordingTarget& t) {
  std::vector<std::string> out;
  for (const auto& call : t.texts) out.push_back(call.text.toStdString());
  return out;
}

TEST(FloodChart, ScaleAndAxisLabelsByTheReachOfTheLines) {
  struct Case {
    double x, y, scale;
    std::vector<std::string> horizontal, vertical;
  } cases[] = {
      {45, 20, 0.667, {"0", "20", "40", "60"}, {"-60", "-40", "-20", "0", "20", "40", "60"}},
      {25, 25, 0.333, {"0", "10", "20", "30"}, {"-30", "-20", "-10", "0", "10", "20", "30"}},
      {60, 10, 1, {"0", "30", "60", "90"}, {"-90", "-60", "-30", "0", "30", "60", "90"}},
      {10, 60, 1, {"0", "30", "60", "90"}, {"-90", "-60", "-30", "0", "30", "60", "90"}},
  };
  testApp();
  for (const Case& c : cases) {
    segmentsTo(c.x, c.y);
    EXPECT_DOUBLE_EQ(gfnChartScale(), c.scale) << c.x << ", " << c.y;
    platform::RecordingTarget target(QSize(800, 1100));
    platform::Surface page(target);
    platform::PictureBox picIsoCD;
    picIsoCD.resize(270, 393);
    std::string error = "stale";
    gsbDrawIsocandela(&page, picIsoCD, 1, 720, 720, 6900, 10080, ReportSupport::ReportFont{}, error);
    EXPECT_EQ(error, "");
    const std::vector<std::string> texts = textsOf(target);
    // The horizontal labels, the title, then the vertical labels and the two title lines.
    ASSERT_EQ(texts.size(), 14u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4), c.horizontal);
    EXPECT_EQ(texts[4], "Horizontal Angles");
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 5, texts.begin() + 12), c.vertical);
    EXPECT_EQ(texts[12], "Vertical");
    // 19 + 10 grid lines and the two segments.
    EXPECT_EQ(target.lines.size(), 31u);
  }
  IsoSegments.ReDim(0);
  EXPECT_DOUBLE_EQ(gfnChartScale(), 0.333);
}

// Lines on both sides of H 0 (a web that is not mirror-symmetric) get a chart of -90..90 across, in
// square cells of half the size about the same middle: the line at H -35 is drawn inside the grid,
// left of its middle.
TEST(FloodChart, BothSidesSpanMinus90To90Across) {
  testApp();
  IsoSegments.ReDim(1);
  IsoSegments(1) = {-35, -70, 0, -35, 70, 0, 255};
  IsoLabels.ReDim(0);
  IsoBothSides = true;
  struct Restore { ~Restore() { IsoBothSides = false; } } restore;
  platform::RecordingTarget target(QSize(800, 1100));
  platform::Surface page(target);
  platform::PictureBox picIsoCD;
  picIsoCD.resize(270, 393);
  std::string error;
  gsbDrawIsocandela(&page, picIsoCD, 1, 720, 720, 6900, 10080, ReportSupport::ReportFont{}, error);
  EXPECT_EQ(error, "");
  const std::vector<std::string> texts = textsOf(target);
  const std::vector<std::string> sides = {"-90", "-60", "-30", "0", "30", "60", "90"};
  ASSERT_EQ(texts.size(), 17u);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 7), sides);
  EXPECT_EQ(texts[7], "Horizontal Angles");
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 8, texts.begin() + 15), sides);
  // 19 + 19 grid lines and the segment; the grid's outer lines and the segment, in page pixels.
  ASSERT_EQ(target.lines.size(), 39u);
  const auto& bottom = target.lines[0], top = target.lines[18], left = target.lines[19], right = target.lines[37];
  const auto& line = target.lines[38];
  const double width = right.from.x() - left.from.x(), height = bottom.from.y() - top.from.y();
  EXPECT_NEAR(width, height, 2);  // square cells
  EXPECT_NEAR(line.from.x(), left.from.x() + width * (90 - 35) / 180.0, 2);
  // Up and down well inside the grid, across the middle.
  const double middle = (bottom.from.y() + top.from.y()) / 2;
  EXPECT_LT(line.from.y(), bottom.from.y() - height / 18);
  EXPECT_GT(line.from.y(), middle + height / 4);
  EXPECT_GT(line.to.y(), top.from.y() + height / 18);
  EXPECT_LT(line.to.y(), middle - height / 4);
}

TEST(FloodChart, ScreenDrawsTheLinesInTheirColourAndOtherModesNothing) {
  testApp();
  segmentsTo(40, 40);
  platform::PictureBox picIsoCD;
  picIsoCD.resize(270, 393);
  std::string error = "stale";
  gsbDrawIsocandela(nullptr, picIsoCD, 0, 0, 0, 0, 0, ReportSupport::ReportFont{}, error);
  EXPECT_EQ(error, "");
  const QImage image = picIsoCD.Picture();
  // The segment's midpoint from (20, -20) towards (-40, 40), at scale 0.667: left of the grid, as
  // nothing is clipped.
  platform::Surface& box = picIsoCD.surface();
  const QPoint p = box.ToPixels(175 + 50 * -10 / 6.67, 530 + 50 * 10 / 6.67).toPoint();
  bool red = false;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) red = red || platform::RGBFromColor(image.pixelColor(p + QPoint(dx, dy))) == 255;
  EXPECT_TRUE(red);
  image.save(testOutputDir() + "/Arealux-isocandela.png");

  platform::RecordingTarget target(QSize(800, 1100));
  platform::Surface page(target);
  gsbDrawIsocandela(&page, picIsoCD, 2, 720, 720, 6900, 10080, ReportSupport::ReportFont{}, error);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(target.lines.empty());
  EXPECT_TRUE(target.texts.empty());
  gsbDrawIsocandela(nullptr, picIsoCD, 2, 0, 0, 0, 0, ReportSupport::ReportFont{}, error);
  EXPECT_EQ(picIsoCD.Picture(), image);
}

TEST(FloodChart, PrinterMappingIsRestoredAfterAnError) {
  testApp();
  platform::RecordingTarget target(QSize(800, 1100));
  platform::Surface page(target);
  page.MoveTo(10, 10);
  page.LineTo(20, 20);
  const auto before = target.lines.back();
  // A point no whole number holds stops the drawing with an overflow in the middle of the lines.
  segmentsTo(40, 40);
  IsoSegments(2).X2 = 1e300;
  platform::PictureBox picIsoCD;
  picIsoCD.resize(270, 393);
  std::string error;
  gsbDrawIsocandela(&page, picIsoCD, 1, 720, 720, 6900, 10080, ReportSupport::ReportFont{}, error);
  EXPECT_EQ(error, "Overflow");
  page.MoveTo(10, 10);
  page.LineTo(20, 20);
  EXPECT_EQ(target.lines.back().from, before.from);
  EXPECT_EQ(target.lines.back().to, before.to);
  EXPECT_EQ(target.lines.back().color, before.color);
}

}  // namespace
