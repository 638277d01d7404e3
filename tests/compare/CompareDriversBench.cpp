// The comparison's three calculation drivers on one fine corpus web (73 planes of 361 angles): the
// roadway and interior values of the compared record and the floodlight values of its copy, as the
// load and every normalisation run them for each file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/MessageHook.h"
#include "tests/photocalc/CorpusRecord.h"
#include "tools/compare/Compare.h"
#include "tools/compare/CompareReportMods.h"

namespace {

void BM_ThreeDriversOfOneFile(benchmark::State& state) {
  const std::optional<PhotometricRecord> web =
      corpustest::ReadCorpusIES("eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies");
  if (!web) {
    state.SkipWithError("corpus file is missing");
    return;
  }
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return rt::vbOK; });
  Compare::gsbResetState();
  Compare::CompareFileCount = 1;
  Compare::CompareRecords.ReDim(6);
  for (auto _ : state) {
    state.PauseTiming();
    Compare::CompareRecords(1) = *web;
    Compare::CompareRecords(4) = *web;
    state.ResumeTiming();
    Compare::CurrentFileIndex = 1;
    Compare::RoadReportMod::CalcRoadReport();
    Compare::IndoorReportMod::CalcIndoorReport();
    Compare::CurrentFileIndex = 4;
    Compare::FloodReportMod::CalcFloodReport();
  }
}
BENCHMARK(BM_ThreeDriversOfOneFile)->Unit(benchmark::kMillisecond);

}  // namespace
