// A gate before a program's opening of OSMesa, preloaded (LD_PRELOAD) into the programs an
// end-to-end test starts: while VELDRA_GL_GATE names a file that does not exist yet, a dlopen of
// OSMesa waits for it, woken by its folder's changes (at most a minute, so that a test that never
// opens the gate fails rather than hangs). The test can so look at the program between the showing
// of its window and the loading of its software GL. Every other library opens at once.
#include <dlfcn.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void waitForGate(const char* gate) {
  const int fd = inotify_init1(IN_CLOEXEC);
  if (fd < 0) return;
  std::string folder(gate);
  folder = folder.find('/') == std::string::npos ? "." : folder.substr(0, folder.rfind('/') + 1);
  inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // Checked after the watch began, so that a gate opened just before is not missed.
  while (access(gate, F_OK) != 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char events[4096];
    if (read(fd, events, sizeof events) < 0) break;
  }
  close(fd);
}

}  // namespace

extern "C" void* dlopen(const char* file, int mode) {
  using Open = void* (*)(const char*, int);
  static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
  const char* gate = std::getenv("VELDRA_GL_GATE");
  if (gate && *gate && file && std::strstr(file, "libOSMesa")) waitForGate(gate);
  return next(file, mode);
}
