#include "tools/flood/FloodIsoChart.h"

#include <algorithm>
#include <cmath>

#include "exchange/ToolFrame.h"
#include "platform/Units.h"
#include "reportkit/PlotDrawer.h"
#include "reportkit/PrintedPages.h"
#include "tools/flood/FloodReportMod.h"
#include "tools/flood/FloodReportSettings.h"

namespace FloodReportMod {

namespace {

constexpr double kLeft = 175, kBottom = 80, kCell = 50;

void drawChart(ReportSupport::PlotDrawer& d, double scale) {
  const bool paper = d.printer();
  const int hairline = paper ? 0 : 1;
  d.Pen(paper ? 0 : platform::RGB(192, 192, 192), hairline, platform::StyleSolid);
  for (int k = 0; k <= 18; ++k) d.Line(kLeft, kBottom + kCell * k, kLeft + 9 * kCell, kBottom + kCell * k);
  for (int k = 0; k <= 9; ++k) d.Line(kLeft + kCell * k, kBottom, kLeft + kCell * k, kBottom + 18 * kCell);

  d.Pen(0, hairline, platform::StyleSolid);
  struct Label {
    double value;  // a number times the scale, or NaN for the text
    const char* text;
    double x, y;
  };
  const double n = std::nan("");
  const Label labels[] = {{n, "0", 175, 80},      {30, "", 325, 80},      {60, "", 475, 80},     {90, "", 625, 80},
                          {n, "Horizontal Angles", 175, 42.5},           {-90, "", 125, 85},    {-60, "", 125, 235},
                          {-30, "", 125, 385},    {n, "0", 125, 535},     {30, "", 125, 685},    {60, "", 125, 835},
                          {90, "", 125, 985},     {n, "Vertical", 5, 555}, {n, "Angles", 5, 525}};
  for (const Label& l : labels) d.Text(l.x, l.y, std::isnan(l.value) ? l.text : gfnChartLabel(l.value, scale), 0);

  const int weight = int(FloodReportSettings.Num("IsoLineWeight"));
  auto px = [&](double degrees) { return kLeft + kCell * degrees / (10 * scale); };
  auto py = [&](double degrees) { return kBottom + 450 + kCell * degrees / (10 * scale); };
  for (int i = 1; i <= IsoSegments.Count(); ++i) {
    const IsoSegment& s = IsoSegments(i);
    // A weight of 0 draws the thinnest line: on screen one pixel.
    d.Pen(s.Colour, paper ? weight : std::max(weight, 1), platform::StyleSolid);
    d.Line(px(s.X1), py(s.Y1), px(s.X2), py(s.Y2));
  }
  for (int i = 1; i <= IsoLabels.Count(); ++i) {
    const IsoLabel& l = IsoLabels(i);
    d.Text(px(l.X), py(l.Y), l.Text, l.Colour);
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

void gsbDrawIsocandela(platform::Surface* hDC, platform::PictureBox& picIsoCD, int mode, int left, int top,
                       int width, int height, const ReportSupport::ReportFont& font, std::string& errorText) {
  const double scale = gfnChartScale();
  const double w = picIsoCD.width() > 0 ? picIsoCD.width() : 270, h = picIsoCD.height() > 0 ? picIsoCD.height() : 393;
  // Paper maps from the chart space itself, so that a chart never drawn on screen prints alike.
  errorText = ReportSupport::gfnDrawPlot(hDC, picIsoCD.surface(), mode, 0, 1000, w / h * 1000 + 1, -1000, left, top,
                                           width, height, font, ReportPages::gGraphFontSize,
                                           [&](ReportSupport::PlotDrawer& d) { drawChart(d, scale); });
}

}  // namespace FloodReportMod
