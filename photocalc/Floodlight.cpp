// ClassifyFloodlight and CalcLumenGrid: beam (50 %) and field (10 %) angles with the NEMA beam
// types, and the beam, field, luminaire and zone lumens of a floodlight.
//
// The figures are of the file's own web (the held web when nothing was converted): a web held as
// the 2.5-degree standard type B array rounds a narrow beam off. They are taken in type B angles
// (a type A web held as it is: its spreads and zones in its own), H out of the measuring plane, V
// turning that plane, the solid angle cos H dH dV. A file of the frame's type is read at its own
// angles, any other toward the same directions. The beam axis is the direction of the largest
// candela at or below the horizontal, the hemisphere the tables show; the spreads are measured
// along the angle lines through it, the lines the axial candela tables print.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>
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
constexpr double kLumenStep = 1;        // degrees of the cells of the beam and field lumens

// The file's web read in a frame of angles on rows of the frame's first angle and columns of its
// second, each prepared once for the lookups along it. At its own angles, when the file is of the
// frame's type: the places among its angles.
struct OwnAngles {
  const PhotometricWeb& web;
  using Row = HorPlace;
  using Column = VertPlace;
  Row RowAt(double h) const { return PlaceHor(web, h); }
  Column ColumnAt(double v) const { return PlaceVert(web, v); }
  double At(const Row& r, const Column& c) const { return IntensityAt(web, r, c); }
};

// Toward the type B directions, for a file of another type (the frame of a converted web): the
// sines and cosines of the angles. A type C file's angles come straight from them, the direction
// being of unit length already: as PhotometricWeb::IntensityToward finds them, without its
// normalising and its symmetry test at every lookup.
struct TowardTypeB {
  const PhotometricWeb& web;
  CSymmetry symmetry = SymmetryOf(web.hor);
  struct Angle {
    double sin = 0, cos = 1;
  };
  using Row = Angle;
  using Column = Angle;
  Row RowAt(double h) const { return {SinDeg(h), CosDeg(h)}; }
  Column ColumnAt(double v) const { return {SinDeg(v), CosDeg(v)}; }
  // A direction's place among a type C file's angles (no horizontal place where no light goes).
  WebPlace PlaceAt(const Row& h, const Column& v) const {
    const Vec3 d = DirectionBFrom(h.sin, h.cos, v.sin, v.cos);
    WebPlace p;
    p.i = WebPlace::kNone;
    const VertPlace up = PlaceVert(web, std::acos(std::clamp(-d[2], -1.0, 1.0)) / kRad);
    if (up.outside) return p;
    p.i = std::uint32_t(up.i), p.tv = up.t;
    const bool axial = std::fabs(d[0]) < 1e-12 && std::fabs(d[1]) < 1e-12;
    const HorPlace across = PlaceHor(web, symmetry, axial ? 0.0 : Wrap360(std::atan2(d[1], d[0]) / kRad));
    // A place's second plane follows its first (the last plane's is the first).
    p.a = across.single ? WebPlace::kNone : std::uint32_t(across.a), p.th = across.t;
    return p;
  }
  double At(const WebPlace& p) const { return IntensityAt(web, p); }
  double At(const Row& h, const Column& v) const {
    if (web.type != TypeC) return web.IntensityToward(DirectionBFrom(h.sin, h.cos, v.sin, v.cos));
    return At(PlaceAt(h, v));
  }
};

// The places of the lumen cells' points among a type C file's angles are the same for every file
// of those angles (the compared files, a file worked out again on a new lumen basis): from the
// second loop over a set of angles on they are kept for the last few sets (KeptPlaces), in parts
// (a row of whole cells' midpoints, or a cell's points when split k ways), each part filled the
// first time a loop reads it.
// The places kept for the file's lookups: toward type B directions from a type C file.
KeptPlaces& FloodlightPlaces() {
  static KeptPlaces kept;
  return kept;
}
template <class Lookup>
KeptPlaces::Set* KeptFor(const Lookup& l) {
  if constexpr (std::is_same_v<Lookup, TowardTypeB>) {
    if (l.web.type == TypeC) return FloodlightPlaces().SetOf(l.web, KeptPlaces::NewSet::Next);
  }
  return nullptr;
}

// The candela at the points of part k of kept (none: nothing kept), rows by columns, added in
// order by add(candela, row): by the part's kept places where it has them (filled at its first
// use when there is room), else looked up.
template <class Lookup, class Rows, class Columns, class Add>
void EachPoint(const Lookup& l, const Rows& rows, std::size_t nRows, const Columns& columns, std::size_t nColumns,
               KeptPlaces::Parts* kept, std::size_t k, Add&& add) {
  if constexpr (std::is_same_v<Lookup, TowardTypeB>) {
    KeptPlaces::Part* part = kept ? &(*kept)[k] : nullptr;
    if (part && kept->Take(k, nRows * nColumns)) {
      for (std::size_t p = 0; p < nRows; ++p) {
        const auto& across = rows(p);
        for (std::size_t q = 0; q < nColumns; ++q) add(l.At(part->emplace_back(l.PlaceAt(across, columns(q)))), p);
      }
      return;
    }
    if (part && !part->empty()) {
      for (std::size_t p = 0, m = 0; p < nRows; ++p)
        for (std::size_t q = 0; q < nColumns; ++q) add(l.At((*part)[m++]), p);
      return;
    }
  }
  for (std::size_t p = 0; p < nRows; ++p) {
    const auto& across = rows(p);
    for (std::size_t q = 0; q < nColumns; ++q) add(l.At(across, columns(q)), p);
  }
}

// The frame the spreads and the beam and field lumens are taken in: a type A web held as it is in
// its own, any other in type B.
int SpreadFrame() { return PhotometricCalculator::HeldWeb().type == TypeA ? TypeA : TypeB; }

// Calls fn with the file's lookup in the frame: at its own angles when it is of the frame's type,
// else toward type B directions (a file differs from the held web's type only when it was
// converted to the standard type B array).
template <class Fn>
auto WithLookup(int frame, Fn&& fn) {
  const PhotometricWeb& file = PhotometricCalculator::HeldFileWeb();
  if (file.type == frame) return fn(OwnAngles{file});
  return fn(TowardTypeB{file});
}

// The file's candela in the frame at (h, v), scale applied.
double FileAt(int frame, double h, double v) {
  const double scale = PhotometricCalculator::HeldCandelaScale();
  return WithLookup(frame, [&](const auto& l) { return scale * l.At(l.RowAt(h), l.ColumnAt(v)); });
}

// The beam axis: the direction of the file's largest tabulated candela at or below the horizontal,
// in the frame's angles: a file of the frame's type at its own, any other as the standard type B
// array names them, so that the array holds the axis with its candela. Its indexes are those of the
// held web's nearest angles.
struct BeamAxis {
  int horIndex = 1, vertIndex = 1;  // 1-based, into the held web's angles
  double h = 0, v = 0, candela = 0;
};

BeamAxis FindBeamAxis(int frame) {
  const PhotometricWeb& file = PhotometricCalculator::HeldFileWeb();
  const PhotometricWeb& held = PhotometricCalculator::HeldWeb();
  const HeldMaximum m = PhotometricCalculator::HeldFileMaximumBelow();
  BeamAxis a;
  if (!(m.Candela > 0)) return a;  // no light below the horizontal: no beam
  a.candela = m.Candela;
  if (file.type == frame) a.h = file.hor[std::size_t(m.HorIndex)], a.v = file.vert[std::size_t(m.VertIndex)];
  else StandardTypeBAngles(m.Direction, a.h, a.v);
  const auto nearest = [](const std::vector<double>& set, double x) {
    std::size_t k = 0;
    for (std::size_t i = 1; i < set.size(); ++i)
      if (std::fabs(set[i] - x) < std::fabs(set[k] - x)) k = i;
    return int(k) + 1;
  };
  a.horIndex = nearest(held.hor, a.h);
  a.vertIndex = nearest(held.vert, a.v);
  return a;
}

// The horizontal angle the lumen zones run outward from: the held web's angle nearest 0 (the middle
// of a web from -90 to 90, the first of one that starts at 0), whose two sides the zones average.
int ZoneHorIndex(const PhotometricWeb& web) {
  std::size_t k = 0;
  for (std::size_t i = 1; i < web.hor.size(); ++i)
    if (std::fabs(web.hor[i]) < std::fabs(web.hor[k])) k = i;
  return int(k) + 1;
}

// From the axis outward along H (dir 0, at the axis's V) or V (dir 1, at its H), sign +1 or -1, as
// far as the edge of the hemisphere: the outermost angle at which the candela is still `level`
// (linear between the samples), or the edge itself when the candela there is at the level or above.
// A dip below the level between two peaks above it stays inside the spread.
double Crossing(int frame, const BeamAxis& a, int dir, int sign, double level) {
  const double start = dir == 0 ? a.h : a.v;
  double edge = start, prevAngle = start, prev = a.candela;
  for (int k = 1;; ++k) {
    double angle = start + sign * k * kProfileStep;
    if (sign * angle > 90.0 + 1e-9) angle = sign * 90.0;
    const double cur = dir == 0 ? FileAt(frame, angle, a.v) : FileAt(frame, a.h, angle);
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

float Spread(int frame, const BeamAxis& a, int dir, double fraction) {
  const double level = fraction * a.candela;
  return static_cast<float>(Crossing(frame, a, dir, +1, level) - Crossing(frame, a, dir, -1, level));
}

// NEMA beam type of a field (10 %) spread.
std::string NemaType(double spread) {
  constexpr double limits[] = {18, 29, 46, 70, 100, 130};
  for (int k = 0; k < 6; ++k)
    if (spread <= limits[k]) return std::to_string(k + 1);
  return "7";
}

// The bounds below say whether a band of H from h1 to h2 stays below a level, by the largest
// candela the file holds where the band can look (what the interpolation's rounding could add is
// far below the margin), so that its cells need no lookups.
double LargestOf(const std::vector<double>& values, std::size_t first, std::size_t last) {
  double most = 0;
  for (std::size_t k = first; k <= last; ++k) most = std::max(most, std::fabs(values[k]));
  return most;
}

// At the file's own angles: the planes about the band.
struct PlanesBound {
  const PhotometricWeb& web;
  std::vector<double> most;  // of each plane
  bool Below(double h1, double h2, double level) const {
    const HorPlace p1 = PlaceHor(web, h1), p2 = PlaceHor(web, h2);
    if (p1.single || p2.single) return most[0] * (1 + 1e-9) < level;
    // A band across the last plane and the first (a type C web's turn) is bounded by every plane.
    return LargestOf(most, std::min({p1.a, p1.b, p2.a, p2.b}), std::max({p1.a, p1.b, p2.a, p2.b})) * (1 + 1e-9) < level;
  }
};
PlanesBound BoundOf(const OwnAngles& l) {
  PlanesBound b{l.web, {}};
  for (const std::vector<double>& plane : l.web.cd) b.most.push_back(LargestOf(plane, 0, plane.size() - 1));
  return b;
}

// Toward type B directions: a type C file's by its vertical angles, as the direction (H, V) lies
// at least |H| from the nadir; no bound for a file of another type.
struct NadirBound {
  const PhotometricWeb& web;
  std::vector<double> beyond;  // the largest candela at each vertical angle and the ones after it
  bool Below(double h1, double h2, double level) const {
    if (beyond.empty()) return false;
    const double nearest = h1 <= 0 && h2 >= 0 ? 0.0 : std::min(std::fabs(h1), std::fabs(h2));
    const std::size_t j = std::upper_bound(web.vert.begin(), web.vert.end(), nearest) - web.vert.begin();
    return beyond[j == 0 ? 0 : j - 1] * (1 + 1e-9) < level;
  }
};
NadirBound BoundOf(const TowardTypeB& l) {
  NadirBound b{l.web, {}};
  if (l.web.type != TypeC) return b;
  b.beyond.assign(l.web.vert.size() + 1, 0.0);
  for (std::size_t j = l.web.vert.size(); j-- > 0;) {
    double most = 0;
    for (const std::vector<double>& plane : l.web.cd) most = std::max(most, std::fabs(plane[j]));
    b.beyond[j] = std::max(b.beyond[j + 1], most);
  }
  return b;
}

// The flux (unscaled) of the type B hemisphere's directions at or above the field and the beam
// level, with cos H dH dV, by the midpoints of cells kLumenStep degrees wide split `inner` ways each
// way when they lie in the field, and `edge` ways when their level differs from a neighbour's (the
// edge of the field or the beam crosses them); both splits finer for a narrower beam. Each row of
// cells on its own, the rows added in order.
struct LevelSums {
  double field = 0, beam = 0;
};

template <class Lookup>
LevelSums SumsAtLevels(const Lookup& l, double field, double beam, int inner, int edge) {
  const auto bound = BoundOf(l);
  const long n = std::lround(180 / kLumenStep);
  const auto angle = [](long k, double step) { return -90 + (k + 0.5) * step; };
  // The midpoints of the columns of cells split k ways, made once.
  struct Split {
    int k = 1;
    double step = kLumenStep;
    std::vector<typename Lookup::Column> columns;
  };
  const auto split = [&](int k) {
    Split c{k, kLumenStep / k, {}};
    for (long m = 0; m < n * k; ++m) c.columns.push_back(l.ColumnAt(angle(m, c.step)));
    return c;
  };
  const Split whole = split(1), inside = split(inner), crossed = split(edge);

  // The cells' midpoint candela; a row of H that cannot reach the field level holds none.
  std::vector<std::vector<double>> values(static_cast<std::size_t>(n));
  const std::size_t cells = std::size_t(n * n);
  KeptPlaces::Set* kept = KeptFor(l);
  KeptPlaces::Parts* keptRows = kept ? kept->PartsOf(0, std::size_t(n)) : nullptr;
  KeptPlaces::Parts* keptInside = kept && inner > 1 ? kept->PartsOf(inner, cells) : nullptr;
  KeptPlaces::Parts* keptCrossed = kept ? kept->PartsOf(edge, cells) : nullptr;
  ParallelFor(std::size_t(n), [&](std::size_t, std::size_t row) {
    const double h = angle(long(row), kLumenStep);
    if (bound.Below(h - kLumenStep / 2, h + kLumenStep / 2, field)) return;
    const auto across = l.RowAt(h);
    std::vector<double>& out = values[row];
    out.reserve(std::size_t(n));
    EachPoint(
        l, [&](std::size_t) { return across; }, 1, [&](std::size_t c) { return whole.columns[c]; }, std::size_t(n),
        keptRows, row, [&](double cd, std::size_t) { out.push_back(cd); });
  });
  // 0 below the field level, 1 in the field, 2 in the beam; -1 beyond the hemisphere.
  const auto levelAt = [&](long row, long col) {
    if (row < 0 || row >= n || col < 0 || col >= n) return -1;
    if (values[std::size_t(row)].empty()) return 0;
    const double cd = values[std::size_t(row)][std::size_t(col)];
    return cd >= beam ? 2 : cd >= field ? 1 : 0;
  };
  std::vector<LevelSums> rows(static_cast<std::size_t>(n));
  ParallelFor(std::size_t(n), [&](std::size_t, std::size_t row) {
    if (values[row].empty()) return;
    const long r = long(row);
    // The sub-rows of a split, made at the row's first cell that needs them.
    struct SubRows {
      std::vector<typename Lookup::Row> at;
      std::vector<double> w;
    } insideRows, edgeRows;
    const auto subRows = [&](const Split& c, SubRows& made) -> const SubRows& {
      if (made.at.empty())
        for (int p = 0; p < c.k; ++p) {
          const double x = angle(r * c.k + p, c.step);
          made.at.push_back(l.RowAt(x));
          made.w.push_back(std::cos(x * kRad) * c.step * kRad * c.step * kRad);
        }
      return made;
    };
    LevelSums s;
    const auto add = [&](double cd, double w) {
      if (cd >= field) s.field += cd * w;
      if (cd >= beam) s.beam += cd * w;
    };
    const auto cellBy = [&](long c, const Split& split, SubRows& made, KeptPlaces::Parts* kept) {
      const SubRows& across = subRows(split, made);
      const std::size_t k = std::size_t(split.k);
      EachPoint(
          l, [&](std::size_t p) { return across.at[p]; }, k,
          [&](std::size_t q) { return split.columns[std::size_t(c) * k + q]; }, k,
          kept, std::size_t(r * n + c), [&](double cd, std::size_t p) { add(cd, across.w[p]); });
    };
    const double h = angle(r, kLumenStep), w = std::cos(h * kRad) * kLumenStep * kRad * kLumenStep * kRad;
    for (long c = 0; c < n; ++c) {
      const int level = levelAt(r, c);
      bool onEdge = false;
      for (auto [dr, dc] : {std::pair{-1L, 0L}, {1L, 0L}, {0L, -1L}, {0L, 1L}}) {
        const int next = levelAt(r + dr, c + dc);
        onEdge = onEdge || (next >= 0 && next != level);
      }
      if (onEdge) cellBy(c, crossed, edgeRows, keptCrossed);
      else if (level >= 1 && inner > 1) cellBy(c, inside, insideRows, keptInside);
      else if (level >= 1) add(values[row][std::size_t(c)], w);
    }
    rows[row] = s;
  });
  LevelSums all;
  for (const LevelSums& s : rows) all.field += s.field, all.beam += s.beam;
  return all;
}

// The two Gauss-Legendre points along a zone's side [x1, x2] (across it in H, or up it in V),
// which integrate a cubic exactly: each one's place in the file's web and solid-angle factor, worked
// out once for all the zones along that side; each stands for half the side.
template <class Place>
struct SubCells {
  double half = 0;
  Place at[2];
  double w[2];
  template <class PlaceOf, class WeightOf>
  SubCells(double x1, double x2, PlaceOf&& place, WeightOf&& weight) : half((x2 - x1) / 2) {
    const double middle = (x1 + x2) / 2, off = half / std::sqrt(3.0);
    for (int k = 0; k < 2; ++k) {
      const double x = middle + (k == 0 ? -off : off);
      at[k] = place(x);
      w[k] = weight(x);
    }
  }
};

// The zone lumens of the held web's cells (i, j), from its middle outward, each averaged with its
// mirror zone across the middle where the web has it, and the inside-field marks by the zone
// centres' candela; of the file's web read by l in the held web's own angles, with their solid
// angle (cos H dH dV for type B, cos V dH dV for type A, sin V dH dV for type C).
template <class Lookup>
void Zones(const Lookup& l, double scale, double field, bool lit, LumenGridResult& r) {
  using HorCells = SubCells<typename Lookup::Row>;
  using VertCells = SubCells<typename Lookup::Column>;
  const PhotometricWeb& web = PhotometricCalculator::HeldWeb();
  const int frame = web.type;
  const auto across = [&](double h1, double h2) {
    return HorCells(h1, h2, [&](double h) { return l.RowAt(h); }, [](double h) { return std::cos(h * kRad); });
  };
  // Lumens of one cell across x up, with the frame's solid angle.
  const auto cellLumens = [&](const HorCells& x, const VertCells& up) {
    double sum = 0;
    for (int p = 0; p < 2; ++p)
      for (int q = 0; q < 2; ++q) sum += l.At(x.at[p], up.at[q]) * (frame == TypeB ? x.w[p] : up.w[q]);
    return scale * sum * x.half * kRad * up.half * kRad;
  };

  r.ZoneHorIndex = ZoneHorIndex(web);
  const int axis = r.ZoneHorIndex - 1;
  const double middle0 = web.hor[std::size_t(axis)];
  const int u1 = static_cast<int>(web.hor.size()) - axis, u2 = static_cast<int>(web.vert.size());
  r.ZoneLumens.ReDim(u1, u2);
  r.InsideField.ReDim(u1, u2);
  // The columns of zones, the same for every row, and their centres.
  std::vector<VertCells> columns;
  std::vector<typename Lookup::Column> middles;
  for (int j = 1; j < u2; ++j) {
    const double v1 = web.vert[j - 1], v2 = web.vert[j];
    columns.emplace_back(v1, v2, [&](double v) { return l.ColumnAt(v); },
                         [&](double v) { return frame == TypeC ? std::sin(v * kRad) : std::cos(v * kRad); });
    middles.push_back(l.ColumnAt((v1 + v2) / 2));
  }
  // Each row of zones on its own (the zones are independent).
  ParallelFor(u1 > 1 ? std::size_t(u1 - 1) : 0, [&](std::size_t, std::size_t row) {
    const int i = static_cast<int>(row) + 1;
    const double h1 = web.hor[axis + i - 1], h2 = web.hor[axis + i];
    const double m1 = 2 * middle0 - h2, m2 = 2 * middle0 - h1;  // the mirror zone
    const bool mirrored = web.hor.front() == 0.0 ? true : (m1 >= web.hor.front() - 1e-9 && m2 <= web.hor.back() + 1e-9);
    const bool withMirror = mirrored && !(m1 == h1 && m2 == h2);
    const HorCells x = across(h1, h2);
    const auto middle = l.RowAt((h1 + h2) / 2);
    std::optional<HorCells> mirrorX;
    typename Lookup::Row mirrorMiddle{};
    if (withMirror) {
      mirrorX = across(m1, m2);
      mirrorMiddle = l.RowAt((m1 + m2) / 2);
    }
    for (int j = 1; j < u2; ++j) {
      const VertCells& up = columns[j - 1];
      double lm = cellLumens(x, up);
      double centre = scale * l.At(middle, middles[j - 1]);
      if (withMirror) {
        lm = 0.5 * (lm + cellLumens(*mirrorX, up));
        centre = 0.5 * (centre + scale * l.At(mirrorMiddle, middles[j - 1]));
      }
      r.ZoneLumens(i, j) = static_cast<float>(lm);
      r.InsideField(i, j) = lit && centre >= field ? 1 : 0;
    }
  });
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
  const int frame = SpreadFrame();
  const BeamAxis a = FindBeamAxis(frame);
  FloodlightClassification f;
  const HeldMaximum m = HeldFileMaximum();
  f.MaxCandela = m.Candela;
  if (m.Candela > 0) FileMaximumAngles(m, f.MaxHorAngle, f.MaxVertAngle);
  f.AxisCandela = a.candela;
  if (a.candela <= 0) return f;  // no light on the axis: no beam
  f.HorBeamAngle = Spread(frame, a, 0, kBeamLevel);
  f.VertBeamAngle = Spread(frame, a, 1, kBeamLevel);
  f.HorFieldAngle = Spread(frame, a, 0, kFieldLevel);
  f.VertFieldAngle = Spread(frame, a, 1, kFieldLevel);
  f.NemaTypeH = NemaType(f.HorFieldAngle);
  f.NemaTypeV = NemaType(f.VertFieldAngle);
  return f;
}

LumenGridResult PhotometricCalculator::CalcLumenGrid() {
  const int frame = SpreadFrame();
  const BeamAxis a = FindBeamAxis(frame);
  const double scale = HeldCandelaScale();
  LumenGridResult r;
  r.BeamAxisHorIndex = a.horIndex;
  r.BeamAxisVertIndex = a.vertIndex;

  // Beam and field lumens over the type B hemisphere about the axis; the luminaire lumens are the
  // whole file's (the beam never exceeds the field, nor the field the luminaire).
  const double beam = kBeamLevel * a.candela, field = kFieldLevel * a.candela;
  LevelSums sums;
  if (a.candela > 0) {
    // The sub-cells inside the field: half a degree, or a fortieth of the narrower beam spread;
    // on the edges a fifth of a degree, or a hundredth of it.
    const double spread = std::max(1e-3, double(std::min(Spread(frame, a, 0, kBeamLevel), Spread(frame, a, 1, kBeamLevel))));
    const auto ways = [&](double most, double share, int cap) {
      return std::clamp(int(std::ceil(kLumenStep / std::min(most, share * spread))), 1, cap);
    };
    sums = WithLookup(TypeB, [&](const auto& l) {
      return SumsAtLevels(l, field / scale, beam / scale, ways(0.5, 1 / 40.0, 20), ways(0.2, 1 / 100.0, 50));
    });
  }
  const double all = PhotometricCalculator::HeldLuminaireLumens();
  const double fieldLumens = std::min(scale * sums.field, all);
  r.LuminaireLumens = static_cast<float>(all);
  r.OutsideLumens = static_cast<float>(PhotometricCalculator::HeldFluxBetween(90, 180, 0, 360));
  r.FieldLumens = static_cast<float>(fieldLumens);
  r.BeamLumens = static_cast<float>(std::min(scale * sums.beam, fieldLumens));

  WithLookup(HeldWeb().type, [&](const auto& l) {
    Zones(l, scale, field, a.candela > 0, r);
    return 0;
  });
  return r;
}

}  // namespace photocalc
