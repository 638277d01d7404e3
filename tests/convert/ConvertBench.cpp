// Refresh on the corpus's largest web (263 x 361 angles, laid out one group per line) working on
// the original, onto the default Type C sets (145 x 73) with a tilt of 30 degrees: from the press
// until the converted record and its command are in the host's mailbox, which a host in this
// process takes at once. And the window's load, fetch and "Start" on that web until it is shown and filled.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <memory>

#include "exchange/ToolFrame.h"
#include "platform/SettingsStore.h"
#include "readers/VeldraMain.h"
#include "reportkit/ReportSupport.h"
#include "runtime/MessageHook.h"
#include "tests/TestApp.h"
#include "tests/photocalc/CorpusRecord.h"
#include "tools/convert/frmConvert.h"

namespace {

// The application, a private store, the tool's start fields and message boxes answered with OK;
// the corpus's largest web, or none (the state carries the error).
std::optional<PhotometricRecord> prepare(benchmark::State& state, std::string& home) {
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testApp();
  home = (std::filesystem::temp_directory_path() / "veldra-convert-bench-XXXXXX").string();
  if (!mkdtemp(home.data())) {
    state.SkipWithError("no scratch folder");
    return std::nullopt;
  }
  setenv("VELDRA_HOME", home.c_str(), 1);
  platform::SettingsStore::ResetInstance();
  std::optional<PhotometricRecord> web = corpustest::ReadCorpusIES(corpustest::kLargestWeb);
  if (!web) {
    state.SkipWithError("the corpus's largest web is missing");
    return std::nullopt;
  }
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return int(rt::vbOK); });
  ReportFrame::Tool = {ConvertMod::ToolName, ConvertMod::ProductName, "CloseRemove,", ConvertMod::HelpTopic, ""};
  ReportFrame::gfnTakeStartArgs("4711,0,VeldraZV,7,3,Data Exchange");
  ToolFrame::FilesToRead = 1;
  return web;
}

void BM_RefreshLargestWebWithTilt(benchmark::State& state) {
  std::string home;
  const std::optional<PhotometricRecord> web = prepare(state, home);
  if (!web) return;
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::ScratchRecords(1) = *web;
  ToolFrame::gfnWriteRecords(1, 1, 1);

  // The host: takes every post as soon as events flow.
  int taken = 0;
  QTimer host;
  host.setInterval(0);
  QObject::connect(&host, &QTimer::timeout, [&] {
    if (!ToolFrame::gfnTakeCommand("VeldraZV", "").empty()) ++taken;
  });
  host.start();

  frmConvert form;
  form.Form_Load();
  form.msbGetData();
  ReportFrame::gCurrentCommand = "Start";
  form.msbCmd();
  QCoreApplication::processEvents();
  form.optWorkOnOriginal->setChecked(true);
  form.chkConvert->setChecked(true);
  form.chkApply->setChecked(true);
  form.txtTiltAdder->setText(QStringLiteral("30"));
  for (auto _ : state) {
    const int before = taken;
    form.cmdRefresh_Click();
    if (taken != before + 2) state.SkipWithError("the refresh did not post its two commands");
  }
  host.stop();
  platform::SettingsStore::ResetInstance();
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_RefreshLargestWebWithTilt)->Unit(benchmark::kMillisecond)->Iterations(5);

// The window's load and its fetch of the record from the host's store, then "Start".
void BM_StartToShown(benchmark::State& state) {
  std::string home;
  const std::optional<PhotometricRecord> web = prepare(state, home);
  if (!web) return;
  for (auto _ : state) {
    state.PauseTiming();
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = *web;
    ToolFrame::gfnWriteRecords(1, 1, 1);
    state.ResumeTiming();
    auto form = std::make_unique<frmConvert>();
    form->Form_Load();
    form->msbGetData();
    ReportFrame::gCurrentCommand = "Start";
    form->msbCmd();
    QCoreApplication::processEvents();
    state.PauseTiming();
    if (!form->isVisible()) state.SkipWithError("the window was not shown");
    form->hide();
    form.reset();
    while (!ToolFrame::gfnTakeCommand("VeldraZV", "").empty()) {
    }
    state.ResumeTiming();
  }
  platform::SettingsStore::ResetInstance();
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartToShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
