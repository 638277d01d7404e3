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
#include <optional>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "readers/PhotometricRecord.h"
#include "reportkit/PlotLabels.h"
#include "reportkit/ReportSupport.h"

namespace CandelaPlot {

// The drawing steps every line and text of a plot goes through.
class PlotPen {
 public:
  virtual ~PlotPen() = default;
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
  // Text with its top-left corner at (x, y) in the current colour (a grid's values, which stand
  // where they are). A curve's name or number (movable) stands there or at the nearest place beside
  // it that keeps a blank's width clear of every text the pen wrote before, and is left out when no
  // place near its point is free (ReportSupport::LabelPlaces).
  void Label(double x, double y, const std::string& text, bool movable = false);
  // The curves' names and numbers stand inside area (plot units); set before the first label.
  void KeepLabelsWithin(const QRectF& area) { area_ = area; }
  // Colour (&HBBGGRR) and width for the curve that follows, until EndCurve.
  virtual void BeginCurve(long colour) = 0;
  virtual void EndCurve() {}

 protected:
  // Text with its top-left corner at (x, y), and the width and height it takes in plot units.
  virtual void Write(double x, double y, const std::string& text) = 0;
  virtual QSizeF TextSize(const std::string& text) const = 0;

 private:
  QRectF area_;
  std::optional<ReportSupport::LabelPlaces> places_;
};

// A pen on a Surface's picture-box methods (Line, Print with CurrentX/CurrentY).
class SurfacePen : public PlotPen {
 public:
  SurfacePen(platform::Surface& surface, int curveWidth) : s_(surface), width_(curveWidth) {}
  void Line(double x1, double y1, double x2, double y2) override { s_.Line(x1, y1, x2, y2); }
  void BeginCurve(long colour) override {
    s_.ForeColor = colour;
    s_.DrawWidth = width_;
  }

 protected:
  void Write(double x, double y, const std::string& text) override;
  QSizeF TextSize(const std::string& text) const override;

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

// Where a member writes its curve numbers and what they read. A curve's number goes at its first
// point whose angle (vertical for a plane, horizontal for a cone) exceeds the threshold; an
// infinite threshold places none.
struct CurveNumbers {
  // Half-plane entry k (from 1; the two halves of one plane are k and k + 1), by the record's
  // first vertical angle.
  std::function<double(int k, float firstVertical)> planeAbove;
  // Cone entry k (from 1), by the record's last horizontal angle.
  std::function<double(int k, float lastHorizontal)> coneAbove;
  std::string planeText, coneText;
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
  // A member's own curve numbers; none: one count across planes and cones, at the report tools'
  // angles.
  const CurveNumbers* numbers = nullptr;
  // The ring values stand clear of the vertical axis and of their ring (the report tools'), not
  // with their corner on both.
  bool ringValuesClear = false;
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

// The cartesian layout of the half-range plots: a value k at angle a lies at
// (a * PerDegree, (k + Headroom) * PerCandela), so that 0 cd stands a sixteenth of the maximum
// above the bottom (y = 0) and the maximum at the top (y = 1000).
struct CartesianScale {
  double Headroom = 0;    // candela below the zero-candela line
  double PerCandela = 0;  // user units per candela
  double PerDegree = 0;   // user units per degree
  // The scale for a maximum over degrees across the 1000 units; a maximum of 0 raises
  // "Division by zero".
  static CartesianScale Of(double maxCandela, double degrees);
  double X(double angle) const { return angle * PerDegree; }
  double Y(double candela) const { return (candela + Headroom) * PerCandela; }
};

// The cartesian grid: vertical lines every 30 degrees from firstAngle to -firstAngle, each from
// the zero-candela line to the top, and five candela lines across (-500 to 500) at 0, a quarter,
// ..., all of the maximum; each candela line labelled at (labelX, its y) with label(value) when a
// label is given.
void gsbCartesianGrid(PlotPen& pen, const CartesianScale& scale, double maxCandela, int firstAngle, double labelX,
                      std::string (*label)(double value));

// Where a sweep's point of angle a and candela c lies: in the side view of a polar layout
// (r = c * R/2 / extent at (cx + r sin a, cy - r cos a): 0 degrees straight down), and on a
// cartesian scale.
std::function<QPointF(float, double)> gfnPolarSidePoint(const PolarRules& rules, double extent);
std::function<QPointF(float, double)> gfnCartesianPoint(const CartesianScale& scale);

// A sweep: one polyline through place(a, lookup(a)) for the angles in order, with name written at
// the first point whose angle exceeds labelAbove when labelled.
void gsbSweep(PlotPen& pen, const std::vector<float>& angles, const std::function<double(float)>& lookup,
              const std::function<QPointF(float, double)>& place, const std::string& name, double labelAbove,
              bool labelled);

// The 41 arguments of the editing tool's and the new-file wizard's plot in their order (the
// surface, argument 2, and the message, argument 41, are passed on their own). Flags: -1 on, 0
// off; colours &HBBGGRR. Arguments without a visible effect in a tool are kept for its callers.
struct PlotArgs {
  long DeviceContext = 0;                   // 1, not used
  int RingLabels = -1;                      // 3: each ring labelled with its candela value
  int CurveNumber = 0;                      // 4: curve numbers (and the wizard's other labels)
  int Suppress = 0;                         // 5: any value but 0 draws nothing at all
  long Reserved6 = 0, Reserved7 = 0, Reserved8 = 0, Reserved9 = 0;
  double MaxCandela = 0;                    // 10: the outer ring's value, the scale of every curve
  float MaxHorAngle = 0;                    // 11: the angle of the plane of the maximum
  float MaxVertAngle = 0;                   // 12: the angle of the cone of the maximum
  long Reserved13 = 0;
  int MaxPlaneFlag = 0;                     // 14
  int Plane1Flag = -1, Plane2Flag = 0, Plane3Flag = 0;  // 15-17
  long MaxPlaneColour = 0;                  // 18
  float Plane1Angle = 0;                    // 19
  long Plane1Colour = 0;                    // 20
  float Plane2Angle = 0;                    // 21
  long Plane2Colour = 0;                    // 22
  float Plane3Angle = 0;                    // 23
  long Plane3Colour = 0;                    // 24
  int MaxConeFlag = 0;                      // 25: cone choices, in order 25, 26, 27, 28
  int Cone1Flag = -1, Cone2Flag = 0, Cone3Flag = 0;  // 26-28
  long MaxConeColour = 0;                   // 29
  float Cone1Angle = 0;                     // 30
  long Cone1Colour = 0;                     // 31
  float Cone2Angle = 0;                     // 32
  long Cone2Colour = 0;                     // 33
  float Cone3Angle = 0;                     // 34
  long Cone3Colour = 0;                     // 35
  int TypeBConeFlag = 0, TypeBPlaneFlag = 0;  // 36, 37: the type B sweeps
  int TypeBPlotFlag = 0;                    // 38: type B layout choice
  long TypeBConeColour = 0;                 // 39
  long TypeBPlaneColour = 0;                // 40
};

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
