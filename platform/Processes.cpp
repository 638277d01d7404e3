#include "platform/Processes.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform::Processes {
namespace {

struct Child {
  bool ended = false;
  int code = 0;
};

std::mutex& tableLock() {
  static std::mutex m;
  return m;
}
std::map<int, Child>& table() {
  static std::map<int, Child> t;
  return t;
}

int codeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 0;
}

// With the lock held: collects the child when it has ended. True when it has ended.
bool reapLocked(int pid, Child& c) {
  if (c.ended) return true;
  int status = 0;
  for (;;) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      c.ended = true;
      c.code = codeOf(status);
      return true;
    }
    if (r == 0) return false;
    if (errno == EINTR) continue;
    // ECHILD: someone else collected it; it has ended all the same.
    c.ended = true;
    c.code = 0;
    return true;
  }
}

void reapAllLocked() {
  for (auto& [pid, c] : table()) reapLocked(pid, c);
}

// The state letter of a process in /proc ("R", "S", "Z" ...); 0 when it cannot be read.
char procState(int pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(f, line)) return 0;
  // The name in parentheses may itself hold blanks and parentheses: the state follows the last ")".
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size()) return 0;
  return line[close + 2];
}

// A process that is not our child runs while its id is in use and it is not a zombie: a zombie
// has ended and only waits for its own parent to collect it.
bool pidInUse(int pid) {
  if (pid <= 0) return false;
  if (kill(pid, 0) != 0 && errno != EPERM) return false;
  const char state = procState(pid);
  return state != 'Z' && state != 'X';
}

// A small RAII pair for the spawn attribute objects.
struct SpawnSetup {
  posix_spawn_file_actions_t actions{};
  posix_spawnattr_t attr{};
  bool haveActions = false, haveAttr = false;
  ~SpawnSetup() {
    if (haveActions) posix_spawn_file_actions_destroy(&actions);
    if (haveAttr) posix_spawnattr_destroy(&attr);
  }
};

}  // namespace

StartResult Start(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workingDir) {
  StartResult result;
  if (program.empty()) {
    result.error = std::strerror(ENOENT);
    return result;
  }
  SpawnSetup s;
  int rc = posix_spawn_file_actions_init(&s.actions);
  if (rc == 0) s.haveActions = true;
  if (rc == 0) rc = posix_spawnattr_init(&s.attr);
  if (rc == 0) s.haveAttr = true;
  // Nothing but the three standard streams reaches the child.
  if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&s.actions, 3);
  if (rc == 0 && !workingDir.empty())
    rc = posix_spawn_file_actions_addchdir_np(&s.actions, workingDir.c_str());
  // Signals start at their defaults and unblocked, whatever this process has set for itself.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  if (rc == 0) rc = posix_spawnattr_setsigdefault(&s.attr, &all);
  if (rc == 0) rc = posix_spawnattr_setsigmask(&s.attr, &none);
  if (rc == 0) rc = posix_spawnattr_setflags(&s.attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  if (rc != 0) {
    result.error = std::strerror(rc);
    return result;
  }

  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  std::lock_guard<std::mutex> lock(tableLock());
  reapAllLocked();
  pid_t pid = 0;
  rc = posix_spawn(&pid, program.c_str(), &s.actions, &s.attr, argv.data(), environ);
  if (rc != 0) {
    result.error = std::strerror(rc);
    return result;
  }
  table()[pid] = Child{};
  result.pid = pid;
  return result;
}

bool IsAlive(int pid) {
  std::lock_guard<std::mutex> lock(tableLock());
  reapAllLocked();
  auto it = table().find(pid);
  if (it != table().end()) return !it->second.ended;
  return pidInUse(pid);
}

unsigned long long StartTime(int pid) {
  if (pid <= 0 || !IsAlive(pid)) return 0;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the name (which may hold blanks and brackets): state is the first, the start
  // time the twentieth.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  for (int i = 1; i <= 20; ++i)
    if (!(fields >> field)) return 0;
  try {
    return std::stoull(field);
  } catch (const std::exception&) {
    return 0;
  }
}

bool Wait(int pid, double timeoutSeconds) {
  using clock = std::chrono::steady_clock;
  const auto end = clock::now() + std::chrono::duration_cast<clock::duration>(
                                      std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 0));
  // The process's pidfd becomes readable when it ends. It is opened before the first look, so
  // that an end between the look and the wait is not missed.
  int ends = EndDescriptor(pid);
  auto pause = std::chrono::milliseconds(1);
  bool ended = false;
  for (;;) {
    if (!IsAlive(pid)) {
      ended = true;
      break;
    }
    const auto now = clock::now();
    if (now >= end) break;
    if (ends >= 0) {
      pollfd p{ends, POLLIN, 0};
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now).count();
      const int n = poll(&p, 1, int(std::min<long long>(left, 3600 * 1000)));
      if (n == 1) {
        // Ended: a child of ours is collected by the look, any other process counts as ended
        // even when its id has since gone to a new one.
        IsAlive(pid);
        ended = true;
        break;
      }
      if (n < 0 && errno != EINTR) {
        close(ends);
        ends = -1;
      }
    } else {
      // Without a pidfd (a kernel or sandbox that refuses them) it looks again at short intervals.
      std::this_thread::sleep_for(std::min<clock::duration>(pause, end - now));
      if (pause < std::chrono::milliseconds(20)) pause *= 2;
    }
  }
  if (ends >= 0) close(ends);
  return ended;
}

std::optional<int> ExitCode(int pid) {
  std::lock_guard<std::mutex> lock(tableLock());
  auto it = table().find(pid);
  if (it == table().end()) return std::nullopt;
  if (!reapLocked(pid, it->second)) return std::nullopt;
  return it->second.code;
}

namespace {
bool sendSignal(int pid, int sig) {
  if (pid <= 0) return false;
  std::lock_guard<std::mutex> lock(tableLock());
  auto it = table().find(pid);
  // An ended child of ours may have had its id given to another process: never signal that one.
  if (it != table().end() && reapLocked(pid, it->second)) return false;
  return kill(pid, sig) == 0;
}
}  // namespace

bool PoliteClose(int pid) { return sendSignal(pid, SIGTERM); }

bool Terminate(int pid) {
  if (!sendSignal(pid, SIGKILL)) return false;
  Wait(pid, 5.0);
  return true;
}

bool CloseOrTerminate(int pid, double graceSeconds) {
  if (!IsAlive(pid)) return true;
  if (PoliteClose(pid) && Wait(pid, graceSeconds)) return true;
  if (!IsAlive(pid)) return true;
  Terminate(pid);
  return Wait(pid, 5.0);
}

void ReapEnded() {
  std::lock_guard<std::mutex> lock(tableLock());
  reapAllLocked();
}

int EndDescriptor(int pid) { return pid > 0 ? int(syscall(SYS_pidfd_open, pid, 0)) : -1; }

std::vector<RunningProgram> RunningPrograms(const std::string& programName) {
  std::vector<RunningProgram> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    struct stat st {};
    if (::stat(entry.path().c_str(), &st) != 0 || st.st_uid != ::getuid()) continue;
    // An ended process has no executable left to name.
    const std::filesystem::path exe = std::filesystem::read_symlink(entry.path() / "exe", ec);
    if (ec || exe.filename() != programName) continue;
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RunningProgram p;
    p.pid = std::stoi(name);
    std::size_t at = cmdline.find('\0');
    while (at != std::string::npos && at + 1 < cmdline.size()) {
      const std::size_t end = cmdline.find('\0', at + 1);
      p.args.push_back(cmdline.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
      at = end;
    }
    found.push_back(std::move(p));
  }
  return found;
}

}  // namespace platform::Processes
