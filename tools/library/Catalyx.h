#pragma once
// The photometric library tool's module Catalyx, display-free part (library veldra_library_core):
// the LCS rating of a library record, the photometric file text with its raw read of *.PDE paths,
// and the text routines of the subscription pages (URL decoding, the subscription reply, the
// clock text of download estimates). Tests and fuzz targets link it without a display.
#include <string>

#include "reportkit/LCSRating.h"
#include "runtime/Array.h"

namespace Catalyx {

// The rating table, read from the program folder's LCSRating.txt at the first rating (and again
// while its title is empty), and the last rated record's labels joined by the table's separator.
extern LCSRating::LCSRatingTable LCSRatingTable;
extern std::string LCSRatingText;

// Rates the LCS zone lumens of VeldraMain::ScratchRecords(recordIndex) as the record stores them.
// A record whose front and back zones are equal (FL = BL, FM = BM, FH = BH, FVH = BVH, exactly) is
// rated against the Type V thresholds, any other against the ordinary ones; the uplight zones do
// not choose.
void gsbCalcLCS(int recordIndex);

// The file's text as the library readers search it for exponent notation: fromTilt -1 gives the
// lines from the first "TILT=" line on, anything else every line, each line followed by CR LF; a
// path holding ".PDE" (any letter case, folder names too) gives the file's bytes as they are. Any
// failure gives " ".
std::string gfnReadFileText(const std::string& path, int fromTilt);

// URL decoding: every "+" becomes a blank, then every "%" with two hexadecimal digits (either
// case) becomes the byte they name, each escape once, left to right (so "%2525" gives "%25");
// a "%" without two hexadecimal digits after it stays as it is.
std::string gfnURLDecode(const std::string& text);

// Takes a decoded subscription reply apart: subscriberId is the text between "<SID>" and the
// "</SID>" after it, or "-1"; each "<CATALYX>folder/file/size/library name</CATALYX>" entry
// appends one element to each of the four 1-based lists (the size is the leading number of its
// field rounded half to even, 0 when the field has none; the library name keeps any further "/").
// The scan ends at an opening marker without its closing one. An entry with fewer than three "/"
// raises 5 "Invalid procedure call or argument" after the entries before it were appended; the
// caller then stores nothing.
void gsbParseSubscriberReply(const std::string& reply, std::string& subscriberId,
                             rt::Array1<std::string>& folders, rt::Array1<std::string>& fileNames,
                             rt::Array1<int>& sizes, rt::Array1<std::string>& libraryNames);

// A duration in minutes as "HH:mm:ss" (two digits each; 24 hours and more go on counting hours,
// "25:00:00"); a negative duration or one that is no number gives "00:00:00".
std::string gfnClockText(float minutes);

}  // namespace Catalyx
