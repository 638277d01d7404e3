/*
 * Defines the roadway tool's settings table and ties it to reportkit's shared load, save and text
 * conversion. makeDefs lists each key with its type, default and save group, and
 * RoadReportSettings holds the current values that the rest of the tool reads by key. Loading and
 * saving go through the same place and number form, so a saved text reads back under the same
 * rules.
 */
#include "tools/road/RoadReportSettings.h"

#include <cmath>

#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/road/RoadReportMod.h"

namespace RoadReportMod {

// Takes the function rather than a finished table, so the table can be built on first demand.
RoadReportSettingsValues RoadReportSettings(gfnSettingDefs);
// Filled by gsbLoadSettings but kept outside the table, so it belongs to none of the save groups.
std::string gBannerFilenameSetting;

namespace {

constexpr ReportFrame::ToolSettingsPlace kPlace{"Streetlux", ReportFrame::NumberForm::Point};

constexpr auto rgb = ReportFrame::gfnSettingRGB;

// Row order is the order in which keys are saved, and each Group call sets the group of the rows
// after it. Other code finds values by these exact key texts, some of them joined from a prefix
// and a number, so a renamed key must change there too.
std::vector<SettingDef> makeDefs() {
  ReportFrame::SettingRows d(1);
  d.Sections({"InclBanner", "InclSummary", "InclCandela", "InclZonal", "InclPolar", "InclIsoCd", "InclLCS"});
  d.Integer("IsoLineWeight", 1).Bool("DisableCopyButtons", false);

  d.Group(2).Integer("PolarLineWeight", 1);
  const double planeColors[3] = {rgb(0, 0, 0), rgb(0, 255, 0), rgb(255, 0, 255)};
  // Colours are plain numbers held as doubles: rgb(255, 128, 0) is 255 + 256 * 128 = 33023.
  const double coneColors[3] = {rgb(128, 0, 128), rgb(255, 128, 0), rgb(0, 128, 0)};
  for (const auto& [family, maxColor, colors] :
       {std::tuple<const char*, double, const double*>{"VertPlane", rgb(0, 0, 255), planeColors},
        std::tuple<const char*, double, const double*>{"HorPlane", rgb(255, 0, 0), coneColors}}) {
    const std::string f = family;
    d.Bool(f + "MaxCd", true);
    // Gives the keys Range1 to Range3 after the family name, such as "HorPlaneRange2"; the colour
    // for n is at index n - 1.
    for (int n = 1; n <= 3; ++n) d.Bool(f + "Range" + std::to_string(n), false);
    d.Color(f + "MaxCdColor", maxColor);
    for (int n = 1; n <= 3; ++n) d.Single(f + "Range" + std::to_string(n) + "Angle", 0);
    for (int n = 1; n <= 3; ++n) d.Color(f + "Range" + std::to_string(n) + "Color", colors[n - 1]);
  }
  d.PlotExtents();

  d.Group(3).Single("MHBasis", 10);
  d.Bool("HalfMaxCD", true).Color("HalfMaxCDColor", 255, 0, 0);
  d.Bool("MaxCdPt", true).Color("MaxCdPtColor", 0, 0, 255);
  d.Integer("IsoValueUnits", 0).Integer("MHBasisUnits", 0);
  const double isoValues[9] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50};
  const double isoColors[9] = {rgb(0, 0, 0),     rgb(255, 0, 0),   rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 0, 255),
                               rgb(128, 0, 128), rgb(255, 128, 0), rgb(0, 128, 0), rgb(0, 0, 160)};
  for (int n = 1; n <= 9; ++n) d.Bool("IsoOn" + std::to_string(n), true);
  for (int n = 1; n <= 9; ++n) d.Single("IsoVal" + std::to_string(n), isoValues[n - 1]);
  for (int n = 1; n <= 9; ++n) d.Color("IsoColor" + std::to_string(n), isoColors[n - 1]);

  d.Group(4);
  const std::pair<const char*, double> lcs[10] = {
      {"LCSFLColor", rgb(138, 255, 141)},  {"LCSFMColor", rgb(156, 237, 160)}, {"LCSFHColor", rgb(175, 216, 176)},
      {"LCSFVHColor", rgb(192, 192, 192)}, {"LCSBLColor", rgb(150, 145, 255)}, {"LCSBMColor", rgb(166, 157, 242)},
      {"LCSBHColor", rgb(185, 182, 224)},  {"LCSBVHColor", rgb(198, 198, 202)}, {"LCSULColor", rgb(255, 119, 119)},
      {"LCSUHColor", rgb(230, 155, 155)}};
  for (const auto& [k, c] : lcs) d.Color(k, c);
  d.Integer("LCSScalingOpt", 0).Single("LCSScalingValue", 1000).Integer("LCSPlotType", 2);
  return d.Rows;
}

}  // namespace

const std::vector<SettingDef>& gfnSettingDefs() { return ReportFrame::gfnSettingTableOnce<makeDefs>(); }

std::string gfnSettingText(const SettingDef& def, double value) {
  return ReportFrame::gfnSettingText(def, value, kPlace.Form);
}

bool gfnSettingFromText(const SettingDef& def, const std::string& text, double& value) {
  return ReportFrame::gfnSettingFromText(def, text, value, kPlace.Form);
}

void gsbDefaultSettings() {
  RoadReportSettings.SetDefaults();
  // Must follow SetDefaults, which would otherwise put the table's 1000 back. The lamp lumens are
  // those of the last CalcRoadReport.
  RoadReportSettings.Set("LCSScalingValue", gLampLumens);
}

void gsbLoadSettings() {
  // The roadway alone puts a value in place of an absent key (its LCS scale and plot type).
  ReportFrame::gsbLoadToolSettings(RoadReportSettings, kPlace, gBannerFilenameSetting, [](const SettingDef& d) {
    // Both values equal the table's defaults, but they are set again here so that a later load
    // does not keep a changed value when the key is absent.
    if (d.Key == "LCSScalingValue") RoadReportSettings.Set(d.Key, 1000);
    if (d.Key == "LCSPlotType") RoadReportSettings.Set(d.Key, 2);
  });
}

void gsbSaveSettings(bool reportSections, bool polarCurves, bool isolines, bool lcsGraph) {
  // The flags stand in the order of group numbers 1 to 4 given in makeDefs, so a new or moved
  // group has to change both.
  ReportFrame::gsbSaveToolSettings(RoadReportSettings, kPlace, {reportSections, polarCurves, isolines, lcsGraph});
}

}  // namespace RoadReportMod
