// DefineGrid, SetLuminaireLocation, CalcPointIlluminance, AddGridIlluminance, GetCandelaGrid,
// SummarizeGrid and MeasureIsoline: the point-by-point operations over a plane of calculation points.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "photocalc/Parallel.h"
#include "photocalc/PhotometricCalculator.h"
#include "photocalc/PointGridState.h"
#include "photocalc/WebLookup.h"
#include "runtime/RuntimeError.h"

namespace photocalc {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr double kLuxPerFootcandle = 10.763910416709722;  // 1 / 0.3048^2
constexpr long long kMaxPoints = 50'000'000;

struct Luminaire {
  Vec3 position{};
  Rotation rotation;
  double multiplier = 1.0;
  bool upright = false;  // turned about the vertical only: orient, no tilt, roll or spin
  double orient = 0;     // degrees, 0 to 360
};

// The unit normal of the last tilt and azimuth asked for: a grid's points share one plane.
struct Normal {
  double tilt = 0, azimuth = 0;
  Vec3 n{0, 0, 1};
};

struct PointState {
  bool gridDefined = false;
  GridDefinition grid;
  bool located = false;
  Luminaire luminaire;
  Normal normal;
};

PointState& Points() {
  static PointState state;
  return state;
}

void Fail(const std::string& what) { rt::raise(rt::errInvalidProcedureCall, what); }

// Points along an edge of this length at this step: the first corner, then every step that stays
// within the edge (a rounding slip of one part in a million still reaches the far corner).
int CountAlong(double length, double step) {
  double n = std::floor(length / step + 1e-6);
  if (n + 1 > static_cast<double>(kMaxPoints)) Fail("Too many grid points");
  return static_cast<int>(n) + 1;
}

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const Vec3& a) { return std::sqrt(Dot(a, a)); }
Vec3 Scaled(const Vec3& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

void ClearPointGridState() { Points() = PointState{}; }

GridDefinition PhotometricCalculator::DefineGrid(float xStep, float yStep, int, const GridCorners& c) {
  if (!(xStep > 0) || !(yStep > 0)) Fail("The grid step must be greater than 0");
  const Vec3 p1{c.X1, c.Y1, c.Z1}, p2{c.X2, c.Y2, c.Z2}, p3{c.X3, c.Y3, c.Z3};
  const Vec3 e1 = Sub(p2, p1), e2 = Sub(p3, p2);
  const double l1 = Norm(e1), l2 = Norm(e2);
  GridDefinition g;
  g.NumX = CountAlong(l1, xStep);
  g.NumY = CountAlong(l2, yStep);
  if (static_cast<long long>(g.NumX) * g.NumY > kMaxPoints) Fail("Too many grid points");
  const Vec3 u = l1 > 0 ? Scaled(e1, 1.0 / l1) : Vec3{1, 0, 0};
  const Vec3 v = l2 > 0 ? Scaled(e2, 1.0 / l2) : Vec3{0, 1, 0};
  Vec3 n = Cross(u, v);
  double nl = Norm(n);
  n = nl > 0 ? Scaled(n, 1.0 / nl) : Vec3{0, 0, 1};
  if (n[2] < 0) n = Scaled(n, -1.0);  // the side facing up (a luminaire above the plane)
  const double tilt = std::acos(std::clamp(n[2], -1.0, 1.0)) / kRad;
  const double azimuth = (std::fabs(n[0]) + std::fabs(n[1]) > 1e-12) ? std::atan2(n[1], n[0]) / kRad : 0.0;

  for (auto* a : {&g.X, &g.Y, &g.Z, &g.NormalTilt, &g.NormalAzimuth}) a->ReDim(g.NumX, g.NumY);
  for (int i = 1; i <= g.NumX; ++i)
    for (int j = 1; j <= g.NumY; ++j) {
      const double s = (i - 1) * static_cast<double>(xStep), t = (j - 1) * static_cast<double>(yStep);
      g.X(i, j) = p1[0] + s * u[0] + t * v[0];
      g.Y(i, j) = p1[1] + s * u[1] + t * v[1];
      g.Z(i, j) = p1[2] + s * u[2] + t * v[2];
      g.NormalTilt(i, j) = tilt;
      g.NormalAzimuth(i, j) = azimuth;
    }
  g.TraceNumX = g.NumX;
  g.TraceNumY = g.NumY;
  Points().grid = g;
  Points().gridDefined = true;
  return g;
}

void PhotometricCalculator::SetLuminaireLocation(double x, double y, double mountingHeight, float orient,
                                                 float tilt, float roll, float spin, float multiplier) {
  Luminaire& l = Points().luminaire;
  l.position = {x, y, mountingHeight};
  // The front (C 0) points at the azimuth orient.
  l.rotation = Rotation::FromAdders(orient, tilt, roll, spin);
  l.multiplier = multiplier;
  l.upright = tilt == 0 && roll == 0 && spin == 0;
  l.orient = Wrap360(orient);
  Points().located = true;
}

namespace {

Normal NormalOf(double tilt, double azimuth) {
  const double st = std::sin(tilt * kRad);
  return {tilt, azimuth, {st * std::cos(azimuth * kRad), st * std::sin(azimuth * kRad), std::cos(tilt * kRad)}};
}

// The held photometry and units, as a loop over points reads them.
struct Held {
  const PhotometricWeb& web;
  double scale;
  CSymmetry symmetry;
  bool metres, lux;
  Held()
      : web(PhotometricCalculator::HeldWeb()),
        scale(PhotometricCalculator::HeldCandelaScale()),
        symmetry(web.hor.empty() ? CSymmetry::Rotational : SymmetryOf(web.hor)),
        metres(PhotometricCalculator::LengthUnits() != 0),
        lux(PhotometricCalculator::IlluminanceUnits() != 0) {}
  // Candela times cos(incidence) / d² in the held length as illuminance in the held units.
  float InUnits(double e) const {
    if (metres && !lux) e /= kLuxPerFootcandle;
    if (!metres && lux) e *= kLuxPerFootcandle;
    return static_cast<float>(e);
  }
};

// What the light of an upright luminaire of a type C web toward a point owes to the offset d from
// the luminaire to the point alone, not to the orientation: a turn about the vertical changes the
// C angle of the direction by the orientation and leaves its gamma and the incidence as they are.
// Points that lie at one offset from luminaires at one height share it all.
struct Sight {
  static constexpr std::uint32_t kDark = 0xffffffffu;
  double azimuth = 0;           // degrees, the direction's plan angle before the turn
  double share = 0;             // cos(incidence) / d²; 0 for light arriving from behind the surface
  double gammaT = 0;            // gamma between the web's vertical angles gammaI and gammaI + 1, at gammaT
  std::uint32_t gammaI = kDark; // kDark: no light that way (beyond the vertical range, or the point is
                                // the light centre)
  bool axial = false;           // straight below or above: C 0 whatever the orientation
};

Sight SightOf(const PhotometricWeb& web, const Vec3& d, const Vec3& n) {
  Sight s;
  const double dist2 = Dot(d, d);
  if (dist2 <= 0) return s;  // the point is the light centre: no direction, no light
  const double dist = std::sqrt(dist2);
  const Vec3 u{d[0] / dist, d[1] / dist, d[2] / dist};
  // The angles as AnglesC takes them.
  s.axial = std::fabs(u[0]) < 1e-12 && std::fabs(u[1]) < 1e-12 && std::hypot(u[0], u[1]) < 1e-12;
  if (!s.axial) s.azimuth = std::atan2(u[1], u[0]) / kRad;
  if (!web.empty()) {
    const VertPlace v = PlaceVert(web, std::acos(std::clamp(-u[2], -1.0, 1.0)) / kRad);
    if (!v.outside) {
      s.gammaI = static_cast<std::uint32_t>(v.i);
      s.gammaT = v.t;
    }
  }
  const double cosIncidence = -Dot(n, d) / dist;
  if (cosIncidence > 0) s.share = cosIncidence / dist2;
  return s;
}

// near, when given, is the horizontal place's search start (PlaceHor's).
double CandelaOf(const Held& held, const Luminaire& l, const Sight& s, std::size_t* near = nullptr) {
  if (s.gammaI == Sight::kDark) return 0.0;
  VertPlace v;
  v.i = s.gammaI;
  v.t = s.gammaT;
  double c = 0;  // C in the luminaire's frame: the plan angle less the orientation, within a turn
  if (!s.axial) {
    c = s.azimuth - l.orient;
    if (c < 0) c += 360;
    if (c < 0) c += 360;
  }
  return held.scale * l.multiplier * IntensityAt(held.web, PlaceHor(held.web, held.symmetry, c, near), v);
}

// The illuminance alone: no candela is looked up for a point the light reaches from behind.
float IlluminanceOf(const Held& held, const Luminaire& l, const Sight& s, std::size_t& near) {
  return s.share > 0 ? held.InUnits(CandelaOf(held, l, s, &near) * s.share) : 0.0f;
}

// One point lit by luminaire l of the held web: the candela toward it and the illuminance on the
// plane of the normal (tilt, azimuth), which last keeps for the next point of the same plane.
PointIlluminance Illuminate(const Held& held, const Luminaire& l, Normal& last, double x, double y, double z,
                            double normalTilt, double normalAzimuth) {
  const PhotometricWeb& web = held.web;
  const Vec3 d{x - l.position[0], y - l.position[1], z - l.position[2]};  // luminaire to point
  if (normalTilt != last.tilt || normalAzimuth != last.azimuth) last = NormalOf(normalTilt, normalAzimuth);
  PointIlluminance r;
  if (l.upright && web.type == TypeC) {
    const Sight s = SightOf(web, d, last.n);
    r.Candela = CandelaOf(held, l, s);
    if (s.share > 0) r.Illuminance = held.InUnits(r.Candela * s.share);
    return r;
  }
  const double dist2 = Dot(d, d);
  if (dist2 <= 0) return r;  // the point is the light centre: no direction, no illuminance
  r.Candela = held.scale * l.multiplier * web.IntensityToward(l.rotation.ApplyInverse(d));
  const double cosIncidence = -Dot(last.n, d) / std::sqrt(dist2);
  if (cosIncidence <= 0) return r;  // light arriving from behind the surface
  r.Illuminance = held.InUnits(r.Candela * cosIncidence / dist2);  // lm per square unit of length
  return r;
}

bool Covers(const rt::Array2<double>& a, int numX, int numY) {
  return a.IsAllocated() && a.UBound(1) >= numX && a.UBound(2) >= numY;
}

// A grid whose x depends on the first index only, y on the second only, and whose points share
// one height and one normal: a level rectangle with its edges along x and y, as DefineGrid lays
// out the template's, the optimiser's and most others.
bool Plain(const GridDefinition& g) {
  for (int j = 1; j <= g.NumY; ++j)
    for (int i = 1; i <= g.NumX; ++i)
      if (g.X(i, j) != g.X(i, 1) || g.Y(i, j) != g.Y(1, j) || g.Z(i, j) != g.Z(1, 1) ||
          g.NormalTilt(i, j) != g.NormalTilt(1, 1) || g.NormalAzimuth(i, j) != g.NormalAzimuth(1, 1))
        return false;
  return true;
}

// The sights shared by upright luminaires at one height over a plain grid whose offsets to the
// points repeat, to the bit, from one to the next by whole grid steps: luminaire M's offset at point
// (i, j) is the table's at (i + kx, j + ky), over a span that holds the offsets of every member.
struct SightTable {
  double x0 = 0, y0 = 0, z = 0;  // the first member's place
  int members = 0;
  int xlo = 1, ylo = 1;          // the span's first indexes
  std::vector<double> dx, dy;    // the offsets along the span
  std::vector<Sight> sights;     // (m - xlo) + (n - ylo) * dx.size()
};

// Whether offsets own (at grid indexes 1, 2 ...) shifted by k meet or overlap the span's and equal
// them where they overlap; gives the joined span's ends.
bool Meets(const std::vector<double>& span, int lo, const std::vector<double>& own, int k, int& joinedLo,
           int& joinedHi) {
  const int hi = lo + static_cast<int>(span.size()) - 1, first = 1 + k, last = static_cast<int>(own.size()) + k;
  if (first > hi + 1 || last < lo - 1) return false;
  for (int m = std::max(first, lo); m <= std::min(last, hi); ++m)
    if (span[static_cast<std::size_t>(m - lo)] != own[static_cast<std::size_t>(m - first)]) return false;
  joinedLo = std::min(lo, first);
  joinedHi = std::max(hi, last);
  return true;
}

void Join(std::vector<double>& span, int& lo, const std::vector<double>& own, int k, int joinedLo, int joinedHi) {
  std::vector<double> joined(static_cast<std::size_t>(joinedHi - joinedLo + 1));
  const int hi = lo + static_cast<int>(span.size()) - 1;
  for (int m = joinedLo; m <= joinedHi; ++m)
    joined[static_cast<std::size_t>(m - joinedLo)] = m >= lo && m <= hi ? span[static_cast<std::size_t>(m - lo)]
                                                                         : own[static_cast<std::size_t>(m - 1 - k)];
  span = std::move(joined);
  lo = joinedLo;
}

// The whole steps from b to a (0 for a grid of one point along the edge, or a shift of no use).
int StepsBetween(double a, double b, double step) {
  const double k = step > 0 ? std::round((a - b) / step) : 0.0;
  return std::fabs(k) < 1e6 ? static_cast<int>(k) : 0;
}

}  // namespace

PointIlluminance PhotometricCalculator::CalcPointIlluminance(double x, double y, double z, double normalTilt,
                                                             double normalAzimuth, int, int) {
  const Held held;
  PointState& ps = Points();
  if (!ps.located) Fail("No luminaire location");
  return Illuminate(held, ps.luminaire, ps.normal, x, y, z, normalTilt, normalAzimuth);
}

void PhotometricCalculator::AddGridIlluminance(const GridDefinition& g,
                                              const std::vector<LuminaireLocationArgs>& luminaires,
                                              rt::Array2<float>& values) {
  const Held held;
  const PhotometricWeb& web = held.web;
  if (g.NumX < 1 || g.NumY < 1 || luminaires.empty()) return;
  for (const auto* a : {&g.X, &g.Y, &g.Z, &g.NormalTilt, &g.NormalAzimuth})
    if (!Covers(*a, g.NumX, g.NumY)) Fail("The grid does not hold its points");
  if (!values.IsAllocated() || values.UBound(1) < g.NumX || values.UBound(2) < g.NumY)
    Fail("The value grid is smaller than the grid");
  std::vector<Luminaire> placed;
  placed.reserve(luminaires.size());
  for (const LuminaireLocationArgs& a : luminaires) {
    SetLuminaireLocation(a.X, a.Y, a.MountingHeight, a.Orient, a.Tilt, a.Roll, a.Spin, a.Multiplier);
    placed.push_back(Points().luminaire);
  }
  const Normal first = Points().normal;

  // Upright luminaires of a type C web over a plain grid look their sights up in the table they
  // share with the others at the same offsets, when one holds them in less room than their own
  // grids would take; each of the rest, and a luminaire that shares with none, works its points out.
  struct Shared {
    int table = -1;
    int kx = 0, ky = 0;
  };
  std::vector<Shared> shared(placed.size());
  std::vector<SightTable> tables;
  if (web.type == TypeC && Plain(g)) {
    const double stepX = g.NumX > 1 ? g.X(2, 1) - g.X(1, 1) : 0, stepY = g.NumY > 1 ? g.Y(1, 2) - g.Y(1, 1) : 0;
    // A table evaluates no more sights than its members would on their own, and all of them hold
    // no more than a few grids' worth (a grid of millions of points works its points out).
    const long long points = static_cast<long long>(g.NumX) * g.NumY;
    const long long room = std::min(8 * points, 1LL << 22);
    long long kept = 0;
    std::vector<double> dx(static_cast<std::size_t>(g.NumX)), dy(static_cast<std::size_t>(g.NumY));
    for (std::size_t p = 0; p < placed.size(); ++p) {
      const Luminaire& l = placed[p];
      if (!l.upright) continue;
      for (int i = 1; i <= g.NumX; ++i) dx[static_cast<std::size_t>(i - 1)] = g.X(i, 1) - l.position[0];
      for (int j = 1; j <= g.NumY; ++j) dy[static_cast<std::size_t>(j - 1)] = g.Y(1, j) - l.position[1];
      bool joined = false;
      for (std::size_t t = 0; t < tables.size() && !joined; ++t) {
        SightTable& table = tables[t];
        if (table.z != l.position[2]) continue;
        const int kx = StepsBetween(table.x0, l.position[0], stepX), ky = StepsBetween(table.y0, l.position[1], stepY);
        int xlo, xhi, ylo, yhi;
        if (!Meets(table.dx, table.xlo, dx, kx, xlo, xhi) || !Meets(table.dy, table.ylo, dy, ky, ylo, yhi)) continue;
        const long long cells = static_cast<long long>(xhi - xlo + 1) * (yhi - ylo + 1);
        const long long more = cells - (table.members >= 2 ? static_cast<long long>(table.dx.size() * table.dy.size()) : 0);
        if (cells > (table.members + 1) * points || kept + more > room) continue;
        kept += more;
        Join(table.dx, table.xlo, dx, kx, xlo, xhi);
        Join(table.dy, table.ylo, dy, ky, ylo, yhi);
        ++table.members;
        shared[p] = {static_cast<int>(t), kx, ky};
        joined = true;
      }
      if (joined) continue;
      SightTable table;
      table.x0 = l.position[0];
      table.y0 = l.position[1];
      table.z = l.position[2];
      table.members = 1;
      table.dx = dx;
      table.dy = dy;
      shared[p] = {static_cast<int>(tables.size()), 0, 0};
      tables.push_back(std::move(table));
    }
    for (Shared& m : shared)
      if (m.table >= 0 && tables[static_cast<std::size_t>(m.table)].members < 2) m.table = -1;
  }
  const Normal plane = NormalOf(g.NormalTilt(1, 1), g.NormalAzimuth(1, 1));
  std::vector<std::pair<SightTable*, std::size_t>> tableRows;
  for (SightTable& table : tables)
    if (table.members >= 2) {
      table.sights.resize(table.dx.size() * table.dy.size());
      for (std::size_t n = 0; n < table.dy.size(); ++n) tableRows.emplace_back(&table, n);
    }

  // Rows are independent: a thread takes the next row not yet taken (a thread held up elsewhere
  // delays one row, not a share), reads the held web and writes that row's cells. The tables' rows
  // come first; then each cell adds the luminaires in their order, as one luminaire after another
  // over the whole grid does.
  std::atomic<std::size_t> nextSight{0};
  ParallelFor(Workers(tableRows.size()), [&](std::size_t, std::size_t) {
    for (std::size_t k; (k = nextSight.fetch_add(1)) < tableRows.size();) {
      SightTable& t = *tableRows[k].first;
      const std::size_t n = tableRows[k].second, width = t.dx.size();
      for (std::size_t m = 0; m < width; ++m)
        t.sights[m + n * width] = SightOf(web, {t.dx[m], t.dy[n], g.Z(1, 1) - t.z}, plane.n);
    }
  });
  const std::size_t rows = static_cast<std::size_t>(g.NumY);
  std::atomic<std::size_t> next{0};
  ParallelFor(Workers(rows), [&](std::size_t, std::size_t) {
    for (std::size_t row; (row = next.fetch_add(1)) < rows;) {
      const int j = static_cast<int>(row) + 1;
      Normal last = first;
      for (std::size_t p = 0; p < placed.size(); ++p) {
        const Luminaire& l = placed[p];
        if (shared[p].table >= 0) {
          const SightTable& t = tables[static_cast<std::size_t>(shared[p].table)];
          const Sight* sights = &t.sights[static_cast<std::size_t>(1 + shared[p].kx - t.xlo) +
                                          static_cast<std::size_t>(j + shared[p].ky - t.ylo) * t.dx.size()];
          // Neighbouring points mostly lie between the same two planes of the luminaire.
          std::size_t near = 0;
          for (int i = 1; i <= g.NumX; ++i) values(i, j) += IlluminanceOf(held, l, sights[i - 1], near);
          continue;
        }
        for (int i = 1; i <= g.NumX; ++i)
          values(i, j) += Illuminate(held, l, last, g.X(i, j), g.Y(i, j), g.Z(i, j), g.NormalTilt(i, j),
                                     g.NormalAzimuth(i, j))
                              .Illuminance;
      }
    }
  });
}

rt::Array2<double> PhotometricCalculator::GetCandelaGrid() {
  const PhotometricWeb& web = HeldWeb();
  const double scale = HeldCandelaScale();
  const PointState& ps = Points();
  if (!ps.gridDefined) Fail("No grid defined");
  const GridDefinition& g = ps.grid;
  rt::Array2<double> cd(g.NumX, g.NumY);
  for (int i = 1; i <= g.NumX; ++i)
    for (int j = 1; j <= g.NumY; ++j) cd(i, j) = scale * web.Intensity(g.X(i, j), g.Y(i, j));
  return cd;
}

GridSummary PhotometricCalculator::SummarizeGrid(const rt::Array2<float>& grid) {
  GridSummary s;
  if (!grid.IsAllocated()) return s;
  const int n1 = grid.UBound(1), n2 = grid.UBound(2);
  double sum = 0;
  long long count = 0;
  for (int i = 1; i <= n1; ++i)
    for (int j = 1; j <= n2; ++j) {
      const float v = grid(i, j);
      if (count == 0 || v < s.Minimum) s.Minimum = v;
      if (count == 0 || v > s.Maximum) s.Maximum = v;
      sum += v;
      ++count;
    }
  if (count == 0) return s;
  s.Average = static_cast<float>(sum / static_cast<double>(count));
  if (s.Minimum > 0) {
    s.MaxToMin = s.Maximum / s.Minimum;
    s.AvgToMin = s.Average / s.Minimum;
  }
  return s;
}

double PhotometricCalculator::MeasureIsoline(const rt::Array1<double>& x, const rt::Array1<double>& y,
                                             int count) {
  const int available = std::min(x.Count(), y.Count());
  const int n = (count <= 0 || count > available) ? available : count;
  if (n < 3) return 0.0;
  double twiceArea = 0;  // shoelace, the last point joined back to the first
  for (int k = 1; k <= n; ++k) {
    const int next = k == n ? 1 : k + 1;
    twiceArea += x(k) * y(next) - x(next) * y(k);
  }
  return std::fabs(twiceArea) / 2.0;
}

}  // namespace photocalc
