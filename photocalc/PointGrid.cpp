// DefineGrid, SetLuminaireLocation, CalcPointIlluminance, AddGridIlluminance, GetCandelaGrid,
// SummarizeGrid and MeasureIsoline: the point-by-point operations over a plane of calculation points.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "photocalc/Parallel.h"
#include "photocalc/PhotometricCalculator.h"
#include "photocalc/PointGridState.h"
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
  Points().located = true;
}

namespace {

// One point lit by luminaire l of the held web: the candela toward it and the illuminance on the
// plane of the normal (tilt, azimuth), which last keeps for the next point of the same plane.
PointIlluminance Illuminate(const PhotometricWeb& web, double scale, const Luminaire& l, Normal& last, double x,
                            double y, double z, double normalTilt, double normalAzimuth) {
  const Vec3 d{x - l.position[0], y - l.position[1], z - l.position[2]};  // luminaire to point
  const double dist2 = Dot(d, d);
  PointIlluminance r;
  if (dist2 <= 0) return r;  // the point is the light centre: no direction, no illuminance
  r.Candela = scale * l.multiplier * web.IntensityToward(l.rotation.ApplyInverse(d));
  if (normalTilt != last.tilt || normalAzimuth != last.azimuth) {
    const double st = std::sin(normalTilt * kRad);
    last = {normalTilt, normalAzimuth,
            {st * std::cos(normalAzimuth * kRad), st * std::sin(normalAzimuth * kRad), std::cos(normalTilt * kRad)}};
  }
  const Vec3& n = last.n;
  const double cosIncidence = -Dot(n, d) / std::sqrt(dist2);
  if (cosIncidence <= 0) return r;  // light arriving from behind the surface
  double e = r.Candela * cosIncidence / dist2;  // lm per square unit of length
  const bool metres = PhotometricCalculator::LengthUnits() != 0, lux = PhotometricCalculator::IlluminanceUnits() != 0;
  if (metres && !lux) e /= kLuxPerFootcandle;
  if (!metres && lux) e *= kLuxPerFootcandle;
  r.Illuminance = static_cast<float>(e);
  return r;
}

bool Covers(const rt::Array2<double>& a, int numX, int numY) {
  return a.IsAllocated() && a.UBound(1) >= numX && a.UBound(2) >= numY;
}

}  // namespace

PointIlluminance PhotometricCalculator::CalcPointIlluminance(double x, double y, double z, double normalTilt,
                                                             double normalAzimuth, int, int) {
  const PhotometricWeb& web = HeldWeb();
  PointState& ps = Points();
  if (!ps.located) Fail("No luminaire location");
  return Illuminate(web, HeldCandelaScale(), ps.luminaire, ps.normal, x, y, z, normalTilt, normalAzimuth);
}

void PhotometricCalculator::AddGridIlluminance(const GridDefinition& g,
                                              const std::vector<LuminaireLocationArgs>& luminaires,
                                              rt::Array2<float>& values) {
  const PhotometricWeb& web = HeldWeb();
  const double scale = HeldCandelaScale();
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
  // Rows are independent: a thread takes the next row not yet taken (a thread held up elsewhere
  // delays one row, not a share), reads the held web and writes that row's cells. Each cell adds
  // the luminaires in their order, as one luminaire after another over the whole grid does.
  const std::size_t rows = static_cast<std::size_t>(g.NumY);
  std::atomic<std::size_t> next{0};
  ParallelFor(Workers(rows), [&](std::size_t, std::size_t) {
    for (std::size_t row; (row = next.fetch_add(1)) < rows;) {
      const int j = static_cast<int>(row) + 1;
      Normal last = first;
      for (const Luminaire& l : placed)
        for (int i = 1; i <= g.NumX; ++i)
          values(i, j) += Illuminate(web, scale, l, last, g.X(i, j), g.Y(i, j), g.Z(i, j), g.NormalTilt(i, j),
                                     g.NormalAzimuth(i, j))
                              .Illuminance;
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
