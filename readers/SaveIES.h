#pragma once
// The one IES LM-63 composer of the suite, and the write of a composed file with its error texts:
// the saving tool writes files with it, the editing tool composes the text of its raw editing,
// the new-file wizard writes its file. Each caller gives the line limit (readers/IesLineWrap.h)
// and the form of the candela values.
#include <functional>
#include <string>

#include "readers/IesLineWrap.h"
#include "readers/PhotometricRecord.h"

namespace SaveIES {

// Composes the IES text of a record into out (a fresh buffer with the caller's line limit): the
// keyword lines as stored, the TILT lines (TILT=INCLUDE with geometry, count and the two lists, or
// TILT=NONE), the lamp line, the ballast line with 1 as its second field, the vertical and
// horizontal angles and one row of candela values per horizontal angle, with no line end after the
// last row. Whole numbers in plain digits, Singles by rt::CStrLeadingZero (never an exponent),
// candela values by rt::Format with candelaForm. Value lists are wrapped piece by piece; every
// other line is appended whole. A failure (9 for a count larger than its array, 6 for an overflow)
// is raised with out holding the text composed up to it.
void gsbComposeIES(const PhotometricRecord& record, const char* candelaForm, IesLineWrap::Buffer& out);
// The same with each candela value's text from candelaText (the wizard's plain 15-digit form).
void gsbComposeIES(const PhotometricRecord& record, const std::function<std::string(double)>& candelaText,
                   IesLineWrap::Buffer& out);

// The two spellings of the error table: the IES writer's, and the TM14 and EULUMDAT writers',
// whose text for error 53 begins with a small "funny".
enum class MessageTable { IES, TM14AndEULUMDAT };
// The message for a write or compose error number ("Calculation Overflow", "Disk is full. ...";
// any other number "Windows Error <n> <description> <source>").
std::string gfnWriteErrorMessage(int number, const std::string& description, const std::string& source,
                                 MessageTable table = MessageTable::IES);
// Writes text and one final CR LF to filename through a temporary file in the same folder that
// replaces the target only when complete (a failed write leaves the old file as it was). On an
// error asks "<message>" CR LF "OK to Retry, Cancel to quit." titled "Error saving <filename>":
// OK writes once more and raises the error of a second failure to the caller (rt::RuntimeError),
// Cancel returns false.
bool gfnWriteComposedFile(const std::string& filename, const std::string& text, const std::string& source,
                          MessageTable table = MessageTable::IES);

}  // namespace SaveIES
