#include "tools/compare/ComparePrintPages.h"

#include <algorithm>

#include "platform/ImageControl.h"
#include "platform/Printer.h"
#include "platform/RecordingTarget.h"
#include "platform/QtText.h"
#include "platform/Surface.h"
#include "reportkit/PrintedPages.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/compare/Compare.h"

namespace ComparePrint {

using namespace Compare;

namespace {

// The error a printer raises when it cannot start a document: the copy fails, not only a section.
constexpr int kPrinterFault = 482;

platform::Surface& page() { return ReportPages::PagePrinter().surface(); }

// The piece of text printed in a column of limit twips; what is left stays in text. A text whose
// split would print nothing (no character fits) goes out whole, so that every row moves on.
std::string takePiece(std::string& text, int limit) {
  std::string first, rest;
  if (!gfnSplitText2(text, first, rest, limit) || first.empty()) {
    first.swap(text);
    text.clear();
    return first;
  }
  text = rest;
  return first;
}

// The 1-based position of the last c among the first `last` characters of text (0: none).
int lastAtOrBefore(const std::string& text, char c, long long last) {
  for (long long i = std::min<long long>(last, static_cast<long long>(text.size())); i >= 1; --i)
    if (text[std::size_t(i - 1)] == c) return int(i);
  return 0;
}

const PhotometricRecord* record(int slot) {
  return slot >= 1 && slot <= CompareRecords.Count() ? &CompareRecords(slot) : nullptr;
}

}  // namespace

void msbPrintCmpText(const std::string& text, int column, int bold, int underline) {
  platform::Surface& s = page();
  s.Font.setBold(bold == -1);
  s.Font.setUnderline(underline == -1);
  s.CurrentX = column <= 0 ? 720 : 720 + 4896 + (column - 1) * 3000;
  s.PrintText(platform::NamesToQString(text));  // the file names print as written
}

int gfnTextWidth(const std::string& text) {
  return int(rt::Round(page().TextWidth(platform::NamesToQString(text))));
}

int gfnMaxInt(int a, int b, int c) {
  const int top = std::max({a, b, c});
  return (a == top) + (b == top) + (c == top) > 1 ? 0 : top;
}

bool gfnSplitText2(const std::string& text, std::string& first, std::string& rest, int limit) {
  first = text;
  rest.clear();
  if (gfnTextWidth(text) <= limit) return false;
  const long long length = static_cast<long long>(text.size());
  // The longest first part that fits (a longer text is never narrower): breaks and cuts that
  // leave more would be tried and fail, so the search starts below them.
  long long fitting = 0;
  for (long long lo = 0, hi = length - 1; lo < hi;) {
    const long long mid = (lo + hi + 1) / 2;
    if (gfnTextWidth(text.substr(0, std::size_t(mid))) <= limit) lo = fitting = mid;
    else hi = mid - 1;
  }
  long long d = std::min(length, fitting + 2);
  long long cut = std::max<long long>(0, (length - fitting + 4) / 5 * 5 - 5);
  do {
    const int at = gfnMaxInt(lastAtOrBefore(text, ' ', d - 1), lastAtOrBefore(text, ',', d - 1),
                             lastAtOrBefore(text, ')', d - 1));
    // A break before the first character would leave nothing in the first part and the whole
    // text in the rest, again and again: such a text is cut from its end instead.
    if (at > 1) {
      d = at;
      first = text.substr(0, std::size_t(d - 1));
      rest = rt::Trim(text.substr(std::size_t(d - 1)));
    } else {
      cut += 5;
      // A name's character is never cut in two.
      const long long keep =
          static_cast<long long>(rt::Utf8CharStart(text, std::size_t(std::max<long long>(0, length - cut))));
      first = text.substr(0, std::size_t(keep));
      rest = rt::Trim(text.substr(std::size_t(keep)));
    }
  } while (!first.empty() && gfnTextWidth(first) > limit);
  return true;
}

void gsbPrintCmpHeader() {
  const std::string name = ReportTemplates.at(std::size_t(CurrentReportIndex)).Name;
  ReportPages::gsbPrintAtColumn(std::string(ReportTitle) + "\r\n", 0, -1, 0);
  ReportPages::gsbPrintAtColumn("REPORT FORMAT: " + rt::UCase(name), 0, -1, 0);
  ReportPages::gsbPrintAtColumn("\r\n\r\n", 0, 0, 0);
}

void gsbPrintCmpFooter() {
  platform::Printer& printer = ReportPages::PagePrinter();
  const int kept = ReportPages::gColumnFull;
  // The page number stands one inch inside the right margin on landscape and portrait pages, in
  // regular type.
  ReportPages::gColumnFull = int(rt::Round(printer.ScaleWidth())) - 1440 - ReportPages::gLeftMargin;
  try {
    ReportPages::gsbPrintPageFooter(0);
  } catch (...) {
    ReportPages::gColumnFull = kept;
    throw;
  }
  ReportPages::gColumnFull = kept;
}

namespace {

// The value table of items: banner leaves the banner's room at the head of each page, where
// picture (when given) is printed.
void printTable(const std::vector<int>& items, bool banner, const platform::ImageControl* picture) {
  platform::Printer& printer = ReportPages::PagePrinter();
  platform::Surface& s = printer.surface();
  try {
    s.Font.setPointSizeF(10);
    if (items.empty()) return;
    const int files = std::clamp(CompareFileCount, 0, 3);
    std::array<std::string, 3> names;
    for (int f = 1; f <= files; ++f) names[std::size_t(f - 1)] = gfnFileName(CompareRecords(f).Filename);

    double y = 0;
    // Banner, header block, the file-name rows and the rule under them.
    auto startPage = [&] {
      s.CurrentX = 720;
      y = 720;
      if (banner) {
        if (picture) ReportPages::gsbPrintImage(*picture, 6.5f, 1.25f, 720, 720);
        y = 2880;
      }
      s.CurrentY = y;
      gsbPrintCmpHeader();
      y = s.CurrentY;
      std::array<std::string, 3> left = names;
      bool more = false;
      do {
        more = false;
        s.CurrentY = y;
        msbPrintCmpText("", 0, 0, 0);
        for (int f = 1; f <= files; ++f) {
          std::string& name = left[std::size_t(f - 1)];
          const std::string piece = takePiece(name, ValueWidth);
          more = more || !name.empty();
          s.ForeColor = FileColors[std::size_t(f - 1)];
          msbPrintCmpText(piece, f, -1, 0);
        }
        s.ForeColor = 0;
        y += RowPitch;
      } while (more);
      s.Line(720, y + 120, printer.ScaleWidth() - 720, y + 120, 0);
      y += 220;
    };

    const double bottom = printer.ScaleHeight() - 1440;
    std::size_t next = 0;
    while (next < items.size()) {
      startPage();
      while (y < bottom && next < items.size()) {
        const int code = items[next++];
        std::array<std::string, 4> rest;
        s.CurrentY = y;
        rest[0] = gfnGetData(code, 1, 1);
        const std::string label = takePiece(rest[0], LabelWidth);
        msbPrintCmpText(label, 0, 0, 0);
        for (int f = 1; f <= files; ++f) {
          CurrentFileIndex = f;
          rest[std::size_t(f)] = gfnGetData(code, f, 0);
          s.CurrentY = y;
          msbPrintCmpText(takePiece(rest[std::size_t(f)], ValueWidth), f, 0, 0);
        }
        y += RowPitch;
        // Continuation rows until every column's text is out; a row that would start below the
        // last row position goes on a new page, so that none reaches the footer. The item goes on
        // there under its label, so that its values are never read against no item.
        while (std::any_of(rest.begin(), rest.end(), [](const std::string& t) { return !t.empty(); })) {
          if (y >= bottom) {
            gsbPrintCmpFooter();
            startPage();
            if (rest[0].empty()) {
              s.CurrentY = y;
              msbPrintCmpText(label, 0, 0, 0);
            }
          }
          for (int c = 0; c <= 3; ++c) {
            if (rest[std::size_t(c)].empty()) continue;
            s.CurrentY = y;
            msbPrintCmpText(takePiece(rest[std::size_t(c)], c == 0 ? LabelWidth : ValueWidth), c, 0, 0);
          }
          y += RowPitch;
        }
      }
      gsbPrintCmpFooter();
    }
  } catch (const rt::RuntimeError& e) {
    s.ForeColor = 0;
    if (e.number() == kPrinterFault) throw;
  } catch (...) {
    // Any other error ends the table without a message; the run goes on with the plot pages.
    s.ForeColor = 0;
  }
}

}  // namespace

void msbPrintCmpTable(const platform::ImageControl* banner) {
  // A template outside the list prints nothing, as every other error of the table.
  if (CurrentReportIndex < 0 || std::size_t(CurrentReportIndex) >= ReportTemplates.size()) return;
  printTable(ReportTemplates[std::size_t(CurrentReportIndex)].Items, banner != nullptr, banner);
}

int gfnCmpTablePages(const std::vector<int>& items, bool banner) {
  platform::Printer& paper = ReportPages::PagePrinter();
  platform::Printer counting;
  platform::RecordingTarget pages(QSize(1, 1));
  counting.qprinter().setPageSize(paper.qprinter().pageLayout().pageSize());
  counting.RecordInto(&pages);
  counting.SetOrientation(QPageLayout::Landscape);
  const int number = ReportPages::gPageNumber;
  ReportPages::SetPagePrinter(&counting);
  ReportPages::gsbSetPageLayout();
  try {
    printTable(items, banner, nullptr);
  } catch (...) {
    // A printer fault: the pages laid out so far.
  }
  ReportPages::SetPagePrinter(&paper == &platform::Printer::Current() ? nullptr : &paper);
  ReportPages::gPageNumber = number;
  counting.KillDoc();
  if (pages.calls.empty()) return 0;
  return 1 + int(std::count_if(pages.calls.begin(), pages.calls.end(), [](const platform::RecordingTarget::Call& c) {
           return c.kind == platform::RecordingTarget::Call::Page;
         }));
}

bool gfnParsePlotEntry(const std::string& entry, std::array<std::string, 3>& planes, std::array<std::string, 3>& cones) {
  planes.fill("-1");
  cones.fill("-1");
  const bool hasH = entry.find('H') != std::string::npos;
  const bool hasV = entry.find('V') != std::string::npos;
  if (!hasH && !hasV) return false;
  auto part = [](const std::string& piece, std::array<std::string, 3>& out) {
    const std::vector<std::string> bits = rt::Split(piece, ",");
    if (bits.empty()) {
      out[0].clear();
      return;
    }
    const auto colon = bits[0].find(':');
    out[0] = colon == std::string::npos ? bits[0] : bits[0].substr(colon + 1);
    out[1] = bits.size() >= 2 ? bits[1] : "-1";
    out[2] = bits.size() == 3 ? bits[2] : "-1";
  };
  if (hasH && hasV) {
    const std::vector<std::string> pieces = rt::Split(entry, " ");
    part(pieces.empty() ? std::string() : pieces[0], planes);
    part(pieces.size() > 1 ? pieces[1] : std::string(), cones);
  } else {
    part(entry, hasH ? cones : planes);
  }
  return true;
}

void gsbPrint2D(platform::Printer& printer, const std::array<std::string, 3>& planes,
                const std::array<std::string, 3>& cones, const PlotPagesInput& input) {
  platform::Surface& s = printer.surface();
  const double scale = CompareRecords.Count() >= 1 ? CompareRecords(gfnScaleRecord()).MaxCandela : 0;
  const int kept = CurrentFileIndex;
  if (input.scaleBox) input.scaleBox->surface().Cls();

  auto call = [&](int file) {
    PlotCandelaArgs a;
    a.Target = &printer;
    a.ScaleObject = input.scaleBox;
    a.TargetKind = 1;
    a.Left = PlotLeft;
    a.Top = PlotTop;
    a.Width = a.Height = PlotSide;
    a.ScaleCandela = scale;
    if (const PhotometricRecord* r = record(file)) {
      a.MaxHorAngle = r->MaxCandelaHorAngle;
      a.MaxVertAngle = r->MaxCandelaVertAngle;
    }
    a.FileIndex = file;
    return a;
  };
  PlotCandelaArgs grid = call(CurrentFileIndex);
  grid.RingLabels = true;
  if (gPlotCandela) gPlotCandela(grid);
  PlotLineWidth = 1;

  const int files = std::clamp(CompareFileCount, 0, 3);
  auto curves = [&](bool isPlane, const std::array<std::string, 3>& texts) {
    if (texts[0] == "-1") return;
    for (int f = 1; f <= files; ++f) {
      std::string t = texts[std::size_t(f - 1)];
      if (t.find("MAX") != std::string::npos) t = t.substr(0, t.size() >= 4 ? t.size() - 4 : 0);
      if (!rt::IsNumeric(t) || t == "-1") continue;
      const float angle = static_cast<float>(rt::CDbl(t));
      CurrentFileIndex = f;
      const long color = FileColors[std::size_t(f - 1)];
      s.ForeColor = color;
      PlotCandelaArgs a = call(f);
      a.NumberCurves = true;
      if (isPlane) {
        a.Planes[std::size_t(f - 1)] = true;
        a.PlaneAngles[std::size_t(f - 1)] = angle;
        a.PlaneColors[std::size_t(f - 1)] = color;
        a.PrinterLineStyle = f == 2 ? 3 : 1;
      } else {
        a.Cones[std::size_t(f - 1)] = true;
        a.ConeAngles[std::size_t(f - 1)] = angle;
        a.ConeColors[std::size_t(f - 1)] = color;
      }
      if (gPlotCandela) gPlotCandela(a);
      if (f == 1 && (isPlane || s.CurrentY < 10900)) s.CurrentY = CaptionTop;
      const PhotometricRecord* r = record(f);
      std::string caption = "# " + std::to_string(isPlane ? f : f + 3) + " " + input.captions[std::size_t(f - 1)];
      if (isPlane) {
        float opposite = angle + 180;
        if (opposite >= 360) opposite -= 360;
        caption += " - Vertical Plane Through Horizontal Angles (" + rt::CStr(angle) + " -" + rt::Str(opposite) + ")";
        if (r && angle == r->MaxCandelaHorAngle) caption += " Max. Candela";
      } else {
        caption += " - Horizontal Cone Through Vertical Angle (" + rt::CStr(angle) + ")";
        if (r && angle == r->MaxCandelaVertAngle) caption += " Max. Candela";
      }
      ReportPages::gsbPrintAtColumn(caption + "\r\n", 0, 0, 0);
    }
  };
  curves(true, planes);
  curves(false, cones);
  s.ForeColor = 0;
  CurrentFileIndex = kept;
}

void gsbPrintCmpPolar(const PlotPagesInput& input) {
  platform::Printer& printer = ReportPages::PagePrinter();
  platform::Surface& s = printer.surface();
  const int kept = CurrentFileIndex;
  try {
    for (const std::string& entry : input.entries) {
      std::array<std::string, 3> planes, cones;
      if (!gfnParsePlotEntry(entry, planes, cones)) continue;
      s.Font.setPointSizeF(10);
      s.CurrentY = 720;
      gsbPrintCmpHeader();
      ReportPages::gsbPrintAtColumn("CANDELA DISPLAY", 0, -1, 0);
      ReportPages::gsbPrintAtColumn("\r\n", 0, 0, 0);
      gsbPrint2D(printer, planes, cones, input);
      gsbPrintCmpFooter();
    }
  } catch (const rt::RuntimeError& e) {
    s.ForeColor = 0;
    CurrentFileIndex = kept;
    if (e.number() == kPrinterFault) throw;
  } catch (...) {
    // Any other error ends the plot pages without a message.
    s.ForeColor = 0;
    CurrentFileIndex = kept;
  }
}

}  // namespace ComparePrint
