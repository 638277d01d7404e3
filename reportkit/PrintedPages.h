#pragma once
// The routines every printed report page is laid out with, on the current printer in twips: the
// page layout values, text at a relative tab column, the report title block, the page footer
// (which ends the page) and a picture fitted into a box. The roadway, interior and floodlight
// tools use all five (each with its own title, gReportTitle); the comparison tool the column,
// layout and picture routines; the layout template tool the column, footer and picture routines
// with a layout of its own (gsbSetTemplatePageLayout: margins by template size, the footer's notice
// lines, page numbers only when gPageNumber is above 0).
//
// Calling order: the print dialog calls gsbSetPageLayout once and sets gPageNumber to 1 at the
// start of each copy (each copy is a document of its own); a page sets its font size, CurrentY
// and gColumnWidth, prints the title block, its body, and ends with gsbPrintPageFooter.
#include <functional>
#include <string>
#include <vector>

#include "runtime/Array.h"

struct PhotometricRecord;
class QWidget;

namespace platform {
class ImageControl;
class Printer;
class Surface;
}  // namespace platform

namespace ReportPages {

// The report titles of the tools that share these routines.
inline constexpr const char* RoadTitle = "IES ROAD REPORT";
inline constexpr const char* InteriorTitle = "IES RAZIDA VUZIVA";
inline constexpr const char* FloodTitle = "IES FLOOD REPORT";
// The title gsbPrintReportTitle prints; a tool sets its own at start.
extern std::string gReportTitle;

// Page layout values, twips unless marked; gsbSetPageLayout sets all but the last three.
extern int gColumnNarrow;     // 360
extern int gColumnStandard;   // 1440
extern int gColumnFull;       // 9360: the text width (6.5 inches); the footer's page number column
extern int gTopMargin;        // 720
extern int gLeftMargin;       // 720: column 0; also the footer rule's side margins
extern float gBodyFontSize;   // 10 points
extern int gGraphFontSize;    // 11: text height of the graphs on the printer
extern int gFooterHeight;     // 860: the footer rule this far above the printable area's bottom
extern float gFooterFontSize; // 8 points
extern int gColumnWidth;      // set by each page: the step of gsbPrintAtColumn
extern int gPageNumber;       // printed and advanced by the footer
extern int gColumnCount;      // columns advanced since the last column-0 print
// The footer's notice lines, each at column 0 in the footer's size above the page number; none
// but the layout template tool's.
extern std::vector<std::string> gFooterLines;

// The printer the routines print on: the program's current printer unless a test names another
// (null: the current printer again).
platform::Printer& PagePrinter();
// Before a print run of a report on the photometric file at path: the page printer, when it is
// the PDF printer, asks for its file, offering the program's title, " - " and the file's name
// without its folder and extension ("Streetlux - lum1.pdf"). False when the dialog is cancelled
// (nothing is to be printed); true at once for any other printer.
bool gfnChoosePdfFile(QWidget* parent, const std::string& path);
void SetPagePrinter(platform::Printer* printer);
// That printer's drawing surface and its printable height (twips).
platform::Surface& PageSurface();
double PageHeight();

void gsbSetPageLayout();
// The layout template tool's layout: gsbSetPageLayout's values, then top margin 0, left margin 720
// for template size 0 and 0 for sizes 1 and 2 (another size keeps 720), and the three notice lines
// with the suite's legal notice.
void gsbSetTemplatePageLayout(int plotSize);
// Prints text (Windows-1252 bytes, and the file names it carries as written: platform's
// NamesToQString) at a column of the current line without a line end of its
// own (a CR LF in the text ends a line). bold and underline are on only when -1. column 0 or less
// is the left margin and resets gColumnCount; a larger column is a step to the right from the
// previous text's column. A position past 32767 twips raises error 6 (Overflow).
void gsbPrintAtColumn(const std::string& text, int column, int bold, int underline);
// The same for a photometric file's own text (its keyword lines), by the one rule of those texts
// (platform::HeaderToQString).
void gsbPrintFileTextAtColumn(const std::string& text, int column, int bold, int underline);
// The same for a table's cell that the next print places anew, at another column or after a line
// end: the cell's width is not measured, and CurrentX is left at its start.
void gsbPrintCellAtColumn(const std::string& text, int column, int bold, int underline);
// The title block of a page for ReportSupport::WorkingRecords(1): the title, the file name line
// (gsbPrintFittedText), an empty line.
void gsbPrintReportTitle();
// Prints text at column 0 without a line end, kept whole between the side margins: set smaller
// (down to gLeastFittedFontSize) when it is too wide for one line at the current size, and wrapped
// at a break (after a blank, "_", "-" or ".", else between any two characters) when it is too wide
// even then. The current size stays as it was.
void gsbPrintFittedText(const std::string& text, int bold);
inline constexpr float gLeastFittedFontSize = 6;

// The columns of a printed table of numbers: the step gsbPrintAtColumn takes and the value columns
// one block holds side by side.
struct TableColumns {
  int Width = 0;
  int PerBlock = 0;
};
// The width of the widest of texts in the body font, bold or regular, in twips.
double gfnWidestText(const std::vector<std::string>& texts, bool bold);
// A table of steps of at least least twips and at most most value columns a block, each value
// column steps steps wide: the step grows until the widest text keeps a blank's width from its
// neighbour, and a block then holds as many columns as fit where most columns of least did (at
// least one).
TableColumns gfnTableColumns(int least, int most, double widest, int steps = 1);
// The candela tabulation's columns (936 twips, ten angles a block at least) for r's angles with
// their decimals and the printed text cell(h, v) of each value.
TableColumns gfnCandelaColumns(const PhotometricRecord& r, int horDecimals, int vertDecimals,
                               const std::function<std::string(int h, int v)>& cell);
// A page's start: the body font at the top margin, the column step columnWidth, the title block.
void gsbStartPage(int columnWidth);
// Ends the page with its footer and starts the next (gsbStartPage) when the pen stands lower than
// room twips above the printable height.
void gsbBreakPageFor(double room, int columnWidth);
// A candela block's heading: "Vert." over "Angles" at column 0, "Horizontal Angles" and then the
// horizontal angles first..last of r (with decimals places, bold and underlined) in the columns.
void gsbPrintCandelaBlockHead(const PhotometricRecord& r, int first, int last, int decimals);
// The summary page's head: the banner (6.5 x 1.25 inches at 720, 720) above the title block when
// withBanner, then heading and the description lines (1-based), a line that would run into the
// footer going to a continuation page.
void gsbPrintSummaryHead(const platform::ImageControl& banner, bool withBanner, int columnWidth,
                         const std::string& heading, const rt::Array1<std::string>& lines);
// The footer rule, the notice lines, "Page" with the page number when it is above 0 (it then
// grows by 1), bold unless numberBold is other than -1, and a new page.
void gsbPrintPageFooter(int numberBold = -1);
// The picture of image fitted into a box (width and height in inches, top and left in twips),
// at the box's top-left corner; nothing without a picture. Every error is swallowed.
void gsbPrintImage(const platform::ImageControl& image, float width, float height, float top, float left);

}  // namespace ReportPages
