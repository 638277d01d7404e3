#include "tools/compare/plotCD.h"

#include <limits>
#include <vector>

#include "platform/Printer.h"
#include "platform/Surface.h"
#include "reportkit/CandelaPlot.h"
#include "reportkit/PlotDrawer.h"
#include "reportkit/PrintedPages.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"

namespace plotCD {

namespace {

constexpr long kGrey = platform::RGB(192, 192, 192);
constexpr double kNever = std::numeric_limits<double>::infinity();

std::string ringLabel(double value) { return rt::Format(value, "##"); }

// The family's pen on a PlotDrawer: each curve in its colour at the curve width, solid; on paper
// the curve's pen is put back out when the curve ends.
class DrawerPen : public CandelaPlot::PlotPen {
 public:
  DrawerPen(ReportSupport::PlotDrawer& d, int curveWidth) : d_(d), width_(curveWidth) {}
  void Line(double x1, double y1, double x2, double y2) override { d_.Line(x1, y1, x2, y2); }
  void BeginCurve(long colour) override {
    colour_ = colour;
    d_.Pen(colour, width_, platform::StyleSolid);
  }
  void EndCurve() override {
    if (d_.printer()) d_.release();
  }
  // The grid's pen: grey on screen, black and one device pixel wide on paper.
  void Grid() {
    colour_ = d_.printer() ? 0 : kGrey;
    d_.Pen(colour_, d_.printer() ? 0 : 1, platform::StyleSolid);
  }

 protected:
  void Write(double x, double y, const std::string& text) override { d_.Text(x, y, text, colour_); }
  QSizeF TextSize(const std::string& text) const override { return d_.TextSize(text); }

 private:
  ReportSupport::PlotDrawer& d_;
  int width_;
  long colour_ = 0;
};

// Plane numbers: file f's number beyond (Int(k + f / 2) + 1) x 20 degrees, 10 less above 20; none
// when the data begin at 90 degrees. Cone numbers: f + 3, beyond the angle of the record's last
// horizontal angle.
CandelaPlot::CurveNumbers numbersOf(int f) {
  CandelaPlot::CurveNumbers n;
  n.planeAbove = [f](int k, float firstVertical) {
    if (firstVertical == 90) return kNever;
    double t = (rt::Int(k + f / 2.0) + 1) * 20.0;
    return t > 20 ? t - 10 : t;
  };
  n.coneAbove = [f](int k, float last) {
    if (last == 0 || last == 180) return (f + k) * 10.0;
    if (last == 90) return (f + k) * 20.0;
    if (last == 270) return k * 10.0;
    return k * 20.0;
  };
  n.planeText = rt::CStr(f);
  n.coneText = rt::CStr(f + 3);
  return n;
}

void drawPlot(DrawerPen& pen, const Compare::PlotCandelaArgs& a, const PhotometricRecord& rec, int f) {
  const CandelaPlot::CurveNumbers numbers = numbersOf(f);
  const CandelaPlot::PolarRules rules{0.01745329, &ringLabel, 1000, true, &numbers};
  pen.Grid();
  CandelaPlot::gsbPolarGrid(pen, rules, a.RingLabels, a.ScaleCandela);
  pen.EndCurve();
  if (rec.PhotometricType != Photometric::TypeC) return;
  std::vector<CandelaPlot::Curve> planes, cones;
  if (a.MaxPlane) planes.push_back({a.MaxHorAngle, a.MaxPlaneColor});
  for (int i = 0; i < 3; ++i)
    if (a.Planes[i]) planes.push_back({a.PlaneAngles[i], a.PlaneColors[i]});
  if (a.MaxCone) cones.push_back({a.MaxVertAngle, a.MaxConeColor});
  for (int i = 0; i < 3; ++i)
    if (a.Cones[i]) cones.push_back({a.ConeAngles[i], a.ConeColors[i]});
  CandelaPlot::gsbPolarTypeCCurves(pen, rules, rec, a.NumberCurves, a.ScaleCandela, planes, cones);
}

}  // namespace

void gsbPlotCandela(Compare::PlotCandelaArgs& a) {
  a.Message.clear();
  if (!a.Polar || !a.Target) return;
  const int f = Compare::CurrentFileIndex;
  if (f < 0 || f > Compare::CompareRecords.Count()) return;
  const PhotometricRecord& rec = Compare::CompareRecords(f);
  if (a.TargetKind == 0) {
    auto& box = *static_cast<platform::Surface*>(a.Target);
    box.Scale(0, 1000, 1001, -1000);
    box.DrawStyle = platform::StyleSolid;
    ReportSupport::PlotDrawer d(box);
    DrawerPen pen(d, Compare::PlotLineWidth);
    try {
      drawPlot(pen, a, rec, f);
    } catch (const std::exception&) {
      // What was drawn stays; the plot reports nothing.
    }
    return;
  }
  if (a.TargetKind != 1 || !a.ScaleObject) return;
  auto& dc = static_cast<platform::Printer*>(a.Target)->hDC();
  auto& box = static_cast<platform::PictureBox*>(a.ScaleObject)->surface();
  // The printed lines take no style from it: the curves stay solid.
  box.DrawStyle = a.PrinterLineStyle;
  bool saved = false;
  try {
    const ReportSupport::FigureOnPage m =
        ReportSupport::gfnMapFigureOntoPage(dc, box.ScaleLeft(), box.ScaleTop(), box.ScaleWidth(), box.ScaleHeight(),
                                            a.Left, a.Top, a.Width, a.Height, ReportPages::gGraphFontSize);
    saved = true;
    ReportSupport::PlotDrawer d(dc, m.tx, m.ty, m.textHeight, ReportSupport::ReportFont{a.FontName});
    DrawerPen pen(d, Compare::PlotLineWidth);
    pen.Grid();
    pen.Line(0, 0, 1000, 0);
    pen.Line(1000, 0, 1000, 1000);
    pen.Line(1000, 1000, 0, 1000);
    pen.Line(0, 1000, 0, 0);
    drawPlot(pen, a, rec, f);
  } catch (const std::exception&) {
    // The pens are put back by the drawer; the state is restored below.
  }
  if (saved) dc.RestoreDC();
}

}  // namespace plotCD
