// The opening tool from Open to the findings of a 200 KB IES file (the corpus's roadway file
// eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies, 199 KB): the read of the file, the
// line-end check, the diagnosing reader and the findings in the manual-repair window's and the
// Repair Console's lists, until the console is prepared to show them (its answer here: Cancel).
// And "START" until its Open dialog is shown (the figure is the time to the dialog's first show;
// its folder listing fills in after).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QListWidget>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"
#include "tests/FileDialogShown.h"
#include "runtime/MessageHook.h"
#include "tools/open/dlgAutoRepair.h"
#include "tools/open/dlgChoice.h"
#include "tools/open/frmOpen.h"
#include "tools/open/modOpen.h"
#include "tools/open/modOpenWindows.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFile = "eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies";

struct Scene {
  std::string dir;
  std::unique_ptr<frmOpen> main;
  std::unique_ptr<dlgChoice> console;
  std::unique_ptr<dlgAutoRepair> autoRepair;
  int consoles = 0;
  Scene() {
    static int argc = 1;
    static char name[] = "open_bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!QApplication::instance()) new QApplication(argc, argv);
    dir = (fs::temp_directory_path() / "veldra-open-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::exit(1);
    setenv("VELDRA_HOME", (dir + "/home").c_str(), 1);
    platform::SettingsStore::ResetInstance();
    platform::MsgBoxScript::SetScripted(true);
    rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return static_cast<int>(rt::vbOK); });
    main = std::make_unique<frmOpen>();
    console = std::make_unique<dlgChoice>();
    autoRepair = std::make_unique<dlgAutoRepair>();
    modOpen::gsbAttachWindows(main.get(), console.get(), autoRepair.get());
    // The console is prepared as the tool shows it; the user then cancels.
    modOpen::gConsoleHandler = [this](int openResult, const std::string& caption) {
      console->Prepare(openResult, caption, modOpen::gbIgnoreWarnings);
      ++consoles;
      return static_cast<int>(modOpen::ChooseCancel);
    };
  }
  ~Scene() {
    modOpen::gsbAttachWindows(nullptr, nullptr, nullptr);
    rt::SetMsgBoxHook({});
    fs::remove_all(dir);
  }
  // The corpus file in the scratch folder (the tool may write a repaired copy beside it).
  std::string copy() {
    const std::string path = dir + "/" + kFile;
    std::error_code ec;
    fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + kFile, path, ec);
    if (ec) {
      std::fprintf(stderr, "corpus file %s is missing\n", kFile);
      std::exit(1);
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    return path;
  }
};

void BM_OpenToFindings(benchmark::State& state) {
  Scene scene;
  const std::string source = scene.copy();
  for (auto _ : state) {
    PhotometricRecord r;
    std::string path = source;
    modOpen::gfnOpenFile(r, path);
  }
  state.SetLabel(std::to_string(fs::file_size(source) / 1024) + " KB, " + std::to_string(modOpen::gFindings.size()) +
                 " findings, console shown " + std::to_string(scene.consoles) + " times");
}

BENCHMARK(BM_OpenToFindings)->Unit(benchmark::kMillisecond);

void BM_StartToOpenDialog(benchmark::State& state) {
  Scene scene;
  scene.copy();
  // The dialog opens on the folder of the last opened files, here the one with the corpus file.
  platform::SaveSetting("VeldraDesk", "Unfurlor", "OpenInitDir", scene.dir);
  timeUntilFileDialogShown(state, [&] {
    PhotometricRecords records(25);
    int opened = 0;
    modOpen::gsbShowOpenDialog(scene.main->dlgCommon, 0, records, opened);
  });
}
BENCHMARK(BM_StartToOpenDialog)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
