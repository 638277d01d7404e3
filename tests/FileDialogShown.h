#pragma once
// For the benchmarks of the tools whose "START" opens a file dialog (the opening and the saving
// tool): the time from the call until the dialog is on the screen, which is then cancelled.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <chrono>
#include <functional>

// Milliseconds from the call of open until its modal file dialog is shown; -1 when none came.
inline double msUntilFileDialogShown(const std::function<void()>& open) {
  const auto start = std::chrono::steady_clock::now();
  double shown = -1;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || shown >= 0) return;
    shown = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    dialog->reject();
  });
  poll.start();
  open();
  return shown;
}

// Each iteration timed as msUntilFileDialogShown (the benchmark uses manual time).
inline void timeUntilFileDialogShown(benchmark::State& state, const std::function<void()>& open) {
  for (auto _ : state) {
    const double ms = msUntilFileDialogShown(open);
    if (ms < 0) {
      state.SkipWithError("the file dialog was not shown");
      break;
    }
    state.SetIterationTime(ms / 1000);
  }
}
