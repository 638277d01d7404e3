/*
 * Lays out report pages on one printer through shared layout variables: margins, column width,
 * font sizes, footer lines and page number. Text goes out through a column cursor that counts the
 * columns already used on the line. A page runs from gsbStartPage or gsbPrintSummaryHead, which
 * set font, position and title, to gsbPrintPageFooter, which prints the footer and moves to a new
 * page. Helpers fit long texts to the page width and work out table columns from measured text.
 */
#include "reportkit/PrintedPages.h"

#include <algorithm>
#include <cmath>

#include <QFile>

#include "platform/ImageControl.h"
#include "platform/Printer.h"
#include "platform/QtText.h"
#include "platform/VersionInfo.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace ReportPages {

std::string gReportTitle = RoadTitle;
int gColumnNarrow = 360;
int gColumnStandard = 1440;
int gColumnFull = 9360;
int gTopMargin = 720;
int gLeftMargin = 720;
float gBodyFontSize = 10;
int gGraphFontSize = 11;
int gFooterHeight = 860;
float gFooterFontSize = 8;
int gColumnWidth = 1440;
// A value of 0 or less suppresses the page number in the footer, and the count then stands still.
int gPageNumber = 1;
// Columns advanced so far on the current line; printing at column 0 or below sets it back to 0.
int gColumnCount = 0;
std::vector<std::string> gFooterLines;

namespace {
// Not owned here: whoever sets it keeps the printer alive while pages are printed. Null means the
// current printer.
platform::Printer* gPrinter = nullptr;

void setFontSize(platform::Surface& s, float points) { s.Font.setPointSizeF(points); }
}  // namespace

platform::Printer& PagePrinter() { return gPrinter ? *gPrinter : platform::Printer::Current(); }

platform::Surface& PageSurface() { return PagePrinter().surface(); }

double PageHeight() { return PagePrinter().ScaleHeight(); }

bool gfnChoosePdfFile(QWidget* parent, const std::string& path) {
  std::string name = path, folder, extension;
  ReportSupport::gsbSplitPath(name, folder, extension);
  QString title = platform::ToQString(rt::AppTitle());
  if (!name.empty()) title += QStringLiteral(" - ") + platform::PathToQString(name);
  return PagePrinter().AskForPdfFile(parent, title);
}

// first and last are horizontal angle indices counted from 1, both included. Each angle moves one
// column on, so the first stands one gColumnWidth from the margin; last below first prints none.
void gsbPrintCandelaBlockHead(const PhotometricRecord& r, int first, int last, int decimals) {
  gsbPrintAtColumn("Vert.", 0, -1, 0);
  gsbPrintAtColumn("Horizontal Angles\r\n", 1, -1, 0);
  gsbPrintAtColumn("Angles", 0, -1, 0);
  gsbPrintAtColumn("\r\n", 0, 0, 0);
  for (int h = first; h <= last; ++h)
    gsbPrintAtColumn(ReportSupport::gfnFormatValue(r.HorAngles(h), decimals), 1, -1, -1);
  gsbPrintAtColumn("\r\n", 0, 0, 0);
}

void gsbBreakPageFor(double room, int columnWidth) {
  // A position exactly at the limit still fits: with a page height of 15000 and room 2000, 13000
  // stays on the page and 13001 breaks it. Without a break, columnWidth is not applied.
  if (PageSurface().CurrentY <= PageHeight() - room) return;
  gsbPrintPageFooter();
  gsbStartPage(columnWidth);
}
void SetPagePrinter(platform::Printer* printer) { gPrinter = printer; }

// Leaves the report title, the current column width, the page number and the column cursor as they
// are.
void gsbSetPageLayout() {
  gColumnNarrow = 360;
  gColumnStandard = 1440;
  gColumnFull = 9360;
  gTopMargin = 720;
  gLeftMargin = 720;
  gBodyFontSize = 10;
  gGraphFontSize = 11;
  gFooterHeight = 860;
  gFooterFontSize = 8;
  gFooterLines.clear();
}

void gsbSetTemplatePageLayout(int plotSize) {
  // The standard layout comes first because it resets the margins and empties the footer lines set
  // below. A plotSize other than 0, 1 or 2 keeps its left margin of 720.
  gsbSetPageLayout();
  gTopMargin = 0;
  if (plotSize == 0) gLeftMargin = 720;
  else if (plotSize == 1 || plotSize == 2) gLeftMargin = 0;
  gFooterLines = {std::string("Veldra Vantage Edition - ") + platform::VersionInfo::LegalCopyright,
                  "Calculations based on published IES Methods and recommendations.",
                  "Results derived from content of manufacturers photometric file."};
}

namespace {
// Sets the font style and moves the cursor. A positive column is a step from the last one, not an
// absolute place: with width 1440 and margin 720, two calls with column 1 give x = 2160 and then
// 3600.
platform::Surface& atColumn(int column, int bold, int underline) {
  platform::Surface& s = PagePrinter().surface();
  s.Font.setBold(bold == -1);
  s.Font.setUnderline(underline == -1);
  if (column <= 0) {
    s.CurrentX = gLeftMargin;
    gColumnCount = 0;
  } else {
    // The position is a 16-bit value, as the page code has always computed it.
    const long x = (long(gColumnCount) + column) * gColumnWidth + gLeftMargin;
    // At the full width of 9360 and margin 720, three columns give 28800 and pass, while four give
    // 38160 and raise. The check stands before the count is advanced, so a failed call leaves the
    // cursor unmoved.
    if (x > 32767 || x < -32768) rt::raise(rt::errOverflow);
    s.CurrentX = double(x);
    gColumnCount += column;
  }
  return s;
}
}  // namespace

void gsbPrintAtColumn(const std::string& text, int column, int bold, int underline) {
  atColumn(column, bold, underline).PrintText(platform::NamesToQString(text));
}

void gsbPrintFileTextAtColumn(const std::string& text, int column, int bold, int underline) {
  atColumn(column, bold, underline).PrintText(platform::HeaderToQString(text));
}

void gsbPrintCellAtColumn(const std::string& text, int column, int bold, int underline) {
  atColumn(column, bold, underline).PrintTextPlacedAnew(platform::NamesToQString(text));
}

void gsbPrintReportTitle() {
  gsbPrintAtColumn(gReportTitle + "\r\n", 0, -1, 0);
  // The split works on a copy, so the working record keeps its Filename.
  std::string name = ReportSupport::WorkingRecords(1).Filename, folder, extension;
  ReportSupport::gsbSplitPath(name, folder, extension);
  gsbPrintFittedText("PHOTOMETRIC FILENAME : " + rt::UCaseName(name + extension), -1);
  gsbPrintAtColumn("\r\n\r\n", 0, 0, 0);
}

namespace {
// A fitted text's size and lines, for the text in a font on a surface's scale in a room.
struct FittedText {
  std::string text;
  QFont font;
  double dpi = 0, pixelsPerUnit = 0, room = 0;
  double size = 0;
  std::vector<std::string> lines;
};

// Shrinks the text towards one line first, and breaks it into several only if it is still too wide
// at the smallest size allowed. Measuring needs the surface's own font, so its size changes on the
// way and is put back at the end; the size found is returned in the result.
FittedText fitText(platform::Surface& s, const std::string& text, double room) {
  FittedText f{text, s.Font, s.Target().DpiX(), s.PixelsPerUnitX(), room, s.Font.pointSizeF(), {}};
  // A line ends only between the characters of the file name the text holds.
  auto width = [&s](const std::string& t) { return s.TextWidth(platform::NamesToQString(t)); };
  const double whole = width(text);
  const double size = f.size;
  if (whole > room && size > gLeastFittedFontSize) {
    // Widths grow with the size only about in proportion (hinting), so the size is taken down in
    // tenths from the proportional one until the line fits.
    double smaller = std::max<double>(gLeastFittedFontSize, std::floor(size * room / whole * 10) / 10);
    // At size 10 a text 12000 wide in a room of 9000 starts at 7.5 and, if still too wide, goes on
    // to 7.4 and so on, not below gLeastFittedFontSize.
    s.Font.setPointSizeF(smaller);
    while (width(text) > room && smaller - 0.1 >= gLeastFittedFontSize) s.Font.setPointSizeF(smaller -= 0.1);
  }
  f.size = s.Font.pointSizeF();
  std::string rest = text;
  // Testing at the end gives an empty text one empty line, so the caller always has a line to
  // print.
  do {
    // The longest start of the rest that fits (at least one character), ended at its last break.
    size_t fits = 1;
    // Binary search over byte counts, relying on a longer start not being narrower. fits begins at
    // 1, so each round takes something off the rest and the loop ends.
    for (size_t lo = 1, hi = rest.size(); lo <= hi;) {
      const size_t mid = (lo + hi) / 2;
      if (width(rest.substr(0, mid)) <= room) {
        fits = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    if (fits < rest.size()) {
      // The separator stays at the end of its line: "ab_cdef" with 5 bytes fitting gives "ab_" and
      // then "cdef". Without a usable separator the cut moves back to the start of a UTF-8
      // character, and if not even the first one fits, that character is taken whole.
      const size_t brk = rest.find_last_of(" _-.", fits - 1);
      if (brk != std::string::npos && brk > 0) fits = brk + 1;
      else if (const size_t start = rt::Utf8CharStart(rest, fits); start > 0) fits = start;
      else fits = std::max<size_t>(1, rt::Utf8SequenceAt(rest));
    }
    f.lines.push_back(rest.substr(0, fits));
    rest.erase(0, fits);
  } while (!rest.empty());
  s.Font.setPointSizeF(size);
  return f;
}
}  // namespace

// Prints the fitted lines with breaks between them but none after the last, which is left to the
// caller. The surface's font size is the same afterwards.
void gsbPrintFittedText(const std::string& text, int bold) {
  platform::Surface& s = PageSurface();
  const double size = s.Font.pointSizeF();
  s.Font.setBold(bold == -1);
  const double room = PagePrinter().ScaleWidth() - 2.0 * gLeftMargin;
  // Each page's title fits its file name alike: the last fitting serves the pages after it.
  static FittedText last;
  // Everything the fitting depends on is compared, bold included since it is set just above. The
  // resolve mask is checked separately because QFont's equality does not cover it.
  if (last.text != text || last.font != s.Font || last.font.resolveMask() != s.Font.resolveMask() ||
      last.dpi != s.Target().DpiX() || last.pixelsPerUnit != s.PixelsPerUnitX() || last.room != room)
    last = fitText(s, text, room);
  s.Font.setPointSizeF(last.size);
  for (size_t i = 0; i < last.lines.size(); ++i)
    gsbPrintAtColumn(i + 1 == last.lines.size() ? last.lines[i] : last.lines[i] + "\r\n", 0, bold, 0);
  s.Font.setPointSizeF(size);
}

double gfnWidestText(const std::vector<std::string>& texts, bool bold) {
  platform::Surface& s = PageSurface();
  // The whole font is kept, as size, bold and underline are all changed for measuring at body
  // size.
  const QFont kept = s.Font;
  s.Font.setPointSizeF(gBodyFontSize);
  s.Font.setBold(bold);
  s.Font.setUnderline(false);
  std::vector<QString> shown;
  shown.reserve(texts.size());
  for (const std::string& t : texts) shown.push_back(platform::NamesToQString(t));
  const double widest = s.WidestTextWidth(shown);
  s.Font = kept;
  return widest;
}

// least must be above 0. With least 936, most 10, one step and a widest text of 1200 including the
// blank, the width becomes 1200 and the count 9360 / 1200 = 7, cut down to a whole number. At
// least one column is always given, and steps below 1 count as 1.
TableColumns gfnTableColumns(int least, int most, double widest, int steps) {
  const double blank = gfnWidestText({" "}, false);
  const int width = std::max(least, int(std::ceil((widest + blank) / std::max(steps, 1))));
  return {width, std::clamp(most * least / width, 1, std::max(most, 1))};
}

TableColumns gfnCandelaColumns(const PhotometricRecord& r, int horDecimals, int vertDecimals,
                               const std::function<std::string(int h, int v)>& cell) {
  std::vector<std::string> angles, values;
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v) values.push_back(cell(h, v));
  for (int h = 1; h <= r.NumHorAngles; ++h) angles.push_back(ReportSupport::gfnFormatValue(r.HorAngles(h), horDecimals));
  for (int v = 1; v <= r.NumVertAngles; ++v)
    angles.push_back(ReportSupport::gfnFormatValue(r.VertAngles(v), vertDecimals));
  // Angles are measured in bold because the block head prints them so. Ten columns of 936 make up
  // 9360, the full column width.
  return gfnTableColumns(936, 10, std::max(gfnWidestText(angles, true), gfnWidestText(values, false)));
}

// Does not eject the page before it; gsbPrintPageFooter has to do that first, as gsbBreakPageFor
// shows.
void gsbStartPage(int columnWidth) {
  platform::Surface& s = PagePrinter().surface();
  setFontSize(s, gBodyFontSize);
  s.CurrentY = gTopMargin;
  gColumnWidth = columnWidth;
  gsbPrintReportTitle();
}

void gsbPrintSummaryHead(const platform::ImageControl& banner, bool withBanner, int columnWidth,
                         const std::string& heading, const rt::Array1<std::string>& lines) {
  platform::Surface& s = PagePrinter().surface();
  setFontSize(s, gBodyFontSize);
  s.CurrentY = gTopMargin;
  gColumnWidth = columnWidth;
  if (withBanner) {
    gsbPrintImage(banner, 6.5f, 1.25f, 720, 720);
    // The banner is at most 1.25 inches, or 1800 twips, high from 720, so it ends by 2520 and the
    // title starts 360 below that. The place is the same when the banner holds no picture.
    s.CurrentY = 2880;
  }
  gsbPrintReportTitle();
  gsbPrintAtColumn(heading + "\r\n\r\n", 0, -1, 0);
  for (int i = 1; i <= lines.Count(); ++i) {
    // A line that would run into the footer goes to the next page, after the title block.
    if (s.CurrentY > PagePrinter().ScaleHeight() - gFooterHeight - s.TextHeight(QStringLiteral("X"))) {
      gsbPrintPageFooter();
      gsbStartPage(columnWidth);
    }
    gsbPrintFileTextAtColumn(lines(i) + "\r\n", 0, 0, 0);
  }
}

void gsbPrintPageFooter(int numberBold) {
  platform::Printer& printer = PagePrinter();
  platform::Surface& s = printer.surface();
  // Kept because the page number is placed with the full column width, and the caller's tables go
  // on with their own width on the next page.
  const int columnWidth = gColumnWidth;
  const double rule = printer.ScaleHeight() - gFooterHeight;
  s.Line(gLeftMargin, rule, printer.ScaleWidth() - gLeftMargin, rule);
  setFontSize(s, gFooterFontSize);
  s.CurrentY = printer.ScaleHeight() - (gFooterHeight - 40);
  for (const std::string& line : gFooterLines) gsbPrintAtColumn(line + "\r\n", 0, 0, 0);
  gColumnWidth = gColumnFull;
  setFontSize(s, gBodyFontSize);
  // Back up to the height of the first footer line, 40 below the rule, so that the page number
  // stands beside the footer lines and not under them.
  s.CurrentY = printer.ScaleHeight() - (gFooterHeight - 40);
  // The page number stands one full column from the margin whatever the page's last line did, so
  // that it is never pushed off the paper (or into an overflow) by the columns of that line.
  gColumnCount = 0;
  if (gPageNumber > 0) {
    gsbPrintAtColumn("Page" + rt::Str(gPageNumber) + "\r\n", 1, numberBold, 0);
    ++gPageNumber;
  }
  // Comes after all footer text. CurrentY for the new page is left to the caller, for example
  // through gsbStartPage.
  printer.NewPage();
  gColumnWidth = columnWidth;
}

void gsbPrintImage(const platform::ImageControl& image, float width, float height, float top, float left) {
  try {
    if (!image.HasPicture()) return;
    const QImage& picture = image.Picture();
    // width and height are inches, turned into twips at 1440 to the inch: 6.5 becomes 9360. They
    // bound the picture, and the fitted size is what gets painted.
    const QSizeF size = platform::ImageControl::FitTopLeft(picture.width(), picture.height(),
                                                           width * 1440.0f, height * 1440.0f);
    platform::Surface& s = PagePrinter().surface();
    s.PrintText(QStringLiteral(" \r\n"));
    s.PaintPicture(picture, left, top, size.width(), size.height());
  } catch (...) {
    // A picture that cannot be printed is left out of the page; nothing is reported.
  }
}

}  // namespace ReportPages
