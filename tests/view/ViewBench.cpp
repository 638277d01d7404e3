// The viewer on the corpus's largest web (eu_Preliminar_Interlab_IPT_fotometria_1.ies, 263 x 361
// angles): the display preparation after START without the 3-D view (the user waits for it), and
// one 2-D paint with eight curves (it follows each keystroke in an angle box); and "START" until
// the window is shown and filled, the 3-D view's set-up and first frame included.
#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/MsgBox.h"
#include "platform/Surface.h"
#include "tests/photocalc/CorpusRecord.h"
#include "tools/view/TView.h"
#include "tools/view/frmView.h"

namespace {

PhotometricRecord largeWeb() {
  std::optional<PhotometricRecord> r = corpustest::ReadCorpusIES(corpustest::kLargestWeb);
  if (!r) {
    std::fprintf(stderr, "corpus file %s is missing\n", corpustest::kLargestWeb);
    std::exit(1);
  }
  return *r;
}

void app() {
  static int argc = 1;
  static char name[] = "view_bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!QApplication::instance()) new QApplication(argc, argv);
  platform::MsgBoxScript::SetScripted(true);
}

// Every curve of the choice tables on.
void allCurves() {
  for (int i = 0; i <= 3; ++i) {
    TView::VertPlaneChoices[i] = {platform::RGB(0, 0, 255), 30.0f * float(i), 1};
    TView::HorzConeChoices[i] = {platform::RGB(255, 0, 0), 15.0f + 20.0f * float(i), 1};
  }
}

void BM_LoadDataWithout3D(benchmark::State& state) {
  app();
  const PhotometricRecord web = largeWeb();
  TView::ScratchRecords.ReDim(1);
  TView::ScratchRecords(1) = web;
  allCurves();
  frmView form;
  for (auto _ : state) {
    form.mfnLoadData();
    benchmark::DoNotOptimize(TView::ScratchRecords(1).MaxCandela);
  }
  state.counters["cells"] = double(web.NumHorAngles) * web.NumVertAngles;
}
BENCHMARK(BM_LoadDataWithout3D)->Unit(benchmark::kMillisecond);

void BM_StartToShown(benchmark::State& state) {
  app();
  const PhotometricRecord web = largeWeb();
  TView::Run.HostCommandKey.clear();  // no host: the close sends no notice
  for (auto _ : state) {
    state.PauseTiming();
    TView::ScratchRecords.ReDim(1);
    TView::ScratchRecords(1) = web;
    state.ResumeTiming();
    auto form = std::make_unique<frmView>();
    form->lastCommand = "Start";
    form->msbCmd();
    // The 3-D view is made just after the window has been exposed.
    QElapsedTimer waited;
    waited.start();
    while (!form->view3D && waited.elapsed() < 30000) QCoreApplication::processEvents();
    if (!form->view3D) state.SkipWithError("the 3-D view was not made");
    state.PauseTiming();
    if (!form->isVisible()) state.SkipWithError("the window was not shown");
    form->close();
    form.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToShown)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Paint2DEightCurves(benchmark::State& state) {
  app();
  PhotometricRecord web = largeWeb();
  TView::gsbExpandWeb(web);
  allCurves();
  TView::PlotPolar = state.range(0) != 0;
  const CandelaPlot::PlotRequest request = TView::gfnPlotRequest(web);
  platform::ImageTarget target(QSize(367, 369));
  platform::Surface surface(target);
  std::string message;
  for (auto _ : state) {
    CandelaPlot::gsbPlotCandela(surface, web, request, message);
    benchmark::DoNotOptimize(target.Painter());
  }
  if (!message.empty()) state.SkipWithError(message.c_str());
}
BENCHMARK(BM_Paint2DEightCurves)->Arg(1)->Arg(0)->ArgName("polar")->Unit(benchmark::kMillisecond);

}  // namespace
