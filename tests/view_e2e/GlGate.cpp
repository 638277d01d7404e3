// A gate before a program's opening of OSMesa, preloaded (LD_PRELOAD) into the programs an
// end-to-end test starts: while VELDRA_GL_GATE names a file that does not exist yet, a dlopen of
// OSMesa waits for it, woken by its folder's changes (at most a minute, so that a test that never
// opens the gate fails rather than hangs). The test can so look at the program between the showing
// of its window and the loading of its software GL. Every other library opens at once.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/FolderWait.h"

extern "C" void* dlopen(const char* file, int mode) {
  using Open = void* (*)(const char*, int);
  static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
  const char* gate = std::getenv("VELDRA_GL_GATE");
  if (gate && *gate && file && std::strstr(file, "libOSMesa")) {
    const std::string path(gate);
    const std::string folder = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/') + 1);
    waitForFolder(folder, [gate] { return access(gate, F_OK) == 0; });
  }
  return next(file, mode);
}
