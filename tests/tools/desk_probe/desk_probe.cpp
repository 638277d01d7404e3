// desk_probe: what scripts/run-desk asks of the settings store of VELDRA_HOME.
//   desk_probe no-welcome      VeldraDesk starts without its welcome browser, as when the user
//                              clears the browser's "Show ... the next time" box.
//   desk_probe loaded <n>      waits until the VeldraDesk running on that home lists n files: asks
//                              it to write its checked files into the exchange section
//                              ("RefreshData", which it takes from its poll, so only once its
//                              start-up has loaded the command line, whose files it checks) and
//                              counts them, until there are n; ends with 1 after 60 s.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "exchange/ToolFrame.h"
#include "platform/SettingsStore.h"
#include "readers/VeldraMain.h"
#include "runtime/Clock.h"

namespace {
int waitForLoaded(int wanted) {
  ToolFrame::ExchangeSection = "Data Exchange";
  const std::string host = ToolFrame::gfnMailboxKey(ToolFrame::HostMailboxKey, "");
  const double end = rt::MonotonicSeconds() + 60;
  int count = -1;
  bool asked = false;
  while (rt::MonotonicSeconds() < end) {
    if (!asked) {
      asked = ToolFrame::gfnPostIfFree(host, "RefreshData");
    } else if (platform::GetSetting(ToolFrame::ExchangeApplication, ToolFrame::ExchangeSection, ToolFrame::HostMailboxKey)
                   .empty()) {
      // Taken: the host has written its checked files. The answer to a later request comes from
      // a later pass of its event loop, by which the list has been painted.
      std::string message;
      const int n = ToolFrame::gfnReadRecords(message) == 0 ? VeldraMain::ScratchRecords.Count() : 0;
      if (count >= wanted) return 0;
      count = n;
      asked = false;
    }
    usleep(100 * 1000);
  }
  std::fprintf(stderr, "desk_probe: VeldraDesk lists %d of %d files after 60 s\n", count, wanted);
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "no-welcome" && argc == 2) {
    platform::SaveSetting("VeldraDesk", "Startup", "WelcomeForm", "False");
    return 0;
  }
  if (what == "loaded" && argc == 3) return waitForLoaded(std::atoi(argv[2]));
  std::fprintf(stderr, "usage: desk_probe no-welcome | desk_probe loaded <count>\n");
  return 2;
}
