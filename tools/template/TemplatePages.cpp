/*
 * Prints the template report's two pages on the shared report printer and writes the symbol
 * picker's captions. cmdOk_Click reads the window's texts once and hands gsbPrintCopies two
 * callbacks, the template page and the luminaire page with its tick box. Both pages work on the
 * same surface and the same gColumnWidth, so each sets its font and column width before printing,
 * and each ends with the footer. The luminaire table comes from LuminaireList, the file name from
 * WorkingRecords.
 */
#include "tools/template/TemplatePages.h"

#include <QCheckBox>
#include <QPlainTextEdit>

#include "exchange/ToolFrame.h"
#include "platform/ImageControl.h"
#include "platform/Printer.h"
#include "platform/QtText.h"
#include "platform/RichText.h"
#include "platform/Surface.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Text.h"
#include "tools/template/TemplateArrangements.h"
#include "tools/template/TemplateDrawing.h"
#include "tools/template/TemplateSettings.h"
#include "tools/template/TemplateSymbols.h"
#include "tools/template/frmTemplate.h"

namespace TemplateMod {

namespace {

constexpr const char* kCrLf = "\r\n";

// A single empty line is dropped at the end, so blank lines within the text stay: "A", "", ""
// becomes "A", "". An empty result makes the callers' loops print nothing.
rt::Array1<std::string> linesOf(std::string text) {
  rt::Array1<std::string> lines;
  ReportSupport::gsbSplitLines(text, lines);
  // The empty last line after a closing CR LF is no line of the text.
  if (lines.Count() > 0 && lines(lines.Count()).empty()) lines.ReDimPreserve(lines.Count() - 1);
  return lines;
}

// Sets weight and underline along with family and size, so that nothing left on the shared surface
// by earlier printing carries over.
void setFont(platform::Surface& s, float size, bool bold = false) {
  s.Font.setFamily(QStringLiteral("Arial"));
  s.Font.setPointSizeF(size);
  s.Font.setBold(bold);
  s.Font.setUnderline(false);
}

}  // namespace

void gsbPrintTemplatePage(const platform::ImageControl* banner, platform::PictureBox& picIsoCD,
                          const std::string& description, const std::string& specification) {
  using namespace ReportPages;
  platform::Printer& printer = PagePrinter();
  platform::Surface& s = printer.surface();
  setFont(s, gBodyFontSize);
  s.CurrentY = gTopMargin;
  gColumnWidth = gColumnStandard;
  if (TemplateSettings.InclBanner && banner) {
    gsbPrintImage(*banner, 6.5f, 1.25f, float(gTopMargin + 120), float(gLeftMargin));
    s.CurrentY = 2880;
  }
  s.Print(QStringLiteral(" "));
  const int S = gfnPrintedSize(TemplateSettings.InputUnits, TemplateSettings.PlotSize);
  std::string error;
  gsbDrawTemplate(&s, picIsoCD, 1, gLeftMargin, gTopMargin + 2160, S, S, "", error);
  // The drawing worked on this same surface, so the body font is set again before the texts.
  setFont(s, gBodyFontSize);
  // The template's box starts 2160 below the top margin and is S high, so this is its lower edge;
  // the position left by the banner no longer matters.
  s.CurrentY = gTopMargin + S + 2160;
  const rt::Array1<std::string> desc = linesOf(description);
  for (int i = 1; i <= desc.Count() && i <= 8; ++i) {
    s.CurrentX = gLeftMargin;
    s.Print(platform::NamesToQString(desc(i)));  // the description names the file
  }
  setFont(s, gBodyFontSize);
  // Back to the same height, so that the layout data stands beside the description and not below
  // it.
  s.CurrentY = gTopMargin + S + 2160;
  const rt::Array1<std::string> spec = linesOf(specification);
  for (int i = 1; i <= spec.Count(); ++i) {
    const QString line = platform::ToQString(spec(i));
    // The line ends at the template's right edge, gLeftMargin + S, whatever its length; the width
    // is measured in the font set above.
    s.CurrentX = gLeftMargin + S - s.TextWidth(line);
    s.Print(line);
  }
  gsbPrintPageFooter();
}

void gsbPrintEchoPage(const platform::ImageControl* picture, const std::string& description,
                      const std::string& specification) {
  using namespace ReportPages;
  platform::Printer& printer = PagePrinter();
  platform::Surface& s = printer.surface();
  setFont(s, gBodyFontSize);
  // 1440 twips to the inch, so 1080 twips a column, for a table of nine columns: the number and
  // eight values.
  gColumnWidth = int(1440 * 0.75);
  gsbPrintAtColumn("", 0, 0, 0);
  s.CurrentY = gTopMargin + 720;
  // With no working record the path starts empty, so that record 1 is not asked for.
  std::string name = ReportSupport::WorkingRecords.Count() > 0 ? ReportSupport::WorkingRecords(1).Filename : "", folder,
              extension;
  ReportSupport::gsbSplitPath(name, folder, extension);
  gsbPrintFittedText("PHOTOMETRIC FILENAME : " + rt::UCaseName(name + extension), -1);
  gsbPrintAtColumn(std::string(kCrLf) + kCrLf, 0, 0, 0);
  gsbPrintAtColumn(std::string("DESCRIPTIVE INFORMATION (From Photometric File)") + kCrLf + kCrLf, 0, -1, 0);
  const rt::Array1<std::string> desc = linesOf(description);
  for (int i = 1; i <= desc.Count() && i <= 8; ++i) gsbPrintAtColumn(desc(i) + kCrLf, 0, 0, 0);
  gsbPrintAtColumn(std::string(kCrLf) + kCrLf, 0, 0, 0);
  gsbPrintAtColumn(std::string("TEMPLATE SPECIFICATION") + kCrLf + kCrLf, 0, -1, 0);
  const rt::Array1<std::string> spec = linesOf(specification);
  for (int i = 1; i <= spec.Count(); ++i) gsbPrintAtColumn(spec(i) + kCrLf, 0, 0, 0);
  gsbPrintAtColumn(std::string(kCrLf) + kCrLf, 0, 0, 0);
  gsbPrintAtColumn(std::string("LUMINAIRE LAYOUT INFORMATION") + kCrLf + kCrLf, 0, -1, 0);
  gsbPrintAtColumn("#", 0, -1, -1);
  for (const char* head : {"X", "Y", "Z", "Orient", "Tilt", "Roll", "Spin"}) gsbPrintAtColumn(head, 1, -1, -1);
  gsbPrintAtColumn(std::string("Tilt Correction") + kCrLf, 1, -1, -1);
  for (int i = 1; i <= LuminaireList.Count(); ++i) {
    const LuminaireLocation& l = LuminaireList(i);
    gsbPrintAtColumn(std::to_string(i), 0, 0, 0);
    // The order must match the headings printed above, with TiltFactor last under "Tilt
    // Correction"; the eighth value (k = 7) carries the CR LF that ends the row.
    const double values[8] = {l.X, l.Y, l.Z, l.Orient, l.Tilt, l.Roll, l.Spin, l.TiltFactor};
    for (int k = 0; k < 8; ++k)
      gsbPrintAtColumn(ReportSupport::gfnFormatDecimals(values[k], 2) + (k == 7 ? kCrLf : ""), 1, 0, 0);
  }
  // 2880 twips are the picture's two inches, so its right edge lies one left margin inside the
  // printer's width.
  if (picture && picture->HasPicture())
    gsbPrintImage(*picture, 2, 2, float(gTopMargin + 720), float(printer.ScaleWidth() - 2880 - gLeftMargin));
  gsbPrintPageFooter();
}

void gsbPrintWrappedText(platform::Surface& target, double x, double y, double width, const std::string& text) {
  target.CurrentX = x;
  target.CurrentY = y;
  std::string all = " " + rt::UCaseName(ToolFrame::gfnBaseFileName(CurSymbolName));
  if (!text.empty()) all += " " + text;
  // A text exactly as wide as the box still counts as fitting.
  if (!(target.TextWidth(platform::NamesToQString(all)) > width)) {
    target.Print(platform::NamesToQString(all));
    return;
  }
  // Characters are dropped from the end until the rest ends in a blank and fits: " ABC 10 ft"
  // becomes " ABC 10 " and then " ft". The blank is tested first, so the width is measured at word
  // breaks alone. As the text opens with a blank, one long name can go whole to the second line.
  std::string cut = all;
  while (!cut.empty()) {
    cut.pop_back();
    if (!cut.empty() && cut.back() == ' ' && !(target.TextWidth(platform::NamesToQString(cut)) > width)) break;
  }
  // Not even the leading blank fits, so the text is printed unbroken.
  if (cut.empty()) {
    target.Print(platform::NamesToQString(all));
    return;
  }
  target.Print(platform::NamesToQString(cut));
  // CurrentY is not set here: the second line relies on Print having moved it down.
  target.CurrentX = x;
  target.Print(platform::NamesToQString(" " + all.substr(cut.size())));
}

}  // namespace TemplateMod

// ---- the Print Details dialog ------------------------------------------------------------------

frmTemplatePrintDetails::frmTemplatePrintDetails(frmTemplate* form)
    : frmPrintDetails(Layout{1905, 1785, 615, 1335, 1, 99}, form), form_(form) {
  setObjectName(QStringLiteral("frmTemplatePrintDetails"));
  chkInclEchoPage = AddSection("chkInclEchoPage", "Include Luminaire Layout Information", 270, 2655, 255);
  FinishLayout();
  // The tick shows the setting; the dialog never writes it back.
  chkInclEchoPage->setChecked(TemplateMod::TemplateSettings.InclEchoPage);
}

void frmTemplatePrintDetails::SetPageLayout() {
  ReportPages::gsbSetTemplatePageLayout(TemplateMod::TemplateSettings.PlotSize);
}

// Returns 1 when the luminaire page is printed too and 0 for the template page alone.
int frmTemplatePrintDetails::FirstPageNumber() const { return chkInclEchoPage->isChecked() ? 1 : 0; }

void frmTemplatePrintDetails::cmdOk_Click() {
  frmTemplate* f = form_;
  // Qt's plain text ends its lines with a bare line feed, while the page routines take CR LF.
  const std::string description =
      rt::Replace(platform::FromQString(f->txtDesc->toPlainText()), "\n", "\r\n");
  const std::string specification = platform::FromQString(f->rtbChars->Text());
  // The callbacks hold copies of both texts, so every copy prints what the window showed at Ok.
  // The template page has no tick box, hence the nullptr.
  gsbPrintCopies({
      {nullptr, [f, description, specification] { TemplateMod::gsbPrintTemplatePage(f->LEAD2, *f->picIsoCD, description, specification); }, 50},
      {chkInclEchoPage, [f, description, specification] { TemplateMod::gsbPrintEchoPage(f->LEAD1, description, specification); }, 100},
  });
}
