#include "tools/template/TemplateDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/Printer.h"
#include "platform/Surface.h"
#include "platform/Units.h"
#include "reportkit/PlotDrawer.h"
#include "reportkit/PlotLabels.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "tools/template/TemplateArrangements.h"
#include "tools/template/TemplateCalc.h"
#include "tools/template/TemplateSettings.h"
#include "tools/template/TemplateSymbols.h"

namespace TemplateMod {

namespace {

void drawTemplate(ReportSupport::PlotDrawer& d, int labelSize) {
  const TemplateSettingsValues& s = TemplateSettings;
  const bool paper = d.printer();
  const double P = gfnPaperSize(s.InputUnits, s.PlotSize);
  if (!(P > 0)) return;
  const double U = s.InputUnits != 0 ? s.Scale / 100.0 : s.Scale;
  const double K = 2000 / P;
  auto px = [&](double x) { return 1000 + K * x / U; };

  // The grid: one step per paper unit, or per mounting height.
  double half = 0, step = 0;
  if (s.GridIncr == 0) {
    half = rt::Int(P / 2) * U;
    step = U;
  } else if (s.GridIncr == 1 && CurrentMH > 0) {
    half = rt::Int(P / 2 * U / CurrentMH) * CurrentMH;
    step = CurrentMH;
  }
  const double L = s.GridLines == 0 ? P / 2 : 2000.0 / 64 / K;
  d.Pen(paper ? 0 : platform::RGB(192, 192, 192), paper ? 0 : 1, platform::StyleSolid);
  // A step that is not above 0 (no scale, another grid kind, no mounting height) draws no grid
  // rather than never ending.
  if (step > 0 && std::isfinite(half))
    for (double v = -half; float(v) <= float(half + 0.01); v += step) {
      d.Line(px(v), 1000 - K * L, px(v), 1000 + K * L);
      d.Line(1000 - K * L, px(v), 1000 + K * L, px(v));
    }

  d.Pen(0, 2, platform::StyleSolid);
  d.Line(0, 0, 2000, 0);
  d.Line(2000, 0, 2000, 2000);
  d.Line(2000, 2000, 0, 2000);
  d.Line(0, 2000, 0, 0);
  d.Line(1000, 0, 1000, 2000);
  d.Line(0, 1000, 2000, 1000);

  const int weight = int(std::lround(s.IsoLineWeight));
  for (int i = 1; i <= IsolineSegments.Count(); ++i) {
    const IsolineSegment& g = IsolineSegments(i);
    d.Pen(g.Color, weight, platform::StyleSolid);
    d.Line(px(g.X1), px(g.Y1), px(g.X2), px(g.Y2));
  }
  if (!paper && labelSize > 0) d.surface().Font.setPointSize(labelSize);
  // Each line's label stands inside the template, a blank's width clear of the others, at its
  // point on the line or as near to it as is free; one with no free place near its line is left out.
  const QSizeF blank = d.TextSize(" ");
  ReportSupport::LabelPlaces places(QRectF(0, 0, 2000, 2000), {blank.width(), blank.height() / 5});
  for (int i = 1; i <= IsolineLabels.Count(); ++i) {
    const IsolineLabel& l = IsolineLabels(i);
    const QSizeF size = d.TextSize(l.Text);
    if (const auto at = places.Place({px(l.X), px(l.Y)}, size, {size.width(), 2 * size.height()}))
      d.Text(at->x(), at->y(), l.Text, l.Color);
  }
  for (int i = 1; i <= SymbolSegments.Count(); ++i) {
    const SymbolSegment& g = SymbolSegments(i);
    d.Pen(g.Color, s.SymbolLineWidth, platform::StyleSolid);
    d.Line(px(g.X1), px(g.Y1), px(g.X2), px(g.Y2));
  }
}

}  // namespace

double gfnPaperSize(int inputUnits, int plotSize) {
  static const double sizes[2][3] = {{7, 9, 15}, {18, 23, 38}};
  return plotSize >= 0 && plotSize <= 2 ? sizes[inputUnits != 0][plotSize] : 0;
}

int gfnPrintedSize(int inputUnits, int plotSize) {
  const double p = gfnPaperSize(inputUnits, plotSize);
  return inputUnits != 0 ? rt::CLng(p / 2.54 * 1440) : int(p * 1440);
}

void gsbDrawTemplate(platform::Surface* hDC, platform::PictureBox& target, int mode, int left, int top, int width,
                     int height, const std::string& faceName, std::string& errorText) {
  errorText.clear();
  const TemplateSettingsValues& s = TemplateSettings;
  bool saved = false;
  try {
    const int printed = gfnPrintedSize(s.InputUnits, s.PlotSize);
    if (mode == 0) {
      platform::Surface& box = target.surface();
      box.Cls();
      box.Scale(0, 2000, 2005, -2005);
      const double boxTwips = platform::PixelsToTwips(target.height());
      const int size = printed > 0 ? rt::CLng(s.IsoLabelSize / 4.0 * LabelPointBaseScreen / 72.0 * 1440.0 / 15.0 *
                                              std::fabs(boxTwips / printed))
                                   : 0;
      ReportSupport::PlotDrawer d(box);
      drawTemplate(d, size);
    } else if (mode == 1 && hDC) {
      // The square of plot units fills the box exactly, so that the printed template is at its
      // scale (the picture's own user scale carries a 5-unit strip that would shrink it).
      const ReportSupport::FigureOnPage f = ReportSupport::gfnMapFigureOntoPage(
          *hDC, 0, 2000, 2000, -2000, left, top, width, height, s.IsoLabelSize / 4.0 * LabelPointBasePrinter);
      saved = true;
      ReportSupport::ReportFont font;
      font.FaceName = faceName;
      ReportSupport::PlotDrawer d(*hDC, f.tx, f.ty, f.textHeight, font);
      drawTemplate(d, 0);
    }
  } catch (const rt::RuntimeError& e) {
    errorText = e.description();
  } catch (const std::exception& e) {
    errorText = e.what();
  }
  if (saved) hDC->RestoreDC();
}

void gsbDrawDefinedSymbol(platform::Surface& target, double ratio, double cx, double cy) {
  for (int i = 1; i <= SymbolOutline.Count(); ++i) {
    const SymbolLine& l = SymbolOutline(i);
    target.Line(cx + l.X1 * ratio, cy - l.Y1 * ratio, cx + l.X2 * ratio, cy - l.Y2 * ratio, l.Color);
  }
}

void gsbDrawSymbolPreview(platform::Surface& target) {
  target.Cls();
  const double ratio = target.ScaleHeight() / (2 * std::max(CurSymbolExtentH, CurSymbolExtentV) + 1);
  gsbDrawDefinedSymbol(target, ratio, std::round(target.ScaleWidth() / 2), std::round(target.ScaleHeight() / 2));
}

}  // namespace TemplateMod

