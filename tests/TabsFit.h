#pragma once
// The rules of WindowFit.h for a window with tabs: each tab shown in turn, as a click on it shows it.
#include <QTabBar>
#include <QTabWidget>
#include <string>

#include "UserInput.h"
#include "WindowFit.h"

// LayoutFaults (or the rules given) of the window with each tab of tabs in turn, each line led by
// its tab's caption; the window is shown again afterwards.
inline std::string LayoutFaultsOfEachTab(QWidget& window, QTabWidget& tabs,
                                         std::string (*faultsOf)(QWidget&) = LayoutFaults) {
  std::string found;
  for (int t = 0; t < tabs.count(); ++t) {
    window.show();
    const std::string tab = tabs.tabText(t).toStdString();
    userinput::clickAt(tabs.tabBar(), tabs.tabBar()->tabRect(t).center());
    if (tabs.currentIndex() != t) {
      found += tab + ": its click shows another tab\n";
      continue;
    }
    std::string faults = faultsOf(window);
    for (std::size_t at = 0; at < faults.size(); at = faults.find('\n', at) + 1) faults.insert(at, tab + ": ");
    found += faults;
  }
  window.show();
  return found;
}
