/*
 * Prints the summary, candela and CU pages from the globals that CalcRoadReport filled, so that
 * calculation has to come first. The page routines share the printer's CurrentY and gColumnWidth:
 * startPage resets both, each print call carries on from them, and a text ending in a line break
 * closes its row. Before a long block the code compares CurrentY with the page height, and if room
 * is short it prints the footer, starts a page and repeats the title.
 */
#include "tools/road/RoadReportPages.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "exchange/ToolFrame.h"
#include "platform/ImageControl.h"
#include "platform/Printer.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"
#include "tools/road/RoadCUGraph.h"
#include "tools/road/RoadReportMod.h"
#include "tools/road/RoadReportSettings.h"
#include "tools/road/RoadReportTexts.h"

namespace RoadReportMod {

using namespace ReportPages;

namespace {

const std::string kCrLf = "\r\n";

platform::Surface& paper() { return PagePrinter().surface(); }

// A page's start: body type, the top margin and the page's column width.
void startPage(int columnWidth) {
  // Font size, position and column width all outlast a page, so each new page sets them again.
  // Callers that need another width set it after this call.
  paper().Font.setPointSizeF(gBodyFontSize);
  paper().CurrentY = gTopMargin;
  gColumnWidth = columnWidth;
}

std::string dec(double value, int decimals) { return ReportSupport::gfnFormatDecimals(value, decimals); }

// "15H  67.5V": the angles of a maximum.
std::string angleText(float h, float v) { return rt::CStr(h) + "H " + rt::Str(v) + "V"; }

const char* const kZoneLabels[10] = {
    "FL - Front-Low (0-30)",         "FM - Front-Medium (30-60)",  "FH - Front-High (60-80)",
    "FVH - Front-Very High (80-90)", "BL - Back-Low (0-30)",       "BM - Back-Medium (30-60)",
    "BH - Back-High (60-80)",        "BVH - Back-Very High (80-90)", "UL - Uplight-Low (90-100)",
    "UH - Uplight-High (100-180)"};

// Prints the zone lumens table and the rating, on a new page if less than 5040 units of height
// remain. With a page height of 15840, the block moves on once CurrentY is past 10800.
void printLCSBlock(const PhotometricRecord& r) {
  const double h = PagePrinter().ScaleHeight();
  if (paper().CurrentY > h - 5040) {
    gsbPrintPageFooter();
    startPage(4320);
    gsbPrintReportTitle();
  }
  // Set on both paths, because the width is 720 after the characteristics and 4320 after a page
  // start.
  gColumnWidth = 1440;
  gsbPrintAtColumn("LUMINAIRE CLASSIFICATION SYSTEM (LCS)" + kCrLf + kCrLf, 0, -1, 0);
  gsbPrintAtColumn(" ", 0, 0, 0);
  // Column numbers count on from the cell before: 2, 1 and 1 put the three headings in columns 2,
  // 3 and 4. The zone rows and the total use the same steps and must change with them.
  gsbPrintAtColumn("Lumens", 2, 0, 0);
  gsbPrintAtColumn("% Lamp", 1, 0, 0);
  gsbPrintAtColumn("% Luminaire" + kCrLf, 1, 0, 0);
  for (size_t z = 0; z < 10; ++z) {
    gsbPrintAtColumn(kZoneLabels[z], 0, 0, 0);
    gsbPrintAtColumn(Roadway::gfnZoneLumensText(gLCSZoneLumens[z]), 2, 0, 0);
    gsbPrintAtColumn(Roadway::gfnPctLampText(gFigures, int(z)), 1, 0, 0);
    // The last zone's row gets a second line break, which sets the total apart.
    gsbPrintAtColumn(Roadway::gfnLcsText(gLCSPctLuminaire[z]) + kCrLf + (z == 9 ? kCrLf : ""), 1, 0, 0);
  }
  gsbPrintAtColumn("Total", 0, 0, 0);
  gsbPrintAtColumn(Roadway::gfnLcsTotalText(gLCSZoneTotal), 2, 0, 0);
  gsbPrintAtColumn(Roadway::gfnPctLampTotalText(gFigures), 1, 0, 0);
  gsbPrintAtColumn(dec(100, 1) + kCrLf + kCrLf, 1, 0, 0);
  gsbPrintAtColumn(gLCSRatingTitle, 0, 0, 0);
  gsbPrintAtColumn(gLCSRating, 2, 0, 0);
}

}  // namespace

// Builds the label and value texts without printing. Lumens per lamp of -1 marks absolute
// photometry, for which the rows that rest on lamp lumens read as not available. The number of
// rows varies, since the waste light ratio is left out when there are no LCS figures, so callers
// should not rely on a row's index.
std::vector<CharacteristicRow> gfnPrintedCharacteristics() {
  const PhotometricRecord& r = gfnWorkingRecord();
  const bool absolute = r.LumensPerLamp == -1;
  const std::string na = "N.A. (absolute)";
  std::vector<CharacteristicRow> rows;
  auto row = [&rows](std::string label, std::string value) { rows.push_back({std::move(label), std::move(value)}); };
  row("IES Classification", gLateralClass);
  row("Longitudinal Classification", gLongitudinalClass);
  if (absolute)
    row("Lumens Per Lamp", na);
  else if (r.NumLamps <= 1)
    row("Lumens Per Lamp", rt::CStr(r.LumensPerLamp) + " (1 lamp)");
  else
    row("Lumens Per Lamp", rt::CStr(r.LumensPerLamp) + " (" + rt::CStr(r.NumLamps) + " lamps)");
  // Two lamps of 9500 lumens give "9500 (2 lamps)" in the row above and 19000 here.
  row("Total Lamp Lumens", absolute ? na : rt::CStr(float(r.NumLamps) * r.LumensPerLamp));
  row("Luminaire Lumens", dec(gLuminaireLumens, 0));
  // Without lamp lumens the efficiencies cannot be formed and read "N.A.".
  auto efficiency = [&](float v) { return absolute ? na : gEfficiencyAvailable ? dec(v, 0) + " %" : "N.A."; };
  row("Downward Total Efficiency", efficiency(gDownwardEfficiency));
  row("Total Luminaire Efficiency", efficiency(gLuminaireEfficiency));
  const bool ler = r.InputWatts > 0 && r.BallastFactor > 0 && gLampLumens > 0 && gLERAvailable;
  row("Luminaire Efficacy Rating (LER)", ler ? rt::CStr(ToolFrame::gfnRound(gLER, 0)) : "N.A.");
  row("Total Luminaire Watts", ReportSupport::gfnRegionalNumberText(r.InputWatts, true));
  row("Ballast Factor", dec(r.BallastFactor, 2));
  if (gLCSAvailable == -1) row("Upward Waste Light Ratio", gULRAvailable ? dec(gUpwardWasteRatio, 2) : "N.A.");
  row("Maximum Candela", rt::CStrSingle(r.MaxCandela));
  row("Maximum Candela Angle", angleText(r.MaxCandelaHorAngle, r.MaxCandelaVertAngle));
  row("Maximum Candela (<" + rt::CStr(90) + " Degrees Vertical)", rt::CStrSingle(r.MaxCandelaBelow90));
  row("Maximum Candela Angle (<" + rt::CStr(90) + " Degrees Vertical)",
      angleText(r.MaxCandelaBelow90HorAngle, r.MaxCandelaBelow90VertAngle));
  // Holds only the closing parenthesis; the rows below open it before the percentage, as in "1250
  // (6.3% Lamp Lumens)".
  const std::string of = absolute ? "% Luminaire Lumens)" : "% Lamp Lumens)";
  auto pct = [&](float v) { return gLampPctAvailable ? dec(v, 1) : std::string("N.A."); };
  row("Maximum Candela At 90 Degrees Vertical", rt::CStrSingle(gMaxCdAt90) + " (" + pct(gMaxCdAt90Pct) + of);
  row("Maximum Candela from 80 to <90 Degrees Vertical", rt::CStrSingle(gMaxCd80To90) + " (" + pct(gMaxCd80To90Pct) + of);
  row("Cutoff Classification (deprecated)", absolute ? na : gCutoffClass + kCrLf + kCrLf);
  return rows;
}

void gsbPrintSummaryPage(const platform::ImageControl* banner, const platform::ImageControl* picture) {
  const PhotometricRecord& r = gfnWorkingRecord();
  platform::Printer& printer = PagePrinter();
  startPage(4320);
  if (RoadReportSettings.Bool("InclBanner")) {
    if (banner) gsbPrintImage(*banner, 6.5f, 1.25f, float(gTopMargin), float(gLeftMargin));
    // The text starts at the same height whether or not a banner picture was passed, as long as
    // the setting is on.
    paper().CurrentY = 2880;
  }
  gsbPrintReportTitle();
  gsbPrintAtColumn("DESCRIPTIVE INFORMATION (From Photometric File)" + kCrLf + kCrLf, 0, -1, 0);
  for (int k = 1; k <= gKeywordLines.Count(); ++k) gsbPrintFileTextAtColumn(gKeywordLines(k) + kCrLf, 0, 0, 0);
  if (gConvertedFromTypeB == -1)
    gsbPrintAtColumn(kCrLf + "Note: Candela values converted from Type-B to Type-C" + kCrLf, 0, 0, 0);
  gsbPrintAtColumn(kCrLf + kCrLf, 0, 0, 0);
  if (paper().CurrentY > printer.ScaleHeight() - 4320) {
    gsbPrintPageFooter();
    startPage(4320);
    gsbPrintReportTitle();
  }
  gColumnWidth = 720;
  // Read after the possible page change and before the heading, so that the picture printed later
  // lines up with the top of the characteristics on this page.
  const double pictureTop = paper().CurrentY;
  gsbPrintAtColumn("CHARACTERISTICS" + kCrLf + kCrLf, 0, -1, 0);
  for (const CharacteristicRow& row : gfnPrintedCharacteristics()) {
    // At a column width of 720, the values start 7 columns or 5040 units to the right of their
    // labels.
    gsbPrintAtColumn(row.Label, 0, 0, 0);
    gsbPrintAtColumn(row.Value + kCrLf, 7, 0, 0);
  }
  if (picture)
    gsbPrintImage(*picture, 2, 2, float(pictureTop), float(printer.ScaleWidth() - 2880 - gLeftMargin));
  if (gLCSAvailable == -1) printLCSBlock(r);
  // The LCS block may have moved to a new page, so this footer closes whichever page is current.
  gsbPrintPageFooter();
}

void gsbPrintCandelaPages() {
  const PhotometricRecord& r = gfnWorkingRecord();
  auto fmt = [](double v, int decimals) { return ReportSupport::gfnFormatValue(v, decimals); };
  // Each value's text once, for the columns' width and for its cell.
  std::vector<std::string> cells;
  // A negative count is taken as 0, since converting it to an unsigned size would ask for an
  // enormous reservation.
  cells.reserve(std::size_t(std::max(r.NumHorAngles, 0)) * std::size_t(std::max(r.NumVertAngles, 0)));
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v) cells.push_back(fmt(r.Candela(h, v), gCandelaDecimals));
  auto cell = [&](int h, int v) -> const std::string& {
    // The texts lie one horizontal angle after another, in the order of the loops above. With 37
    // vertical angles, cell (2, 3) is at 1 * 37 + 2 = 39.
    return cells[std::size_t(h - 1) * std::size_t(r.NumVertAngles) + std::size_t(v - 1)];
  };
  const TableColumns columns = gfnCandelaColumns(r, gHorAngleDecimals, gVertAngleDecimals, cell);
  const int columnWidth = columns.Width;
  startPage(columnWidth);
  gsbPrintReportTitle();
  gsbPrintAtColumn("CANDELA TABULATION" + kCrLf + kCrLf, 0, -1, 0);
  const double h = PagePrinter().ScaleHeight();
  // A block needs more room than a single row, as its headings come first. At a page height of
  // 15840 the limits are 13680 and 14400.
  const double blockLimit = std::lround(h - 2160), rowLimit = std::lround(h - 1440);
  // Starts a continuation page when the limit is reached and rows are still to come. After a
  // block's last row it does nothing, which avoids a page with only a title; the next block makes
  // its own check with row 0.
  auto pageCheck = [&](double limit, int row) {
    if (paper().CurrentY >= limit && row < r.NumVertAngles) {
      gsbPrintPageFooter();
      startPage(columnWidth);
      gsbPrintReportTitle();
      gsbPrintAtColumn("CANDELA TABULATION - (Cont.)" + kCrLf + kCrLf, 0, -1, 0);
    }
  };
  // With 25 angles and 10 to a block, the blocks cover 1 to 10, 11 to 20 and 21 to 25. PerBlock
  // must be at least 1 or the loop would not advance.
  for (int first = 1; first <= r.NumHorAngles; first += columns.PerBlock) {
    const int last = std::min(first + columns.PerBlock - 1, r.NumHorAngles);
    pageCheck(blockLimit, 0);
    gsbPrintAtColumn("Vert.", 0, -1, 0);
    gsbPrintAtColumn("Horizontal Angles" + kCrLf, 1, -1, 0);
    gsbPrintAtColumn("Angles", 0, -1, 0);
    for (int i = first; i <= last; ++i) gsbPrintCellAtColumn(fmt(r.HorAngles(i), gHorAngleDecimals), 1, -1, -1);
    gsbPrintAtColumn(kCrLf, 0, 0, 0);
    for (int v = 1; v <= r.NumVertAngles; ++v) {
      gsbPrintCellAtColumn(fmt(r.VertAngles(v), gVertAngleDecimals), 0, -1, 0);
      for (int i = first; i <= last; ++i) gsbPrintCellAtColumn(cell(i, v), 1, 0, 0);
      gsbPrintAtColumn(kCrLf, 0, 0, 0);
      pageCheck(rowLimit, v);
    }
    gsbPrintAtColumn(kCrLf, 0, 0, 0);
  }
  gsbPrintPageFooter();
}

void gsbPrintCUPage() {
  const PhotometricRecord& r = gfnWorkingRecord();
  platform::Printer& printer = PagePrinter();
  startPage(gColumnStandard);
  gsbPrintReportTitle();
  gsbPrintAtColumn("COEFFICIENTS OF UTILIZATION" + kCrLf, 0, -1, 0);
  std::string errorText;  // the page goes on without the graph's missing parts
  gsbDrawCUGraph(&printer.hDC(), nullptr, 0, 0, 1, gLeftMargin, gTopMargin + 1152, 6100, 8640, gGraphFont, errorText);
  // The graph is drawn directly on the printer's device context, so the text position is set by
  // hand for the table below it.
  paper().CurrentY = 10800;
  gsbPrintAtColumn("FLUX DISTRIBUTION" + kCrLf, 0, -1, 0);
  // Column 3 here is the same place as the 2 and then 1 used on the next line, which puts
  // "Percent" above "Of Lamp".
  gsbPrintAtColumn("Percent", 3, 0, 0);
  gsbPrintAtColumn(kCrLf, 0, 0, 0);
  gsbPrintAtColumn("Lumens", 2, 0, 0);
  gsbPrintAtColumn(std::string(r.LumensPerLamp == -1 ? "Of Luminaire" : "Of Lamp") + kCrLf + kCrLf, 1, 0, 0);
  for (const FluxRow& row : gfnFluxRows(r)) {
    gsbPrintAtColumn(row.Side.empty() ? row.Head : row.Head + " " + row.Side, 0, 0, 0);
    gsbPrintAtColumn(row.LumensText, 2, 0, 0);
    gsbPrintAtColumn(row.Percent + kCrLf + (row.GapAfter ? kCrLf : ""), 1, 0, 0);
  }
  gsbPrintPageFooter();
}

}  // namespace RoadReportMod
