// The comparison tool on three corpus files: the load that START runs until the stored report is
// shown (the user waits for it), the grid's fill of the 67-row template with three files (it reruns
// 500 ms after each resize), and one normalisation with its re-preparation.
#include <QApplication>
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"
#include "tests/photocalc/CorpusRecord.h"
#include "tools/compare/Compare.h"
#include "tools/compare/frmCmp.h"

namespace {

const char* kFiles[] = {"eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies", "pv_relative_photometry.ies",
                        "eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies"};

frmCmp& window() {
  static frmCmp* form = [] {
    static int argc = 1;
    static char name[] = "compare_bench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    platform::MsgBoxScript::SetScripted(true);
    std::string home = (std::filesystem::temp_directory_path() / "veldra-compare-bench-XXXXXX").string();
    if (!mkdtemp(home.data())) std::exit(1);
    setenv("VELDRA_HOME", home.c_str(), 1);
    platform::SettingsStore::ResetInstance();
    Compare::gsbResetState();
    Compare::gsbDefaultDrivers();
    Compare::gsbSetTemplatePaths();
    Compare::ScratchRecords.ReDim(3);
    for (int i = 0; i < 3; ++i) {
      std::optional<PhotometricRecord> r = corpustest::ReadCorpusIES(kFiles[i]);
      if (!r) {
        std::fprintf(stderr, "corpus file %s is missing\n", kFiles[i]);
        std::exit(1);
      }
      Compare::ScratchRecords(i + 1) = *r;
    }
    auto* f = new frmCmp;
    f->resize(1000, 700);
    return f;
  }();
  return *form;
}

void BM_StartToShownReport(benchmark::State& state) {
  window();
  for (auto _ : state) {
    if (!Compare::gsbLoadFromScratch()) state.SkipWithError("the load failed");
  }
}
BENCHMARK(BM_StartToShownReport)->Unit(benchmark::kMillisecond);

void BM_FillReport67Rows(benchmark::State& state) {
  frmCmp& form = window();
  Compare::gsbLoadFromScratch();
  Compare::CurrentReportIndex = 2;  // "Razida Vuziva", 67 rows
  for (auto _ : state) form.gsbFillReport();
}
BENCHMARK(BM_FillReport67Rows)->Unit(benchmark::kMillisecond);

void BM_Normalize(benchmark::State& state) {
  window();
  Compare::gsbLoadFromScratch();
  double target = 5000;
  for (auto _ : state) {
    Compare::gsbNormalize(target);
    target = target == 5000 ? 8000 : 5000;
  }
}
BENCHMARK(BM_Normalize)->Unit(benchmark::kMillisecond);

}  // namespace
