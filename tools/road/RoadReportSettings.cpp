#include "tools/road/RoadReportSettings.h"

#include <cmath>

#include "platform/SettingsStore.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/road/RoadReportMod.h"

namespace RoadReportMod {

RoadReportSettingsValues RoadReportSettings;
std::string gBannerFilenameSetting;

namespace {

constexpr const char* kApp = "VeldraDesk";
constexpr const char* kSection = "Streetlux";

constexpr double rgb(int r, int g, int b) { return r + 256.0 * g + 65536.0 * b; }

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

const SettingDef* defOf(const std::string& key) {
  for (const SettingDef& d : gfnSettingDefs())
    if (rt::UCase(d.Key) == rt::UCase(key)) return &d;
  return nullptr;
}

double inKind(SettingKind kind, double v) {
  switch (kind) {
    case SettingKind::Boolean: return v != 0 ? -1 : 0;
    case SettingKind::Integer:
    case SettingKind::Long: return std::nearbyint(v);
    case SettingKind::Single: return static_cast<float>(v);
    case SettingKind::Double: return v;
  }
  return v;
}

}  // namespace

const std::vector<SettingDef>& gfnSettingDefs() {
  static const std::vector<SettingDef> defs = makeDefs();
  return defs;
}

double RoadReportSettingsValues::Num(const std::string& key) const {
  const auto it = values_.find(key);
  if (it != values_.end()) return it->second;
  const SettingDef* d = defOf(key);
  if (!d) rt::raise(rt::errInvalidProcedureCall, "No roadway setting " + key);
  return d->Default;
}

void RoadReportSettingsValues::Set(const std::string& key, double value) {
  const SettingDef* d = defOf(key);
  if (!d) rt::raise(rt::errInvalidProcedureCall, "No roadway setting " + key);
  values_[d->Key] = inKind(d->Kind, value);
}

std::string gfnSettingText(const SettingDef& def, double value) {
  switch (def.Kind) {
    case SettingKind::Boolean: return value != 0 ? "True" : "False";
    case SettingKind::Integer:
    case SettingKind::Long: return rt::CStr(static_cast<long long>(std::nearbyint(value)));
    case SettingKind::Single: return rt::CStr(static_cast<float>(value));
    case SettingKind::Double: return rt::CStr(value);
  }
  return {};
}

bool gfnSettingFromText(const SettingDef& def, const std::string& text, double& value) {
  const std::string t = rt::Trim(text);
  try {
    if (def.Kind == SettingKind::Boolean) {
      if (rt::UCase(t) == "TRUE") value = -1;
      else if (rt::UCase(t) == "FALSE") value = 0;
      else value = rt::CDbl(t) != 0 ? -1 : 0;
      return true;
    }
    const double v = rt::CDbl(t);
    if (def.Kind == SettingKind::Integer) value = rt::CInt(v);
    else if (def.Kind == SettingKind::Long) value = rt::CLng(v);
    else if (def.Kind == SettingKind::Single) value = rt::CSng(v);
    else value = v;
    return true;
  } catch (const rt::RuntimeError&) {
    return false;
  }
}

void gsbDefaultSettings() {
  for (const SettingDef& d : gfnSettingDefs()) RoadReportSettings.Set(d.Key, d.Default);
  RoadReportSettings.Set("LCSScalingValue", gLampLumens);
}

void gsbLoadSettings() {
  gBannerFilenameSetting = platform::GetSetting(kApp, "VeldraDesk", "BannerFilename", gBannerFilenameSetting);
  for (const SettingDef& d : gfnSettingDefs()) {
    const std::string text = platform::GetSetting(kApp, kSection, d.Key, "\x01");
    if (text == "\x01") {
      if (d.Key == "LCSScalingValue") RoadReportSettings.Set(d.Key, 1000);
      if (d.Key == "LCSPlotType") RoadReportSettings.Set(d.Key, 2);
      continue;
    }
    double v = 0;
    // A text that does not convert keeps the key's value instead of a made-up number.
    if (gfnSettingFromText(d, text, v)) RoadReportSettings.Set(d.Key, v);
  }
}

void gsbSaveSettings(bool reportSections, bool polarCurves, bool isolines, bool lcsGraph) {
  const bool groups[5] = {false, reportSections, polarCurves, isolines, lcsGraph};
  for (const SettingDef& d : gfnSettingDefs())
    if (groups[d.Group]) platform::SaveSetting(kApp, kSection, d.Key, gfnSettingText(d, RoadReportSettings.Num(d.Key)));
}

}  // namespace RoadReportMod
