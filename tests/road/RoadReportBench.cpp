// The report a user waits for after clicking the tool: the whole report load (lumens completion,
// roadway calculation with the isolines, Summary tab and the tab visibility) for the corpus roadway
// file and for a web as large as the corpus's largest (361 horizontal by 263 vertical angles, built
// directly, as that file does not read as shipped); the rebuild after the settings dialog's Ok on
// that web (the dialog made, answered by an action script's Ok, and the report rebuilt); and the redraw of the polar, iso and LCS plots on
// their tabs for the corpus roadway file, which every keystroke in an angle or value box costs; and
// the whole printed report to PDF of that file (55 pages) and of the corpus's largest web (361 x
// 263 angles, laid out one group per line; 170 pages).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/MsgBox.h"
#include "platform/ScriptedActions.h"
#include "platform/Printer.h"
#include "readers/VeldraMain.h"
#include "tests/photocalc/CorpusRecord.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/ReportSupport.h"
#include "tools/road/RoadReportMod.h"
#include "tools/road/RoadReportSettings.h"
#include "tools/road/frmRoadPrintDetails.h"
#include "tools/road/frmRoadReport.h"

namespace {

void prepare() {
  static QTemporaryDir* home = nullptr;
  if (home) return;
  home = new QTemporaryDir;
  setenv("VELDRA_HOME", home->path().toLocal8Bit().constData(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "road_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  LCSRating::gsbReadLCSRating(RoadReportMod::gLCSTable, std::string(VELDRA_RESOURCES) + "/LCSRating.txt");
  RoadReportMod::gsbDefaultSettings();
}

PhotometricRecord corpusRecord() {
  std::string path = std::string(VELDRA_CORPUS) + "/ies/eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies",
              message;
  ReadPhotometricFile(path, message);
  return VeldraMain::ScratchRecords(1);
}

PhotometricRecord largeRecord() {
  PhotometricRecord r;
  r.Filename = "/large.ies";
  r.Keywords.ReDim(0);
  r.NumLamps = 1;
  r.LumensPerLamp = 20000;
  r.Multiplier = 1;
  r.PhotometricType = 1;
  r.UnitsType = 2;
  r.BallastFactor = 1;
  r.InputWatts = 150;
  r.NumHorAngles = 361;
  r.NumVertAngles = 263;
  r.HorAngles.ReDim(361);
  r.VertAngles.ReDim(263);
  r.Candela.ReDim(361, 263);
  for (int i = 1; i <= 361; ++i) r.HorAngles(i) = float(i - 1);
  for (int j = 1; j <= 263; ++j) r.VertAngles(j) = float((j - 1) * 180.0 / 262);
  for (int i = 1; i <= 361; ++i)
    for (int j = 1; j <= 263; ++j) {
      const double v = r.VertAngles(j) * 3.14159265 / 180, h = r.HorAngles(i) * 3.14159265 / 180;
      r.Candela(i, j) = v < 1.45 ? 3000 * std::pow(std::cos(v), 0.5) * (1.2 + std::sin(h)) : 5;
    }
  return r;
}

void loadReport(benchmark::State& state, const PhotometricRecord& record) {
  prepare();
  frmRoadReport form;
  for (auto _ : state) {
    ReportSupport::WorkingRecords.ReDim(1);
    ReportSupport::WorkingRecords(1) = record;
    form.LoadReport();
  }
  state.counters["iso_segments"] = double(RoadReportMod::gIsoSegments.Count());
}

void BM_ReportLoad_CorpusRoadway(benchmark::State& state) { loadReport(state, corpusRecord()); }
void BM_ReportLoad_Web361x263(benchmark::State& state) {
  static const PhotometricRecord r = largeRecord();
  loadReport(state, r);
}

// Settings..., Ok in the dialog, and the report rebuilt with the settings taken; a fixed number of
// times, each answered by a line of the script (which is rewritten as each line is taken).
constexpr int kSettingsOks = 20;
void BM_SettingsOk_Web361x263(benchmark::State& state) {
  prepare();
  static const PhotometricRecord r = largeRecord();
  frmRoadReport form;
  ReportSupport::WorkingRecords.ReDim(1);
  ReportSupport::WorkingRecords(1) = r;
  form.LoadReport();
  QTemporaryDir dir;
  const std::string script = dir.filePath("actions.txt").toStdString();
  {
    std::ofstream out(script);
    for (int i = 0; i < kSettingsOks + 1; ++i) out << "[frmRoadReportSettings] cmdOk\n";
  }
  setenv(platform::ActionScriptVar, script.c_str(), 1);
  for (auto _ : state) {
    form.cmdSettings_Click();
    if (ReportSupport::gDialogCancelled == -1) state.SkipWithError("the dialog was not answered");
  }
  unsetenv(platform::ActionScriptVar);
}

// The report window with the report of a record loaded (the corpus roadway file's unless named).
std::unique_ptr<frmRoadReport> corpusReport(const PhotometricRecord* shown = nullptr) {
  prepare();
  static const PhotometricRecord roadway = corpusRecord();
  const PhotometricRecord& record = shown ? *shown : roadway;
  auto form = std::make_unique<frmRoadReport>();
  ReportSupport::WorkingRecords.ReDim(1);
  ReportSupport::WorkingRecords(1) = record;
  form->LoadReport();
  return form;
}

// One redraw of a tab's plot on its picture box, after the report of the corpus file is loaded.
void redraw(benchmark::State& state, const std::function<void(frmRoadReport&)>& draw) {
  const auto form = corpusReport();
  for (auto _ : state) draw(*form);
}

void BM_Redraw_PolarCurves(benchmark::State& state) {
  redraw(state, [](frmRoadReport& form) { form.msbRedrawPolar(); });
}
void BM_Redraw_IsoPlot(benchmark::State& state) {
  redraw(state, [](frmRoadReport& form) { frmRoadReport::Plots.DrawIsoPlot(form.picIsoCD); });
}
void BM_Redraw_LCSGraph(benchmark::State& state) {
  redraw(state, [](frmRoadReport& form) { form.msbRedrawLCS(); });
}

// The whole printed report to PDF, every section ticked, one copy: what the user waits for on the
// hourglass after "Ok".
void printReport(benchmark::State& state, const PhotometricRecord* record) {
  const auto form = corpusReport(record);
  QTemporaryDir out;
  platform::Printer::Current().SetPdfOutput(out.filePath("report.pdf"));
  platform::MsgBoxScript::SetScripted(true);  // a print error is logged, not waited on
  for (auto _ : state) {
    frmRoadPrintDetails dlg(form->LEAD2, form->LEAD1);
    for (QCheckBox* b : {dlg.chkSummary, dlg.chkCandela, dlg.chkCUGraph, dlg.chkPolarCurves, dlg.chkIsolines, dlg.chkLCS})
      b->setChecked(b->isEnabled());
    dlg.cmdOk_Click();
  }
  state.counters["pages"] = double(ReportPages::gPageNumber - 1);
  if (!platform::MsgBoxScript::Log().empty()) state.SkipWithError("the print run failed");
  platform::MsgBoxScript::Reset();
}

void BM_PrintReport_CorpusRoadway(benchmark::State& state) { printReport(state, nullptr); }
void BM_PrintReport_LargestWeb(benchmark::State& state) {
  static const std::optional<PhotometricRecord> r = corpustest::ReadCorpusIES(corpustest::kLargestWeb);
  if (!r) return state.SkipWithError("the corpus's largest web is missing");
  printReport(state, &*r);
}

BENCHMARK(BM_ReportLoad_CorpusRoadway)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintReport_CorpusRoadway)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrintReport_LargestWeb)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Redraw_PolarCurves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw_IsoPlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw_LCSGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportLoad_Web361x263)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsOk_Web361x263)->Unit(benchmark::kMillisecond)->Iterations(kSettingsOks);

}  // namespace
