#include "tools/flood/FloodReportSettings.h"

namespace FloodReportMod {

using ReportFrame::SettingDef;
using ReportFrame::SettingKind;

ReportFrame::ReportSettingsValues FloodReportSettings(gfnSettingDefs);
std::string gBannerFilenameSetting;

namespace {

constexpr const char* kApp = "VeldraDesk";
constexpr const char* kSection = "Arealux";

constexpr auto rgb = ReportFrame::gfnSettingRGB;

std::vector<SettingDef> makeDefs() {
  using K = SettingKind;
  std::vector<SettingDef> d;
  for (const char* k : {"InclBanner", "InclSummary", "InclCandela", "InclLumArray", "InclPolar", "InclIsoCd"})
    d.push_back({k, K::Boolean, -1, 1});
  d.push_back({"DisableCopyButtons", K::Boolean, 0, 1});
  d.push_back({"PolarLineWeight", K::Integer, 1, 2});
  d.push_back({"HorTypeB", K::Boolean, -1, 2});
  d.push_back({"VertTypeB", K::Boolean, -1, 2});
  d.push_back({"PolarTypeB", K::Boolean, -1, 2});
  d.push_back({"HorTypeBColor", K::Long, rgb(255, 0, 0), 2});
  d.push_back({"VertTypeBColor", K::Long, rgb(0, 0, 255), 2});
  d.push_back({"PlotExtentsStatic", K::Boolean, 0, 2});
  d.push_back({"PlotExtentsStaticValue", K::Double, 0, 2});
  d.push_back({"SeparatePlots", K::Boolean, 0, 2});
  d.push_back({"IsoLineWeight", K::Integer, 1, 3});
  d.push_back({"10PMaxCd", K::Boolean, -1, 3});
  d.push_back({"10PMaxCdColor", K::Long, rgb(255, 0, 0), 3});
  d.push_back({"50PMaxCd", K::Boolean, -1, 3});
  d.push_back({"50PMaxCdColor", K::Long, rgb(0, 0, 255), 3});
  const double colors[8] = {0, rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 0, 255), rgb(128, 0, 128),
                            rgb(255, 128, 0), rgb(0, 128, 0)};
  for (int n = 1; n <= 8; ++n) d.push_back({"IsoOn" + std::to_string(n), K::Boolean, 0, 3});
  for (int n = 1; n <= 8; ++n) d.push_back({"IsoVal" + std::to_string(n), K::Single, n / 10.0, 3});
  for (int n = 1; n <= 8; ++n) d.push_back({"IsoColor" + std::to_string(n), K::Long, colors[n - 1], 3});
  return d;
}

}  // namespace

const std::vector<SettingDef>& gfnSettingDefs() {
  static const std::vector<SettingDef> defs = makeDefs();
  return defs;
}

void gsbDefaultSettings() { FloodReportSettings.SetDefaults(); }

void gsbLoadSettings() {
  ReportFrame::gsbLoadToolSettings(FloodReportSettings, kApp, kSection, ReportFrame::NumberForm::Regional,
                                   gBannerFilenameSetting);
}

void gsbSaveSettings(bool sections, bool axial, bool isocandela) {
  const bool groups[4] = {false, sections, axial, isocandela};
  ReportFrame::gsbWriteSettings(FloodReportSettings, kApp, kSection, ReportFrame::NumberForm::Regional,
                                [&](const SettingDef& d) { return d.Group >= 1 && d.Group <= 3 && groups[d.Group]; });
}

}  // namespace FloodReportMod
