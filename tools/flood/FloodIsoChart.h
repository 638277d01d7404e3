#pragma once
// The floodlight report's isocandela chart: the traced lines of FloodReportMod over a 9 x 18 cell
// grid of horizontal angles 0..90 (18 x 18 for -90..90 when the tracing covered both sides) and
// vertical angles -90..90 (times the chart scale), on the Isocandela tab's picture box or on the
// printer.
//
// Chart space: x from 0 to W / H x 1000 + 1 (W, H the picture box's size), y from 0 at the bottom
// to 1000 at the top; the grid spans x 175..625, y 80..980 in cells 50 high and 50 wide (25 wide
// for both sides).
#include <string>

#include "reportkit/ReportSupport.h"

namespace platform {
class PictureBox;
class Surface;
}  // namespace platform

namespace FloodReportMod {

// 1, 0.667 or 0.333: the largest scale whose range holds every segment (strictly below 60 or 30
// degrees on both axes for the smaller ones).
double gfnChartScale();
// The number text of an axis label: v x scale rounded to one decimal.
std::string gfnChartLabel(double v, double scale);

// Draws the chart from the last tracing. mode 0: on picIsoCD, cleared, in the chart space; mode 1:
// on the printer's device context hDC into the box left, top, width, height (twips), mapped from
// the chart space, labels at the graphs' 11-point size; any other mode draws nothing. errorText is
// emptied and takes the description of the error the drawing stopped on; the device context is
// given back either way.
void gsbDrawIsocandela(platform::Surface* hDC, platform::PictureBox& picIsoCD, int mode, int left, int top,
                       int width, int height, const ReportSupport::ReportFont& font, std::string& errorText);
// Mode 0 of gsbDrawIsocandela on the surface of a picture box of the given size in pixels.
void gsbDrawIsocandelaOn(platform::Surface& box, double width, double height, std::string& errorText);

}  // namespace FloodReportMod
