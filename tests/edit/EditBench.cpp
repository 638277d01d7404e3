// The editing tool on the corpus's largest web (263 x 361 angles, built here as the corpus file
// holds it): load until the window is shown, OK up to its post, and one keystroke in the
// multiplier box with the candela values rescaled (lamp-change mode 1).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QLineEdit>
#include <cmath>

#include "readers/VeldraMain.h"
#include "tests/TestApp.h"
#include "tools/edit/DataOps.h"
#include "tools/edit/EditCore.h"
#include "tools/edit/frmEdit.h"

namespace {

PhotometricRecord largeRecord() {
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
  const int h = 263, v = 361;
  r.NumHorAngles = h, r.NumVertAngles = v;
  r.HorAngles.ReDim(h), r.VertAngles.ReDim(v), r.Candela.ReDim(h, v);
  for (int i = 1; i <= h; ++i) r.HorAngles(i) = float(360.0 * (i - 1) / (h - 1));
  for (int j = 1; j <= v; ++j) r.VertAngles(j) = float(0.5 * (j - 1));
  for (int i = 1; i <= h; ++i)
    for (int j = 1; j <= v; ++j) r.Candela(i, j) = std::round(1000 * std::fabs(std::cos(r.VertAngles(j) * 0.0174533)) * 100) / 100;
  return r;
}

void setUp() {
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testApp();
  EditCore::HostWindow = 0;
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

}  // namespace
