// The roadway report window as a user drives it, with real clicks: the Candela Array tab gives its
// grid the focus; a ticked or typed polar plane and Replot show their plot at once, as the tab's
// fresh draw shows it; Settings... -> Ok shows the report a fresh load with those settings shows;
// and on a system without printers Print... -> Ok -> the save dialog's Save
// writes the report's pages into a PDF file of the documents folder (a Cancel there prints nothing).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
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
#include "tools/road/RoadReportMod.h"
#include "tools/road/frmRoadReport.h"
#include "tools/road/frmRoadReportSettings.h"

namespace {

const char* kRoadFile = "ies_eu_OutdoorRoadway_IES_OS_8988-2022_03_AM01_60W_4000K.ies";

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

// What the screen shows of a widget: its window's pixels as last painted, once the paints that
// are due have run.
QImage onScreen(QWidget* w) {
  QApplication::processEvents();
  QApplication::processEvents();
  QWidget* top = w->window();
  const QPoint at = w->mapTo(top, QPoint(0, 0));
  return top->screen()->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
}

TEST_F(RoadUserPathTest, ATickATypedPlaneAndReplotShowTheirPlotAtOnce) {
  frmRoadReport form;
  startWindow(form);
  QTabBar* tabs = form.sstIndoor->tabBar();
  const auto tabOf = [&](QWidget* page) { return tabs->tabRect(form.sstIndoor->indexOf(page)).center(); };
  // The plot as the tab draws it afresh: another tab, then this one again.
  const auto freshDraw = [&](QWidget* page, QWidget* plot) {
    userinput::clickAt(tabs, tabOf(form.tabPages[0]));
    userinput::clickAt(tabs, tabOf(page));
    return onScreen(plot);
  };
  struct Change {
    const char* what;
    QWidget *page, *plot;
    std::function<void()> act;
  };
  const Change changes[] = {
      {"a ticked plane", form.tabPages[3], form.picPhotoMore, [&] { userinput::clickAt(form.chkHorAngles[1]); }},
      {"a typed plane", form.tabPages[3], form.picPhotoMore,
       [&] {
         userinput::clickAt(form.txtHorAngle[1]);
         userinput::press(Qt::Key_A, Qt::ControlModifier);
         userinput::typeKeys(QStringLiteral("45"));
       }},
      {"Replot on a new mounting height", form.tabPages[4], form.picIsoCD,
       [&] {
         userinput::clickAt(form.txtMHBasis);
         QApplication::processEvents();  // the box selects its text once it has the focus
         userinput::typeKeys(QStringLiteral("20"));
         userinput::clickAt(form.cmdReplot);
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    userinput::clickAt(tabs, tabOf(c.page));
    const QImage before = onScreen(c.plot);
    c.act();
    const QImage shown = onScreen(c.plot);
    EXPECT_NE(shown, before) << "the change draws another plot";
    EXPECT_EQ(shown, freshDraw(c.page, c.plot)) << "the plot on the screen is the one the tab draws afresh";
  }
  EXPECT_EQ(form.txtHorAngle[1]->text(), QStringLiteral("45"));
  EXPECT_EQ(RoadReportMod::RoadReportSettings.Num("MHBasis"), 20);
}

// A new mounting height and iso-value typed into the settings dialog, then Ok: the report shows
// what a window started afresh on the file with those settings shows, tab by tab.
TEST_F(RoadUserPathTest, SettingsOkShowsTheReportAFreshLoadShows) {
  frmRoadReport form;
  startWindow(form);
  const QImage isoBefore = form.picIsoCD->Picture();
  userinput::ModalHands hands([](QWidget* w) {
    auto* d = qobject_cast<frmRoadReportSettings*>(w);
    if (!d) return;
    QTabBar* pages = d->sstSettings->tabBar();
    userinput::clickAt(pages, pages->tabRect(1).center());  // Isolines
    for (auto [box, text] : {std::pair{d->txtMHBasis, "35"}, {d->txtIsoVal[1], "3"}}) {
      userinput::clickAt(box);
      QApplication::processEvents();
      userinput::press(Qt::Key_A, Qt::ControlModifier);
      userinput::typeKeys(QString::fromLatin1(text));
    }
    userinput::clickAt(d->cmdOk);
  });
  userinput::clickAt(form.cmdSettings);
  ASSERT_EQ(RoadReportMod::RoadReportSettings.Num("MHBasis"), 35);
  ASSERT_EQ(RoadReportMod::RoadReportSettings.Num("IsoVal2"), 3);
  EXPECT_NE(form.picIsoCD->Picture(), isoBefore) << "the isolines follow the new mounting height";
  struct Shown {
    QImage iso, polar, lcs, cu;
    QString description, characteristics, lcsTable, cell;
    int segments;
  };
  const auto shown = [](frmRoadReport& f) {
    return Shown{f.picIsoCD->Picture(), f.picPhotoMore->Picture(), f.picLCS->Picture(), f.picCUGraph->Picture(),
                 f.rtbDesc->toPlainText(), f.rtbChars->toPlainText(), f.rtbChars2->toPlainText(),
                 QString::fromStdString(f.CandelaCell(5, 3)), int(RoadReportMod::gIsoSegments.Count())};
  };
  const Shown after = shown(form);
  frmRoadReport fresh;
  StartOnCorpusFile(fresh, kRoadFile);
  ASSERT_EQ(fresh.FailedLoads, 0);
  const Shown expected = shown(fresh);
  EXPECT_EQ(after.iso, expected.iso);
  EXPECT_EQ(after.polar, expected.polar);
  EXPECT_EQ(after.lcs, expected.lcs);
  EXPECT_EQ(after.cu, expected.cu);
  EXPECT_EQ(after.description, expected.description);
  EXPECT_EQ(after.characteristics, expected.characteristics);
  EXPECT_EQ(after.lcsTable, expected.lcsTable);
  EXPECT_EQ(after.cell, expected.cell);
  EXPECT_EQ(after.segments, expected.segments);
  EXPECT_TRUE(platform::MsgBoxScript::Log().empty());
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
    userinput::ModalHands hands([&](QWidget* w) {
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
    userinput::ModalHands hands([&](QWidget* w) {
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
