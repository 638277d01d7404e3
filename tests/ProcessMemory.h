#pragma once
// This process's resident memory as /proc reports it, and the processor time it has used, for tests
// that bound what a step may take.
#include <malloc.h>
#include <time.h>

#include <cstring>
#include <fstream>
#include <string>

// A field of /proc/self/status in MB ("VmRSS:" now, "VmHWM:" the peak); -1 when it is missing.
inline long StatusMb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field))) / 1024;
  return -1;
}

// Starts the peak ("VmHWM:") again from the present size, once the memory freed before is given
// back (else a step that reuses freed pages would seem to take none).
inline void ResetPeakResident() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Processor seconds this process has used. A ceiling on a step's cost is put on this, not on the
// clock on the wall, which a busy machine stretches however little the step does.
inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
