#include "tools/road/RoadIsoPlot.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Printer.h"
#include "platform/QtText.h"
#include "platform/Surface.h"
#include "platform/Units.h"
#include "reportkit/PlotDrawer.h"
#include "reportkit/PlotLabels.h"
#include "reportkit/PrintedPages.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "tools/road/RoadGraphFont.h"
#include "tools/road/RoadReportMod.h"
#include "tools/road/RoadReportSettings.h"

namespace RoadReportMod {

namespace {

constexpr double U = IsoUnit;
constexpr double kLeft = 75, kBottom = 110;
const long kScreenGrey = platform::RGB(192, 192, 192);

using IsoDrawer = ReportSupport::PlotDrawer;

void drawSegments(IsoDrawer& d, const rt::Array1<IsolineSegment>& segments, int width, int style, double mh) {
  for (int i = 1; i <= segments.Count(); ++i) {
    const IsolineSegment& s = segments(i);
    d.Pen(s.Color, width, style);
    d.Line(gfnIsoPlotX(s.X1, mh), gfnIsoPlotY(s.Y1, mh), gfnIsoPlotX(s.X2, mh), gfnIsoPlotY(s.Y2, mh));
  }
}

void drawPlot(IsoDrawer& d) {
  const auto& settings = RoadReportSettings;
  const double mh = gfnIsoMountingHeight();
  const bool paper = d.printer();
  const int hairline = paper ? 0 : 1;
  const long gridColour = paper ? 0 : kScreenGrey;

  // The grid: 7 mounting heights along the road, 8 across it.
  d.Pen(gridColour, hairline, platform::StyleSolid);
  for (int k = 0; k <= 8; ++k) d.Line(kLeft, kBottom + k * U, kLeft + 7 * U, kBottom + k * U);
  for (int k = 0; k <= 7; ++k) d.Line(kLeft + k * U, kBottom, kLeft + k * U, kBottom + 8 * U);

  // The classification lines: 2.25 and 3.75 MH along the road, 2.75 and 1.75 MH to the street
  // side, and the kerb line past the grid's right edge.
  d.Pen(gridColour, hairline, platform::StyleDot);
  for (double v : {2.25, 3.75}) d.Line(kLeft + v * U, kBottom, kLeft + v * U, kBottom + 8 * U);
  for (double w : {2.25, 3.25}) d.Line(kLeft, kBottom + w * U, kLeft + 7 * U, kBottom + w * U);
  d.Line(kLeft + 7 * U, kBottom + 5 * U, 1000, kBottom + 5 * U);

  d.Pen(0, hairline, platform::StyleSolid);
  struct Mark { const char* text; double at; };
  // The axis labels, each with its top-left corner at its place: the grid lines' first, then the
  // classification lines' (at their own lines, 2.25 and 3.75 MH along the road, 2.75 and 1.75 MH
  // to the street side). No label stands on or against another (a digit's width across, a fifth
  // of a line's height up and down): where a classification line's label would, as on the tab's
  // smaller plot, it stands at the other end of its line, inside the grid's top edge beside it or
  // right of the grid, and the lines' labels keep clear of it there.
  const QSizeF digit = d.TextSize("0");
  const QSizeF gap(digit.width(), digit.height() / 5);
  ReportSupport::LabelPlaces alongPlaces({}, gap), acrossPlaces({}, gap);
  std::vector<std::pair<QPointF, QSizeF>> moved;
  auto label = [&](ReportSupport::LabelPlaces& places, QPointF at, std::optional<QPointF> other, const char* text) {
    const QSizeF size = d.TextSize(text);
    std::optional<QPointF> placed = places.Place(at, size);
    if (!placed && other) {
      places.Take(*other, size);
      placed = other;
      moved.push_back({*other, size});
    }
    if (placed) d.Text(placed->x(), placed->y(), text, 0);
  };
  static const Mark along[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}, {"7", 7}};
  for (const Mark& m : along) label(alongPlaces, {kLeft + m.at * U, kBottom}, std::nullopt, m.text);
  static const Mark alongLines[] = {{"2.25", 2.25}, {"3.75", 3.75}};
  for (const Mark& m : alongLines)
    label(alongPlaces, {kLeft + m.at * U, kBottom}, QPointF(kLeft + m.at * U + digit.width() / 2, kBottom + 8 * U),
          m.text);
  static const Mark across[] = {{"5", 0.1}, {"4", 1.1}, {"3", 2.1}, {"2", 3.1}, {"1", 4.1}, {"0", 5.1},
                                {"1", 6.1}, {"2", 7.1}, {"3", 8}};
  for (const Mark& m : across) label(acrossPlaces, {5, kBottom + m.at * U}, std::nullopt, m.text);
  static const Mark acrossLines[] = {{"2.75", 2.35}, {"1.75", 3.35}};
  for (const Mark& m : acrossLines)
    label(acrossPlaces, {5, kBottom + m.at * U}, QPointF(kLeft + 7 * U + digit.width() / 2, kBottom + m.at * U),
          m.text);
  static const Mark side[] = {{" House", 5.5}, {" Side", 5.25}, {" Street", 5}, {" Side", 4.75}};
  for (const Mark& m : side) d.Text(kLeft + 7 * U, kBottom + m.at * U, m.text, 0);
  d.Text(kLeft, kBottom - 0.3 * U, "Distance In Units Of Mounting Height", 0);
  double legendY = kBottom - 0.55 * U;
  d.Text(kLeft, legendY,
         "Values Based On" + rt::Str(float(mh)) +
             (settings.Num("MHBasisUnits") == 0 ? " Foot Mounting Height" : " Meter Mounting Height"),
         0);

  const int weight = int(settings.Num("IsoLineWeight"));
  drawSegments(d, gIsoSegments, weight, platform::StyleSolid, mh);
  // Each line's label stands inside the grid, a blank's width clear of the others, at its point on
  // the line or as near to it as is free; one with no free place near its line is left out.
  const QSizeF blank = d.TextSize(" ");
  ReportSupport::LabelPlaces linePlaces(QRectF(kLeft, kBottom, 7 * U, 8 * U), {blank.width(), blank.height() / 5});
  for (const auto& [at, size] : moved) linePlaces.Take(at, size);
  for (int i = 1; i <= gIsoLabels.Count(); ++i) {
    const IsolineLabel& l = gIsoLabels(i);
    const QSizeF size = d.TextSize(l.Text);
    if (const auto at = linePlaces.Place({gfnIsoPlotX(l.X, mh), gfnIsoPlotY(l.Y, mh)}, size, {size.width(), 2 * size.height()}))
      d.Text(at->x(), at->y(), l.Text, l.Color);
  }

  if (settings.Bool("HalfMaxCD")) {
    // On paper the trace is dashed, as its legend says; on screen it stays dotted.
    drawSegments(d, gHalfMaxSegments, hairline, paper ? platform::StyleDash : platform::StyleDot, mh);
    if (paper) {
      legendY -= 0.25 * U;
      d.Text(kLeft, legendY, "1/2 Maximum Candela Trace Shown As Dashed Curve", 0);
    }
  }

  if (settings.Bool("MaxCdPt")) {
    // The cross stands only on the plotted grid and never reaches past it: a maximum farther out
    // (a high angle, or behind the road axis) would otherwise be drawn over the margins and the
    // legends of the page, where nothing clips it.
    const double px = gfnIsoPlotX(gMaxCdPoint.X, mh), py = gfnIsoPlotY(gMaxCdPoint.Y, mh);
    const double left = kLeft, right = kLeft + 7 * U, bottom = kBottom, top = kBottom + 8 * U;
    if (px >= left && px <= right && py >= bottom && py <= top) {
      d.Pen(gMaxCdPoint.Color, weight, platform::StyleSolid);
      d.Line(std::max(px - U / 4, left), py, std::min(px + U / 4, right), py);
      d.Line(px, std::max(py - U / 4, bottom), px, std::min(py + U / 4, top));
      // The legend names the cross, and so stands only where the cross is drawn.
      if (paper) d.Text(kLeft, legendY - 0.25 * U, "(+) = Maximum Candela Point", 0);
    }
  }
}

}  // namespace

double gfnIsoMountingHeight() {
  const double mh = RoadReportSettings.Num("MHBasis");
  return mh > 0 ? mh : 10;
}

double gfnIsoPlotX(double roadX, double mh) { return kLeft + U * roadX / mh; }
double gfnIsoPlotY(double roadY, double mh) { return kBottom + U * (roadY / mh + 5); }

void gsbDrawIsoPlot(platform::Surface* hDC, platform::PictureBox& picIsoCD, int mode, int left, int top,
                    int width, int height, const ReportSupport::ReportFont& font, std::string& errorText) {
  errorText = ReportSupport::gfnDrawPlot(hDC, picIsoCD.surface(), mode, 0, 1000, 1001, -1000, left, top, width, height,
                                         font, ReportPages::gGraphFontSize, [](IsoDrawer& d) { drawPlot(d); });
}

void gsbDrawIsoPlotOn(platform::Surface& box, std::string& errorText) {
  errorText = ReportSupport::gfnDrawPlot(nullptr, box, 0, 0, 1000, 1001, -1000, 0, 0, 0, 0, ReportSupport::ReportFont{},
                                         ReportPages::gGraphFontSize, [](IsoDrawer& d) { drawPlot(d); });
}

void gsbPrintIsolinePage() {
  using namespace ReportPages;
  platform::Printer& printer = PagePrinter();
  printer.surface().Font.setPointSizeF(gBodyFontSize);
  printer.surface().CurrentY = gTopMargin;
  gColumnWidth = gColumnStandard;
  gsbPrintReportTitle();
  gsbPrintAtColumn(RoadReportSettings.Num("IsoValueUnits") == 0 ? "ISOFOOTCANDLE LINES OF HORIZONTAL ILLUMINANCE"
                                                                : "ISOLUX LINES OF HORIZONTAL ILLUMINANCE",
                   0, -1, 0);
  gsbPrintAtColumn("\r\n", 0, 0, 0);
  platform::PictureBox unused;
  std::string error;
  gsbDrawIsoPlot(&printer.hDC(), unused, 1, gLeftMargin, gTopMargin + 1152, 10080, 10080, gGraphFont, error);
  gsbPrintPageFooter();
}

}  // namespace RoadReportMod
