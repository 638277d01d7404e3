#pragma once
// The roadway report's CU graph: the street-side and house-side coefficients of utilisation of the
// roadway calculation against the street width in mounting heights (0 to 5), in the graph frame
// x 0..1001, y 0..1000 upward (plot area from (175, 95), 900/7 units per ratio, 900 per CU unit),
// on the CU Graph tab's picture box or on the printer.
#include <string>

#include "reportkit/ReportSupport.h"
#include "tools/road/RoadGraphFont.h"

namespace platform {
class PictureBox;
class Surface;
}  // namespace platform

namespace RoadReportMod {

// The graph's frame.
inline constexpr double CUOriginX = 175, CUOriginY = 95;
inline constexpr double CUUnitX = 900.0 / 7, CUUnitY = 900;

// Draws the graph in four passes (minor grid, major grid with labels and titles, the street side
// with " SS", the house side with " HS"). mode 0: on target, cleared, in the graph frame; mode 1:
// on the device context hDC, the frame mapped onto the page box left, top, width, height (twips),
// labels in font at the graph text size; another mode draws nothing. The two flags are not read.
// The curves are not clipped. errorText is emptied, and takes the description of an error that
// stopped the drawing; the device's pen and state are given back all the same.
void gsbDrawCUGraph(platform::Surface* hDC, platform::PictureBox* target, int flag1, int flag2, int mode, int left,
                    int top, int width, int height, const ReportSupport::ReportFont& font, std::string& errorText);

}  // namespace RoadReportMod
