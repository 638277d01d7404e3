#pragma once
// The template at scale: a 2000 x 2000 square of plot units (y upward, the template's centre at
// (1000, 1000)) holding the grid (lines or tick marks, one step per paper inch or centimetre or per
// mounting height), the frame with its centre lines, the isolines, their labels and the placed
// symbols, drawn from the last calculation and placement; on a picture box (screen) or on the
// printer's device context in a box at true size (printer).
#include <string>

namespace platform {
class PictureBox;
class Surface;
}  // namespace platform

namespace TemplateMod {

// Point sizes behind the isoline labels: on paper, and on screen and in the DXF export.
inline constexpr int LabelPointBasePrinter = 11;
inline constexpr int LabelPointBaseScreen = 6;

// The paper side of the template square for the units and size (inches or centimetres; 0 for a
// size outside 0..2), and its printed size in twips (metres: rounded, halves to even).
double gfnPaperSize(int inputUnits, int plotSize);
int gfnPrintedSize(int inputUnits, int plotSize);

// mode 0: on target (cleared, user scale 0, 2000, 2005, -2005); mode 1: on the printer's device
// context hDC with the 2000-unit square mapped onto the box left, top, width, height (twips); any
// other mode draws nothing. errorText is emptied and takes the error's description when the
// drawing stops on one. A grid whose step is not above 0 is not drawn.
void gsbDrawTemplate(platform::Surface* hDC, platform::PictureBox& target, int mode, int left, int top, int width,
                     int height, const std::string& faceName, std::string& errorText);

// SymbolOutline in plan view on target: each segment from (cx + X1 ratio, cy - Y1 ratio) to
// (cx + X2 ratio, cy - Y2 ratio) in its colour with the target's line width; z is not drawn and the
// target is not cleared.
void gsbDrawDefinedSymbol(platform::Surface& target, double ratio, double cx, double cy);
// The preview of the loaded symbol: target cleared, the outline fitted to its height by the
// current extents (ratio ScaleHeight / (2 x the larger extent + 1)) about its rounded centre.
void gsbDrawSymbolPreview(platform::Surface& target);

}  // namespace TemplateMod
