// The calculation's load of a record's web, on type C webs of about 1,000, 13,000, 65,000 and
// 260,000 values: the same record loaded again (a comparison driver loads one record in turn), and
// two records of the same shape whose values differ loaded one after the other (each load a new
// web of the shape held).
#include <benchmark/benchmark.h>

#include <utility>

#include "photocalc/PhotometricCalculator.h"

using namespace photocalc;

namespace {

constexpr std::pair<int, int> kShapes[] = {{25, 40}, {73, 181}, {361, 181}, {721, 361}};

PhotometricRecord web(int shape, double peak) {
  const auto [nh, nv] = kShapes[shape];
  PhotometricRecord r;
  r.NumLamps = 1;
  r.LumensPerLamp = -1;
  r.TotalLumens = -1;
  r.PhotometricType = TypeC;
  r.CandelaFactor = 1;
  r.NumHorAngles = nh;
  r.NumVertAngles = nv;
  r.HorAngles.ReDim(nh);
  r.VertAngles.ReDim(nv);
  r.Candela.ReDim(nh, nv);
  for (int h = 1; h <= nh; ++h) r.HorAngles(h) = static_cast<float>(360.0 * (h - 1) / (nh - 1));
  for (int v = 1; v <= nv; ++v) r.VertAngles(v) = static_cast<float>(180.0 * (v - 1) / (nv - 1));
  for (int h = 1; h <= nh; ++h)
    for (int v = 1; v <= nv; ++v) r.Candela(h, v) = v == 1 ? peak : peak * (nv - v) / nv + (h % 7);
  return r;
}

void perValue(benchmark::State& state, const PhotometricRecord& r) {
  const double values = static_cast<double>(r.NumHorAngles) * r.NumVertAngles;
  state.counters["values"] = values;
  state.counters["per_value"] =
      benchmark::Counter(values, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One load as a tool makes it, after the state the benchmark set up.
[[gnu::noinline]] void load(PhotometricCalculator& calc, const PhotometricRecord& r) {
  calc.LoadPhotometry(LoadPhotometryArgs::FromRecord(r));
}

void BM_LoadSameRecord(benchmark::State& state) {
  const PhotometricRecord r = web(static_cast<int>(state.range(0)), 1000);
  PhotometricCalculator calc;
  PhotometricCalculator::ClearHeldState();
  calc.LoadPhotometry(LoadPhotometryArgs::FromRecord(r));
  for (auto _ : state) {
    load(calc, r);
    benchmark::DoNotOptimize(PhotometricCalculator::HeldCandelaScale());
  }
  perValue(state, r);
}
BENCHMARK(BM_LoadSameRecord)->DenseRange(0, 3)->ArgName("shape")->Unit(benchmark::kMicrosecond);

void BM_LoadTwoRecordsInTurn(benchmark::State& state) {
  const PhotometricRecord a = web(static_cast<int>(state.range(0)), 1000);
  const PhotometricRecord b = web(static_cast<int>(state.range(0)), 2000);
  PhotometricCalculator calc;
  PhotometricCalculator::ClearHeldState();
  calc.LoadPhotometry(LoadPhotometryArgs::FromRecord(b));
  bool first = true;
  for (auto _ : state) {
    load(calc, first ? a : b);
    first = !first;
    benchmark::DoNotOptimize(PhotometricCalculator::HeldCandelaScale());
  }
  perValue(state, a);
}
BENCHMARK(BM_LoadTwoRecordsInTurn)->DenseRange(0, 3)->ArgName("shape")->Unit(benchmark::kMicrosecond);

}  // namespace
