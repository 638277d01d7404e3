// A small child program for the process tests.
//   proc_helper args <out>        writes each further argument to out, NUL-terminated
//   proc_helper fds <out>         writes the numbers of its open descriptors above 2, one a line
//   proc_helper exit <code>       ends with that code
//   proc_helper sleep <seconds>   sleeps
//   proc_helper stubborn <out>    writes "ready" to out, then " term" for each SIGTERM, which it
//                                 survives; ends by its alarm after a minute
//   proc_helper pwd <out>         writes its working folder
//   proc_helper zombie <out>      starts a child that ends at once, writes the child's id to out
//                                 and sleeps a minute without collecting it
#include <dirent.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  if (mode == "exit") return std::atoi(argv[2]);
  if (mode == "sleep") {
    sleep(unsigned(std::atoi(argv[2])));
    return 0;
  }
  FILE* out = std::fopen(argv[2], "wb");
  if (!out) return 3;
  if (mode == "args") {
    for (int i = 3; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, out);
  } else if (mode == "fds") {
    const int own = fileno(out);
    DIR* d = opendir("/proc/self/fd");
    const int dirFd = d ? dirfd(d) : -1;
    while (dirent* e = d ? readdir(d) : nullptr) {
      if (e->d_name[0] == '.') continue;
      const int fd = std::atoi(e->d_name);
      if (fd > 2 && fd != own && fd != dirFd) std::fprintf(out, "%d\n", fd);
    }
    if (d) closedir(d);
  } else if (mode == "stubborn") {
    static int termFd = -1;
    termFd = fileno(out);
    std::signal(SIGTERM, [](int) {
      if (write(termFd, " term", 5) < 0) _exit(4);
    });
    std::fputs("ready", out);
    std::fflush(out);
    alarm(60);  // ends it should nobody else
    for (;;) pause();  // each SIGTERM is answered by the handler, then it waits again
  } else if (mode == "zombie") {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    std::fprintf(out, "%d", int(child));
    std::fclose(out);
    sleep(60);
    return 0;
  } else if (mode == "pwd") {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) std::fputs(buf, out);
  } else {
    return 2;
  }
  std::fclose(out);
  return 0;
}
