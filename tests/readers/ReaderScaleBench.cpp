// Time per candela value of the host's IES, EULUMDAT and TM14 readers on webs of about 1,000,
// 13,000, 65,000 and 260,000 values, each against the floor of the same bytes: one read of the
// file and a plain-decimal parse of every value in it. A reader's "per_value" should stay flat
// across the sizes and within a few times the floor's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "readers/VeldraMain.h"
#include "tests/readers/PlainDecimalFloor.h"

namespace fs = std::filesystem;

namespace {

// Planes x angles: 1,000, 13,213, 65,341 and 260,281 values.
constexpr std::pair<int, int> kShapes[] = {{25, 40}, {73, 181}, {361, 181}, {721, 361}};

// The scratch folder of the run, removed at its end.
struct Scratch {
  fs::path dir;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "veldra-reader-scale-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so pattern holds the real name afterwards. On
    // failure dir stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) dir = pattern;
  }
  ~Scratch() {
    // The error_code form keeps a failed removal from throwing out of a destructor at program end.
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
} gScratch;

// The fixed format never writes an exponent, which the IES reader refuses. One decimal is enough
// for the angles: their smallest step is about 0.5 degrees, so neighbours stay distinct and
// ascending.
std::string number(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", x);
  return buf;
}

// A smooth web with one value at the pole in every plane, as a sound file has.
double candela(int h, int v, int nv) { return v == 0 ? 1500.0 : 1500.0 - (1200.0 * v) / nv + (h % 7) * 3.5; }

// Needs n of at least 2 because of the division by n - 1. The last angle comes out exact: 73
// angles up to 360 go in steps of 5 and end at 360.0.
std::string angles(int n, double last, const char* sep) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? sep : "") + number(last * i / (n - 1));
  return s;
}

std::string iesText(int nh, int nv) {
  std::string s = "IESNA:LM-63-2002\r\n[TEST] scale\r\n[MANUFAC] bench\r\nTILT=NONE\r\n";
  // The vertical count comes before the horizontal one, the reverse of the order of the
  // parameters. Swapping them would make the reader split the angles wrongly.
  s += "1 -1 1 " + std::to_string(nv) + " " + std::to_string(nh) + " 1 2 0.5 0.5 0\r\n1 1 40\r\n";
  s += angles(nv, 180, " ") + "\r\n" + angles(nh, 360, " ") + "\r\n";
  for (int h = 0; h < nh; ++h) {
    for (int v = 0; v < nv; ++v) s += (v ? " " : "") + number(candela(h, v, nv));
    s += "\r\n";
  }
  return s;
}

std::string ldtText(int nh, int nv) {
  // The planes are 360 / nh apart and stop short of 360, unlike those of the other two formats,
  // which include it.
  std::string s = "Maker\r\n1\r\n0\r\n" + std::to_string(nh) + "\r\n" + number(360.0 / nh) + "\r\n" +
                  std::to_string(nv) + "\r\n" + number(180.0 / (nv - 1)) +
                  "\r\nR\r\nL\r\nC\r\nf\r\nd\r\n1200\r\n200\r\n80\r\n600\r\n300\r\n"
                  "50\r\n51\r\n52\r\n53\r\n95\r\n80\r\n1\r\n0\r\n1\r\n2\r\nT5\r\n3000\r\n840\r\n1B\r\n32\r\n";
  for (int i = 0; i < 10; ++i) s += "0.5\r\n";
  for (int h = 0; h < nh; ++h) s += number(360.0 * h / nh) + "\r\n";
  for (int v = 0; v < nv; ++v) s += number(180.0 * v / (nv - 1)) + "\r\n";
  // One value to a line, so for the same web this format has far more lines than the IES text.
  for (int h = 0; h < nh; ++h)
    for (int v = 0; v < nv; ++v) s += number(candela(h, v, nv)) + "\r\n";
  return s;
}

std::string tm14Text(int nh, int nv) {
  std::string s = "CIBSE/1\r\nTR\r\nLC\r\nDownlight\r\nLamp\r\nOpal\r\n\r\n\r\n1\r\n1\r\n0.6\r\n0.3\r\n0.1\r\n1\r\n58\r\n"
                  "12.5\r\n65\r\n" + std::to_string(nv) + "\r\n" + std::to_string(nh) + "\r\n";
  s += angles(nv, 180, ",") + "\r\n" + angles(nh, 360, ",") + "\r\n";
  for (int h = 0; h < nh; ++h) {
    for (int v = 0; v < nv; ++v) s += (v ? "," : "") + number(candela(h, v, nv));
    s += "\r\n";
  }
  // Four more values follow the grid.
  return s + "1.2\r\n0.5\r\n0.25\r\n0.125\r\n";
}

// The values index the names array in webFile, so both must keep the same order.
enum Format { kIes, kLdt, kTm14 };

struct Web {
  std::string path;
  long long values = 0;
};

Web webFile(Format f, int shape) {
  const auto [nh, nv] = kShapes[shape];
  static const char* const names[] = {"web.ies", "web.ldt", "web.cib"};
  Web w;
  w.values = static_cast<long long>(nh) * nv;
  // The shape number in front keeps the files of the four sizes apart in the one folder.
  w.path = (gScratch.dir / (std::to_string(shape) + names[f])).string();
  // The stream is a temporary that closes at the end of this statement, so the bytes are written
  // out before the file is measured or read.
  std::ofstream(w.path, std::ios::binary | std::ios::trunc)
      << (f == kIes ? iesText(nh, nv) : f == kLdt ? ldtText(nh, nv) : tm14Text(nh, nv));
  return w;
}

void perValue(benchmark::State& state, long long values) {
  state.counters["values"] = static_cast<double>(values);
  // The two flags together give seconds per value: the count is multiplied by the iterations,
  // divided by the time and then inverted. For example, 13,213 values read in 1.3213 ms give 100
  // ns.
  state.counters["per_value"] = benchmark::Counter(static_cast<double>(values),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

// The host's reader for the format, as the host reads a dropped file.
void BM_Reader(benchmark::State& state, Format f) {
  const Web w = webFile(f, static_cast<int>(state.range(0)));
  std::string message;
  for (auto _ : state) {
    // A fresh copy in each round, because the reader can change the path it is given.
    std::string path = w.path;
    if (f == kIes) VeldraMain::gsbReadIESFile(path, message, 0);
    else if (f == kLdt) VeldraMain::gsbReadEulumdatFile(path, message, 0);
    else VeldraMain::gsbReadTM(path, message, 0);
    benchmark::DoNotOptimize(VeldraMain::ScratchRecords(1).MaxCandela);
  }
  // Findings may mean that the reading stopped early, and then the time per value would mean
  // nothing, so the run is marked as failed.
  if (!message.empty()) state.SkipWithError(("findings: " + message.substr(0, 60)).c_str());
  perValue(state, w.values);
}

void BM_PlainDecimalFloor(benchmark::State& state, Format f) {
  const Web w = webFile(f, static_cast<int>(state.range(0)));
  // Taken before the loop, so that asking for the size is not timed.
  const auto size = static_cast<std::size_t>(fs::file_size(w.path));
  // Kept outside the loop so that the rounds can share its memory.
  std::string buffer;
  for (auto _ : state) {
    const double sum = plainDecimalFloor(w.path, buffer, size);
    if (sum < 0) return state.SkipWithError("read failed");
    benchmark::DoNotOptimize(sum);
  }
  perValue(state, w.values);
}

void sizes(benchmark::internal::Benchmark* b) {
  // The 4 must match the number of entries in kShapes, since each argument is used as an index
  // into it.
  for (int i = 0; i < 4; ++i) b->Arg(i);
  b->ArgName("shape")->Unit(benchmark::kMicrosecond);
}

}  // namespace

// Each reader is registered next to the floor of its own format, so the two figures to compare
// stand together in the output.
BENCHMARK_CAPTURE(BM_Reader, ies, kIes)->Apply(sizes);
BENCHMARK_CAPTURE(BM_PlainDecimalFloor, ies, kIes)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Reader, eulumdat, kLdt)->Apply(sizes);
BENCHMARK_CAPTURE(BM_PlainDecimalFloor, eulumdat, kLdt)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Reader, tm14, kTm14)->Apply(sizes);
BENCHMARK_CAPTURE(BM_PlainDecimalFloor, tm14, kTm14)->Apply(sizes);
