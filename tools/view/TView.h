#pragma once
// TView, the viewing tool's module: its records, the display preparation of the web (maximum and
// symmetry class), the keyword classes, the view settings with their store keys, the built-in
// sample and the texts the candela tab shows and copies. Display-free: the windows (frmView,
// dlgSettings) read and change these values.
#include <array>
#include <string>

#include "readers/IesKeywords.h"
#include "readers/PhotometricRecord.h"
#include "reportkit/CandelaPlot.h"

namespace TView {

inline constexpr const char* ToolName = "Glimpser";
// Settings of the tool: application "VeldraDesk", section "Glimpser"; each save deletes the
// section of the older application.
inline constexpr const char* SettingsApplication = "VeldraDesk";
inline constexpr const char* SettingsSection = "Glimpser";
inline constexpr const char* OlderApplication = "Veldra32";
// The smallest window the layout serves, in twips.
inline constexpr int MinFormWidth = 7000;
inline constexpr int MinFormHeight = 4000;

// ---- Records ------------------------------------------------------------------------------------

// Record 1 is the file every tab shows: candela values times the multiplier, rounded to 3
// decimals; the display preparation fills its maximum fields.
extern PhotometricRecords ScratchRecords;
// The records as first received (unscaled): their paths are this instance's files.
extern PhotometricRecords ReceivedRecords;
// 0..8, set by gsbExpandWeb; a record that matches no rule keeps the class before it.
extern int WebSymmetryClass;
extern bool DataLoaded;
extern bool PlotPolar;
// Decimals the candela table shows (0..3 each).
extern int HorDecimals, VertDecimals, CandelaDecimals;

// Prepares ScratchRecords(1): MaxCandela, its angles (the first occurrence in scan order,
// horizontal index outside) and every grid point holding it (MaxCandelaHorIndices and
// MaxCandelaVertIndices, 1-based, in step), then WebSymmetryClass from the first and last angles.
// An angle count past its array raises 9 "Subscript out of range".
void gsbExpandWeb();
void gsbExpandWeb(PhotometricRecord& record);
// The table's decimals from record: the most any horizontal angle, vertical angle and candela
// value carries, each limited to 3.
void gsbFindDecimals(const PhotometricRecord& record);

// ---- Keywords ------------------------------------------------------------------------------------

// The viewer's class of a keyword line (0 defined, 1 user, 2 deprecated, 3 invalid, 4 format
// line): letter case counts, each keyword with its brackets at the line's start.
inline int gfnKeywordClass(const std::string& line) { return IesKeywords::gfnKeywordClass(line); }
// The colour of each class in the keyword view and the legend (&HBBGGRR).
long KeywordClassColor(int keywordClass);

// ---- View settings ---------------------------------------------------------------------------

using PlotCurveChoice = CandelaPlot::CurveChoice;
struct SavedView3D {
  std::string Name;
  float Orient = 0, Tilt = 0, Roll = 0, Spin = 0;
};
// Entries 0..2 the planes and cones the user chooses, entry 3 the one through the maximum.
extern std::array<PlotCurveChoice, 4> VertPlaneChoices;
extern std::array<PlotCurveChoice, 4> HorzConeChoices;
extern int TumbleOrient, TumbleTilt, TumbleRoll, TumbleSpin;
extern long BackColor;
extern std::array<SavedView3D, 4> SavedViews3D;

// Reads every view setting; an absent key, and one whose text does not convert to its type,
// gives its default.
void gsbLoadViewSettings();
// Deletes the older application's section, then writes the 49 keys; ignores every failure.
void gsbSaveViewSettings();
// The remembered window size (twips), raised to MinFormWidth x MinFormHeight; an absent or
// unreadable key gives the start size.
void gsbRememberedSize(int startWidth, int startHeight, int& width, int& height);
void gsbSaveFormSize(int width, int height);

// ---- Sample ------------------------------------------------------------------------------------

// Makes records hold one record, the built-in sample: a 5 x 5 type B web from -90 to 90 degrees
// with two maxima in different planes, ten keyword lines, a path under the per-user data folder.
void gsbLoadDummy(PhotometricRecords& records);

// ---- The candela tab ----------------------------------------------------------------------------

// The vertical index shown in table row r (0-based): in record order for type C, backwards for
// the other types.
int gfnRowVertIndex(const PhotometricRecord& record, int row);
// The cell texts: column 0 the vertical angle, column c the candela value of plane c.
std::string gfnCellText(const PhotometricRecord& record, int row, int column);
// True for a candela cell holding the maximum (exact equality; for type C the value at the first
// maximum's grid point, for the others MaxCandela).
bool gfnIsMaxCell(const PhotometricRecord& record, int row, int column);
// " <horizontal angle>, <vertical angle> " of a candela cell; empty for column 0 or a row below 0.
std::string gfnCellTip(const PhotometricRecord& record, int row, int column);
// A column heading: the horizontal angle with HorDecimals.
std::string gfnColumnHeading(const PhotometricRecord& record, int column);
// "Multiplier=" and the multiplier in its shortest form.
std::string gfnMultiplierText(const PhotometricRecord& record);
// The copy text: one line per horizontal angle, "a, b, c," (each value in its shortest form and a
// comma, a blank between), lines joined by CR LF, none after the last.
std::string gfnCandelaCopyText(const PhotometricRecord& record);
// The shortest text of an angle, taken as a Single ("22.5", "0").
std::string gfnAngleText(float angle);

// The request of the 2-D paint: the choices as the paint handler hands them (planes and cones
// drawn when Checked is 1, the maximum's angles from the record) in the chosen layout.
CandelaPlot::PlotRequest gfnPlotRequest(const PhotometricRecord& record);

}  // namespace TView
