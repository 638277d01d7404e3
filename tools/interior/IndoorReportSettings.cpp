#include "tools/interior/IndoorReportSettings.h"

namespace IndoorReportMod {

using ReportFrame::SettingDef;
using ReportFrame::SettingKind;

const std::vector<SettingDef>& gfnSettingDefs();
ReportFrame::ReportSettingsValues IndoorReportSettings(gfnSettingDefs);
std::string gBannerFilenameSetting;

namespace {

constexpr const char* kApp = "VeldraDesk";
constexpr const char* kSection = "Roomlux";

constexpr auto rgb = ReportFrame::gfnSettingRGB;

std::vector<SettingDef> makeDefs() {
  using K = SettingKind;
  std::vector<SettingDef> d;
  for (const char* k : {"InclBanner", "InclSummary", "InclCandela", "InclZonal", "InclCUTable", "InclPolar"})
    d.push_back({k, K::Boolean, -1});
  d.push_back({"DisableCopyButtons", K::Boolean, 0});
  d.push_back({"PolarLineWeight", K::Integer, 1});
  const double planeColors[3] = {rgb(0, 0, 0), rgb(0, 255, 0), rgb(255, 0, 255)};
  const double coneColors[3] = {rgb(128, 0, 128), rgb(0, 128, 0), rgb(0, 0, 160)};
  for (const auto& [family, maxColor, colors] :
       {std::tuple<const char*, double, const double*>{"VertPlane", rgb(0, 0, 255), planeColors},
        std::tuple<const char*, double, const double*>{"HorPlane", rgb(255, 0, 0), coneColors}}) {
    const std::string f = family;
    d.push_back({f + "MaxCd", K::Boolean, -1});
    d.push_back({f + "MaxCdColor", K::Long, maxColor});
    for (int n = 1; n <= 3; ++n) {
      const std::string k = f + "Range" + std::to_string(n);
      d.push_back({k, K::Boolean, 0});
      d.push_back({k + "Angle", K::Single, 0});
      d.push_back({k + "Color", K::Long, colors[n - 1]});
    }
  }
  d.push_back({"PlotExtentsStatic", K::Boolean, 0});
  d.push_back({"PlotExtentsStaticValue", K::Double, 0});
  d.push_back({"SeparatePlots", K::Boolean, 0});
  return d;
}

}  // namespace

const std::vector<SettingDef>& gfnSettingDefs() {
  static const std::vector<SettingDef> defs = makeDefs();
  return defs;
}

void gsbDefaultSettings() { IndoorReportSettings.SetDefaults(); }

void gsbLoadSettings() {
  ReportFrame::gsbLoadToolSettings(IndoorReportSettings, kApp, kSection, ReportFrame::NumberForm::Regional,
                                   gBannerFilenameSetting);
}

void gsbSaveSettings() {
  ReportFrame::gsbWriteSettings(IndoorReportSettings, kApp, kSection, ReportFrame::NumberForm::Regional);
}

}  // namespace IndoorReportMod
