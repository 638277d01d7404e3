// The library preview's work at each tree step (the browser draws it 125 ms after the last click,
// without a further wait): reading a 361 x 181 TM14 file with its polar preview, the LCS chart,
// and the library IES build on the corpus's largest web, plain and scrambled (MB/s).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestApp.h"
#include "platform/Surface.h"
#include "tests/readers/WholeGridLayout.h"
#include "tools/library/CatalyxPreview.h"

namespace fs = std::filesystem;
using VeldraMain::ScratchRecords;

namespace {

// Times file reading and chart drawing as the library preview does them, with Google Benchmark.
// Input files are generated or copied into one temporary folder, which the first call here creates
// and also sets as VELDRA_HOME. File preparation stays outside the timed loops, so these cover
// reading and drawing alone. The two reading benchmarks share the global ScratchRecords and fill
// its record 1 anew on each pass.
const fs::path& scratch() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "veldra-library-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return fs::path();
    ::setenv("VELDRA_HOME", pattern.c_str(), 1);
    return fs::path(pattern);
  }();
  return dir;
}

std::string write(const std::string& name, const std::string& bytes) {
  const std::string path = (scratch() / name).string();
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the path is returned. Binary mode keeps the CR LF pairs unchanged.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

// A full type C web: 181 vertical angles 0 .. 180 and 361 planes 0 .. 360, ten values a line.
std::string fullTm14() {
  // The last two header lines, 181 and 361, must match the angle loops below.
  std::string t = "CIBSE/1\r\nT\r\nC\r\nL\r\nLamp\r\nD\r\n\r\n\r\n1\r\n1\r\n0.6\r\n0.3\r\n0\r\n1\r\n58\r\n0\r\n0\r\n181\r\n361\r\n";
  for (int v = 0; v <= 180; ++v) t += std::to_string(v) + "\r\n";
  for (int h = 0; h <= 360; ++h) t += std::to_string(h) + "\r\n";
  for (int h = 0; h <= 360; ++h) {
    for (int v = 0; v <= 180; ++v) {
      // At vertical angle 0 all planes share one direction, so the value is the same in each.
      // Elsewhere it lies in 500 .. 899: h = 1, v = 1 gives 520.
      t += v == 0 ? "500" : std::to_string(500 + (h * 7 + v * 13) % 400);
      // Lines end after v = 9, 19 .. 179, and the value for 180 stands alone, so a plane takes 19
      // lines.
      t += (v % 10 == 9 || v == 180) ? "\r\n" : ",";
    }
  }
  return t;
}

void Tm14WithPreview(benchmark::State& state) {
  testApp();
  const std::string path = write("full.cib", fullTm14());
  platform::ImageTarget image(QSize(169, 169));
  platform::Surface box(image);
  const ReportSupport::PolarFamilies options = Catalyx::gfnDefaultPlotOptions();
  std::string message, plotError;
  for (auto _ : state) {
    ScratchRecords.ReDim(1);
    // The reader is handed the record's own Filename, so it must be set after ReDim and before the
    // read.
    ScratchRecords(1).Filename = path;
    Catalyx::gsbReadTM14File(ScratchRecords(1).Filename, message);
    const PhotometricRecord& r = ScratchRecords(1);
    Catalyx::gsbDrawPolarPlot(box, r.MaxCandela, r.MaxCandelaHorAngle, r.MaxCandelaVertAngle, options, plotError);
  }
  if (!message.empty() || !plotError.empty()) state.SkipWithError((message + plotError).c_str());
}

void LcsChart(benchmark::State& state) {
  testApp();
  platform::ImageTarget image(QSize(169, 169));
  platform::Surface box(image);
  const LCSChart::ZoneValues values = {120, 400, 300, 50, 110, 380, 250, 40, 20, 10};
  std::string message;
  for (auto _ : state) Catalyx::gsbDrawLCSChart(box, 0, values, message);
  if (!message.empty()) state.SkipWithError(message.c_str());
}

void LargestIes(benchmark::State& state, bool scrambled) {
  const fs::path largest = LargestCorpusIes();
  std::string text = largest.empty() ? std::string() : LayOutOneGroupPerLine(ReadWhole(largest));
  // Without a corpus the benchmark is skipped with an error before its loop starts.
  if (text.empty()) {
    state.SkipWithError("no corpus file");
    return;
  }
  const std::string path = write(scrambled ? "largest.ppf" : "largest.ies", scrambled ? Catalyx::gfnEncodePPF(text) : text);
  std::string message;
  for (auto _ : state) {
    ScratchRecords.ReDim(1);
    ScratchRecords(1).Filename = path;
    Catalyx::gsbReadIESFile(ScratchRecords(1).Filename, message);
    benchmark::DoNotOptimize(ScratchRecords(1).MaxCandela);
  }
  // The web reads whole; its unequal nadir values are a finding, not an early end.
  if (!message.empty()) state.SetLabel("findings: " + message.substr(0, 40));
  // Both variants count the plain text's size, so their MB/s compare directly even if encoding
  // changes the length.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

struct Register {
  // As a static object's constructor this runs before main, so the benchmarks are registered
  // before any run; the trailing false or true becomes LargestIes's scrambled argument.
  Register() {
    benchmark::RegisterBenchmark("TM14 361 x 181 read with its preview", Tm14WithPreview)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LCS zone chart", LcsChart)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("IES largest web, plain", LargestIes, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("IES largest web, scrambled", LargestIes, true)->Unit(benchmark::kMillisecond);
  }
  ~Register() {
    std::error_code ec;
    if (!scratch().empty()) fs::remove_all(scratch(), ec);
  }
} registerAll;

}  // namespace
