// The comparison tool on three corpus files: the load that START runs until the stored report is
// shown (the user waits for it), the grid's fill of the 67-row template with three files (it reruns
// 500 ms after each resize), one normalisation with its re-preparation, and one printed copy.
#include <QApplication>
#include <QListWidget>
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "platform/MsgBox.h"
#include "platform/Printer.h"
#include "platform/SettingsStore.h"
#include "tests/photocalc/CorpusRecord.h"
#include "tools/compare/Compare.h"
#include "tools/compare/frmCmp.h"
#include "tools/compare/frmPrint.h"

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

// One printed copy to a PDF file: a 100-item value table of the three files and three plot pages.
void BM_PrintCopy100ItemsThreePlots(benchmark::State& state) {
  frmCmp& form = window();
  Compare::gsbLoadFromScratch();
  Compare::ReportTemplate report{"Bench", {}};
  for (std::size_t t = 0; report.Items.size() < 100; t = (t + 1) % Compare::ReportTemplates.size())
    for (int code : Compare::ReportTemplates[t].Items)
      if (report.Items.size() < 100) report.Items.push_back(code);
  Compare::ReportTemplates.push_back(report);
  Compare::CurrentReportIndex = int(Compare::ReportTemplates.size()) - 1;
  form.lstInclude->clear();
  for (const char* entry : {"V:0,0,0", "H:30,30,30", "V:90,90,90 H:60,60,60"}) form.lstInclude->addItem(entry);
  platform::Printer& printer = platform::Printer::Current();
  const std::string pdf = std::filesystem::temp_directory_path() / "veldra-compare-bench.pdf";
  printer.SetPdfOutput(QString::fromStdString(pdf));
  frmPrint& dlg = frmPrint::Instance(&form);
  for (auto _ : state) {
    dlg.PrintCopies(1);
    if (printer.DocumentsEnded() < 1) state.SkipWithError("nothing was printed");
    printer.SetPdfOutput(QString::fromStdString(pdf));
  }
  frmPrint::Unload();
  std::filesystem::remove(pdf);
}
BENCHMARK(BM_PrintCopy100ItemsThreePlots)->Unit(benchmark::kMillisecond);

}  // namespace
