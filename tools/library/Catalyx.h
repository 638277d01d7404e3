#pragma once
// The photometric library tool's module Catalyx, display-free part (library veldra_library_core):
// the LCS rating of a library record, the photometric file text with its raw read of *.PDE paths,
// the library builds of the readers, and the text routines of the subscription pages (URL decoding, the subscription reply, the
// clock text of download estimates). Tests and fuzz targets link it without a display.
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "reportkit/LCSRating.h"
#include "readers/VeldraMain.h"
#include "runtime/Array.h"

namespace Catalyx {

// The rating table, read from the program folder's LCSRating.txt at the first rating (and again
// while its title is empty), and the last rated record's labels joined by the table's separator.
extern LCSRating::LCSRatingTable LCSRatingTable;
extern std::string LCSRatingText;

// Rates the LCS zone lumens of VeldraMain::ScratchRecords(recordIndex) as the record stores them.
// The stored lateral class chooses the threshold table as the roadway report chooses it: the Type V
// thresholds for "Type V" and "Type VS", the ordinary ones for any other class.
void gsbCalcLCS(int recordIndex);

// The file's text as the library readers search it for exponent notation: fromTilt -1 gives the
// lines from the first "TILT=" line on, anything else every line, each line followed by CR LF; a
// path holding ".PDE" (any letter case, folder names too) gives the file's bytes as they are. Any
// failure gives " ".
std::string gfnReadFileText(const std::string& path, int fromTilt);

// The library build of the TM14 reader (VeldraMain::gsbReadTM with ReaderBuild::Library): fills
// VeldraMain::ScratchRecords(1) in place from the CIBSE TM14 file at path, keeping the record's
// picture, symbol, keyword lines and LCS fields; errorText is empty on success, else each message
// followed by CR LF. A file whose first line end is not CR LF is refused with its diagnostics.
void gsbReadTM14File(const std::string& path, std::string& errorText);

// The library build of the EULUMDAT reader (VeldraMain::gsbReadEulumdatFile with
// ReaderBuild::Library), in place into element 1 as gsbReadTM14File: the header lines go to the
// slots Manufac, Test, Luminaire, LumCat and IssueDate and Description holds only the
// pseudo-keyword lines; a first lamp count of 0 or less gives "Number of lamps must be >0.".
void gsbReadEulumdatFile(const std::string& path, std::string& errorText);

// The library build of the IES reader. A path whose upper-cased form holds ".PPF" (a folder name
// too) names scrambled input: its bytes pass through gfnDecodePPF and the decoded text is read
// from memory; it never reaches the disk (no "temp.tmp" is left behind).
// When path is element 1's own Filename field itself (the preview passes it), element 1 is filled
// over its contents: the library fields stay and the file's lines continue Description and the
// keyword slots; given any other text, ScratchRecords is made afresh. No line-end check and no
// exponent test; Filename is the path and FileDateTime that of the passed file. errorText is
// empty on success, else the findings, each followed by CR LF.
void gsbReadIESFile(const std::string& path, std::string& errorText);
// The same reading on the file's bytes as the caller read them (none: the file could not be read,
// which gives the premature-end finding); preview says whether element 1 is filled over its
// contents.
void gsbReadIESText(std::string path, std::optional<std::string> bytes, bool preview, std::string& errorText);

// The suite's *.PPF substitution undone: every byte but CR and LF maps through one fixed
// permutation of the other 254 byte values (docs/architecture.md gives it). text is decoded in
// place and returned.
std::string gfnDecodePPF(std::string& text);
// The substitution itself (what makes a *.PPF file of an IES text), the inverse of gfnDecodePPF.
std::string gfnEncodePPF(std::string text);

// URL decoding: every "+" becomes a blank, then the service's escapes of punctuation, written
// with upper-case digits ("%21" to "%7E": ! # $ & ( ) * + , / ; < = > ? [ ] ^ _ ` | ~), and last
// "%25" becomes "%", which is not decoded again (so "%2525" gives "%25"). Every other escape,
// "%5C" (a backslash), "%20", "%3A" and any with lower-case digits among them, stays as written.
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

// ---- Small routines --------------------------------------------------------------------------

// value with decimals 0 to 4 (reportkit's number format, padded): halves rounded up, exactly that
// many digits after a ".", "0" before it below 1, no sign on a zero; any other count gives "".
std::string gfnFormatNumber(double value, int decimals);

// A ".SY_" symbol file at path names itself: its first line (within its first bytes, at most
// SymbolFirstBytes of them as the caller read them; up to CR or LF) with CR LF after it, through
// gfnDecodePPF and upper-cased, holds the file's upper-cased base name. False for an empty file.
inline constexpr std::size_t SymbolFirstBytes = 64 * 1024;
bool gfnSymbolNamesItself(const std::string& path, std::string_view firstBytes);

// Elements 1 .. UBound ascending (element 0 is never moved); texts compare byte by byte, numbers
// numerically; equal elements keep no particular order.
template <class T>
void gsbQuickSort(rt::Array1<T>& values) {
  if (values.Count() > 1) std::sort(values.begin(), values.end());
}

// VeldraMain::gsbSplitPath after every "\" (a library-relative name's separator) became "/":
// path becomes the bare name, folder ends with "/", extension keeps its dot (the last dot of the
// whole text counts, a folder's too).
void gsbSplitPath(std::string& path, std::string& folder, std::string& extension);

// The download estimate: minutes per byte from the whole seconds since start (monotonic clock)
// over bytesDone; totalMinutes and remainingMinutes from it, and completionClock the time of day
// of the completion ("HH:mm:ss" from the wall clock's time of day, wrapping past midnight), or
// "> 24 Hrs." when more than 24 hours remain. Without bytes done nothing changes. The two clocks
// are replaceable for tests.
extern std::function<std::chrono::steady_clock::time_point()> gfnNow;
extern std::function<int()> gfnSecondsOfDay;
void gsbTimeEstimate(std::chrono::steady_clock::time_point start, int bytesDone, int bytesTotal,
                     float& remainingMinutes, std::string& completionClock, float& totalMinutes);

}  // namespace Catalyx
