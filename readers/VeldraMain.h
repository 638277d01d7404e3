#pragma once
// The host's module VeldraMain, reader part: the scratch and loaded record arrays, the line-end
// check and repair, the file text and path split, and the three readers. The host adds the rest
// of the module (host/).
#include <string>

#include "readers/PhotometricRecord.h"
#include "runtime/Text.h"

namespace VeldraMain {

// Records of work in flight (a reader fills element 1) and the loaded files (at most 25).
extern PhotometricRecords ScratchRecords;
extern PhotometricRecords LoadedRecords;

// Line-end check: -1 when the file may be read (path then names the repaired copy when one was
// made), 0 when not (message says why). The file is read as every photometric file is
// (readers/PhotometricFile.h); a link is never repaired, the copy keeps the file's mode and goes
// to the user's data folder when the file's folder may not be written.
// The opening tool's build differs in its messages: after a repair the message is "Newfile", and
// when noRepair forbids the repair the message is left as it was (the host's build says that the
// file lacks its delimiters).
enum class LineEndBuild { Host, OpeningTool };
int gfnCheckLineEnds(std::string& path, std::string& message, int noRepair,
                     LineEndBuild build = LineEndBuild::Host);
// The file's text with CR LF after every line; fromTilt -1: from the first "TILT=" line on. The
// library tool's build reads a file whose path holds ".PDE" (any letter case, anywhere in the
// path) as its bytes, with its own line ends and whatever fromTilt says. Any failure gives " ".
enum class FileTextBuild { Host, Library };
std::string gfnReadFileText(const std::string& path, int fromTilt,
                            FileTextBuild build = FileTextBuild::Host);
// Splits path into folder (ending with "/"), bare name (left in path) and extension (with dot).
using rt::gsbSplitPath;

// The readers: each fills ScratchRecords(1) and appends its findings to message (empty: success).
void gsbReadIESFile(std::string& path, std::string& message, int noRepair);
// The library build of the IES reader, on text already in memory (the file's bytes, or the
// decoded text of a scrambled file): into ScratchRecords(1) as it stands (the caller makes it
// afresh, or keeps it for the preview, whose Description and keyword slots the file's lines then
// continue); MaxCandela reset, Filename and FileDateTime from path; no line-end check, no exponent
// test. A failure gives the premature-end finding.
void gsbReadIESText(const std::string& path, std::string text, std::string& message);
// Which program's build of a reader runs. The host's makes ScratchRecords(1) afresh, repairs line
// ends and keeps the header in keyword lines. The photometric library tool's fills element 1 in
// place for its preview (only MaxCandela is reset first; the picture, symbol, keyword lines and
// LCS fields keep what the library put there), refuses a file whose first line end is not CR LF
// with its diagnostics and repairs nothing (noRepair is not read), ends every message with CR LF
// and, for TM14, keeps the header only in the four text slots and Description and reads nothing
// after the candela values.
enum class ReaderBuild { Host, Library };
// The library build of the EULUMDAT reader also takes no absolute photometry ("Number of lamps
// must be >0."), scales by 1 without a flux, leaves Lamp, TotalLumens and the keyword lines alone
// and keeps only the pseudo-keyword lines in Description.
void gsbReadEulumdatFile(std::string& path, std::string& message, int noRepair);
void gsbReadEulumdatFile(std::string& path, std::string& message, int noRepair, ReaderBuild build);
void gsbReadTM(std::string& path, std::string& message, int noRepair);
void gsbReadTM(std::string& path, std::string& message, int noRepair, ReaderBuild build);
// The library builds of the TM14 and EULUMDAT readers on the file's bytes as the caller read them
// (the library tool reads its files once, inside the library folder): as with ReaderBuild::Library
// on a file that holds bytes, path naming the file (Filename, its date).
void gsbReadTMText(const std::string& path, std::string bytes, std::string& message);
void gsbReadEulumdatText(const std::string& path, std::string bytes, std::string& message);

}  // namespace VeldraMain

// The format a file's name gives it, by the upper-cased extension of its name (not of a folder):
// ".IES"; ".EXL", ".LDT"; ".CIB", ".TML", ".C1S", ".CC"; and the library tool's two forms of IES
// text, ".PPF" (scrambled) and ".PDE" (the text a library keeps beside a file), which only that
// tool reads. Every program picks its reader by it, the saving tool its writer; None is no
// photometric file.
enum class PhotometricFormat { None, IES, Eulumdat, TM14, ScrambledIES, LibraryIES };
PhotometricFormat FormatForPath(const std::string& path);
// True for the formats that ReadPhotometricFile reads (IES, EULUMDAT, TM14).
bool HostReadsFormat(PhotometricFormat format);
// True for a EULUMDAT/2 name (".EXL"), which the EULUMDAT reader reads as EULUMDAT.
bool IsEulumdat2Path(const std::string& path);
// True for the names whose files the host's European hint counts: EULUMDAT (".LDT", ".EXL") and
// the TM14 names ".CIB" and ".TML" (not ".C1S" or ".CC").
bool IsEuropeanDataPath(const std::string& path);
// The message for a file whose name gives no format the caller reads.
std::string NotPhotometricFileText(const std::string& path);
// Reads the file with the reader its extension names (noRepair 0); a name of no format the host
// reads gives NotPhotometricFileText and leaves ScratchRecords untouched.
void ReadPhotometricFile(std::string& path, std::string& message);
