// A program's start against a plain Qt window's: each iteration starts the plain window
// (plain_window: a bare main window of the host's shape, a menu bar, a tool bar of 16 actions and a
// list) and the program, each round in another order, each on a fresh per-user folder,
// and times each from its process start until its window is usable, so that the load of a busy
// machine falls on both alike (only a window of the process started counts, whatever else of the
// same caption is open): for a tool its window mapped on the X display; for the host its
// window mapped and its program answering a ping, which it does only once it has built its tool
// bar from the build's machine registry and returned to its event loop (the plain window is timed
// the same way in that pair). Reports the medians and their ratio (program / plain), and the
// medians of the processor time each used until then. The viewer, whose first page is its 3-D
// view, is also measured against the plain window with a GL widget (plain_gl_window). Every
// scratch folder is removed again.
// Programs: VeldraDesk with no files, the library tool on one installed library, and every tool
// of the host's tool bar as the host starts it, on one file where it takes files (the tools are
// started with the six fields of a host window of this process).
// With VELDRA_START_BEFORE_BIN naming another build's program folder, each round also starts that
// build's program (before_ms, before_ratio, before_cpu_ms), so that a change is seen in one run.
// Runs on a real display: xvfb-run -a -s "-screen 0 1600x1200x24" start_ratio_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "exchange/ToolFrame.h"
#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "readers/VeldraMain.h"
#include "tests/host_e2e/MappedWindow.h"
#include "tests/library/LibraryFixture.h"

namespace fs = std::filesystem;
namespace P = platform::Processes;

namespace {

// Rounds of each program: a multiple of two and three, so that each of what a round starts comes
// first, between and last alike often; twelve, so that one slow start moves the median little.
constexpr int kRounds = 12;

xcb_connection_t* connection() {
  static int argc = 1;
  static char name[] = "start_ratio_bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  if (!QApplication::instance()) new QApplication(argc, argv);
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}


// What the benchmark leaves in the temporary folder, removed when it ends.
std::vector<fs::path>& scratchFolders() {
  static struct Folders {
    std::vector<fs::path> paths;
    ~Folders() {
      std::error_code ec;
      for (const fs::path& p : paths) fs::remove_all(p, ec);
    }
  } folders;
  return folders.paths;
}

std::string freshHome(const std::string& what, int n) {
  const fs::path home =
      fs::temp_directory_path() / ("veldra-start-ratio-" + std::to_string(getpid()) + "-" + what + std::to_string(n));
  fs::remove_all(home);
  fs::create_directories(home / "common/Halvorn");
  fs::create_directories(home / "common/Marrowfield");
  setenv("VELDRA_HOME", home.c_str(), 1);
  platform::SettingsStore::ResetInstance();
  return home.string();
}

struct Start {
  std::string program;  // in the build's program folder, or a full path
  std::vector<std::string> args;
  std::string caption;  // the start of the window's caption
  std::function<void()> afterSpawn;  // what a host would do once the program runs
  bool answering = false;  // usable once it also answers a ping, not once mapped
};

// The processor time a process has used so far (user and system), in milliseconds.
double cpuMs(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::stod(field);
  return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

struct Timing {
  double ms = -1;  // from the start of the process until its window is mapped; -1 when it is not
  double cpuMs = 0;  // the processor time it used until then
};

Timing timeToWindow(xcb_connection_t* c, const Start& s) {
  static mappedwindow::Pinger pinger;
  const std::string path = s.program.find('/') == std::string::npos ? std::string(VELDRA_BIN_DIR) + "/" + s.program
                                                                     : s.program;
  const auto t0 = std::chrono::steady_clock::now();
  const auto run = P::Start(path, s.args);
  if (!run.ok()) return {};
  if (s.afterSpawn) s.afterSpawn();
  xcb_window_t window = 0;
  while (!(window = mappedwindow::MappedTopWindow(c, s.caption, std::uint32_t(run.pid))) && P::IsAlive(run.pid) &&
         std::chrono::steady_clock::now() - t0 < std::chrono::seconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const bool shown = window != 0 && (!s.answering || pinger.Answers(window, 20));
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const double cpu = cpuMs(run.pid);
  P::CloseOrTerminate(run.pid, 2);
  return shown ? Timing{ms, cpu} : Timing{};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The yardstick: the plain window, or the same with a GL widget (for a program whose first page
// shows a GL view).
enum class Plain { Window, GlWindow };

// Another build's program folder (VELDRA_START_BEFORE_BIN, as /work/old/build/bin) whose programs
// join each round, so that a change is measured before and after in one run: empty when unset.
std::string beforeBinDir() {
  const char* dir = getenv("VELDRA_START_BEFORE_BIN");
  return dir ? dir : "";
}

// Alternates the plain window and the program (and the program of the before build, when named),
// each round in another order; prepare(home) readies each fresh home. answering: all are timed
// until they answer a ping.
void Alternate(benchmark::State& state, const std::function<Start(const std::string& home)>& prepare,
               Plain yardstick = Plain::Window, bool answering = false) {
  Start plainStart = yardstick == Plain::Window
                         ? Start{std::string(VELDRA_BENCH_DIR) + "/plain_window", {}, "Plain Window", {}}
                         : Start{std::string(VELDRA_BENCH_DIR) + "/plain_gl_window", {}, "Plain GL Window", {}};
  plainStart.answering = answering;
  xcb_connection_t* c = connection();
  if (!c) {
    state.SkipWithError("no X11 display");
    return;
  }
  const std::string before = beforeBinDir();
  // What each round starts: the plain window, the program, the before build's program.
  const int kinds = before.empty() ? 2 : 3;
  std::vector<double> ms[3], cpu[3];
  const char* names[3] = {"plain", "program", "before"};
  int n = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      ++n;
      for (int i = 0; i < kinds; ++i) {
        // Round n starts them in the order n, n+1, ... (mod kinds).
        const int kind = (n + i) % kinds;
        const std::string home = freshHome(names[kind], n);
        Start s = kind == 0 ? plainStart : prepare(home);
        if (kind == 2) s.program = before + "/" + s.program;
        s.answering = answering;
        const Timing t = timeToWindow(c, s);
        fs::remove_all(home);
        if (t.ms < 0) {
          const char* what[3] = {"the plain window was not shown", "the program's window was not shown",
                                 "the before build's window was not shown"};
          state.SkipWithError(what[kind]);
          return;
        }
        ms[kind].push_back(t.ms);
        cpu[kind].push_back(t.cpuMs);
      }
    }
  }
  state.counters["plain_ms"] = median(ms[0]);
  state.counters["program_ms"] = median(ms[1]);
  state.counters["ratio"] = median(ms[1]) / median(ms[0]);
  // Processor time is less swayed by a busy machine than the time on the clock.
  state.counters["plain_cpu_ms"] = median(cpu[0]);
  state.counters["program_cpu_ms"] = median(cpu[1]);
  if (kinds == 3) {
    state.counters["before_ms"] = median(ms[2]);
    state.counters["before_ratio"] = median(ms[2]) / median(ms[0]);
    state.counters["before_cpu_ms"] = median(cpu[2]);
  }
}

void BM_HostAgainstPlain(benchmark::State& state) {
  Alternate(state, [](const std::string& home) {
    // The welcome page stays off: it is a modal page of its own that waits for the user.
    platform::SaveSetting("VeldraDesk", "Startup", "WelcomeForm", "False");
    platform::SettingsStore::ResetInstance();
    // The tool bar of every tool of the build's machine registry.
    unsetenv("VELDRA_MACHINE_REGISTRY");
    return Start{"VeldraDesk", {}, "Veldra Vantage Edition", {}};
  }, Plain::Window, true);
}

// A window of this process stands for the host whose six fields the library tool takes.
QWidget& hostWindow() {
  static QWidget* window = [] {
    auto* w = new QWidget;
    w->setWindowTitle(QStringLiteral("Host Stand-in"));
    w->resize(200, 100);
    w->show();
    QCoreApplication::processEvents();
    return w;
  }();
  return *window;
}

const std::string& library() {
  static const std::string path = [] {
    const fs::path folder = fs::temp_directory_path() / ("veldra-start-ratio-lib-" + std::to_string(getpid()));
    fs::remove_all(folder);
    scratchFolders().push_back(folder);
    fs::create_directories(folder / "files/Roadway");
    for (const char* f : {"pv_metric_units.ies", "pv_round_opening.ies", "pv_point_opening.ies"})
      fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + f, folder / "files/Roadway" / f);
    const std::string cyx = (folder / "Corpus.cyx").string();
    return libfixture::CyxBuild((folder / "files").string(), cyx).empty() ? cyx : std::string();
  }();
  return path;
}

void BM_LibraryToolAgainstPlain(benchmark::State& state) {
  connection();
  if (library().empty()) {
    state.SkipWithError("cyxbuild failed");
    return;
  }
  const long long window = static_cast<long long>(hostWindow().winId());
  Alternate(state, [window](const std::string& home) {
    const fs::path master(library());
    fs::copy_file(master, home + "/Corpus-{1}.cyx");
    fs::copy_file(master, home + "/Corpus.cyx");
    platform::SaveSetting("Halvorn-FileSystem", "Catalyx", "CatalyxName1", "Corpus-{1}.cyx");
    platform::SaveSetting("Halvorn-FileSystem", "Catalyx", "CatalyxLocation1", home + "/");
    platform::SaveSetting("Halvorn-FileSystem", "Catalyx", "CatalyxMaster1", "Corpus.cyx");
    platform::SettingsStore::ResetInstance();
    return Start{"CatalyxKeeper", {ToolFrame::gfnToolStartFields(window, 0, "L1", 0, "Data Exchange")},
                 "Photometric Catalyx", {}};
  });
}

// How the host starts a tool from its tool bar: the checked file's record in the exchange section
// (none for a tool that starts without files), the six fields, START in its mailbox once it runs.
struct ToolCase {
  const char* program;
  const char* caption;  // the start of the caption of the tool's first window
  bool withFile;
};
const ToolCase kTools[] = {
    {"Glimpser", "Glimpser", true},
    {"Amendor", "Edit", true},
    {"Transmuter", "Convert", true},
    {"Matchwell", "Matchwell", true},
    {"Streetlux", "Road Report", true},
    {"Roomlux", "Razida Vuziva", true},
    {"Arealux", "Flood Report", true},
    {"Stencilor", "Template", true},
    {"Genesor", "New Photometric file", false},
    {"Stashor", "Save Photometric File As...", true},
    {"Unfurlor", "Open Photometric File", false},
};

void BM_ToolAgainst(benchmark::State& state, const ToolCase& tool, Plain yardstick) {
  connection();
  const long long window = static_cast<long long>(hostWindow().winId());
  Alternate(state, [&tool, window](const std::string& home) {
    ToolFrame::ExchangeSection = "Data Exchange";
    if (tool.withFile) {
      std::string path = home + "/pv_metric_units.ies", message;
      fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/pv_metric_units.ies", path);
      ReadPhotometricFile(path, message);
      ToolFrame::gfnWriteRecords(1, 1, 1);
    }
    const std::string program = tool.program;
    return Start{program, {ToolFrame::gfnToolStartFields(window, 0, "7", 1, "Data Exchange")}, tool.caption,
                 [program] { ToolFrame::gsbPostCommand(program, "7", "Start"); }};
  }, yardstick);
}

}  // namespace

BENCHMARK(BM_HostAgainstPlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_LibraryToolAgainstPlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
const bool kToolsRegistered = [] {
  const auto add = [](const std::string& name, const ToolCase& tool, Plain yardstick) {
    benchmark::RegisterBenchmark(name.c_str(), BM_ToolAgainst, tool, yardstick)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  };
  for (const ToolCase& tool : kTools) add("BM_ToolAgainstPlain/" + std::string(tool.program), tool, Plain::Window);
  // The viewer's first page is its 3-D view: it is also measured against a window with a GL view.
  add("BM_ToolAgainstPlainGL/Glimpser", kTools[0], Plain::GlWindow);
  return true;
}();
