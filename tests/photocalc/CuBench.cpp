// What the report tools compute per loaded photometry, on corpus webs held in memory: the load,
// the luminaire lumens, the zonal lumens and the 11 x 18 coefficient-of-utilisation table of the
// interior report; then the roadway, LCS, conversion and floodlight operations one by one.
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

#include "photocalc/PhotometricCalculator.h"
#include "tests/photocalc/CorpusRecord.h"

using namespace photocalc;

namespace {

constexpr const char* kLargest = corpustest::kLargestWeb;

// Ceiling, wall and floor reflectances of the interior report's eighteen CU columns.
constexpr float kCuColumns[18][3] = {
    {0.8f, 0.7f, 0.2f}, {0.8f, 0.5f, 0.2f}, {0.8f, 0.3f, 0.2f}, {0.8f, 0.1f, 0.2f},
    {0.7f, 0.7f, 0.2f}, {0.7f, 0.5f, 0.2f}, {0.7f, 0.3f, 0.2f}, {0.7f, 0.1f, 0.2f},
    {0.5f, 0.5f, 0.2f}, {0.5f, 0.3f, 0.2f}, {0.5f, 0.1f, 0.2f}, {0.3f, 0.5f, 0.2f},
    {0.3f, 0.3f, 0.2f}, {0.3f, 0.1f, 0.2f}, {0.1f, 0.5f, 0.2f}, {0.1f, 0.3f, 0.2f},
    {0.1f, 0.1f, 0.2f}, {0.0f, 0.0f, 0.2f}};

// The corpus file's record, read once per process and file.
const PhotometricRecord* Record(const std::string& name) {
  static std::map<std::string, std::optional<PhotometricRecord>> records;
  auto it = records.find(name);
  if (it == records.end()) it = records.emplace(name, corpustest::ReadCorpusIES(name)).first;
  return it->second ? &*it->second : nullptr;
}

void Load(const PhotometricRecord& r, int convertTypeB = 0, int standardTypeB = 0) {
  PhotometricCalculator calc;
  calc.SetUnits(0, 0, 0);
  calc.LoadPhotometry(LoadPhotometryArgs::FromRecord(r, convertTypeB, standardTypeB));
}

// The load, the luminaire lumens, the zonal lumens and the CU table, as the interior report asks.
void BM_LumensAndCuTable(benchmark::State& state, const char* name) {
  const PhotometricRecord* r = Record(name);
  if (!r) return state.SkipWithError("corpus file missing or not read");
  PhotometricCalculator calc;
  float sum = 0;
  for (auto _ : state) {
    Load(*r);
    sum = LuminaireLumens(r->PhotometricType);
    for (int rcr = 0; rcr <= 10; ++rcr) {
      const ZonalLumensResult z = calc.CalcZonalLumens(static_cast<float>(rcr));
      for (const float* f : kCuColumns)
        sum += calc.CalcCoefficientOfUtilization(
            {static_cast<float>(rcr), f[0], f[1], f[2], z.DirectRatio, z.DownwardEfficiency, z.UpwardEfficiency});
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["values"] = static_cast<double>(r->NumHorAngles) * r->NumVertAngles;
}
BENCHMARK_CAPTURE(BM_LumensAndCuTable, eu_Indoor_60W, "eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LumensAndCuTable, pv_label_lines, "pv_label_lines.ies")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LumensAndCuTable, largest_web, kLargest)->Unit(benchmark::kMillisecond);

// The other operations a report tool asks for per loaded photometry, each with its load.
enum Operation { kLoad, kRoadway, kLcsZones, kConvertWeb, kFloodlight };

void BM_Operation(benchmark::State& state, const char* name, Operation op) {
  const PhotometricRecord* r = Record(name);
  if (!r) return state.SkipWithError("corpus file missing or not read");
  PhotometricCalculator calc;
  rt::Array1<float> ratios(20);
  for (int k = 1; k <= 20; ++k) ratios(k) = 0.25f * k;
  for (auto _ : state) {
    switch (op) {
      case kLoad: Load(*r); break;
      case kRoadway:  // the roadway report: classification and utilisation curves
        Load(*r);
        benchmark::DoNotOptimize(calc.ClassifyRoadway());
        benchmark::DoNotOptimize(calc.CalcRoadwayUtilization(ratios));
        break;
      case kLcsZones:
        Load(*r);
        benchmark::DoNotOptimize(calc.CalcLcsZoneLumens());
        break;
      case kConvertWeb:  // tilted 15 degrees, on 2.5-degree type C angles
        Load(*r);
        calc.ConvertWeb({0, "0,360,2.5", "0,180,2.5", 0, 15, 0, 0});
        break;
      case kFloodlight:  // held as the standard type B array, as the floodlight tool holds it
        Load(*r, 0, -1);
        benchmark::DoNotOptimize(calc.ClassifyFloodlight());
        benchmark::DoNotOptimize(calc.CalcLumenGrid());
        break;
    }
  }
}

#define OPERATION(op, file, name) \
  BENCHMARK_CAPTURE(BM_Operation, op##_##file, name, op)->Unit(benchmark::kMillisecond)
constexpr const char* kRoadwayFile = "eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies";
OPERATION(kLoad, largest_web, kLargest);
OPERATION(kRoadway, roadway, kRoadwayFile);
OPERATION(kRoadway, largest_web, kLargest);
OPERATION(kLcsZones, roadway, kRoadwayFile);
OPERATION(kLcsZones, largest_web, kLargest);
OPERATION(kConvertWeb, roadway, kRoadwayFile);
OPERATION(kFloodlight, roadway, kRoadwayFile);

}  // namespace
