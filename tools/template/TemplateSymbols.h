#pragma once
// The luminaire symbols: ".sym" and ".nsm" files of the program folder's Symbols folder (parts
// "LUMINOUS" and "HOUSING", each an entity count and entities of a point count and x, y, z points;
// a positive count is a closed outline, zero or negative a list of separate segments; "END_ENTITY"
// ends the file), the outline of the loaded symbol, its 45-degree extents, and the symbol placed at
// every luminaire turned by its four aiming angles, with the arms from the pole at the origin.
#include <string>
#include <vector>

#include "runtime/Array.h"

namespace TemplateMod {

struct SymbolLine {
  float X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;
  long Color = 0;  // 0 for LUMINOUS parts, the housing colour for HOUSING parts
  long Entity = 0; // 1, 2 ... across both parts in file order
};
struct SymbolSegment {
  double X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;  // template coordinates, input length units
  long Color = 0;
  int Flag = 0;
  float Width = 0;
};

inline constexpr int MaxSymbolSegments = 32767;
extern rt::Array1<SymbolLine> SymbolOutline;      // 1..n
extern rt::Array1<SymbolSegment> SymbolSegments;  // 1..n, the last placement
// The symbol being loaded, previewed or picked.
extern std::string CurSymbolName;
extern int CurSymbolType;  // 0 ".sym", 1 ".nsm", otherwise the name is the path
extern float CurSymbolScaleX, CurSymbolScaleY, CurSymbolScaleZ;
extern long CurSymbolColor;
extern float CurSymbolExtentH, CurSymbolExtentV;
// "<program folder>/Symbols" as found without letter case; tests name another.
extern std::string SymbolsFolder;

// The segments of a symbol file's bytes, each point scaled while read. A count or number that
// is not one, a file that ends inside a part, or more than MaxSymbolSegments raises.
std::vector<SymbolLine> gfnParseSymbol(const std::string& bytes, long luminousColor, long housingColor, float scaleX,
                                       float scaleY, float scaleZ);
// Loads a symbol into SymbolOutline (kept as it was when failed is set).
void gsbLoadSymbol(const std::string& name, bool scaled, bool& failed);
// The current-symbol state from the settings, and the settings from it.
void gsbSymbolFromSettings();
void gsbSymbolToSettings();
// The current-symbol state with the loaded outline, as a dialog notes it to give it back.
struct CurrentSymbol {
  std::string Name;
  int Type = 0;
  float ScaleX = 0, ScaleY = 0, ScaleZ = 0;
  long Color = 0;
  float ExtentH = 0, ExtentV = 0;
  rt::Array1<SymbolLine> Outline;
};
CurrentSymbol gfnCurrentSymbol();
// Everything back; or only the choice: name, type, scales and colour.
void gsbRestoreSymbol(const CurrentSymbol& noted);
void gsbRestoreSymbolChoice(const CurrentSymbol& noted);
// Rebuilds SymbolSegments from SymbolOutline and LuminaireList; arms when drawArms.
void gsbPlaceSymbols(bool drawArms);
// Where the placement takes an outline point for a luminaire at (x, y, z) with these angles.
void gsbPlacePoint(double x, double y, double z, float orient, float tilt, float roll, float spin, double px,
                   double py, double pz, double& outX, double& outY, double& outZ);

}  // namespace TemplateMod
