// The library preview's plot options, read once at start-up from the roadway tool's settings.
#include "platform/SettingsStore.h"
#include "tools/library/Catalyx.h"

namespace Catalyx {

ReportSupport::PolarFamilies PreviewPlotOptions = gfnDefaultPlotOptions();
LCSChart::ZoneColors LCSZoneColors = gfnDefaultZoneColors();
int LCSPlotType = 0;

namespace {
constexpr const char* kApp = "VeldraDesk";
constexpr const char* kSection = "Streetlux";
constexpr long rgb(int r, int g, int b) { return r + 256L * g + 65536L * b; }
}  // namespace

ReportSupport::PolarFamilies gfnDefaultPlotOptions() {
  ReportSupport::PolarFamilies d;
  d.VertPlaneMaxCd = -1;
  d.VertPlaneMaxCdColor = rgb(0, 0, 255);
  d.HorPlaneMaxCd = -1;
  d.HorPlaneMaxCdColor = rgb(255, 0, 0);
  d.HorTypeB = d.VertTypeB = d.PolarTypeB = -1;
  d.HorTypeBColor = rgb(0, 0, 255);
  d.VertTypeBColor = rgb(255, 0, 0);
  return d;
}

LCSChart::ZoneColors gfnDefaultZoneColors() {
  return {rgb(138, 255, 141), rgb(156, 237, 160), rgb(175, 216, 176), rgb(192, 192, 192),
          rgb(150, 145, 255), rgb(166, 157, 242), rgb(185, 182, 224), rgb(198, 198, 202),
          rgb(255, 119, 119), rgb(230, 155, 155)};
}

void gsbLoadPlotOptions() {
  ReportSupport::gsbLoadPolarFamilies(kApp, kSection, gfnDefaultPlotOptions(), PreviewPlotOptions);
  static const char* const kZoneKeys[10] = {"LCSFLColor", "LCSFMColor", "LCSFHColor", "LCSFVHColor",
                                            "LCSBLColor", "LCSBMColor", "LCSBHColor", "LCSBVHColor",
                                            "LCSULColor", "LCSUHColor"};
  constexpr const char* kMissing = "\x01";
  LCSZoneColors = gfnDefaultZoneColors();
  for (int z = 0; z < 10; ++z) {
    long colour;
    const std::string text = platform::GetSetting(kApp, kSection, kZoneKeys[z], kMissing);
    if (text != kMissing && ReportSupport::gfnSettingWhole(text, colour)) LCSZoneColors[z] = colour;
  }
  // The roadway tool stores 0 for % lamp and 2 for lumens, the chart's codes the other way round.
  LCSPlotType = 0;
  long stored;
  const std::string text = platform::GetSetting(kApp, kSection, "LCSPlotType", kMissing);
  if (text != kMissing && ReportSupport::gfnSettingWhole(text, stored) && stored >= -32768 && stored <= 32767)
    LCSPlotType = stored == 0 ? 2 : stored == 2 ? 0 : static_cast<int>(stored);
}

}  // namespace Catalyx
