#pragma once
// The raw IES text parser of the Edit Raw dialog, free of window code: IES LM-63 text edited by
// hand into a PhotometricRecord, answering only valid or invalid (no messages). Header lines are
// read line by line up to the TILT line; from there every value is a token, wherever the lines
// break. The target is written while the text is read, so after an invalid text it holds a mixture.
// The dialog dlgPreview (tools/edit/dlgPreview.h) calls these under its own names.
#include <cstddef>
#include <string>

#include "readers/PhotometricRecord.h"

namespace RawIES {

// Reads text into record: keyword lines (replaced whole), the tilt block when TILT=INCLUDE (NONE
// only clears the flag; any other form leaves the tilt as it was), lamp, dimension and power
// values, angles and candela values (negative ones stored as 0, others to three decimals). The file
// path, picture file, optional data and saved flag are never touched. Counts that the rest of the
// text cannot hold make it invalid before anything is sized for them.
bool gfnParseIES(PhotometricRecord& record, const std::string& text, std::size_t length);

// The text was read past its end (or failed otherwise): reading stops, the answer is invalid.
struct Invalid {};

// One header line from position (1-based) up to the next CR or the end; position moves past that
// CR and every following blank, CR, LF, comma and tab. Raises Invalid past the end of the text.
std::string gfnLineInput(const std::string& text, std::size_t& position);
// One value as a Single: number characters (digits, "-", ".", "E", "e") are collected after the
// separators; a plain decimal or exponent token gives its number, any other token 0. The position
// rests on the next value's first character or past the end. Raises Invalid past the end of the
// text, and for a number too large for a Single.
float gfnValueInput(const std::string& text, std::size_t& position);
// A line beginning with "[" is acceptable: always when the last composed text holds no "IESNA",
// then for a user keyword "[_" and for the 21 keywords of readers' IesKeywords::StartsWithKeyword
// ([DATE] among them), letter case counting.
bool gfnCheckKeyword(const std::string& line);

}  // namespace RawIES
