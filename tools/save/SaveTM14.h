#pragma once
// The CIBSE TM14 writer of the saving tool and the check that reads a written TM14 file back.
#include <string>

#include "readers/PhotometricRecord.h"

namespace SaveTM14 {
// Writes ScratchRecords(gCurrentRecord) as TM14 to its Filename. False: absolute photometry,
// Cancel in the header dialog, a failed composition, or the user gave up after a write error.
bool gfnWriteTM14File();
// Appends a piece to the output buffer by the IES writers' wrap rule (readers/IesLineWrap.h) with
// the line limit 60: a piece without CR LF that would take the line past 59 characters opens a
// new line first.
void gsbAppendWrapped(const std::string& text);
}  // namespace SaveTM14

namespace SaveIES {
// Reads a written TM14 file back into record (normalised as the host's TM14 reader holds it:
// intensities in candela, multiplier 1); error text empty when the file passed every check.
void gfnReadTM14File(PhotometricRecord& record, const std::string& path, std::string& errorText);
}  // namespace SaveIES
