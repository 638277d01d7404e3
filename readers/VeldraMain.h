#pragma once
// The host's module VeldraMain, reader part: the scratch and loaded record arrays, the line-end
// check and repair, the file text and path split, and the three readers. The host adds the rest
// of the module (host/).
#include <string>

#include "readers/PhotometricRecord.h"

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
void gsbSplitPath(std::string& path, std::string& folder, std::string& extension);

// The readers: each fills ScratchRecords(1) and appends its findings to message (empty: success).
void gsbReadIESFile(std::string& path, std::string& message, int noRepair);
void gsbReadEulumdatFile(std::string& path, std::string& message, int noRepair);
void gsbReadTM(std::string& path, std::string& message, int noRepair);

}  // namespace VeldraMain

// The reader every caller picks by the upper-cased extension: ".IES"; ".EXL", ".LDT";
// ".CIB", ".TML", ".C1S", ".CC".
enum class PhotometricFormat { None, IES, Eulumdat, TM14 };
PhotometricFormat FormatForPath(const std::string& path);
// Reads the file with the reader its extension names (noRepair 0); an unknown extension gives a
// message and leaves ScratchRecords untouched.
void ReadPhotometricFile(std::string& path, std::string& message);
