#pragma once
// The saving tool's writers and read-back checks, and the state they work on.
//
// The records: the tool's ScratchRecords is VeldraMain::ScratchRecords (readers/VeldraMain.h), the
// array that ToolFrame::gfnReadRecords fills from the exchange section and gfnWriteRecords writes
// back. gCurrentRecord names the record being saved; every writer writes
// VeldraMain::ScratchRecords(gCurrentRecord) to its Filename.
#include <string>

#include "readers/PhotometricRecord.h"
#include "readers/SaveIES.h"

namespace Stashor {

// Index into VeldraMain::ScratchRecords of the record being saved; set by the START loop.
extern int gCurrentRecord;
// VeldraMain::ScratchRecords(gCurrentRecord); raises 9 "Subscript out of range" when none.
PhotometricRecord& CurrentRecord();

// A writer composes from the current record, and it and its header dialog change it on the way
// (the format line, the answered keyword lines, the figures the file states). Made as a writer
// begins, this holds the record as it was and puts it back when the writer ends without writing
// the file (Cancel on its dialog or notice, a refusal, an error, a failed write given up), so that
// the record the tool holds and sends back changes only with a save that goes through.
class RecordKeptUnlessWritten {
 public:
  RecordKeptUnlessWritten();
  ~RecordKeptUnlessWritten();
  RecordKeptUnlessWritten(const RecordKeptUnlessWritten&) = delete;
  RecordKeptUnlessWritten& operator=(const RecordKeptUnlessWritten&) = delete;
  // The writer's result, which says whether the file was written.
  bool Written(bool written);

 private:
  int slot_;
  PhotometricRecord held_;
  bool written_ = false;
};

}  // namespace Stashor

namespace SaveIES {

// Writes the current record as an IES LM-63 file; false when the user gave up after an error.
// Keyword line 1 of the record may change with the write (format-line rule, readers/IesLineWrap.h).
bool gfnWriteIESFile();

// Reads the TM14 file at filename back into record; errorText is emptied first and holds the
// reason on failure.
void gfnReadTM14File(PhotometricRecord& record, const std::string& filename, std::string& errorText);

// ---- Shared by the three writers ----------------------------------------------------------------

// The error texts and the write-with-retry are the suite's (readers/SaveIES.h); the saving tool
// names itself as the source of an error.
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
