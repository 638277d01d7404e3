// A gate before a program's opening of OSMesa, preloaded (LD_PRELOAD) into the programs an
// end-to-end test starts: while VELDRA_GL_GATE names a file that does not exist yet, a dlopen of
// OSMesa waits for it (at most a minute, so that a test that never opens the gate fails rather
// than hangs). The test can so look at the program between the showing of its window and the
// loading of its software GL. Every other library opens at once.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern "C" void* dlopen(const char* file, int mode) {
  using Open = void* (*)(const char*, int);
  static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
  const char* gate = std::getenv("VELDRA_GL_GATE");
  if (gate && *gate && file && std::strstr(file, "libOSMesa")) {
    struct stat seen {};
    for (int i = 0; i < 6000 && stat(gate, &seen) != 0; ++i) usleep(10000);
  }
  return next(file, mode);
}
