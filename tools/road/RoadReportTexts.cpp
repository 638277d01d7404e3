#include "tools/road/RoadReportTexts.h"

#include <QLocale>

#include "exchange/ToolFrame.h"
#include "platform/QtText.h"
#include "reportkit/RTBModule.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "tools/road/RoadReportMod.h"

namespace RoadReportMod {
namespace {

const std::string kCrLf = "\r\n";

// Tab stops at the fraction of the box's width, then an empty box.
void resetBox(platform::RichTextBox& box, const std::vector<double>& fractions) {
  const double width = box.width() * 15.0;
  rt::Array1<int> stops(int(fractions.size()));
  for (size_t k = 0; k < fractions.size(); ++k) stops(int(k) + 1) = int(width * fractions[k]);
  RTBModule::gsbResetText(box, stops);
}

std::string bareName(const PhotometricRecord& r) {
  std::string name = r.Filename, folder, extension;
  ReportSupport::gsbSplitPath(name, folder, extension);
  return name + extension;
}

}  // namespace

std::string gfnMaxText(double candela, float h, float v) {
  return rt::CStrSingle(candela) + " (" + rt::CStr(h) + "H," + rt::Str(v) + "V)";
}

void gsbWriteDescription(platform::RichTextBox& box, const PhotometricRecord& r) {
  RTBModule::gsbWriteDescription(box, RTBModule::gfnTabStops(box.width() * 15.0, {0.25}, true), bareName(r),
                                 gKeywordLines, gConvertedFromTypeB == -1);
}

void gsbWriteCharacteristics(platform::RichTextBox& box, const PhotometricRecord& r) {
  resetBox(box, {0.6});
  const bool absolute = r.LumensPerLamp == -1;
  int span = 0;
  RTBModule::gsbAppendSpan(box, ++span, "Characteristics" + kCrLf, 0);
  auto row = [&](const std::string& label, const std::string& value, bool lineEnd = true) {
    RTBModule::gsbAppendSpan(box, ++span, label, 0);
    RTBModule::gsbAppendSpan(box, ++span, value + (lineEnd ? kCrLf : ""), 1);
  };
  auto dec = [](double v, int n) { return ReportSupport::gfnFormatDecimals(v, n); };
  row("IES Classification", gLateralClass);
  row("Longitudinal Classification", gLongitudinalClass);
  if (absolute)
    row("Lumens Per Lamp", "N.A. (absolute)");
  else if (r.NumLamps < 2)
    row("Lumens Per Lamp", rt::CStr(r.LumensPerLamp) + " (1 lamp)");
  else
    row("Lumens Per Lamp", rt::CStr(r.LumensPerLamp) + " (" + rt::CStr(r.NumLamps) + " lamps)");
  row("Total Lamp Lumens", absolute ? "N.A. (absolute)" : rt::CStr(float(r.NumLamps) * r.LumensPerLamp));
  row("Luminaire Lumens", dec(gLuminaireLumens, 0));
  // Without lamp lumens the efficiencies cannot be formed and read "N.A.".
  const bool efficiencies = !absolute && gEfficiencyAvailable;
  row("Downward Total Efficiency", efficiencies ? dec(gDownwardEfficiency, 0) + " %" : "N.A.");
  row("Total Luminaire Efficiency", efficiencies ? dec(gLuminaireEfficiency, 0) + " %" : "N.A.");
  const bool ler = r.InputWatts > 0 && r.BallastFactor > 0 && r.TotalLumens > 0 && gLERAvailable;
  row("Luminaire Efficacy Rating (LER)", ler ? rt::CStr(ToolFrame::gfnRound(gLER, 0)) : "N.A.");
  row("Total Luminaire Watts", ReportSupport::gfnRegionalNumberText(r.InputWatts, true));
  row("Ballast Factor", dec(r.BallastFactor, 2));
  row("Upward Waste Light Ratio", gLCSAvailable == -1 && gULRAvailable ? dec(gUpwardWasteRatio, 2) : "N.A.");
  row("Max. Cd.", gfnMaxText(r.MaxCandela, r.MaxCandelaHorAngle, r.MaxCandelaVertAngle));
  row("Max. Cd. (<" + rt::CStr(90) + " Vert.)",
      gfnMaxText(r.MaxCandelaBelow90, r.MaxCandelaBelow90HorAngle, r.MaxCandelaBelow90VertAngle));
  const std::string of = absolute ? "%Lum)" : "%Lamp)";
  auto pct = [&](float v) { return gLampPctAvailable ? dec(v, 1) : std::string("N.A."); };
  row("Max. Cd. (At 90 Deg. Vert.)", rt::CStrSingle(gMaxCdAt90) + " (" + pct(gMaxCdAt90Pct) + of);
  row("Max. Cd. (80 to <90 Deg. Vert.)", rt::CStrSingle(gMaxCd80To90) + " (" + pct(gMaxCd80To90Pct) + of);
  if (absolute)
    row("Cutoff Classification (deprecated)", "N.A. (absolute)");
  else
    row("Cutoff Classification (deprecated)", gCutoffClass, false);
  RTBModule::gsbStyleSpan(box, 1, -1, 0, -1, 0);
}

void gsbWriteLCSTable(platform::RichTextBox& box) {
  resetBox(box, {0.1, 0.3, 0.55, 0.75});
  RTBModule::gsbAppendSpan(box, 1, "Lum. Classification System (LCS)", 0);
  RTBModule::gsbAppendSpan(box, 0, kCrLf, 0);
  RTBModule::gsbAppendSpan(box, 0, kCrLf, 0);
  if (gLCSAvailable != -1) {
    RTBModule::gsbAppendSpan(box, 2, "Not calculated: No data above 90-degrees vertical", 0);
    RTBModule::gsbStyleSpan(box, 1, -1, 0, -1, 0);
    return;
  }
  RTBModule::gsbAppendSpan(box, 2, "LCS Zone", 0);
  RTBModule::gsbAppendSpan(box, 3, "Lumens", 1);
  RTBModule::gsbAppendSpan(box, 4, "%Lamp", 1);
  RTBModule::gsbAppendSpan(box, 5, "%Lum", 1);
  RTBModule::gsbAppendSpan(box, 0, kCrLf, 0);
  static const char* const ranges[10] = {"(0-30)", "(30-60)", "(60-80)", "(80-90)", "(0-30)",
                                         "(30-60)", "(60-80)", "(80-90)", "(90-100)", "(100-180)"};
  for (int z = 0; z < 10; ++z) {
    const int s = 6 + 5 * z;
    RTBModule::gsbAppendSpan(box, s, LCSRating::ZoneNames[size_t(z)], 0);
    RTBModule::gsbAppendSpan(box, s + 1, ranges[z], 1);
    RTBModule::gsbAppendSpan(box, s + 2, Roadway::gfnZoneLumensText(gLCSZoneLumens[size_t(z)]), 1);
    RTBModule::gsbAppendSpan(box, s + 3, Roadway::gfnPctLampText(gFigures, z), 1);
    std::string lum = Roadway::gfnLcsText(gLCSPctLuminaire[size_t(z)]);
    if (z == 9 && lum.size() < 8) lum.append(8 - lum.size(), ' ');
    RTBModule::gsbAppendSpan(box, s + 4, lum, 1);
    RTBModule::gsbAppendSpan(box, 0, kCrLf, 0);
  }
  RTBModule::gsbAppendSpan(box, 56, "Total", 0);
  RTBModule::gsbAppendSpan(box, 57, Roadway::gfnLcsTotalText(gLCSZoneTotal), 2);
  RTBModule::gsbAppendSpan(box, 58, Roadway::gfnPctLampTotalText(gFigures), 1);
  RTBModule::gsbAppendSpan(box, 59, ReportSupport::gfnFormatValue(100.0, 1), 1);
  RTBModule::gsbAppendSpan(box, 0, kCrLf, 0);
  RTBModule::gsbAppendSpan(box, 60, gLCSRatingTitle, 0);
  RTBModule::gsbAppendSpan(box, 61, gLCSRating, 1);
  RTBModule::gsbAppendSpan(box, 0, "  ", 0);
  for (int s = 1; s <= 5; ++s) RTBModule::gsbStyleSpan(box, s, -1, 0, -1, 0);
  for (int s = 51; s <= 55; ++s) RTBModule::gsbStyleSpan(box, s, 0, 0, -1, 0);
  RTBModule::gsbStyleSpan(box, 60, -1, 0, 0, 0);
  RTBModule::gsbStyleSpan(box, 61, -1, 0, 0, 0);
}

std::vector<FluxRow> gfnFluxRows(const PhotometricRecord& r) {
  const bool absolute = r.LumensPerLamp == -1;
  auto dec = [](double v) { return ReportSupport::gfnFormatDecimals(v, 1); };
  // A percentage without its divisor (no lamp or luminaire lumens) reads "N.A.".
  auto pct = [&](double v) {
    if (absolute) return gLuminaireLumens > 0 ? dec(float(v) / gLuminaireLumens * 100) : std::string("N.A.");
    return gLampLumens > 0 ? dec(v / gLampLumens * 100) : std::string("N.A.");
  };
  // Each side is shown as its single rounds to 1 decimal, and the totals add the shown values, so
  // that a printed total is the sum of the printed rows (82672.945 shows, and adds, as 82673.0).
  const double streetDown = ToolFrame::gfnRound(gDownStreetLumens, 1), houseDown = ToolFrame::gfnRound(gDownHouseLumens, 1);
  const double streetUp = ToolFrame::gfnRound(gUpStreetLumens, 1), houseUp = ToolFrame::gfnRound(gUpHouseLumens, 1);
  const double down = streetDown + houseDown, up = streetUp + houseUp;
  std::vector<FluxRow> rows = {
      {"Downward", "Street Side", streetDown, "", false}, {"Downward", "House Side", houseDown, "", false},
      {"Downward", "Total", down, "", true},              {"Upward", "Street Side", streetUp, "", false},
      {"Upward", "House Side", houseUp, "", false},       {"Upward", "Total", up, "", true},
      {"Total Flux", "", down + up, "", true}};
  for (FluxRow& row : rows) {
    row.LumensText = dec(row.Lumens);
    row.Percent = pct(row.Lumens);
  }
  return rows;
}

void gsbWriteFluxTable(platform::RichTextBox& box, const PhotometricRecord& r) {
  resetBox(box, {0.4, 0.7});
  const bool absolute = r.LumensPerLamp == -1;
  int span = 0;
  RTBModule::gsbAppendSpan(box, ++span, "Flux Distribution" + kCrLf, 0);
  RTBModule::gsbAppendSpan(box, ++span, "Percent" + kCrLf, 2);
  RTBModule::gsbAppendSpan(box, ++span, "Lumens", 1);
  RTBModule::gsbAppendSpan(box, ++span, std::string(absolute ? "Of Luminaire" : "Of Lamp") + kCrLf, 1);
  for (const FluxRow& row : gfnFluxRows(r)) {
    if (row.Side.empty()) {
      RTBModule::gsbAppendSpan(box, ++span, row.Head, 0);
    } else {
      RTBModule::gsbAppendSpan(box, ++span, row.Head + kCrLf, 0);
      RTBModule::gsbAppendSpan(box, ++span, row.Side, 0);
    }
    RTBModule::gsbAppendSpan(box, ++span, row.LumensText, 1);
    RTBModule::gsbAppendSpan(box, ++span, row.Percent + kCrLf + kCrLf, 1);
  }
  RTBModule::gsbStyleSpan(box, 1, -1, 0, -1, 0);
}


}  // namespace RoadReportMod
