#pragma once
// The candela plots of the suite, one family: the polar grid, the polar type C planes (with their
// opposite half-planes) and cones, the half-range sweeps of types B and A, and the cartesian
// layouts. The report tools' polar curves (ReportSupport::gsbDrawPolarCurves) and the viewer's
// candela plot (gsbPlotCandela below) are members; the editing tool, the new-file wizard, the
// comparison tool and the library preview join with their own rules as parameters.
//
// Coordinates are the plot's user units: polar layouts 0..1000 both ways with the centre at
// (500, 500) and the outer ring at radius 500; y grows upward. Every candela value comes from
// ReportSupport::gfnCandelaAt (folded by the record's symmetry, interpolated).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "readers/PhotometricRecord.h"
#include "reportkit/ReportSupport.h"

namespace CandelaPlot {

// The drawing steps every line and text of a plot goes through.
class PlotPen {
 public:
  virtual ~PlotPen() = default;
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  // Text with its top-left corner at (x, y) in the current colour.
  virtual void Label(double x, double y, const std::string& text) = 0;
  // Colour (&HBBGGRR) and width for the curve that follows, until EndCurve.
  virtual void BeginCurve(long colour) = 0;
  virtual void EndCurve() {}
};

// A pen on a Surface's picture-box methods (Line, Print with CurrentX/CurrentY).
class SurfacePen : public PlotPen {
 public:
  SurfacePen(platform::Surface& surface, int curveWidth) : s_(surface), width_(curveWidth) {}
  void Line(double x1, double y1, double x2, double y2) override { s_.Line(x1, y1, x2, y2); }
  void Label(double x, double y, const std::string& text) override;
  void BeginCurve(long colour) override {
    s_.ForeColor = colour;
    s_.DrawWidth = width_;
  }

 private:
  platform::Surface& s_;
  int width_;
};

// A curve of a polar type C plot: a vertical plane at a horizontal angle, or a horizontal cone at
// a vertical angle, in a colour.
struct Curve {
  float angle = 0;
  long colour = 0;
};

// What the members of the family do differently in their polar layouts.
struct PolarRules {
  double degToRad = 0.01745329;
  // The text of a ring label for the candela value it stands for.
  std::string (*ringLabel)(double value) = nullptr;
  // The plot square's side R: the centre lies at (R/2, R/2), the outer ring at radius R/2.
  double size = 1000;
  // A cone of a file with one horizontal angle (a 10-degree sweep) gets its curve number too.
  bool numberSteppedCone = true;
};

// Radius of a candela value c when the outer ring (outer) stands for extent; an extent of 0 raises
// "Division by zero" instead of giving an infinite radius.
double gfnPolarRadius(double c, double extent, double outer = 500);

// Axes, 37 spokes from the first ring out and four rings of 36 lines, each ring labelled at the
// top of the vertical axis when ringLabels.
void gsbPolarGrid(PlotPen& pen, const PolarRules& rules, bool ringLabels, double extent);

// A half-range sweep of types B and A in the side view: one polyline through the angles, the
// point of angle a at the radius of lookup(a), at (cx + r sin a, cy - r cos a).
void gsbPolarSideSweep(PlotPen& pen, const PolarRules& rules, double extent, const std::vector<float>& angles,
                       const std::function<double(float)>& lookup);

// Polar type C: each plane (in order) with its opposite half-plane, then each cone drawn by the
// record's last horizontal angle (0: a 10-degree sweep; 90, 180, 270: the mirror copies; 360: as
// measured; any other: none). Curve numbers count across planes and cones.
void gsbPolarTypeCCurves(PlotPen& pen, const PolarRules& rules, const PhotometricRecord& record,
                         bool curveLabels, double extent, const std::vector<Curve>& planes,
                         const std::vector<Curve>& cones);
void gsbPolarTypeCCurves(PlotPen& pen, const PolarRules& rules, const ReportSupport::CandelaWeb& web,
                         bool curveLabels, double extent, const std::vector<Curve>& planes,
                         const std::vector<Curve>& cones);

// The angles a half-range set is swept at: as stored when it starts at -90, otherwise mirrored
// into the negative angles (-a(n) .. -a(2), a(1) .. a(n)).
std::vector<float> gfnSignedAngles(const rt::Array1<float>& angles, int count);

// ---- The viewer's plot ---------------------------------------------------------------------------

// One curve choice (PlotCurveChoice): drawn by the choice tables when Checked is 1.
struct CurveChoice {
  long Color = 0;
  float Angle = 0;
  int Checked = 0;
};

// What the viewer hands its plot. The polar type C layout takes its curves from PlaneArgs and
// ConeArgs (entries 0..2 the chosen planes and cones, entry 3 the one through the maximum, whose
// angle is MaxHorAngle or MaxVertAngle; shown when Checked is -1); the other layouts read the
// choice tables (drawn when Checked is 1).
struct PlotRequest {
  bool ShowRingLabels = false;
  bool ShowCurveLabels = false;
  bool Suppress = false;  // nothing is drawn, the surface is not even cleared
  double MaxCandela = 0;
  float MaxHorAngle = 0;
  float MaxVertAngle = 0;
  std::array<CurveChoice, 4> PlaneArgs{};
  std::array<CurveChoice, 4> ConeArgs{};
  int Polar = -1;  // -1 polar, 0 cartesian, any other value: nothing is drawn
  std::array<CurveChoice, 4> VertPlaneChoices{};
  std::array<CurveChoice, 4> HorzConeChoices{};
  int SymmetryClass = 0;  // the record's web symmetry class, 0..8
  int CurveWidth = 1;
};

// "###.": the value rounded to a whole number, no leading zeros, then a point (0 gives ".").
std::string gfnFormatWhole(double value);

// Clears the surface and draws the plot of record in the layout the request and the record's
// type choose (polar type C, polar B and A, cartesian type B, cartesian C and A). message is
// emptied, and receives the description of a failure that stops the drawing (a maximum of 0, a
// record without arrays); what was drawn before it stays.
void gsbPlotCandela(platform::Surface& target, const PhotometricRecord& record, const PlotRequest& request,
                    std::string& message);

}  // namespace CandelaPlot
