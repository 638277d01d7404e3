#pragma once
// The comparison tool's engine, module Compare, free of the display (library
// veldra_compare_core): the compared records with their floodlight copies, the loading step with
// the lamp-lumens rule and the symmetry codes, the report templates and their file, the report
// item values of every code, and the lumen normalisation with its restore.
//
// The calculation drivers that fill the result arrays and the window's parts of the load (report
// list, 2-D and 3-D preparation, the stored report's selection) are reached through the hooks of
// gDrivers and gWindow, so that the module runs and is tested without them.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "readers/PhotometricRecord.h"
#include "reportkit/RoadwayFigures.h"
#include "runtime/Array.h"

namespace Compare {

// ---- Result records of the calculation drivers ----------------------------------------------------

// One file's interior values (entries 1 to 3 of IndoorValues).
struct IndoorValue {
  double TotalLampLumens = 0;              // lamps x lumens per lamp; not above 0 for absolute photometry
  float TotalEfficiency = 0;               // fraction
  double LuminaireLumens = 0;              // sum of the eighteen ten-degree zones
  std::array<double, 8> ZoneSums{};        // 0-30, 0-40, 0-60, 0-90, 90-120, 90-130, 90-150, 90-180
                                           // (the ten-degree zones of ZoneSumRanges)
  std::array<double, 11> ZoneLumens{};     // 90-110, 0-20, 0-80, 10-90, 20-40, 20-50, 40-70, 60-80,
                                           // 70-80, 80-90, 110-180
  std::string CieType;
  std::array<float, 3> SpacingCriteria{};  // 0-180, 90-270, diagonal; rounded to 2 decimals
  int UnitsType = 0;                       // 1 feet, else metres
  float Width = 0, Length = 0, Height = 0;  // in the file's units
  int LuminousShape = 0;                   // 0 to 12
  // [plane 1..3: 0, 45, 90 degrees horizontal][angle 1..5: 45, 55, 65, 75, 85 vertical]; index 0 unused.
  std::array<std::array<float, 6>, 4> LuminanceTable{};
  std::array<float, 19> TenDegreeZones{};  // 1..18: 0-10 ... 170-180; index 0 unused
  float Ler = 0;
};

// The first and last ten-degree zone (1..18) that each of IndoorValue's ZoneSums sums.
inline constexpr std::array<std::array<int, 2>, 8> ZoneSumRanges = {
    {{1, 3}, {1, 4}, {1, 6}, {1, 9}, {10, 12}, {10, 13}, {10, 15}, {10, 18}}};

// One file's floodlight values (entries 4 to 6 of FloodValues, on the working copies).
struct FloodValue {
  std::string NemaTypeH, NemaTypeV;
  float HorBeamAngle = 0, VertBeamAngle = 0, HorFieldAngle = 0, VertFieldAngle = 0;  // degrees
  float TotalLampLumens = 0;  // negative for absolute photometry
  float LuminaireLumens = 0, TotalEfficiency = 0, BeamLumens = 0, BeamEfficiency = 0;
  float FieldLumens = 0, FieldEfficiency = 0, SpillLumens = 0, SpillEfficiency = 0;
};

// ---- Module state -------------------------------------------------------------------------------

inline constexpr const char* ToolName = "Matchwell";
inline constexpr const char* AppName = "VeldraDesk";
inline constexpr int MaxFiles = 3;

// Records read from the exchange section (1-based).
extern PhotometricRecords ScratchRecords;
// The compared files as received (without the multiplier applied): every load starts from them, so
// that a reload never takes a converted or normalised working copy for the received file.
extern PhotometricRecords ReceivedRecords;
// Slots 1..CompareFileCount the compared files, i + 3 the floodlight copy of file i (0..6).
extern PhotometricRecords CompareRecords;
extern int CompareFileCount;
extern int CurrentFileIndex;
extern rt::Array1<double> OriginalLumensPerLamp;  // 1..6
extern rt::Array1<double> OriginalTotalLumens;    // 1..6
extern rt::Array1<int> SymmetryCodes;             // 1..6, never cleared
// The maximum's 1-based angle indexes per slot (1..6), filled by the maximum scan.
extern rt::Array1<int> MaxVertIndex;
extern rt::Array1<int> MaxHorIndex;
extern rt::Array1<IndoorValue> IndoorValues;  // 1..6
// Each file's roadway figures as the roadway tool works them out, with their "N.A." flags.
extern rt::Array1<Roadway::Figures> RoadValues;  // 1..6
extern rt::Array1<FloodValue> FloodValues;    // 1..6
// The LCS rating table's title, which the roadway driver reads with the table; label of 2131.
extern std::string LCSRatingTitle;
extern bool FilesLoaded;
// Tumble increments: "Orient", "Tilt", "Roll", "Spin" of section Matchwell.
extern int TumbleOrient, TumbleTilt, TumbleRoll, TumbleSpin;
extern int CurrentReportIndex;
// The banner picture printed at the head of the value table ("BannerFilename" of section
// VeldraDesk, which the host and every report tool share); empty for none.
extern std::string BannerFile;
// The banner picker's answer: true after "Cancel" or its close box, false after "Ok".
extern bool gDialogCancelled;
// The name of the load's step under way.
extern std::string StepName;
// The lumen target in force (0 when none): a reload applies it again.
extern double NormalizedTarget;

// ---- Hooks --------------------------------------------------------------------------------------

// The three calculation drivers, each on the slot of CurrentFileIndex; gsbDefaultDrivers gives
// the roadway, interior and floodlight drivers of CompareReportMods.h.
struct DriverHooks {
  std::function<void()> CalcRoadReport;
  std::function<void()> CalcIndoorReport;
  std::function<void()> CalcFloodReport;
};
extern DriverHooks gDrivers;
void gsbDefaultDrivers();

// The window's parts of the load and of the re-preparation; each may be empty.
struct WindowHooks {
  std::function<void()> FillReportList;        // gsbFillReportList
  std::function<void()> Prep2D;
  std::function<void()> Prep3D;
  // After a load or a normalisation: the 3-D view is prepared again before it is next shown. Where the
  // window gives none, Prep3D prepares it at once.
  std::function<void()> Renew3D;
  std::function<void()> FillReport;            // the grid refill after a normalisation
  // Selects report list position k (0-based) when it is one; false when it is not.
  std::function<bool(int)> SelectReport;
  std::function<void()> ShowWindow;
};
extern WindowHooks gWindow;

// ---- Loading ------------------------------------------------------------------------------------

// Empties the module's arrays as at start-up.
void gsbResetState();
// The maximum scans of the drivers: the first of equal values stays, and a web without a value
// above 0 keeps the angles (and indexes) it had.
void gsbFindMaxCandela(int slot);        // MaxCandela with its angles and indexes
// The same, and from the same scan MaxCandelaBelow90 with its angles (the roadway values').
void gsbFindMaxCandelaAndBelow90(int slot);
// TotalLumens of slot s as the load settles it; fileIndex names the received record.
void gsbLampLumens(int slot, int fileIndex);
// The symmetry code of a record by the load's table; previous when no row matches.
int gfnSymmetryCode(const PhotometricRecord& r, int previous);
// Loads ReceivedRecords (at most MaxFiles) into the comparison. A failure before the report's
// selection shows "Error on load at <step> <text>" and ends the load; returns false then.
bool gsbLoadFiles();
// ReceivedRecords := ScratchRecords (the records of the exchange section), then the load.
bool gsbLoadFromScratch();
// DATACHANGED's merge: each compared file's received record, replaced by the last re-read record
// of the same path (exact); true when one was, and ReceivedRecords and ScratchRecords then hold the
// merged files.
bool gfnMergeDataChanged(const PhotometricRecords& fresh);
// What a long recomputation tells as it goes: the file it starts on, of how many.
using FileStep = std::function<void(int file, int count)>;
// Recomputes every file's values on the working copies; stops at the first failure. step, when
// given, is told of each file before its values are worked out.
void gsbCalcAllReports(const FileStep& step = {});

// ---- Report templates ---------------------------------------------------------------------------

struct ReportTemplate {
  std::string Name;
  std::vector<int> Items;  // the code of each row, top to bottom
};
extern std::vector<ReportTemplate> ReportTemplates;
extern std::string FactoryTemplateFile;
extern std::string UserTemplateFile;
inline constexpr const char* FactoryTemplateName = "Reports-Factory-v1dot91.txt";
inline constexpr const char* UserTemplateName = "Reports-User-v1dot91.txt";
// The file paths: the factory file in the program folder, the user file in the per-user folder.
void gsbSetTemplatePaths();
void gsbFactoryReportTemplates();
void gsbReadReportTemplates();
// Lays a template file's text over ReportTemplates (the reading's rules, without the file).
void gsbParseReportTemplates(const std::string& text);
// The file text of ReportTemplates (each line ended by CR LF).
std::string gfnReportTemplatesText();
void gsbWriteReportTemplates();
// Whether the report list is refilled from ReportTemplates (there is a template).
bool gfnRefillReportList();

// ---- Report item values -------------------------------------------------------------------------

// The two characters before the next code of a skip text; the template editor tests the same.
inline constexpr const char* SkipMarker = "~>";
// The report's general number form: the display conversion with a 0 before a leading point.
std::string gfnGeneralText(float value);
std::string gfnGeneralText(double value);
std::string gfnGetData(int code, int fileIndex, int mode);
std::string gfnKeywordValue(int fileIndex, std::string& keyword);
std::string gfnGetIndoorData(int code, int mode, int fileIndex);
std::string gfnGetRoadData(int code, int mode, int fileIndex);
std::string gfnGetFloodData(int code, int mode, int copyIndex);

// ---- Lumen normalisation ------------------------------------------------------------------------

// target > 0 normalises, -1 restores, any other value rescales nothing; then re-prepares, telling
// step of each file whose values it works out again.
void gsbNormalize(double target, const FileStep& step = {});
// A candela value rounded through "#0.00#".
double gfnRoundCandela(double value);


// ---- Report grid, window layout and clipboard ------------------------------------------------------

inline constexpr int RowTwips = 240;
// The height a cell's text needs in a column: a line of 240 twips for each column width it covers.
int gfnCellHeight(double textWidthTwips, double columnWidthTwips);
// Each file column of the report grid: (grid width - 3250) / n, to a whole twip.
int gfnFileColumnWidth(int gridWidthTwips, int fileCount);
// The file's name after the last "\" or "/", trimmed (the whole path when there is none).
std::string gfnFileName(const std::string& path);
// A file caption: the name cut to keep characters and "..." when it is longer than limit.
std::string gfnFileCaption(const std::string& path, std::size_t limit, std::size_t keep);
// The window's places for an outer size in twips; Placed false below 10000 x 5000.
struct WindowLayout {
  bool Placed = false;
  int ButtonLeft = 0, FrameLeft = 0, TabWidth = 0, TabHeight = 0, GridWidth = 0, GridHeight = 0;
  int FileColumnWidth = 0, PlotSide = 0, CanvasWidth = 0, CanvasHeight = 0, CopyLeft = 0, CopyTop = 0;
};
WindowLayout gfnWindowLayout(int widthTwips, int heightTwips, int fileCount);
// The current report as tab-delimited text: the heading line, then a label and the files' values
// for each code, every line ended by CR LF.
std::string gfnReportText();

// ---- 2-D comparison plot --------------------------------------------------------------------------

// What one call of the candela plot is given (its 38 arguments; the target is the caller's).
struct PlotCandelaArgs {
  void* Target = nullptr;       // the picture box's platform::Surface, or on the printer its platform::Printer
  void* ScaleObject = nullptr;  // printer: the picture box whose user scale is the plot's window
  bool RingLabels = false, NumberCurves = false;
  int TargetKind = 0;  // 0 picture box, 1 printer
  int Left = 0, Top = 0, Width = 1000, Height = 1000;
  double ScaleCandela = 0;
  float MaxHorAngle = 0, MaxVertAngle = 0;
  std::string FontName = "0";
  bool MaxPlane = false;
  std::array<bool, 3> Planes{};
  long MaxPlaneColor = 0;
  std::array<float, 3> PlaneAngles{};
  std::array<long, 3> PlaneColors{};
  bool MaxCone = false;
  std::array<bool, 3> Cones{};
  long MaxConeColor = 0;
  std::array<float, 3> ConeAngles{};
  std::array<long, 3> ConeColors{};
  bool Polar = true;
  std::string Message;
  int PrinterLineStyle = 1;
  int FileIndex = 0;  // CurrentFileIndex during the call
};
// The plot routine; until it is given nothing is drawn.
extern std::function<void(PlotCandelaArgs&)> gPlotCandela;
extern int PlotLineWidth;
// The curve colours of files 1 to 3 (0x00BBGGRR).
inline constexpr std::array<long, 3> FileColors = {0x0000FF, 0x00FF00, 0xFF0000};
// A picker's text as an angle: a text holding "MAX" loses its last four characters.
std::string gfnAngleText(const std::string& pickerText);
// The picker entries of a file: its horizontal (planes) or vertical angles, the maximum's marked
// " MAX"; marked is the index of that entry (-1 when none).
std::vector<std::string> gfnPickerEntries(int file, bool planes, int& marked);
// The included-plots line of the pickers' angle texts.
std::string gfnIncludedPlotSpec(bool vertical, bool horizontal, const std::vector<std::string>& planeTexts,
                                const std::vector<std::string>& coneTexts);
// The compared record (1 to CompareFileCount) whose maximum candela is the largest; the lower one
// on a tie.
int gfnScaleRecord();
// The plot calls of the 2-D tab for the pickers' texts (one per file and group).
void gsbDraw2DCalls(void* target, bool vertical, bool horizontal, const std::vector<std::string>& planeTexts,
                    const std::vector<std::string>& coneTexts);

}  // namespace Compare
