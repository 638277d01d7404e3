#include "tools/road/RoadReportSettings.h"

#include <cmath>

#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/road/RoadReportMod.h"

namespace RoadReportMod {

RoadReportSettingsValues RoadReportSettings(gfnSettingDefs);
std::string gBannerFilenameSetting;

namespace {

constexpr const char* kApp = "VeldraDesk";
constexpr const char* kSection = "Streetlux";

constexpr auto rgb = ReportFrame::gfnSettingRGB;

std::vector<SettingDef> makeDefs() {
  using K = SettingKind;
  std::vector<SettingDef> d;
  for (const char* k : {"InclBanner", "InclSummary", "InclCandela", "InclZonal", "InclPolar", "InclIsoCd", "InclLCS"})
    d.push_back({k, K::Boolean, -1, 1});
  d.push_back({"IsoLineWeight", K::Integer, 1, 1});
  d.push_back({"DisableCopyButtons", K::Boolean, 0, 1});

  d.push_back({"PolarLineWeight", K::Integer, 1, 2});
  const double planeColors[3] = {rgb(0, 0, 0), rgb(0, 255, 0), rgb(255, 0, 255)};
  const double coneColors[3] = {rgb(128, 0, 128), rgb(255, 128, 0), rgb(0, 128, 0)};
  for (const auto& [family, maxColor, colors] :
       {std::tuple<const char*, double, const double*>{"VertPlane", rgb(0, 0, 255), planeColors},
        std::tuple<const char*, double, const double*>{"HorPlane", rgb(255, 0, 0), coneColors}}) {
    const std::string f = family;
    d.push_back({f + "MaxCd", K::Boolean, -1, 2});
    for (int n = 1; n <= 3; ++n) d.push_back({f + "Range" + std::to_string(n), K::Boolean, 0, 2});
    d.push_back({f + "MaxCdColor", K::Long, maxColor, 2});
    for (int n = 1; n <= 3; ++n) d.push_back({f + "Range" + std::to_string(n) + "Angle", K::Single, 0, 2});
    for (int n = 1; n <= 3; ++n) d.push_back({f + "Range" + std::to_string(n) + "Color", K::Long, colors[n - 1], 2});
  }
  d.push_back({"PlotExtentsStatic", K::Boolean, 0, 2});
  d.push_back({"PlotExtentsStaticValue", K::Double, 0, 2});
  d.push_back({"SeparatePlots", K::Boolean, 0, 2});

  d.push_back({"MHBasis", K::Single, 10, 3});
  d.push_back({"HalfMaxCD", K::Boolean, -1, 3});
  d.push_back({"HalfMaxCDColor", K::Long, rgb(255, 0, 0), 3});
  d.push_back({"MaxCdPt", K::Boolean, -1, 3});
  d.push_back({"MaxCdPtColor", K::Long, rgb(0, 0, 255), 3});
  d.push_back({"IsoValueUnits", K::Integer, 0, 3});
  d.push_back({"MHBasisUnits", K::Integer, 0, 3});
  const double isoValues[9] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50};
  const double isoColors[9] = {rgb(0, 0, 0),     rgb(255, 0, 0),   rgb(0, 255, 0), rgb(0, 0, 255), rgb(255, 0, 255),
                               rgb(128, 0, 128), rgb(255, 128, 0), rgb(0, 128, 0), rgb(0, 0, 160)};
  for (int n = 1; n <= 9; ++n) d.push_back({"IsoOn" + std::to_string(n), K::Boolean, -1, 3});
  for (int n = 1; n <= 9; ++n) d.push_back({"IsoVal" + std::to_string(n), K::Single, isoValues[n - 1], 3});
  for (int n = 1; n <= 9; ++n) d.push_back({"IsoColor" + std::to_string(n), K::Long, isoColors[n - 1], 3});

  const std::pair<const char*, double> lcs[10] = {
      {"LCSFLColor", rgb(138, 255, 141)},  {"LCSFMColor", rgb(156, 237, 160)}, {"LCSFHColor", rgb(175, 216, 176)},
      {"LCSFVHColor", rgb(192, 192, 192)}, {"LCSBLColor", rgb(150, 145, 255)}, {"LCSBMColor", rgb(166, 157, 242)},
      {"LCSBHColor", rgb(185, 182, 224)},  {"LCSBVHColor", rgb(198, 198, 202)}, {"LCSULColor", rgb(255, 119, 119)},
      {"LCSUHColor", rgb(230, 155, 155)}};
  for (const auto& [k, c] : lcs) d.push_back({k, K::Long, c, 4});
  d.push_back({"LCSScalingOpt", K::Integer, 0, 4});
  d.push_back({"LCSScalingValue", K::Single, 1000, 4});
  d.push_back({"LCSPlotType", K::Integer, 2, 4});
  return d;
}

}  // namespace

const std::vector<SettingDef>& gfnSettingDefs() {
  static const std::vector<SettingDef> defs = makeDefs();
  return defs;
}

std::string gfnSettingText(const SettingDef& def, double value) {
  return ReportFrame::gfnSettingText(def, value, ReportFrame::NumberForm::Point);
}

bool gfnSettingFromText(const SettingDef& def, const std::string& text, double& value) {
  return ReportFrame::gfnSettingFromText(def, text, value, ReportFrame::NumberForm::Point);
}

void gsbDefaultSettings() {
  for (const SettingDef& d : gfnSettingDefs()) RoadReportSettings.Set(d.Key, d.Default);
  RoadReportSettings.Set("LCSScalingValue", gLampLumens);
}

void gsbLoadSettings() {
  ReportFrame::gsbLoadToolSettings(RoadReportSettings, kApp, kSection, ReportFrame::NumberForm::Point,
                                   gBannerFilenameSetting, [](const SettingDef& d) {
                                     if (d.Key == "LCSScalingValue") RoadReportSettings.Set(d.Key, 1000);
                                     if (d.Key == "LCSPlotType") RoadReportSettings.Set(d.Key, 2);
                                   });
}

void gsbSaveSettings(bool reportSections, bool polarCurves, bool isolines, bool lcsGraph) {
  const bool groups[5] = {false, reportSections, polarCurves, isolines, lcsGraph};
  ReportFrame::gsbWriteSettings(RoadReportSettings, kApp, kSection, ReportFrame::NumberForm::Point,
                                [&](const SettingDef& d) { return groups[d.Group]; });
}

}  // namespace RoadReportMod
