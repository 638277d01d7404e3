#pragma once
// The roadway report's LCS graph: the ten LCS zone values of the roadway calculation as a polar
// sector chart (reportkit's LCSChart) with its grid, ring values, title, side names and angle
// labels, on the LCS tab's picture box or on the printer; and the printed LCS page.
#include <array>
#include <string>

#include "reportkit/LCSChart.h"

namespace platform {
class PictureBox;
class Surface;
}  // namespace platform

namespace RoadReportMod {

// The display type's graph title: "% Lamp Lumens", "% Luminaire Lumens", "Luminaire Lumens"
// (codes 0, 1, 2); empty for another code.
std::string gfnLCSGraphTitle(int displayType);
// The ten values a display type draws; zeros for another code, and for code 0 when the
// photometry gives no lamp percentages (absolute photometry).
LCSChart::ZoneValues gfnLCSPlotValues(int displayType);
// The value the outer ring stands for, by the scaling basis (0 the largest value drawn, 1 the
// lamp lumens or 100 %, 2 LCSScalingValue when above 0, else the lamp lumens); 0 otherwise.
double gfnLCSScale(int scalingBasis, int displayType);

// Draws the graph. target 0: on picLCS, cleared, in its own chart scale; target 1: on the
// printer's device context hDC into the box left, top, width, height (twips), texts in faceName.
// errorText is emptied, and takes the description of the error the drawing stopped on (with
// S = 0 at the first sector); on the printer the device state is given back all the same.
void gsbDrawLCSGraph(platform::Surface* hDC, platform::PictureBox& picLCS, int target, int left, int top,
                     int width, int height, const std::string& faceName, int scalingBasis, int displayType,
                     const LCSChart::ZoneColors& colours, std::string& errorText);

// The ten zone colours of the settings (LCSFLColor .. LCSUHColor).
LCSChart::ZoneColors gfnLCSZoneColours();
// The tab's four label texts for a display type (labLCS and the front, back and uplight lines,
// one decimal; "N.A." for lamp percentages that absolute photometry does not give); false for
// another display type, whose labels stay as they are.
bool gfnLCSLabelTexts(int displayType, std::array<std::string, 4>& texts);
// The printed page's heading and zone lines for a display type, the same values in the page's
// wording; false for another display type (no lines).
bool gfnLCSPageLines(int displayType, std::array<std::string, 4>& lines);
// "BUG Rating: B3-U5-G4": the rating line of the tab and of the page.
std::string gfnLCSRatingLine();

// The LCS page of the printed report on ReportPages::PagePrinter(): the title block, the heading,
// the graph in a 7 x 7 inch box with the current settings, the display type's zone lines, the
// rating line and the footer (which ends the page). Errors of the printer reach the caller.
void gsbPrintLCSPage();

}  // namespace RoadReportMod
