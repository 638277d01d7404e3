/*
 * Describes each stored value once, as a row with name, kind, default and save group, and works
 * defaults, loading and saving from that one table and one set of values in memory. Defaults have
 * to be set before loading, since loading takes over just the keys that are present.
 */
#include "tools/flood/FloodReportSettings.h"

namespace FloodReportMod {

using ReportFrame::SettingDef;

ReportFrame::ReportSettingsValues FloodReportSettings(gfnSettingDefs);
std::string gBannerFilenameSetting;

namespace {

constexpr ReportFrame::ToolSettingsPlace kPlace{"Arealux", ReportFrame::NumberForm::Regional};

constexpr auto rgb = ReportFrame::gfnSettingRGB;

std::vector<SettingDef> makeDefs() {
  ReportFrame::SettingRows d(1);
  d.Sections({"InclBanner", "InclSummary", "InclCandela", "InclLumArray", "InclPolar", "InclIsoCd"});
  d.Bool("DisableCopyButtons", false);
  // A group number holds for the rows after it until the next Group call, so a row's place decides
  // which save writes it.
  d.Group(2).Integer("PolarLineWeight", 1);
  d.Bool("HorTypeB", true).Bool("VertTypeB", true).Bool("PolarTypeB", true);
  d.Color("HorTypeBColor", 255, 0, 0).Color("VertTypeBColor", 0, 0, 255);
  d.PlotExtents();
  d.Group(3).Integer("IsoLineWeight", 1);
  d.Bool("10PMaxCd", true).Color("10PMaxCdColor", 255, 0, 0);
  d.Bool("50PMaxCd", true).Color("50PMaxCdColor", 0, 0, 255);
  const double colors[8] = {0, rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 0, 255), rgb(128, 0, 128),
                            rgb(255, 128, 0), rgb(0, 128, 0)};
  // Key names count from 1 and the array from 0: n = 3 gives IsoVal3 the default 0.3 and IsoColor3
  // colors[2], green.
  for (int n = 1; n <= 8; ++n) d.Bool("IsoOn" + std::to_string(n), false);
  for (int n = 1; n <= 8; ++n) d.Single("IsoVal" + std::to_string(n), n / 10.0);
  for (int n = 1; n <= 8; ++n) d.Color("IsoColor" + std::to_string(n), colors[n - 1]);
  return d.Rows;
}

}  // namespace

const std::vector<SettingDef>& gfnSettingDefs() { return ReportFrame::gfnSettingTableOnce<makeDefs>(); }

void gsbDefaultSettings() { FloodReportSettings.SetDefaults(); }

void gsbLoadSettings() { ReportFrame::gsbLoadToolSettings(FloodReportSettings, kPlace, gBannerFilenameSetting); }

void gsbSaveSettings(bool sections, bool axial, bool isocandela) {
  ReportFrame::gsbSaveToolSettings(FloodReportSettings, kPlace, {sections, axial, isocandela});
}

}  // namespace FloodReportMod
