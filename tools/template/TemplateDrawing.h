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

}  // namespace TemplateMod
