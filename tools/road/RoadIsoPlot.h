#pragma once
// The roadway report's iso-illuminance plot: the isolines of one luminaire on the road, in units of
// mounting height, over the grid and the roadway classification lines, with the half-maximum
// candela trace and the maximum candela point; on the Isolines tab's picture box or on the
// printer; and the printed isoline page.
//
// Plot frame: x 0 (left) to 1001, y 0 (bottom) to 1000 (top); one mounting height is U = 1000 / 9
// units, and a road point (x, y) in length units lies at (75 + U x / MH, 110 + U (y / MH + 5)),
// MH being the mounting height basis (10 when the basis is not above 0, as the computation takes
// it).
#include <string>

#include "reportkit/ReportSupport.h"

namespace platform {
class PictureBox;
class Surface;
}  // namespace platform

namespace RoadReportMod {

inline constexpr double IsoUnit = 1000.0 / 9;

// The mounting height the plot and the computation use: MHBasis, or 10 when it is not above 0.
double gfnIsoMountingHeight();
// The plot point of a road point.
double gfnIsoPlotX(double roadX, double mh);
double gfnIsoPlotY(double roadY, double mh);

// Draws the plot from the last isoline computation. mode 0: on picIsoCD, cleared, in the plot
// frame; mode 1: on the printer's device context hDC into the box left, top, width, height
// (twips), texts in font's face, with the legends of the trace and the point below the grid
// (the trace dashed). Any other mode draws nothing. errorText is emptied and takes the
// description of the error the drawing stopped on; the device context is given back either way.
void gsbDrawIsoPlot(platform::Surface* hDC, platform::PictureBox& picIsoCD, int mode, int left, int top,
                    int width, int height, const ReportSupport::ReportFont& font, std::string& errorText);
// Mode 0 of gsbDrawIsoPlot on the surface of a picture box.
void gsbDrawIsoPlotOn(platform::Surface& box, std::string& errorText);

// The isoline page of the printed report on ReportPages::PagePrinter(): the title block, the
// heading ("ISOFOOTCANDLE ..." or "ISOLUX LINES OF HORIZONTAL ILLUMINANCE"), the plot in a
// 7 x 7 inch box, the footer (which ends the page).
void gsbPrintIsolinePage();

}  // namespace RoadReportMod
