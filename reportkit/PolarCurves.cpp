// The polar (and cartesian) candela plot of record 1, on a picture box or on the printer.
#include <cmath>
#include <vector>

#include "reportkit/ReportSupport.h"
#include "reportkit/CandelaPlot.h"
#include "reportkit/PlotDrawer.h"
#include "platform/QtText.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"

namespace ReportSupport {

namespace {

// Being single precision, it keeps the products a * kDegToRad in drawTypeB in float, so their sine
// and cosine are taken in float before the radius widens them to double.
constexpr float kDegToRad = 0.01745329f;
// Switches follow the -1/0 convention; a flag holding 1 counts as off here.
inline bool isSet(int flag) { return flag == -1; }

// The plot's drawing primitives in one of the two modes.
class PlotPainter : public CandelaPlot::PlotPen {
 public:
  // Neither surface is owned. dc may be null in mode 0, which draws only on box; mode 1 draws
  // through dc, and drawPolarCurves refuses a null one beforehand.
  PlotPainter(int mode, platform::Surface* dc, platform::Surface& box, int curveWidth)
      : mode_(mode), dc_(dc), box_(box), curveWidth_(curveWidth) {}

  // In mode 1 this has to run before the first line or text: until then tx_ and ty_ are 1 and plot
  // coordinates would reach the device unscaled.
  void setPrinterMapping(double tx, double ty, int labelHeight, const ReportFont& font) {
    tx_ = tx;
    ty_ = ty;
    labelHeight_ = labelHeight;
    font_ = font;
  }

  void Line(double x1, double y1, double x2, double y2) override {
    if (mode_ == 0) {
      box_.Line(x1, y1, x2, y2);
    } else {
      // tx_ and ty_ are plot units per device unit, hence the division: with tx_ at 0.5, plot x
      // 500 lands on device x 1000. The device takes whole coordinates, so each end is rounded by
      // itself.
      dc_->MoveTo(rt::CLng(x1 / tx_), rt::CLng(y1 / ty_));
      dc_->LineTo(rt::CLng(x2 / tx_), rt::CLng(y2 / ty_));
    }
  }

  // Curve colour and width for the curves that follow, until endCurve.
  void BeginCurve(long colour) override {
    if (mode_ == 0) {
      box_.ForeColor = colour;
      box_.DrawWidth = curveWidth_;
    } else {
      // The pen in use is kept for EndCurve. Two BeginCurve calls without an EndCurve between them
      // would overwrite it with a curve's pen, and the first pen could not be put back.
      previous_ = dc_->SelectPen({colour, double(curveWidth_)});
      curvePen_ = true;
    }
  }
  void EndCurve() override {
    // Only the printer has a pen to give back; on the box, colour and width stay until the next
    // curve sets them. Clearing curvePen_ makes a repeated call do nothing.
    if (mode_ == 1 && curvePen_) {
      dc_->SelectPen(previous_);
      curvePen_ = false;
    }
  }

 protected:
  void Write(double x, double y, const std::string& text) override {
    if (mode_ == 0) {
      box_.CurrentX = x;
      box_.CurrentY = y;
      box_.Print(platform::ToQString(text));
    } else {
      int flags = 0;
      std::string t = text;
      double px = x / tx_, py = y / ty_;
      int height = labelHeight_;
      float angle = 0, sx = 1, sy = 1;
      gsbDrawRotatedText(*dc_, font_, flags, t, px, py, height, angle, sx, sy);
    }
  }

  // Sizes come back for the same mapping that Write uses, so in mode 1 they too depend on
  // setPrinterMapping having run.
  QSizeF TextSize(const std::string& text) const override {
    return mode_ == 0 ? gfnPlotTextSize(box_, text) : gfnPlotTextSize(*dc_, tx_, ty_, labelHeight_, font_, text);
  }

 private:
  int mode_;
  platform::Surface* dc_;
  platform::Surface& box_;
  int curveWidth_;
  double tx_ = 1, ty_ = 1;
  int labelHeight_ = 0;
  ReportFont font_;
  platform::Pen previous_;
  bool curvePen_ = false;
};

// Rounds by adding a half and cutting down: 12.4 becomes Int(12.9) = 12, and 12.5 becomes
// Int(13.0) = 13.
std::string wholeText(double value) { return rt::CStr(rt::Int(value + 0.5)); }

// The report tools' rules for the family's polar layouts.
const CandelaPlot::PolarRules kReportRules = [] {
  CandelaPlot::PolarRules rules{static_cast<double>(kDegToRad), &wholeText};
  rules.ringValuesClear = true;
  return rules;
}();

double radius(double c, double extent) { return CandelaPlot::gfnPolarRadius(c, extent); }

// Turns the switched-on flags into two curve lists, the maximum's curve ahead of ranges 1 to 3.
// The maximum's curves take their angles from maxH and maxV, the others from the families. With
// only VertPlaneRange2 and HorPlaneMaxCd on, the lists hold one plane and one cone; either list
// may be empty.
void drawTypeC(PlotPainter& pp, const PhotometricRecord& rec, int curveLabels, double extent,
               float maxH, float maxV, const PolarFamilies& f) {
  std::vector<CandelaPlot::Curve> planes, cones;
  if (isSet(f.VertPlaneMaxCd)) planes.push_back({maxH, f.VertPlaneMaxCdColor});
  if (isSet(f.VertPlaneRange1)) planes.push_back({f.VertPlaneRange1Angle, f.VertPlaneRange1Color});
  if (isSet(f.VertPlaneRange2)) planes.push_back({f.VertPlaneRange2Angle, f.VertPlaneRange2Color});
  if (isSet(f.VertPlaneRange3)) planes.push_back({f.VertPlaneRange3Angle, f.VertPlaneRange3Color});
  if (isSet(f.HorPlaneMaxCd)) cones.push_back({maxV, f.HorPlaneMaxCdColor});
  if (isSet(f.HorPlaneRange1)) cones.push_back({f.HorPlaneRange1Angle, f.HorPlaneRange1Color});
  if (isSet(f.HorPlaneRange2)) cones.push_back({f.HorPlaneRange2Angle, f.HorPlaneRange2Color});
  if (isSet(f.HorPlaneRange3)) cones.push_back({f.HorPlaneRange3Angle, f.HorPlaneRange3Color});
  CandelaPlot::gsbPolarTypeCCurves(pp, kReportRules, rec, isSet(curveLabels), extent, planes, cones);
}

// Each curve follows one axis of the web with the other angle held at 0 and joins the candela
// values at the record's angles by straight lines, in polar or cartesian form.
void drawTypeB(PlotPainter& pp, const PhotometricRecord& rec, bool polar, int curveLabels,
               double extent, const PolarFamilies& f, const RectangularLayout& layout) {
  auto curve = [&](const std::vector<float>& angles, bool horizontal, long colour, const char* name,
                   double labelAbove) {
    pp.BeginCurve(colour);
    bool placed = false;
    double px = 0, py = 0;
    for (std::size_t i = 0; i < angles.size(); ++i) {
      const float a = angles[i];
      const double c = horizontal ? gfnCandelaAt(rec, a, 0) : gfnCandelaAt(rec, 0, a);
      double x, y;
      if (polar) {
        const double r = radius(c, extent);
        // Angle 0 points straight down from the centre (500, 500), and positive angles swing to
        // the right: a radius of 400 at 90 degrees gives (900, 500).
        x = 500 + r * std::sin(a * kDegToRad);
        y = 500 - r * std::cos(a * kDegToRad);
      } else {
        // The same sixteenth of the extent that drawPolarCurves puts under the grid, so curve and
        // grid agree: 0 candela lies at Top / 17 and the full extent at Top.
        const double m = extent / 16;
        x = a * layout.XPerDegree;
        y = rt::Divide((c + m) * layout.Top, extent + m);
      }
      // The first sample only sets the starting point, so a curve with a single angle draws no
      // line.
      if (i > 0) pp.Line(px, py, x, y);
      // The name is written once, at the first angle strictly above the limit: for H, with a limit
      // of 20 and angles 0, 10, 20, 30, it stands at 30. A curve with no angle above the limit
      // stays unnamed.
      if (isSet(curveLabels) && !placed && a > labelAbove) {
        pp.Label(x, y, name, true);
        placed = true;
      }
      px = x;
      py = y;
    }
    pp.EndCurve();
  };
  if (isSet(f.HorTypeB))
    curve(CandelaPlot::gfnSignedAngles(rec.HorAngles, rec.NumHorAngles), true, f.HorTypeBColor, "H", 20);
  if (isSet(f.VertTypeB))
    curve(CandelaPlot::gfnSignedAngles(rec.VertAngles, rec.NumVertAngles), false, f.VertTypeBColor, "V", -30);
}

void drawCartesianGrid(PlotPainter& pp, int curveLabels, double extent, double m, double q,
                       const RectangularLayout& layout) {
  const double d = layout.XPerDegree;
  for (int a = -90; a <= 90; a += 30) {
    pp.Line(a * d, m * q, a * d, layout.Top);
    // The label for 0 is left out, since the candela values are written at x = 0, and the one for
    // 90 is moved 44 units to the left of its line.
    if (isSet(curveLabels) && a != 0) pp.Label(a == 90 ? a * d - 44 : a * d, m * q, rt::CStr(a));
  }
  for (int n = 1; n <= 5; ++n) {
    // Five levels split the extent into quarters: for an extent of 1000 they are 0, 250, 500, 750
    // and 1000. The lowest lies at m * q and the highest exactly at layout.Top.
    const double y = ((n - 1) * extent / 4 + m) * q;
    pp.Line(-layout.HalfWidth, y, layout.HalfWidth, y);
    if (isSet(curveLabels)) pp.Label(0, y, wholeText((n - 1) / 4.0 * extent));
  }
}

// Both entry points end here. The scale or page mapping is set first, then come the frame (printer
// only), the grid and the curves. An unsupported type or mode, or printing without a device,
// returns with nothing drawn and errorText empty; exceptions caught here end as errorText.
void drawPolarCurves(const PhotometricRecord& rec, const RectangularLayout& layout, int curveWidth,
                     platform::Surface* hDC, platform::Surface& box, int ringValues, int curveLabels,
                     int mode, int left, int top, int width, int height, double extent,
                     float maxCdHorAngle, float maxCdVertAngle, const ReportFont& font,
                     const PolarFamilies& families, std::string& errorText) {
  errorText.clear();
  bool dcSaved = false;
  platform::Pen framePrevious;
  bool framePen = false;
  try {
    const int type = rec.PhotometricType;
    if (type != Photometric::TypeC && type != Photometric::TypeB) return;
    if (mode != 0 && mode != 1) return;
    if (mode == 1 && !hDC) return;
    // Type C is always polar; type B is cartesian unless PolarTypeB is -1.
    const bool polar = type == Photometric::TypeC || isSet(families.PolarTypeB);
    PlotPainter pp(mode, hDC, box, curveWidth);

    // The cartesian scale needs the extent before anything is drawn.
    double m = 0, q = 0;
    if (!polar) {
      m = extent / 16;
      q = rt::Divide(layout.Top, extent + m);
    }

    if (mode == 0) {
      box.Cls();
      // The negative height makes y grow upward, which the curve and grid formulas count on. The
      // cartesian form puts x = 0 in the middle for angles of either sign.
      if (polar) box.Scale(0, 1000, 1001, -1000);
      else box.Scale(-500, 1000, 1001, -999);
      box.ForeColor = platform::RGB(192, 192, 192);
      box.DrawWidth = 1;
    } else {
      platform::Surface& dc = *hDC;
      const FigureOnPage f = gfnMapFigureOntoPage(dc, box.ScaleLeft(), box.ScaleTop(), box.ScaleWidth(),
                                                  box.ScaleHeight(), left, top, width, height, BodyTextSize);
      // Set only after the mapping call has returned, so that RestoreDC at the end is not reached
      // when that call raised.
      dcSaved = true;
      pp.setPrinterMapping(f.tx, f.ty, f.textHeight, font);
      framePrevious = dc.SelectPen({0, 0});
      framePen = true;
      const double x0 = polar ? 0 : -500, x1 = polar ? 1000 : 500;
      pp.Line(x0, 0, x1, 0);
      pp.Line(x1, 0, x1, 1000);
      pp.Line(x1, 1000, x0, 1000);
      pp.Line(x0, 1000, x0, 0);
    }

    if (polar) CandelaPlot::gsbPolarGrid(pp, kReportRules, isSet(ringValues), extent);
    else drawCartesianGrid(pp, curveLabels, extent, m, q, layout);
    if (mode == 1) {
      // The frame pen also draws the grid, and goes back before the curves because BeginCurve
      // selects and EndCurve restores a pen of its own.
      hDC->SelectPen(framePrevious);
      framePen = false;
    }

    if (type == Photometric::TypeC) drawTypeC(pp, rec, curveLabels, extent, maxCdHorAngle, maxCdVertAngle, families);
    else drawTypeB(pp, rec, polar, curveLabels, extent, families, layout);
  } catch (const rt::RuntimeError& e) {
    errorText = e.description();
  } catch (const std::exception& e) {
    errorText = e.what();
  }
  // The device context is given back as it was found, on the error path too.
  if (dcSaved && hDC) {
    // framePen is still true only when drawing the frame or the grid raised; the pen then goes
    // back before the device state does.
    if (framePen) hDC->SelectPen(framePrevious);
    hDC->RestoreDC();
  }
}

}  // namespace

// Plots working record 1 with the line width in PolarLineWeight, which callers set beforehand. The
// catch here serves the record lookup, which lies outside drawPolarCurves' own error handling.
void gsbDrawPolarCurves(platform::Surface* hDC, platform::PictureBox& target, int ringValues,
                        int curveLabels, int mode, int left, int top, int width, int height,
                        double extent, float maxCdHorAngle, float maxCdVertAngle,
                        const ReportFont& font, const PolarFamilies& families,
                        std::string& errorText) {
  errorText.clear();
  try {
    const PhotometricRecord& rec = WorkingRecords(1);
    drawPolarCurves(rec, RectangularLayout{}, PolarLineWeight, hDC, target.surface(), ringValues,
                    curveLabels, mode, left, top, width, height, extent, maxCdHorAngle,
                    maxCdVertAngle, font, families, errorText);
  } catch (const rt::RuntimeError& e) {
    errorText = e.description();
  }
}

void gsbDrawPolarCurvesOf(const PhotometricRecord& record, platform::Surface& box,
                          const RectangularLayout& layout, int curveWidth, double extent,
                          float maxCdHorAngle, float maxCdVertAngle, const PolarFamilies& families,
                          std::string& errorText) {
  // The null device and mode 0 choose the box. The other zeros switch off ring values and curve
  // labels and fill the page position, which only printing reads.
  drawPolarCurves(record, layout, curveWidth, nullptr, box, 0, 0, 0, 0, 0, 0, 0, extent,
                  maxCdHorAngle, maxCdVertAngle, ReportFont{}, families, errorText);
}

}  // namespace ReportSupport
