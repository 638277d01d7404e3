// The comparison tool on three corpus files: the load that START runs until the stored report is
// shown (the user waits for it), the grid's fill of the 67-row template with three files (it reruns
// 500 ms after each resize), one normalisation with its re-preparation, one printed copy, and the
// 2-D redraw of both curve kinds (each picker change). The 3-D view on three synthetic 1-degree webs
// (361 x 181 angles, no symmetry): one normalisation as on the corpus files; building the display
// lists of three solids; one frame at 600 x
// 600 (the tumble tick) of the corpus files; of the 1-degree webs at 600 x 600 and 1600 x 1000, a
// still frame at a new orientation drawn at once, a frame while the mouse drags (one move of the
// left button, two pixels across), and the still frame as the view draws it, in parts (the time to
// the first picture on the canvas, the longest turn of the event loop after it, and the time to
// the whole frame); the same frames of the corpus's largest web at 1600 x 1000; the click on the
// 3-D tab after a load of the 1-degree webs.
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <stdlib.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/MsgBox.h"
#include "platform/Printer.h"
#include "platform/SettingsStore.h"
#include "tests/WebRecord.h"
#include "tests/photocalc/CorpusRecord.h"
#include "tools/compare/CXXX.h"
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

// The f-th of three 1-degree webs (361 x 181 angles, class 3) as the host sends it.
PhotometricRecord oneDegreeWeb(int f) {
  PhotometricRecord r = WebByAngle(1, AngleSteps(0, 360, 1), AngleSteps(0, 180, 1), [f](float h, float v) {
    return 1000.0 * f * (1.2 + std::sin(v * 0.0174533) * std::cos(h * 0.0174533));
  });
  r.Filename = "/webs/one-degree-" + std::to_string(f) + ".ies";
  r.Keywords.ReDim(0);
  r.NumLamps = 1;
  r.LumensPerLamp = 10000;
  return r;
}

// The same click on three 1-degree webs as loaded from the host.
void BM_NormalizeThreeOneDegreeWebs(benchmark::State& state) {
  window();
  const PhotometricRecords kept = Compare::ScratchRecords;
  for (int f = 1; f <= 3; ++f) Compare::ScratchRecords(f) = oneDegreeWeb(f);
  if (!Compare::gsbLoadFromScratch()) state.SkipWithError("the load failed");
  double target = 5000;
  for (auto _ : state) {
    Compare::gsbNormalize(target);
    target = target == 5000 ? 8000 : 5000;
  }
  Compare::ScratchRecords = kept;
}
BENCHMARK(BM_NormalizeThreeOneDegreeWebs)->Unit(benchmark::kMillisecond);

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
  const std::string pdf = std::filesystem::temp_directory_path() /
                          ("veldra-compare-bench-" + std::to_string(::getpid()) + ".pdf");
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
void BM_Redraw2D(benchmark::State& state) {
  frmCmp& form = window();
  Compare::gsbLoadFromScratch();
  form.chkVert->setChecked(true);
  form.chkHorz->setChecked(true);
  for (auto _ : state) form.gsbDraw2D();
}
BENCHMARK(BM_Redraw2D)->Unit(benchmark::kMillisecond);

// The given webs in the compared slots, and a view on the window's canvas.
std::unique_ptr<Compare::CompareView3D> viewOf(frmCmp& form, const std::vector<PhotometricRecord>& webs, int symmetry,
                                               int width, int height) {
  Compare::CompareFileCount = int(webs.size());
  Compare::CompareRecords.ReDim(6);
  for (int f = 1; f <= Compare::CompareFileCount; ++f) {
    Compare::CompareRecords(f) = webs[f - 1];
    Compare::SymmetryCodes(f) = symmetry;
    Compare::gsbFindMaxCandela(f);
  }
  form.View3D.reset();
  form.View3DReady = true;
  auto view = Compare::gfnNewCXXX(form.Canvas3D);
  view->InitGL();
  view->InitWEB();
  view->Reshape(width, height);
  return view;
}

// Three 1-degree webs of class 3.
std::unique_ptr<Compare::CompareView3D> oneDegreeView(frmCmp& form, int width, int height) {
  return viewOf(form, {oneDegreeWeb(1), oneDegreeWeb(2), oneDegreeWeb(3)}, 3, width, height);
}

// The corpus's largest web (263 x 361 angles, class 3) alone.
std::unique_ptr<Compare::CompareView3D> largestWebView(frmCmp& form, int width, int height) {
  std::optional<PhotometricRecord> r = corpustest::ReadCorpusIES(corpustest::kLargestWeb);
  if (!r) {
    std::fprintf(stderr, "corpus file %s is missing\n", corpustest::kLargestWeb);
    std::exit(1);
  }
  return viewOf(form, {*r}, 3, width, height);
}

// A still frame drawn at once, turned by 2 degrees each time, and a frame while the mouse drags.
void stillFrames(benchmark::State& state, Compare::CompareView3D& view) {
  auto& cxxx = dynamic_cast<CXXX&>(view);
  cxxx.PartedFrom = SIZE_MAX;
  // The first frame of a view also compiles the renderer's shaders.
  view.Draw();
  for (auto _ : state) {
    cxxx.OrientAngle += 2;
    view.Draw();
  }
}
// The still frame as the view draws it: the time is the request's to the whole frame on the
// canvas; first_ms the request's to the first picture, longest_ms the longest turn of the event
// loop after it, parts the turns.
void partedFrames(benchmark::State& state, Compare::CompareView3D& view) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  auto& cxxx = dynamic_cast<CXXX&>(view);
  view.Draw();
  view.FinishFrame();
  double first = 0, longest = 0, parts = 0;
  for (auto _ : state) {
    cxxx.OrientAngle += 2;
    const Clock::time_point start = Clock::now();
    view.Draw();
    first += ms(Clock::now() - start);
    while (cxxx.FramePending()) {
      const Clock::time_point turn = Clock::now();
      QCoreApplication::processEvents();
      longest = std::max(longest, ms(Clock::now() - turn));
      ++parts;
    }
    state.SetIterationTime(ms(Clock::now() - start) / 1000);
  }
  const auto n = double(state.iterations());
  state.counters["first_ms"] = first / n;
  state.counters["longest_ms"] = longest;
  state.counters["parts"] = parts / n;
}
void dragFrames(benchmark::State& state, Compare::CompareView3D& view) {
  float x = 100;
  view.MouseDown(1, 0, x, 100);
  for (auto _ : state) view.MouseMove(1, 0, x += 2, 100);
  view.MouseUp(1, 0, x, 100);
}

void BM_InitWEBThreeOneDegreeWebs(benchmark::State& state) {
  frmCmp& form = window();
  auto view = oneDegreeView(form, 200, 200);
  for (auto _ : state) view->InitWEB();
}
BENCHMARK(BM_InitWEBThreeOneDegreeWebs)->Unit(benchmark::kMillisecond);

// One frame of the three corpus files' solids with markers and reference system, as the tumble
// timer draws it.
void BM_Draw600(benchmark::State& state) {
  frmCmp& form = window();
  Compare::gsbLoadFromScratch();
  form.chkHUD->setChecked(true);
  form.chkMaxx->setChecked(true);
  Compare::CompareView3D* view = form.view3D();
  view->Reshape(600, 600);
  for (auto _ : state) view->Draw();
}
BENCHMARK(BM_Draw600)->Unit(benchmark::kMillisecond);

// Three 1-degree solids (65,341 points each) at 600 x 600 and 1600 x 1000.
void BM_DrawOneDegreeWebs(benchmark::State& state) {
  stillFrames(state, *oneDegreeView(window(), int(state.range(0)), int(state.range(1))));
}
BENCHMARK(BM_DrawOneDegreeWebs)->Args({600, 600})->Args({1600, 1000})->Unit(benchmark::kMillisecond);

void BM_PartedFrameOneDegreeWebs(benchmark::State& state) {
  partedFrames(state, *oneDegreeView(window(), int(state.range(0)), int(state.range(1))));
}
BENCHMARK(BM_PartedFrameOneDegreeWebs)->Args({600, 600})->Args({1600, 1000})->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DragFrameOneDegreeWebs(benchmark::State& state) {
  dragFrames(state, *oneDegreeView(window(), int(state.range(0)), int(state.range(1))));
}
BENCHMARK(BM_DragFrameOneDegreeWebs)->Args({600, 600})->Args({1600, 1000})->Unit(benchmark::kMillisecond);

// The corpus's largest web as the solid at 1600 x 1000.
void BM_DrawLargestWeb(benchmark::State& state) { stillFrames(state, *largestWebView(window(), 1600, 1000)); }
BENCHMARK(BM_DrawLargestWeb)->Unit(benchmark::kMillisecond);

void BM_PartedFrameLargestWeb(benchmark::State& state) { partedFrames(state, *largestWebView(window(), 1600, 1000)); }
BENCHMARK(BM_PartedFrameLargestWeb)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DragFrameLargestWeb(benchmark::State& state) { dragFrames(state, *largestWebView(window(), 1600, 1000)); }
BENCHMARK(BM_DragFrameLargestWeb)->Unit(benchmark::kMillisecond);

// The click on the 3-D tab after a load of three 1-degree webs, the report tab shown before: the
// view is built (context, figures) and its first frame drawn on the window's canvas.
void BM_ThreeDTabAfterLoad(benchmark::State& state) {
  frmCmp& form = window();
  const PhotometricRecords kept = Compare::ScratchRecords;
  for (int f = 1; f <= 3; ++f) Compare::ScratchRecords(f) = oneDegreeWeb(f);
  if (!Compare::gsbLoadFromScratch()) state.SkipWithError("the load failed");
  form.show();
  QCoreApplication::processEvents();
  // The first view of the process opens the renderer.
  form.tabCore->setCurrentIndex(2);
  for (auto _ : state) {
    state.PauseTiming();
    form.tabCore->setCurrentIndex(0);
    form.gsbRenew3D();
    state.ResumeTiming();
    form.tabCore->setCurrentIndex(2);
  }
  form.tabCore->setCurrentIndex(0);
  form.hide();
  Compare::ScratchRecords = kept;
}
BENCHMARK(BM_ThreeDTabAfterLoad)->Unit(benchmark::kMillisecond);

}  // namespace
