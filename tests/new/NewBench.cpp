// The new-file wizard's waits a user feels. From the tool bar's click to page 1: a process start,
// its store read and one window, from the start of Genesor as the host starts it until the window
// carries page 1's caption (on a real display: xvfb-run -a -s "-screen 0 1600x1200x24" new_bench).
// Page 4's Next until page 5 is shown, for 73 x 73 and 1000 x 1000 angles, on the first visit and
// on a return after the angles changed (every kept value found again). One redraw of the candela
// plot, which runs on every cursor move.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QRadioButton>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "exchange/ToolFrame.h"
#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "tests/TestApp.h"
#include "tools/new/frmSample.h"

namespace fs = std::filesystem;
namespace P = platform::Processes;

namespace {

void app() {
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testApp();
}

std::string freshHome(const char* name) {
  const fs::path home = fs::temp_directory_path() / (std::string("veldra-new-bench-") + name + "-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  setenv("VELDRA_HOME", home.c_str(), 1);
  platform::SettingsStore::ResetInstance();
  return home.string();
}

void BM_ClickToPageOne(benchmark::State& state) {
  app();
  if (!platform::Windows::HasX11()) {
    state.SkipWithError("no X11 display");
    return;
  }
  const std::string home = freshHome("start");
  const QString caption = QString::fromLatin1(modNew::PageCaptions[0]);
  int instance = 0;
  for (auto _ : state) {
    const std::string key = std::to_string(++instance);
    const std::string fields = ToolFrame::gfnToolStartFields(1, 0, key, 0, "Data Exchange");
    const auto tool = P::Start(std::string(VELDRA_BIN_DIR) + "/Genesor", {fields});
    if (!tool.ok()) {
      state.SkipWithError(tool.error.c_str());
      break;
    }
    // The host posts START as soon as the tool runs; the tool takes it from its mailbox.
    ToolFrame::gsbPostCommand(modNew::ToolName, key, "START");
    const auto t0 = std::chrono::steady_clock::now();
    bool shown = false;
    while (!(shown = platform::Windows::FindByCaption(caption) != 0) && P::IsAlive(tool.pid) &&
           std::chrono::steady_clock::now() - t0 < std::chrono::seconds(20))
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    state.PauseTiming();
    P::Terminate(tool.pid);
    for (int i = 0; i < 500 && P::IsAlive(tool.pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    state.ResumeTiming();
    if (!shown) {
      state.SkipWithError("page 1 was not shown");
      break;
    }
  }
  fs::remove_all(home);
}

// The wizard window with page 4 filled with n x n type C angles (vertical 0..180, horizontal
// 0..360, the first offset by shift degrees below the last angle's step).
struct PageFour {
  explicit PageFour(int n) : home(freshHome("pages")) {
    app();
    VeldraMain::ScratchRecords.ReDim(1);
    form = std::make_unique<frmSample>();
    form->Form_Load();
    form->tmrDataExchange.stop();
    form->gsbShowPage(3);
    form->rdoC->setChecked(true);
    setAngles(n, 0);
    form->show();  // page 5 is painted as a user sees it
    QCoreApplication::processEvents();
  }
  ~PageFour() {
    form.reset();
    fs::remove_all(home);
  }
  void setAngles(int n, float inner) {
    modNew::AngleSet v, h;
    for (int i = 1; i <= n; ++i) {
      const float step = float(i - 1) / float(n - 1);
      // The inner angles move by 'inner' of a step, the ends stay where the rules want them.
      const float shift = i == 1 || i == n ? 0.0f : inner / float(n - 1);
      v.push_back(modNew::AngleEntry::Of(180 * (step + shift)));
      h.push_back(modNew::AngleEntry::Of(360 * (step + shift)));
    }
    form->mVertAngles = v;
    form->mHorzAngles = h;
  }
  bool next() {
    form->gsbShowPage(3);
    form->cmdNext30_Click();
    form->repaint();
    QCoreApplication::processEvents();
    return form->ShownPage() == 4;
  }
  std::string home;
  std::unique_ptr<frmSample> form;
};

void BM_PageFourNextToPageFive(benchmark::State& state) {
  const int n = int(state.range(0));
  const bool again = state.range(1) != 0;
  PageFour page(n);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (again) {
      page.next();  // a first visit; then other angles, every kept cell found again
      page.setAngles(n, float(++round % 2) * 0.5f);
    } else {
      page.form->Candela = modNew::CandelaPage{};
    }
    state.ResumeTiming();
    if (!page.next()) {
      state.SkipWithError("page 5 was not shown");
      break;
    }
  }
}
BENCHMARK(BM_PageFourNextToPageFive)
    ->Args({73, 0})
    ->Args({73, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PlotRedraw(benchmark::State& state) {
  const int n = int(state.range(0));
  PageFour page(n);
  if (!page.next()) {
    state.SkipWithError("page 5 was not shown");
    return;
  }
  int column = 1;
  for (auto _ : state) {
    column = column % n + 1;
    page.form->msbFollowCell(column, n / 2, false);
  }
}
BENCHMARK(BM_PlotRedraw)->Arg(73)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK(BM_ClickToPageOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
