#pragma once
// Starting and ending other programs. A program is started from its path and a list of
// arguments, never through a shell: every argument reaches the child exactly as given. The child
// gets this process's environment and standard input, output and error, and no other open file.
//
// Children started here are reaped: every call of this module collects those that have ended
// (ReapEnded does only that), and a reaped child keeps its exit code for ExitCode.
#include <optional>
#include <string>
#include <vector>

namespace platform::Processes {

struct StartResult {
  int pid = 0;            // 0 when the start failed
  std::string error;      // the system's description of the failure, empty on success
  bool ok() const { return pid > 0; }
};

// Starts program (a path; no search along PATH) with args (argv[1] onwards; argv[0] is the
// program path). workingDir empty: this process's current folder.
StartResult Start(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workingDir = {});

// True while the process runs. A child of ours that has ended is reaped here; any other process
// runs while its id is in use and it has not ended (an ended process that its own parent has not
// yet collected does not run).
bool IsAlive(int pid);

// When a running process started (clock ticks after boot, from /proc); 0 when none runs under pid.
// Together with the id it names one process, whose id a later one may reuse.
unsigned long long StartTime(int pid);

// Waits up to timeoutSeconds (0: only looks) for a process to end, woken by its end. True when it
// has ended (a child of ours is then reaped).
bool Wait(int pid, double timeoutSeconds);

// Exit code of an ended child of ours: its exit status, or 128 + the signal number when a signal
// ended it. Empty while it runs or when the process is not ours.
std::optional<int> ExitCode(int pid);

// Asks the process to end (SIGTERM). False when no such process (or not allowed).
bool PoliteClose(int pid);
// Ends the process at once (SIGKILL), and reaps it when it is ours. False when no such process.
bool Terminate(int pid);

// Asks politely, waits up to graceSeconds, then terminates. True when the process has ended
// (it is reaped when it is ours); false only when it could not be ended.
bool CloseOrTerminate(int pid, double graceSeconds);

// Reaps every ended child that was started here.
void ReapEnded();

// A descriptor that becomes readable when the process ends (its pidfd), for an event loop to
// watch; -1 when the system gives none. The caller closes it.
int EndDescriptor(int pid);

// A running process and its arguments (argv[1] onwards).
struct RunningProgram {
  int pid = 0;
  std::vector<std::string> args;
};
// The running processes of this user whose program file (the executable the process runs, not
// the name it gives itself) is named programName.
std::vector<RunningProgram> RunningPrograms(const std::string& programName);

}  // namespace platform::Processes
