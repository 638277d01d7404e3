/*
 * Draws record 1's candela web as a polar plot with the values taken from the window's working
 * lists. gsbPlotCandela wraps plot and turns its errors into a message; plot turns away what it
 * does not draw, prepares the surface through start, draws the grid, copies the lists into a
 * WorkingWeb and strokes the curves over it. Type C and type B then part: type C goes through the
 * plane and cone curve routine, type B through two side sweeps.
 */
#include "tools/edit/plotCD.h"

#include <vector>

#include "exchange/ToolFrame.h"
#include "platform/Units.h"
#include "readers/VeldraMain.h"
#include "reportkit/CandelaPlot.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "tools/edit/DataOps.h"

namespace plotCD {

int ginPlotLineWidth = 1;

namespace {

constexpr long kGrey = platform::RGB(192, 192, 192);
constexpr long kBlue = platform::RGB(0, 0, 255);
constexpr long kRed = platform::RGB(255, 0, 0);

// Ring labels: the whole number nearest the ring's value, plain digits.
std::string ringLabel(double value) { return rt::CStr(ToolFrame::gfnRound(value, 0)); }

// The window's lists as the lookup reads them, in the grid's order.
struct WorkingWeb {
  rt::Array1<float> H, V;
  rt::Array2<double> C;
  // The sizes are record 1's angle counts, not the lists' own, so the counts and the working lists
  // must agree before a plot. Indexes start at 1, horizontal first.
  WorkingWeb(int nh, int nv) {
    H.ReDim(nh), V.ReDim(nv), C.ReDim(nh, nv);
    for (int i = 1; i <= nh; ++i) H(i) = static_cast<float>(DataOps::gvHorzAngles(i).Value());
    for (int j = 1; j <= nv; ++j) V(j) = static_cast<float>(DataOps::gvVertAngles(j).Value());
    for (int i = 1; i <= nh; ++i)
      for (int j = 1; j <= nv; ++j) C(i, j) = DataOps::gvCandela(i, j).Value();
  }
};

void start(platform::Surface& s, double R) {
  s.Cls();
  // x runs from 0 to R + 1 and y falls from R at the top edge, so larger y values lie higher on
  // the surface.
  s.Scale(0, R, R + 1, -R);
  s.DrawStyle = platform::StyleSolid;
  s.DrawWidth = 1;
  s.ForeColor = kGrey;
}

void plot(platform::Surface& s, const PlotArgs& a) {
  const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
  const int type = r.PhotometricType;
  // These returns come before start, so a plot that is turned away leaves the surface as it was,
  // not cleared.
  if (type == Photometric::TypeB && a.TypeBPlotFlag != -1) return;
  if ((type != Photometric::TypeC && type != Photometric::TypeB) || a.Suppress != 0) return;
  const double R = type == Photometric::TypeC ? 1000 : 500;
  CandelaPlot::PolarRules rules{0.01745329, &ringLabel, R, false};
  start(s, R);
  CandelaPlot::SurfacePen grid(s, 1);
  CandelaPlot::gsbPolarGrid(grid, rules, a.RingLabels == -1, a.MaxCandela);

  const WorkingWeb lists(r.NumHorAngles, r.NumVertAngles);
  const ReportSupport::CandelaWeb web{type, lists.H, r.NumHorAngles, lists.V, r.NumVertAngles, lists.C, type != Photometric::TypeC};
  if (type == Photometric::TypeC) {
    CandelaPlot::SurfacePen plane(s, ginPlotLineWidth), cone(s, 1);
    CandelaPlot::gsbPolarTypeCCurves(plane, rules, web, false, a.MaxCandela, {{a.Plane1Angle, kBlue}}, {});
    // The cone at the first chosen angle; with no choice no cone is drawn.
    std::vector<CandelaPlot::Curve> cones;
    // The order is the precedence: with MaxConeFlag 0 and both Cone1Flag and Cone2Flag -1, only
    // the cone at Cone1Angle is drawn.
    const std::pair<int, float> choices[] = {{a.MaxConeFlag, a.MaxVertAngle},
                                             {a.Cone1Flag, a.Cone1Angle},
                                             {a.Cone2Flag, a.Cone2Angle},
                                             {a.Cone3Flag, a.Cone3Angle}};
    for (const auto& [flag, angle] : choices)
      if (flag == -1) {
        cones.push_back({angle, kRed});
        break;
      }
    CandelaPlot::gsbPolarTypeCCurves(cone, rules, web, a.CurveNumber == -1, a.MaxCandela, {}, cones);
    return;
  }
  // Type B draws one curve per sweep: here the vertical angle stays at Cone1Angle while the
  // horizontal angle runs, below the horizontal angle stays at Plane1Angle while the vertical one
  // runs.
  CandelaPlot::SurfacePen cone(s, 1), plane(s, 1);
  cone.BeginCurve(a.TypeBConeColour);
  const float v = a.Cone1Angle;
  CandelaPlot::gsbPolarSideSweep(cone, rules, a.MaxCandela, CandelaPlot::gfnSignedAngles(lists.H, r.NumHorAngles),
                                 [&](float h) { return ReportSupport::gfnCandelaAt(web, h, v); });
  // The vertical angles in ascending order: the grid's list read from its end.
  rt::Array1<float> ascending;
  ascending.ReDim(r.NumVertAngles);
  // Three angles 90, 0, -90 become -90, 0, 90: ascending(1) takes lists.V(3).
  for (int j = 1; j <= r.NumVertAngles; ++j) ascending(j) = lists.V(r.NumVertAngles - j + 1);
  plane.BeginCurve(a.TypeBPlaneColour);
  const float h = a.Plane1Angle;
  CandelaPlot::gsbPolarSideSweep(plane, rules, a.MaxCandela, CandelaPlot::gfnSignedAngles(ascending, r.NumVertAngles),
                                 [&](float angle) { return ReportSupport::gfnCandelaAt(web, h, angle); });
}

}  // namespace

void gsbPlotCandela(platform::Surface& surface, const PlotArgs& args, std::string& message) {
  message.clear();
  try {
    plot(surface, args);
  } catch (const rt::RuntimeError& e) {
    // What was drawn before the error stays on the surface; only the remaining steps are lost.
    message = e.description();
  } catch (const std::exception& e) {
    message = e.what();
  }
}

}  // namespace plotCD
