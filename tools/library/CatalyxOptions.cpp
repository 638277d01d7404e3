// The library preview's plot options, read once at start-up from the roadway tool's settings
// through reportkit's typed settings: the same keys as the roadway tool's, with the library's own
// defaults.
#include <vector>

#include "reportkit/PolarSettings.h"
#include "reportkit/ReportSettings.h"
#include "tools/library/CatalyxPreview.h"

namespace Catalyx {

namespace {

constexpr const char* kApp = "VeldraDesk";
constexpr const char* kSection = "Streetlux";
constexpr long rgb(int r, int g, int b) { return r + 256L * g + 65536L * b; }
constexpr long kBlue = rgb(0, 0, 255), kRed = rgb(255, 0, 0);

const char* const kZoneKeys[10] = {"LCSFLColor", "LCSFMColor", "LCSFHColor", "LCSFVHColor", "LCSBLColor",
                                   "LCSBMColor", "LCSBHColor", "LCSBVHColor", "LCSULColor", "LCSUHColor"};
const long kZoneDefaults[10] = {rgb(138, 255, 141), rgb(156, 237, 160), rgb(175, 216, 176), rgb(192, 192, 192),
                                rgb(150, 145, 255), rgb(166, 157, 242), rgb(185, 182, 224), rgb(198, 198, 202),
                                rgb(255, 119, 119), rgb(230, 155, 155)};
// The roadway tool's code for zone lumens, which a missing "LCSPlotType" stands for.
constexpr int kStoredLumens = 2;

// The 38 keys with the library's defaults: the eight polar curves (flag, colour, and the angle of
// the six chosen ones; only the two through the maximum are on, blue and red), the five type B
// keys (both curves on, polar, blue and red), the ten zone colours and the chart's label mode.
const std::vector<ReportFrame::SettingDef>& previewDefs() {
  static const std::vector<ReportFrame::SettingDef> defs = [] {
    using K = ReportFrame::SettingKind;
    std::vector<ReportFrame::SettingDef> d;
    const auto& curves = ReportSupport::gfnPolarCurveKeys();
    for (int c = 0; c < ReportSupport::PolarCurveCount; ++c) {
      const bool throughMax = c == 0 || c == 4;
      d.push_back({curves[size_t(c)], K::Boolean, throughMax ? -1.0 : 0.0});
      d.push_back({curves[size_t(c)] + "Color", K::Long, double(c == 0 ? kBlue : c == 4 ? kRed : 0)});
      if (!throughMax) d.push_back({curves[size_t(c)] + "Angle", K::Single, 0});
    }
    for (const char* k : {"HorTypeB", "VertTypeB", "PolarTypeB"}) d.push_back({k, K::Boolean, -1});
    d.push_back({"HorTypeBColor", K::Long, double(kBlue)});
    d.push_back({"VertTypeBColor", K::Long, double(kRed)});
    for (int z = 0; z < 10; ++z) d.push_back({kZoneKeys[z], K::Long, double(kZoneDefaults[z])});
    d.push_back({"LCSPlotType", K::Integer, kStoredLumens});
    return d;
  }();
  return defs;
}

ReportSupport::PolarFamilies familiesOf(const ReportFrame::ReportSettingsValues& s) {
  ReportSupport::PolarFamilies f = ReportSupport::gfnPolarFamilies(s);
  f.HorTypeB = s.Bool("HorTypeB") ? -1 : 0;
  f.VertTypeB = s.Bool("VertTypeB") ? -1 : 0;
  f.PolarTypeB = s.Bool("PolarTypeB") ? -1 : 0;
  f.HorTypeBColor = s.Color("HorTypeBColor");
  f.VertTypeBColor = s.Color("VertTypeBColor");
  return f;
}

ReportFrame::ReportSettingsValues defaults() {
  ReportFrame::ReportSettingsValues values(previewDefs);
  values.SetDefaults();
  return values;
}

}  // namespace

ReportSupport::PolarFamilies PreviewPlotOptions = gfnDefaultPlotOptions();
LCSChart::ZoneColors LCSZoneColors = gfnDefaultZoneColors();
int LCSPlotType = 0;

ReportSupport::PolarFamilies gfnDefaultPlotOptions() { return familiesOf(defaults()); }

LCSChart::ZoneColors gfnDefaultZoneColors() {
  LCSChart::ZoneColors c{};
  for (int z = 0; z < 10; ++z) c[size_t(z)] = kZoneDefaults[z];
  return c;
}

void gsbLoadPlotOptions() {
  ReportFrame::ReportSettingsValues values = defaults();
  ReportFrame::gsbReadSettings(values, kApp, kSection, ReportFrame::NumberForm::Point);
  PreviewPlotOptions = familiesOf(values);
  for (int z = 0; z < 10; ++z) LCSZoneColors[size_t(z)] = values.Color(kZoneKeys[z]);
  // The roadway tool stores 0 for % lamp and 2 for lumens, the chart's codes the other way round.
  const int stored = int(values.Num("LCSPlotType"));
  LCSPlotType = stored == 0 ? 2 : stored == 2 ? 0 : stored;
}

}  // namespace Catalyx
