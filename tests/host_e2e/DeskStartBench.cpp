// The whole start of VeldraDesk as a user sees it: from starting the program until its main window
// is usable, mapped on the X display and answering a ping (which it does once it has built its
// tool bar, loaded the files of its command line and returned to its event loop), on a fresh
// per-user folder (and once more with two files named on its command line); without registered
// tools, and with the twelve tools of the build's machine registry on the tool bar. Runs on a real display: xvfb-run -a -s "-screen 0 1600x1200x24" desk_start_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "tests/host_e2e/MappedWindow.h"

namespace fs = std::filesystem;
namespace P = platform::Processes;

namespace {

xcb_connection_t* connection() {
  static int argc = 1;
  static char name[] = "desk_start_bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// A fresh per-user folder with the two shared folders the host needs and the welcome page off.
std::string freshHome(int n) {
  const fs::path home = fs::temp_directory_path() / ("veldra-desk-bench-" + std::to_string(getpid()) + "-" + std::to_string(n));
  fs::remove_all(home);
  fs::create_directories(home / "common/Halvorn");
  fs::create_directories(home / "common/Marrowfield");
  return home.string();
}

void StartUntilWindowShown(benchmark::State& state, bool withFiles, bool withTools) {
  xcb_connection_t* c = connection();
  if (!c) {
    state.SkipWithError("no X11 display");
    return;
  }
  std::string files;
  if (withFiles) {
    const fs::path folder = fs::temp_directory_path() / ("veldra-desk-bench-files-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const char* name : {"pv_absolute_photometry.ies", "eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies"}) {
      fs::copy_file(std::string(VELDRA_CORPUS) + "/ies/" + name, folder / name, fs::copy_options::overwrite_existing);
      files += (files.empty() ? "" : ",") + (folder / name).string();
    }
  }
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string home = freshHome(++n);
    setenv("VELDRA_HOME", home.c_str(), 1);
    platform::SettingsStore::ResetInstance();
    // The welcome page stays off: it is a modal page of its own that waits for the user.
    platform::SaveSetting("VeldraDesk", "Startup", "WelcomeForm", "False");
    platform::SettingsStore::ResetInstance();
    if (withTools) {
      unsetenv("VELDRA_MACHINE_REGISTRY");
    } else {
      std::ofstream(home + "/registry-none.ini") << "";
      setenv("VELDRA_MACHINE_REGISTRY", (home + "/registry-none.ini").c_str(), 1);
    }
    state.ResumeTiming();

    std::vector<std::string> args;
    if (!files.empty()) args.push_back(files);
    const auto host = P::Start(std::string(VELDRA_BIN_DIR) + "/VeldraDesk", args);
    if (!host.ok()) {
      state.SkipWithError(host.error.c_str());
      return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    xcb_window_t window = 0;
    while (!(window = mappedwindow::MappedTopWindow(c, "Veldra Vantage Edition")) && P::IsAlive(host.pid) &&
           std::chrono::steady_clock::now() - t0 < std::chrono::seconds(20))
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    static mappedwindow::Pinger pinger;
    const bool shown = window != 0 && pinger.Answers(window, 20);

    state.PauseTiming();
    P::CloseOrTerminate(host.pid, 2);
    fs::remove_all(home);
    state.ResumeTiming();
    if (!shown) {
      state.SkipWithError("the main window was not shown");
      break;
    }
  }
  if (withFiles) fs::remove_all(fs::temp_directory_path() / ("veldra-desk-bench-files-" + std::to_string(getpid())));
}

}  // namespace

BENCHMARK_CAPTURE(StartUntilWindowShown, NoFiles, false, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK_CAPTURE(StartUntilWindowShown, TwoFiles, true, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK_CAPTURE(StartUntilWindowShown, TwelveTools, false, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK_CAPTURE(StartUntilWindowShown, TwelveToolsTwoFiles, true, true)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
