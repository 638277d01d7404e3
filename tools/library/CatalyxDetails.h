#pragma once
// What the library window shows of a node and how it builds its tree, without a display: the
// three detail texts, the rows of a branch that become tree nodes, the full paths of a library's
// stored file names and the send's limit message.
#include <optional>
#include <string>
#include <vector>

#include "readers/PhotometricRecord.h"
#include "tools/library/PhotoDB.h"

namespace Catalyx {

// The Description tab of a file node: the file line and the eight keyword lines, each ending in
// CR LF, one more CR LF, then Description as stored.
std::string gfnDescriptionText(const PhotometricRecord& r);
// The rating of a record with LCS values: the rating table's title and the rating text.
struct RatingLine {
  std::string Title, Text;
};
// The Classification tab: roadway, longitudinal and cutoff lines (IESClass not empty), indoor,
// LER, flood NEMA, and the rating (title, three tabs, text) when there is one, each ending in
// CR LF.
std::string gfnClassificationText(const PhotometricRecord& r, const std::optional<RatingLine>& rating);
// The LCS tab of a record whose LCSSet is True: header, ten zone lines, the total and, last and
// without a line end, the rating (title, two tabs, text). %Lamp reads "N.A." for absolute
// photometry (LumensPerLamp below 0).
std::string gfnLCSSummaryText(const PhotometricRecord& r, const RatingLine& rating);
inline constexpr const char* NoLCSText = "Not applicable (or not calculated)";

// One tree node made from row Row of a node selection; Parent is the index (into the returned
// list) of its parent node, -1 for a top-level node.
struct TreeRow {
  int Row = 0;
  int Parent = -1;
};
// The nodes of branch key, in row order: the top-level rows (NodeType 0) whose key is branchKey
// (without letter case; any top-level row for an empty key) and the rows below them, each the
// child of the node whose key equals its Relative. Rows of another branch that the prefix
// selection also took, rows whose parent is not a node before them, a key already in the tree and
// NodeTypes other than 0, 1 and 2 give no node.
std::vector<TreeRow> gfnTreeRows(const PhotoDB::NodeArrays& rows, const std::string& branchKey);

// A library of the shared system folder, where every user's libraries lie side by side and the
// folder's first user owns the folder, is read only from folders and files of this user's or
// root's: another user could have put his own library in its place.
bool gfnOwnFilesOnly(const std::string& folder);
// For such a library: the other user who owns its folder or one of the files (names below the
// folder); empty when the library may be read.
std::string gfnOtherUsersLibrary(const std::string& folder, const std::vector<std::string>& names);

// The full path of a library-relative stored name inside folder (platform::ResolveInside), empty
// when it is missing or would leave the folder, for showing and sending (the file is read with
// gfnReadLibraryFile or platform::ReadInside); and the path as the messages show it.
std::string gfnLibraryFile(const std::string& folder, const std::string& stored);
std::string gfnShownLibraryPath(const std::string& folder, const std::string& stored);

// Reads the photometric file that the library-relative name stored names inside folder into
// VeldraMain::ScratchRecords(1), from one open inside the folder (platform::ReadInside; the
// path is never opened again), with the reader its upper-cased extension names (FormatForPath:
// TM14, EULUMDAT, and the IES reader for .IES, .PPF and .PDE); a name of no photometric format
// gives NotPhotometricFileText and reads nothing. The file's full path, or
// empty (and nothing read) when the file is missing there or the name would leave the folder;
// errorText as the readers leave it, a file that is too big or cannot be read with their message
// for it. preview: element 1 is filled over its contents (the TM14 and EULUMDAT builds always
// fill it in place).
std::string gfnReadLibraryFile(const std::string& folder, const std::string& stored, std::string& errorText,
                               bool preview = false);

// The send's limit message for a host that holds loadedCount files (of 25).
std::string gfnLimitMessage(int loadedCount);
inline constexpr int MaxCheckedFiles = 25;

}  // namespace Catalyx
