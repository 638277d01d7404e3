// A stand-in for a file system without hard links and without the no-replace rename (a network
// share, an older FUSE file system), preloaded into a test's child process: link() and linkat()
// fail with EPERM, renameat2() with flags fails with EINVAL, as such a file system answers.
//
// With VELDRA_SHIM_STALL set, the first write into a file whose path holds that text writes half
// its bytes, says so by a byte on the descriptor VELDRA_SHIM_STALL_FD and waits to be killed: a
// writer stopped in the middle of its work.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

static int linksFail(void) { return getenv("VELDRA_SHIM_NOLINK") != NULL; }

int link(const char* from, const char* to) {
  if (linksFail()) {
    errno = EPERM;
    return -1;
  }
  return (int)syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  if (linksFail()) {
    errno = EPERM;
    return -1;
  }
  return (int)syscall(SYS_linkat, fromDir, from, toDir, to, flags);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
  if (flags != 0 && linksFail()) {
    errno = EINVAL;
    return -1;
  }
  return (int)syscall(SYS_renameat2, fromDir, from, toDir, to, flags);
}

// True once, for the first write into a file whose path holds VELDRA_SHIM_STALL.
static int stallsHere(int fd) {
  static int stalled = 0;
  const char* part = getenv("VELDRA_SHIM_STALL");
  if (stalled || !part || !*part) return 0;
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = '\0';
  if (!strstr(path, part)) return 0;
  stalled = 1;
  return 1;
}

static void stall(void) {
  const char* fdText = getenv("VELDRA_SHIM_STALL_FD");
  if (fdText) {
    const char byte = 'w';
    (void)syscall(SYS_write, atoi(fdText), &byte, 1);
  }
  for (;;) pause();
}

ssize_t write(int fd, const void* data, size_t size) {
  if (size > 1 && stallsHere(fd)) {
    (void)syscall(SYS_write, fd, data, size / 2);
    stall();
  }
  return syscall(SYS_write, fd, data, size);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t at) {
  if (size > 1 && stallsHere(fd)) {
    (void)syscall(SYS_pwrite64, fd, data, size / 2, at);
    stall();
  }
  return syscall(SYS_pwrite64, fd, data, size, at);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) { return pwrite64(fd, data, size, at); }
