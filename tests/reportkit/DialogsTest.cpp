#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "TestApp.h"
#include "UserInput.h"
#include "platform/Printer.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/frmLumImage.h"
#include "reportkit/frmPrintDetails.h"
#include "reportkit/frmRoadAbout.h"
#include "tests/DialogPlace.h"

#include <functional>
#include <memory>

using namespace ReportSupport;

TEST(AboutBox, VersionLineAndEmptyTexts) {
  testApp();
  EXPECT_EQ(frmRoadAbout::VersionText(1, 91, 13), "Version: 1.91  Revision:  13");
  ToolVersionInfo info;
  info.ProductName = "Road Report";
  info.Major = 2;
  info.Minor = 0;
  info.Revision = 7;
  frmRoadAbout about(info);
  EXPECT_EQ(about.windowTitle(), "About Road Report");
  EXPECT_EQ(about.labProductName->text(), "Road Report");
  EXPECT_EQ(about.labVersion->text(), "Version: 2.0  Revision:  7");
  EXPECT_EQ(about.labDescription->text(), "");
  EXPECT_EQ(about.labCopyright->text(), "");
}

// The report tools' fixed dialogs that stand at the centre of the screen, whichever window owns
// them: here one in the screen's corner, over which Qt would centre them.
TEST(FixedDialogs, StandAtTheScreensCentreWhateverOwnsThem) {
  testApp();
  struct PlainPrintDetails : frmPrintDetails {
    explicit PlainPrintDetails(QWidget* owner) : frmPrintDetails({}, owner) { FinishLayout(); }
  };
  const std::pair<const char*, std::function<std::unique_ptr<QDialog>(QWidget*)>> dialogs[] = {
      {"Luminaire Image", [](QWidget* o) { return std::make_unique<frmLumImage>(o); }},
      {"About", [](QWidget* o) { return std::make_unique<frmRoadAbout>(ToolVersionInfo{}, o); }},
      {"Print Details", [](QWidget* o) { return std::make_unique<PlainPrintDetails>(o); }},
  };
  for (const auto& [name, make] : dialogs) {
    SCOPED_TRACE(name);
    CornerOwner owner;
    std::unique_ptr<QDialog> dlg = make(&owner);
    ASSERT_TRUE(userinput::showActive(*dlg));
    EXPECT_TRUE(CentredOnScreen(*dlg)) << dlg->geometry().x() << "," << dlg->geometry().y();
    EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize()) << "fixed";
  }
}

TEST(PrinterChoice, CancelChangesNothingAndOkAppliesTheSettings) {
  testApp();
  QTemporaryDir dir;
  platform::Printer& current = platform::Printer::Current();
  current.SetPdfOutput(dir.path() + "/out.pdf");
  QPrinter& qp = current.qprinter();
  qp.setPageOrientation(QPageLayout::Portrait);
  qp.setCopyCount(1);

  SetPrintSetupDialog([](QWidget*, PrinterSetupChoice& c) {
    c.Orientation = QPageLayout::Landscape;
    return false;
  });
  EXPECT_EQ(gfnPrintSetup(nullptr), 0);
  EXPECT_EQ(qp.pageLayout().orientation(), QPageLayout::Portrait);

  // The same printer, with a duplex mode a PDF file cannot do: the other settings still apply.
  SetPrintSetupDialog([](QWidget*, PrinterSetupChoice& c) {
    c.Orientation = QPageLayout::Landscape;
    c.PaperSize = QPageSize(QPageSize::A5);
    c.Copies = 3;
    c.Duplex = QPrinter::DuplexLongSide;
    return true;
  });
  EXPECT_EQ(gfnPrintSetup(nullptr), -1);
  EXPECT_EQ(qp.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(qp.pageLayout().pageSize().id(), QPageSize::A5);
  EXPECT_EQ(qp.copyCount(), 3);
  EXPECT_EQ(qp.duplex(), QPrinter::DuplexNone);
  SetPrintSetupDialog({});
}

// The set-up form itself, driven by keys and clicks: it offers a printer, paper, orientation,
// copies and two-sided printing with OK and Cancel; nothing in it prints or names a file, and
// output named as a PDF file stays where it was named.
TEST(PrinterChoice, TheSetupFormSetsThePaperAndOrientationAndPrintsNothing) {
  testApp();
  QTemporaryDir dir;
  const QString pdf = dir.path() + "/out.pdf";
  platform::Printer& current = platform::Printer::Current();
  current.SetPdfOutput(pdf);
  QPrinter& qp = current.qprinter();
  qp.setPageOrientation(QPageLayout::Portrait);
  qp.setPageSize(QPageSize(QPageSize::Letter));
  qp.setCopyCount(1);
  QWidget owner;
  ASSERT_TRUE(userinput::showActive(owner));

  QStringList buttons, printers;
  int textBoxes = -1;
  userinput::clickInNextDialog("cmdOk", [&](QWidget* d) {
    for (QPushButton* b : d->findChildren<QPushButton*>()) buttons << b->text().remove('&');
    textBoxes = 0;
    for (QLineEdit* e : d->findChildren<QLineEdit*>())
      if (!qobject_cast<QAbstractSpinBox*>(e->parentWidget())) ++textBoxes;
    auto* list = d->findChild<QComboBox*>("cbxPrinter");
    for (int i = 0; list && i < list->count(); ++i) printers << list->itemText(i);
    userinput::clickAt(d->findChild<QRadioButton*>("optLandscape"));
    userinput::press(Qt::Key_S, Qt::AltModifier);
    userinput::typeKeys("A4");
    userinput::press(Qt::Key_C, Qt::AltModifier);
    userinput::press(Qt::Key_A, Qt::ControlModifier);
    userinput::typeKeys("2");
  });
  EXPECT_EQ(gfnPrintSetup(&owner), -1);
  buttons.sort();
  EXPECT_EQ(buttons, QStringList({"Cancel", "OK"}));
  EXPECT_EQ(textBoxes, 0) << "a box for a file name";
  EXPECT_TRUE(printers.contains(platform::Printer::PdfPrinterName())) << printers.join(", ").toStdString();
  EXPECT_EQ(qp.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(qp.pageLayout().pageSize().id(), QPageSize::A4);
  EXPECT_EQ(qp.copyCount(), 2);
  EXPECT_EQ(current.PdfOutput(), pdf);
  EXPECT_FALSE(QFileInfo::exists(pdf)) << "the set-up printed";

  // Cancel after a change keeps what OK set.
  userinput::clickInNextDialog("cmdCancel", [](QWidget* d) {
    userinput::clickAt(d->findChild<QRadioButton*>("optPortrait"));
  });
  EXPECT_EQ(gfnPrintSetup(&owner), 0);
  EXPECT_EQ(qp.pageLayout().orientation(), QPageLayout::Landscape);
  qp.setCopyCount(1);
  current.SetPdfOutput({});
}

TEST(ColourChoice, CancelOrErrorKeepsTheColour) {
  long colour = platform::RGB(1, 2, 3);
  SetColorDialog([](QWidget*, long, long& chosen) { chosen = 99; return false; });
  gfnPickColor(nullptr, colour);
  EXPECT_EQ(colour, platform::RGB(1, 2, 3));
  SetColorDialog([](QWidget*, long, long&) -> bool { throw std::runtime_error("dialog failed"); });
  gfnPickColor(nullptr, colour);
  EXPECT_EQ(colour, platform::RGB(1, 2, 3));
  SetColorDialog([](QWidget*, long initial, long& chosen) {
    chosen = initial == platform::RGB(1, 2, 3) ? platform::RGB(10, 20, 30) : 0;
    return true;
  });
  gfnPickColor(nullptr, colour);
  EXPECT_EQ(colour, platform::RGB(10, 20, 30));
  SetColorDialog({});
}
