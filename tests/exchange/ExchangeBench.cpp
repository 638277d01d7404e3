// The waits of the host's post-and-wait and of its tool care, in seconds of the clock: a post that
// no one takes (just over PostWaitSeconds), one taken 150 ms after it is posted, one taken by a
// running test tool, which its post wakes (a few milliseconds; its poll every 100 ms is the
// fallback), the tools' older post-and-wait not taken (just over 3 s) and taken after 200 ms, a
// pause of 0.2 s, closing two tools (as long as the slower takes to end, at most the pause of
// 0.3 s), and a start that never succeeds (just over its 5 s of tries).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "exchange/ToolFrameTools.h"
#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "runtime/Clock.h"
#include "runtime/MessageHook.h"
#include "tests/exchange/RunningToolEntry.h"

using namespace ToolFrame;

namespace {

const std::string kTool = "veldra_testtool";

// A fresh store and table for each benchmark, the test tool registered as tool 1.
class Scratch {
 public:
  Scratch() {
    static int argc = 1;
    static char name[] = "exchange_bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
    std::string pattern = (std::filesystem::temp_directory_path() / "veldra-exchange-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) home_ = pattern;
    setenv("VELDRA_HOME", home_.c_str(), 1);
    platform::SettingsStore::ResetInstance();
    ExchangeSection = "Data Exchange";
    RunningTools = RunningToolTable{};
    ClosingTools = 0;
    RegisteredTools.ReDim(1);
    RegisteredTools(1).ToolActName = kTool;
    RegisteredTools(1).ToolPath = VELDRA_BIN_DIR;
    rt::SetMsgBoxHook([](const std::string&, int, const std::string&) { return int(rt::vbOK); });
  }
  ~Scratch() {
    for (int i = 1; i <= RunningTools.ProcessId.Count(); ++i)
      if (RunningTools.ProcessId(i) > 0) platform::Processes::CloseOrTerminate(int(RunningTools.ProcessId(i)), 1.0);
    RunningTools = RunningToolTable{};
    rt::SetMsgBoxHook({});
    platform::SettingsStore::ResetInstance();
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }
  const std::string& home() const { return home_; }

 private:
  std::string home_;
};

// Starts the test tool and waits (a minute at most) for its "ready"; false when it never came.
bool startReadyTool(const Scratch& s, std::string& key) {
  int instance = 0;
  if (gfnStartTool(kTool, 1, 4242, -1, instance, key) != -1) return false;
  const std::string log = s.home() + "/data/" + kTool + "-" + key + ".log";
  const double start = rt::MonotonicSeconds();
  while (rt::MonotonicSeconds() - start < 60) {
    std::ifstream f(log);
    std::stringstream text;
    text << f.rdbuf();
    if (text.str().find("ready\n") != std::string::npos) return true;
    gsbWaitSeconds(0.02f);
  }
  return false;
}

// The seconds step takes, as the iteration's time.
void timed(benchmark::State& state, const std::function<void()>& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void BM_PostNotTaken(benchmark::State& state) {
  Scratch s;
  addRunningToolEntry("Glimpser", "1");
  for (auto _ : state) {
    std::string error;
    timed(state, [&] { gfnPostAndWait("Glimpser", "1", "Start", error); });
    gfnTakeCommand("Glimpser", "1");
  }
}
BENCHMARK(BM_PostNotTaken)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_PostTakenAfter150ms(benchmark::State& state) {
  Scratch s;
  addRunningToolEntry("Streetlux", "2");
  for (auto _ : state) {
    QTimer::singleShot(150, Qt::PreciseTimer, [] { gfnTakeCommand("Streetlux", "2"); });
    std::string error;
    timed(state, [&] { gfnPostAndWait("Streetlux", "2", "DataChanged", error); });
  }
}
BENCHMARK(BM_PostTakenAfter150ms)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_PostTakenByARunningTool(benchmark::State& state) {
  Scratch s;
  std::string key;
  if (!startReadyTool(s, key)) {
    state.SkipWithError("the test tool did not start");
    return;
  }
  int x = 0;
  for (auto _ : state) {
    std::string error;
    const std::string command = "MoveWin," + std::to_string(10 + x++) + ",20,-1,-1";
    timed(state, [&] { gfnPostAndWait(kTool, key, command, error); });
  }
}
BENCHMARK(BM_PostTakenByARunningTool)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The tools' older post-and-wait: just over PostWaitOldSeconds when no one takes it, and ended
// by a take 200 ms after the post.
void BM_PostOldNotTaken(benchmark::State& state) {
  Scratch s;
  for (auto _ : state) {
    std::string error;
    timed(state, [&] { gfnPostAndWait_Old("Host", "", "Again", error); });
    gfnTakeCommand("Host", "");
  }
}
BENCHMARK(BM_PostOldNotTaken)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_PostOldTakenAfter200ms(benchmark::State& state) {
  Scratch s;
  for (auto _ : state) {
    QTimer::singleShot(200, Qt::PreciseTimer, [] { gfnTakeCommand("Host", "sub"); });
    std::string error;
    timed(state, [&] { gfnPostAndWait_Old("Host", "sub", "Hello,x", error); });
  }
}
BENCHMARK(BM_PostOldTakenAfter200ms)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_WaitSeconds(benchmark::State& state) {
  Scratch s;
  for (auto _ : state) timed(state, [] { gsbWaitSeconds(0.2f); });
}
BENCHMARK(BM_WaitSeconds)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_CloseAllTools(benchmark::State& state) {
  Scratch s;
  SleepIntervalDE = 0.3f;
  for (auto _ : state) {
    std::string a, b;
    if (!startReadyTool(s, a) || !startReadyTool(s, b)) {
      state.SkipWithError("the test tool did not start");
      return;
    }
    timed(state, [] { gfnCloseAllTools(); });
  }
}
BENCHMARK(BM_CloseAllTools)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_StartThatNeverSucceeds(benchmark::State& state) {
  Scratch s;
  RegisteredTools(1).ToolPath = s.home() + "/missing";
  for (auto _ : state) {
    int instance = 0;
    std::string key;
    timed(state, [&] { gfnStartTool(kTool, 1, 4242, -1, instance, key); });
  }
}
BENCHMARK(BM_StartThatNeverSucceeds)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
