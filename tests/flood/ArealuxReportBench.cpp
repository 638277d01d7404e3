// What a user who clicks the floodlight tool waits for: from "Start" to the filled report (the
// file's read, the floodlight calculation with its conversion, classification, lumen grid and
// isocandela tracing, and every tab) for each corpus file that reads, the slowest file's time given
// as a counter; and one Replot of the corpus file's isocandela chart, which should feel immediate.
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
#include "runtime/MessageHook.h"
#include "tools/flood/FloodReportMod.h"
#include "tools/flood/FloodReportSettings.h"
#include "tools/flood/frmFloodReport.h"

namespace {

void prepare() {
  static QTemporaryDir* home = nullptr;
  if (home) return;
  home = new QTemporaryDir;
  setenv("VELDRA_HOME", home->path().toLocal8Bit().constData(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "flood_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  // The indirect-distribution warning of an uplight is answered at once.
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return int(rt::vbOK); });
  FloodReportMod::gsbDefaultSettings();
}

bool startToReport(frmFloodReport& form, const std::string& file) {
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
  frmFloodReport form;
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

void BM_Replot_Isocandela(benchmark::State& state) {
  prepare();
  frmFloodReport form;
  startToReport(form, std::string(VELDRA_CORPUS) + "/ies/eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies");
  for (auto _ : state) form.cmdReplot_Click();
}

BENCHMARK(BM_StartToReport_EveryCorpusFile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Replot_Isocandela)->Unit(benchmark::kMillisecond);

}  // namespace
