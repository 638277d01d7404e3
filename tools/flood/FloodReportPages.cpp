/*
 * Prints the floodlight report on the printer surface: a summary with the axial candela table, the
 * candela and lumen tables, the polar plots and the isocandela chart. The figures come from the
 * working record and the shared results of the last calculation, so that calculation must have run
 * first. Each page begins with gsbStartPage, which takes the column width, and ends with the
 * footer. Text flows from the surface's current position, and the table routines compare CurrentY
 * with a limit to decide when a continuation page is due.
 */
#include "tools/flood/FloodReportPages.h"

#include <algorithm>
#include <cmath>

#include "platform/ImageControl.h"
#include "platform/Printer.h"
#include "reportkit/PolarSettings.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"
#include "tools/flood/FloodIsoChart.h"
#include "tools/flood/FloodReportMod.h"
#include "tools/flood/FloodReportSettings.h"

namespace FloodReportMod {

using ReportPages::gsbPrintAtColumn;
using ReportPages::gsbPrintPageFooter;

namespace {

const std::string kCrLf = "\r\n";

std::string plain(double v) { return rt::StrSingle(v); }

// This names the record's overall maximum, not the beam axis's candela. When the two differ, the
// text from gfnMaximumPlace after the value says so.
std::string maximumLine() {
  const PhotometricRecord& r = gfnWorkingRecord();
  return "Maximum Candela =" + plain(r.MaxCandela) + gfnMaximumPlace() + "   Located At Horizontal Angle =" +
         plain(r.MaxCandelaHorAngle) + ", Vertical Angle =" + plain(r.MaxCandelaVertAngle);
}

// Ends the page and starts a continuation page with its heading when y has reached the limit and
// the block has rows left.
void continueAt(double limit, int rowsPrinted, int columnWidth, const std::string& heading) {
  // Callers pass 0 before a block and the count of rows already printed after each row. Once the
  // count reaches the number of vertical angles the block is finished, so a last row that ends
  // below the limit does not start another page here.
  if (ReportPages::PageSurface().CurrentY < limit || rowsPrinted >= gfnWorkingRecord().NumVertAngles) return;
  gsbPrintPageFooter();
  gsbStartPage(columnWidth);
  gsbPrintAtColumn(heading + kCrLf + kCrLf, 0, -1, 0);
}

}  // namespace

// The qualified name matters: an unqualified call would find this function itself and recurse
// without end.
void gsbStartPage(int columnWidth) { ReportPages::gsbStartPage(columnWidth); }

void gsbPrintSummaryPage(const platform::ImageControl& banner, const platform::ImageControl& picture) {
  const PhotometricRecord& r = gfnWorkingRecord();
  const double bottom = std::round(ReportPages::PageHeight() - 1440);
  ReportPages::gsbPrintSummaryHead(banner, FloodReportSettings.Bool("InclBanner"), 3600,
                                   "DESCRIPTIVE INFORMATION (From Photometric File)", DescriptionLines);
  const std::string note = gfnNotes();
  if (!note.empty()) {
    gsbPrintAtColumn(kCrLf, 0, 0, 0);
    gsbPrintAtColumn(note + kCrLf, 0, 0, 0);
  }
  gsbPrintAtColumn(kCrLf + kCrLf, 0, 0, 0);
  ReportPages::gsbBreakPageFor(5472, 4320);
  // Read after the possible page break and before the heading moves the position down, so that the
  // picture's top lines up with the CHARACTERISTICS heading on the page that holds both.
  const double pictureTop = ReportPages::PageSurface().CurrentY;
  gsbPrintAtColumn("CHARACTERISTICS" + kCrLf + kCrLf, 0, -1, 0);
  const std::vector<TextRow> rows = gfnCharacteristicRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    gsbPrintAtColumn(rows[i].Label, 0, 0, 0);
    // The printed angle of the maximum has no blank before its H and V.
    std::string value = rows[i].Value;
    // The row is found by its label text, so a changed label in gfnCharacteristicRows would
    // silently drop this printed form.
    if (rows[i].Label == "Maximum Candela Angle")
      value = rt::CStr(r.MaxCandelaHorAngle) + "H " + plain(r.MaxCandelaVertAngle) + "V";
    gsbPrintAtColumn(value + (i + 1 < rows.size() ? kCrLf : ""), 1, 0, 0);
  }
  ReportPages::gsbPrintImage(picture, 2, 2, float(pictureTop), float(ReportPages::PagePrinter().ScaleWidth() - 2880 - 720));
  gsbPrintPageFooter();

  // The second argument counts column steps from the previous text, not from the margin. Steps 0,
  // 1, 2, 1 put the four headings at columns 0, 1, 3 and 4, and the rows below must use the same
  // steps.
  auto header = [] {
    gsbPrintAtColumn("DEG.", 0, 0, 0);
    gsbPrintAtColumn("HOR.", 1, 0, 0);
    gsbPrintAtColumn("DEG.", 2, 0, 0);
    gsbPrintAtColumn("VERT." + kCrLf + kCrLf, 1, 0, 0);
  };
  const auto axial = gfnAxialRows();
  // An angle takes one step, a candela value two.
  std::vector<std::string> angles{"DEG."}, candelas{"HOR."};
  for (const auto& row : axial) {
    angles.insert(angles.end(), {row[0], row[2]});
    candelas.push_back(row[1]);
  }
  // The wider need wins: an angle must fit one column, while a horizontal candela value may spread
  // over two.
  const int width = std::max(ReportPages::gfnTableColumns(720, 1, ReportPages::gfnWidestText(angles, false)).Width,
                             ReportPages::gfnTableColumns(720, 1, ReportPages::gfnWidestText(candelas, false), 2).Width);
  gsbStartPage(width);
  gsbPrintAtColumn("AXIAL CANDELA" + kCrLf + kCrLf, 0, -1, 0);
  header();
  for (size_t i = 0; i < axial.size(); ++i) {
    gsbPrintAtColumn(axial[i][0], 0, 0, 0);
    gsbPrintAtColumn(axial[i][1], 1, 0, 0);
    gsbPrintAtColumn(axial[i][2], 2, 0, 0);
    gsbPrintAtColumn(axial[i][3] + kCrLf, 1, 0, 0);
    // The test for remaining rows keeps a table that ends exactly at the limit from leaving a
    // continuation page with only headings.
    if (i + 1 < axial.size() && ReportPages::PageSurface().CurrentY >= bottom) {
      gsbPrintPageFooter();
      gsbStartPage(width);
      gsbPrintAtColumn("AXIAL CANDELA - (Cont.)" + kCrLf + kCrLf, 0, -1, 0);
      header();
    }
  }
  gsbPrintPageFooter();
}

void gsbPrintCandelaPages() {
  const PhotometricRecord& r = gfnWorkingRecord();
  // A value inside the field edge carries its marker in its own text, so the two stay together.
  auto cell = [&](int h, int v) {
    return rt::Trim(ReportSupport::gfnFormatValue(r.Candela(h, v), CandelaDecimals) +
                    (gfnInsideFieldEdge(r.Candela(h, v)) ? " *" : ""));
  };
  // The same cell function measures the columns and prints the values, so the measured text,
  // marker included, is the printed text.
  const ReportPages::TableColumns columns = ReportPages::gfnCandelaColumns(r, HorAngleDecimals, VertAngleDecimals, cell);
  const int kWidth = columns.Width;
  // The limit for starting a block lies 720 units higher than the limit for a row, so a block's
  // headings are not begun where only a row would still fit.
  const double blockLimit = std::round(ReportPages::PageHeight() - 2160);
  const double rowLimit = std::round(ReportPages::PageHeight() - 1440);
  const std::string cont = "CANDELA TABULATION - (Cont.)";
  gsbStartPage(kWidth);
  gsbPrintAtColumn("CANDELA TABULATION" + kCrLf, 0, -1, 0);
  for (const std::string& line : gfnCandelaEdgeLines()) gsbPrintAtColumn(line + kCrLf, 0, 0, 0);
  gsbPrintAtColumn("* Indicates Values Inside Field Edge" + kCrLf + kCrLf, 0, 0, 0);
  // Wide tables are cut into blocks of horizontal angles, each printed with all vertical angles.
  // With 19 angles and 8 to a block, the blocks are 1-8, 9-16 and 17-19. PerBlock must be at least
  // 1 for the loop to advance.
  for (int first = 1; first <= r.NumHorAngles; first += columns.PerBlock) {
    const int last = std::min(first + columns.PerBlock - 1, r.NumHorAngles);
    continueAt(blockLimit, 0, kWidth, cont);
    ReportPages::gsbPrintCandelaBlockHead(r, first, last, HorAngleDecimals);
    int rows = 0;
    for (int v = r.NumVertAngles; v >= 1; --v) {
      gsbPrintAtColumn(ReportSupport::gfnFormatValue(r.VertAngles(v), VertAngleDecimals), 0, -1, 0);
      for (int h = first; h <= last; ++h) gsbPrintAtColumn(cell(h, v), 1, 0, 0);
      gsbPrintAtColumn(kCrLf, 0, 0, 0);
      continueAt(rowLimit, ++rows, kWidth, cont);
    }
    gsbPrintAtColumn(kCrLf, 0, 0, 0);
  }
  gsbPrintPageFooter();
}

void gsbPrintLumenPage() {
  const PhotometricRecord& r = gfnWorkingRecord();
  // Counts the horizontal angles from the lumen zones' start to the last one. With 37 angles and a
  // start index of 19, n is 19.
  const int n = r.NumHorAngles - LumenGridHorIndex + 1;
  const int u1 = LumenGrid.UBound(1), u2 = LumenGrid.UBound(2);
  auto cell = [&](int k, int row) {
    return rt::Trim(ReportSupport::gfnFormatDecimals(LumenGrid(k, row), 2) + (InsideFieldMarks(k, row) ? " *" : ""));
  };
  // Values, the bold angles and "Total" take two steps; the last angle one, before "Total".
  std::vector<std::string> values, bold{"Total"};
  for (int k = 1; k <= u1; ++k)
    for (int row = 1; row <= u2; ++row) values.push_back(cell(k, row));
  for (int v = 1; v <= r.NumVertAngles; ++v) bold.push_back(rt::CStr(r.VertAngles(v)));
  for (int h = LumenGridHorIndex; h <= r.NumHorAngles; ++h) bold.push_back(rt::CStr(r.HorAngles(h)));
  const ReportPages::TableColumns wide = ReportPages::gfnTableColumns(
      468, 10, std::max(ReportPages::gfnWidestText(values, false), ReportPages::gfnWidestText(bold, true)), 2);
  const ReportPages::TableColumns head = ReportPages::gfnTableColumns(
      468, 10, r.NumHorAngles >= 1 ? ReportPages::gfnWidestText({rt::CStr(r.HorAngles(r.NumHorAngles))}, true) : 0);
  // The larger width with the smaller block size satisfies both measurements, the two-step values
  // and the one-step last angle.
  const int kWidth = std::max(wide.Width, head.Width);
  const int perBlock = std::min(wide.PerBlock, head.PerBlock);
  const double blockLimit = std::round(ReportPages::PageHeight() - 2160);
  const double rowLimit = std::round(ReportPages::PageHeight() - 1440);
  const std::string cont = "LUMENS TABULATION - (Cont.)";
  gsbStartPage(kWidth);
  gsbPrintAtColumn("LUMEN TABULATION" + kCrLf, 0, -1, 0);
  gsbPrintAtColumn("Average Of Right And Left Sides" + kCrLf, 0, 0, 0);
  for (const std::string& line : gfnLumenLabels()) gsbPrintAtColumn(line + kCrLf, 0, 0, 0);
  gsbPrintAtColumn("* Indicates Values Inside Field Edge" + kCrLf + kCrLf, 0, 0, 0);
  // Runs on across the blocks without a reset, so each block's captions continue where the
  // previous block stopped.
  int j = LumenGridHorIndex;
  for (int first = 1; first <= n; first += perBlock) {
    const int last = std::min(first + perBlock - 1, n);
    continueAt(blockLimit, 0, kWidth, cont);
    gsbPrintAtColumn("Vert.", 0, -1, 0);
    gsbPrintAtColumn("Horizontal Angles" + kCrLf, 2, -1, 0);
    gsbPrintAtColumn("Angles", 0, -1, 0);
    gsbPrintAtColumn(kCrLf, 0, 0, 0);
    // The first angle takes one step and later ones two, while values take two from the start.
    // Angles thus stand at columns 1, 3, 5 and values at 2, 4, 6, each zone value between its
    // bounding angles. After the last angle, one step brings "Total" over the totals column.
    for (int c = first; c <= last; ++c, ++j) gsbPrintAtColumn(rt::CStr(r.HorAngles(j)), c == first ? 1 : 2, -1, -1);
    if (last == n) gsbPrintAtColumn("Total", 1, -1, -1);
    gsbPrintAtColumn(kCrLf, 0, 0, 0);
    int rows = 0;
    // Row 1 pairs with the last vertical angle and v falls as row rises. With three vertical
    // angles, row 3 meets v = 1, where the "Total" label is printed.
    for (int row = 1, v = r.NumVertAngles; row <= u2; ++row, --v) {
      // The line break after the angle drops the values to the next line, which staggers them
      // between the vertical angles.
      gsbPrintAtColumn((v >= 1 ? rt::CStr(r.VertAngles(v)) : std::string()) + kCrLf, 0, -1, 0);
      if (v == 1) gsbPrintAtColumn("Total", 0, -1, 0);
      for (int c = first; c <= last; ++c) {
        // The block's last column N shows the row totals, the grid's last first index; a column
        // the grid does not hold is left out.
        const int k = c == n ? u1 : c;
        if (k > u1) continue;
        gsbPrintAtColumn(cell(k, row), 2, 0, 0);
      }
      gsbPrintAtColumn(kCrLf, 0, 0, 0);
      continueAt(rowLimit, ++rows, kWidth, cont);
    }
    gsbPrintAtColumn(kCrLf, 0, 0, 0);
  }
  gsbPrintPageFooter();
}

void gsbPrintAxialPage(platform::PictureBox& picPhotoMore) {
  const auto& s = FloodReportSettings;
  const PhotometricRecord& r = gfnWorkingRecord();
  // One extent serves every plot, so separate horizontal and vertical plots keep the same scale.
  const double extent = gfnAxialExtent();
  platform::Surface& dc = ReportPages::PagePrinter().hDC();
  ReportSupport::PolarLineWeight = int(s.Num("PolarLineWeight"));
  auto chartPage = [&](bool hor, bool vert, int curveNumbers, const std::vector<std::string>& legend) {
    gsbStartPage(1440);
    gsbPrintAtColumn("AXIAL CANDELA DISPLAY", 0, -1, 0);
    gsbPrintAtColumn(kCrLf, 0, 0, 0);
    ReportSupport::PolarFamilies f;
    f.HorTypeB = hor ? -1 : 0;
    f.VertTypeB = vert ? -1 : 0;
    f.PolarTypeB = s.Bool("PolarTypeB") ? -1 : 0;
    f.HorTypeBColor = s.Color("HorTypeBColor");
    f.VertTypeBColor = s.Color("VertTypeBColor");
    std::string error;
    ReportSupport::gsbDrawPolarCurves(&dc, picPhotoMore, -1, curveNumbers, 1, ReportPages::gLeftMargin,
                                      ReportPages::gTopMargin + 1440, 8640, 8640, extent, r.MaxCandelaHorAngle,
                                      r.MaxCandelaVertAngle, ReportSupport::ReportFont{}, f, error);
    // Sets the text position explicitly below the plot, so the legend does not depend on where
    // drawing left it.
    ReportPages::PageSurface().CurrentY = 10944;
    gsbPrintAtColumn(maximumLine() + kCrLf, 0, 0, 0);
    for (const std::string& line : legend) gsbPrintAtColumn(line + kCrLf, 0, 0, 0);
    gsbPrintPageFooter();
  };
  const bool hor = s.Bool("HorTypeB"), vert = s.Bool("VertTypeB");
  // A combined plot prints one page even with both families off, whereas separate plots print a
  // page only for a family that is on.
  if (!s.Bool("SeparatePlots")) {
    std::vector<std::string> legend;
    if (hor) legend.push_back("H - Horizontal Axial Candela");
    if (vert) legend.push_back("V - Vertical Axial Candela");
    chartPage(hor, vert, -1, legend);
    return;
  }
  if (hor) chartPage(true, false, 0, {"Horizontal Axial Candela"});
  if (vert) chartPage(false, true, 0, {"Vertical Axial Candela"});
}

void gsbPrintIsocandelaPage(platform::PictureBox& picIsoCD) {
  gsbStartPage(1440);
  gsbPrintAtColumn("ISOCANDELA CURVES" + kCrLf, 0, -1, 0);
  // The chart keeps the screen picture's proportions. The cast avoids integer division, and a
  // control without height falls back to a fixed ratio, giving a width of 6925 for the height of
  // 10080.
  const double ratio = picIsoCD.height() > 0 ? double(picIsoCD.width()) / picIsoCD.height() : 4050.0 / 5895.0;
  const int width = int(std::lround(10080 * ratio));
  std::string error;
  gsbDrawIsocandela(&ReportPages::PagePrinter().hDC(), picIsoCD, 1, 720, 1872, width, 10080, ReportSupport::ReportFont{},
                    error);
  // The chart ends at 1872 + 10080 = 11952, so the text starts 288 units below it. Changing the
  // chart's top or height means moving this too.
  ReportPages::PageSurface().CurrentY = 12240;
  gsbPrintAtColumn(maximumLine() + kCrLf, 0, 0, 0);
  for (const std::string& line : gfnIsoLevelLines()) gsbPrintAtColumn(line + kCrLf, 0, 0, 0);
  gsbPrintPageFooter();
}

}  // namespace FloodReportMod
