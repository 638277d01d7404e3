/*
 * Draws candela distributions as polylines in polar and cartesian layouts. A point starts as an
 * angle and a looked-up candela value, is turned into plot units by a polar or cartesian mapping,
 * and reaches the surface through a PlotPen. gsbPlotCandela runs a ViewerPlot, which sets the
 * surface scale, draws the grid and then picks the curve routine by layout and photometric type.
 * The grid comes before the curves because its values claim label room that curve names must then
 * avoid. Divisions by the maximum go through rt::Divide, whose error ends the drawing and becomes
 * the caller's message.
 */
#include "reportkit/CandelaPlot.h"

#include <cmath>

#include "platform/QtText.h"
#include "platform/Units.h"
#include "reportkit/PlotDrawer.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace CandelaPlot {

// Fixed text is written where asked without any check, but its rectangle is recorded so that later
// movable text keeps off it. Movable text may be dropped without notice, and the caller is not
// told.
void PlotPen::Label(double x, double y, const std::string& text, bool movable) {
  const QSizeF size = TextSize(text);
  // The register of occupied places is made at the first label and copies nothing later from
  // area_, so KeepLabelsWithin has no effect after that. The margin is a blank's width sideways
  // and a fifth of its height up and down, in the text size current at that moment.
  if (!places_) {
    const QSizeF blank = TextSize(" ");
    places_.emplace(area_, QSizeF(blank.width(), blank.height() / 5));
  }
  if (!movable) {
    places_->Take({x, y}, size);
    // The search reaches two text widths and two text heights from the wanted point; an empty
    // result means no room, and nothing is written.
    Write(x, y, text);
  } else if (const auto at = places_->Place({x, y}, size, {2 * size.width(), 2 * size.height()})) {
    Write(at->x(), at->y(), text);
  }
}

void SurfacePen::Write(double x, double y, const std::string& text) {
  // Print starts at the surface's current position, so both coordinates have to be set first.
  s_.CurrentX = x;
  s_.CurrentY = y;
  s_.Print(platform::ToQString(text));
}

QSizeF SurfacePen::TextSize(const std::string& text) const { return ReportSupport::gfnPlotTextSize(s_, text); }

// Linear in c: with extent 1000 and outer 500, 250 cd gives 125. Nothing is clamped, so a value
// above extent lands outside the outer ring.
double gfnPolarRadius(double c, double extent, double outer) { return rt::Divide(c * outer, extent); }

void gsbPolarGrid(PlotPen& pen, const PolarRules& rules, bool ringLabels, double extent) {
  const double R = rules.size, m = R / 2;
  // A quarter of the outer radius: with R = 1000 the rings lie at 125, 250, 375 and 500.
  const double spacing = R / 4 / 2;
  const double rad = rules.degToRad;
  pen.KeepLabelsWithin(QRectF(0, 0, R, R));
  pen.Line(0, m, R, m);
  pen.Line(m, 0, m, R);
  // The spokes begin at the first ring, not at the centre, which keeps the middle readable. The
  // one at 360 falls on the one at 0.
  for (int a = 0; a <= 360; a += 10) {
    const double c = std::cos(a * rad), s = std::sin(a * rad);
    pen.Line(m + spacing * c, m + spacing * s, m + m * c, m + m * s);
  }
  for (int i = 1; i <= 4; ++i) {
    // Each ring starts at its rightmost point, angle 0, and the chord ending at 360 closes it.
    double px = m + spacing * i, py = m;
    for (int a = 10; a <= 360; a += 10) {
      const double x = m + spacing * i * std::cos(a * rad);
      const double y = m + spacing * i * std::sin(a * rad);
      pen.Line(px, py, x, y);
      px = x;
      py = y;
    }
    // Each ring's value stands at the top of its ring by the vertical axis; clear of both lines
    // (just inside the ring) where the rules ask.
    const double clear = rules.ringValuesClear ? R / 200 : 0;
    // rules.ringLabel must be set when ringLabels is on, as it is called without a null check.
    // With R = 1000 and clear rules the text moves 10 units right of the axis and 5 below the
    // ring; with an extent of 2000 the rings read 500, 1000, 1500 and 2000.
    if (ringLabels) pen.Label(m + 2 * clear, m + spacing * i - clear, rules.ringLabel(i / 4.0 * extent));
  }
}

std::function<QPointF(float, double)> gfnPolarSidePoint(const PolarRules& rules, double extent) {
  const double m = rules.size / 2, rad = rules.degToRad;
  // The centre, factor and extent are captured by value, so the returned function may outlive
  // rules. Sine goes to x and cosine is subtracted from y, so positive angles swing to the right
  // and negative ones to the left.
  return [m, rad, extent](float a, double c) {
    const double r = gfnPolarRadius(c, extent, m);
    return QPointF(m + r * std::sin(a * rad), m - r * std::cos(a * rad));
  };
}

std::function<QPointF(float, double)> gfnCartesianPoint(const CartesianScale& scale) {
  return [scale](float a, double c) { return QPointF(scale.X(a), scale.Y(c)); };
}

void gsbPolarSideSweep(PlotPen& pen, const PolarRules& rules, double extent, const std::vector<float>& angles,
                       const std::function<double(float)>& lookup) {
  gsbSweep(pen, angles, lookup, gfnPolarSidePoint(rules, extent), "", 0, false);
}

// Only adapts the record to the web form; the overload below does the drawing.
void gsbPolarTypeCCurves(PlotPen& pen, const PolarRules& rules, const PhotometricRecord& rec,
                         bool curveLabels, double extent, const std::vector<Curve>& chosenPlanes,
                         const std::vector<Curve>& cones) {
  gsbPolarTypeCCurves(pen, rules, ReportSupport::WebOf(rec), curveLabels, extent, chosenPlanes, cones);
}

void gsbPolarTypeCCurves(PlotPen& pen, const PolarRules& rules, const ReportSupport::CandelaWeb& rec,
                         bool curveLabels, double extent, const std::vector<Curve>& chosenPlanes,
                         const std::vector<Curve>& cones) {
  const double rad = rules.degToRad;
  const double m = rules.size / 2;
  std::vector<Curve> planes;
  for (const Curve& p : chosenPlanes) {
    // Each chosen plane is followed at once by its other half, so odd entries are the chosen
    // halves and even ones the opposites. A plane at 270 gives 450, wrapped to 90.
    float opposite = p.angle + 180;
    if (opposite >= 360) opposite -= 360;
    planes.push_back(p);
    planes.push_back({opposite, p.colour});
  }

  // Runs on from planes into cones, so a number is not used twice in one plot. It counts on even
  // when the pen finds no room for the text.
  int counter = 0;
  bool placed = false;
  const int nv = rec.NV, nh = rec.NH;
  for (std::size_t e = 0; e < planes.size(); ++e) {
    const int k = int(e) + 1;
    const float p = planes[e].angle;
    if (k % 2 == 1) placed = false;  // the two halves of one plane share one number
    double threshold;
    if (rules.numbers) {
      threshold = rules.numbers->planeAbove(k, rec.V(1));
    } else if (rec.V(1) == 90) {
      threshold = 110.0 * k;
    } else {
      // Staggers the numbers so neighbouring curves don't carry them at the same angle: entries 1
      // to 5 get 20, 30, 30, 50 and 50 degrees.
      threshold = (rt::Int(k / 2.0) + 1) * 20;
      if (threshold > 20) threshold -= 10;
    }
    // The limits are uneven on purpose of pairing: 90 counts as right and 270 as left, so the two
    // halves of a plane always fall on opposite sides.
    const bool right = (p >= 0 && p <= 90) || (p > 270 && p <= 360);
    pen.BeginCurve(planes[e].colour);
    double px = 0, py = 0;
    for (int j = 1; j <= nv; ++j) {
      const float v = rec.V(j);
      const double r = gfnPolarRadius(ReportSupport::gfnCandelaAt(rec, p, v), extent, m);
      const double y = m - r * std::cos(v * rad);
      const double x = right ? m + r * std::sin(v * rad) : m - r * std::sin(v * rad);
      if (j > 1) pen.Line(px, py, x, y);
      // The test is strict, so a point exactly at the threshold gets no number. If the chosen half
      // has no point beyond it, the opposite half may still take the number by its own threshold.
      if (curveLabels && !placed && v > threshold) {
        pen.Label(x, y, rules.numbers ? rules.numbers->planeText : rt::CStr(++counter), true);
        placed = true;
      }
      px = x;
      py = y;
    }
    pen.EndCurve();
  }

  // The last stored horizontal angle tells how much of the circle the record covers, and so which
  // copies complete the cone. The comparisons are exact; any other value leaves the cone undrawn.
  const float last = rec.H(nh);
  for (std::size_t e = 0; e < cones.size(); ++e) {
    const int k = int(e) + 1;
    const float v = cones[e].angle;
    const double threshold = rules.numbers ? rules.numbers->coneAbove(k, last) : 20.0 * k;
    pen.BeginCurve(cones[e].colour);
    placed = false;
    // One sweep: the plot angle of each stored (or stepped) horizontal angle.
    auto sweep = [&](auto theta, bool labelled, bool stepped) {
      double px = 0, py = 0;
      // 37 steps of 10 degrees run from 0 to 360 inclusive, which closes the curve.
      const int count = stepped ? 37 : nh;
      for (int i = 1; i <= count; ++i) {
        const float h = stepped ? float((i - 1) * 10) : rec.H(i);
        const double t = theta(h);
        const double r = gfnPolarRadius(ReportSupport::gfnCandelaAt(rec, h, v), extent, m);
        const double x = m + r * std::cos(t * rad);
        const double y = m + r * std::sin(t * rad);
        if (i > 1) pen.Line(px, py, x, y);
        if (labelled && curveLabels && !placed && h > threshold) {
          pen.Label(x, y, rules.numbers ? rules.numbers->coneText : rt::CStr(++counter), true);
          placed = true;
        }
        px = x;
        py = y;
      }
    };
    if (last == 0) {
      sweep([](float h) { return double(h); }, rules.numberSteppedCone, true);
    } else if (last == 90) {
      // Four quadrants from one: a value stored at 30 is drawn at 30, 150, 210 and 330. Only the
      // first copy may carry the number.
      sweep([](float h) { return double(h); }, true, false);
      sweep([](float h) { return 180.0 - h; }, false, false);
      sweep([](float h) { return 180.0 + h; }, false, false);
      sweep([](float h) { return 360.0 - h; }, false, false);
    } else if (last == 180) {
      sweep([](float h) { return double(h); }, true, false);
      sweep([](float h) { return 360.0 - h; }, false, false);
    } else if (last == 270) {
      sweep([](float h) { return double(h); }, false, false);
      // Reflects about the vertical axis through 90 and 270: 180 goes to 360, and 90 gives 450,
      // wrapped to 90.
      sweep([](float h) { double t = 540.0 - h; return t > 360 ? t - 360 : t; }, true, false);
    } else if (last == 360) {
      sweep([](float h) { return double(h); }, true, false);
    }
    pen.EndCurve();
  }
}

std::vector<float> gfnSignedAngles(const rt::Array1<float>& a, int n) {
  std::vector<float> out;
  if (a(1) == -90) {
    for (int i = 1; i <= n; ++i) out.push_back(a(i));
  } else {
    // Stops at 2 so that the first angle is not doubled: 0, 45, 90 becomes -90, -45, 0, 45, 90.
    // The result ascends when the stored angles do, which gsbSweep's label test relies on. Element
    // 1 is read whatever n is, so the array must not be empty.
    for (int i = n; i >= 2; --i) out.push_back(-a(i));
    for (int i = 1; i <= n; ++i) out.push_back(a(i));
  }
  return out;
}

CartesianScale CartesianScale::Of(double maxCandela, double degrees) {
  CartesianScale c;
  // A sixteenth of the maximum: 1600 cd gives 100 cd of headroom and 1000 / 1700 units per
  // candela, so 0 cd lies at about 58.8 and 1600 cd at 1000.
  c.Headroom = maxCandela / 4 / 4;
  c.PerCandela = rt::Divide(1000.0, c.Headroom + maxCandela);
  c.PerDegree = 1000.0 / degrees;
  return c;
}

void gsbCartesianGrid(PlotPen& pen, const CartesianScale& c, double maxCandela, int firstAngle, double labelX,
                      std::string (*label)(double)) {
  // firstAngle has to be negative, or the loop draws nothing; -90 gives 7 lines and -180 gives 13.
  for (int a = firstAngle; a <= -firstAngle; a += 30) pen.Line(c.X(a), c.Y(0), c.X(a), 1000);
  for (int i = 1; i <= 5; ++i) {
    const double y = c.Y((i - 1) * maxCandela * 0.25);
    pen.Line(-500, y, 500, y);
    if (label) pen.Label(labelX, y, label((i - 1) / 4.0 * maxCandela));
  }
}

// Takes the angles in the given order and looks each up once; an empty list draws nothing.
// labelAbove and name matter only when labelled is set.
void gsbSweep(PlotPen& pen, const std::vector<float>& angles, const std::function<double(float)>& lookup,
              const std::function<QPointF(float, double)>& place, const std::string& name, double labelAbove,
              bool labelled) {
  bool placed = false;
  QPointF previous;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    const float a = angles[i];
    const QPointF p = place(a, lookup(a));
    if (i > 0) pen.Line(previous.x(), previous.y(), p.x(), p.y());
    if (labelled && !placed && a > labelAbove) {
      pen.Label(p.x(), p.y(), name, true);
      placed = true;
    }
    previous = p;
  }
}

std::string gfnFormatWhole(double value) { return rt::Format(value, "###."); }

namespace {

constexpr long kGrey = platform::RGB(192, 192, 192);

std::string ringLabel(double value) { return rt::Format(value, "##"); }

// The viewer's rules for the polar layouts.
const PolarRules kViewerRules{0.0174532925, &ringLabel};

std::string trimmedWhole(double value) { return rt::Trim(gfnFormatWhole(value)); }

// Holds references to the surface, record and request, so it must not outlive them; it is built
// for one Run. cart_ stays all zero in a polar plot and must not be used there.
class ViewerPlot {
 public:
  ViewerPlot(platform::Surface& s, const PhotometricRecord& rec, const PlotRequest& q)
      : s_(s), rec_(rec), q_(q), pen_(s, q.CurveWidth) {}

  void Run() {
    const bool polar = q_.Polar == -1;
    if (!polar && q_.Polar != 0) return;
    const double M = q_.MaxCandela;
    // The cartesian scale fails on a maximum of 0, before the clear.
    if (!polar) cart_ = CartesianScale::Of(M, rec_.PhotometricType == Photometric::TypeB ? 180 : 360);
    if (q_.Suppress) return;
    s_.Cls();
    // Must precede all drawing, since every later coordinate is in these units: x from 0 in polar,
    // and from -500 in cartesian so that angle 0 falls in the middle.
    if (polar) s_.Scale(0, 1000, 1001, -1000);
    else s_.Scale(-500, 1000, 1001, -999);
    grey();
    if (polar) {
      gsbPolarGrid(pen_, kViewerRules, q_.ShowRingLabels, M);
      if (rec_.PhotometricType == Photometric::TypeC) polarTypeC();
      else sweeps(true);
    } else if (rec_.PhotometricType == Photometric::TypeB) {
      cartesianGrid(-90, 0);
      sweeps(false);
      // The curves changed colour and width, so grey is set again for the angle labels.
      grey();
      pen_.Label(425, 50, "90");
      pen_.Label(-500, 50, "-90");
    } else {
      cartesianGrid(-180, 5);
      cartesianOtherTypes();
      grey();
      pen_.Label(250, 50, "90");
      pen_.Label(425, 50, "180");
      pen_.Label(-250, 50, "270");
      pen_.Label(-500, 50, "180");
    }
  }

 private:
  void grey() {
    s_.ForeColor = kGrey;
    s_.DrawWidth = 1;
  }
  double radius(float h, float v) const {
    return gfnPolarRadius(ReportSupport::gfnCandelaAt(rec_, h, v), q_.MaxCandela);
  }

  void polarTypeC() {
    std::vector<Curve> planes, cones;
    auto add = [](std::vector<Curve>& list, const CurveChoice& c, float angle) {
      if (c.Checked == -1) list.push_back({angle, c.Color});
    };
    // The curve through the maximum sits in entry 3 but goes in first, with its angle from the
    // request and not from the entry. Position in the list decides both the running number and the
    // label threshold, so changing this order renumbers the curves.
    add(planes, q_.PlaneArgs[3], q_.MaxHorAngle);
    for (int i = 0; i < 3; ++i) add(planes, q_.PlaneArgs[i], q_.PlaneArgs[i].Angle);
    add(cones, q_.ConeArgs[3], q_.MaxVertAngle);
    for (int i = 0; i < 3; ++i) add(cones, q_.ConeArgs[i], q_.ConeArgs[i].Angle);
    gsbPolarTypeCCurves(pen_, kViewerRules, rec_, q_.ShowCurveLabels, q_.MaxCandela, planes, cones);
  }

  // The half-range sweeps of types B and A: cones over the horizontal angles, then planes over
  // the vertical angles, each from the choice tables; in the side view or cartesian.
  void sweeps(bool polar) {
    // The sweeps are the same in both layouts; only this mapping differs. The cartesian branch
    // relies on Run having filled cart_.
    const auto place = polar ? gfnPolarSidePoint(kViewerRules, q_.MaxCandela) : gfnCartesianPoint(cart_);
    const bool labelled = q_.ShowCurveLabels;
    const auto hor = gfnSignedAngles(rec_.HorAngles, rec_.NumHorAngles);
    for (const CurveChoice& c : q_.HorzConeChoices) {
      if (c.Checked != 1) continue;
      pen_.BeginCurve(c.Color);
      // H goes to the first angle above 20 and V below to the first above -30, which keeps the two
      // names apart along the sweep.
      gsbSweep(pen_, hor, [&](float h) { return ReportSupport::gfnCandelaAt(rec_, h, c.Angle); }, place, "H", 20,
               labelled);
      pen_.EndCurve();
    }
    const auto vert = gfnSignedAngles(rec_.VertAngles, rec_.NumVertAngles);
    for (const CurveChoice& c : q_.VertPlaneChoices) {
      if (c.Checked != 1) continue;
      pen_.BeginCurve(c.Color);
      gsbSweep(pen_, vert, [&](float v) { return ReportSupport::gfnCandelaAt(rec_, c.Angle, v); }, place, "V", -30,
               labelled);
      pen_.EndCurve();
    }
  }

  void cartesianGrid(int firstAngle, double labelX) {
    // The candela values on the grid follow the curve label switch, not the ring label one.
    gsbCartesianGrid(pen_, cart_, q_.MaxCandela, firstAngle, labelX, q_.ShowCurveLabels ? &trimmedWhole : nullptr);
  }

  // A segment and the copies the symmetry class asks for.
  void segment(double x1, double y1, double x2, double y2, int copies) {
    pen_.Line(x1, y1, x2, y2);
    if (copies & kMirror) pen_.Line(-x1, y1, -x2, y2);
    if (copies & kShift) pen_.Line(x1 - 1000, y1, x2 - 1000, y2);
    if (copies & kAbout90) pen_.Line(500 - x1, y1, 500 - x2, y2);
  }
  static constexpr int kMirror = 1, kShift = 2, kAbout90 = 4;

  // Cones by the symmetry class, then the planes with their opposite halves on the left.
  void cartesianOtherTypes() {
    const int nh = rec_.NumHorAngles, nv = rec_.NumVertAngles;
    for (const CurveChoice& c : q_.HorzConeChoices) {
      if (c.Checked != 1) continue;
      const float V = c.Angle;
      pen_.BeginCurve(c.Color);
      // Shared by all sweeps of one cone, so the cone gets at most one H.
      bool placed = false;
      // One sweep over lookup angles; plot(a) gives the plot angle; drawFrom: segments only
      // from points whose lookup angle exceeds it.
      auto sweep = [&](const std::vector<float>& angles, auto plot, int copies, bool labelled,
                       double drawFrom) {
        double px = 0, py = 0;
        for (std::size_t i = 0; i < angles.size(); ++i) {
          const float a = angles[i];
          const double x = cart_.X(plot(a));
          const double y = cart_.Y(ReportSupport::gfnCandelaAt(rec_, a, V));
          // The test looks at the segment's end point, while px and py advance for skipped points
          // too, so the first drawn segment starts at the point before.
          if (i > 0 && a > drawFrom) segment(px, py, x, y, copies);
          if (labelled && q_.ShowCurveLabels && !placed && a > 20) {
            pen_.Label(x, y, "H", true);
            placed = true;
          }
          px = x;
          py = y;
        }
      };
      std::vector<float> measured;
      for (int k = 1; k <= nh; ++k) measured.push_back(rec_.HorAngles(k));
      const double always = -1e30;
      auto same = [](float a) { return double(a); };
      switch (q_.SymmetryClass) {
        case 0: {
          std::vector<float> stepped;
          for (int a = -180; a <= 180; a += 2) stepped.push_back(float(a));
          // With a limit of 1 the first segment drawn runs from 0 to 2; the points up to 0 are
          // looked up but not drawn, and the mirror copy supplies the left half.
          sweep(stepped, same, kMirror, true, 1);
          break;
        }
        case 1:
          // Two sweeps with their mirrors give -a, a, 180 - a and a - 180, so angles stored from 0
          // to 90 fill the whole width.
          sweep(measured, [](float a) { return -double(a); }, kMirror, false, always);
          sweep(measured, [](float a) { return 180.0 - a; }, kMirror, true, always);
          break;
        case 2: sweep(measured, same, kMirror, true, always); break;
        case 3: sweep(measured, same, kShift, true, always); break;
        case 4: sweep(measured, same, kMirror | kAbout90, true, always); break;
        default: break;  // no cone for the classes of types B and A
      }
      pen_.EndCurve();
    }
    for (const CurveChoice& c : q_.VertPlaneChoices) {
      if (c.Checked != 1) continue;
      pen_.BeginCurve(c.Color);
      std::vector<float> vert;
      for (int k = 1; k <= nv; ++k) vert.push_back(rec_.VertAngles(k));
      const auto right = gfnCartesianPoint(cart_);
      const auto left = [&](float v, double cd) { return QPointF(-cart_.X(v), cart_.Y(cd)); };
      // The chosen half-plane goes to the right. When the stored angles start at 0, the limit of
      // -30 puts the V at the very first point.
      gsbSweep(pen_, vert, [&](float v) { return ReportSupport::gfnCandelaAt(rec_, c.Angle, v); }, right, "V", -30,
               q_.ShowCurveLabels);
      float opposite = c.Angle + 180;
      if (opposite >= 360) opposite -= 360;
      // The half-plane 180 degrees away is plotted at negated x and carries no name, so a plane
      // has one V.
      gsbSweep(pen_, vert, [&](float v) { return ReportSupport::gfnCandelaAt(rec_, opposite, v); }, left, "", 0, false);
      pen_.EndCurve();
    }
  }

  platform::Surface& s_;
  const PhotometricRecord& rec_;
  const PlotRequest& q_;
  SurfacePen pen_;
  CartesianScale cart_;
};

}  // namespace

void gsbPlotCandela(platform::Surface& target, const PhotometricRecord& record, const PlotRequest& request,
                    std::string& message) {
  message.clear();
  // An empty message means no failure, not that something was drawn: a suppressed request also
  // leaves it empty. RuntimeError is caught apart because its text comes from description(); other
  // standard exceptions give what().
  try {
    ViewerPlot(target, record, request).Run();
  } catch (const rt::RuntimeError& e) {
    message = e.description();
  } catch (const std::exception& e) {
    message = e.what();
  }
}

}  // namespace CandelaPlot
