#pragma once
// The printed comparison report ("IES COMPARE REPORT") on reportkit's page printer, in twips: the
// value table on landscape pages (a row per item code of the current template, the label and each
// file's value, texts wrapped within their columns), one portrait page of candela plots per
// included-plot entry ("V:" planes, "H:" cones), and the frame both carry (header block, the
// suite's page footer with the page number of ReportPages::gPageNumber).
//
// The value table breaks its page inside an item as well: a continuation row that would start
// below the page's last row position goes on the next page, under its banner, header and file
// names, so that no text runs into the footer and no wrapped text is dropped.
#include <array>
#include <string>
#include <vector>

namespace platform {
class ImageControl;
class PictureBox;
class Printer;
}  // namespace platform

namespace ComparePrint {

inline constexpr const char* ReportTitle = "IES COMPARE REPORT";
// Value table columns and rows, twips.
inline constexpr int LabelWidth = 4608;
inline constexpr int ValueWidth = 2800;
inline constexpr int RowPitch = 250;
// Plot pages: the plot box and the first caption line, twips.
inline constexpr int PlotLeft = 720, PlotTop = 2160, PlotSide = 8640;
inline constexpr int CaptionTop = 10944;

// The header block at the current line: the title and "REPORT FORMAT: " with the current
// template's name in upper case, both bold, then an empty line.
void gsbPrintCmpHeader();
// The suite's page footer (rule, "Page <n>" at W - 1440), the page number raised by one, and the
// next page begun.
void gsbPrintCmpFooter();
// text at column 0 (the left margin) or at value column 1 to 3, on the current line, without a
// line end; bold and underline on when -1.
void msbPrintCmpText(const std::string& text, int column, int bold, int underline);
// The printed width of a text in the printer's current font, rounded to whole twips.
int gfnTextWidth(const std::string& text);
// Splits text so that first fits limit (twips): at the last blank (dropped), "," or ")" (kept at
// the start of the rest), else by cutting 5, 10, ... characters off the end. False, with the
// whole text in first, when it fits already. A break that would leave first empty cuts instead,
// so every split moves on.
bool gfnSplitText2(const std::string& text, std::string& first, std::string& rest, int limit);
// The largest of three; 0 when the largest occurs twice.
int gfnMaxInt(int a, int b, int c);

// Every value-table page of one copy; banner non-null prints its picture at the head of each page.
// An error ends the table without a message, except a fault of the printer itself, which is
// passed on so that the copy is abandoned.
void msbPrintCmpTable(const platform::ImageControl* banner);
// The pages the value table of these items takes on the page printer's paper, with or without
// the banner's room on each page: the table laid out as it prints, on a printer that records.
int gfnCmpTablePages(const std::vector<int>& items, bool banner);

// What the plot pages read of the comparison window.
struct PlotPagesInput {
  std::vector<std::string> entries;     // the included plots, in list order
  std::array<std::string, 3> captions;  // the files' short names as the 3-D tab's boxes show them
  platform::PictureBox* scaleBox = nullptr;  // the 2-D tab's picture: cleared, its scale the plot's window
};
// The six angle texts of an entry (planes 1 to 3, cones 1 to 3; "-1" for none); false for an
// entry holding neither "V" nor "H".
bool gfnParsePlotEntry(const std::string& entry, std::array<std::string, 3>& planes, std::array<std::string, 3>& cones);
// One portrait page per usable entry; errors end the pages as the table's do.
void gsbPrintCmpPolar(const PlotPagesInput& input);
// One entry's plot (a grid call, then a curve call per file and kind) and its captions.
void gsbPrint2D(platform::Printer& printer, const std::array<std::string, 3>& planes,
                const std::array<std::string, 3>& cones, const PlotPagesInput& input);

}  // namespace ComparePrint
