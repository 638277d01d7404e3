// The printed comparison report on a printer that records what it prints: the text splits, the
// value table with its file names, banner, page breaks and wrapped values (none reaching the
// footer, none lost), the plot pages with a recording plot and their captions; then the print
// dialog's copies, orientations and failures on a PDF printer, read back with pdftotext/pdfinfo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStandardItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSlider>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fstream>
#include <map>
#include <optional>

#include "CompareFixture.h"
#include "PrintedTexts.h"
#include "ReportTestFiles.h"
#include "UserInput.h"
#include "TestApp.h"
#include "platform/ImageControl.h"
#include "platform/MsgBox.h"
#include "platform/Printer.h"
#include "platform/RecordingTarget.h"
#include "platform/SettingsStore.h"
#include "platform/Surface.h"
#include "reportkit/PrintedPages.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"
#include "tools/compare/ComparePrintPages.h"
#include "tools/compare/frmCmp.h"
#include "tools/compare/frmPrint.h"
#include "tools/compare/frmSet.h"
#include "tools/compare/frmSettings.h"

using namespace Compare;
using namespace ComparePrint;

namespace {

// What one call of the plot was given.
struct PlotCall {
  // The target kind the print path asks for; the plot page test expects 1 in the grid call.
  int kind;
  bool ringLabels, numbered;
  double scale;
  // The print path gives each file its own line style as well as its colour: the plot page test
  // expects style 1 for file 1 and 3 for file 2.
  int file, lineStyle;
  std::string planes, cones;  // "f:angle:colour" of each requested curve
};

// Runs the print code against a real Printer whose output goes into a RecordingTarget, with the
// candela plot replaced by a function that only notes its arguments. Tests then read back text,
// positions and pages through printed(), find() and lastPage(), so nothing depends on a device or
// on how the plot draws its curves.
class ComparePrintTest : public CompareTest {
 protected:
  // The order matters: the application must exist before the printer, and CompareTest::SetUp
  // resets the module state, so records, templates and hooks are filled in after it. The page
  // layout is set once the landscape printer is the page printer.
  void SetUp() override {
    testApp();
    CompareTest::SetUp();
    printer_ = std::make_unique<platform::Printer>();
    printer_->RecordInto(&rec_);
    printer_->SetOrientation(QPageLayout::Landscape);
    ReportPages::SetPagePrinter(printer_.get());
    ReportPages::gsbSetPageLayout();
    ReportPages::gPageNumber = 1;
    gPlotCandela = [this](PlotCandelaArgs& a) {
      // An aggregate, so the values must follow PlotCall's field order; a new field has to be
      // added in both places. The two curve strings start empty and are filled by the loop.
      PlotCall c{a.TargetKind, a.RingLabels, a.NumberCurves, a.ScaleCandela, a.FileIndex, a.PrinterLineStyle, {}, {}};
      // The argument arrays count files from 0, the records from 1, hence f + 1. Only requested
      // curves are noted: plane 90 of file 2 in colour 65280 becomes "2:90:65280", and a grid call
      // without curves leaves both strings empty.
      for (int f = 0; f < 3; ++f) {
        if (a.Planes[f]) c.planes += std::to_string(f + 1) + ":" + rt::CStr(a.PlaneAngles[f]) + ":" + std::to_string(a.PlaneColors[f]);
        if (a.Cones[f]) c.cones += std::to_string(f + 1) + ":" + rt::CStr(a.ConeAngles[f]) + ":" + std::to_string(a.ConeColors[f]);
      }
      calls_.push_back(c);
      // The plot prints one blank line at the print position before it draws.
      static_cast<platform::Printer*>(a.Target)->surface().Print(QStringLiteral(" "));
    };
    // Two files are compared although three records get names below, so a table that printed the
    // name of a file beyond the count would show file3.ies.
    compared(2);
    for (int f = 1; f <= 3; ++f) {
      CompareRecords(f).Filename = "C:\\photometry\\file" + std::to_string(f) + ".ies";
      CompareRecords(f).IssueDate = "date " + std::to_string(f);
    }
    // The maxima differ so that the shared plot scale is recognisable: it must be the larger, 300.
    // File 2's angles of 90 and 30 decide which of its captions carry the "Max. Candela" ending.
    CompareRecords(1).MaxCandela = 100;
    CompareRecords(2).MaxCandela = 300;
    CompareRecords(2).MaxCandelaHorAngle = 90;
    CompareRecords(2).MaxCandelaVertAngle = 30;
    ReportTemplates = {{"Mixed Case", {402}}};
    CurrentReportIndex = 0;
  }
  // The plot hook captures this fixture and the page printer points at its member, so both globals
  // are cleared before the fixture goes. KillDoc drops a document that a test left open.
  void TearDown() override {
    gPlotCandela = nullptr;
    printer_->KillDoc();
    ReportPages::SetPagePrinter(nullptr);
    CompareTest::TearDown();
  }
  std::vector<PrintedText> printed() {
    std::vector<PrintedText> out;
    for (PrintedText& p : PrintedTexts(rec_, printer_->surface()))
      if (!p.text.trimmed().isEmpty()) out.push_back(p);
    return out;
  }
  // Compares the whole text, so a value that was wrapped is not found under its full wording. Page
  // 0 means any page; the first match in recorded order is returned.
  std::optional<PrintedText> find(const QString& text, int page = 0) {
    for (const PrintedText& p : printed())
      if (p.text == text && (page == 0 || p.page == page)) return p;
    return std::nullopt;
  }
  // Gives 0 when nothing but blanks was printed.
  int lastPage() {
    int page = 0;
    for (const PrintedText& p : printed()) page = std::max(page, p.page);
    return page;
  }
  // Measured in the font that the surface holds at the moment of the call, which after a print is
  // the one the print code set last.
  double lineHeight() { return printer_->surface().TextHeight(QStringLiteral("A")); }
  std::unique_ptr<platform::Printer> printer_;
  platform::RecordingTarget rec_{QSize(1056, 816)};
  std::vector<PlotCall> calls_;
};

TEST_F(ComparePrintTest, SplitTextBreaksAtBlankCommaOrBracketAndElseCutsFromTheEnd) {
  // The widths depend on the font, so it is set before any limit is measured.
  printer_->surface().Font.setPointSizeF(10);
  struct Case {
    const char* name;
    std::string text;
    std::string fitting;  // the widest text that must fit
    std::string first, rest;
  };
  const std::vector<Case> cases = {
      {"a blank is dropped", "Type V, Medium", "Type V,", "Type V,", "Medium"},
      {"a comma starts the rest", "abc,def", "abc", "abc", ",def"},
      {"a bracket starts the rest", "abc)def", "abc", "abc", ")def"},
      {"no break cuts five", "abcdefghijkl", "abcdefg", "abcdefg", "hijkl"},
      // The only break stands first: cutting moves on where a break there would print nothing.
      {"a leading comma cuts", ",abcdefghijkl", ",abcdefg", ",abcdefg", "hijkl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string first, rest;
    // The limit is taken from the width of the text that should fit instead of a fixed number, so
    // the cases hold with whatever font the machine supplies. The assertion below makes sure the
    // full text is really too wide.
    const int limit = gfnTextWidth(c.fitting);
    ASSERT_LT(limit, gfnTextWidth(c.text));
    EXPECT_TRUE(gfnSplitText2(c.text, first, rest, limit));
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(rest, c.rest);
  }
  // The old content of rest shows that a text which fits clears it. A caller that goes on while
  // rest holds something would otherwise print the earlier remainder.
  std::string first, rest = "old";
  EXPECT_FALSE(gfnSplitText2("short", first, rest, 2800));
  EXPECT_EQ(first, "short");
  EXPECT_EQ(rest, "");
}

// Only a tie for the largest value gives 0: 3, 3, 1 and 1, 5, 5 do, whereas in 0, 0, 4 the equal
// pair lies below the largest and the result is 4.
TEST_F(ComparePrintTest, MaxIntIsZeroWhenTheLargestOccursTwice) {
  struct Case {
    int a, b, c, max;
  };
  for (const Case& c : std::vector<Case>{{1, 2, 3, 3}, {3, 2, 1, 3}, {3, 3, 1, 0}, {1, 5, 5, 0}, {0, 0, 0, 0}, {0, 0, 4, 4}})
    EXPECT_EQ(gfnMaxInt(c.a, c.b, c.c), c.max) << c.a << "," << c.b << "," << c.c;
}

TEST_F(ComparePrintTest, OneItemTableHasHeaderNamesRuleRowAndFooter) {
  // No banner, so the header starts at 720; with one, it starts at 2880 as the banner test
  // expects.
  msbPrintCmpTable(nullptr);
  const double W = printer_->ScaleWidth(), H = printer_->ScaleHeight();
  ASSERT_GT(W, H) << "landscape";
  EXPECT_EQ(lastPage(), 1);
  const auto title = find(QStringLiteral("IES COMPARE REPORT"));
  ASSERT_TRUE(title);
  EXPECT_NEAR(title->at.y(), 720, 1);
  EXPECT_NEAR(title->at.x(), 720, 1);
  EXPECT_TRUE(find(QStringLiteral("REPORT FORMAT: MIXED CASE")));
  // The names in their columns and colours, the file 3 column empty.
  const auto name1 = find(QStringLiteral("file1.ies")), name2 = find(QStringLiteral("file2.ies"));
  ASSERT_TRUE(name1 && name2);
  EXPECT_NEAR(name1->at.x(), 5616, 1);
  EXPECT_NEAR(name2->at.x(), 8616, 1);
  EXPECT_FALSE(find(QStringLiteral("file3.ies")));
  // PrintedText is used for positions, but the colour is read from the raw recording. The -1 stays
  // if the name was never printed, so that case fails the check too.
  long colour1 = -1;
  for (const auto& t : rec_.texts)
    if (t.text == QStringLiteral("file1.ies")) colour1 = t.color;
  // This is 255, the same colour the plot page test expects for file 1's curve, so table and plot
  // mark a file alike.
  EXPECT_EQ(colour1, 0x0000FF);
  // The row 220 below the name row's end, its label and the two values on one line.
  const auto label = find(QStringLiteral("Date"));
  ASSERT_TRUE(label);
  // One name row of 250 and a gap of 220 put the first item 470 below the names; the rule lies
  // between them at 250 + 120 = 370.
  EXPECT_NEAR(label->at.y(), name1->at.y() + 250 + 220, 1);
  EXPECT_NEAR(find(QStringLiteral("date 1"))->at.y(), label->at.y(), 1);
  EXPECT_NEAR(find(QStringLiteral("date 2"))->at.x(), 8616, 1);
  // The rule from margin to margin, 120 below the name row's end.
  bool rule = false;
  for (const auto& l : rec_.lines) {
    // Lines are recorded in pixels, so both ends are converted to the printer's units before they
    // are compared with the margins.
    const QPointF a = printer_->surface().FromPixels(l.from), b = printer_->surface().FromPixels(l.to);
    if (std::abs(a.y() - (name1->at.y() + 250 + 120)) < 2 && std::abs(a.x() - 720) < 2 && std::abs(b.x() - (W - 720)) < 2)
      rule = true;
  }
  EXPECT_TRUE(rule);
  // The page number one inch inside the right margin, at the footer's line.
  const auto number = find(QStringLiteral("Page 1"));
  ASSERT_TRUE(number);
  EXPECT_NEAR(number->at.x(), W - 1440, 2);
  EXPECT_NEAR(number->at.y(), H - 820, 2);
  // In the body size's regular type: as wide as the words set so, narrower than bold.
  platform::Surface& s = printer_->surface();
  s.Font.setPointSizeF(10);
  s.Font.setBold(false);
  const double regular = s.TextWidth(QStringLiteral("Page 1"));
  s.Font.setBold(true);
  // Guards the check that follows: if bold were hardly wider than regular in this font, a width
  // within 2 units of regular would not tell the two apart.
  ASSERT_GT(s.TextWidth(QStringLiteral("Page 1")), regular + 10);
  EXPECT_NEAR(number->right - number->at.x(), regular, 2);
  // The counter is left at the next number, so that plot pages printed after the table carry on
  // from it.
  EXPECT_EQ(ReportPages::gPageNumber, 2);
}

TEST_F(ComparePrintTest, TemplateWithoutItemsOrOutsideTheListPrintsNothing) {
  ReportTemplates = {{"Empty", {}}};
  msbPrintCmpTable(nullptr);
  // The list holds one template, so index 4 lies outside it. Both prints must leave no text at
  // all, neither header nor page number.
  CurrentReportIndex = 4;
  msbPrintCmpTable(nullptr);
  EXPECT_TRUE(printed().empty());
}

TEST_F(ComparePrintTest, LongValueWrapsOverPagesWithoutReachingTheFooterOrLosingText) {
  std::string words;
  // Numbered words make every piece of the value unique, so a word that is lost, repeated or moved
  // at a wrap or page break changes the text put together below.
  for (int i = 1; i <= 400; ++i) words += (i > 1 ? " " : "") + std::string("word") + std::to_string(i);
  CompareRecords(2).IssueDate = words;
  // The same item twice checks that the second value starts properly after the first one has ended
  // somewhere down a later page.
  ReportTemplates = {{"Long", {402, 402}}};
  msbPrintCmpTable(nullptr);
  const double H = printer_->ScaleHeight();
  ASSERT_GE(lastPage(), 3) << "two copies of the value fill more than two pages";
  std::string column2;
  int rows = 0;
  for (const PrintedText& p : printed()) {
    // The page number belongs to the footer and so lies below the limit tested here.
    if (p.text.startsWith(QStringLiteral("Page"))) continue;
    // Every row starts above the last row position, far from the footer's rule.
    EXPECT_LT(p.at.y(), H - 1440) << p.text.toStdString() << " on page " << p.page;
    if (std::abs(p.at.x() - 8616) < 1 && p.text.startsWith(QStringLiteral("word"))) {
      // Wrapping drops the blank at which it breaks, so one is put back between pieces; only then
      // can the joined rows equal the original words.
      column2 += (column2.empty() ? "" : " ") + p.text.toStdString();
      ++rows;
    }
  }
  EXPECT_GT(rows, 2 * 43) << "more than 43 continuation rows per value";
  EXPECT_EQ(column2, words + " " + words);
  // Every page carries the header, the names and its number, and the label of the item it goes
  // on with, at its first row.
  for (int page = 1; page <= lastPage(); ++page) {
    EXPECT_TRUE(find(QStringLiteral("IES COMPARE REPORT"), page)) << page;
    EXPECT_TRUE(find(QStringLiteral("file2.ies"), page)) << page;
    EXPECT_TRUE(find(QStringLiteral("Page ") + QString::number(page), page)) << page;
    const auto label = find(QStringLiteral("Date"), page);
    ASSERT_TRUE(label) << page;
    EXPECT_NEAR(label->at.x(), 720, 1);
    for (const PrintedText& p : printed())
      if (p.page == page && p.text.startsWith(QStringLiteral("word"))) {
        // Only the first piece of the value on each page is looked at, hence the break below. The
        // label must not stand lower than it, with 1 unit allowed for rounding.
        EXPECT_LE(label->at.y(), p.at.y() + 1) << "the label heads the page's values";
        break;
      }
  }
}

TEST_F(ComparePrintTest, LastItemOfAFullPageGoesOnTheNextPageWithItsFrame) {
  // As many rows as the first page holds, and one more.
  const double bottom = printer_->ScaleHeight() - 1440;
  std::vector<int> items;
  ReportTemplates = {{"Rows", {402}}};
  // This print only finds out where the first row stands, which depends on the header and name
  // rows.
  msbPrintCmpTable(nullptr);
  const double first = find(QStringLiteral("Date"))->at.y();
  // Rows stand at first, first + 250 and so on while they are above bottom, so their number is
  // rounded up: with 600 units of room, rows at 0, 250 and 500 fit, and 600 / 250 = 2.4 gives 3.
  const int perPage = int(std::ceil((bottom - first) / 250));
  // The trial print has to vanish completely: its texts would be counted with the second print's,
  // its document is still open, and it moved the page number on to 2.
  rec_.Clear();
  printer_->KillDoc();
  ReportPages::gPageNumber = 1;
  // The loop includes perPage itself and so adds perPage + 1 items, one more than the first page
  // can take.
  for (int i = 0; i <= perPage; ++i) items.push_back(402);
  ReportTemplates = {{"Rows", items}};
  msbPrintCmpTable(nullptr);
  ASSERT_EQ(lastPage(), 2);
  int onSecond = 0;
  for (const PrintedText& p : printed()) onSecond += p.page == 2 && p.text == QStringLiteral("Date");
  EXPECT_EQ(onSecond, 1);
  EXPECT_TRUE(find(QStringLiteral("IES COMPARE REPORT"), 2));
  EXPECT_TRUE(find(QStringLiteral("file1.ies"), 2));
  EXPECT_TRUE(find(QStringLiteral("Page 2"), 2));
}

TEST_F(ComparePrintTest, BannerMovesTheHeaderOnEveryPageAndLongNamesWrapInTheirColumn) {
  // Sixty letters without a blank, comma or bracket leave the wrapping no natural break, so the
  // name has to be cut inside the word. The folder part must not be printed.
  CompareRecords(1).Filename = "C:\\p\\" + std::string(60, 'n') + ".ies";
  std::vector<int> items(80, 402);
  ReportTemplates = {{"Rows", items}};
  platform::ImageControl banner;
  banner.SetPicture(QImage(130, 25, QImage::Format_RGB32));
  msbPrintCmpTable(&banner);
  ASSERT_GE(lastPage(), 2);
  for (int page = 1; page <= lastPage(); ++page) {
    const auto title = find(QStringLiteral("IES COMPARE REPORT"), page);
    ASSERT_TRUE(title) << page;
    EXPECT_NEAR(title->at.y(), 2880, 1) << page;
  }
  EXPECT_GE(rec_.images.size(), std::size_t(lastPage()));
  // File 1's name over several rows of its column; file 2's on the first row only.
  std::string name1;
  int rows1 = 0;
  for (const PrintedText& p : printed())
    if (p.page == 1 && std::abs(p.at.x() - 5616) < 1 && p.text.startsWith(QLatin1Char('n'))) {
      // A cut inside a word drops no character, so the pieces are joined without a blank, unlike
      // the words of a long value.
      name1 += p.text.toStdString();
      ++rows1;
    }
  EXPECT_GE(rows1, 2);
  EXPECT_EQ(name1, std::string(60, 'n') + ".ies");
  const auto name2 = find(QStringLiteral("file2.ies"), 1);
  ASSERT_TRUE(name2);
  const auto label = find(QStringLiteral("Date"), 1);
  // The first item stands below the tallest name in the row, not below its own column's: with file
  // 1's name on two rows it is 2 x 250 + 220 = 720 under the top of the names.
  EXPECT_NEAR(label->at.y(), name2->at.y() + rows1 * 250 + 220, 1);
}

TEST_F(ComparePrintTest, PlotEntriesParseIntoPlanesAndCones) {
  struct Case {
    const char* entry;
    bool usable;
    std::array<std::string, 3> planes, cones;
  };
  const std::vector<Case> cases = {
      {"V:0,90", true, {"0", "90", "-1"}, {"-1", "-1", "-1"}},
      {"H:30,30,30", true, {"-1", "-1", "-1"}, {"30", "30", "30"}},
      {"V:0 H:45", true, {"0", "-1", "-1"}, {"45", "-1", "-1"}},
      {"V:1,2,3,4", true, {"1", "2", "-1"}, {"-1", "-1", "-1"}},
      {"abc", false, {"-1", "-1", "-1"}, {"-1", "-1", "-1"}},
  };
  // A position in the list is a file, so "V:0,90" gives file 1 plane 0 and file 2 plane 90, and -1
  // marks a file without a curve. Both arrays are filled with -1 even for an entry that is not
  // usable.
  for (const Case& c : cases) {
    std::array<std::string, 3> planes, cones;
    EXPECT_EQ(gfnParsePlotEntry(c.entry, planes, cones), c.usable) << c.entry;
    EXPECT_EQ(planes, c.planes) << c.entry;
    EXPECT_EQ(cones, c.cones) << c.entry;
  }
}

TEST_F(ComparePrintTest, PlotPageDrawsTheGridThenEachFilesCurveWithItsCaption) {
  printer_->SetOrientation(QPageLayout::Portrait);
  platform::PictureBox pic;
  pic.resize(373, 373);
  PlotPagesInput input{{"V:0,90"}, {"file1.ies", "file2.ies", ""}, &pic};
  // The print code goes through the files itself; this value is set so that the check after the
  // call can show that the caller's selection is put back.
  CurrentFileIndex = 2;
  gsbPrintCmpPolar(input);
  EXPECT_EQ(CurrentFileIndex, 2);
  // One call for the grid and one for each of the two curves. Only the grid call carries ring
  // labels and only the curve calls are numbered, so labels are not drawn again over each curve.
  ASSERT_EQ(calls_.size(), 3u);
  EXPECT_EQ(calls_[0].kind, 1);
  EXPECT_TRUE(calls_[0].ringLabels);
  EXPECT_FALSE(calls_[0].numbered);
  EXPECT_EQ(calls_[0].planes + calls_[0].cones, "");
  EXPECT_EQ(calls_[1].planes, "1:0:255");
  EXPECT_EQ(calls_[1].lineStyle, 1);
  EXPECT_EQ(calls_[2].planes, "2:90:65280");
  EXPECT_EQ(calls_[2].lineStyle, 3);
  // The grid and both curves use 300, the larger of the maxima 100 and 300. With a scale for each
  // file the curves could not be compared on one grid.
  for (const PlotCall& c : calls_) EXPECT_EQ(c.scale, 300);
  EXPECT_TRUE(calls_[1].numbered && !calls_[1].ringLabels);
  EXPECT_TRUE(find(QStringLiteral("CANDELA DISPLAY")));
  EXPECT_TRUE(find(QStringLiteral("REPORT FORMAT: MIXED CASE")));
  // A vertical plane is captioned with its opposite half, 0 with 180 and 90 with 270. The ending
  // is added because the plane is at the horizontal angle of that file's maximum.
  const auto c1 = find(QStringLiteral("# 1 file1.ies - Vertical Plane Through Horizontal Angles (0 - 180) Max. Candela"));
  const auto c2 = find(QStringLiteral("# 2 file2.ies - Vertical Plane Through Horizontal Angles (90 - 270) Max. Candela"));
  ASSERT_TRUE(c1 && c2);
  EXPECT_NEAR(c1->at.y(), CaptionTop, 1);
  // One empty line between the captions: the second plot call moved the print position a line.
  EXPECT_NEAR(c2->at.y(), CaptionTop + 2 * lineHeight(), 2);
  EXPECT_TRUE(find(QStringLiteral("Page 1")));
}

TEST_F(ComparePrintTest, ConeCaptionsFollowPlaneCaptionsAndEntriesWithoutAPartPrintNoPage) {
  printer_->SetOrientation(QPageLayout::Portrait);
  // This redimensions the records, so names and the maximum's angle are set after it. Only file 3
  // gets a maximum at 30 degrees, and so only its cone caption ends in "Max. Candela".
  compared(3);
  for (int f = 1; f <= 3; ++f) CompareRecords(f).Filename = "f" + std::to_string(f) + ".ies";
  CompareRecords(3).MaxCandelaVertAngle = 30;
  PlotPagesInput input{{"V:200 H:45", "abc", "H:30,30,30 MAX"}, {"f1", "f2", "f3"}, nullptr};
  // Starts at 3 as if a table had already used two pages. The unusable middle entry takes neither
  // a page nor a number, so the prints read Page 3 and Page 4.
  ReportPages::gPageNumber = 3;
  gsbPrintCmpPolar(input);
  EXPECT_EQ(lastPage(), 2);
  // The opposite of plane 200 passes the full circle: 200 + 180 - 360 = 20.
  const auto plane = find(QStringLiteral("# 1 f1 - Vertical Plane Through Horizontal Angles (200 - 20)"), 1);
  const auto cone = find(QStringLiteral("# 4 f1 - Horizontal Cone Through Vertical Angle (45)"), 1);
  ASSERT_TRUE(plane && cone);
  EXPECT_NEAR(cone->at.y(), plane->at.y() + 2 * lineHeight(), 2);
  // Cones are numbered from 4, three above their file, so that planes and cones of the same file
  // keep different numbers in a caption list.
  EXPECT_TRUE(find(QStringLiteral("# 4 f1 - Horizontal Cone Through Vertical Angle (30)"), 2));
  EXPECT_TRUE(find(QStringLiteral("# 5 f2 - Horizontal Cone Through Vertical Angle (30)"), 2));
  EXPECT_TRUE(find(QStringLiteral("# 6 f3 - Horizontal Cone Through Vertical Angle (30) Max. Candela"), 2));
  EXPECT_NEAR(find(QStringLiteral("# 4 f1 - Horizontal Cone Through Vertical Angle (30)"), 2)->at.y(), CaptionTop, 1);
  EXPECT_TRUE(find(QStringLiteral("Page 3"), 1));
  EXPECT_TRUE(find(QStringLiteral("Page 4"), 2));
}

std::string run(const char* program, const QStringList& args) {
  QProcess p;
  p.start(QString::fromLatin1(program), args);
  // Also false when the program could not be started. The marker text then fails the caller's
  // comparison and shows up in its message; only standard output is returned.
  if (!p.waitForFinished(30000)) return "<did not end>";
  return p.readAllStandardOutput().toStdString();
}

// Each page of a PDF file as "L" (landscape) or "P" (portrait), from pdfinfo's page sizes.
std::string pageShapes(const QString& file) {
  std::string shapes;
  const QStringList lines = QString::fromStdString(run("pdfinfo", {QStringLiteral("-f"), QStringLiteral("1"),
                                                                   QStringLiteral("-l"), QStringLiteral("99"), file}))
                                .split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    // With a page range pdfinfo writes a size line for each page, such as "Page 1 size: 792 x 612
    // pts". The "Pages:" line and the rotation lines also begin with Page and are passed over
    // here.
    if (!line.startsWith(QStringLiteral("Page")) || !line.contains(QStringLiteral("size:"))) continue;
    const QStringList size = line.section(QStringLiteral("size:"), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Split at blanks, the width is part 0, the "x" part 1 and the height part 2, so 792 x 612
    // gives L. The length of the result is the page count.
    if (size.size() >= 3) shapes += size[0].toDouble() > size[2].toDouble() ? 'L' : 'P';
  }
  return shapes;
}

// The print dialog over a comparison window, printing to PDF files.
class ComparePrintDialogTest : public CompareTest {
 protected:
  void SetUp() override {
    testApp();
    CompareTest::SetUp();
    gNew3DView = nullptr;
    window_ = std::make_unique<frmCmp>();
    compared(2);
    for (int f = 1; f <= 2; ++f) {
      CompareRecords(f).Filename = "/p/file" + std::to_string(f) + ".ies";
      CompareRecords(f).IssueDate = "issued " + std::to_string(f);
      CompareRecords(f).MaxCandela = 100;
    }
    // One item and, below, one plot entry: a print with the dialog's defaults then has exactly one
    // table page and one plot page.
    ReportTemplates = {{"Dates", {402}}};
    CurrentReportIndex = 0;
    window_->lstInclude->addItem(QStringLiteral("V:0,0"));
    for (int f = 0; f < 2; ++f) window_->chkFile[f]->setText(QStringLiteral("file%1.ies").arg(f + 1));
    printer_.SetPdfOutput(dir_.filePath("report.pdf"));
    ReportPages::SetPagePrinter(&printer_);
    platform::MsgBoxScript::Reset();
    // Message boxes are answered and logged by the script instead of waiting for a user; tests
    // read the log to see whether one appeared.
    platform::MsgBoxScript::SetScripted(true);
  }
  void TearDown() override {
    platform::MsgBoxScript::Reset();
    // The dialogs outlive a test unless unloaded, and the print dialog was opened over this
    // window, so they go before the window does.
    frmPrint::Unload();
    frmSettings::Unload();
    window_.reset();
    ReportPages::SetPagePrinter(nullptr);
    CompareTest::TearDown();
  }
  QTemporaryDir dir_;
  // Member initialisers run in the constructor, before SetUp, yet a printer needs the Qt
  // application. The comma expression creates the application first. The reference below depends
  // on this member being declared before it.
  std::unique_ptr<platform::Printer> owned_ = (testApp(), std::make_unique<platform::Printer>());
  platform::Printer& printer_ = *owned_;
  std::unique_ptr<frmCmp> window_;
};

// The copies label reads whole beside its box, and a PDF printer is named by its file.
TEST_F(ComparePrintDialogTest, TheLabelsReadWholeAndAPdfPrinterIsNamedByItsFile) {
  frmPrint& dlg = frmPrint::Instance(window_.get());
  dlg.show();
  QApplication::processEvents();
  EXPECT_GE(dlg.Label1->width(), dlg.Label1->sizeHint().width());
  EXPECT_LE(dlg.Label1->geometry().right(), dlg.Text1->geometry().left());
  EXPECT_EQ(dlg.Label2->text(), QStringLiteral("Current Printer: ") + dir_.filePath("report.pdf"));
}

TEST_F(ComparePrintDialogTest, EachCopyIsADocumentOfLandscapeTablePagesThenPortraitPlotPages) {
  frmPrint& dlg = frmPrint::Instance(window_.get());
  dlg.Text1->setText(QStringLiteral("2"));
  dlg.OKButton_Click();
  EXPECT_EQ(dlg.ProgressBar1->value(), 100);
  ASSERT_EQ(printer_.DocumentsEnded(), 2);
  for (int copy = 1; copy <= 2; ++copy) {
    const QString file = printer_.PdfDocument(copy);
    const std::string text = run("pdftotext", {QStringLiteral("-layout"), file, QStringLiteral("-")});
    std::size_t at = 0;
    for (const char* piece : {"IES COMPARE REPORT", "REPORT FORMAT: DATES", "file1.ies", "Date", "issued 2", "Page 1",
                              "IES COMPARE REPORT", "CANDELA DISPLAY", "# 1 file1.ies", "# 2 file2.ies", "Page 2"}) {
      const std::size_t next = text.find(piece, at);
      EXPECT_NE(next, std::string::npos) << piece << " in copy " << copy << "\n" << text;
      if (next != std::string::npos) at = next;
    }
    EXPECT_EQ(pageShapes(file), "LP");
  }
  EXPECT_TRUE(platform::MsgBoxScript::Log().empty());
}

TEST_F(ComparePrintDialogTest, CopiesOutsideTheRangePrintNothingAndATextThatIsNoNumberKeepsTheDialog) {
  struct Case {
    const char* copies;
    bool staysOpen;
  };
  // A text that is no number is told apart from a number out of range, but neither may start a
  // document or show a message.
  for (const Case& c : std::vector<Case>{{"abc", true}, {"0", false}, {"-3", false}, {"16384", false}, {"99999", false}}) {
    frmPrint& dlg = frmPrint::Instance(window_.get());
    dlg.Text1->setText(QString::fromLatin1(c.copies));
    dlg.OKButton_Click();
    EXPECT_EQ(printer_.DocumentsEnded(), 0) << c.copies;
    EXPECT_FALSE(printer_.Printing()) << c.copies;
    if (c.staysOpen) {
      EXPECT_EQ(dlg.Text1->text(), QStringLiteral("abc"));
    }
    // The dialog is a single kept instance, so it is unloaded to give the next case a new one.
    frmPrint::Unload();
  }
  EXPECT_TRUE(platform::MsgBoxScript::Log().empty());
}

TEST_F(ComparePrintDialogTest, OnlyPlotPagesStartPortraitAndAFailedCopyIsAbandonedWithPrintError) {
  {
    frmPrint& dlg = frmPrint::Instance(window_.get());
    // Without the table pages the document has no landscape part, so its very first page must
    // already be portrait.
    dlg.chkCmp->setChecked(false);
    dlg.OKButton_Click();
  }
  ASSERT_EQ(printer_.DocumentsEnded(), 1);
  EXPECT_EQ(pageShapes(printer_.PdfDocument(1)), "P");
  frmPrint::Unload();

  // The folder does not exist, so the document cannot be opened. The dialog was unloaded before
  // this, so the table is chosen again by default.
  printer_.SetPdfOutput(dir_.filePath("no/such/folder/failed.pdf"));
  frmPrint::Instance(window_.get()).OKButton_Click();
  ASSERT_EQ(platform::MsgBoxScript::Log().size(), 1u);
  EXPECT_EQ(platform::MsgBoxScript::Log()[0].title, "Print Error");
  // One document had ended before the output was changed, so 0 also shows that setting a new
  // output restarts the count.
  EXPECT_EQ(printer_.DocumentsEnded(), 0);
  EXPECT_FALSE(printer_.Printing());
}

// The report setup's page estimate is the number of pages that a print with the print dialog's
// defaults holds, with and without the banner's room: a template that runs over two landscape
// pages and its plot page show 3, not the one page its count of items suggests.
TEST_F(ComparePrintDialogTest, TheSetupsPageEstimateIsThePagesThePrintHolds) {
  for (const char* banner : {"0", "1"}) {
    SCOPED_TRACE(std::string("banner ") + banner);
    // Stored before either dialog is made, because the setup's estimate and the print dialog's
    // check box must start from the same choice.
    platform::SaveSetting(AppName, ToolName, "IncludeBanner", banner);
    frmSet setup(*window_);
    setup.Form_Load();
    // By now the fixture's one-item template has given way to a long one. A short template would
    // fit one page and could not tell a true estimate from a guess.
    ASSERT_GE(ReportTemplates.at(std::size_t(CurrentReportIndex)).Items.size(), 40u);
    const QString shown = setup.labSize->text();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Estimated Print size: (\\d+) Page\\(s\\)$")).match(shown);
    ASSERT_TRUE(m.hasMatch()) << shown.toStdString();
    // The printer keeps counting over both passes of the loop, so the new document is found by its
    // number after this one.
    const int before = printer_.DocumentsEnded();
    frmPrint& dlg = frmPrint::Instance(window_.get());
    ASSERT_EQ(dlg.chkBan->isChecked(), std::string(banner) == "1");
    dlg.OKButton_Click();
    ASSERT_EQ(printer_.DocumentsEnded(), before + 1);
    const std::string pages = pageShapes(printer_.PdfDocument(before + 1));
    EXPECT_EQ(m.captured(1).toInt(), int(pages.size())) << pages;
    EXPECT_GE(pages.size(), 3u) << pages;
    frmPrint::Unload();
  }
}

TEST_F(ComparePrintDialogTest, CustomBannerIsReadFromAndWrittenToTheSettings) {
  platform::SaveSetting(AppName, ToolName, "IncludeBanner", "1");
  // The two values lie under different sections: the check box belongs to this tool, the banner's
  // path to the application. The path is taken over although no such file exists.
  platform::SaveSetting(AppName, AppName, "BannerFilename", "/no/such/banner.bmp");
  frmPrint& dlg = frmPrint::Instance(window_.get());
  EXPECT_TRUE(dlg.chkBan->isChecked());
  EXPECT_EQ(BannerFile, "/no/such/banner.bmp");
  EXPECT_TRUE(dlg.Label2->text().startsWith(QStringLiteral("Current Printer: ")));
  // A click is stored at once, without waiting for OK.
  dlg.chkBan->click();
  EXPECT_EQ(platform::GetSetting(AppName, ToolName, "IncludeBanner", ""), "0");
  // Cancel keeps the dialog and its state; the next opening reads nothing again.
  dlg.Text1->setText(QStringLiteral("3"));
  dlg.CancelButton_Click();
  ASSERT_TRUE(frmPrint::Exists());
  EXPECT_EQ(frmPrint::Instance(window_.get()).Text1->text(), QStringLiteral("3"));
}

// A relative floodlight (one lamp of 155000 lm, 100 cd/klm = 15500 cd from 0 to 90 degrees, nothing
// measured above, so no LCS zones) is relative in the Road Report on screen and on paper. By hand:
// its 2 pi 15500 = 97389 lm are 62.83 % of the lamp's; 15500 cd at 80 and 90 degrees are 10 % of
// the lamp lumens and 100 cd/klm at 90, which is no cutoff; the 80-90 zone holds 2 pi 15500 cos 80
// = 16911 lm, 10.91 % of the lamp's.
TEST_F(ComparePrintDialogTest, ARelativeFloodlightIsRelativeInTheRoadReportOnScreenAndOnPaper) {
  std::string message;
  ReceivedRecords.ReDim(1);
  ReceivedRecords(1) = ReportTestFile(RelativeFloodFixture(), message);
  ASSERT_EQ(message, "");
  ASSERT_EQ(ReceivedRecords(1).LumensPerLamp, 155000);
  gsbFactoryReportTemplates();
  ASSERT_TRUE(gsbLoadFiles());
  int road = -1;
  // The template is found by name because its place in the factory list is not fixed here; -1
  // stands for not found.
  for (std::size_t t = 0; t < ReportTemplates.size(); ++t)
    if (ReportTemplates[t].Name == "Road Report") road = int(t);
  ASSERT_GE(road, 0);
  ASSERT_TRUE(userinput::showActive(*window_));
  userinput::clickAt(window_->cmbCurrentReport);
  QApplication::processEvents();
  // Home goes to the first entry, so the number of Down presses equals the template's index
  // whatever was selected before.
  userinput::press(Qt::Key_Home);
  for (int i = 0; i < road; ++i) userinput::press(Qt::Key_Down);
  userinput::press(Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(window_->cmbCurrentReport->currentText(), QStringLiteral("Road Report"));

  struct Row {
    const char* label;
    const char* value;
  };
  const Row rows[] = {
      {"Downward Total Efficiency", "63 %"},
      {"Total Lamp Lumens", "155000"},
      {"Cutoff Classification (deprecated)", "Non-Cutoff"},
      {"Max. Candela 80 to < 90 Vert.", "15500 (10% Lamp Lms.)"},
      {"Max. Candela At 90 Degrees Vert.", "15500 (10% Lamp Lms.)"},
      {"Avg. Glare Zone Flux 80-90", "10.91 %Lamp Luminous Flux"},
      {"Avg. Glare Zone Max. Luminous Intensity 80-90", "10 %Lamp Luminous Flux"},
      {"LCS: Front-Low (0-30) %Lamp", "N.A. - No data above 90 vertical"},
  };
  std::map<std::string, std::string> shown;
  const QStandardItemModel& m = *window_->gridModel;
  for (int r = 0; r < m.rowCount(); ++r)
    if (m.item(r, 0) && m.item(r, 1)) shown[m.item(r, 0)->text().toStdString()] = m.item(r, 1)->text().toStdString();
  // Looking up a label the grid lacks gives an empty string, so a missing row fails with its label
  // in the message.
  for (const Row& row : rows) EXPECT_EQ(shown[row.label], row.value) << row.label;
  // The street and house sides' downward lumens add up to the whole.
  EXPECT_NEAR(std::stod(shown["Total Downward Lumens Street Side"]) + std::stod(shown["Total Downward Lumens House Side"]),
              2 * 3.14159265358979 * 15500, 0.002 * 97389);

  // The print button, one copy: each label's line on the page carries the value the grid shows.
  gShowPrint = [](QWidget* owner) {
    if (auto* w = qobject_cast<frmCmp*>(owner)) frmPrint::Open(w);
  };
  // Arranged before the print button is clicked, because the dialog opens from within that click
  // and must already have someone to answer it.
  userinput::clickInNextDialog(QStringLiteral("OKButton"));
  userinput::clickAt(window_->cmdPrint);
  gShowPrint = nullptr;
  ASSERT_EQ(printer_.DocumentsEnded(), 1);
  const QStringList lines =
      QString::fromStdString(run("pdftotext", {QStringLiteral("-layout"), printer_.PdfDocument(1), QStringLiteral("-")}))
          .split(QLatin1Char('\n'));
  // A value wider than its column goes on in the line below.
  for (const Row& row : rows) {
    const QString label = QString::fromLatin1(row.label);
    QString line;
    // The next line is joined on to catch a wrapped value, and simplified() reduces the column
    // gaps to single blanks so that the value can be searched for. Without a break, the last line
    // starting with the label counts.
    for (int k = 0; k + 1 < lines.size(); ++k)
      if (lines[k].trimmed().startsWith(label)) line = (lines[k] + QLatin1Char(' ') + lines[k + 1]).simplified();
    EXPECT_TRUE(line.contains(QString::fromLatin1(row.value))) << row.label << ": " << line.toStdString();
  }
  EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("absolute"))) << lines.join(QLatin1Char('\n')).toStdString();
}

// The settings dialog and the banner picker on pictures written into the test's home.
class CompareSettingsTest : public CompareTest {
 protected:
  void SetUp() override {
    testApp();
    CompareTest::SetUp();
    BannerFile.clear();
    TumbleOrient = 5;
    TumbleTilt = 1;
    TumbleRoll = TumbleSpin = 0;
  }
  void TearDown() override {
    // Environment variables hold for the whole process, so a script left set would go on answering
    // dialogs in later tests.
    unsetenv("VELDRA_ACTION_SCRIPT");
    unsetenv("VELDRA_ACTION_LOG");
    frmSettings::Unload();
    CompareTest::TearDown();
  }
  std::string picture(int w, int h) {
    const std::string path = home_ + "/banner" + std::to_string(w) + "x" + std::to_string(h) + ".bmp";
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(QString::fromStdString(path), "BMP");
    return path;
  }
  void script(const char* line) {
    // Opening the file empties it, so each call replaces the previous answer. The stream is a
    // temporary and is closed at the end of this statement, before the dialog can read the file.
    std::ofstream(home_ + "/actions.script") << line << "\n";
    setenv("VELDRA_ACTION_SCRIPT", (home_ + "/actions.script").c_str(), 1);
    setenv("VELDRA_ACTION_LOG", (home_ + "/actions.log").c_str(), 1);
  }
};

TEST_F(CompareSettingsTest, BannerIsFittedIntoTheBoxKeepingItsProportions) {
  struct Case {
    int w, h;
    double width, height;  // twips, in the 6495 x 1275 box
  };
  // The smaller of the two scales decides. For 200 x 100 they are 6495 / 200 = 32.475 and 1275 /
  // 100 = 12.75, giving 2550 x 1275; for 1000 x 100 the width limits, at 6.495, giving 6495 x
  // 649.5.
  for (const Case& c : std::vector<Case>{{200, 100, 2550, 1275}, {1000, 100, 6495, 649.5}}) {
    BannerFile = picture(c.w, c.h);
    frmSettings& dlg = frmSettings::Instance();
    dlg.msbLoadBanner();
    ASSERT_TRUE(dlg.LEAD1->HasPicture()) << c.w;
    EXPECT_NEAR(dlg.LEAD1->DestinationTwips().width(), c.width, 0.5) << c.w;
    EXPECT_NEAR(dlg.LEAD1->DestinationTwips().height(), c.height, 0.5) << c.w;
    EXPECT_NEAR(dlg.LEAD1->WidthTwips(), 6495, 1) << "the box keeps its size";
    EXPECT_EQ(dlg.LEAD1->Picture().format(), QImage::Format_RGB888);
  }
  // A banner whose file is gone empties the box without a message.
  BannerFile = home_ + "/gone.bmp";
  frmSettings::Instance().msbLoadBanner();
  EXPECT_FALSE(frmSettings::Instance().LEAD1->HasPicture());
  EXPECT_TRUE(shown_.empty());
}

TEST_F(CompareSettingsTest, CreationTakesTheStoredBannerAndSpeedsOkStoresThemCancelKeepsClicks) {
  const std::string banner = picture(200, 100);
  platform::SaveSetting(AppName, AppName, "BannerFilename", banner);
  // Set before the dialog is created, since its sliders take their positions from these globals at
  // that time.
  TumbleOrient = 7;
  frmSettings& dlg = frmSettings::Instance();
  EXPECT_EQ(BannerFile, banner);
  EXPECT_TRUE(dlg.LEAD1->HasPicture());
  EXPECT_EQ(dlg.sliOrient->value(), 7);
  EXPECT_EQ(dlg.sliTilt->value(), 1);
  // A mouse release on a slider takes its speed at once; Cancel stores nothing.
  dlg.sliSpin->setValue(9);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  // Setting a slider's value alone does not change the speed; the release event is sent directly
  // to reach the code that does.
  QApplication::sendEvent(dlg.sliSpin, &release);
  EXPECT_EQ(TumbleSpin, 9);
  dlg.sliRoll->setValue(4);  // by the keys: taken at OK only
  EXPECT_EQ(TumbleRoll, 0);
  dlg.CancelButton_Click();
  EXPECT_EQ(platform::GetSetting(AppName, ToolName, "Spin", "none"), "none");
  EXPECT_TRUE(frmSettings::Exists());
  // OK stores the four sliders.
  frmSettings::Instance().OKButton_Click();
  EXPECT_EQ(TumbleRoll, 4);
  EXPECT_EQ(platform::GetSetting(AppName, ToolName, "Orient", ""), "7");
  EXPECT_EQ(platform::GetSetting(AppName, ToolName, "Tilt", ""), "1");
  EXPECT_EQ(platform::GetSetting(AppName, ToolName, "Roll", ""), "4");
  EXPECT_EQ(platform::GetSetting(AppName, ToolName, "Spin", ""), "9");
}

TEST_F(CompareSettingsTest, PickerOkStoresTheBannerAndReloadsTheSettingsBoxCancelChangesNothing) {
  const std::string banner = picture(300, 100);
  frmSettings& dlg = frmSettings::Instance();
  ASSERT_FALSE(dlg.LEAD1->HasPicture());
  // Set only after the settings dialog exists, so its box is still empty and any picture seen
  // later must come from the picker's reload.
  BannerFile = banner;  // what the picker opens with
  script("Cancel");
  EXPECT_FALSE(frmSettings::ShowBannerPicker(nullptr));
  EXPECT_EQ(platform::GetSetting(AppName, AppName, "BannerFilename", "none"), "none");
  EXPECT_FALSE(dlg.LEAD1->HasPicture());

  script("Ok");
  EXPECT_TRUE(frmSettings::ShowBannerPicker(nullptr));
  EXPECT_FALSE(gDialogCancelled);
  EXPECT_EQ(BannerFile, banner);
  EXPECT_EQ(platform::GetSetting(AppName, AppName, "BannerFilename", ""), banner);
  EXPECT_TRUE(dlg.LEAD1->HasPicture()) << "the printed banner is the new one";

  // "Ok" with an empty box (the banner's file is gone) gives no banner, stored and shown as none.
  script("Ok");
  BannerFile = home_ + "/gone.bmp";
  EXPECT_TRUE(frmSettings::ShowBannerPicker(nullptr));
  EXPECT_EQ(BannerFile, "");
  EXPECT_EQ(platform::GetSetting(AppName, AppName, "BannerFilename", "x"), "");
  EXPECT_FALSE(dlg.LEAD1->HasPicture());
}

}  // namespace
