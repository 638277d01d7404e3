#pragma once
// The roadway report's polar curves of the working record: reportkit's PolarSettings on the
// roadway settings and graph font (the eight curves of the polar settings, their plot extent, the
// Polar Curves tab's plot and the printed polar page or pages).
#include <array>
#include <string>

#include "reportkit/PolarSettings.h"
#include "reportkit/ReportSupport.h"

namespace platform {
class PictureBox;
}

namespace RoadReportMod {

using ReportSupport::PolarCurveCount;
// The curves' settings keys in curve order: "VertPlaneMaxCd", "VertPlaneRange1" .. "HorPlaneRange3".
const std::array<std::string, PolarCurveCount>& gfnPolarCurveKeys();

// The plotter's families from the settings; switched shows only curve `only` (0..7) when it is
// not -1. The type B curves are off.
ReportSupport::PolarFamilies gfnPolarFamilies(int only = -1);
// The candela value at the outer ring: the maximum candela, or PlotExtentsStaticValue when
// PlotExtentsStatic is on and the value is above 0.
double gfnPolarExtent();
// The text that names curve k (0..7): "Vertical Plane Through Horizontal Angles (200 - 20)" or
// "Horizontal Cone Through Vertical Angle (45)", " (Through Max. Cd.)" after the maximum's curves;
// with number n > 0 it starts "# n - ".
std::string gfnPolarCurveTitle(int curve, int number);

// The tab's plot on picPhotoMore to the given extent: ring values and curve numbers, every
// curve the settings switch on, the curves PolarLineWeight wide.
void gsbDrawPolarTab(platform::PictureBox& picPhotoMore, double extent);

// The polar page or pages of the printed report on ReportPages::PagePrinter(): one page with all
// switched-on curves and a numbered legend line for each, or (SeparatePlots) one page per
// switched-on curve; each page with its head, the plot in a 6 x 6 inch box, the maximum line and
// the footer. Errors of the printer reach the caller.
void gsbPrintPolarPages();

}  // namespace RoadReportMod
