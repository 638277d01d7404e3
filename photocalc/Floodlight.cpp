// ClassifyFloodlight and CalcLumenGrid: beam (50 %) and field (10 %) angles with the NEMA beam
// types, and the beam, field, luminaire and zone lumens of a floodlight.
//
// Both work in type B angles: H out of the vertical measuring plane, V turning that plane; the solid
// angle is cos H dH dV. A type B web is read at its own angles, any other web toward the same
// directions. The beam axis is the direction of the largest candela; the spreads are measured along
// the web's angle lines through it, the lines the axial candela tables print.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "photocalc/Parallel.h"
#include "photocalc/PhotometricCalculator.h"
#include "photocalc/WebLookup.h"
#include "runtime/RuntimeError.h"

namespace photocalc {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr double kBeamLevel = 0.5, kFieldLevel = 0.1;
constexpr double kProfileStep = 0.05;   // degrees along a profile through the beam axis
constexpr double kLumenStep = 0.25;     // degrees of the beam and field lumen integration
constexpr int kZoneSplit = 8;           // sub-cells per zone side

struct TypeBLookup {
  const PhotometricWeb& web = PhotometricCalculator::HeldWeb();
  double scale = PhotometricCalculator::HeldCandelaScale();
  double At(double h, double v) const {
    return scale * (web.type == TypeB ? web.Intensity(h, v) : web.IntensityToward(DirectionB(h, v)));
  }
};

// The beam axis: the direction of the largest candela. A type B or A web's largest tabulated value
// (the first of equal ones, horizontal angles outermost) at its own angles; any other web's largest
// candela over the type B hemisphere, sampled every half degree, with the web's nearest angles.
struct BeamAxis {
  int horIndex = 1, vertIndex = 1;  // 1-based, into the web's angles
  double h = 0, v = 0, candela = 0;
};

BeamAxis FindBeamAxis(const TypeBLookup& b) {
  const PhotometricWeb& web = b.web;
  BeamAxis a;
  if (web.type == TypeB || web.type == TypeA) {
    double most = 0;
    for (std::size_t i = 0; i < web.hor.size(); ++i)
      for (std::size_t j = 0; j < web.vert.size(); ++j)
        if (web.cd[i][j] > most) most = web.cd[i][j], a.horIndex = int(i) + 1, a.vertIndex = int(j) + 1;
    a.h = web.hor[std::size_t(a.horIndex - 1)];
    a.v = web.vert[std::size_t(a.vertIndex - 1)];
    a.candela = b.scale * most;
    return a;
  }
  for (double h = -90; h <= 90 + 1e-9; h += 0.5)
    for (double v = -90; v <= 90 + 1e-9; v += 0.5)
      if (double cd = b.At(h, v); cd > a.candela) a.candela = cd, a.h = h, a.v = v;
  const auto nearest = [](const std::vector<double>& set, double x) {
    std::size_t k = 0;
    for (std::size_t i = 1; i < set.size(); ++i)
      if (std::fabs(set[i] - x) < std::fabs(set[k] - x)) k = i;
    return int(k) + 1;
  };
  a.horIndex = nearest(web.hor, a.h);
  a.vertIndex = nearest(web.vert, a.v);
  return a;
}

// The horizontal angle the lumen zones run outward from: the web's angle nearest 0 (the middle of a
// web from -90 to 90, the first of one that starts at 0), whose two sides the zones average.
int ZoneHorIndex(const PhotometricWeb& web) {
  std::size_t k = 0;
  for (std::size_t i = 1; i < web.hor.size(); ++i)
    if (std::fabs(web.hor[i]) < std::fabs(web.hor[k])) k = i;
  return int(k) + 1;
}

// Candela along the line through the axis: across H at the axis's V (dir 0), or across V at its H
// (dir 1), in the web's own angles for a type B or A web; the lines the axial candela tables print.
double Along(const TypeBLookup& b, const BeamAxis& a, int dir, double angle) {
  const double h = dir == 0 ? angle : a.h, v = dir == 0 ? a.v : angle;
  if (b.web.type == TypeB || b.web.type == TypeA) return b.scale * b.web.Intensity(h, v);
  return b.At(h, v);
}

// From the axis outward along H or V, sign +1 or -1, as far as the edge of the hemisphere: the
// outermost angle at which the candela is still `level` (linear between the samples), or the edge
// itself when the candela there is at the level or above. A dip below the level between two peaks
// above it stays inside the spread.
double Crossing(const TypeBLookup& b, const BeamAxis& a, int dir, int sign, double level) {
  const double start = dir == 0 ? a.h : a.v;
  double edge = start, prevAngle = start, prev = a.candela;
  for (int k = 1;; ++k) {
    double angle = start + sign * k * kProfileStep;
    if (sign * angle > 90.0 + 1e-9) angle = sign * 90.0;
    const double cur = Along(b, a, dir, angle);
    if (prev >= level && cur < level) {
      const double t = (prev - level) / (prev - cur);
      edge = prevAngle + (angle - prevAngle) * t;
    } else if (cur >= level) {
      edge = angle;
    }
    if (angle == sign * 90.0) return edge;
    prevAngle = angle;
    prev = cur;
  }
}

float Spread(const TypeBLookup& b, const BeamAxis& a, int dir, double fraction) {
  const double level = fraction * a.candela;
  return static_cast<float>(Crossing(b, a, dir, +1, level) - Crossing(b, a, dir, -1, level));
}

// NEMA beam type of a field (10 %) spread.
std::string NemaType(double spread) {
  constexpr double limits[] = {18, 29, 46, 70, 100, 130};
  for (int k = 0; k < 6; ++k)
    if (spread <= limits[k]) return std::to_string(k + 1);
  return "7";
}

// The sub-cell midpoints along a zone's side [x1, x2] (across it in H, or up it in V): each one's
// place in the web and solid-angle factor, worked out once for all the zones along that side.
template <class Place>
struct SubCells {
  double step = 0;
  Place at[kZoneSplit];
  double w[kZoneSplit];
  template <class PlaceOf, class WeightOf>
  SubCells(double x1, double x2, PlaceOf&& place, WeightOf&& weight) : step((x2 - x1) / kZoneSplit) {
    for (int k = 0; k < kZoneSplit; ++k) {
      const double x = x1 + (k + 0.5) * step;
      at[k] = place(x);
      w[k] = weight(x);
    }
  }
};
using HorCells = SubCells<HorPlace>;
using VertCells = SubCells<VertPlace>;

HorCells Across(const PhotometricWeb& web, double h1, double h2) {
  return HorCells(h1, h2, [&](double h) { return PlaceHor(web, h); }, [](double h) { return std::cos(h * kRad); });
}

VertCells Up(const PhotometricWeb& web, double v1, double v2) {
  return VertCells(v1, v2, [&](double v) { return PlaceVert(web, v); },
                   [&](double v) { return web.type == TypeA ? std::cos(v * kRad) : std::sin(v * kRad); });
}

// Lumens of the web's own angle cell across x up, by sub-cell midpoints.
double CellLumens(const PhotometricWeb& web, double scale, const HorCells& across, const VertCells& up) {
  double sum = 0;
  for (int p = 0; p < kZoneSplit; ++p)
    for (int q = 0; q < kZoneSplit; ++q)
      sum += IntensityAt(web, across.at[p], up.at[q]) * (web.type == TypeB ? across.w[p] : up.w[q]);
  return scale * sum * across.step * kRad * up.step * kRad;
}

// The file's maximum in the held web's angles: its own tabulated angles when nothing was converted,
// else the angles the conversion names the direction by.
void FileMaximumAngles(const HeldMaximum& m, float& h, float& v) {
  const PhotometricWeb& web = PhotometricCalculator::HeldWeb();
  const PhotometricWeb& file = PhotometricCalculator::HeldFileWeb();
  double a = 0, b = 0;
  if (&file == &web) {
    a = web.hor[std::size_t(m.HorIndex)], b = web.vert[std::size_t(m.VertIndex)];
  } else if (web.type == TypeB) {
    StandardTypeBAngles(m.Direction, a, b);
  } else {
    AnglesC(m.Direction, a, b);
  }
  h = static_cast<float>(a);
  v = static_cast<float>(b);
}

}  // namespace

FloodlightClassification PhotometricCalculator::ClassifyFloodlight() {
  const TypeBLookup b;
  const BeamAxis a = FindBeamAxis(b);
  FloodlightClassification f;
  const HeldMaximum m = HeldFileMaximum();
  f.MaxCandela = m.Candela;
  if (m.Candela > 0) FileMaximumAngles(m, f.MaxHorAngle, f.MaxVertAngle);
  if (a.candela <= 0) return f;  // no light on the axis: no beam
  f.HorBeamAngle = Spread(b, a, 0, kBeamLevel);
  f.VertBeamAngle = Spread(b, a, 1, kBeamLevel);
  f.HorFieldAngle = Spread(b, a, 0, kFieldLevel);
  f.VertFieldAngle = Spread(b, a, 1, kFieldLevel);
  f.NemaTypeH = NemaType(f.HorFieldAngle);
  f.NemaTypeV = NemaType(f.VertFieldAngle);
  return f;
}

LumenGridResult PhotometricCalculator::CalcLumenGrid() {
  const TypeBLookup b;
  const PhotometricWeb& web = b.web;
  const BeamAxis a = FindBeamAxis(b);
  LumenGridResult r;
  r.BeamAxisHorIndex = a.horIndex;
  r.BeamAxisVertIndex = a.vertIndex;

  // Beam and field lumens over the hemisphere about the axis; the luminaire lumens are the whole
  // web's (the beam never exceeds the field, nor the field the luminaire).
  const double beam = kBeamLevel * a.candela, field = kFieldLevel * a.candela;
  double sumBeam = 0, sumField = 0;
  std::vector<VertPlace> up;  // a type B web's places of the V steps, the same for every H
  std::vector<double> planeMost;  // and the largest candela of each of its planes
  if (web.type == TypeB) {
    for (double v = -90 + kLumenStep / 2; v < 90; v += kLumenStep) up.push_back(PlaceVert(web, v));
    for (const std::vector<double>& plane : web.cd) {
      double most = 0;
      for (double cd : plane) most = std::max(most, std::fabs(cd));
      planeMost.push_back(most);
    }
  }
  for (double h = -90 + kLumenStep / 2; a.candela > 0 && h < 90; h += kLumenStep) {
    const double w = std::cos(h * kRad);
    const HorPlace across = web.type == TypeB ? PlaceHor(web, h) : HorPlace{};
    // A row between two planes that stay below the field level adds to neither sum (what the
    // interpolation's rounding could add is far below the margin).
    if (web.type == TypeB) {
      const double most = across.single ? planeMost[0] : std::max(planeMost[across.a], planeMost[across.b]);
      if (b.scale * most * (1 + 1e-9) < field) continue;
    }
    std::size_t n = 0;
    for (double v = -90 + kLumenStep / 2; v < 90; v += kLumenStep, ++n) {
      const double cd = (web.type == TypeB ? b.scale * IntensityAt(web, across, up[n]) : b.At(h, v)) * w;
      if (cd >= field * w) sumField += cd;
      if (cd >= beam * w) sumBeam += cd;
    }
  }
  const double cell = kLumenStep * kRad * kLumenStep * kRad;
  const double all = PhotometricCalculator::HeldLuminaireLumens();
  const double fieldLumens = std::min(sumField * cell, all);
  r.LuminaireLumens = static_cast<float>(all);
  r.OutsideLumens = static_cast<float>(PhotometricCalculator::HeldFluxBetween(90, 180, 0, 360));
  r.FieldLumens = static_cast<float>(fieldLumens);
  r.BeamLumens = static_cast<float>(std::min(sumBeam * cell, fieldLumens));

  // Zones between neighbouring angles, from the web's middle outward, averaged with the mirror zone.
  r.ZoneHorIndex = ZoneHorIndex(web);
  const int axis = r.ZoneHorIndex - 1;
  const double middle0 = web.hor[std::size_t(axis)];
  const int u1 = static_cast<int>(web.hor.size()) - axis, u2 = static_cast<int>(web.vert.size());
  r.ZoneLumens.ReDim(u1, u2);
  r.InsideField.ReDim(u1, u2);
  // The columns of zones, the same for every row, and their centres' places.
  std::vector<VertCells> columns;
  std::vector<VertPlace> middles;
  for (int j = 1; j < u2; ++j) {
    columns.push_back(Up(web, web.vert[j - 1], web.vert[j]));
    middles.push_back(PlaceVert(web, (web.vert[j - 1] + web.vert[j]) / 2));
  }
  // Each row of zones on its own (the zones are independent).
  ParallelFor(u1 > 1 ? std::size_t(u1 - 1) : 0, [&](std::size_t, std::size_t row) {
    const int i = static_cast<int>(row) + 1;
    const double h1 = web.hor[axis + i - 1], h2 = web.hor[axis + i];
    const double m1 = 2 * middle0 - h2, m2 = 2 * middle0 - h1;  // the mirror zone
    const bool mirrored = web.hor.front() == 0.0 ? true : (m1 >= web.hor.front() - 1e-9 && m2 <= web.hor.back() + 1e-9);
    const bool withMirror = mirrored && !(m1 == h1 && m2 == h2);
    const HorCells across = Across(web, h1, h2);
    const HorPlace middle = PlaceHor(web, (h1 + h2) / 2);
    std::optional<HorCells> mirrorAcross;
    HorPlace mirrorMiddle;
    if (withMirror) {
      mirrorAcross = Across(web, m1, m2);
      mirrorMiddle = PlaceHor(web, (m1 + m2) / 2);
    }
    for (int j = 1; j < u2; ++j) {
      const VertCells& up = columns[j - 1];
      double lm = CellLumens(web, b.scale, across, up);
      double centre = b.scale * IntensityAt(web, middle, middles[j - 1]);
      if (withMirror) {
        lm = 0.5 * (lm + CellLumens(web, b.scale, *mirrorAcross, up));
        centre = 0.5 * (centre + b.scale * IntensityAt(web, mirrorMiddle, middles[j - 1]));
      }
      r.ZoneLumens(i, j) = static_cast<float>(lm);
      r.InsideField(i, j) = a.candela > 0 && centre >= field ? 1 : 0;
    }
  });
  return r;
}

}  // namespace photocalc
