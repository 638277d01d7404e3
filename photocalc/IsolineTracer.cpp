#include "photocalc/IsolineTracer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "photocalc/PhotometricCalculator.h"
#include "runtime/RuntimeError.h"

namespace photocalc {

namespace {

// Marching squares. A crossing lies on one grid edge, named by its lower point and direction
// (0 along x, 1 along y), so neighbouring cells share it exactly; every crossing belongs to at most
// two cells, so the pieces chain into lines that are either closed or end on the grid's border.
struct Tracer {
  const rt::Array2<float>& g;
  int nx, ny;
  double level;

  long long EdgeId(int i, int j, int dir) const { return (static_cast<long long>(j) * (nx + 1) + i) * 2 + dir; }
  bool Above(int i, int j) const { return g(i, j) >= level; }
  // Position of the crossing on an edge, in grid units from point (1, 1).
  void Point(long long id, double& u, double& v) const {
    int dir = static_cast<int>(id % 2);
    long long rest = id / 2;
    int i = static_cast<int>(rest % (nx + 1)), j = static_cast<int>(rest / (nx + 1));
    double a = g(i, j), b = dir == 0 ? g(i + 1, j) : g(i, j + 1);
    double t = a == b ? 0.5 : (level - a) / (b - a);
    t = std::clamp(t, 0.0, 1.0);
    u = (i - 1) + (dir == 0 ? t : 0.0);
    v = (j - 1) + (dir == 1 ? t : 0.0);
  }
};

struct Piece {
  long long a, b;
};

// The pieces that end at one crossing, in the order they were found: one or two, as a crossing
// lies on one grid edge and an edge belongs to two cells at most.
struct Ends {
  std::size_t piece[2] = {0, 0};
  std::size_t n = 0;
  void push_back(std::size_t p) { piece[n++] = p; }
  std::size_t size() const { return n; }
  const std::size_t* begin() const { return piece; }
  const std::size_t* end() const { return piece + n; }
};

std::string LabelText(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

}  // namespace

IsolineTrace IsolineTracer::TraceIsolines(const TraceIsolinesArgs& in) {
  if (!in.Grid) rt::raise(rt::errInvalidProcedureCall, "No value grid");
  const rt::Array2<float>& grid = *in.Grid;
  int nx = in.NumX, ny = in.NumY;
  if (grid.IsAllocated()) {
    nx = std::min(nx, grid.UBound(1));
    ny = std::min(ny, grid.UBound(2));
  } else {
    nx = ny = 0;
  }
  struct Seg { double x1, y1, x2, y2; int color; };
  struct Label { double x, y; int color; std::string text; };
  std::vector<Seg> segs;
  std::vector<Label> labels;
  const bool labelling = in.Labels != 0 && in.LabelIncrement > 0;
  const int values = std::min(in.IsoValues.Count(), in.Colors.Count() > 0 ? in.Colors.Count() : in.IsoValues.Count());

  for (int k = 1; k <= values && nx >= 2 && ny >= 2; ++k) {
    const float level = in.IsoValues(k);
    const int color = k <= in.Colors.Count() ? in.Colors(k) : 0;
    Tracer t{grid, nx, ny, static_cast<double>(level)};
    // Every point's side of the level, read once (each point is a corner of up to four cells).
    std::vector<unsigned char> above(static_cast<std::size_t>(nx + 1) * (ny + 1));
    auto side = [&](int i, int j) -> unsigned char& { return above[static_cast<std::size_t>(j) * (nx + 1) + i]; };
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) side(i, j) = t.Above(i, j);
    std::vector<Piece> pieces;
    for (int i = 1; i < nx; ++i)
      for (int j = 1; j < ny; ++j) {
        const bool a = side(i, j), b = side(i + 1, j), c = side(i + 1, j + 1), d = side(i, j + 1);
        const long long bottom = t.EdgeId(i, j, 0), right = t.EdgeId(i + 1, j, 1), top = t.EdgeId(i, j + 1, 0),
                        left = t.EdgeId(i, j, 1);
        const int code = (a ? 1 : 0) | (b ? 2 : 0) | (c ? 4 : 0) | (d ? 8 : 0);
        switch (code) {
          case 0: case 15: break;
          case 1: case 14: pieces.push_back({left, bottom}); break;
          case 2: case 13: pieces.push_back({bottom, right}); break;
          case 3: case 12: pieces.push_back({left, right}); break;
          case 4: case 11: pieces.push_back({right, top}); break;
          case 6: case 9: pieces.push_back({bottom, top}); break;
          case 7: case 8: pieces.push_back({left, top}); break;
          case 5: case 10: {  // saddle: the centre value decides which corners join
            const double centre = (static_cast<double>(grid(i, j)) + grid(i + 1, j) + grid(i + 1, j + 1) + grid(i, j + 1)) / 4;
            const bool centreAbove = centre >= level;
            if ((code == 5) == centreAbove) {  // corners a and c joined through the centre
              pieces.push_back({left, top});
              pieces.push_back({bottom, right});
            } else {
              pieces.push_back({left, bottom});
              pieces.push_back({right, top});
            }
            break;
          }
        }
      }
    // Chain the pieces through their shared crossings.
    std::unordered_map<long long, Ends> at;
    at.reserve(pieces.size() * 2);
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      at[pieces[p].a].push_back(p);
      at[pieces[p].b].push_back(p);
    }
    std::vector<bool> used(pieces.size(), false);
    auto follow = [&](std::size_t first, long long from) {
      std::vector<long long> line{from};
      std::size_t p = first;
      long long cur = from;
      while (true) {
        used[p] = true;
        long long next = pieces[p].a == cur ? pieces[p].b : pieces[p].a;
        line.push_back(next);
        cur = next;
        std::size_t q = pieces.size();
        for (std::size_t cand : at[cur])
          if (!used[cand]) { q = cand; break; }
        if (q == pieces.size()) break;
        p = q;
      }
      return line;
    };
    std::vector<std::vector<long long>> lines;
    for (std::size_t p = 0; p < pieces.size(); ++p)  // open lines first, from a border crossing
      for (long long end : {pieces[p].a, pieces[p].b})
        if (!used[p] && at[end].size() == 1) lines.push_back(follow(p, end));
    for (std::size_t p = 0; p < pieces.size(); ++p)
      if (!used[p]) lines.push_back(follow(p, pieces[p].a));

    for (const auto& line : lines) {
      std::vector<double> xs, ys;
      for (long long id : line) {
        double u, v;
        t.Point(id, u, v);
        xs.push_back(in.X0 + u * in.XStep);
        ys.push_back(in.Y0 + v * in.YStep);
      }
      double length = 0;
      std::vector<double> along{0.0};
      for (std::size_t m = 1; m < xs.size(); ++m) {
        if (xs[m] == xs[m - 1] && ys[m] == ys[m - 1]) { along.push_back(length); continue; }
        segs.push_back({xs[m - 1], ys[m - 1], xs[m], ys[m], color});
        length += std::hypot(xs[m] - xs[m - 1], ys[m] - ys[m - 1]);
        along.push_back(length);
      }
      const double stepLength = std::min(std::fabs(in.XStep), std::fabs(in.YStep));
      if (!labelling || length <= 0 || length < in.MinLabelledLength * stepLength) continue;
      const double inc = in.LabelIncrement;
      for (double s = std::min(inc, length) / 2; s < length; s += inc) {
        std::size_t m = 1;
        while (m + 1 < along.size() && along[m] < s) ++m;
        const double span = along[m] - along[m - 1];
        const double f = span > 0 ? (s - along[m - 1]) / span : 0.0;
        labels.push_back({xs[m - 1] + (xs[m] - xs[m - 1]) * f, ys[m - 1] + (ys[m] - ys[m - 1]) * f, color,
                          LabelText(level)});
      }
    }
  }

  IsolineTrace out;
  const int n = static_cast<int>(segs.size()), nl = static_cast<int>(labels.size());
  for (auto* a : {&out.X1, &out.Y1, &out.Z1, &out.X2, &out.Y2, &out.Z2}) a->ReDim(n);
  out.Color.ReDim(n);
  for (int k = 1; k <= n; ++k) {
    const Seg& s = segs[k - 1];
    out.X1(k) = s.x1; out.Y1(k) = s.y1; out.Z1(k) = in.Z0;
    out.X2(k) = s.x2; out.Y2(k) = s.y2; out.Z2(k) = in.Z0;
    out.Color(k) = s.color;
  }
  for (auto* a : {&out.LabelX, &out.LabelY, &out.LabelZ}) a->ReDim(nl);
  out.LabelColor.ReDim(nl);
  out.LabelText.ReDim(nl);
  for (int k = 1; k <= nl; ++k) {
    const Label& l = labels[k - 1];
    out.LabelX(k) = l.x; out.LabelY(k) = l.y; out.LabelZ(k) = in.Z0;
    out.LabelColor(k) = l.color;
    out.LabelText(k) = l.text;
  }
  return out;
}

TraceIsolinesArgs GridTraceArgs(const GridDefinition& g, const rt::Array2<float>& values, float step) {
  TraceIsolinesArgs a;
  a.Grid = &values;
  a.NumX = g.TraceNumX;
  a.NumY = g.TraceNumY;
  a.X0 = g.X(1, 1);
  a.Y0 = g.Y(1, 1);
  a.Z0 = g.Z(1, 1);
  a.XStep = a.YStep = step;
  return a;
}

}  // namespace photocalc
