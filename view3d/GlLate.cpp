// The loader behind GlLate.S: OSMesa is opened on the first GL call of the process, not at its
// start, since loading it (with the LLVM it brings) costs a start that shows no 3-D view a few
// hundred milliseconds.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((visibility("hidden"))) void* veldra_gl_late_resolve(void** slot, const char* name) {
  static void* const library = [] {
    void* handle = dlopen("libOSMesa.so.8", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      // Nothing can be drawn: the program cannot go on, and says why.
      std::fprintf(stderr, "The 3-D view needs OSMesa: %s\n", dlerror());
      std::abort();
    }
    return handle;
  }();
  void* function = dlsym(library, name);
  if (!function) {
    std::fprintf(stderr, "The 3-D view needs %s, which OSMesa does not have\n", name);
    std::abort();
  }
  __atomic_store_n(slot, function, __ATOMIC_RELEASE);
  return function;
}
