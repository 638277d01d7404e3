// The luminous-opening pictogram and the candela plot of the wizard.
#include "tools/new/modNewDraw.h"

#include <vector>

#include "exchange/ToolFrame.h"
#include "platform/Units.h"
#include "readers/VeldraMain.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"

namespace modNew {

// ---- The pictogram -------------------------------------------------------------------------------

namespace {

constexpr double kPi = 3.14159, kTwoPi = 6.28318, kHalfPi = 3.14159 / 2, kThreeHalfPi = 4.712385;
constexpr long kBlack = platform::RGB(0, 0, 0);
constexpr long kRed = platform::RGB(255, 0, 0);

// The strokes of a pictogram in red: thick (two pixels, solid) for what is seen, thin and dotted
// for hidden edges. An ellipse or arc is given by its radius r and its height-to-width ratio k.
class Strokes {
 public:
  explicit Strokes(platform::Surface& s) : s_(s) {}
  Strokes& thick() { return pen(2, platform::StyleSolid); }
  Strokes& dotted() { return pen(1, platform::StyleDot); }
  Strokes& line(double x1, double y1, double x2, double y2) {
    s_.Line(x1, y1, x2, y2, kRed);
    return *this;
  }
  Strokes& ellipse(double x, double y, double r, double k) {
    s_.Circle(x, y, r, kRed, 0, 0, k);
    return *this;
  }
  Strokes& arc(double x, double y, double r, double k, double from, double to) {
    s_.Circle(x, y, r, kRed, from, to, k);
    return *this;
  }

 private:
  Strokes& pen(int width, int style) {
    s_.DrawWidth = width;
    s_.DrawStyle = style;
    return *this;
  }
  platform::Surface& s_;
};

void rectangle(Strokes& d) {
  d.line(1.36, -0.62, -0.24, -0.62).line(0.24, 0.22, -1.36, 0.22);
  d.line(1.36, -0.62, 0.24, 0.22).line(-0.24, -0.62, -1.36, 0.22);
}

void pictogram(Strokes& d, int shape) {
  switch (shape) {
    case 1: rectangle(d.thick()); break;
    case 2:
      d.dotted().line(1.36, -0.42, -0.24, -0.42).line(-0.24, -0.42, -1.36, 0.42).line(-0.24, -0.42, -0.24, -0.62);
      d.thick().line(0.24, 0.42, -1.36, 0.42).line(1.36, -0.42, 0.24, 0.42);
      rectangle(d);
      d.line(1.36, -0.62, 1.36, -0.42).line(0.24, 0.42, 0.24, 0.22).line(-1.36, 0.42, -1.36, 0.22);
      break;
    case 3:
    case 4: d.thick().ellipse(0, 0, 1, 0.3); break;
    case 5:
    case 6:
      d.thick().arc(0, -0.7, 0.5, 0.3, kPi, kTwoPi).ellipse(0, 0.7, 0.5, 0.3);
      d.line(-0.5, 0.7, -0.5, -0.7).line(0.5, 0.7, 0.5, -0.7);
      d.dotted().arc(0, -0.7, 0.5, 0.3, 0, kPi);
      break;
    case 7:
      d.dotted().arc(0, 0, 1, 0.3, 0, kPi).arc(0, 0, 1, 3.33, kThreeHalfPi, kHalfPi);
      d.thick().arc(0, 0, 1, 0.3, kPi, kTwoPi).arc(0, 0, 1, 1, 0, kTwoPi).arc(0, 0, 1, 3.33, kHalfPi, kThreeHalfPi);
      break;
    case 8:
      d.thick().arc(0, 0, 1, 0.2, kPi, kTwoPi).ellipse(0, 0, 1, 0.4);
      d.dotted().arc(0, 0, 1, 0.2, 0, kPi);
      break;
    case 9:
    case 10:
      d.thick().arc(-0.9, 0, 0.5, 3.3, kHalfPi, kThreeHalfPi).ellipse(0.9, 0, 0.5, 3.3);
      d.line(-0.9, 0.54, 0.9, 0.54).line(-0.9, -0.54, 0.9, -0.54);
      d.dotted().arc(-0.9, 0, 0.5, 3.3, kThreeHalfPi, kHalfPi);
      break;
    case 11:
    case 12:
      d.thick().arc(0.6, -0.42, 0.5, 1, kThreeHalfPi, kHalfPi).ellipse(-0.6, 0.42, 0.5, 1);
      d.line(-0.5, 0.92, 0.7, 0.1).line(-0.7, -0.1, 0.5, -0.92);
      d.dotted().arc(0.6, -0.42, 0.5, 1, kHalfPi, kThreeHalfPi);
      break;
    case 13:
    case 14: d.thick().ellipse(0, 0, 1, 2); break;
    default: break;  // the point: the axes alone
  }
}

}  // namespace

void gsbDrawLuminaireGeo(platform::Surface& s, int shape) {
  s.Cls();
  s.Scale(-2, -2, 4, 4);
  s.ForeColor = kBlack;
  s.DrawWidth = 1;
  s.DrawStyle = platform::StyleSolid;
  auto axis = [&s](double x1, double y1, double x2, double y2, double textX, double textY, const char* letter) {
    s.Line(x1, y1, x2, y2);
    s.CurrentX = textX;
    s.CurrentY = textY;
    s.Print(QString::fromLatin1(letter));
  };
  axis(-1.75, 0, 1.75, 0, 1.75, 0, "L");
  axis(-1.25, 0.875, 1.25, -0.875, 1.25, -1.125, "W");
  axis(0, 1.75, 0, -1.75, 0, -2, "H");
  if (shape < 0 || shape > 14) return;
  Strokes strokes(s);
  pictogram(strokes, shape);
}

// ---- The candela plot ----------------------------------------------------------------------------

int ginPlotLineWidth = 1;

namespace {

constexpr long kGrey = platform::RGB(192, 192, 192);

// Ring and candela scale labels: the whole number nearest the value, plain digits.
std::string wholeLabel(double value) { return rt::CStr(ToolFrame::gfnRound(value, 0)); }

const CandelaPlot::PolarRules kRules{0.01745329, &wholeLabel, 1000, true};

void plot(platform::Surface& s, const CandelaPlot::PlotArgs& a, float planeAngle, float coneAngle) {
  const PhotometricRecord& r = VeldraMain::LoadedRecords(1);
  const int type = r.PhotometricType;
  if (type != Photometric::TypeC && type != Photometric::TypeB) return;
  const bool polar = type == Photometric::TypeC || a.TypeBPlotFlag == -1;
  CandelaPlot::CartesianScale cart;
  if (!polar) cart = CandelaPlot::CartesianScale::Of(a.MaxCandela, 180);
  if (a.Suppress != 0) return;
  s.Cls();
  if (polar) s.Scale(0, 1000, 1001, -1000);
  else s.Scale(-500, 1000, 1001, -999);
  s.DrawStyle = platform::StyleSolid;
  s.DrawWidth = 1;
  s.ForeColor = kGrey;
  const bool labels = a.CurveNumber == -1;
  CandelaPlot::SurfacePen grid(s, 1), curves(s, ginPlotLineWidth);
  if (polar) CandelaPlot::gsbPolarGrid(grid, kRules, a.RingLabels == -1, a.MaxCandela);
  else CandelaPlot::gsbCartesianGrid(grid, cart, a.MaxCandela, -90, 0, labels ? &wholeLabel : nullptr);

  if (type == Photometric::TypeC) {
    // Every plane and cone whose flag is set, in the order of the maximum's, then 1, 2 and 3.
    std::vector<CandelaPlot::Curve> planes, cones;
    auto add = [](std::vector<CandelaPlot::Curve>& list, int flag, float angle, long colour) {
      if (flag == -1) list.push_back({angle, colour});
    };
    add(planes, a.MaxPlaneFlag, a.MaxHorAngle, a.MaxPlaneColour);
    add(planes, a.Plane1Flag, a.Plane1Angle, a.Plane1Colour);
    add(planes, a.Plane2Flag, a.Plane2Angle, a.Plane2Colour);
    add(planes, a.Plane3Flag, a.Plane3Angle, a.Plane3Colour);
    add(cones, a.MaxConeFlag, a.MaxVertAngle, a.MaxConeColour);
    add(cones, a.Cone1Flag, a.Cone1Angle, a.Cone1Colour);
    add(cones, a.Cone2Flag, a.Cone2Angle, a.Cone2Colour);
    add(cones, a.Cone3Flag, a.Cone3Angle, a.Cone3Colour);
    CandelaPlot::gsbPolarTypeCCurves(curves, kRules, r, labels, a.MaxCandela, planes, cones);
    return;
  }
  // Type B: the polar layout sweeps in the vertical angle 0 and the horizontal angle 0; the
  // cartesian one at the cone and the plane of the selected cell.
  const float fixedV = polar ? 0 : coneAngle, fixedH = polar ? 0 : planeAngle;
  const auto place = polar ? CandelaPlot::gfnPolarSidePoint(kRules, a.MaxCandela) : CandelaPlot::gfnCartesianPoint(cart);
  if (a.TypeBConeFlag == -1) {
    curves.BeginCurve(a.TypeBConeColour);
    CandelaPlot::gsbSweep(curves, CandelaPlot::gfnSignedAngles(r.HorAngles, r.NumHorAngles),
                          [&](float h) { return ReportSupport::gfnCandelaAt(r, h, fixedV); }, place, "H", 20, labels);
  }
  if (a.TypeBPlaneFlag == -1) {
    curves.BeginCurve(a.TypeBPlaneColour);
    CandelaPlot::gsbSweep(curves, CandelaPlot::gfnSignedAngles(r.VertAngles, r.NumVertAngles),
                          [&](float v) { return ReportSupport::gfnCandelaAt(r, fixedH, v); }, place, "V", -30, labels);
  }
}

}  // namespace

void gsbPlotCandela(platform::Surface& surface, const CandelaPlot::PlotArgs& args, float planeAngle, float coneAngle,
                    std::string& message) {
  message.clear();
  try {
    plot(surface, args, planeAngle, coneAngle);
  } catch (const rt::RuntimeError& e) {
    message = e.description();
  } catch (const std::exception& e) {
    message = e.what();
  }
}

}  // namespace modNew
