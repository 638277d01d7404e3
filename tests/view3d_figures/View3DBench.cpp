// The 3-D view on the corpus's largest web (263 x 361 angles, class 3): compiling the lists, and one
// frame with HUD, Fixture and Maximum Candela at the design canvas size and at 1600 x 1000.
#include "platform/MsgBox.h"
#include "platform/Surface.h"
#include "tools/view/CXXX.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// A web of the corpus file's shape: horizontal angles 0 to 360 in 263 steps, vertical 0 to 180 in
// 361 steps (the file itself is laid out one group per line for the readers; the view needs only
// the grid).
PhotometricRecord largeWeb() {
  PhotometricRecord r;
  r.PhotometricType = 1;
  r.NumHorAngles = 263;
  r.NumVertAngles = 361;
  r.HorAngles.ReDim(263);
  r.VertAngles.ReDim(361);
  for (int h = 1; h <= 263; ++h) r.HorAngles(h) = 360.0f * (h - 1) / 262.0f;
  for (int v = 1; v <= 361; ++v) r.VertAngles(v) = 0.5f * (v - 1);
  r.Candela.ReDim(263, 361);
  for (int h = 1; h <= 263; ++h)
    for (int v = 1; v <= 361; ++v)
      r.Candela(h, v) = 1000 * std::fabs(std::cos(r.VertAngles(v) * M_PI / 180)) * (1 + 0.2 * std::sin(h * 0.1));
  double best = 0;
  int bh = 1, bv = 1;
  for (int h = 1; h <= 263; ++h)
    for (int v = 1; v <= 361; ++v)
      if (r.Candela(h, v) > best) best = r.Candela(h, v), bh = h, bv = v;
  r.MaxCandela = best;
  r.MaxCandelaHorIndices.ReDim(1);
  r.MaxCandelaVertIndices.ReDim(1);
  r.MaxCandelaHorIndices(1) = bh;
  r.MaxCandelaVertIndices(1) = bv;
  r.Width = 0.5f;
  r.Length = 1.2f;
  r.Height = 0.1f;
  return r;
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
    l.symmetryClass = [] { return 3; };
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

}  // namespace
