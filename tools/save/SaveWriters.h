#pragma once
// The saving tool's writers and read-back checks, and the state they work on.
//
// The records: the tool's ScratchRecords is VeldraMain::ScratchRecords (readers/VeldraMain.h), the
// array that ToolFrame::gfnReadRecords fills from the exchange section and gfnWriteRecords writes
// back. gCurrentRecord names the record being saved; every writer writes
// VeldraMain::ScratchRecords(gCurrentRecord) to its Filename.
#include <string>

#include "readers/PhotometricRecord.h"

namespace Stashor {

// Index into VeldraMain::ScratchRecords of the record being saved; set by the START loop.
extern int gCurrentRecord;
// VeldraMain::ScratchRecords(gCurrentRecord); raises 9 "Subscript out of range" when none.
PhotometricRecord& CurrentRecord();

}  // namespace Stashor

namespace SaveIES {

// Writes the current record as an IES LM-63 file; false when the user gave up after an error.
// Keyword line 1 of the record may change (format-line rule, readers/IesLineWrap.h).
bool gfnWriteIESFile();

// Reads the TM14 file at filename back into record; errorText is emptied first and holds the
// reason on failure.
void gfnReadTM14File(PhotometricRecord& record, const std::string& filename, std::string& errorText);

// ---- Shared by the three writers ----------------------------------------------------------------

// The two spellings of the error table: the IES writer's, and the TM14 and EULUMDAT writers',
// whose text for error 53 begins with a small "funny".
enum class MessageTable { IES, TM14AndEULUMDAT };
// The message for a write or compose error number ("Disk is full. ...", "Windows Error <n> ...").
std::string gfnWriteErrorMessage(int number, const std::string& description, const std::string& source,
                                 MessageTable table = MessageTable::IES);
// The file write of all three writers: text and one final CR LF to filename through a temporary
// file in the same folder that replaces the target only when complete (a failed write leaves the
// old file as it was). On an error asks "<message>" CR LF "OK to Retry, Cancel to quit." titled
// "Error saving <filename>": OK writes again (and asks again after another error), Cancel
// returns false.
bool gfnWriteComposedFile(const std::string& filename, const std::string& text,
                          MessageTable table = MessageTable::IES);
// Shows the message of an error met while composing (nothing is written) and returns false.
bool gfnComposeFailed(int number, const std::string& description, const std::string& filename);

}  // namespace SaveIES

namespace SaveTM14 {

// Writes the current record as a CIBSE TM14 file; false when nothing was written.
bool gfnWriteTM14File();
// Reads the EULUMDAT file at filename back into record; errorText as SaveIES::gfnReadTM14File.
void gfnReadEULUMDATFile(PhotometricRecord& record, const std::string& filename, std::string& errorText);

}  // namespace SaveTM14

namespace SaveEULUMDAT {

// Writes the current record as an EULUMDAT file; false when nothing was written.
bool gfnWriteEULUMDATFile();

}  // namespace SaveEULUMDAT
