#include "platform/Processes.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>

#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "tests/FolderWait.h"

namespace fs = std::filesystem;
namespace P = platform::Processes;

namespace {

class ProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("veldra-proc-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string out(const std::string& name = "out") const { return (dir_ / name).string(); }
  static std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Waits until the text of out() satisfies holds, looking again at each change in the folder.
  bool outBecomes(const std::function<bool(const std::string&)>& holds) const {
    return waitForFolder(dir_.string(), [&] { return holds(slurp(out())); });
  }
  int run(std::vector<std::string> args) {
    auto r = P::Start(PROC_HELPER, args);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(P::Wait(r.pid, 10));
    return r.pid;
  }
  fs::path dir_;
};

// Waits until the process has ended, without collecting it: true once it is a zombie or gone,
// false only when a minute passes first (a hung program). Its pidfd becomes readable at its end.
bool endsUncollected(int pid) {
  const int fd = int(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return errno == ESRCH;
  pollfd p{fd, POLLIN, 0};
  int n;
  do n = poll(&p, 1, 60000);
  while (n < 0 && errno == EINTR);
  close(fd);
  return n == 1;
}

// The state letter of a process in /proc ('Z' for one that has ended and is not collected);
// 0 when there is none.
char processState(int pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(f, line);
  const auto close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? 0 : line[close + 2];
}

std::vector<int> zombieChildren() {
  std::vector<int> z;
  DIR* d = opendir("/proc");
  while (dirent* e = readdir(d)) {
    const int pid = std::atoi(e->d_name);
    if (pid <= 0) continue;
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(f, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    int ppid = 0;
    rest >> state >> ppid;
    if (ppid == getpid() && state == 'Z') z.push_back(pid);
  }
  closedir(d);
  return z;
}

TEST_F(ProcessesTest, ArgumentsArriveVerbatim) {
  const std::vector<std::string> args = {
      "two words", "\"quoted\"", "it's", "", "back\\slash", "$HOME", "*", "a;b|c&&d", "`id`",
      "  lead and trail  ", "caf\xE9", "line\nbreak", "-", "--flag=x y",
  };
  std::vector<std::string> all = {"args", out()};
  all.insert(all.end(), args.begin(), args.end());
  const int pid = run(all);
  EXPECT_EQ(P::ExitCode(pid), 0);
  std::string expected;
  for (const auto& a : args) expected += a + '\0';
  EXPECT_EQ(slurp(out()), expected);
}

TEST_F(ProcessesTest, StartFailuresGiveTheSystemsReason) {
  const std::string notExecutable = out("plain.txt");
  std::ofstream(notExecutable) << "x";
  struct Case {
    std::string program;
    std::string error;
  } cases[] = {
      {(dir_ / "missing-program").string(), "No such file or directory"},
      {notExecutable, "Permission denied"},
      {"", "No such file or directory"},
  };
  for (const auto& c : cases) {
    auto r = P::Start(c.program, {});
    EXPECT_FALSE(r.ok()) << c.program;
    EXPECT_EQ(r.pid, 0);
    EXPECT_EQ(r.error, c.error) << c.program;
  }
  // A working folder that does not exist fails the start as well.
  auto r = P::Start(PROC_HELPER, {"exit", "0"}, (dir_ / "nowhere").string());
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, "No such file or directory");
}

TEST_F(ProcessesTest, ChildInheritsNoDescriptors) {
  // Descriptors this process holds without close-on-exec must not reach the child.
  const int file = open(out("held").c_str(), O_CREAT | O_WRONLY, 0600);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  ASSERT_GE(file, 3);
  run({"fds", out()});
  EXPECT_EQ(slurp(out()), "");
  close(file);
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST_F(ProcessesTest, RunsInTheGivenWorkingFolder) {
  auto r = P::Start(PROC_HELPER, {"pwd", out()}, dir_.string());
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_TRUE(P::Wait(r.pid, 10));
  EXPECT_EQ(fs::path(slurp(out())), fs::canonical(dir_));
}

TEST_F(ProcessesTest, ExitCodes) {
  for (int code : {0, 3, 255}) {
    const int pid = run({"exit", std::to_string(code)});
    EXPECT_FALSE(P::IsAlive(pid));
    EXPECT_EQ(P::ExitCode(pid), code);
  }
  EXPECT_EQ(P::ExitCode(getpid()), std::nullopt);  // not a child of ours
}

TEST_F(ProcessesTest, RunningChildHasNoExitCodeAndWaitTimesOut) {
  auto r = P::Start(PROC_HELPER, {"sleep", "30"});
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(P::IsAlive(r.pid));
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(P::Wait(r.pid, 0.2));
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(190));
  EXPECT_EQ(P::ExitCode(r.pid), std::nullopt);
  EXPECT_TRUE(P::Terminate(r.pid));
  EXPECT_FALSE(P::IsAlive(r.pid));
  EXPECT_EQ(P::ExitCode(r.pid), 128 + SIGKILL);
  // Once ended, the id is never signalled again (another process may have it by now).
  EXPECT_FALSE(P::Terminate(r.pid));
  EXPECT_FALSE(P::PoliteClose(r.pid));
}

TEST_F(ProcessesTest, PoliteCloseEndsAnOrdinaryChild) {
  auto r = P::Start(PROC_HELPER, {"sleep", "30"});
  ASSERT_TRUE(r.ok());
  // Ended by the request, within the grace: SIGKILL would say the grace ran out.
  EXPECT_TRUE(P::CloseOrTerminate(r.pid, 60));
  EXPECT_EQ(P::ExitCode(r.pid), 128 + SIGTERM);
}

TEST_F(ProcessesTest, ChildIgnoringTheRequestIsTerminatedAfterTheGrace) {
  auto r = P::Start(PROC_HELPER, {"stubborn", out()});
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(outBecomes([](const std::string& t) { return t == "ready"; }));
  // A grace long enough for a busy machine to let the child see the request.
  EXPECT_TRUE(P::CloseOrTerminate(r.pid, 2));
  // Asked first and outlived the request; ended only then.
  EXPECT_EQ(slurp(out()), "ready term");
  EXPECT_FALSE(P::IsAlive(r.pid));
  EXPECT_EQ(P::ExitCode(r.pid), 128 + SIGKILL);
}

TEST_F(ProcessesTest, EndedChildrenLeaveNoZombies) {
  std::vector<int> pids;
  for (int i = 0; i < 5; ++i) {
    auto r = P::Start(PROC_HELPER, {"exit", "0"});
    ASSERT_TRUE(r.ok());
    pids.push_back(r.pid);
  }
  // All ended: collected already by a later start, or not yet (the last one at least, since no
  // start follows it).
  for (int pid : pids) ASSERT_TRUE(endsUncollected(pid));
  EXPECT_EQ(processState(pids.back()), 'Z');
  EXPECT_FALSE(zombieChildren().empty());
  P::ReapEnded();
  EXPECT_TRUE(zombieChildren().empty());
  for (int pid : pids) EXPECT_EQ(P::ExitCode(pid), 0);
}

// A process of another parent that has ended but is not yet collected (a zombie) no longer runs:
// IsAlive says so and Wait returns at once, although its id is still in use.
TEST_F(ProcessesTest, EndedProcessOfAnotherParentIsNotAlive) {
  auto parent = P::Start(PROC_HELPER, {"zombie", out()});
  ASSERT_TRUE(parent.ok()) << parent.error;
  int child = 0;
  ASSERT_TRUE(outBecomes([&](const std::string& t) { return (child = std::atoi(t.c_str())) > 0; }));
  ASSERT_TRUE(endsUncollected(child));
  ASSERT_EQ(processState(child), 'Z');
  // The first look finds it ended.
  EXPECT_TRUE(P::Wait(child, 0));
  EXPECT_FALSE(P::IsAlive(child));
  EXPECT_EQ(P::ExitCode(child), std::nullopt);  // not ours
  EXPECT_TRUE(P::IsAlive(parent.pid));
  EXPECT_TRUE(P::Terminate(parent.pid));
}

TEST_F(ProcessesTest, OtherProcessesAreSeenButNotReaped) {
  EXPECT_TRUE(P::IsAlive(getpid()));
  EXPECT_FALSE(P::IsAlive(0));
  EXPECT_FALSE(P::IsAlive(-1));
  EXPECT_FALSE(P::Terminate(0));
}

}  // namespace
