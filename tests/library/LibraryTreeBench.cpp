// The library browser on a branch of 10,000 file rows: the tree filled from the database (the
// query, the items, the sorting) and the record loader on the branch's last row, which it finds
// by walking the open rows from the first (the window keeps a fill under half a second and a
// node's details at once, under 5 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QTreeWidget>

#include <filesystem>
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
    std::vector<libfixture::Row> rows{libfixture::Branch("B", "Big")};
    for (int f = 0; f < 100; ++f) {
      const std::string folder = "F" + std::to_string(f);
      rows.push_back(libfixture::Folder("B." + folder, "B", folder, "Big\\" + folder));
      for (int i = 0; i < kRows / 100; ++i) {
        const std::string name = "file" + std::to_string(99 - i) + ".ies";
        libfixture::Row r = libfixture::File("B." + folder, name, "Big\\" + folder + "\\" + name, "\\" + name);
        r["Description"] = "A luminaire of the benchmark";
        r["FL"] = "12.5";
        rows.push_back(r);
      }
    }
    const std::string cyx = pattern + "/big.cyx";
    libfixture::Build(cyx, rows);
    return cyx;
  }();
  return path;
}

void BM_FillTenThousandRowTree(benchmark::State& state) {
  testApp();
  PhotoDB::gsbOpenLibrary(library());
  frmPhotoDBNew form;
  form.msbLoadParentNodes();
  for (auto _ : state) {
    form.msbUpdateTreeView();
    benchmark::DoNotOptimize(form.NodeCount());
  }
  state.counters["nodes"] = form.NodeCount();
  PhotoDB::gsbCloseLibrary();
}
BENCHMARK(BM_FillTenThousandRowTree)->Unit(benchmark::kMillisecond);

void BM_LoadRecordOfTheLastRow(benchmark::State& state) {
  PhotoDB::gsbOpenLibrary(library());
  PhotoDB::NodeArrays rows;
  PhotoDB::gsbReadNodes(PhotoDB::BranchSelection("B"), rows);
  const std::string last = rows.Fullpath(rows.Count());
  for (auto _ : state) {
    PhotoDB::gsbLoadRecord(last);
    benchmark::DoNotOptimize(VeldraMain::ScratchRecords.UBound());
  }
  if (VeldraMain::ScratchRecords.UBound() != 1) state.SkipWithError("the last row was not found");
  PhotoDB::gsbCloseLibrary();
}
BENCHMARK(BM_LoadRecordOfTheLastRow)->Unit(benchmark::kMillisecond);

}  // namespace
