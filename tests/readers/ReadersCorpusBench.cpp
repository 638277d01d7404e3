// Reading speed of the host readers on named corpus files, one benchmark per file with its time
// and MB/s: small and large IES files, the largest web laid out one group per line, and three
// EULUMDAT files as CR LF copies (so that no repair is timed). Each file is read from a scratch
// copy as the host reads it: the one read, the exponent rule, the line-end check and the parse.
// The smallest of them, 0.8 KB, also as the floor of the same bytes (PlainDecimalFloor.h).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "tests/readers/PlainDecimalFloor.h"
#include "tests/readers/WholeGridLayout.h"

namespace fs = std::filesystem;

namespace {

const fs::path& scratch() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "veldra-readers-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return fs::path();
    return fs::path(pattern);
  }();
  return dir;
}

// CR LF line ends throughout, as the readers want them.
std::string withCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') continue;
    if (text[i] == '\n') out += '\r';
    out += text[i];
  }
  return out;
}

void readFile(benchmark::State& state, const std::string& bytes, const std::string& name) {
  if (bytes.empty()) {
    state.SkipWithError("no corpus file");
    return;
  }
  const std::string copy = (scratch() / name).string();
  std::ofstream(copy, std::ios::binary | std::ios::trunc) << bytes;
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return rt::vbOK; });
  std::string message;
  for (auto _ : state) {
    std::string path = copy;
    ReadPhotometricFile(path, message);
    benchmark::DoNotOptimize(VeldraMain::ScratchRecords(1).MaxCandela);
  }
  if (!message.empty()) state.SetLabel("findings: " + message.substr(0, 60));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

void corpusFile(benchmark::State& state, const char* folder, const char* name) {
  const fs::path path = fs::path(VELDRA_CORPUS) / folder / name;
  readFile(state, fs::exists(path) ? withCrLf(ReadWhole(path)) : std::string(), name);
}

// The floor of the bytes corpusFile reads.
void plainRead(benchmark::State& state, const char* folder, const char* name) {
  const fs::path path = fs::path(VELDRA_CORPUS) / folder / name;
  if (!fs::exists(path)) return state.SkipWithError("no corpus file");
  const std::string bytes = withCrLf(ReadWhole(path)), copy = (scratch() / ("plain-" + std::string(name))).string();
  std::ofstream(copy, std::ios::binary | std::ios::trunc) << bytes;
  std::string buffer;
  for (auto _ : state) {
    const double sum = plainDecimalFloor(copy, buffer, bytes.size());
    if (sum < 0) return state.SkipWithError("read failed");
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

void wholeGrid(benchmark::State& state) {
  const fs::path largest = LargestCorpusIes();
  readFile(state, largest.empty() ? std::string() : LayOutOneGroupPerLine(ReadWhole(largest)), "whole_grid.ies");
}

struct Register {
  Register() {
    benchmark::RegisterBenchmark("IES/largest web, one group per line", wholeGrid)->Unit(benchmark::kMicrosecond);
    const char* ies[] = {"eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies",
                         "eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies", "pv_label_lines.ies",
                         "pv_relative_photometry.ies"};
    for (const char* name : ies)
      benchmark::RegisterBenchmark((std::string("IES/") + name).c_str(), corpusFile, "ies", name)
          ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("IES/") + ies[3] + ", plain read").c_str(), plainRead, "ies", ies[3])
        ->Unit(benchmark::kMicrosecond);
    const char* ldt[] = {"pv_no_symmetry.ldt", "qle_projector.ldt", "pv_symmetry_to_c0c180.ldt"};
    for (const char* name : ldt)
      benchmark::RegisterBenchmark((std::string("EULUMDAT/") + name).c_str(), corpusFile, "ldt", name)
          ->Unit(benchmark::kMicrosecond);
  }
  ~Register() {
    std::error_code ec;
    if (!scratch().empty()) fs::remove_all(scratch(), ec);
  }
} registerAll;

}  // namespace
