#pragma once
// The photometric library tool's module Catalyx, display part (library veldra_library): the two
// preview plots of the browser's square picture box (the polar candela preview of element 1 of
// VeldraMain::ScratchRecords and the LCS zone chart) with their plot options from the roadway
// tool's settings, and the folder picker of package installation.
#include <QWidget>
#include <string>

#include "platform/Surface.h"
#include "reportkit/LCSChart.h"
#include "reportkit/ReportSupport.h"
#include "tools/library/Catalyx.h"

namespace Catalyx {

// The preview's plot options: the polar families of the candela preview, the LCS chart's zone
// colours (zone order FL .. UH) and its label mode (0 zone lumens, 1 % of luminaire lumens, 2 % of
// lamp lumens), with the library's defaults until gsbLoadPlotOptions reads them.
extern ReportSupport::PolarFamilies PreviewPlotOptions;
extern LCSChart::ZoneColors LCSZoneColors;
extern int LCSPlotType;
ReportSupport::PolarFamilies gfnDefaultPlotOptions();
LCSChart::ZoneColors gfnDefaultZoneColors();
// Reads the 38 options from section "Streetlux" of application "VeldraDesk" (the roadway tool's
// keys), each missing or unreadable key taking its default. "LCSPlotType" is stored in the roadway
// tool's codes (0 % lamp, 1 % luminaire, 2 lumens) and turned into the chart's; missing: lumens.
void gsbLoadPlotOptions();

// The polar candela preview of ScratchRecords(1), on reportkit's polar curves in screen mode
// without text: type C planes (each with its opposite half) and cones as options chooses them;
// type B the horizontal-angle and vertical-angle curves, polar or (PolarTypeB off) rectangular
// in the preview's own frame (x = angle x 1000 / 180, y = (cd + m) x 1000 / (m + maximum), m a
// sixteenth of the maximum). Grid grey, pen width 1. Another photometric type clears the box, so
// that the previous node's plot goes. errorText is emptied and receives the description of a
// failure that stops the drawing (a maximum of 0); what was drawn stays.
void gsbDrawPolarPlot(platform::Surface& box, double maxCandela, float maxCandelaHorAngle,
                      float maxCandelaVertAngle, const ReportSupport::PolarFamilies& options,
                      std::string& errorText);

// The LCS zone chart of ten zone values (order FL, FM, FH, FVH, BL, BM, BH, BVH, UL, UH) in the
// colours of LCSZoneColors: reportkit's sectors scaled so that the largest value reaches radius
// 450, the grid, the captions "Front", "Back", "Uplight" and the angle labels, and the four
// rings' values ("%" after them when labelMode is 1 or 2). No value above 0 leaves the box
// cleared with the division's description in errorText.
void gsbDrawLCSChart(platform::Surface& box, int labelMode, const LCSChart::ZoneValues& values,
                     std::string& errorText);

// The folder dialog (platform's CommonDialog, scriptable) opened on startFolder; the chosen
// folder, or "" when cancelled.
std::string gfnBrowseForFolder(QWidget* owner, const std::string& title, const std::string& startFolder);

}  // namespace Catalyx
