#pragma once
// The candela table of a report tool's Candela Array tab, the same in every report tool: the grid's
// cells with the calculation's decimals, the multiplier note above it, and the tab-delimited text
// its copy button puts on the clipboard.
#include <string>
#include <vector>

#include "readers/PhotometricRecord.h"

namespace ReportSupport {

// The candela grid's cells by row (vertical angle) and column: column 0 the vertical angle, column
// h the candela at horizontal angle h, each as gfnFormatValue with the given decimals.
std::vector<std::vector<std::string>> gfnCandelaCells(const PhotometricRecord& r, int vertAngleDecimals,
                                                      int candelaDecimals);
// The decimals every cell of r's candela table shows: the most that a value's text has, at most
// 3, and no more than the largest value shows within a single's seven significant digits, so that
// the table keeps one number format from its smallest value to its largest.
int gfnCandelaTableDecimals(const PhotometricRecord& r);
// "Note: .92 Multiplier Applied To All Values" (the plain number text follows the colon).
std::string gfnMultiplierNote(float multiplier);
// The candela table as tab-delimited text in plain number texts: the multiplier note when the
// multiplier is not exactly 1, the horizontal angles after " " TAB, then one line per vertical
// angle; every line ends with TAB CR LF.
std::string gfnCandelaTableText(const PhotometricRecord& r);

}  // namespace ReportSupport
