#pragma once
// The geometry of the LCS sector charts (the roadway report's LCS graph and the photometric
// library's LCS zone chart): the eleven sectors of the ten zones of IES TM-15-11 (front and back
// low, medium, high, very high, uplight low on both sides and uplight high), each filled with rays
// and outlined, the axes, zone boundaries and four rings, and the rings' value texts.
//
// Chart space: x 0 (left) to 1001 (right), y 0 (bottom) to 1000 (top), centre (500, 500), plot
// radius 450. An LCS angle a (degrees from nadir) and radius r give the point
// (500 + r sin a, 500 - r cos a): 0 points down, 90 to the front (right), 270 to the back (left).
// A value v of a chart whose outer ring stands for S has the radius v x 450 / S.
#include <array>
#include <string>

namespace platform {
class Surface;
}

namespace LCSChart {

inline constexpr double CentreX = 500, CentreY = 500;
inline constexpr double PlotRadius = 450;         // (950 - 50) / 2
inline constexpr int RingCount = 4;
inline constexpr double RingStep = 112.5;         // (950 - 50) / 4 / 2

// Ten values or colours in the zone order FL, FM, FH, FVH, BL, BM, BH, BVH, UL, UH.
using ZoneValues = std::array<float, 10>;
using ZoneColors = std::array<long, 10>;

// One sector: its LCS angles and the zone (index into ZoneValues) whose value and colour it takes.
struct Sector {
  float start, end;
  int zone;
};
// The eleven sectors in drawing order (uplight low twice, one each side of the horizontal).
extern const std::array<Sector, 11> Sectors;

// What a chart draws on: the pens of its three strokes and straight lines in chart units.
class Target {
 public:
  enum class Stroke { Sector, Outline, Grid };
  virtual ~Target() = default;
  // The pen for the strokes that follow; colour is the zone's for Sector.
  virtual void SetPen(Stroke stroke, long colour) = 0;
  virtual void Line(double x1, double y1, double x2, double y2) = 0;
};

// A chart on a picture box: solid pens, the sectors 2 pixels wide in their colours, the outline
// and grid 1 pixel wide in the grey the caller gives; texts at their top-left corner.
class BoxTarget : public Target {
 public:
  BoxTarget(platform::Surface& box, long grey) : box_(box), grey_(grey) {}
  void SetPen(Stroke stroke, long colour) override;
  void Line(double x1, double y1, double x2, double y2) override;
  void Text(double x, double y, const std::string& text, bool bold);

 private:
  platform::Surface& box_;
  long grey_;
};

// The point at LCS angle a (degrees) and radius r.
void gsbChartPoint(float a, double r, double& x, double& y);
// The radius of value v when the outer ring stands for s; s = 0 raises 11 (Division by zero).
double gfnRadius(double v, double s);

// The eleven sectors: for each, with its zone's pen, rays from the centre to the radius
// (v - 0.05) x 450 / s every 0.3 degrees (single-precision sums) while below the end, the arc at
// the radius of v in steps of 5 degrees, the last cut to the end; then with the outline pen the
// arc again and the two radial edges. s = 0 raises 11 at the first sector.
void gsbDrawSectors(Target& target, const ZoneValues& values, const ZoneColors& colours, double s);
// The grid with the current pen: the two axes, the zone boundaries at 30, 60, 80, 100, 260, 280,
// 300 and 330 degrees from radius 1 to 450, and the four rings as 36 chords each.
void gsbDrawGrid(Target& target);
// The text of ring i (1 to 4): i / 4 x s rounded half up to a whole number, "%" after it when
// percent. Its top-left corner goes at gsbRingValueAt.
std::string gfnRingValue(int ring, double s, bool percent);
inline double gfnRingValueY(int ring) { return CentreY + RingStep * ring; }

}  // namespace LCSChart
