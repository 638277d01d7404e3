// The library browser on a branch of 10,000 file rows (cyxbuild's generated records of corpus
// files, with their calculated columns): the tree filled from the database (the query, the items,
// the sorting) and the record loader on the branch's last row, which it finds by walking the open
// rows from the first (the window keeps a fill under half a second and a node's details at once,
// under 5 ms); and the browser's start on that library installed in slot 1 until its window is
// shown and filled (the libraries read, the branch list and the first tree, the preview's options).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "LibraryFixture.h"
#include "TestApp.h"
#include "platform/SettingsStore.h"
#include "readers/VeldraMain.h"
#include "tools/library/PhotoDB.h"
#include "tools/library/frmPhotoDBNew.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 10000;

const std::string& library() {
  static const std::string path = [] {
    std::string pattern = (fs::temp_directory_path() / "veldra-librarytree-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::string();
    ::setenv("VELDRA_HOME", pattern.c_str(), 1);
    fs::create_directories(pattern + "/files/Corpus");
    for (const char* f : {"pv_metric_units.ies", "pv_round_opening.ies", "pv_point_opening.ies"})
      fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + f, pattern + "/files/Corpus/" + f);
    const std::string cyx = pattern + "/big.cyx";
    const std::string failed = libfixture::CyxBuild(pattern + "/files", cyx, {"--calc", "--records", std::to_string(kRows)});
    if (!failed.empty()) return std::string();
    return cyx;
  }();
  return path;
}

void BM_FillTenThousandRowTree(benchmark::State& state) {
  testApp();
  if (library().empty()) {
    state.SkipWithError("cyxbuild failed");
    return;
  }
  PhotoDB::gsbOpenLibrary(library());
  frmPhotoDBNew form;
  form.msbLoadParentNodes();
  // The branch of generated records: its key comes last among the branch keys.
  rt::Array1<std::string> keys;
  PhotoDB::gsbReadBranchKeys(keys);
  form.cbxParentNodes->setCurrentIndex(form.cbxParentNodes->findText(QString::fromStdString(keys(keys.Count()))));
  for (auto _ : state) {
    form.msbUpdateTreeView();
    benchmark::DoNotOptimize(form.NodeCount());
  }
  state.counters["nodes"] = form.NodeCount();
  PhotoDB::gsbCloseLibrary();
}
BENCHMARK(BM_FillTenThousandRowTree)->Unit(benchmark::kMillisecond);

void BM_LoadRecordOfTheLastRow(benchmark::State& state) {
  if (library().empty()) {
    state.SkipWithError("cyxbuild failed");
    return;
  }
  PhotoDB::gsbOpenLibrary(library());
  rt::Array1<std::string> keys;
  PhotoDB::gsbReadBranchKeys(keys);
  PhotoDB::NodeArrays rows;
  PhotoDB::gsbReadNodes(PhotoDB::BranchSelection(keys(keys.Count())), rows);
  const std::string last = rows.Fullpath(rows.Count());
  for (auto _ : state) {
    PhotoDB::gsbLoadRecord(last);
    benchmark::DoNotOptimize(VeldraMain::ScratchRecords.UBound());
  }
  if (VeldraMain::ScratchRecords.UBound() != 1) state.SkipWithError("the last row was not found");
  PhotoDB::gsbCloseLibrary();
}
BENCHMARK(BM_LoadRecordOfTheLastRow)->Unit(benchmark::kMillisecond);

// The tool's start as its Main runs it once the host's fields are taken; "START" itself only shows
// the window that this already showed.
void BM_StartToShown(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testApp();
  if (library().empty()) {
    state.SkipWithError("cyxbuild failed");
    return;
  }
  const fs::path master(library());
  fs::copy_file(master, master.parent_path() / "big-{1}.cyx", fs::copy_options::overwrite_existing);
  platform::SettingsStore::ResetInstance();
  Catalyx::LibraryAppName = Catalyx::FileSystemAppName;
  platform::SaveSetting(Catalyx::LibraryAppName, "Catalyx", "CatalyxName1", "big-{1}.cyx");
  platform::SaveSetting(Catalyx::LibraryAppName, "Catalyx", "CatalyxLocation1", master.parent_path().string() + "/");
  platform::SaveSetting(Catalyx::LibraryAppName, "Catalyx", "CatalyxMaster1", "big.cyx");
  Catalyx::HostCommandKey.clear();  // no host: the close sends no notice
  Catalyx::InstanceKey = "7";
  for (auto _ : state) {
    auto form = std::make_unique<frmPhotoDBNew>();
    form->Form_Load();
    form->msbLoadCatalyx();
    QCoreApplication::processEvents();
    state.PauseTiming();
    if (!form->isVisible() || form->NodeCount() == 0) state.SkipWithError("the window was not filled");
    state.counters["nodes"] = form->NodeCount();
    form->hide();
    form.reset();
    PhotoDB::gsbCloseLibrary();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToShown)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
