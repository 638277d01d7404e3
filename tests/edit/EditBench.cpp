// The editing tool on the corpus's largest web (263 x 361 angles, built here as the corpus file
// holds it): load until the window is shown, OK up to its post, and one keystroke in the
// multiplier box with the candela values rescaled (lamp-change mode 1). On a 361 x 181 web (about
// 0.5 MB of raw text): the Edit Raw dialog's OK until the window shows the edit, and one redraw of
// the candela plot (it runs on every cursor move).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QLineEdit>
#include <cmath>

#include "readers/VeldraMain.h"
#include "reportkit/TDBGridApp.h"
#include "tests/TestApp.h"
#include "tools/edit/DataOps.h"
#include "tools/edit/EditCore.h"
#include "tools/edit/SaveIES.h"
#include "tools/edit/dlgPreview.h"
#include "tools/edit/frmEdit.h"

namespace {

PhotometricRecord largeRecord(int h = 263, int v = 361, float vStep = 0.5f) {
  PhotometricRecord r;
  r.Filename = "/bench/eu_Preliminar_Interlab_IPT_fotometria_1.ies";
  r.Keywords.ReDim(5);
  r.Keywords(1) = "IESNA:LM-63-2002";
  r.Keywords(2) = "[TEST] bench";
  r.Keywords(3) = "[TESTLAB] lab";
  r.Keywords(4) = "[MANUFAC] maker";
  r.Keywords(5) = "[ISSUEDATE] 2024";
  r.NumLamps = 1, r.LumensPerLamp = 10000, r.Multiplier = 1, r.PhotometricType = 1, r.UnitsType = 2;
  r.BallastFactor = 1, r.InputWatts = 100, r.Width = 0.5f, r.Length = 0.5f, r.Height = 0.1f;
  r.NumHorAngles = h, r.NumVertAngles = v;
  r.HorAngles.ReDim(h), r.VertAngles.ReDim(v), r.Candela.ReDim(h, v);
  for (int i = 1; i <= h; ++i) r.HorAngles(i) = float(360.0 * (i - 1) / (h - 1));
  for (int j = 1; j <= v; ++j) r.VertAngles(j) = vStep * float(j - 1);
  for (int i = 1; i <= h; ++i)
    for (int j = 1; j <= v; ++j) r.Candela(i, j) = std::round(1000 * std::fabs(std::cos(r.VertAngles(j) * 0.0174533)) * 100) / 100;
  return r;
}

void setUp() {
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testApp();
  EditCore::Run.HostWindow = 0;
}

void BM_LoadUntilShown(benchmark::State& state) {
  setUp();
  const PhotometricRecord r = largeRecord();
  for (auto _ : state) {
    state.PauseTiming();
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = r;
    auto form = std::make_unique<frmEdit>();
    state.ResumeTiming();
    EditCore::gfnDoStuff(*form);
    QCoreApplication::processEvents();
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadUntilShown)->Unit(benchmark::kMillisecond);

void BM_OkBeforeItsPost(benchmark::State& state) {
  setUp();
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::ScratchRecords(1) = largeRecord();
  frmEdit form;
  EditCore::gfnDoStuff(form);
  for (auto _ : state) {
    const bool valid = form.gfnValidate();
    const bool saved = DataOps::gfnSaveData();
    benchmark::DoNotOptimize(valid && saved);
  }
}
BENCHMARK(BM_OkBeforeItsPost)->Unit(benchmark::kMillisecond);

void BM_MultiplierKeystrokeRescalesTheValues(benchmark::State& state) {
  setUp();
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::ScratchRecords(1) = largeRecord();
  frmEdit form;
  EditCore::gfnDoStuff(form);
  form.SSTab1->setCurrentIndex(3);
  EditCore::LampMode = 1;
  bool flip = false;
  for (auto _ : state) {
    form.txtMultiplier->setText((flip = !flip) ? QStringLiteral("2") : QStringLiteral("2.5"));
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_MultiplierKeystrokeRescalesTheValues)->Unit(benchmark::kMillisecond);

void BM_RawOkUntilShownAgain(benchmark::State& state) {
  setUp();
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::ScratchRecords(1) = largeRecord(361, 181, 1);
  frmEdit form;
  EditCore::gfnDoStuff(form);
  std::string text = SaveIES::gfnBuildIESText();
  text.replace(text.find("\r\n1 10000 "), 10, "\r\n2 10000 ");  // an edit, so that OK takes it back
  dlgPreview& d = form.Preview();
  for (auto _ : state) {
    state.PauseTiming();
    d.SetText(text);
    state.ResumeTiming();
    d.OKButton_Click();
    QCoreApplication::processEvents();
  }
  state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_RawOkUntilShownAgain)->Unit(benchmark::kMillisecond);

void BM_PlotRedraw(benchmark::State& state) {
  setUp();
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::ScratchRecords(1) = largeRecord(361, 181, 1);
  frmEdit form;
  EditCore::gfnDoStuff(form);
  form.SSTab1->setCurrentIndex(3);
  for (auto _ : state) form.paintCda();
}
// An 18 MB spreadsheet paste into a 2 x 3 candela table: counted and refused before anything is
// copied.
void BM_LargePasteIntoASmallTable(benchmark::State& state) {
  std::string row;
  for (int c = 0; c < 1000; ++c) row += (c ? "\t" : "") + std::to_string(1000 + c % 9000) + ".5";
  row += "\r\n";
  std::string text;
  while (text.size() < 18u << 20) text += row;
  for (auto _ : state) {
    std::string message;
    benchmark::DoNotOptimize(TDBGridApp::gfnTabPasteValues(text, 6, true, message));
  }
}
BENCHMARK(BM_LargePasteIntoASmallTable)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PlotRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
