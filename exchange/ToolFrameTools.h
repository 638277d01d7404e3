#pragma once
// ToolFrame, the part that runs with window messages flowing (library veldra_exchange, Qt):
// post-and-wait, the pause, help, and the host's start and care of its tool programs.
#include <string>
#include <vector>

#include "exchange/ToolFrame.h"

class QTimer;
class QWidget;

namespace ToolFrame {

// Seconds post-and-wait waits for an instance in RunningTools to take its command.
inline constexpr double PostWaitSeconds = 1.0;

// Seconds a sender waits for a mailbox that still holds an untaken command to be emptied before
// it gives up posting (the post then fails with errMailboxBusy).
inline constexpr double MailboxFreeSeconds = 5.0;
// The error number of a post that found the mailbox full for MailboxFreeSeconds.
inline constexpr int errMailboxBusy = 75;

// Waits, keeping events flowing, until the mailbox of the exchange section is empty or the seconds
// have passed.
void gsbWaitForTake(const std::string& mailbox, double seconds);

// Posts text into a mailbox once it is empty: a command never overwrites one that its receiver
// has not taken yet. Waits with events flowing for at most MailboxFreeSeconds, then raises
// rt::RuntimeError errMailboxBusy ("Path/File access error: <mailbox> still holds a command").
void gsbPostWhenFree(const std::string& mailbox, const std::string& text);

// Saves text into the mailbox of toolName and instanceKey once it is empty (gsbPostWhenFree; to an
// instance of RunningTools whose process has ended, at once). When that instance is in
// RunningTools (the host's own instances), then waits with events flowing until the mailbox is
// empty or just over PostWaitSeconds have passed; "Close" first marks the entry closed ("-99").
// Returns 0, or a run-time error number with its description in errorText. A timeout of the take
// is not reported.
int gfnPostAndWait(const std::string& toolName, const std::string& instanceKey, const std::string& text,
                   std::string& errorText);

// Pauses for more than the given seconds on the monotonic clock, handling events at least once.
void gsbWaitSeconds(float seconds);

// Makes a mailbox's poll timer tick at once, outside its schedule, whenever a post rings the
// mailbox's bell (gsbRingMailbox), so that a command is taken as soon as it is posted; the
// timer's own ticks stay as the poll for a bell not heard. A tick never runs inside another:
// a post during a tick is taken right after it. Nothing while the timer is stopped.
void gsbWakeOnPost(QTimer& timer, const std::string& mailbox);

// Starts a tool's mailbox timer with its first tick as soon as events flow, then every interval:
// the "Start" that the host posts while the tool starts is taken at once, not an interval later.
// With an instance key, the mailbox of toolName and instanceKey wakes it (gsbWakeOnPost). The
// tool's dialogs stay above the window of the host that started it (WatchedHost) from then on.
void gsbStartPolling(QTimer& timer, const std::string& toolName, const std::string& instanceKey);

// Opens the help at a topic: HelpPath1 for topics of 100 and more, HelpPath2 below. A help path
// "<folder>/<name>.chm" stands for the HTML help folder "<folder>/<name>/" with one page
// "<topic>.htm" per topic, shown in the program's own help window (platform/HelpWindow.h); when that
// page is missing the user is told that help is not installed.
void gsbShowHelp(long topic);

// ---- Tool start and running tools (host) --------------------------------------------------------

// -1 while gfnCloseAllTools ends the tools, else 0.
extern int ClosingTools;

// Starts RegisteredTools(registryIndex) with its six-field command line, retrying for up to 5
// seconds, and makes its RunningTools entry. -1 with the instance number and key when a process
// was started; 0 (and no entry) when the entry could not be made or no attempt succeeded.
int gfnStartTool(const std::string& toolName, int registryIndex, long long hostWindow, int embedFlag,
                 int& instance, std::string& instanceKey);
// Makes the RunningTools entry of an instance of toolName that another program started with this
// host's six fields: a running process of this user whose program is toolName and whose command
// line names hostWindow, the host's mailbox key, instanceKey and ExchangeSection. Returns the
// entry's index, 0 when no such process runs (the key then names no sender of this host).
int gfnAdoptStartedTool(const std::string& toolName, const std::string& instanceKey, long long hostWindow);
// True when a program's arguments, joined with blanks, are the six fields of a start by this host:
// hostWindow, the host's mailbox key, instanceKey and ExchangeSection in fields 1, 3, 4 and 6.
bool gfnStartedWithHostFields(const std::vector<std::string>& args, long long hostWindow,
                              const std::string& instanceKey);
// Posts "MoveWin,<x>,<y>,-1,-1".
void gsbMoveTool(const std::string& toolName, const std::string& instanceKey, int x, int y);
// A tool's own MOVEWIN: puts window where gfnMoveWinPlace places it (sizes in pixels), in the
// normal state for a width or height of 0, and raises it when it is shown. False: nothing moved.
bool gfnMoveOwnWindow(QWidget* window, const std::string& command, int startWidth, int startHeight,
                      int minusOneWidth, int minusOneHeight);
// Cascades the live instances (the saving tool excepted) from x, y in pixels.
void gsbCascadeTools(int x, int y);
// Sets the instances side by side across widthTwips, from x, y in pixels.
void gsbTileTools(int widthTwips, int x, int y);
// Posts "DataChanged" to every live instance (not marked closed, its process running), whatever
// its window's caption, except the one with senderInstanceKey.
void gsbBroadcastDataChanged(const std::string& senderInstanceKey);
// Posts "DeleteFile,<path>" to every live instance, whatever its window's caption.
void gsbBroadcastDeleteFile(const std::string& path);
// -1 when the window of any started tool exists, else 0.
int gfnAnyToolOpen();
// Ends every instance not marked closed: asks all of them at once to end, waits with events flowing
// until they have or SleepIntervalDE has passed, terminates what still runs, and empties the table.
// Returns -1.
int gfnCloseAllTools();

}  // namespace ToolFrame

namespace ToolFrame {

// Seconds gfnPostAndWait_Old waits for the receiver to empty its key.
inline constexpr double PostWaitOldSeconds = 3.0;

// A tool's send of records with its command: writes VeldraMain::ScratchRecords into the slots
// (as gfnWriteRecords) and posts the command into mailbox (key + "|" + subKey, key alone for an
// empty subKey) in one step, once the mailbox is empty and no other live process claims the
// section (SectionClaimKey: the host's records wait for a started instance), so that no other
// sender's records replace them before the receiver has taken the command and they replace no
// records still unread; then waits for the take as gfnPostAndWait_Old. Returns the number of
// records written (0: none could be written, nothing posted), or -1 with errorText when the
// mailbox stayed full or the section claimed for MailboxFreeSeconds (nothing written or posted).
int gfnSendRecordsAndWait(int firstSlot, int lastSlot, int firstRecord, const std::string& key,
                          const std::string& subKey, const std::string& command, std::string& errorText);
// The same write without a command: the records go in once that mailbox is empty and the section
// unclaimed; nothing is posted or waited for.
int gfnWriteRecordsWhenFree(int firstSlot, int lastSlot, int firstRecord, const std::string& key,
                            const std::string& subKey, std::string& errorText);

// The older post-and-wait of the tool programs: saves value under key + "|" + subKey (key alone
// for an empty subKey) in the exchange section once that key is empty (gsbPostWhenFree), then handles events until the receiver has
// emptied that key or just over 3 seconds have passed (a timeout is not reported). Returns 0, or
// a settings-store error number with its description in errorText.
int gfnPostAndWait_Old(const std::string& key, const std::string& subKey, const std::string& value,
                       std::string& errorText);
// A closing tool's notice to its host, "CloseRemove,<tool>,<instance>", by gfnPostAndWait_Old;
// nothing without a host key, and a failure is not reported.
void gsbPostCloseRemove(const std::string& hostKey, const std::string& toolName, const std::string& instanceKey);

}  // namespace ToolFrame
