#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "ErrorOf.h"
#include "PrintedTexts.h"
#include "TestApp.h"
#include "platform/ImageControl.h"
#include "platform/Printer.h"
#include "platform/QtText.h"
#include "platform/RecordingTarget.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Text.h"

using namespace ReportPages;

namespace {

// The page routines on a printer that records what it prints.
class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    printer_ = std::make_unique<platform::Printer>();
    printer_->RecordInto(&rec_);
    SetPagePrinter(printer_.get());
    gsbSetPageLayout();
    gReportTitle = RoadTitle;
    gPageNumber = 1;
    gColumnCount = 0;
    gColumnWidth = gColumnStandard;
    surface().Font.setPointSizeF(gBodyFontSize);
    surface().CurrentY = gTopMargin;
  }
  void TearDown() override {
    printer_->KillDoc();
    SetPagePrinter(nullptr);
  }
  platform::Surface& surface() { return printer_->surface(); }
  // A recorded position in twips of the page.
  QPointF twips(QPointF px) { return surface().FromPixels(px); }
  // The texts of the recording, with the page each lies on.
  std::vector<PrintedText> printed() { return PrintedTexts(rec_, surface()); }

  platform::RecordingTarget rec_{QSize(100, 100)};
  std::unique_ptr<platform::Printer> printer_;
};

}  // namespace

// Columns are steps from the previous text's column; bold and underline are set by every call.
TEST_F(PagesTest, ColumnsStepFromThePreviousColumn) {
  const int w = 1440;
  gColumnWidth = w;
  struct Step { const char* text; int column, bold, underline; double x; };
  const Step steps[] = {
      {"A", 0, -1, -1, 720},
      {"B", 2, 0, -1, 720 + 2 * w},
      {"C", 1, 1, 0, 720 + 3 * w},  // only -1 switches bold on
      {"D\r\n", 0, 0, 0, 720},
      {"E", 1, -1, 0, 720 + w},
  };
  for (const Step& s : steps) {
    gsbPrintAtColumn(s.text, s.column, s.bold, s.underline);
    EXPECT_EQ(surface().Font.bold(), s.bold == -1) << s.text;
    EXPECT_EQ(surface().Font.underline(), s.underline == -1) << s.text;
  }
  const auto texts = printed();
  ASSERT_EQ(texts.size(), std::size(steps));
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_NEAR(texts[i].at.x(), steps[i].x, 0.5) << steps[i].text;
  EXPECT_NEAR(texts[4].at.y(), texts[3].at.y() + surface().TextHeight("E"), 0.5);  // the CR LF
  EXPECT_EQ(gColumnCount, 1);
}

// The position is a 16-bit value: a step past 32767 twips is error 6 and prints nothing.
TEST_F(PagesTest, ColumnPastThe16BitRangeOverflows) {
  gColumnWidth = gColumnFull;
  gsbPrintAtColumn("a", 0, 0, 0);
  EXPECT_EQ(errorOf([] { gsbPrintAtColumn("b", 3, 0, 0); }), 0);  // 3 x 9360 + 720 = 28800
  EXPECT_EQ(errorOf([] { gsbPrintAtColumn("c", 1, 0, 0); }), 6);  // 38160
  EXPECT_EQ(printed().size(), 2u);
  EXPECT_EQ(gColumnCount, 3);
}

TEST_F(PagesTest, TitleBlockNamesTheFileUpperCased) {
  struct Case { const char* title; const char* path; const char* line; };
  const Case cases[] = {
      {RoadTitle, "/data/lamps/Street Light.ies", "PHOTOMETRIC FILENAME : STREET LIGHT.IES"},
      {InteriorTitle, "lamp", "PHOTOMETRIC FILENAME : LAMP"},
      {FloodTitle, "/x/Flood.v2.ldt", "PHOTOMETRIC FILENAME : FLOOD.V2.LDT"},
  };
  ReportSupport::WorkingRecords.ReDim(1);
  for (const Case& c : cases) {
    rec_.Clear();
    gReportTitle = c.title;
    surface().CurrentY = gTopMargin;
    ReportSupport::WorkingRecords(1).Filename = c.path;
    gsbPrintReportTitle();
    const auto texts = printed();
    ASSERT_EQ(texts.size(), 2u) << c.path;
    EXPECT_EQ(texts[0].text, QString(c.title));
    EXPECT_EQ(texts[1].text, QString(c.line));
    EXPECT_NEAR(texts[0].at.x(), 720, 0.5);
    EXPECT_NEAR(texts[1].at.x(), 720, 0.5);
    const double line = surface().TextHeight("X");
    EXPECT_NEAR(texts[1].at.y(), gTopMargin + line, 0.5);
    EXPECT_NEAR(surface().CurrentY, gTopMargin + 3 * line, 0.5);  // one empty line follows
  }
}

// A name too long for its line is set smaller on it (70 characters); one too long even at the least
// size goes on over lines broken after a separator. Either way every character is printed between
// the margins, the body size is back afterwards and the empty line still follows.
TEST_F(PagesTest, LongFileNamesAreSetSmallerOrWrappedNeverCut) {
  std::string endless;
  while (endless.size() < 240) endless += "FLOOD_SEGMENT-" + std::to_string(endless.size()) + "_";
  struct Case { std::string name; size_t leastLines, mostLines; };
  const Case cases[] = {
      {"AREA_LIGHT_600X600_OPAL_DIFFUSER_SQUARE_WITH_GLASS-MEASURED_CIE_4K.ies", 1, 1},
      {endless + ".ies", 2, 4},
  };
  ReportSupport::WorkingRecords.ReDim(1);
  const double right = printer_->ScaleWidth() - gLeftMargin;
  for (const Case& c : cases) {
    rec_.Clear();
    surface().CurrentY = gTopMargin;
    ReportSupport::WorkingRecords(1).Filename = "/data/" + c.name;
    gsbPrintReportTitle();
    const auto texts = printed();
    ASSERT_GE(texts.size(), 2u);
    QString whole;
    for (size_t i = 1; i < texts.size(); ++i) {
      whole += texts[i].text;
      EXPECT_NEAR(texts[i].at.x(), gLeftMargin, 0.5);
      EXPECT_LE(texts[i].right, right + 0.5) << texts[i].text.toStdString();
      if (i + 1 < texts.size()) {
        EXPECT_TRUE(QString(" _-.").contains(texts[i].text.back())) << texts[i].text.toStdString();
      }
    }
    EXPECT_EQ(whole.toStdString(), "PHOTOMETRIC FILENAME : " + rt::UCase(c.name));
    EXPECT_GE(texts.size() - 1, c.leastLines);
    EXPECT_LE(texts.size() - 1, c.mostLines);
    EXPECT_EQ(surface().Font.pointSizeF(), gBodyFontSize);
    EXPECT_NEAR(surface().CurrentY, texts.back().at.y() + 2 * surface().TextHeight("X"), 0.5);
  }
}

// The footer: the rule 860 twips above the bottom, "Page n" one full column in, a new page;
// the page width of the body is back afterwards.
TEST_F(PagesTest, FooterNumbersThePagesAndEndsEach) {
  const double W = printer_->ScaleWidth(), H = printer_->ScaleHeight();
  gColumnWidth = gColumnNarrow;
  for (int page = 1; page <= 2; ++page) {
    surface().CurrentY = gTopMargin;
    gsbPrintAtColumn("body", 0, 0, 0);
    gsbPrintAtColumn("more", 2, 0, 0);  // the last line ends at a later column
    gsbPrintPageFooter();
    EXPECT_EQ(gColumnWidth, gColumnNarrow);
  }
  EXPECT_EQ(gPageNumber, 3);
  const auto texts = printed();
  ASSERT_EQ(texts.size(), 6u);
  for (int i : {2, 5}) {
    const int page = i == 2 ? 1 : 2;
    EXPECT_EQ(texts[i].text, QStringLiteral("Page %1").arg(page));
    EXPECT_EQ(texts[i].page, page);
    EXPECT_NEAR(texts[i].at.x(), 720 + 9360, 0.5);
    EXPECT_NEAR(texts[i].at.y(), H - 820, 0.5);
  }
  EXPECT_EQ(texts[3].page, 2);
  ASSERT_EQ(rec_.lines.size(), 2u);
  EXPECT_NEAR(twips(rec_.lines[0].from).x(), 720, 0.5);
  EXPECT_NEAR(twips(rec_.lines[0].to).x(), W - 720, 0.5);
  EXPECT_NEAR(twips(rec_.lines[0].from).y(), H - 860, 0.5);
}

// A picture keeps its aspect and touches the box's top-left corner and two sides.
TEST_F(PagesTest, PictureFitsItsBoxAtTheTopLeft) {
  struct Case { int w, h; float boxW, boxH; double printedW, printedH; };
  const Case cases[] = {
      {200, 100, 2, 2, 2880, 1440},
      {100, 200, 2, 2, 1440, 2880},
      {300, 300, 3, 1, 1440, 1440},
  };
  for (const Case& c : cases) {
    rec_.Clear();
    platform::ImageControl image;
    QImage picture(c.w, c.h, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(image.SetPicture(picture));
    surface().CurrentY = 2000;
    gsbPrintImage(image, c.boxW, c.boxH, 5000, 1000);
    ASSERT_EQ(rec_.images.size(), 1u) << c.w << "x" << c.h;
    const QRectF r(twips(rec_.images[0].rect.topLeft()), twips(rec_.images[0].rect.bottomRight()));
    EXPECT_NEAR(r.left(), 1000, 0.5);
    EXPECT_NEAR(r.top(), 5000, 0.5);
    EXPECT_NEAR(r.width(), c.printedW, 0.5) << c.w << "x" << c.h;
    EXPECT_NEAR(r.height(), c.printedH, 0.5) << c.w << "x" << c.h;
    // The blank and line end before the picture: one line down, at the page's left edge.
    EXPECT_NEAR(surface().CurrentY, 2000 + surface().TextHeight(" "), 0.5);
    EXPECT_EQ(surface().CurrentX, 0);
  }
  rec_.Clear();
  platform::ImageControl empty;
  surface().CurrentY = 2000;
  gsbPrintImage(empty, 2, 2, 5000, 1000);
  EXPECT_TRUE(rec_.calls.empty());
  EXPECT_EQ(surface().CurrentY, 2000);
}

// Each copy is a document of its own whose footers count from "Page 1".
TEST(PrintedPages, CopiesArePdfDocumentsNumberedFromPageOne) {
  testApp();
  const QString pdf = testOutputDir() + "/pages_copies.pdf";
  platform::Printer printer;
  printer.SetPdfOutput(pdf);
  SetPagePrinter(&printer);
  gsbSetPageLayout();
  ReportSupport::WorkingRecords.ReDim(1);
  ReportSupport::WorkingRecords(1).Filename = "/lamps/road.ies";
  for (int copy = 1; copy <= 2; ++copy) {
    gPageNumber = 1;
    for (int page = 0; page < 2; ++page) {
      printer.surface().Font.setPointSizeF(gBodyFontSize);
      printer.surface().CurrentY = gTopMargin;
      gColumnWidth = gColumnStandard;
      gsbPrintReportTitle();
      gsbPrintPageFooter();
    }
    printer.EndDoc();
  }
  SetPagePrinter(nullptr);
  for (int copy = 1; copy <= 2; ++copy) {
    QProcess p;
    p.start("pdftotext", {"-layout", printer.PdfDocument(copy), "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(text.count("IES ROAD REPORT"), 2) << copy;
    EXPECT_TRUE(text.contains("PHOTOMETRIC FILENAME : ROAD.IES")) << copy;
    EXPECT_LT(text.indexOf("Page 1"), text.indexOf("Page 2")) << copy;
    EXPECT_FALSE(text.contains("Page 3")) << copy;
  }
}
