// desk_probe: what scripts/run-desk asks of the settings store of VELDRA_HOME.
//   desk_probe no-welcome      VeldraDesk starts without its welcome browser, as when the user
//                              clears the browser's "Show ... the next time" box.
//   desk_probe loaded <n>      waits until the VeldraDesk running on that home lists n files: asks
//                              it for its loaded-file count through its mailbox ("RefreshLoadedCount",
//                              which it answers from its poll, so only once its start-up has loaded
//                              the command line) until the count is n; ends with 1 after 60 s.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "exchange/ToolFrame.h"
#include "platform/SettingsStore.h"
#include "runtime/Clock.h"

namespace {
constexpr const char* kProbe = "desk_probe";
constexpr const char* kInstance = "1";

int waitForLoaded(int wanted) {
  ToolFrame::ExchangeSection = "Data Exchange";
  const std::string host = ToolFrame::gfnMailboxKey(ToolFrame::HostMailboxKey, "");
  const double end = rt::MonotonicSeconds() + 60;
  bool asked = false;
  int count = -1;
  while (rt::MonotonicSeconds() < end) {
    if (!asked)
      asked = ToolFrame::gfnPostIfFree(host, std::string("RefreshLoadedCount,") + kProbe + "," + kInstance);
    const std::string reply = ToolFrame::gfnTakeCommand(kProbe, kInstance);
    if (reply.rfind("LoadedCount,", 0) == 0) {
      // The answer after the one that reaches the count comes from a later pass of the host's
      // event loop, by which the list has been painted.
      if (count >= wanted) return 0;
      count = std::atoi(reply.c_str() + 12);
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
