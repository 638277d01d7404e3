// The saving tool's work for one record after the user names the file: the corpus's 200 KB
// roadway file (eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies) written as IES, as
// CIBSE TM14 with its read-back and as EULUMDAT with its read-back, the checks that decide whether
// the host gets the saved record. The header dialogs of TM14 and EULUMDAT are answered with OK
// (TM14's required boxes that the record leaves empty typed in first), and so is the notice of
// what those formats leave out, which both saves show first; any other box fails the benchmark.
// And "START" on that record until its Save As dialog is shown (the figure is the time to the
// dialog's first show; its folder listing fills in after).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <QApplication>
#include <QLineEdit>

#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "tests/FileDialogShown.h"
#include "tests/photocalc/CorpusRecord.h"
#include "tools/save/SaveWriters.h"
#include "tools/save/frmEULUMDAT.h"
#include "tools/save/frmSave.h"
#include "tools/save/frmTM14.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFile = "eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies";

// The record as the host hands it over, in a scratch home; every message box counted.
struct Scene {
  std::string dir;
  PhotometricRecord record;
  int boxes = 0;    // other than the notices
  int notices = 0;  // of what the format leaves out
  Scene() {
    // The TM14 and EULUMDAT writers ask for their header fields in a dialog.
    static int argc = 1;
    static char name[] = "save_bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!QApplication::instance()) new QApplication(argc, argv);
    platform::MsgBoxScript::SetScripted(true);
    dir = (fs::temp_directory_path() / "veldra-save-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::exit(1);
    setenv("VELDRA_HOME", (dir + "/home").c_str(), 1);
    platform::SettingsStore::ResetInstance();
    std::optional<PhotometricRecord> r = corpustest::ReadCorpusIES(kFile);
    if (!r) {
      std::fprintf(stderr, "corpus file %s is missing\n", kFile);
      std::exit(1);
    }
    record = *r;
    frmTM14::ShowHook = [](frmTM14& d) {
      // The boxes the record leaves empty are typed in, as the dialog requires them.
      for (QLineEdit* box : {d.txtTEST, d.txtLUMCAT, d.txtLUMINAIRE, d.txtLAMP, d.txtVA})
        if (box->text().isEmpty()) box->setText(box == d.txtVA ? QStringLiteral("60") : QStringLiteral("Roadway"));
      d.cmdOK_Click();
    };
    frmEULUMDAT::ShowHook = [](frmEULUMDAT& d) { d.cmdOK_Click(); };
    rt::SetMsgBoxHook([this](const std::string& prompt, int, const std::string& title) {
      // OK saves the file with the changes the notice tells, as the user would answer it.
      if (title == "Save Photometric File As..." && prompt.rfind("Saving ", 0) == 0) {
        ++notices;
        return static_cast<int>(rt::vbOK);
      }
      if (++boxes == 1) std::fprintf(stderr, "message box: %s\n", prompt.c_str());
      return static_cast<int>(rt::vbOK);
    });
  }
  ~Scene() {
    frmTM14::ShowHook = nullptr;
    frmEULUMDAT::ShowHook = nullptr;
    rt::SetMsgBoxHook({});
    fs::remove_all(dir);
  }
  // The record named path as the current one.
  void current(const std::string& name) {
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = record;
    VeldraMain::ScratchRecords(1).Filename = dir + "/" + name;
    Stashor::gCurrentRecord = 1;
  }
};

void saveAs(benchmark::State& state, const char* name, const std::function<bool(std::string&)>& save) {
  Scene scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene.current(name);
    state.ResumeTiming();
    std::string errorText;
    if (!save(errorText) || !errorText.empty()) {
      state.SkipWithError(("the save failed: " + errorText).c_str());
      break;
    }
  }
  if (scene.boxes) state.SkipWithError("a message box was shown");
  state.counters["notices"] = benchmark::Counter(scene.notices, benchmark::Counter::kAvgIterations);
  if (fs::exists(scene.dir + "/" + name)) state.SetLabel(std::to_string(fs::file_size(scene.dir + "/" + name) / 1024) + " KB written");
}

void BM_SaveIES(benchmark::State& state) {
  saveAs(state, "saved.ies", [](std::string&) { return SaveIES::gfnWriteIESFile(); });
}
BENCHMARK(BM_SaveIES)->Unit(benchmark::kMillisecond);

void BM_SaveTM14WithReadBack(benchmark::State& state) {
  saveAs(state, "saved.cib", [](std::string& errorText) {
    if (!SaveTM14::gfnWriteTM14File()) return false;
    SaveIES::gfnReadTM14File(Stashor::CurrentRecord(), Stashor::CurrentRecord().Filename, errorText);
    return true;
  });
}
BENCHMARK(BM_SaveTM14WithReadBack)->Unit(benchmark::kMillisecond);

void BM_SaveEULUMDATWithReadBack(benchmark::State& state) {
  saveAs(state, "saved.ldt", [](std::string& errorText) {
    if (!SaveEULUMDAT::gfnWriteEULUMDATFile()) return false;
    SaveTM14::gfnReadEULUMDATFile(Stashor::CurrentRecord(), Stashor::CurrentRecord().Filename, errorText);
    return true;
  });
}
BENCHMARK(BM_SaveEULUMDATWithReadBack)->Unit(benchmark::kMillisecond);

void BM_StartToSaveDialog(benchmark::State& state) {
  Scene scene;
  frmSave form;
  timeUntilFileDialogShown(state, [&] {
    scene.current(kFile);
    form.gfnDoStuff();
  });
}
BENCHMARK(BM_StartToSaveDialog)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
