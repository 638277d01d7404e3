// The template and roadway redraw path: point illuminance of 10 luminaires over a 200 x 200 grid,
// and the isolines of the summed grid.
#include <benchmark/benchmark.h>

#include <cmath>

#include "photocalc/IsolineTracer.h"
#include "photocalc/PhotometricCalculator.h"
#include "tests/photocalc/WebFixture.h"

using namespace photocalc;
using namespace webtest;

namespace {

constexpr int kLuminaires = 10;

// Load takes no calculator: the web goes into state that PhotometricCalculator holds statically,
// so it is cleared first and every benchmark starts from the same web.
GridDefinition Setup(PhotometricCalculator& calc) {
  PhotometricCalculator::ClearHeldState();
  // An asymmetric roadway-like web, 5-degree planes, 2.5-degree vertical steps.
  Load(Web(TypeC, Range(0, 360, 5), Range(0, 180, 2.5), [](double c, double g) {
    // The factor 1.2 + sin c runs from 0.2 to 2.2, so candela stays positive below the horizontal;
    // at c = 90, g = 30 it is about 2858.
    return g >= 90 ? 0.0 : 1000 * std::cos(g * kRad) * (1.2 + std::sin(c * kRad)) * (1 + std::sin(g * kRad));
  }));
  calc.SetUnits(0, 0, 0);
  // 200 points span 199 gaps; a step of 1 would give 201.
  const float step = 200.0f / 199;  // 200 points a side
  return calc.DefineGrid(step, step, 0, {-100, -100, 0, 100, -100, 0, 100, 100, 0});
}

rt::Array2<float> Illuminate(PhotometricCalculator& calc, const GridDefinition& g) {
  rt::Array2<float> e(g.NumX, g.NumY);
  for (int k = 0; k < kLuminaires; ++k) {
    // Set once per luminaire, since calc keeps the location for the point calls that follow; k = 5
    // stands at (10, 20) turned 90 degrees.
    calc.SetLuminaireLocation(-90 + 20 * k, 10 * (k % 3), 25, 90.0f * (k % 4), 0, 0, 0, 1);
    for (int j = 1; j <= g.NumY; ++j)
      for (int i = 1; i <= g.NumX; ++i)
        e(i, j) += calc.CalcPointIlluminance(g.X(i, j), g.Y(i, j), g.Z(i, j), g.NormalTilt(i, j),
                                             g.NormalAzimuth(i, j)).Illuminance;
  }
  return e;
}

void BM_PointIlluminance200x200x10(benchmark::State& state) {
  PhotometricCalculator calc;
  GridDefinition g = Setup(calc);
  for (auto _ : state) benchmark::DoNotOptimize(Illuminate(calc, g));
  // One item is one luminaire at one point, 400,000 per iteration.
  state.SetItemsProcessed(state.iterations() * g.NumX * g.NumY * kLuminaires);
}
BENCHMARK(BM_PointIlluminance200x200x10)->Unit(benchmark::kMillisecond);

void BM_TraceIsolines200x200(benchmark::State& state) {
  PhotometricCalculator calc;
  GridDefinition g = Setup(calc);
  // Computed before the timed loop, so only the tracing is measured.
  rt::Array2<float> e = Illuminate(calc, g);
  TraceIsolinesArgs a = GridTraceArgs(g, e, float(g.X(2, 1) - g.X(1, 1)));
  const float values[9] = {0.05f, 0.1f, 0.2f, 0.5f, 1, 2, 3, 5, 10};
  a.IsoValues.ReDim(9);
  a.Colors.ReDim(9);
  // The runtime arrays count from 1, the C array from 0.
  for (int k = 1; k <= 9; ++k) { a.IsoValues(k) = values[k - 1]; a.Colors(k) = k; }
  a.Labels = -1;
  a.LabelIncrement = 10000;
  IsolineTracer tracer;
  std::size_t segments = 0;
  for (auto _ : state) {
    IsolineTrace t = tracer.TraceIsolines(a);
    // With arrays based at 1, the upper bound is the segment count.
    segments = static_cast<std::size_t>(t.X1.UBound());
    benchmark::DoNotOptimize(t);
  }
  state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_TraceIsolines200x200)->Unit(benchmark::kMillisecond);

}  // namespace
