#pragma once
// The luminaire arrangements of the layout template tool: the ".arr" files (seven fields a
// luminaire: X, Y, Z, Orient, Tilt, Roll, Spin, read as a stream of comma- or line-separated fields;
// X and Y may hold the tokens ARM, -ARM, OFF, -OFF), the factory folder "<program folder>/Arrangements"
// and the user's "<local app data>/Veldra/Arrangements", the name rules ("User_" files come from the
// user's folder and hold plain numbers; "Specify_" gives LocationCount locations at the origin), the
// locations built from the rows with the arm length, offset and mounting height in use, and the
// luminaire grid's cells (LayoutGridCells) that LuminaireList is always taken from.
#include <string>
#include <vector>

#include "reportkit/TDBGrid.h"
#include "runtime/Array.h"

namespace TemplateMod {

struct ArrangementRow {
  std::string X, Y, Z;  // a number, or (X, Y of ordinary arrangements) a token
  float Orient = 0, Tilt = 0, Roll = 0, Spin = 0;  // degrees
};

struct LuminaireLocation {
  double X = 0, Y = 0;  // input length units (feet or metres), origin at the template's centre
  double Z = 0;         // mounting height
  float Orient = 0, Tilt = 0, Roll = 0, Spin = 0;  // degrees
  float TiltFactor = 0;  // written by the calculation
};

extern rt::Array1<ArrangementRow> ArrangementRows;         // 1..n, the file read last
extern rt::Array1<LuminaireLocation> ArrangementLocations; // 1..n, built from the rows
extern rt::Array1<LuminaireLocation> LuminaireList;        // 1..n, taken from the grid's cells
extern int LocationCount;                                  // locations of a "Specify_" arrangement
inline constexpr int MaxLocations = 50;
extern bool SpecifyArrangement, UserArrangement;
extern bool ArmUsed, OffsetUsed;
// "<program folder>/Arrangements/" and the user's folder, both ending with "/".
extern std::string ArrangementsFolder;
extern std::string UserArrangementsFolder;

// Sets both folders and makes the user's (the program folder's Arrangements takes its place when no
// per-user folder can be made). Returns "" or what went wrong; the user's folder is then empty.
std::string gfnMakeArrangementFolders();
// The names the Arrangement list shows: the "*.arr" files of the factory folder, then of the user's
// (names found in both come twice), each cut before its first ".", in file-name order.
std::vector<std::string> gfnArrangementNames();
// The file a name is read from: the user's folder for names beginning "User_", else the factory's.
std::string gfnArrangementPath(const std::string& name);

// Reads the arrangement file of that name into ArrangementRows and sets the kind flags (LocationCount
// 1 for "Specify_"); clears ArmUsed and OffsetUsed. A file without rows keeps the rows read
// before. A file that cannot be read, a number field that is not a number or a last row of fewer
// than seven fields raises (53, 13, 62); ArrangementRows is then empty.
void gsbReadArrangement(const std::string& name);
// The rows of an arrangement file's bytes (the same reader, without the file).
rt::Array1<ArrangementRow> gfnParseArrangement(const std::string& bytes);
// The most luminaires an arrangement file may hold (the factory ones hold 1 to 4); a file with
// more raises 6 "it holds more than 500 luminaires".
constexpr int kMaxArrangementLuminaires = 500;

// The value of one position cell: cell and otherCell carry their axis ("ARMX", "5X", "OFFY" ...).
float gfnArrangementCoord(const std::string& cell, const std::string& otherCell, float orient, float armLength,
                          float offset);
// Rebuilds ArrangementLocations; exactly one flag is set by each caller.
void gsbArrangementLocations(bool rebuild, bool countChanged, bool geometryChanged, bool heightChanged);

// ---- the luminaire grid -------------------------------------------------------------------------
inline constexpr int LayoutGridColumns = 8;  // "#", X, Y, Z, Orient, Tilt, Roll, Spin
extern TDBGrid::Store LayoutGridCells;
// ArrangementLocations into the cells (made anew), then the cells into LuminaireList.
void gsbLocationsToGrid();
// The cells into LuminaireList (made anew, tilt factors 0): columns 1..7 by their leading numbers.
void gsbGridToLuminaireList();
// The grid's check of an edited cell: a Tilt (column 5) outside -180..180 is refused.
bool gfnCellAccepted(int column, double value);
inline constexpr const char* TiltLimitMessage = "Tilt must be <=180 and >=-180.";

}  // namespace TemplateMod
