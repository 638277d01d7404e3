// ToolFrame: post-and-wait, the pause and help with events flowing; the host's tool start and its
// care of the running tools.
#include "exchange/ToolFrameTools.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <vector>

#include "exchange/HelpTopics.h"
#include "platform/HelpWindow.h"
#include "platform/QtText.h"
#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "platform/StoreBells.h"
#include "platform/Windows.h"
#include "readers/VeldraMain.h"
#include "runtime/Clock.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"

namespace ToolFrame {

int ClosingTools = 0;

namespace {

// Screen twips per pixel (96 dpi).
constexpr int kTwipsPerPixel = 15;
// Seconds the start keeps retrying a program that does not start.
constexpr double kStartRetrySeconds = 5.0;

void handleEvents() {
  if (QCoreApplication::instance())
    QCoreApplication::processEvents();
  else
    rt::DoEvents();
}

void shortPause() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

// The process id of an instance, 0 when there is none.
long long pidOf(int entry) {
  return entry <= RunningTools.ProcessId.Count() ? RunningTools.ProcessId(entry) : 0;
}

bool activate(int entry) {
  const long long pid = pidOf(entry);
  return pid > 0 && platform::Windows::ActivateByProcessId(static_cast<int>(pid));
}

bool hasWindow(const std::string& toolName) {
  return platform::Windows::FindByCaption(QString::fromLatin1(toolName.c_str())) != 0;
}

// An instance that can take a command: its process runs. The test by window caption that the
// broadcasts once made never matched an embedded tool, whose caption names its file, so a tool
// showing a changed or deleted file was never told.
bool isLive(int entry) {
  const long long pid = pidOf(entry);
  return pid > 0 && platform::Processes::IsAlive(static_cast<int>(pid));
}

void post(int entry, const std::string& text) {
  std::string ignored;
  gfnPostAndWait(RunningTools.ToolName(entry), RunningTools.InstanceKey(entry), text, ignored);
}

}  // namespace

int gfnPostAndWait(const std::string& toolName, const std::string& instanceKey, const std::string& text,
                   std::string& errorText) {
  errorText.clear();
  try {
    const int entry = gfnFindRunningTool(toolName, instanceKey);
    const long long pid = entry ? pidOf(entry) : 0;
    // An instance whose process has ended takes nothing: its mailbox is not waited for.
    if (entry && pid > 0 && !platform::Processes::IsAlive(static_cast<int>(pid)))
      gsbPostCommand(toolName, instanceKey, text);
    else
      gsbPostWhenFree(gfnMailboxKey(toolName, instanceKey), text);
    if (entry == 0) return 0;
    if (text == "Close") RunningTools.InstanceKey(entry) = ClosedInstanceKey;
    gsbWaitForTake(gfnMailboxKey(toolName, instanceKey), PostWaitSeconds);
    return 0;
  } catch (const rt::RuntimeError& e) {
    errorText = e.description();
    return e.number();
  } catch (const std::exception& e) {
    errorText = e.what();
    return rt::errPathFileAccess;
  }
}

void gsbPostWhenFree(const std::string& mailbox, const std::string& text) {
  const double start = rt::MonotonicSeconds();
  while (!gfnPostIfFree(mailbox, text)) {
    if (rt::MonotonicSeconds() - start > MailboxFreeSeconds)
      throw rt::RuntimeError(errMailboxBusy, rt::errorDescription(errMailboxBusy) + ": " + mailbox +
                                                 " still holds a command");
    handleEvents();
    shortPause();
  }
}

void gsbWaitForTake(const std::string& mailbox, double seconds) {
  const double start = rt::MonotonicSeconds();
  for (;;) {
    handleEvents();
    if (rt::MonotonicSeconds() - start > seconds) return;
    if (platform::GetSetting(ExchangeApplication, ExchangeSection, mailbox, "").empty()) return;
    shortPause();
  }
}

namespace {

// Makes a mailbox's poll timer tick as soon as the mailbox's bell rings. A tick never runs inside
// one in progress (whose handler may wait with events flowing, or show a modal dialog): a bell
// heard meanwhile makes the next tick come right after it.
class MailboxWake : public QObject {
 public:
  MailboxWake(QTimer& timer, const std::string& mailbox)
      : QObject(&timer), timer_(timer), watch_(ExchangeApplication, ExchangeSection, mailbox) {
    if (watch_.Descriptor() < 0) return;
    auto* notifier = new QSocketNotifier(watch_.Descriptor(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
      if (watch_.Rang()) tick();
    });
    timer.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != &timer_ || e->type() != QEvent::Timer) return false;
    if (delivering_) {
      delivering_ = false;
      return false;
    }
    if (ticking_) {
      missed_ = true;
      return true;
    }
    // The tick is delivered from here, so that its end is known whatever its handler does.
    const QPointer<MailboxWake> self(this);
    ticking_ = delivering_ = true;
    QCoreApplication::sendEvent(&timer_, e);
    if (!self) return true;  // the handler ended the timer with its window
    ticking_ = false;
    if (missed_) {
      missed_ = false;
      tick();
    }
    return true;
  }

 private:
  // A tick of the timer's own, outside its schedule (one that arrives inside a tick is held back by
  // the filter); none for a timer that was stopped.
  void tick() {
    if (timer_.isActive()) QCoreApplication::postEvent(&timer_, new QTimerEvent(timer_.timerId()));
  }

  QTimer& timer_;
  platform::StoreBellWatch watch_;
  bool ticking_ = false, delivering_ = false, missed_ = false;
};

}  // namespace

void gsbWakeOnPost(QTimer& timer, const std::string& mailbox) { new MailboxWake(timer, mailbox); }

void gsbStartPolling(QTimer& timer, const std::string& toolName, const std::string& instanceKey) {
  const int interval = timer.interval();
  // While the first tick's handler runs (a modal dialog among what it may open), Qt does not fire
  // the timer again, so the zero interval never spins; the tick's end sets the interval.
  // From its start on, every dialog of a tool that a host started stays above the host's window.
  // A tool that makes its window before it reads its start arguments knows that window only by
  // its first tick.
  QObject::connect(&timer, &QTimer::timeout, &timer,
                   [&timer, interval] {
                     timer.setInterval(interval);
                     platform::Windows::KeepDialogsAboveHost(WatchedHost.Window);
                   },
                   Qt::SingleShotConnection);
  if (!instanceKey.empty()) gsbWakeOnPost(timer, gfnMailboxKey(toolName, instanceKey));
  platform::Windows::KeepDialogsAboveHost(WatchedHost.Window);
  timer.start(0);
}

void gsbWaitSeconds(float seconds) {
  const double start = rt::MonotonicSeconds();
  for (;;) {
    handleEvents();
    if (rt::MonotonicSeconds() - start > static_cast<double>(seconds)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void gsbShowHelp(long topic) {
  const std::string& helpPath = topic >= 100 ? HelpPath1 : HelpPath2;
  std::filesystem::path folder(helpPath);
  folder.replace_extension();
  const std::filesystem::path page = folder / (std::to_string(topic) + ".htm");
  std::error_code ec;
  if (!helpPath.empty() && std::filesystem::is_regular_file(page, ec)) {
    // The suite's own help window: a desktop without a browser, or without a launcher that finds
    // one, shows the page all the same.
    const std::filesystem::path contents = folder / (std::to_string(HelpTopics::Contents) + ".htm");
    platform::ShowHelpPage(platform::PathToQString(page.string()), platform::PathToQString(contents.string()));
    return;
  }
  rt::MsgBox("Help is not installed (" + page.string() + ").", rt::vbInformation, rt::AppTitle());
}

// ---- Tool start and running tools ---------------------------------------------------------------

namespace {
// Collects the started child as soon as it ends: a tool that its user closes ends by itself, and
// would stay a defunct process until the host's next start or close of a tool.
void reapWhenEnded(int pid) {
  const int ends = platform::Processes::EndDescriptor(pid);
  if (ends < 0) return;
  if (!QCoreApplication::instance()) {
    close(ends);
    return;
  }
  auto* notifier = new QSocketNotifier(ends, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, ends] {
    notifier->setEnabled(false);
    platform::Processes::ReapEnded();
    close(ends);
    notifier->deleteLater();
  });
}

// Appends the RunningTools entry of a started process; returns its index.
int addRunningTool(const std::string& toolName, const std::string& instanceKey, int pid) {
  const int a = RunningTools.Count() + 1;
  RunningTools.ToolName.ReDimPreserve(a);
  RunningTools.InstanceKey.ReDimPreserve(a);
  RunningTools.ProcessHandle.ReDimPreserve(a);
  RunningTools.ProcessId.ReDimPreserve(a);
  RunningTools.ToolName(a) = toolName;
  RunningTools.InstanceKey(a) = instanceKey;
  // A process is known by its id; the handle list keeps it too.
  RunningTools.ProcessHandle(a) = pid;
  for (int i = 1; i < a; ++i)
    if (RunningTools.ProcessId(i) == pid) RunningTools.ProcessId(i) = 0;
  RunningTools.ProcessId(a) = pid;
  return a;
}
}  // namespace

int gfnStartTool(const std::string& toolName, int registryIndex, long long hostWindow, int embedFlag,
                 int& instance, std::string& instanceKey) {
  std::string program;
  std::string fields;
  int a = 0;
  try {
    const ToolRegistryEntry& tool = RegisteredTools(registryIndex);
    a = RunningTools.Count() + 1;
    program = tool.ToolPath + "/" + tool.ToolActName;
    fields = gfnToolStartFields(hostWindow, embedFlag, std::to_string(a),
                                VeldraMain::LoadedRecords.Count(), ExchangeSection);
  } catch (const rt::RuntimeError&) {
    return 0;
  }

  // The new instance's mailbox starts empty: a command answered to an earlier instance of that
  // key after it had ended (the "Close" for a tool that unloads as it posts, left in the store by
  // an earlier session) would close the new one before it shows.
  try {
    gfnTakeCommand(toolName, std::to_string(a));
  } catch (const rt::RuntimeError&) {
    // A store that fails here fails the start's own posts too, which report it.
  }

  // Attempts back to back, without handling events, until one succeeds or 5 seconds have passed.
  const double start = rt::MonotonicSeconds();
  platform::Processes::StartResult started;
  for (;;) {
    started = platform::Processes::Start(program, {fields});
    if (started.ok() || rt::MonotonicSeconds() - start > kStartRetrySeconds) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!started.ok()) {
    rt::MsgBox("The tool " + toolName + " could not be started (" + program + "): " + started.error,
               rt::vbSystemModal + rt::vbExclamation, "Start Tool");
    return 0;
  }

  reapWhenEnded(started.pid);
  try {
    a = addRunningTool(toolName, std::to_string(a), started.pid);
  } catch (const rt::RuntimeError&) {
    return 0;
  }
  instance = a;
  instanceKey = std::to_string(a);
  return -1;
}

bool gfnStartedWithHostFields(const std::vector<std::string>& args, long long hostWindow,
                              const std::string& instanceKey) {
  std::string line;
  for (const std::string& a : args) line += (line.empty() ? "" : " ") + a;
  std::vector<std::string> f;
  for (std::size_t at = 0;; ++at) {
    const std::size_t comma = line.find(',', at);
    f.push_back(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) break;
    at = comma;
  }
  return f.size() == 6 && f[0] == std::to_string(hostWindow) && f[2] == HostMailboxKey && f[3] == instanceKey &&
         f[5] == ExchangeSection;
}

int gfnAdoptStartedTool(const std::string& toolName, const std::string& instanceKey, long long hostWindow) {
  if (!IsPlainKeyName(toolName) || !IsPlainKeyName(instanceKey) || instanceKey == ClosedInstanceKey) return 0;
  for (const auto& p : platform::Processes::RunningPrograms(toolName))
    if (gfnStartedWithHostFields(p.args, hostWindow, instanceKey)) return addRunningTool(toolName, instanceKey, p.pid);
  return 0;
}

void gsbMoveTool(const std::string& toolName, const std::string& instanceKey, int x, int y) {
  std::string ignored;
  gfnPostAndWait(toolName, instanceKey,
                 "MoveWin," + std::to_string(x) + "," + std::to_string(y) + ",-1,-1", ignored);
}

bool gfnMoveOwnWindow(QWidget* window, const std::string& command, int startWidth, int startHeight,
                      int minusOneWidth, int minusOneHeight) {
  MoveWinPlace place;
  if (!gfnMoveWinPlace(command, startWidth, startHeight, minusOneWidth, minusOneHeight, place)) return false;
  if (place.NormalState) window->setWindowState(Qt::WindowNoState);
  platform::Windows::Move(window, place.X, place.Y, place.Width, place.Height);
  if (window->isVisible()) window->raise();
  return true;
}

void gsbCascadeTools(int x, int y) {
  int dx = 0, dy = 0, columnStart = 0, columnCount = 0;
  for (int i = 1; i <= RunningTools.Count(); ++i) {
    if (RunningTools.ToolName(i) == "Stashor" || RunningTools.InstanceKey(i) == ClosedInstanceKey)
      continue;
    ++columnCount;
    if (!activate(i)) continue;
    post(i, "MoveWin," + std::to_string(x + dx) + "," + std::to_string(y + dy) + ",-1,-1");
    dx += 30;
    dy += 30;
    if (columnCount == 12) {
      columnCount = 0;
      columnStart += 60;
      dx = columnStart;
      dy = 0;
    }
  }
}

void gsbTileTools(int widthTwips, int x, int y) {
  int count = 0;
  for (int i = 1; i <= RunningTools.Count(); ++i)
    if (activate(i)) ++count;
  int share = 0;
  if (count > 1)
    share = rt::CInt(static_cast<double>(widthTwips) / kTwipsPerPixel / static_cast<double>(count));
  int offset = 0;
  for (int i = 1; i <= RunningTools.Count(); ++i) {
    if (!activate(i)) continue;
    post(i, "MoveWin," + rt::Str(x + offset) + "," + rt::Str(y) + ",-1,-1");
    offset += share;
  }
}

void gsbBroadcastDataChanged(const std::string& senderInstanceKey) {
  for (int i = 1; i <= RunningTools.Count(); ++i) {
    if (RunningTools.InstanceKey(i) == ClosedInstanceKey) continue;
    if (!isLive(i)) continue;
    if (RunningTools.InstanceKey(i) == senderInstanceKey) continue;
    post(i, "DataChanged");
  }
}

void gsbBroadcastDeleteFile(const std::string& path) {
  for (int i = 1; i <= RunningTools.Count(); ++i) {
    if (RunningTools.InstanceKey(i) == ClosedInstanceKey) continue;
    if (!isLive(i)) continue;
    post(i, "DeleteFile," + path);
  }
}

int gfnAnyToolOpen() {
  for (int i = 1; i <= RunningTools.Count(); ++i)
    if (hasWindow(RunningTools.ToolName(i))) return -1;
  return 0;
}

int gfnCloseAllTools() {
  ClosingTools = -1;
  // Every live instance is asked to end at once, and the pause ends as soon as the last of them
  // has: closing many tools costs no more than the slowest of them, at most SleepIntervalDE.
  std::vector<int> ending;
  for (int i = 1; i <= RunningTools.Count(); ++i) {
    if (RunningTools.InstanceKey(i) == ClosedInstanceKey) continue;
    const long long pid = pidOf(i);
    if (pid > 0 && platform::Processes::PoliteClose(static_cast<int>(pid))) ending.push_back(static_cast<int>(pid));
  }
  const double start = rt::MonotonicSeconds();
  for (;;) {
    handleEvents();
    std::erase_if(ending, [](int pid) { return !platform::Processes::IsAlive(pid); });
    if (ending.empty() || rt::MonotonicSeconds() - start > static_cast<double>(SleepIntervalDE)) break;
    platform::Processes::Wait(ending.front(), 0.002);
  }
  // What still runs after the pause is ended.
  for (int pid : ending) platform::Processes::Terminate(pid);
  ClosingTools = 0;
  RunningTools = RunningToolTable{};
  return -1;
}

}  // namespace ToolFrame
