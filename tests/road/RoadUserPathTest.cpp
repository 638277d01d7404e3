// The roadway report window as a user drives it, with real clicks: the Candela Array tab gives its
// grid the focus, and on a system without printers Print... -> Ok -> the save dialog's Save writes
// the report's pages into a PDF file of the documents folder (a Cancel there prints nothing).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <functional>
#include <vector>

#include "EventWait.h"
#include "ReportWindowFit.h"
#include "TestApp.h"
#include "UserInput.h"
#include "platform/GridView.h"
#include "platform/KnownFolders.h"
#include "platform/MsgBox.h"
#include "platform/Printer.h"
#include "reportkit/frmPrintDetails.h"
#include "runtime/MessageHook.h"
#include "road/RoadFixture.h"
#include "tools/road/frmRoadReport.h"

namespace {

const char* kRoadFile = "ies_eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies";

// Hands for the modal dialogs a click opens: act sees the active modal dialog each time another
// one comes up (a dialog again when the one over it has closed).
class ModalHands {
 public:
  explicit ModalHands(std::function<void(QWidget*)> act) : act_(std::move(act)) {
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || !w->isVisible() || w == last_) return;
      if (!QTest::qWaitForWindowExposed(w)) return;
      last_ = w;
      // Out of the poll's own tick, which does not come again while a dialog the act opens runs.
      QTimer::singleShot(0, w, [this, w] { act_(w); });
    });
    poll_.start();
  }

 private:
  std::function<void(QWidget*)> act_;
  QPointer<QWidget> last_;
  QTimer poll_;
};

// The save dialog's button that accepts (Save) or rejects (Cancel).
QPushButton* fileDialogButton(QFileDialog* dialog, QDialogButtonBox::StandardButton which) {
  auto* box = dialog->findChild<QDialogButtonBox*>();
  return box ? box->button(which) : nullptr;
}

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

class RoadUserPathTest : public RoadTest {
 protected:
  void SetUp() override {
    // The PDF printer a system without printers has, not the file the other tests name.
    unsetenv("VELDRA_PRINTER_PDF");
    RoadTest::SetUp();
    testApp();
    ReportFrame::Tool = {"Streetlux", "Road Report", "CloseRemove,", 701, ""};
    rt::SetAppTitle(ReportFrame::Tool.ToolName);  // as the program's start sets it
    platform::MsgBoxScript::Reset();
    platform::MsgBoxScript::SetScripted(true);  // a box would be a fault: logged, not waited for
  }
  void TearDown() override {
    platform::MsgBoxScript::Reset();
    RoadTest::TearDown();
  }
  void startWindow(frmRoadReport& form) {
    StartOnCorpusFile(form, kRoadFile);
    ASSERT_EQ(form.FailedLoads, 0);
    ASSERT_TRUE(userinput::showActive(form));
  }
};

TEST_F(RoadUserPathTest, TheCandelaArrayTabGivesItsGridTheFocus) {
  frmRoadReport form;
  startWindow(form);
  QTabBar* tabs = form.sstIndoor->tabBar();
  userinput::clickAt(tabs, tabs->tabRect(0).center());
  ASSERT_EQ(form.sstIndoor->currentIndex(), 0);
  userinput::clickAt(tabs, tabs->tabRect(1).center());
  ASSERT_EQ(form.sstIndoor->tabText(1), QStringLiteral("Candela Array"));
  EXPECT_TRUE(waitFor([&] { return form.TDBGrid1->hasFocus(); }));
  // Another tab leaves the focus where the click put it.
  userinput::clickAt(tabs, tabs->tabRect(2).center());
  QApplication::processEvents();
  EXPECT_EQ(form.sstIndoor->currentIndex(), 2);
}

TEST_F(RoadUserPathTest, WithoutAPrinterPrintOkAndSaveWriteThePagesIntoAPdfFile) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this system has a printer";
  ASSERT_TRUE(platform::Printer::Current().AsksForPdfFile());
  ASSERT_EQ(platform::Printer::Current().DeviceName(), platform::Printer::PdfPrinterName());
  frmRoadReport form;
  startWindow(form);
  const QString documents = QString::fromStdString(platform::KnownFolders::DocumentsFolder());
  const QString expected = QDir(documents).filePath(QStringLiteral("Streetlux - ") +
                                                    QFileInfo(QString::fromStdString(kRoadFile)).completeBaseName() +
                                                    QStringLiteral(".pdf"));

  // Print... -> Cancel in the save dialog: nothing printed, nothing said, Print Details still open.
  QString offeredFolder, offeredName;
  bool cancelled = false, detailsOpenAfterCancel = false;
  {
    ModalHands hands([&](QWidget* w) {
      if (auto* save = qobject_cast<QFileDialog*>(w)) {
        offeredFolder = save->directory().absolutePath();
        offeredName = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        cancelled = true;
        userinput::clickAt(fileDialogButton(save, QDialogButtonBox::Cancel));
      } else if (auto* details = qobject_cast<frmPrintDetails*>(w)) {
        detailsOpenAfterCancel = cancelled;
        userinput::clickAt(cancelled ? details->cmdCancel : details->cmdOk);
      }
    });
    userinput::clickAt(form.cmdPrint);
  }
  EXPECT_EQ(offeredFolder, QDir(documents).absolutePath());
  EXPECT_EQ(offeredName, QFileInfo(expected).fileName());
  EXPECT_TRUE(detailsOpenAfterCancel);
  EXPECT_FALSE(QFile::exists(expected));
  EXPECT_TRUE(platform::MsgBoxScript::Log().empty()) << platform::MsgBoxScript::Log()[0].prompt.toStdString();

  // Print... -> Ok -> Save: the report's pages in the file offered.
  {
    bool saved = false;
    ModalHands hands([&](QWidget* w) {
      if (auto* save = qobject_cast<QFileDialog*>(w)) {
        saved = true;
        userinput::clickAt(fileDialogButton(save, QDialogButtonBox::Save));
      } else if (auto* details = qobject_cast<frmPrintDetails*>(w); details && !saved) {
        userinput::clickAt(details->cmdOk);
      }
    });
    userinput::clickAt(form.cmdPrint);
  }
  EXPECT_TRUE(platform::MsgBoxScript::Log().empty()) << platform::MsgBoxScript::Log()[0].prompt.toStdString();
  ASSERT_TRUE(QFile::exists(expected));
  QFile::remove(testOutputDir() + "/Streetlux-pdf-printer.pdf");
  QFile::copy(expected, testOutputDir() + "/Streetlux-pdf-printer.pdf");
  const QString info = run("pdfinfo", {expected});
  const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
  const int count = pages.captured(1).toInt();
  EXPECT_GE(count, 3);
  // Each page carries its own footer number, the first the report's summary.
  for (int page = 1; page <= count; ++page) {
    SCOPED_TRACE(page);
    const QString text =
        run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout", expected, "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(page))) << text.toStdString();
    if (page == 1) {
      EXPECT_TRUE(text.contains(QStringLiteral("CHARACTERISTICS")));
    }
  }
  // The printer stays the PDF printer: the next run asks again.
  EXPECT_TRUE(platform::Printer::Current().AsksForPdfFile());
}

}  // namespace
