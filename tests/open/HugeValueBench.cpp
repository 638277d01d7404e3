// How long the readers take to refuse a file whose one value is huge, and the memory they take
// for it: the host's IES and EULUMDAT readers on a 30 MB number (through the host's read of a
// file), the opening tool's IES reader on the longest number it reads (a million digits).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "tests/ProcessMemory.h"
#include "tools/open/modOpen.h"

namespace fs = std::filesystem;

namespace {

const std::string kIesHead =
    "IESNA:LM-63-1995\r\n[TEST] T\r\nTILT=NONE\r\n1 1000 1 3 2 1 1 0.5 0.5 0\r\n1 1 100\r\n0 45 90\r\n0 90\r\n100 ";
const std::string kIesTail = " 0\r\n100 50 0\r\n";

std::string ldtAround(const std::string& value) {
  std::string s = "Maker\r\n1\r\n0\r\n4\r\n90\r\n3\r\n45\r\nR\r\nL\r\nC\r\nf\r\nd\r\n1200\r\n200\r\n80\r\n600\r\n300\r\n"
                  "50\r\n51\r\n52\r\n53\r\n95\r\n80\r\n1\r\n0\r\n1\r\n2\r\nT5\r\n3000\r\n840\r\n1B\r\n32\r\n";
  for (int i = 0; i < 10; ++i) s += "0.5\r\n";
  s += "0\r\n90\r\n180\r\n270\r\n0\r\n45\r\n90\r\n" + value + "\r\n";
  return s;
}

// Writes the file the text makes (the text freed before anything is measured) and reads it with
// the host's reader for its name, once per iteration.
void hostRefuses(benchmark::State& state, const std::string& name, std::string (*text)()) {
  const fs::path dir = fs::temp_directory_path() / ("veldra-huge-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / name).string();
  std::ofstream(file, std::ios::binary) << text();
  rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return rt::vbOK; });
  ResetPeakResident();
  const long before = StatusMb("VmRSS:");
  std::string message;
  for (auto _ : state) {
    std::string path = file;
    ReadPhotometricFile(path, message);
    benchmark::DoNotOptimize(message.data());
  }
  state.counters["peak_MB_above_start"] = static_cast<double>(StatusMb("VmHWM:") - before);
  state.SetLabel(message.substr(0, 60));
  rt::SetMsgBoxHook({});
  fs::remove_all(dir);
}

}  // namespace

static void BM_HostRefusesIesWithThirtyMegabyteNumber(benchmark::State& state) {
  hostRefuses(state, "huge.ies", [] { return kIesHead + std::string(30u << 20, '7') + kIesTail; });
}
BENCHMARK(BM_HostRefusesIesWithThirtyMegabyteNumber)->Unit(benchmark::kMillisecond);

static void BM_HostRefusesEulumdatWithThirtyMegabyteNumber(benchmark::State& state) {
  hostRefuses(state, "huge.ldt", [] { return ldtAround(std::string(30u << 20, '7')); });
}
BENCHMARK(BM_HostRefusesEulumdatWithThirtyMegabyteNumber)->Unit(benchmark::kMillisecond);

static void BM_OpeningToolFindsAMillionDigitNumber(benchmark::State& state) {
  const std::string text = kIesHead + std::string(1000000, '7') + kIesTail;
  ResetPeakResident();
  const long before = StatusMb("VmRSS:");
  for (auto _ : state) {
    PhotometricRecord r;
    modOpen::gsbClearRecord(r);
    long long pos = 1;
    benchmark::DoNotOptimize(modOpen::gfnReadIESFile(r, text, static_cast<long long>(text.size()), pos, 0));
  }
  state.counters["peak_MB_above_start"] = static_cast<double>(StatusMb("VmHWM:") - before);
}
BENCHMARK(BM_OpeningToolFindsAMillionDigitNumber)->Unit(benchmark::kMillisecond);
