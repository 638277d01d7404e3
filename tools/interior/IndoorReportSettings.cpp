/*
 * Defines the table of the tool's settings, with key names, types and defaults, and keeps their
 * values in memory. Loading and saving both go through the same table and place, so a key added to
 * makeDefs is covered by both. The report window and print dialog read and change the values in
 * memory, and only gsbSaveSettings stores them.
 */
#include "tools/interior/IndoorReportSettings.h"

namespace IndoorReportMod {

using ReportFrame::SettingDef;

ReportFrame::ReportSettingsValues IndoorReportSettings(gfnSettingDefs);
std::string gBannerFilenameSetting;

namespace {

constexpr ReportFrame::ToolSettingsPlace kPlace{"Roomlux", ReportFrame::NumberForm::Regional};

constexpr auto rgb = ReportFrame::gfnSettingRGB;

std::vector<SettingDef> makeDefs() {
  ReportFrame::SettingRows d;
  d.Sections({"InclBanner", "InclSummary", "InclCandela", "InclZonal", "InclCUTable", "InclPolar"});
  d.Bool("DisableCopyButtons", false).Integer("PolarLineWeight", 1);
  const double planeColors[3] = {rgb(0, 0, 0), rgb(0, 255, 0), rgb(255, 0, 255)};
  const double coneColors[3] = {rgb(128, 0, 128), rgb(0, 128, 0), rgb(0, 0, 160)};
  // The key names are composed, for example VertPlaneMaxCdColor or HorPlaneRange2Angle. The report
  // window's rowKey composes the same names, so both have to change together. The row through the
  // maximum has no Angle key, because its angle comes from the photometric record.
  for (const auto& [family, maxColor, colors] :
       {std::tuple<const char*, double, const double*>{"VertPlane", rgb(0, 0, 255), planeColors},
        std::tuple<const char*, double, const double*>{"HorPlane", rgb(255, 0, 0), coneColors}}) {
    const std::string f = family;
    d.Bool(f + "MaxCd", true).Color(f + "MaxCdColor", maxColor);
    for (int n = 1; n <= 3; ++n) {
      const std::string k = f + "Range" + std::to_string(n);
      d.Bool(k, false).Single(k + "Angle", 0).Color(k + "Color", colors[n - 1]);
    }
  }
  d.PlotExtents();
  return d.Rows;
}

}  // namespace

const std::vector<SettingDef>& gfnSettingDefs() { return ReportFrame::gfnSettingTableOnce<makeDefs>(); }

void gsbDefaultSettings() { IndoorReportSettings.SetDefaults(); }

void gsbLoadSettings() { ReportFrame::gsbLoadToolSettings(IndoorReportSettings, kPlace, gBannerFilenameSetting); }

void gsbSaveSettings() { ReportFrame::gsbSaveToolSettings(IndoorReportSettings, kPlace); }

}  // namespace IndoorReportMod
