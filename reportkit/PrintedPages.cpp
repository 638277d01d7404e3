#include "reportkit/PrintedPages.h"

#include <algorithm>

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
int gPageNumber = 1;
int gColumnCount = 0;
std::vector<std::string> gFooterLines;

namespace {
platform::Printer* gPrinter = nullptr;

void setFontSize(platform::Surface& s, float points) { s.Font.setPointSizeF(points); }
}  // namespace

platform::Printer& PagePrinter() { return gPrinter ? *gPrinter : platform::Printer::Current(); }

platform::Surface& PageSurface() { return PagePrinter().surface(); }

double PageHeight() { return PagePrinter().ScaleHeight(); }

bool gfnChoosePdfFile(QWidget* parent, const std::string& path) {
  QString name = QFile::decodeName(path.c_str());
  name = name.mid(std::max(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1);
  if (const int dot = name.lastIndexOf('.'); dot > 0) name.truncate(dot);
  QString title = platform::ToQString(rt::AppTitle());
  if (!name.isEmpty()) title += QStringLiteral(" - ") + name;
  return PagePrinter().AskForPdfFile(parent, title);
}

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
  if (PageSurface().CurrentY <= PageHeight() - room) return;
  gsbPrintPageFooter();
  gsbStartPage(columnWidth);
}
void SetPagePrinter(platform::Printer* printer) { gPrinter = printer; }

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
  gsbSetPageLayout();
  gTopMargin = 0;
  if (plotSize == 0) gLeftMargin = 720;
  else if (plotSize == 1 || plotSize == 2) gLeftMargin = 0;
  gFooterLines = {std::string("Veldra Vantage Edition - ") + platform::VersionInfo::LegalCopyright,
                  "Calculations based on published IES Methods and recommendations.",
                  "Results derived from content of manufacturers photometric file."};
}

void gsbPrintAtColumn(const std::string& text, int column, int bold, int underline) {
  platform::Surface& s = PagePrinter().surface();
  s.Font.setBold(bold == -1);
  s.Font.setUnderline(underline == -1);
  if (column <= 0) {
    s.CurrentX = gLeftMargin;
    gColumnCount = 0;
  } else {
    // The position is a 16-bit value, as the page code has always computed it.
    const long x = (long(gColumnCount) + column) * gColumnWidth + gLeftMargin;
    if (x > 32767 || x < -32768) rt::raise(rt::errOverflow);
    s.CurrentX = double(x);
    gColumnCount += column;
  }
  s.PrintText(platform::ToQString(text));
}

void gsbPrintReportTitle() {
  gsbPrintAtColumn(gReportTitle + "\r\n", 0, -1, 0);
  std::string name = ReportSupport::WorkingRecords(1).Filename, folder, extension;
  ReportSupport::gsbSplitPath(name, folder, extension);
  gsbPrintAtColumn("PHOTOMETRIC FILENAME : " + rt::UCase(name + extension), 0, -1, 0);
  gsbPrintAtColumn("\r\n\r\n", 0, 0, 0);
}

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
    gsbPrintAtColumn(lines(i) + "\r\n", 0, 0, 0);
  }
}

void gsbPrintPageFooter() {
  platform::Printer& printer = PagePrinter();
  platform::Surface& s = printer.surface();
  const int columnWidth = gColumnWidth;
  const double rule = printer.ScaleHeight() - gFooterHeight;
  s.Line(gLeftMargin, rule, printer.ScaleWidth() - gLeftMargin, rule);
  setFontSize(s, gFooterFontSize);
  s.CurrentY = printer.ScaleHeight() - (gFooterHeight - 40);
  for (const std::string& line : gFooterLines) gsbPrintAtColumn(line + "\r\n", 0, 0, 0);
  gColumnWidth = gColumnFull;
  setFontSize(s, gBodyFontSize);
  s.CurrentY = printer.ScaleHeight() - (gFooterHeight - 40);
  // The page number stands one full column from the margin whatever the page's last line did, so
  // that it is never pushed off the paper (or into an overflow) by the columns of that line.
  gColumnCount = 0;
  if (gPageNumber > 0) {
    gsbPrintAtColumn("Page" + rt::Str(gPageNumber) + "\r\n", 1, -1, 0);
    ++gPageNumber;
  }
  printer.NewPage();
  gColumnWidth = columnWidth;
}

void gsbPrintImage(const platform::ImageControl& image, float width, float height, float top, float left) {
  try {
    if (!image.HasPicture()) return;
    const QImage& picture = image.Picture();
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
