#pragma once
// The library tool's access to a photometric library: a SQLite file (*.cyx) with the tables
// Photo (one row per branch or photometric file of the library tree) and General (one row that
// names the build). One library is open at a time; its rows of the branch shown stay open so
// that a node's row can be found again.
#include <string>
#include <vector>

#include "runtime/Array.h"

namespace Catalyx {
// The settings application of the tool's own settings: "Halvorn-FileSystem", or the older
// "Halvorn-v2dot0" while that names a current library and is not marked as moved.
extern std::string LibraryAppName;
inline constexpr const char* FileSystemAppName = "Halvorn-FileSystem";
inline constexpr const char* OlderAppName = "Halvorn-v2dot0";
// Chooses LibraryAppName from the older application's "Catalyx" keys.
std::string gfnChooseLibraryAppName();
// The folder of the chosen library, ending in "/" (or "\" as stored); empty while none is chosen.
extern std::string CurrentLibraryFolder;
}  // namespace Catalyx

namespace PhotoDB {

// Raised by a query on a library that went past the work any real library's read takes: the
// file is built to stall the tool, and the window calls it corrupt.
inline constexpr int kErrTooMuchWork = 3049;

// The six columns of a node selection, elements 1 .. n in the selection's order.
struct NodeArrays {
  rt::Array1<int> NodeType;
  rt::Array1<std::string> Relative;
  rt::Array1<std::string> Key;
  rt::Array1<std::string> Text;
  rt::Array1<int> PhotoIdx;
  rt::Array1<std::string> Fullpath;
  int Count() const { return NodeType.Count(); }
};

// A row selection on Photo: the query text and the values bound to its parameters ?1, ?2 ...
// For a query sorted by Photo_idx, Unsorted may hold the same query without the sort: its rows
// are taken as they come when their Photo_idx values are numbers that rise, the order the sort
// gives them, and the sorted query is read otherwise.
struct Selection {
  std::string Sql;
  std::vector<std::string> Params;
  std::string Unsorted = {};
};

// The rows of a branch: those whose Relative or Key begins with key (compared without letter
// case; "%", "_" and the escape character in key match only themselves), by Photo_idx, each with
// its rowid in front (the column "NodeRowid"), by which the record loader finds a row again, and
// the columns of the tree (NodeType, Relative, Key, Text, Photo_idx, Fullpath); with Unsorted.
Selection BranchSelection(const std::string& key);

// Opens the library at path as the open library, bringing an older library's columns up to the
// current set on the way when it can be had alone (an advisory whole-file lock: exclusive while
// open under "Halvorn-FileSystem", shared under the older application, where the open connection
// also writes). A file that is no library database raises the engine's error (3343).
void gsbOpenLibrary(const std::string& path);
// Closes the open library and its rows; nothing open does nothing.
void gsbCloseLibrary() noexcept;
// True while a library is open.
bool gfnLibraryOpen();

// Replaces the open rows with selection and copies their six columns into rows. A Null in one
// of them, or a value that does not convert, raises 94 "Invalid use of Null" or 13 "Type
// mismatch" with the rows read so far kept; nothing open raises 91.
void gsbReadNodes(const Selection& selection, NodeArrays& rows);
// The Key of every Photo row whose NodeType is 0, in the order the database returns them.
void gsbReadBranchKeys(rt::Array1<std::string>& keys);

// Reads the General row of the library file at path (opened by itself, in the mode of
// LibraryAppName): -1 when the file is a library, each output whose column is not Null taking its
// text (an empty table leaves all four); 0 on any failure.
int gfnReadGeneral(const std::string& path, std::string& dateCreated, std::string& timeCreated,
                   std::string& creator, std::string& password);

// Finds the open row whose Fullpath is nodePath (exactly, letter case included; the first such
// row) and copies it into VeldraMain::ScratchRecords(1); ScratchRecords holds element 0 alone when
// no row matches. A selection with the rowid column is looked up by path (kept when the rows were
// read), any other walked from its first row.
// A failure after the match keeps the fields filled so far.
void gsbLoadRecord(const std::string& nodePath);

// The columns that the upgrade adds to Photo, in the order it adds them, with their types.
struct AddedColumn {
  const char* Name;
  const char* Type;
};
const std::vector<AddedColumn>& AddedPhotoColumns();

}  // namespace PhotoDB
