// What a user who clicks the interior tool waits for: from "Start" to the filled report (the
// file's read, the lamp-lumen total, the interior calculation and every tab) for each corpus file
// that reads, the slowest file's time given as a counter; and one redraw of the polar plot of the
// corpus interior file, which every keystroke in an angle box costs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "readers/VeldraMain.h"
#include "tests/CorpusCopies.h"
#include "reportkit/ReportSupport.h"
#include "tools/interior/IndoorReportMod.h"
#include "tools/interior/IndoorReportSettings.h"
#include "tools/interior/frmIndoorReport.h"

namespace {

void prepare() {
  static QTemporaryDir* home = nullptr;
  if (home) return;
  home = new QTemporaryDir;
  setenv("VELDRA_HOME", home->path().toLocal8Bit().constData(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "interior_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  IndoorReportMod::gsbDefaultSettings();
}

// The file read as the host reads it, its report loaded; false when the file does not read.
bool startToReport(frmIndoorReport& form, const std::string& file) {
  std::string path = file, message;
  ReadPhotometricFile(path, message);
  if (!message.empty() || VeldraMain::ScratchRecords.Count() < 1) return false;
  ReportSupport::WorkingRecords.ReDim(1);
  ReportSupport::WorkingRecords(1) = VeldraMain::ScratchRecords(1);
  form.LoadReport();
  return true;
}

void BM_StartToReport_EveryCorpusFile(benchmark::State& state) {
  prepare();
  frmIndoorReport form;
  const std::vector<std::string> files = CorpusCopies();
  double slowest = 0;
  int reports = 0;
  for (auto _ : state) {
    reports = 0;
    for (const std::string& file : files) {
      const auto start = std::chrono::steady_clock::now();
      if (!startToReport(form, file)) continue;
      ++reports;
      slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  state.counters["files"] = double(files.size());
  state.counters["reports"] = double(reports);
  state.counters["slowest_file_ms"] = slowest;
}

void BM_Redraw_PolarCurves(benchmark::State& state) {
  prepare();
  frmIndoorReport form;
  startToReport(form, std::string(VELDRA_CORPUS) + "/ies/eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies");
  for (auto _ : state) form.msbRedrawPolar();
}

BENCHMARK(BM_StartToReport_EveryCorpusFile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Redraw_PolarCurves)->Unit(benchmark::kMillisecond);

}  // namespace
