#include "runtime/VectorState.h"

namespace rt {

void ClearVectorUpperState() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx = __builtin_cpu_supports("avx");
  // Every vector register is the caller's to save across a call, so nothing live is lost.
  if (avx) asm volatile("vzeroupper");
#endif
}

}  // namespace rt
