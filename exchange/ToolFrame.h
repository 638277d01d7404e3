#pragma once
// ToolFrame, the data-exchange module every program of the suite carries: photometric records as
// texts in the exchange section of the settings store, the record copy and small helpers, the
// command mailboxes and their splitter, the tool command line and the running-tool table.
//
// This header is the display-free part (library veldra_exchange_core). What waits with events
// flowing, starts processes or touches windows is in exchange/ToolFrameTools.h (veldra_exchange).
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "readers/PhotometricRecord.h"
#include "runtime/Array.h"

namespace ToolFrame {

// ---- Exchange section -------------------------------------------------------------------------

// Settings application of every exchange section and mailbox.
inline constexpr const char* ExchangeApplication = "VeldraDesk";
// The host's mailbox key, handed to every tool as field 3 of its command line.
inline constexpr const char* HostMailboxKey = "VeldraZV";
// Slots of the exchange section.
inline constexpr int MaxExchangeSlots = 25;

// The section through which one host and its tools talk: "Data Exchange" or "Data Exchange_<n>".
// The host chooses it at start-up, a tool takes it from field 6 of its command line.
extern std::string ExchangeSection;
// Number of slots the record reader walks (the host: 25; a tool: field 5 of its command line).
// The reader lowers it to 25 when it is larger.
extern int FilesToRead;
// The longest gfnCloseAllTools waits for the tools it asked to end, in seconds (setting SleepIntervalDE).
extern float SleepIntervalDE;
// Help files: path 1 for topics of 100 and more, path 2 for smaller ones.
extern std::string HelpPath1;
extern std::string HelpPath2;

// True for "Data Exchange" and "Data Exchange_1" to "Data Exchange_25" (no leading zero).
bool IsExchangeSectionName(const std::string& name);
// True for a mailbox name part made only of letters, digits, "_" and "-" (1 to 64 characters)
// that is not one of the exchange section's own keys ("Active", "Filename3" ...).
bool IsPlainKeyName(const std::string& name);

// ---- Records as texts ---------------------------------------------------------------------------

// Key names compared without letter case, as the store compares them.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
// The texts of an exchange section, by key name.
using ExchangeTexts = std::map<std::string, std::string, NoCaseLess>;
// Key and text pairs in the order they are saved.
using KeyTextList = std::vector<std::pair<std::string, std::string>>;

// The eleven key names of a slot ("Filename3" ...) in the order gsbClearRecords empties them.
std::vector<std::string> gfnSlotKeyNames(int slot);
// Appends the key texts of record r for a slot, in the writer's order (HorAngles before
// VertAngles; no KeywordData without keyword lines, no TiltData without TILT=INCLUDE). Raises a
// run-time error for a record that cannot be written (keyword array never sized, counts past the
// arrays).
void gsbRecordKeyTexts(const PhotometricRecord& r, int slot, KeyTextList& out);
// Reads the record of a slot from the texts into r (which is replaced). Returns 0 when read,
// -1 when the slot's file name is empty, 1 with a "Problem parsing ..." message, or a run-time
// error number with "<description> (<step>)". r keeps what was read before a failure.
int gfnRecordFromTexts(const ExchangeTexts& texts, int slot, PhotometricRecord& r, std::string& message);

// Writes VeldraMain::ScratchRecords from firstRecord onward into slots firstSlot to lastSlot,
// after emptying all slots, in one store transaction; returns the number of records written
// (0 on any fault). A slot past 25 that would receive a record ends the write with the
// "Load Data" limit message.
int gfnWriteRecords(int firstSlot, int lastSlot, int firstRecord);
// Replaces VeldraMain::ScratchRecords with the records of slots 1 to FilesToRead. Returns 0 when a
// record was read, -1 when every slot was empty, 1 with a "Problem parsing ..." message, or a
// run-time error number with "<description> (<step>)" as the message.
int gfnReadRecords(std::string& message);
// The same into the caller's array (a tool that keeps the shown records while it reads anew).
int gfnReadRecordsInto(PhotometricRecords& records, std::string& message);
// gfnReadRecordsInto for a window's re-read on DATACHANGED: an error that escapes the read comes back
// as its number (75 for one that is not a run-time error) and its text, like the read's own faults.
int gfnReadRecordsCaught(PhotometricRecords& records, std::string& message);
// The same from texts of the section read earlier (gfnTakeCommandWithTexts).
int gfnReadRecordsFromTexts(const ExchangeTexts& texts, std::string& message);
int gfnReadRecordsFromTexts(const ExchangeTexts& texts, PhotometricRecords& records, std::string& message);
// The form the tools call; the mailbox key and sub-key are not used.
int gfnReadRecords(const std::string& key, const std::string& subKey, std::string& message);
// Empties the eleven keys of slots 1 to 25.
void gsbClearRecords();

// ---- The host's claim of the section ------------------------------------------------------------

// The key of the exchange section that a host sets while records it wrote wait for their reader
// (a started instance): "<process id>,<seconds since 1970>", empty when nobody holds it. A tool
// sends no records while another live process holds it.
inline constexpr const char* SectionClaimKey = "HostClaim";
// The key of a numbered exchange section ("Data Exchange_<n>") that names the host using it:
// "<process id>,<start time>" (platform::Processes::StartTime), set with "Active" in one step.
inline constexpr const char* SectionHostKey = "ActiveHost";
// Claims the first numbered section that is free for this process, in one store transaction, so
// that two hosts starting at once never take the same one: sets its "Active" to "True" and its
// SectionHostKey. A section counts as free unless its "Active" is "True" and its host still runs
// (the same id and start time), so that a host that was killed leaves its section free. Returns
// the section's name, empty when all 25 are in use.
std::string gfnClaimNumberedSection();
// Names this process as the host of section (SectionHostKey), as the first host does for
// "Data Exchange", so that a program that starts a tool beside it finds it.
void gsbNameSectionHost(const std::string& section);
// The process id of the host that section names (SectionHostKey) while that process still runs
// (the same id and start time), else 0.
int gfnSectionHostPid(const std::string& section);
// The key of an exchange section that holds the caption of its host's main window. Each host
// writes its own there as it starts, so that its tools and the library launcher find its window
// by it, whichever host wrote the AppCaption setting of section "VeldraDesk" last.
inline constexpr const char* SectionCaptionKey = "AppCaption";
// Writes caption as the caption of the host of section (SectionCaptionKey).
void gsbNameSectionCaption(const std::string& section, const std::string& caption);
// The caption that the host of section wrote there; where none is (a tool that a program other
// than the host started), the AppCaption setting of section "VeldraDesk", else "VeldraDesk".
std::string gfnHostCaption(const std::string& section);

// Seconds after which a claim counts as left behind even when its process id is in use again.
inline constexpr double SectionClaimSeconds = 60.0;

// True when claim (a SectionClaimKey text) is held by another process that still runs and was set
// less than SectionClaimSeconds ago; a claim of this process, or of one that has ended, is free.
bool gfnClaimedByOther(const std::string& claim);
// The host's write of VeldraMain::ScratchRecords (as gfnWriteRecords) in one store transaction
// that first checks that nobody else claims the section and that no command that comes with
// records ("Send..." words) waits in the host's mailbox: the section holds that tool's records
// until the host has taken its command. With claim, the same transaction sets the claim to this
// process (gsbReleaseSectionClaim ends it). Returns the number of records written (0 on any
// fault), or -1 when nothing was written because such a command waits or the section is claimed.
int gfnHostWriteRecords(int firstSlot, int lastSlot, int firstRecord, bool claim);
// Empties the claim when this process holds it. Never raises.
void gsbReleaseSectionClaim() noexcept;

// ---- The host's process (tools) -----------------------------------------------------------------

// The process of the host that started this tool program.
struct HostProcess {
  int Pid = 0;                       // 0: no host is watched
  unsigned long long StartTime = 0;  // platform::Processes::StartTime of Pid when it was found
  std::string InstanceKey;           // the tool instance whose mailbox hears of the host's end
  long long Window = 0;              // the host's main window (field 1 of the tool's start)
};
// The host that the receiving step watches: found by gfnParseToolStartArgs for a start with a host
// (field 1 not 0), emptied once the receiving step has reported it gone.
extern HostProcess WatchedHost;
// The host of a tool started on section: the host that the numbered section names
// (SectionHostKey) when it still runs, else the live process that claims the section
// (SectionClaimKey: the host's records wait for this instance), else this process's parent.
HostProcess gfnFindHostProcess(const std::string& section);
// True when the host's process has ended, or its id now names a later process.
bool gfnHostProcessEnded(const HostProcess& host);

// ---- Record copy and helpers --------------------------------------------------------------------

// Copies the exchanged fields and Saved of source(sourceIndex) into target(targetIndex), growing
// target when it is shorter. multiplierFlag -1: each candela value is multiplied by Multiplier and
// rounded to 3 decimals. Source and target may be the same array.
void gsbCopyRecord(const PhotometricRecords& source, int sourceIndex, PhotometricRecords& target,
                   int targetIndex, int multiplierFlag);
// floor(x * 10^decimals + 0.5) / 10^decimals of the value taken through its text form; 0 gives 0.
// Decimals outside 0..9 raise 6 "Overflow".
double gfnRound(double value, int decimals);
double gfnRound(float value, int decimals);
double gfnRound(long long value, int decimals);
// gfnRound(value, 3): the steps of angle-set texts, the template tool's dimensions.
double gfnRoundThousandths(double value);
// File name without folder ("/" or "\") and without anything from its first ".".
std::string gfnBaseFileName(const std::string& path);
// What the host's list knows a loaded file by: its name with extension, without folder, in
// capitals (rt::UCaseName). Two paths of one such name are one loaded file.
std::string gfnLoadedFileName(const std::string& path);
// -1 when the path (trimmed) is not empty, has a base name and exists (a folder counts), else 0.
int gfnFileExists(const std::string& path);

// ---- Mailboxes and commands ---------------------------------------------------------------------

// The mailbox key: "<tool name>|<instance key>", or the tool name alone for an empty instance key.
std::string gfnMailboxKey(const std::string& toolName, const std::string& instanceKey);
// Saves text into a mailbox of the exchange section (no wait), over whatever it holds.
void gsbPostCommand(const std::string& toolName, const std::string& instanceKey, const std::string& text);
// Wakes the receiver of a mailbox that watches it (gsbStartPolling) once what was saved so far is
// committed (platform/StoreBells.h); every post does this after its save.
void gsbRingMailbox(const std::string& mailbox);
// Saves text into a mailbox only when it is empty, in one step; false when it still holds a
// command that its receiver has not taken (several senders share the host's mailbox).
bool gfnPostIfFree(const std::string& mailbox, const std::string& text);
// The longest command a receiver takes: far above any real one (a command holds a word, a sender
// and at most one path). A longer text is taken out of the mailbox and dropped.
inline constexpr std::size_t MaxCommandLength = 8192;
// The receiving step: reads the mailbox and empties it in one step; empty when nothing waits or
// the text is longer than MaxCommandLength. When nothing waits in the mailbox of WatchedHost's
// instance and the host's process has ended, it hands out "Close" once, as if the host had posted
// it: a tool whose host is gone (or never ran) closes the way its own "Close" handling does,
// rather than waiting for it for good.
std::string gfnTakeCommand(const std::string& toolName, const std::string& instanceKey);
// gfnTakeCommand for a tool's poll timer: "" also when the store fails (busy or gone), so that no
// exception leaves the timer; the next tick polls again.
std::string gfnPollCommand(const std::string& toolName, const std::string& instanceKey);
// A tool's poll tick: true with the waiting command in command; false, command kept, when the tool
// has no instance key (it was started without a host) or nothing waits.
bool gfnPollInto(const std::string& toolName, const std::string& instanceKey, std::string& command);
// The host's receiving step: takes the command and, in the same step, the texts of the exchange
// section, which hold the records that came with it (texts stays empty when nothing waits or the
// command is dropped for its length).
std::string gfnTakeCommandWithTexts(const std::string& toolName, const std::string& instanceKey,
                                    ExchangeTexts& texts);

// Cuts text into lines at LF (dropping the character before each LF, empty lines not counted) and,
// unless linesOnly is -1, every line into as many comma fields as the last line has:
// fields(line, field), both from 1. A line with fewer fields than the last line raises 9.
void gsbSplitCommand(const std::string& text, rt::Array2<std::string>& fields,
                     rt::Array1<std::string>& lines, int& lineCount, int& fieldCount, int linesOnly);

// A mailbox command as every program reads it: its lines and fields as gsbSplitCommand cuts them,
// and its word, the first field of the first line trimmed and upper-cased ("" with no line).
struct ToolCommand {
  rt::Array2<std::string> Fields;
  rt::Array1<std::string> Lines;
  int LineCount = 0;
  int FieldCount = 0;
  std::string Word;
};
// What a program makes of a text whose lines have fewer fields than its last line: error 9 goes
// on to the caller, or the text counts as no command (no line, no word).
enum class UnevenCommand { Raise, NoCommand };
ToolCommand gfnReadCommand(const std::string& text, UnevenCommand uneven);
// A window's handler of one command word (upper case).
struct CommandHandler {
  const char* Word;
  std::function<void()> Run;
};
// Runs the handler of the text's word as gfnReadCommand reads it with NoCommand (a text without a
// line has the word "", which no handler has); false when no handler has the word.
bool gfnRunCommand(const std::string& text, const std::vector<CommandHandler>& handlers);

// ---- MOVEWIN --------------------------------------------------------------------------------------

// Where a tool's window goes on "MOVEWIN,<x>,<y>,<width>,<height>" (pixels, each field's number
// rounded to a whole number; a field that is no number, or one past the int range, counts as 0).
struct MoveWinPlace {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool NormalState = false;  // the window state becomes normal (a width or height of 0)
};
// False (nothing moves) when the command's last line has fewer than five fields. A width or
// height of 0 gives the start size (and the normal state); otherwise a width or height of -1
// gives minusOneSize, which is what each tool makes of -1 (its current size, or the size it
// remembers); otherwise the size given.
bool gfnMoveWinPlace(const std::string& command, int startWidth, int startHeight, int minusOneWidth,
                     int minusOneHeight, MoveWinPlace& place);

// ---- Tool command line --------------------------------------------------------------------------

// The six fields a tool is started with.
struct ToolStartArgs {
  long long HostWindow = 0;   // field 1: the host main window's handle
  int Embed = 0;              // field 2: 1 embed into the host window, 0 not
  std::string HostKey;        // field 3: the host's mailbox key
  std::string InstanceKey;    // field 4: this instance's key
  int LoadedCount = 0;        // field 5: files loaded in the host (the tool's FilesToRead)
  std::string Section;        // field 6: the ExchangeSection
};

// The comma-joined six fields, without blanks: "<window>,<1|0>,VeldraZV,<key>,<count>,<section>".
// embedFlag -1 asks for embedding.
std::string gfnToolStartFields(long long hostWindow, int embedFlag, const std::string& instanceKey,
                               int loadedCount, const std::string& section);
// The full command line as the host shows it: the program path in double quotes, a blank, fields.
std::string gfnToolStartArgs(const std::string& programPath, const std::string& fields);
// A program's command-line text: its arguments joined with blanks.
std::string gfnCommandLineText(int argc, char** argv);
// Takes the six fields of a tool command line. False (with the reason in message) unless the text
// splits into exactly six comma fields, fields 3 and 4 are plain key names and field 6 names an
// exchange section. Fields 1, 2 and 5 are read leniently (no number reads as 0). A start with a
// host (field 1 not 0) sets WatchedHost (gfnFindHostProcess of field 6).
bool gfnParseToolStartArgs(const std::string& commandLine, ToolStartArgs& args, std::string& message);
// The link a started tool keeps to its host, fields 1 to 4 of its command line; each tool holds one,
// its namespace's Run.
struct RunValues {
  long long HostWindow = 0;    // field 1; 0 without a host
  bool EmbedFlag = false;      // field 2: the window goes into the host's
  std::string HostCommandKey;  // field 3: the host's mailbox key
  std::string InstanceKey;     // field 4: this instance's key
};
// Fields 1 to 4 into run (embedded for field 2 not 0), field 6 into ExchangeSection.
void gsbTakeStartArgs(const ToolStartArgs& args, RunValues& run);

// ---- Running tools (host) -----------------------------------------------------------------------

// The instance key of a closed instance.
inline constexpr const char* ClosedInstanceKey = "-99";

// Four parallel 1-based lists, one entry per instance started since the last close of all tools.
struct RunningToolTable {
  rt::Array1<std::string> ToolName;
  rt::Array1<std::string> InstanceKey;  // decimal text of the instance number, or "-99"
  rt::Array1<long long> ProcessHandle;  // 0 when the start failed
  rt::Array1<long long> ProcessId;      // 0 when a later instance received the same id
  int Count() const { return ToolName.Count(); }
};
extern RunningToolTable RunningTools;

// The first entry whose tool name and instance key equal the given ones exactly; 0 when none.
int gfnFindRunningTool(const std::string& toolName, const std::string& instanceKey);

// ---- Registered tools (filled by the host from the tool registry) --------------------------------

struct ToolRegistryEntry {
  std::string ToolActName;      // base name of the program file; key, table name, mailbox name
  std::string ToolPath;         // folder of the program file, no trailing separator
  std::string ToolDisplayName;
  std::string ToolTip;
  int ToolType = 0;
  int ToolMaxFiles = 0;
  std::string ToolIconFile;     // full path of the picture when it exists, else empty
};
// 1-based, in the order the registry was read; the index is the tool's registry index.
extern rt::Array1<ToolRegistryEntry> RegisteredTools;

}  // namespace ToolFrame
