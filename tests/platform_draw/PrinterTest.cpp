#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <set>
#include <iterator>

#include "TestApp.h"
#include "platform/CommonDialog.h"
#include "platform/MsgBox.h"
#include "platform/Printer.h"
#include "platform/QtText.h"
#include "platform/RecordingTarget.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "tests/SmallDisk.h"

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

namespace {

// The names in a folder, hidden ones too.
QStringList Names(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Prints one page and ends the document; the error that stops it, empty when it was written.
std::string PrintOnePage(Printer& printer) {
  try {
    printer.surface().CurrentX = 1440;
    printer.surface().CurrentY = 1440;
    printer.surface().Print("A report page of some length to need room on the disk");
    printer.EndDoc();
  } catch (const rt::RuntimeError& e) {
    printer.KillDoc();
    EXPECT_EQ(e.number(), 482);
    return e.description();
  }
  return {};
}

}  // namespace

// A PDF file is written beside its name and renamed into place only when it is whole: a full
// disk, a read-only disk or a folder of its name leave no file (nor any piece of one) behind, the
// file that was there is kept, and the error says what failed.
// A PDF file goes to the name it was given, byte for byte, whatever the name holds: UTF-8 letters,
// a Latin-1 byte that is no UTF-8, a newline; no other file is left beside it.
TEST(Printer, APdfFileKeepsTheBytesOfItsName) {
  testApp();
  const std::string folder = testOutputDir().toStdString() + "/printer_names";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string names[] = {"Stra\xC3\x9F" "e S\xC3\xBC" "d.pdf", "\xE7\x85\xA7\xE6\x98\x8E.pdf",
                               "caf\xE9.pdf", "two\nlines.pdf"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Printer printer;
    printer.SetPdfOutput(PathToQString(folder + "/" + name));
    ASSERT_EQ(PrintOnePage(printer), "");
    std::ifstream in(folder + "/" + name, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
  }
  std::set<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(folder)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, std::set<std::string>(std::begin(names), std::end(names)));
}

TEST(Printer, APdfFileIsWrittenWholeOrItsFailureIsToldAndNothingIsLeft) {
  testApp();
  const struct {
    const char* what;
    bool readOnly;
    bool fill;
    bool folder;
    const char* says;
  } cases[] = {
      {"a full disk", false, true, false, "the disk is full"},
      {"a read-only disk", true, false, false, "is read-only"},
      {"a folder of its name", false, false, true, "a folder has that name"},
  };
  for (const auto& c : cases) {
    SmallDisk disk(c.readOnly);
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a file system of the test's own";
    const QString folder = QString::fromStdString(disk.path()), pdf = folder + "/report.pdf";
    if (c.folder) QDir(folder).mkdir("report.pdf");
    if (c.fill) {
      std::ofstream(disk.path() + "/report.pdf") << "the old report";
      disk.Fill();
    }
    const QStringList before = Names(folder);
    Printer printer;
    printer.SetPdfOutput(pdf);
    const std::string error = PrintOnePage(printer);
    EXPECT_NE(error.find("the PDF file " + pdf.toStdString() + " could not be written"), std::string::npos)
        << c.what << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(Names(folder), before) << c.what;
    EXPECT_EQ(printer.DocumentsEnded(), 0) << c.what;
    if (c.fill) {
      std::ifstream in(disk.path() + "/report.pdf");
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old report") << c.what;
    }
  }
}

// A write that fails leaves Qt's PDF engine failing every later document it writes: a second
// print of the same printer to the full disk is told as a full disk as well, and once the disk
// has room again the next print is written whole, on the paper the printer was set to.
TEST(Printer, AfterAFullDiskThePrinterSaysSoAgainAndPrintsWholeOnceThereIsRoom) {
  testApp();
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a file system of the test's own";
  disk.Fill();
  const std::string filler = disk.path() + "/filler";
  // Room for the start of the document, not for all of it.
  ASSERT_EQ(::truncate(filler.c_str(), off_t(std::filesystem::file_size(filler)) - 20 * 1024), 0);
  const QString pdf = QString::fromStdString(disk.path()) + "/report.pdf";
  Printer printer;
  printer.SetPdfOutput(pdf);
  printer.SetOrientation(QPageLayout::Landscape);
  const auto print = [&printer] {
    try {
      for (int page = 1; page <= 30; ++page) {
        printer.NewPage();
        printer.surface().CurrentX = 1440;
        for (int line = 1; line <= 40; ++line) {
          printer.surface().CurrentY = 200.0 * line;
          printer.surface().Print(QStringLiteral("Page %1, line %2 of a report long enough to fill the disk")
                                      .arg(page)
                                      .arg(line));
        }
      }
      printer.EndDoc();
    } catch (const rt::RuntimeError& e) {
      printer.KillDoc();
      return e.description();
    }
    return std::string();
  };
  for (int attempt = 1; attempt <= 2; ++attempt)
    EXPECT_NE(print().find("could not be written (the disk is full)"), std::string::npos) << attempt;
  EXPECT_EQ(printer.Orientation(), QPageLayout::Landscape);
  ASSERT_EQ(::unlink(filler.c_str()), 0);
  EXPECT_EQ(print(), "");
  EXPECT_EQ(pdfPages(pdf), 30);
  EXPECT_EQ(Names(QString::fromStdString(disk.path())), QStringList{"report.pdf"});
}

// A folder the user has no right to write into is named as such (a case run as a user whom file
// rights bind).
TEST(Printer, AFolderWithoutTheRightToWriteIsNamed) {
  testApp();
  // Run as another user, the test has only its scratch home (TMPDIR) to write in.
  const QString folder = QDir::tempPath() + "/printer-no-right";
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  Printer printer;
  printer.SetPdfOutput(folder + "/report.pdf");
  const std::string error = PrintOnePage(printer);
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (::geteuid() == 0) GTEST_SKIP() << "file rights do not bind the superuser";
  EXPECT_NE(error.find("you have no right to write into the folder " + folder.toStdString()), std::string::npos)
      << error;
  EXPECT_TRUE(Names(folder).isEmpty());
}

// The PDF printer's further copies each ask before they replace a file (No, the default, keeps it
// and skips that copy); a link of a copy's name is replaced as a link, its target never written;
// the first copy asks too when the save dialog saw nothing there (a link that leads nowhere).
TEST(Printer, EveryFurtherCopyOfThePdfPrinterAsksBeforeItReplacesAFile) {
  testApp();
  const QString folder = testOutputDir() + "/printer-copies-ask";
  QDir(folder).removeRecursively();
  QDir().mkpath(folder + "/elsewhere");
  const QString pdf = folder + "/report.pdf";
  const auto write = [](const QString& path, const char* text) { std::ofstream(path.toStdString()) << text; };
  write(folder + "/report-2.pdf", "the user's second");
  write(folder + "/elsewhere/target", "the link's target");
  QFile::link(folder + "/elsewhere/target", folder + "/report-3.pdf");
  QFile::link(folder + "/elsewhere/nothing", pdf);
  const auto read = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<none>");
  };

  MsgBoxScript::Reset();
  CommonDialogScript::Reset();
  CommonDialogScript::Answer(pdf);
  for (const int answer : {rt::vbYes, rt::vbNo, rt::vbYes}) MsgBoxScript::Answer(answer);
  Printer printer;
  ASSERT_TRUE(printer.SetDeviceName(Printer::PdfPrinterName()));
  ASSERT_TRUE(printer.AskForPdfFile(nullptr, QStringLiteral("report")));
  ASSERT_EQ(printer.PdfOutput(), pdf);
  for (int copy = 1; copy <= 4; ++copy) EXPECT_EQ(PrintOnePage(printer), "") << copy;
  std::vector<std::string> asked;
  for (const auto& box : MsgBoxScript::Log()) {
    asked.push_back(box.prompt.toStdString());
    EXPECT_EQ(box.style, rt::vbYesNo + rt::vbExclamation + rt::vbDefaultButton2);
  }
  MsgBoxScript::Reset();
  CommonDialogScript::Reset();
  EXPECT_EQ(asked, (std::vector<std::string>{
                       pdf.toStdString() + " already exists.\r\nDo you want to replace it?",
                       (folder + "/report-2.pdf").toStdString() + " already exists.\r\nDo you want to replace it?",
                       (folder + "/report-3.pdf").toStdString() + " already exists.\r\nDo you want to replace it?"}));
  EXPECT_EQ(printer.DocumentsEnded(), 4);
  EXPECT_EQ(pdfPages(pdf), 1);
  EXPECT_FALSE(QFileInfo(pdf).isSymLink());
  EXPECT_FALSE(QFile::exists(folder + "/elsewhere/nothing"));
  EXPECT_EQ(read(folder + "/report-2.pdf"), "the user's second");
  EXPECT_FALSE(QFileInfo(folder + "/report-3.pdf").isSymLink());
  EXPECT_EQ(pdfPages(folder + "/report-3.pdf"), 1);
  EXPECT_EQ(read(folder + "/elsewhere/target"), "the link's target");
  EXPECT_EQ(pdfPages(folder + "/report-4.pdf"), 1);
  EXPECT_EQ(Names(folder), (QStringList{"elsewhere", "report-2.pdf", "report-3.pdf", "report-4.pdf", "report.pdf"}));
}
