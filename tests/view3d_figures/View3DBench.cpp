// The 3-D view on the corpus's largest web (eu_Preliminar_Interlab_IPT_fotometria_1.ies, 263 x 361
// angles, class 3): compiling the lists, and one frame with HUD, Fixture and Maximum Candela at the
// design canvas size (365 x 389) and at 1600 x 1000: a still frame at a new orientation, and a
// frame while the mouse drags (one move of the left button, two pixels across).
#include "platform/MsgBox.h"
#include "platform/Surface.h"
#include "tests/photocalc/CorpusRecord.h"
#include "tools/view/CXXX.h"
#include "tools/view/TView.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The corpus's largest web as the viewer shows it: read, then prepared for display (maximum and
// symmetry class).
PhotometricRecord largeWeb() {
  std::optional<PhotometricRecord> r = corpustest::ReadCorpusIES(corpustest::kLargestWeb);
  if (!r) {
    std::fprintf(stderr, "corpus file %s is missing\n", corpustest::kLargestWeb);
    std::exit(1);
  }
  TView::gsbExpandWeb(*r);
  return *r;
}

// The application exists before any widget of the scene.
struct AppFirst {
  AppFirst() {
    static int argc = 1;
    static char name[] = "view3d_bench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

struct Scene : AppFirst {
  PhotometricRecord record = largeWeb();
  platform::PictureBox canvas;
  QCheckBox hud, fixture, maxx;
  QLineEdit orient, tilt, roll, spin;
  std::unique_ptr<CXXX> view;
  Scene(int width, int height) {
    platform::MsgBoxScript::SetScripted(true);
    canvas.resize(width, height);
    for (QCheckBox* b : {&hud, &fixture, &maxx}) b->setChecked(true);
    CXXX::Links l;
    l.Canvas3D = &canvas;
    l.chkHUD = &hud;
    l.chkFixture = &fixture;
    l.chkMaxx = &maxx;
    l.txtOrient = &orient;
    l.txtTilt = &tilt;
    l.txtRoll = &roll;
    l.txtSpin = &spin;
    l.record = [this] { return &record; };
    l.symmetryClass = [] { return TView::WebSymmetryClass; };
    l.dataLoaded = [] { return true; };
    l.backColor = [] { return 0L; };
    view = std::make_unique<CXXX>(l);
    view->InitGL();
    view->InitWEB();
    view->Reshape(width, height);
  }
};

void BM_InitWEB(benchmark::State& state) {
  Scene scene(365, 389);
  for (auto _ : state) scene.view->InitWEB();
  state.SetLabel(std::to_string(scene.record.NumHorAngles) + " x " + std::to_string(scene.record.NumVertAngles) +
                 ", class " + std::to_string(TView::WebSymmetryClass));
}
BENCHMARK(BM_InitWEB)->Unit(benchmark::kMillisecond);

void BM_Draw(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  float angle = 0;
  for (auto _ : state) {
    scene.view->OrientAngle = angle += 2;
    scene.view->Draw();
  }
}
BENCHMARK(BM_Draw)->Args({365, 389})->Args({1600, 1000})->Unit(benchmark::kMillisecond);

void BM_DragFrame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  float x = 100;
  scene.view->MouseDown(1, 0, x, 100);
  for (auto _ : state) scene.view->MouseMove(1, 0, x += 2, 100);
  scene.view->MouseUp(1, 0, x, 100);
}
BENCHMARK(BM_DragFrame)->Args({365, 389})->Args({1600, 1000})->Unit(benchmark::kMillisecond);

}  // namespace
