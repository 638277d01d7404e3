// Reading speed of the IES reader on the corpus's largest file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "readers/VeldraMain.h"
#include "tests/readers/WholeGridLayout.h"

namespace fs = std::filesystem;

static void BM_ReadLargestIES(benchmark::State& state) {
  fs::path largest;
  std::uintmax_t size = 0;
  // The comma keeps size and path in step under one condition. A file of zero bytes is not chosen,
  // and on equal sizes the first one found stays.
  for (const auto& e : fs::directory_iterator(fs::path(VELDRA_CORPUS) / "ies"))
    if (e.is_regular_file() && e.file_size() > size) size = e.file_size(), largest = e.path();
  if (largest.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  // The process id keeps runs at the same time apart, and the reader works on a copy outside the
  // corpus.
  const fs::path dir = fs::temp_directory_path() / ("veldra-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string copy = (dir / largest.filename()).string();
  fs::copy_file(largest, copy, fs::copy_options::overwrite_existing);
  std::string message;
  for (auto _ : state) {
    // Each pass starts from the same path, whatever the reader leaves in the string; building it
    // is part of the measured time.
    std::string path = copy;
    VeldraMain::gsbReadIESFile(path, message, 0);
    // Using a value of the record keeps the compiler from dropping the read as unused.
    benchmark::DoNotOptimize(VeldraMain::ScratchRecords(1).MaxCandela);
  }
  // Findings are shown because a file not read cleanly may have been parsed only in part.
  if (!message.empty()) state.SetLabel("findings: " + message.substr(0, 60));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
  fs::remove_all(dir);
}
BENCHMARK(BM_ReadLargestIES)->Unit(benchmark::kMillisecond);

// The same file's values laid out so that every group ends its line, which the reader takes in
// full: the whole candela grid is parsed.
static void BM_ReadLargestIESWholeGrid(benchmark::State& state) {
  const fs::path largest = LargestCorpusIes();
  if (largest.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  const std::string out = LayOutOneGroupPerLine(ReadWhole(largest));
  const fs::path dir = fs::temp_directory_path() / ("veldra-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string copy = (dir / "whole_grid.ies").string();
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the first read.
  std::ofstream(copy, std::ios::binary) << out;
  std::string message;
  for (auto _ : state) {
    std::string path = copy;
    VeldraMain::gsbReadIESFile(path, message, 0);
    benchmark::DoNotOptimize(VeldraMain::ScratchRecords(1).MaxCandela);
  }
  state.SetLabel(message.empty() ? "whole grid read" : "findings: " + message.substr(0, 60));
  // Counts the laid-out text, whose length can differ from the corpus file's.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
  fs::remove_all(dir);
}
BENCHMARK(BM_ReadLargestIESWholeGrid)->Unit(benchmark::kMillisecond);
