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

// Lines on both sides of H 0 (a web that is not mirror-symmetric) get a chart of -90..90 across in
// cells of half the width, in the frame of the chart of one side: it fills the picture's height as
// that one does (square cells of half the size left its top and bottom quarters empty). The line at
// H -35 is drawn inside the grid, left of its middle.
TEST(FloodChart, BothSidesSpanMinus90To90AcrossInTheFrameOfOneSide) {
  testApp();
  IsoSegments.ReDim(1);
  IsoSegments(1) = {-35, -70, 0, -35, 70, 0, 255};
  IsoLabels.ReDim(0);
  struct Restore { ~Restore() { IsoBothSides = false; } } restore;
  struct Grid {
    std::vector<std::string> texts;
    std::vector<platform::RecordingTarget::LineCall> lines;
  };
  auto draw = [](bool bothSides) {
    IsoBothSides = bothSides;
    platform::RecordingTarget target(QSize(800, 1100));
    platform::Surface page(target);
    platform::PictureBox picIsoCD;
    picIsoCD.resize(270, 393);
    std::string error;
    gsbDrawIsocandela(&page, picIsoCD, 1, 720, 720, 6900, 10080, ReportSupport::ReportFont{}, error);
    EXPECT_EQ(error, "");
    return Grid{textsOf(target), target.lines};
  };
  const Grid one = draw(false), both = draw(true);
  const std::vector<std::string> sides = {"-90", "-60", "-30", "0", "30", "60", "90"};
  ASSERT_EQ(both.texts.size(), 17u);
  EXPECT_EQ(std::vector<std::string>(both.texts.begin(), both.texts.begin() + 7), sides);
  EXPECT_EQ(both.texts[7], "Horizontal Angles");
  EXPECT_EQ(std::vector<std::string>(both.texts.begin() + 8, both.texts.begin() + 15), sides);
  // 19 + 19 grid lines and the segment (19 + 10 and the segment on one side); the grid's outer
  // lines and the segment, in page pixels.
  ASSERT_EQ(both.lines.size(), 39u);
  ASSERT_EQ(one.lines.size(), 30u);
  const auto& bottom = both.lines[0], top = both.lines[18], left = both.lines[19], right = both.lines[37];
  const auto& line = both.lines[38];
  EXPECT_EQ(bottom.from.y(), one.lines[0].from.y());
  EXPECT_EQ(top.from.y(), one.lines[18].from.y());
  EXPECT_EQ(left.from.x(), one.lines[19].from.x());
  EXPECT_EQ(right.from.x(), one.lines[28].from.x());
  const double width = right.from.x() - left.from.x(), height = bottom.from.y() - top.from.y();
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

// The lines' labels on the screen chart and on paper: each lies inside the grid and clear of every
// other, for webs whose labels fall on each other where the tracer puts them (twin peaks, a maximum
// at H -35, a bright narrow beam of seven-digit levels), and every line keeps its label.
TEST_F(FloodTest, LineLabelsStandApartInsideTheGrid) {
  auto tri = [](double x, double c, double w) { return std::max(0.0, 1 - std::fabs(x - c) / w); };
  const struct {
    const char* name;
    std::function<double(double, double)> cd;
  } webs[] = {
      {"twin peaks", [&](double h, double v) { return std::max(4560 * tri(h, 0, 30), 5287 * tri(h, 20, 30)) * tri(v, 0, 30); }},
      {"maximum at H -35", [&](double h, double v) { return 5287 * tri(h, -35, 40) * tri(v, 45, 20); }},
      {"bright narrow beam", [&](double h, double v) { return 1234567.8 * tri(h, 0, 10) * tri(v, 0, 10); }},
  };
  testApp();
  for (const auto& w : webs) {
    SCOPED_TRACE(w.name);
    show(web(2, steps(-90, 90, 5), steps(-90, 90, 5), w.cd));
    CalcFloodReport();
    ASSERT_EQ(IsoLabels.Count(), 2);
    const std::size_t across = IsoBothSides ? 18 : 9, axisTexts = IsoBothSides ? 17 : 14;
    platform::PictureBox picIsoCD;
    picIsoCD.resize(270, 393);
    platform::RecordingTarget screen(picIsoCD.size()), paper(QSize(800, 1100));
    platform::Surface box(screen), page(paper);
    std::string error;
    gsbDrawIsocandelaOn(box, picIsoCD.width(), picIsoCD.height(), error);
    EXPECT_EQ(error, "");
    gsbDrawIsocandela(&page, picIsoCD, 1, 720, 720, 6900, 10080, ReportSupport::ReportFont{}, error);
    EXPECT_EQ(error, "");
    for (const platform::RecordingTarget* t : {&screen, &paper}) {
      SCOPED_TRACE(t == &screen ? "screen" : "paper");
      ASSERT_EQ(t->texts.size(), axisTexts + 2);
      ASSERT_GT(t->lines.size(), 19 + across);
      const QRectF grid = QRectF(QPointF(t->lines[19].from.x(), t->lines[18].from.y()),
                                 QPointF(t->lines[19 + across].from.x(), t->lines[0].from.y())).adjusted(-0.5, -0.5, 0.5, 0.5);
      std::vector<QRectF> labels;
      for (std::size_t i = axisTexts; i < t->texts.size(); ++i)
        labels.push_back(QRectF(t->texts[i].topLeft, QSizeF(t->texts[i].width, t->texts[i].height)));
      for (const QRectF& r : labels) EXPECT_TRUE(grid.contains(r)) << r.x() << ", " << r.y() << " in " << grid.x() << ".." << grid.right();
      EXPECT_FALSE(labels[0].intersects(labels[1])) << t->texts[axisTexts].text.toStdString() << " on "
                                                     << t->texts[axisTexts + 1].text.toStdString();
    }
  }
}

}  // namespace
