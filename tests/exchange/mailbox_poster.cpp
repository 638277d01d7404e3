// mailbox_poster <go file> <command> [<file name>]: a sender of the host mailbox for the race
// tests. Once its store is open it says it is ready by making the file "<go file>.<pid>.ready",
// and waits (a minute at most) until the go file exists, so that several posters post at the
// same moment; then it posts the command into the host's mailbox of "Data Exchange" the way the
// tool programs do (the older post-and-wait); with a file name, it first sends a small record of
// that name in slot 1 together with the command. Ends with 0 when the command was posted, 3 when
// no go came.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "exchange/ToolFrameTools.h"
#include "platform/SettingsStore.h"
#include "readers/VeldraMain.h"

namespace {

// Waits until the file exists, woken by its folder's changes; false after a minute without it.
bool waitForFile(const std::string& path) {
  const int fd = inotify_init1(IN_CLOEXEC);
  if (fd < 0) return false;
  const std::string folder = std::filesystem::path(path).parent_path().string();
  inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  bool there = access(path.c_str(), F_OK) == 0;  // made before the watch began
  while (!there && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (poll(&p, 1, int(std::max<long long>(left.count(), 0))) > 0) {
      char events[4096];
      if (read(fd, events, sizeof events) < 0) break;
    }
    there = access(path.c_str(), F_OK) == 0;
  }
  close(fd);
  return there;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  ToolFrame::ExchangeSection = "Data Exchange";
  platform::SettingsStore::Instance();
  std::ofstream(std::string(argv[1]) + "." + std::to_string(getpid()) + ".ready") << "ready";
  if (!waitForFile(argv[1])) {
    std::fprintf(stderr, "mailbox_poster: no go within a minute\n");
    return 3;
  }
  std::string error;
  if (argc == 4) {
    PhotometricRecord r;
    r.Filename = argv[3];
    r.Keywords.ReDim(0);
    r.NumLamps = 1;
    r.LumensPerLamp = 1000;
    r.Multiplier = 1;
    r.PhotometricType = 1;
    r.UnitsType = 2;
    r.BallastFactor = 1;
    r.NumHorAngles = 1;
    r.NumVertAngles = 2;
    r.HorAngles.ReDim(1);
    r.VertAngles.ReDim(2);
    r.VertAngles(2) = 90;
    r.Candela.ReDim(1, 2);
    r.Candela(1, 1) = 100;
    r.Candela(1, 2) = 50;
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = r;
    const int written =
        ToolFrame::gfnSendRecordsAndWait(1, 1, 1, ToolFrame::HostMailboxKey, "", argv[2], error);
    if (written < 1) std::fprintf(stderr, "mailbox_poster: %d %s\n", written, error.c_str());
    return written == 1 ? 0 : 1;
  }
  const int code = ToolFrame::gfnPostAndWait_Old(ToolFrame::HostMailboxKey, "", argv[2], error);
  if (code != 0) std::fprintf(stderr, "mailbox_poster: %d %s\n", code, error.c_str());
  return code == 0 ? 0 : 1;
}
