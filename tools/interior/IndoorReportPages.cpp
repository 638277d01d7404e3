/*
 * Prints the sections of the interior report from the results that the calculation leaves in the
 * module's globals, so CalcIndoorReport has to run before these routines do. The text sections
 * build their rows with gsbPrintAtColumn, which takes a text and the number of columns to move on
 * before it, measured in the page's current column width. Numbers arrive as finished text from
 * gfnZoneLines, gfnCUText, gfnLuminanceText and similar helpers, which the rich-text boxes use as
 * well, so a change of rounding there reaches both paper and screen. The CU table and candela
 * sections also fit their font or column layout to the values before the rows are printed.
 */
#include "tools/interior/IndoorReportPages.h"

#include <algorithm>

#include "exchange/ToolFrame.h"
#include "platform/ImageControl.h"
#include "platform/Printer.h"
#include "platform/QtText.h"
#include "platform/Surface.h"
#include "reportkit/PolarSettings.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "tools/interior/IndoorReportMod.h"
#include "tools/interior/IndoorReportSettings.h"

namespace IndoorReportMod {

using ReportPages::gsbPrintAtColumn;
using ReportPages::gsbPrintPageFooter;

namespace {

const std::string kCrLf = "\r\n";

}  // namespace

void gsbStartPage(int columnWidth) { ReportPages::gsbStartPage(columnWidth); }

void gsbPrintSummaryPage(const platform::ImageControl& banner, const platform::ImageControl& picture) {
  ReportPages::gsbPrintSummaryHead(banner, IndoorReportSettings.Bool("InclBanner"), 1440,
                                   "DESCRIPTION INFORMATION (From Photometric File)", DescriptionLines);
  // The flag is -1 for yes and 0 for no, so it is compared with -1 and not with 1.
  if (ConvertedFromTypeB == -1) {
    gsbPrintAtColumn(kCrLf, 0, 0, 0);
    gsbPrintAtColumn("Note: Candela values converted from Type-B to Type-C" + kCrLf, 0, 0, 0);
  }
  gsbPrintAtColumn(kCrLf + kCrLf, 0, 0, 0);
  // The page break has to come before CurrentY is read: pictureTop must belong to the page on
  // which the characteristics are really printed, or the picture would land at a height taken from
  // the page before.
  ReportPages::gsbBreakPageFor(4680, 1440);
  const double pictureTop = ReportPages::PageSurface().CurrentY;
  gsbPrintAtColumn("CHARACTERISTICS" + kCrLf + kCrLf, 0, -1, 0);
  for (const TextRow& row : gfnCharacteristicRows(true)) {
    gsbPrintAtColumn(row.Label, 0, 0, 0);
    gsbPrintAtColumn(row.Value + kCrLf, 3, 0, 0);
  }
  // The picture is printed after the rows but at their remembered top, so it stands beside them.
  // Its left edge lies 3600 twips in from the right of the printer's scale width, 2880 (two
  // inches) plus 720 (half an inch).
  ReportPages::gsbPrintImage(picture, 2, 2, float(pictureTop), float(ReportPages::PagePrinter().ScaleWidth() - 2880 - 720));
  gsbPrintAtColumn(kCrLf + kCrLf, 0, 0, 0);
  ReportPages::gsbBreakPageFor(3600, 1440);
  ReportPages::gColumnWidth = 1440;
  gsbPrintAtColumn("LUMINANCE DATA (cd/sq.m)" + kCrLf + kCrLf, 0, -1, 0);
  gsbPrintAtColumn("Angle In", 0, 0, 0);
  gsbPrintAtColumn("Average", 1, 0, 0);
  gsbPrintAtColumn("Average", 1, 0, 0);
  gsbPrintAtColumn("Average" + kCrLf, 1, 0, 0);
  gsbPrintAtColumn("Degrees", 0, 0, 0);
  gsbPrintAtColumn("0-Deg", 1, 0, 0);
  gsbPrintAtColumn("45-Deg", 1, 0, 0);
  gsbPrintAtColumn("90-Deg" + kCrLf + kCrLf, 1, 0, 0);
  static const char* const labels[5] = {"45", "55", "65", "75", "85"};
  for (int angle = 1; angle <= 5; ++angle) {
    gsbPrintAtColumn(labels[angle - 1], 0, 0, 0);
    // The table is held (plane, angle): a row is an angle across the three planes, as on screen.
    for (int plane = 1; plane <= 3; ++plane) gsbPrintAtColumn(gfnLuminanceText(LuminanceTable(plane, angle)), 1, 0, 0);
    gsbPrintAtColumn(kCrLf, 0, 0, 0);
  }
  gsbPrintPageFooter();
}

void gsbPrintZonalPage() {
  gsbStartPage(1440);
  gsbPrintAtColumn("ZONAL LUMEN SUMMARY" + kCrLf + kCrLf, 0, -1, 0);
  gsbPrintAtColumn("Zone", 0, 0, 0);
  gsbPrintAtColumn("Lumens", 1, 0, 0);
  gsbPrintAtColumn("%Lamp", 1, 0, 0);
  gsbPrintAtColumn("%Fixt" + kCrLf + kCrLf, 1, 0, 0);
  const std::vector<ZoneLine> lines = gfnZoneLines();
  // The rows are taken by reference because the last one is recognised by its address; a copy
  // would never equal lines.back(), and the blank line before the efficiency would be lost.
  for (const ZoneLine& z : lines) {
    gsbPrintAtColumn(z.Label, 0, 0, 0);
    gsbPrintAtColumn(z.Lumens, 1, 0, 0);
    gsbPrintAtColumn(z.PctLamp, 1, 0, 0);
    gsbPrintAtColumn(z.PctFixt + kCrLf + (&z == &lines.back() ? kCrLf : ""), 1, 0, 0);
  }
  // The last zone line is 0-180, the whole sphere, so its lamp share is the luminaire's efficiency
  // and the two printed figures cannot differ.
  gsbPrintAtColumn("Total Luminaire Efficiency = " + lines.back().PctLamp + "%", 0, 0, 0);
  gsbPrintAtColumn(kCrLf + kCrLf + kCrLf, 0, 0, 0);
  gsbPrintAtColumn("ZONAL LUMEN SUMMARY" + kCrLf + kCrLf, 0, -1, 0);
  gsbPrintAtColumn("Zone", 0, 0, 0);
  gsbPrintAtColumn("Lumens" + kCrLf + kCrLf, 1, 0, 0);
  for (int k = 1; k <= 18; ++k) {
    gsbPrintAtColumn(gfnTenDegreeLabel(k), 0, 0, 0);
    gsbPrintAtColumn(gfnTenDegreeZoneText(k) + kCrLf, 1, 0, 0);
  }
  gsbPrintPageFooter();
}

namespace {

// The CU table keeps its 360-twip columns; its font is made smaller when the widest entry with a
// blank after it would not fit in one, so that neighbouring numbers never run together.
void fitCUFont() {
  platform::Surface& s = ReportPages::PageSurface();
  // The measurement starts from three digits, so the font suits an entry of 100 even when the
  // table holds only smaller numbers.
  double widest = s.TextWidth(QStringLiteral("100"));
  for (int row = 1; row <= CUTable.Count(); ++row)
    for (int c = 1; c <= CUTable(row).Ceilings.Count(); ++c)
      for (int w = 1; w <= CUTable(row).Ceilings(c).Walls.Count(); ++w) {
        const std::string text = gfnCUText(CUTable(row).Ceilings(c).Walls(w).Floors(1).CU);
        widest = std::max(widest, s.TextWidth(platform::ToQString(text)));
      }
  const double needed = widest + s.TextWidth(QStringLiteral(" "));
  const double column = ReportPages::gColumnWidth;
  // Text width grows roughly in step with point size, so the size is scaled by the ratio of the
  // two widths. If 400 twips are needed in a column of 360, a 10 point font becomes 9 point. The
  // font is never enlarged, and the smaller one stays in force for the rest of the page.
  if (needed > column) s.Font.setPointSizeF(s.Font.pointSizeF() * column / needed);
}

}  // namespace

void gsbPrintCUTablePage() {
  gsbStartPage(360);
  gsbPrintAtColumn("COEFFICIENTS OF UTILIZATION - ZONAL CAVITY METHOD" + kCrLf + kCrLf, 0, -1, 0);
  gsbPrintAtColumn("Effective Floor Cavity Reflectance 0.20" + kCrLf + kCrLf, 0, 0, 0);
  // This must follow gsbStartPage, which sets the font and column width it measures against, and
  // precede the headings and numbers, which all have to share one size. The two title lines above
  // keep the body font.
  fitCUFont();
  // The steps add up to columns 3, 8, 13, 17, 21 and 24. The wall entries below move 2 columns at
  // the start of a ceiling group and 1 within it, so groups of 4, 4, 3, 3, 3 and 1 walls occupy
  // columns 2-5, 7-10, 12-14, 16-18, 20-22 and 24. Each ceiling heading therefore stands over its
  // own group, and a change to the wall counts needs new steps here.
  const std::pair<std::string, int> ceilings[7] = {{"RC", 0}, {"80", 3}, {"70", 5}, {"50", 5},
                                                   {"30", 4}, {"10", 4}, {"0" + kCrLf, 3}};
  for (const auto& [text, step] : ceilings) gsbPrintAtColumn(text, step, 0, 0);
  gsbPrintAtColumn("RW", 0, 0, 0);
  // The wall headings are read from the first row only, which relies on all the rows having the
  // same ceilings and walls.
  const CURow& first = CUTable(1);
  for (int c = 1; c <= first.Ceilings.Count(); ++c)
    for (int w = 1; w <= first.Ceilings(c).Walls.Count(); ++w) {
      const bool last = c == first.Ceilings.Count() && w == first.Ceilings(c).Walls.Count();
      // A fraction such as 0.7 has no exact binary form, so the product is rounded to a whole
      // number before it becomes text.
      gsbPrintAtColumn(rt::CStr(ToolFrame::gfnRound(first.Ceilings(c).Walls(w).Reflectance * 100.0f, 0)) +
                           (last ? kCrLf + kCrLf : ""),
                       w == 1 ? 2 : 1, 0, 0);
    }
  for (int row = 1; row <= CUTable.Count(); ++row) {
    const CURow& cuRow = CUTable(row);
    gsbPrintAtColumn(rt::CStr(cuRow.RoomCavityRatio), 0, 0, 0);
    for (int c = 1; c <= cuRow.Ceilings.Count(); ++c)
      for (int w = 1; w <= cuRow.Ceilings(c).Walls.Count(); ++w)
        gsbPrintAtColumn(gfnCUText(cuRow.Ceilings(c).Walls(w).Floors(1).CU), w == 1 ? 2 : 1, 0, 0);
    gsbPrintAtColumn(kCrLf, 0, 0, 0);
  }
  gsbPrintPageFooter();
}

void gsbPrintCandelaPages() {
  const PhotometricRecord& r = gfnWorkingRecord();
  // A new block needs more room than a single row, because its head comes first. On a page 15840
  // twips high a block may start above 13680, while rows go on until 14400.
  const double blockLimit = rt::Int(ReportPages::PageHeight() - 2160);
  const double rowLimit = rt::Int(ReportPages::PageHeight() - 1440);
  // The same function supplies the texts for choosing the columns and for printing, so the layout
  // is worked out from exactly what is printed.
  auto cell = [&](int h, int v) { return ReportSupport::gfnFormatValue(r.Candela(h, v), CandelaDecimals); };
  const ReportPages::TableColumns columns = ReportPages::gfnCandelaColumns(r, HorAngleDecimals, VertAngleDecimals, cell);
  const int columnWidth = columns.Width;
  gsbStartPage(columnWidth);
  gsbPrintAtColumn("CANDELA TABULATION" + kCrLf + kCrLf, 0, -1, 0);
  // Starts a continuation page once the limit is reached, but only while the block still has rows
  // to come. After the last row nothing happens, which avoids a page holding a title alone; the
  // next block makes its own check.
  auto continuation = [&](double limit, int rowsPrinted) {
    if (ReportPages::PageSurface().CurrentY >= limit && rowsPrinted < r.NumVertAngles) {
      gsbPrintPageFooter();
      gsbStartPage(columnWidth);
      gsbPrintAtColumn("CANDELA TABULATION - (Cont.)" + kCrLf + kCrLf, 0, -1, 0);
    }
  };
  // The horizontal angles are split into blocks of PerBlock columns, the last one possibly
  // shorter. With 25 angles and 10 per block they run 1-10, 11-20 and 21-25.
  for (int first = 1; first <= r.NumHorAngles; first += columns.PerBlock) {
    const int last = std::min(first + columns.PerBlock - 1, r.NumHorAngles);
    continuation(blockLimit, 0);
    ReportPages::gsbPrintCandelaBlockHead(r, first, last, HorAngleDecimals);
    for (int v = 1; v <= r.NumVertAngles; ++v) {
      gsbPrintAtColumn(ReportSupport::gfnFormatValue(r.VertAngles(v), VertAngleDecimals), 0, -1, 0);
      for (int h = first; h <= last; ++h) gsbPrintAtColumn(cell(h, v), 1, 0, 0);
      gsbPrintAtColumn(kCrLf, 0, 0, 0);
      continuation(rowLimit, v);
    }
    gsbPrintAtColumn(kCrLf, 0, 0, 0);
  }
  gsbPrintPageFooter();
}

void gsbPrintPolarPages() {
  // Every separate page carries the ring values and no curve number.
  ReportSupport::gsbPrintPolarPages(IndoorReportSettings, ReportSupport::ReportFont{},
                                    [](int) { return ReportSupport::PolarPageSwitches{-1, 0}; });
}

}  // namespace IndoorReportMod
