#pragma once
// The roadway report's text panels, built through RTBModule's numbered spans: the description and
// characteristics boxes of the Summary tab, the LCS zone table, and the tab-delimited candela table
// that the Candela Array tab copies.
#include <string>

#include "platform/RichText.h"
#include "readers/PhotometricRecord.h"

namespace RoadReportMod {

// "12345 (15H, 67.5V)": the maximum text of a candela value at horizontal h and vertical v.
std::string gfnMaxText(double candela, float h, float v);
// The description box: file name, keyword lines, and the Type B note.
void gsbWriteDescription(platform::RichTextBox& box, const PhotometricRecord& r);
// The characteristics box from the calculation's results.
void gsbWriteCharacteristics(platform::RichTextBox& box, const PhotometricRecord& r);
// The LCS zone table with the rating (or the note that it could not be calculated).
void gsbWriteLCSTable(platform::RichTextBox& box);
// The candela table as tab-delimited text: the multiplier note when it is not 1, the horizontal
// angles, then one line per vertical angle; every line ends with TAB CR LF.
std::string gfnCandelaTableText(const PhotometricRecord& r);

}  // namespace RoadReportMod
