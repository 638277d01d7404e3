#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "TestApp.h"
#include "platform/Printer.h"
#include "platform/RecordingTarget.h"

using namespace platform;

namespace {
int pdfPages(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QString s = QString::fromLatin1(f.readAll());
  return int(s.count(QRegularExpression("/Type\\s*/Page(?!s)")));
}
}  // namespace

TEST(Printer, PagesWithoutOutputAreNotPrinted) {
  testApp();
  const QString pdf = testOutputDir() + "/printer_pages.pdf";
  QFile::remove(pdf);
  Printer printer;
  printer.SetPdfOutput(pdf);
  EXPECT_NEAR(printer.TwipsPerPixelX(), 1440.0 / 600, 1e-9);
  printer.NewPage();  // nothing printed yet: still page 1
  EXPECT_EQ(printer.Page(), 1);
  Surface& s = printer.surface();
  s.CurrentX = 1440;
  s.CurrentY = 1440;
  s.Print("Page one, one inch in");
  printer.NewPage();
  printer.NewPage();  // an empty page between is not printed
  s.Line(720, 720, 720 + 1440, 720);
  EXPECT_EQ(printer.Page(), 2);
  printer.NewPage();  // and no empty page at the end
  printer.EndDoc();
  EXPECT_EQ(pdfPages(pdf), 2);
}

TEST(Printer, NoOutputNoDocumentAndKillDocLeavesNothing) {
  testApp();
  const QString pdf = testOutputDir() + "/printer_nothing.pdf";
  QFile::remove(pdf);
  {
    Printer printer;
    printer.SetPdfOutput(pdf);
    printer.NewPage();
    printer.EndDoc();
  }
  EXPECT_FALSE(QFile::exists(pdf));
  Printer printer;
  printer.SetPdfOutput(pdf);
  printer.surface().Line(0, 0, 1440, 1440);
  printer.KillDoc();
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST(Printer, EnvironmentChoosesThePdfFile) {
  testApp();
  const QString pdf = testOutputDir() + "/printer_env.pdf";
  qputenv("VELDRA_PRINTER_PDF", pdf.toLocal8Bit());
  Printer printer;
  qunsetenv("VELDRA_PRINTER_PDF");
  EXPECT_EQ(printer.PdfOutput(), pdf);
}

// Every document of a PDF printer is kept: copies go to "<name>-2.pdf" and on; a killed one is
// removed and its number taken by the next; naming the output again starts the count afresh.
TEST(Printer, EachDocumentOfAPdfPrinterIsKept) {
  testApp();
  const QString dir = testOutputDir();
  const QString pdf = dir + "/printer_copies.pdf";
  for (const QString& f : {pdf, dir + "/printer_copies-2.pdf", dir + "/printer_copies-3.pdf"}) QFile::remove(f);
  Printer printer;
  printer.SetPdfOutput(pdf);
  auto document = [&](int pages) {
    for (int p = 0; p < pages; ++p) {
      printer.surface().Line(720, 720, 2160, 720);
      printer.NewPage();
    }
  };
  document(1);
  printer.EndDoc();
  document(2);
  printer.KillDoc();
  document(2);
  printer.EndDoc();
  EXPECT_EQ(printer.DocumentsEnded(), 2);
  EXPECT_EQ(pdfPages(pdf), 1);
  EXPECT_EQ(pdfPages(dir + "/printer_copies-2.pdf"), 2);
  EXPECT_FALSE(QFile::exists(dir + "/printer_copies-3.pdf"));
  printer.SetPdfOutput(pdf);
  document(3);
  printer.EndDoc();
  EXPECT_EQ(pdfPages(pdf), 3);
  EXPECT_EQ(printer.PdfDocument(3), dir + "/printer_copies-3.pdf");
}

// A recording printer draws into the recorder in printer pixels and marks each new page.
TEST(Printer, RecordsIntoATargetWithPageMarks) {
  testApp();
  RecordingTarget rec(QSize(100, 100));
  Printer printer;
  printer.RecordInto(&rec);
  printer.surface().Line(1440, 720, 2880, 720);
  printer.NewPage();
  printer.surface().Line(0, 0, 1440, 0);
  printer.EndDoc();
  ASSERT_EQ(rec.calls.size(), 3u);
  EXPECT_EQ(rec.calls[1].kind, RecordingTarget::Call::Page);
  EXPECT_EQ(rec.calls[1].index, 2u);
  EXPECT_NEAR(rec.lines[0].from.x(), 600, 1e-6);  // one inch at 600 dpi
  EXPECT_NEAR(rec.lines[0].to.y(), 300, 1e-6);
}
