#pragma once
// A wait of the tests and their helper programs on files that another process makes or writes:
// woken by the changes in the files' folder (inotify), with a deadline only a hung program misses.
// Needs no Qt and no event loop.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>

// An inotify descriptor that becomes readable at each change in folder (a file made, written,
// closed or moved in); -1 when none can be made, as for a folder that does not exist. flags:
// those of inotify_init1 beside IN_CLOEXEC.
inline int watchFolder(const std::string& folder, int flags = 0) {
  const int fd = inotify_init1(IN_CLOEXEC | flags);
  if (fd < 0) return -1;
  if (inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Waits until done() holds, looking again after each change in folder; false when the seconds
// pass first.
inline bool waitForFolder(const std::string& folder, const std::function<bool()>& done, double seconds = 60) {
  // The watch is in place before the first look, so that no change after the look is missed.
  const int fd = watchFolder(folder);
  if (fd < 0) return done();
  using clock = std::chrono::steady_clock;
  const auto deadline =
      clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
  bool held = done();
  while (!held) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now()).count();
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    const int n = poll(&p, 1, int(left));
    if (n < 0 && errno != EINTR) break;
    if (n > 0) {
      char events[4096];
      if (read(fd, events, sizeof events) < 0 && errno != EINTR) break;
    }
    held = done();
  }
  close(fd);
  return held;
}
