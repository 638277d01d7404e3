#include "reportkit/LCSChart.h"

#include <cmath>

#include "exchange/ToolFrame.h"
#include "platform/QtText.h"
#include "platform/Surface.h"
#include "runtime/Convert.h"

namespace LCSChart {

void BoxTarget::SetPen(Stroke stroke, long colour) {
  box_.DrawStyle = platform::StyleSolid;
  box_.DrawWidth = stroke == Stroke::Sector ? 2 : 1;
  box_.ForeColor = stroke == Stroke::Sector ? colour : grey_;
}

void BoxTarget::Line(double x1, double y1, double x2, double y2) { box_.Line(x1, y1, x2, y2); }

void BoxTarget::Text(double x, double y, const std::string& text, bool bold) {
  box_.Font.setBold(bold);
  box_.CurrentX = x;
  box_.CurrentY = y;
  box_.Print(platform::ToQString(text));
}

const std::array<Sector, 11> Sectors = {{
    {0, 30, 0},     // FL
    {30, 60, 1},    // FM
    {60, 80, 2},    // FH
    {80, 90, 3},    // FVH
    {90, 100, 8},   // UL, front side
    {100, 260, 9},  // UH
    {260, 270, 8},  // UL, back side
    {270, 280, 7},  // BVH
    {280, 300, 6},  // BH
    {300, 330, 5},  // BM
    {330, 360, 4},  // BL
}};

namespace {
constexpr float DegToRad = 0.01745329f;
constexpr long Grey = 0;  // the outline and grid pens carry their own colours
}  // namespace

void gsbChartPoint(float a, double r, double& x, double& y) {
  const float rad = a * DegToRad;
  x = CentreX + r * std::sin(rad);
  y = CentreY - r * std::cos(rad);
}

double gfnRadius(double v, double s) { return rt::Divide(v * PlotRadius, s); }

static void sector(Target& target, const Sector& z, float v, long colour, double s) {
  target.SetPen(Target::Stroke::Sector, colour);
  const double fill = gfnRadius(v - 0.05, s);
  double x, y;
  for (float a = z.start; a < z.end; a += 0.3f) {
    gsbChartPoint(a, fill, x, y);
    target.Line(CentreX, CentreY, x, y);
  }
  const double r = gfnRadius(v, s);
  auto arc = [&] {
    double px, py;
    gsbChartPoint(z.start, r, px, py);
    for (float a = z.start; a < z.end;) {
      a = std::min(a + 5.0f, z.end);
      gsbChartPoint(a, r, x, y);
      target.Line(px, py, x, y);
      px = x;
      py = y;
    }
  };
  arc();
  target.SetPen(Target::Stroke::Outline, Grey);
  arc();
  gsbChartPoint(z.start, r, x, y);
  target.Line(CentreX, CentreY, x, y);
  gsbChartPoint(z.end, r, x, y);
  target.Line(CentreX, CentreY, x, y);
}

void gsbDrawSectors(Target& target, const ZoneValues& values, const ZoneColors& colours, double s) {
  for (const Sector& z : Sectors) sector(target, z, values[z.zone], colours[z.zone], s);
}

void gsbDrawGrid(Target& target) {
  target.Line(50, 500, 950, 500);
  target.Line(500, 50, 500, 950);
  double x1, y1, x2, y2;
  for (float a : {30.f, 60.f, 80.f, 100.f, 260.f, 280.f, 300.f, 330.f}) {
    gsbChartPoint(a, 1, x1, y1);
    gsbChartPoint(a, PlotRadius, x2, y2);
    target.Line(x1, y1, x2, y2);
  }
  for (int i = 1; i <= RingCount; ++i) {
    const double r = RingStep * i;
    gsbChartPoint(0, r, x1, y1);
    for (int a = 10; a <= 360; a += 10) {
      gsbChartPoint(float(a), r, x2, y2);
      target.Line(x1, y1, x2, y2);
      x1 = x2;
      y1 = y2;
    }
  }
}

std::string gfnRingValue(int ring, double s, bool percent) {
  std::string text = rt::CStr(ToolFrame::gfnRound(double(ring) / RingCount * s, 0));
  return percent ? text + "%" : text;
}

}  // namespace LCSChart
