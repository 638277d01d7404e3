#pragma once
// FloodReportMod, the floodlight report tool's module: the floodlight calculation of a luminaire
// through photocalc (the web brought into Type B form about the beam axis, the NEMA types with the
// beam and field angles, the beam, field, spill and luminaire lumens with their efficiencies, the
// zone lumen array with its totals), the isocandela lines of the chart, the tool's settings
// (FloodReportSettings.cpp) and the texts the report window, its copies and the printed pages
// share. Display-free: the report window reads the results.
#include <string>
#include <vector>

#include "photocalc/PhotometricWeb.h"
#include "readers/PhotometricRecord.h"
#include "runtime/Array.h"

namespace FloodReportMod {

// One straight piece of a traced isocandela line, in degrees (X horizontal, Y vertical).
struct IsoSegment {
  double X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;
  long Colour = 0;
};
struct IsoLabel {
  double X = 0, Y = 0, Z = 0;
  long Colour = 0;
  std::string Text;
};

// ---- results of CalcFloodReport ----------------------------------------------------------------
extern rt::Array1<std::string> DescriptionLines;
extern bool ConvertedFromTypeC;        // set by a run on a Type C record; cleared by new data
extern bool ConvertedToStandardArray;  // set by a run on an asymmetric web from -90; cleared by new data
extern bool TotallyIndirect;           // the last run's web started at the vertical angle 90
extern int HorAngleDecimals, VertAngleDecimals, CandelaDecimals;  // 0..3
extern std::string NemaTypeH, NemaTypeV;
extern float HorBeamAngle, VertBeamAngle, HorFieldAngle, VertFieldAngle;
extern float BeamLumens, FieldLumens, LuminaireLumens, SpillLumens, TotalLampLumens;
// Of the luminaire lumens, those above the horizontal: outside the front hemisphere that the
// report's arrays and charts show.
extern float OutsideLumens;
extern float BeamEfficiency, FieldEfficiency, TotalEfficiency;  // per cent
extern bool EfficienciesKnown;  // False when the lamp lumens are 0 and the divisions were skipped
extern rt::Array2<float> LumenGrid;        // (0..U1, 0..U2): zones, row totals in U2, column totals in U1
extern rt::Array2<int> InsideFieldMarks;   // same bounds; -1 inside the field edge
// The beam axis, the direction of the largest candela the arrays' hemisphere holds, and its
// angle indexes: the axial candela tables run through it.
extern int BeamAxisHorIndex, BeamAxisVertIndex;
// The axis's candela: the reference of every figure that names 50 % or 10 % (the beam and field,
// the isocandela levels, the candela marks and edges, the lumen marks). It is the maximum candela
// unless that lies above the horizontal, outside the arrays' hemisphere (MaximumAbove).
extern double BeamAxisCandela;
extern bool MaximumAbove;
// The horizontal angle index the lumen zones start at (the web's angle nearest 0, whose two sides
// the zones average): the lumen grid's first caption.
extern int LumenGridHorIndex;
extern rt::Array1<IsoSegment> IsoSegments;  // 1..m
extern rt::Array1<IsoLabel> IsoLabels;      // 1..p
// The last tracing covered horizontal angles -90 to 90 (a web that is not mirror-symmetric about
// H 0), not only 0 to 90: the chart then shows both sides.
extern bool IsoBothSides;

// The indirect distribution warning (title "Flood Report").
extern const char* const kIndirectWarning;

// ---- the routines -------------------------------------------------------------------------------
PhotometricRecord& gfnWorkingRecord();
// The record's maximum candela with its angles (the first of equal maxima).
void gsbFindMaxCandela();
// True unless the horizontal angles start at exactly -90 and are not mirror-symmetric.
bool gfnHorAnglesSymmetric();
// The whole floodlight calculation of the working record; the isocandela lines last. The window
// shows kIndirectWarning afterwards when TotallyIndirect is set.
void CalcFloodReport();
// True when the web's candela at -H equals that at H everywhere (a web of one side counts so).
bool gfnMirroredAboutH0(const photocalc::PhotometricWeb& web);
// The isocandela lines of the levels that are on, over the photometry the last calculation held.
void gsbCalcIsocandela();
// The layout step of the zone lumens: rows 1..U1-1 with their columns reversed into 0..U2-1 and
// the row totals in column U2, the column totals of columns 1..U2-1 in row U1 with their sum.
void gsbLayOutLumenGrid(const rt::Array2<float>& zones, const rt::Array2<int>& marks);

// ---- texts the screen, the copies and the printed report share ----------------------------------
struct TextRow {
  std::string Label, Value;
};
// The characteristics rows, "NEMA Type" to "Ballast Factor".
std::vector<TextRow> gfnCharacteristicRows();
// What stands beside a maximum candela: " (above the horizontal)" when it lies there, else empty.
std::string gfnMaximumPlace();
// The candela at the axial plot's outer ring: the largest it shows, the beam axis's (the front
// hemisphere's maximum), or the fixed extent of the settings.
double gfnAxialExtent();
// The conversion note, or empty.
std::string gfnConversionNote();
// The note of the light outside the front hemisphere, with its share of the luminaire lumens (and
// the reference candela, when the maximum lies there too), or empty when there is none.
std::string gfnOutsideNote();
// The notes under the description: the conversion note, then the outside note, a line each.
std::string gfnNotes();
// The axial candela rows: horizontal angle, its candela, vertical angle, its candela; " " pads the
// shorter axis at the bottom. Both axes run from their last angle down.
std::vector<std::vector<std::string>> gfnAxialRows();
// The two labels of the Lumen Array tab, its copy and page: the table's own total and half (one
// side) or a quarter (when the vertical angles start at 0) of the field lumens, each saying what it
// covers; the front hemisphere only, when light lies above the horizontal.
std::vector<std::string> gfnLumenLabels();
// The lumen grid's cells, (row, column), staggered: vertical angles on the even rows of column 0,
// zone values with "* " inside the field in the odd rows of the even columns, "Totals" last.
struct LumenCells {
  int Columns = 0, Rows = 0;
  std::vector<std::vector<std::string>> Cells;  // [row][column]
  std::vector<std::string> Captions;             // [column]: angles on the odd columns, "Totals" last
};
LumenCells gfnLumenCells();
// The candela grid's cells, [row][column]: vertical angle, then the candela values with "* " above
// a tenth of the reference candela.
std::vector<std::vector<std::string>> gfnCandelaGridCells();
// True for a candela inside the field edge: above a tenth of the reference.
bool gfnInsideFieldEdge(double candela);
// The line of the reference candela: "Maximum Candela =" and the maximum, or, when that lies above
// the horizontal, "Front Hemisphere Maximum =" and the beam axis's candela.
std::string gfnReferenceLine();
// The reference line, "Beam Edge =" and "Field Edge =" of the candela tab, copy and page.
std::vector<std::string> gfnCandelaEdgeLines();
// The isocandela page's lines of the 50 % and 10 % levels.
std::vector<std::string> gfnIsoLevelLines();
// The clipboard texts of the candela and lumen tables.
std::string gfnCandelaCopyText();
std::string gfnLumenCopyText();

}  // namespace FloodReportMod
