#include "tools/flood/FloodIsoChart.h"

#include <algorithm>
#include <cmath>

#include "exchange/ToolFrame.h"
#include "platform/Units.h"
#include "reportkit/PlotDrawer.h"
#include "reportkit/PlotLabels.h"
#include "reportkit/PrintedPages.h"
#include "tools/flood/FloodReportMod.h"
#include "tools/flood/FloodReportSettings.h"

namespace FloodReportMod {

namespace {

constexpr double kLeft = 175, kBottom = 80, kCell = 50;

// Where the grid lies: 9 x 18 cells of 50 for horizontal angles 0..90, or, when the lines cover
// both sides, 18 cells of half the width for -90..90 across, in the same frame: the chart fills the
// picture's height either way (square cells of half the size left its top and bottom quarters
// empty).
struct Layout {
  double left = kLeft, bottom = kBottom;
  double wide = kCell, high = kCell;  // a cell's width and height
  int across = 9;
  double firstH = 0;  // the first horizontal label's angle at scale 1
};

Layout layoutOf(bool bothSides) {
  if (!bothSides) return {};
  return {kLeft, kBottom, kCell / 2, kCell, 18, -90};
}

void drawChart(ReportSupport::PlotDrawer& d, double scale, const Layout& g) {
  const bool paper = d.printer();
  const int hairline = paper ? 0 : 1;
  const double right = g.left + g.across * g.wide, top = g.bottom + 18 * g.high;
  d.Pen(paper ? 0 : platform::RGB(192, 192, 192), hairline, platform::StyleSolid);
  for (int k = 0; k <= 18; ++k) d.Line(g.left, g.bottom + g.high * k, right, g.bottom + g.high * k);
  for (int k = 0; k <= g.across; ++k) d.Line(g.left + g.wide * k, g.bottom, g.left + g.wide * k, top);

  d.Pen(0, hairline, platform::StyleSolid);
  // Every third line carries its angle: along the bottom, then up the left side.
  for (int k = 0; k <= g.across; k += 3) d.Text(g.left + g.wide * k, g.bottom, gfnChartLabel(g.firstH + 10 * k, scale), 0);
  d.Text(g.left, g.bottom - 37.5, "Horizontal Angles", 0);
  for (int k = 0; k <= 18; k += 3) d.Text(g.left - 50, g.bottom + g.high * k + 5, gfnChartLabel(-90 + 10 * k, scale), 0);
  d.Text(5, 555, "Vertical", 0);
  d.Text(5, 525, "Angles", 0);

  const int weight = int(FloodReportSettings.Num("IsoLineWeight"));
  const double zeroX = g.left - g.firstH / 10 * g.wide, zeroY = g.bottom + 9 * g.high;
  auto px = [&](double degrees) { return zeroX + g.wide * degrees / (10 * scale); };
  auto py = [&](double degrees) { return zeroY + g.high * degrees / (10 * scale); };
  for (int i = 1; i <= IsoSegments.Count(); ++i) {
    const IsoSegment& s = IsoSegments(i);
    // A weight of 0 draws the thinnest line: on screen one pixel.
    d.Pen(s.Colour, paper ? weight : std::max(weight, 1), platform::StyleSolid);
    d.Line(px(s.X1), py(s.Y1), px(s.X2), py(s.Y2));
  }
  // Each line's label stands inside the grid, a blank's width clear of the others, at its point on
  // the line or as near to it as is free; one with no free place near its line is left out.
  const QSizeF blank = d.TextSize(" ");
  ReportSupport::LabelPlaces places(QRectF(g.left, g.bottom, right - g.left, top - g.bottom),
                                    {blank.width(), blank.height() / 5});
  for (int i = 1; i <= IsoLabels.Count(); ++i) {
    const IsoLabel& l = IsoLabels(i);
    const QSizeF size = d.TextSize(l.Text);
    if (const auto at = places.Place({px(l.X), py(l.Y)}, size, {size.width(), 2 * size.height()}))
      d.Text(at->x(), at->y(), l.Text, l.Colour);
  }
}

}  // namespace

double gfnChartScale() {
  float maxX = 0, maxY = 0;
  for (int i = 1; i <= IsoSegments.Count(); ++i) {
    const IsoSegment& s = IsoSegments(i);
    maxX = std::max({maxX, float(std::fabs(s.X1)), float(std::fabs(s.X2))});
    maxY = std::max({maxY, float(std::fabs(s.Y1)), float(std::fabs(s.Y2))});
  }
  if (maxX < 30 && maxY < 30) return 0.333;
  if (maxX < 60 && maxY < 60) return 0.667;
  return 1;
}

std::string gfnChartLabel(double v, double scale) { return rt::CStr(ToolFrame::gfnRound(v * scale, 1)); }

namespace {

// The chart in the frame of a picture box w x h pixels, in either mode.
std::string drawIsocandela(platform::Surface* hDC, platform::Surface& box, int mode, double w, double h, int left,
                           int top, int width, int height, const ReportSupport::ReportFont& font) {
  const double scale = gfnChartScale();
  // Paper maps from the chart space itself, so that a chart never drawn on screen prints alike.
  return ReportSupport::gfnDrawPlot(hDC, box, mode, 0, 1000, w / h * 1000 + 1, -1000, left, top, width, height, font,
                                    ReportPages::gGraphFontSize,
                                    [&](ReportSupport::PlotDrawer& d) { drawChart(d, scale, layoutOf(IsoBothSides)); });
}

}  // namespace

void gsbDrawIsocandela(platform::Surface* hDC, platform::PictureBox& picIsoCD, int mode, int left, int top,
                       int width, int height, const ReportSupport::ReportFont& font, std::string& errorText) {
  const double w = picIsoCD.width() > 0 ? picIsoCD.width() : 270, h = picIsoCD.height() > 0 ? picIsoCD.height() : 393;
  errorText = drawIsocandela(hDC, picIsoCD.surface(), mode, w, h, left, top, width, height, font);
}

void gsbDrawIsocandelaOn(platform::Surface& box, double width, double height, std::string& errorText) {
  errorText = drawIsocandela(nullptr, box, 0, width, height, 0, 0, 0, 0, ReportSupport::ReportFont{});
}

}  // namespace FloodReportMod
