#pragma once
// modOpen, the opening tool's module: the findings list, the diagnosing IES reader with its line
// and number readers, automatic repair and the expansion of an incomplete photometric web.
// Display-free: the windows attach themselves through the two hooks below.
#include <functional>
#include <string>
#include <vector>

#include "readers/PhotometricRecord.h"
#include "readers/VeldraMain.h"

namespace modOpen {

// Open results of every reader of the tool.
enum OpenResult : int { Clean = 0, AutoFixable = 1, NotFixable = 2, WarningsOnly = 3, Encrypted = 4 };

// The largest file the tool opens (bytes): a photometric file, or a file its text names.
inline constexpr long long kMaxOpenFileBytes = 1024000;

// Error numbers of the reader's failure path.
inline constexpr int errUserCancelled = 3985;   // "User Cancelled auto-repairs."
inline constexpr int errPastEndOfText = 31337;  // the line or number reader ran past the text
inline constexpr int errLineTooLong = 31338;    // the line reader met a line no header holds
// Both end the reading with their finding already listed.
inline bool gfnEndedByLineReader(int errorNumber) {
  return errorNumber == errPastEndOfText || errorNumber == errLineTooLong;
}

// The current file line (every finding carries it): the line that holds the line or the value
// read last. And the name of the value being read.
extern long glLineNumber;
extern std::string gsReadItem;
// The values that the number reader could not take as numbers (each one a finding), counted on.
extern long glNonNumericValues;

// ---- Findings -------------------------------------------------------------------------------
// The finding lines in the order they were added (the contents of both findings lists).
extern std::vector<std::string> gFindings;
// Called with each new finding line (nullptr: none); the windows add it to their lists.
extern std::function<void(const std::string&)> gFindingAdded;
// Called when the reader empties the lists.
extern std::function<void()> gFindingsCleared;
// "Line:  5 ERROR: 2  abc" / "Line: 12 WARNING: 27 abc".
std::string gfnFindingLine(int code, long line, const std::string& text, int warning);
void gsbAddFinding(int code, long line, const std::string& text, int warning);
void gsbClearFindings();
// The line number and the code that a finding line names (0 when it names none).
long gfnFindingLineNumber(const std::string& findingLine);
int gfnFindingCode(const std::string& findingLine);

// ---- Automatic repair -------------------------------------------------------------------------
// Shows one repair and returns the answer; the tool sets it to its dialog, tests to a script.
using AutoRepairHandler = std::function<std::string(const std::string& title,
    const std::string& suggestion, const std::string& diagnosis, int helpTopic,
    const std::string& path)>;
extern AutoRepairHandler gAutoRepairHandler;
// The answer to one repair; "Cancelled" (or no handler) raises 3985.
std::string gfnAutoRepair(const std::string& title, const std::string& suggestion,
                          const std::string& diagnosis, int helpTopic, const std::string& path);
// where 1: a new last element 0; otherwise a new first element 0. count rises by 1.
void gsbInsertAngle(rt::Array1<float>& list, int where, int& count);
// Grows Candela by one plane (horizontal -1 front, 1 end) or one vertical angle (vertical).
void gsbExpandWeb(PhotometricRecord& r, int horizontal, int vertical);
// The four expansion steps for the record's type.
void gsbExpandToValidAngles(PhotometricRecord& r);

// ---- Reader helpers -------------------------------------------------------------------------
// pos is 1-based and moves through text. The rest of the current line (a header line: one longer
// than any header is a finding that ends the reading).
std::string gfnReadToken(const std::string& text, long long& pos);
// Whether a comma separates values: in IES and TM14 text it does (unless it is a decimal comma,
// readers/ValueText.h); in EULUMDAT, one value a line, it never does.
enum class CommaRule { Separates, NeverSeparates };
// The next value: blanks, tabs and line ends (and separating commas) end it; a value that is not
// wholly a number ("2x6", "255,7" with a decimal comma, a word), or one beyond the range of a
// single, is a finding on its line and reads as 0, never as two values. At the end of the text:
// the finding "Premature End of file" and errPastEndOfText, which ends the reading as the line
// reader's does.
float gfnReadNumber(const std::string& text, long long& pos, CommaRule commas = CommaRule::Separates);
// The same number at double precision (gfnReadNumber is this value at single precision).
double gfnReadNumberValue(const std::string& text, long long& pos, CommaRule commas = CommaRule::Separates);
// Moves pos to the next value and glLineNumber to its line.
void gsbSkipToNumber(const std::string& text, long long& pos);
bool gfnHasPipe(const std::string& text);
bool gfnCheckKeyword(const std::string& line, bool formatLine);
void gsbAddKeywordLine(PhotometricRecord& r, const std::string& text);
int gfnFindKeywordLine(const PhotometricRecord& r, const std::string& keyword);
void gfnReadTiltBlock(PhotometricRecord& r, const std::string& text, long long& pos);
void gsbClearRecord(PhotometricRecord& r);
// The shortest text of a number as findings and repairs show it.
std::string gfnNumberText(double value);

// The external tilt file that a "TILT=<name>" line names, resolved in the folder of the
// photometric file: a plain relative name inside that folder (no absolute path, no ".."), a
// regular file of at most 1,024,000 bytes. False when there is no such file.
bool gfnReadExternalTilt(const std::string& photometricPath, const std::string& name,
                         std::string& text);

// The diagnosing IES reader. autoRepair 0: diagnosis; -1: automatic repair.
int gfnReadIESFile(PhotometricRecord& r, const std::string& text, long long length,
                   long long& pos, int autoRepair);

}  // namespace modOpen

namespace modOpen {
// ---- Repaired-file writer -------------------------------------------------------------------
// The IES LM-63 text of a record (without the final line end): angles "#0.00", candela "#0.00#".
std::string gfnComposeIESText(PhotometricRecord& r);
// Writes the record to its Filename; a write error asks "OK to Retry, Cancel to quit." and
// returns false on Cancel.
bool gfnWriteIESFile(PhotometricRecord& r);
}  // namespace modOpen

namespace modOpen {
// ---- Per-file open -----------------------------------------------------------------------------
// Console choices.
enum ConsoleChoice : int { ChooseAutomatic = 0, ChooseManual = 1, ChooseCancel = 2, ChooseOK = 3 };
// Set when the user declined to save a repaired file during the run.
extern bool gbUnsavedRepair;
// Set by a reader that opens a record whose values differ from the file's (a nadir the user
// had averaged, a pole evened): such a record goes to the host as not saved.
extern bool gbReadChangedRecord;
// The IgnoreWarnings setting as the run read it.
extern bool gbIgnoreWarnings;
// The Repair Console: shows the findings for the open result and returns the choice.
extern std::function<int(int openResult, const std::string& caption)> gConsoleHandler;
// The manual-repair window, laid out for the file's format: edits the text; false when the user
// left it without Retry Open.
extern std::function<bool(std::string& text, const std::string& path, PhotometricFormat format)> gManualHandler;
// Asks for the repaired file's name and writes it (gsbSaveRepairedAs); sets gbUnsavedRepair on Cancel.
extern std::function<void(PhotometricRecord& r)> gSaveRepairedHandler;
// Reads one file into the record: 1 opened (to go to the host), 0 not.
int gfnOpenFile(PhotometricRecord& r, std::string& path);
// The opening tool's record writer: candela rounded to three decimals, written together with the
// host command once the host's mailbox is free, then waiting for its take
// (ToolFrame::gfnSendRecordsAndWait): records written, 0 or -1 when nothing was sent.
int gfnSendRecordsRounded(PhotometricRecords& records, int firstSlot, int lastSlot, int firstRecord,
                          const std::string& hostKey, const std::string& command, std::string& errorText);
}  // namespace modOpen

namespace modOpen {
// ---- EULUMDAT and TM14 readers --------------------------------------------------------------
// The lamping options of an EULUMDAT file with two or more lamp sets: the dialog's caption, its
// label and one item per lamp set; returns the chosen item's index (0-based), -1 for none. No
// handler: -1, as OK without a choice (candela per 1000 lumens).
using LampingHandler = std::function<int(const std::string& caption, const std::string& label,
                                         const std::vector<std::string>& items)>;
extern LampingHandler gLampingHandler;
// The diagnosing EULUMDAT reader: Clean (no finding) or NotFixable.
int gfnOpenEULUM(PhotometricRecord& r, const std::string& text, long long length, long long& pos, int unused);
// The TM14 reader: error text empty on success, else its complaints run together.
void gfnReadTM14File(PhotometricRecord& r, const std::string& text, long long length, long long& pos,
                     std::string& errorText, int unused);
// The TM14 read as the per-file open takes it: a non-empty error text becomes finding 42 at
// line 1; any finding makes the result NotFixable.
int gfnOpenTM14(PhotometricRecord& r, const std::string& text);

// One file read by these readers without any window (the hooks as they are set; unset, they
// answer without asking): the file's bytes (at most 1,024,000), a fresh record, the reader.
struct ReaderOutcome {
  int result = NotFixable;
  PhotometricRecord record;
  std::vector<std::string> findings;
};
ReaderOutcome gfnReadEulumdatPath(const std::string& path);
ReaderOutcome gfnReadTM14Path(const std::string& path);
}  // namespace modOpen
