#pragma once
// The polar curves of a report tool's polar settings (the roadway and interior tools share their
// keys): the eight curves in their fixed order (the vertical plane through the maximum and planes
// #1 to #3, then the horizontal cone through the maximum and cones #1 to #3), the plotter's
// families from the settings, the plot extent, the curves' legend texts, the Polar Curves tab's
// plot and the printed polar page or pages.
#include <array>
#include <string>

#include "readers/PhotometricRecord.h"
#include "reportkit/ReportSettings.h"
#include "reportkit/ReportSupport.h"

namespace platform {
class PictureBox;
}

namespace ReportSupport {

inline constexpr int PolarCurveCount = 8;
// "VertPlaneMaxCd", "VertPlaneRange1" .. "HorPlaneRange3".
const std::array<std::string, PolarCurveCount>& gfnPolarCurveKeys();

// The plotter's families from the settings; only (0..7) switches on that curve alone when it is
// not -1. The type B curves are off.
PolarFamilies gfnPolarFamilies(const ReportFrame::ReportSettingsValues& s, int only = -1);
// The candela value at the outer ring: the maximum candela, or PlotExtentsStaticValue when
// PlotExtentsStatic is on and the value is above 0.
double gfnPolarExtent(const ReportFrame::ReportSettingsValues& s, const PhotometricRecord& r);
// The same with the largest candela the plot shows in place of the record's maximum (a plot of
// part of the web: the floodlight's front hemisphere).
double gfnPolarExtent(const ReportFrame::ReportSettingsValues& s, double largestShown);
// "Vertical Plane Through Horizontal Angles (200 - 20)" or "Horizontal Cone Through Vertical
// Angle (45)", " (Through Max. Cd.)" after the maximum's curves; with number n > 0 "# n - " first.
std::string gfnPolarCurveTitle(const ReportFrame::ReportSettingsValues& s, const PhotometricRecord& r, int curve,
                               int number);

// The tab's plot of WorkingRecords(1) on picPhotoMore to the given extent: ring values and curve
// numbers, every curve the settings switch on, PolarLineWeight wide.
void gsbDrawPolarTab(const ReportFrame::ReportSettingsValues& s, platform::PictureBox& picPhotoMore, double extent,
                     const ReportFont& font);

// The polar page or pages of WorkingRecords(1) on ReportPages::PagePrinter(): one page with all
// switched-on curves and a numbered legend line for each, or (SeparatePlots) one page per
// switched-on curve with its unnumbered legend; each page with the title block, "POLAR GRAPH",
// the plot in the 8640-twip box below the top margin, the maximum line and the footer.
// separateSwitches(curve) gives a separate page's ring-value and curve-number switches.
struct PolarPageSwitches {
  int RingValues = -1;
  int CurveNumbers = 0;
};
void gsbPrintPolarPages(const ReportFrame::ReportSettingsValues& s, const ReportFont& font,
                        PolarPageSwitches (*separateSwitches)(int curve));

}  // namespace ReportSupport
