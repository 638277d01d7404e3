// The template tool's refresh at its largest: 50 luminaires of a corpus roadway file on the 15-inch
// template in high resolution at 20 ft to the inch and 20 ft mounting height (151 x 151 points),
// placed symbols and the isolines included; the same Refresh as the user waits for it in the window
// (offscreen): the click on Replot until the template box has painted again; START to the first
// drawn template in the window, settings, arrangement list, symbol and load included; and the
// mounting-height search's 40 trial heights of 10 luminaires.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/LargeBlocks.h"
#include "platform/SettingsStore.h"
#include "readers/VeldraMain.h"
#include "reportkit/ReportSupport.h"
#include "tools/template/TemplateArrangements.h"
#include "tools/template/TemplateCalc.h"
#include "tools/template/TemplateOptimize.h"
#include "tools/template/TemplateSettings.h"
#include "tools/template/TemplateSymbols.h"
#include "tools/template/frmTemplate.h"
#include "tests/UserInput.h"

using namespace TemplateMod;

namespace {

const char* kFile = "/ies/eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies";

PhotometricRecord corpusRecord() {
  std::string path = std::string(VELDRA_CORPUS) + kFile, message;
  ReadPhotometricFile(path, message);
  return VeldraMain::ScratchRecords(1);
}

// A home of the benchmark's own; and the allocator keeping the large blocks it frees, as the tool's
// window has it do.
void privateHome() {
  platform::KeepLargeBlocks();
  static std::string home;
  if (!home.empty()) return;
  home = (std::filesystem::temp_directory_path() / ("veldra-template-bench-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(home);
  setenv("VELDRA_HOME", home.c_str(), 1);
  platform::SettingsStore::ResetInstance();
}

// The largest template: the 15-inch square in high resolution at 20 ft to the inch.
void largestTemplateSettings() {
  TemplateSettings.PlotSize = 2;
  TemplateSettings.GridRes = 1;
  TemplateSettings.Scale = 20;
}

// 50 luminaires in five rows of ten at 20 ft mounting height, each turned its own way.
rt::Array1<LuminaireLocation> fiftyLuminaires() {
  rt::Array1<LuminaireLocation> list(50);
  for (int i = 1; i <= 50; ++i)
    list(i) = LuminaireLocation{double((i - 1) % 10) * 25 - 112.5, double((i - 1) / 10) * 50 - 100, 20,
                                float(i * 7 % 360), 0, 0, 0, 0};
  return list;
}

void offscreenApplication() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "template_bench";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

void BM_RefreshOf50Luminaires(benchmark::State& state) {
  privateHome();
  TemplateSettings = TemplateSettingsValues{};
  gsbDefaultSettings(true, true, true);
  largestTemplateSettings();
  PhotometricRecord r = corpusRecord();
  LuminaireList = fiftyLuminaires();
  SymbolOutline.ReDim(3);
  for (int k = 1; k <= 3; ++k) SymbolOutline(k) = SymbolLine{0, 0, 0, float(k), 0.5f, 0, 0, k};
  const TemplateGrid grid = gfnTemplateGrid(0, 20, 2, 1, 20);
  for (auto _ : state) {
    gsbPlaceSymbols(true);
    gsbCalcTemplate(r);
    benchmark::DoNotOptimize(IsolineSegments.Count());
  }
  state.counters["points"] = double((2 * grid.Steps + 1) * (2 * grid.Steps + 1));
  state.counters["segments"] = IsolineSegments.Count();
}
BENCHMARK(BM_RefreshOf50Luminaires)->Unit(benchmark::kMillisecond);

// The mounting-height search's work at its budget: 40 trial heights of 10 luminaires, each trial
// 41 x 41 points per luminaire, traced and measured (the user waits for it under the hourglass).
void BM_OptimiserFortyTrialHeights(benchmark::State& state) {
  privateHome();
  TemplateSettings = TemplateSettingsValues{};
  gsbDefaultSettings(true, true, true);
  PhotometricRecord r = corpusRecord();
  LuminaireList.ReDim(10);
  for (int i = 1; i <= 10; ++i)
    LuminaireList(i) = LuminaireLocation{double((i - 1) % 5) * 40 - 80, double((i - 1) / 5) * 60 - 30, 30,
                                         float((i - 1) / 5 * 180), 0, 0, 0, 0};
  float largest = 0;
  for (auto _ : state) {
    IsolineMeasure measure(r, 0.5f);
    for (int k = 0; k < 40; ++k) largest = std::max(largest, measure(10.0 + k));
    benchmark::DoNotOptimize(largest);
  }
  state.counters["largest"] = largest;
}
BENCHMARK(BM_OptimiserFortyTrialHeights)->Unit(benchmark::kMillisecond);

// Counts the paints of a widget, and ends the event loop that waits for the next one.
class PaintCount : public QObject {
 public:
  int paints = 0;
  QEventLoop* waiting = nullptr;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      if (waiting) waiting->quit();
    }
    return false;
  }
};

// The window on show with the largest template of the 50 luminaires in its grid; each round is a
// click on Replot and the events handled until the template box has painted the new template.
void BM_ReplotOf50LuminairesUntilPainted(benchmark::State& state) {
  privateHome();
  offscreenApplication();
  ReportSupport::WorkingRecords.ReDim(1);
  ReportSupport::WorkingRecords(1) = corpusRecord();
  frmTemplate form;
  form.InitTool();
  ArrangementsFolder = std::string(VELDRA_RESOURCES) + "/Arrangements/";
  SymbolsFolder = std::string(VELDRA_RESOURCES) + "/Symbols";
  form.msbInitTemplate();
  largestTemplateSettings();
  form.LoadReport();
  // The grid's rows, as typed in, are what each refresh takes its luminaires from.
  ArrangementLocations = fiftyLuminaires();
  form.msbArrToGrid();
  if (!userinput::showActive(form)) return state.SkipWithError("the window did not show");
  // The boxes the load filled start the automatic update: it runs before the first round.
  QTest::qWaitFor([&] { return !form.tmrAutoUpdate.isActive(); }, 30000);
  QCoreApplication::processEvents();
  if (LuminaireList.Count() != 50) return state.SkipWithError("the grid does not hold the 50 luminaires");
  PaintCount painted;
  form.picIsoCD->installEventFilter(&painted);
  for (auto _ : state) {
    const int refreshes = form.Refreshes, paints = painted.paints;
    userinput::clickAt(form.cmdReplot);
    if (painted.paints == paints) {
      // Events are handled until the box's paint; the timer ends only a wait that a hang keeps.
      QEventLoop loop;
      painted.waiting = &loop;
      QTimer::singleShot(30000, &loop, &QEventLoop::quit);
      loop.exec();
      painted.waiting = nullptr;
    }
    if (form.Refreshes != refreshes + 1 || painted.paints == paints)
      return state.SkipWithError("Replot did not redraw the template");
  }
  state.counters["segments"] = IsolineSegments.Count();
  state.counters["labels"] = IsolineLabels.Count();
}
BENCHMARK(BM_ReplotOf50LuminairesUntilPainted)->Unit(benchmark::kMillisecond);

void BM_StartToFirstTemplate(benchmark::State& state) {
  privateHome();
  offscreenApplication();
  const PhotometricRecord r = corpusRecord();
  for (auto _ : state) {
    ReportSupport::WorkingRecords.ReDim(1);
    ReportSupport::WorkingRecords(1) = r;
    frmTemplate form;
    form.InitTool();
    ArrangementsFolder = std::string(VELDRA_RESOURCES) + "/Arrangements/";
    SymbolsFolder = std::string(VELDRA_RESOURCES) + "/Symbols";
    form.msbInitTemplate();
    form.LoadReport();
    benchmark::DoNotOptimize(IsolineSegments.Count());
  }
}
BENCHMARK(BM_StartToFirstTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
