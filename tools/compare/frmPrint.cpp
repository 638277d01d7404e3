/*
 * Collects the choices for one print run and turns them into print jobs on the printer object
 * shared through ReportPages::PagePrinter. At most one dialog exists at a time: Instance creates
 * it and then loads the stored settings, and Open shows it and decides afterwards whether it
 * survives. OKButton_Click checks the typed number and lets a PDF target be chosen before it calls
 * PrintCopies, which reads the included plots and captions straight from the comparison window. An
 * exception from printing travels back to OKButton_Click, which drops the open job, and Open
 * deletes the dialog once a run has marked it as unloaded.
 */
#include "tools/compare/frmPrint.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "platform/DialogGeometry.h"
#include "platform/MsgBox.h"
#include "platform/Printer.h"
#include "platform/QtText.h"
#include "platform/ScriptedActions.h"
#include "platform/SettingsStore.h"
#include "reportkit/PrintError.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "tools/compare/Compare.h"
#include "tools/compare/ComparePrintPages.h"
#include "tools/compare/frmCmp.h"
#include "tools/compare/frmSettings.h"

using platform::TwipsRect;

namespace {
// Clears itself when the dialog is destroyed, whether by Unload, by the deferred delete in Open or
// together with its parent window, so a stale pointer is never handed out.
QPointer<frmPrint> gInstance;
constexpr long kHelpTopic = HelpTopics::PrintDetails;
}  // namespace

// The owner counts only when a dialog is created; an existing one keeps the owner it was built
// with. Form_Load runs after the constructor because it needs the finished controls and their
// connected signals.
frmPrint& frmPrint::Instance(frmCmp* owner) {
  if (!gInstance) {
    gInstance = new frmPrint(owner);
    gInstance->Form_Load();
  }
  return *gInstance;
}

bool frmPrint::Exists() { return !gInstance.isNull(); }

// Deleting a null pointer does nothing, so this may be called when no dialog exists.
void frmPrint::Unload() { delete gInstance.data(); }

void frmPrint::Open(frmCmp* owner) {
  frmPrint& dlg = Instance(owner);
  dlg.setWindowModality(Qt::ApplicationModal);
  platform::ExecOrScripted(dlg, QStringLiteral("frmPrint"), [&dlg] { dlg.CancelButton_Click(); });
  // A cancelled dialog has unloaded_ still false and is kept for the next opening with its
  // entries. After a run it is deleted here, through the event loop, and not inside unload(),
  // which is still running within the dialog's own click handler.
  if (dlg.unloaded_) dlg.deleteLater();
}

frmPrint::frmPrint(frmCmp* owner) : QDialog(owner), owner_(owner) {
  setObjectName(QStringLiteral("frmPrint"));
  setWindowTitle(QStringLiteral("Print Details"));
  platform::MakeFixedDialog(this, 6090, 2955);
  Frame1 = new QGroupBox(QStringLiteral("Copies"), this);
  Frame1->setGeometry(TwipsRect(120, 0, 4455, 2535));
  Label1 = new QLabel(QStringLiteral("Number of Copies"), Frame1);
  Label1->setGeometry(TwipsRect(120, 240, 1575, 255));
  Text1 = new QLineEdit(QStringLiteral("1"), Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(TwipsRect(1440, 240, 495, 285));
  VScroll1 = new QScrollBar(Qt::Vertical, Frame1);
  VScroll1->setObjectName(QStringLiteral("VScroll1"));
  VScroll1->setRange(1, 32767);
  VScroll1->setValue(1);
  VScroll1->setGeometry(TwipsRect(1920, 240, 255, 255));
  Frame2 = new QGroupBox(QStringLiteral("Include"), Frame1);
  Frame2->setGeometry(TwipsRect(120, 600, 4215, 1455));
  chkBan = new QCheckBox(QStringLiteral("Custom Banner"), Frame2);
  chkBan->setObjectName(QStringLiteral("chkBan"));
  chkBan->setGeometry(TwipsRect(120, 360, 1815, 255));
  Command1 = new QPushButton(QStringLiteral("Select Banner..."), Frame2);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(TwipsRect(2280, 360, 1695, 255));
  chkCmp = new QCheckBox(QStringLiteral("Comparison Values"), Frame2);
  chkCmp->setObjectName(QStringLiteral("chkCmp"));
  chkCmp->setGeometry(TwipsRect(120, 720, 2775, 255));
  chkCmp->setChecked(true);
  chkPolarPrint = new QCheckBox(QStringLiteral("Polar Curves"), Frame2);
  chkPolarPrint->setObjectName(QStringLiteral("chkPolarPrint"));
  chkPolarPrint->setGeometry(TwipsRect(120, 1080, 2895, 255));
  chkPolarPrint->setChecked(true);
  ProgressBar1 = new QProgressBar(Frame1);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setGeometry(TwipsRect(240, 2160, 3855, 255));
  auto button = [this](const char* name, const char* caption, int top) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(TwipsRect(4740, top, 1272, 312));
    return b;
  };
  OKButton = button("OKButton", "Print", 60);
  CancelButton = button("CancelButton", "Cancel", 480);
  cmdHelp = button("cmdHelp", "Help", 900);
  cmdSetup = button("cmdSetup", "Printer Setup...", 1500);
  OKButton->setDefault(true);
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(TwipsRect(120, 2640, 4695, 255));

  // The label's whole text left of the copies box, which moves right as far as it needs.
  const int textLeft = std::max(Text1->x(), Label1->x() + Label1->sizeHint().width() + 4);
  // The order matters: the spinner is placed from the box's new position, and the label is widened
  // up to 2 pixels before the box. With the label at x = 8 and a text 110 pixels wide, textLeft is
  // at least 8 + 110 + 4 = 122, and the label then becomes 112 wide.
  Text1->move(textLeft, Text1->y());
  VScroll1->move(Text1->geometry().right() + 1, VScroll1->y());  // beside the box, not over its edge
  Label1->resize(textLeft - Label1->x() - 2, std::max(Label1->height(), Label1->sizeHint().height()));

  connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  connect(cmdSetup, &QPushButton::clicked, this, [this] { cmdSetup_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(chkBan, &QCheckBox::toggled, this, [this] { chkBan_Click(); });
  connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
  platform::FitFixedDialog(this);
  platform::CentreOnScreen(this);
}

// The printer's name, or the file that a PDF printer writes.
QString frmPrint::currentPrinter() {
  platform::Printer& printer = ReportPages::PagePrinter();
  const QString name = printer.DeviceName();
  return name.isEmpty() ? printer.PdfOutput() : name;
}

void frmPrint::Form_Load() {
  Label2->setText(QStringLiteral("Current Printer: ") + currentPrinter());
  Compare::BannerFile = platform::GetSetting(Compare::AppName, Compare::AppName, "BannerFilename", "");
  // The signals are already connected, so ticking the box here also runs chkBan_Click, which
  // stores "1" again. Any nonzero number counts as ticked.
  chkBan->setChecked(rt::Val(platform::GetSetting(Compare::AppName, Compare::ToolName, "IncludeBanner", "0")) != 0);
  frmSettings::Instance(owner_).msbLoadBanner();
}

void frmPrint::chkBan_Click() {
  platform::SaveSetting(Compare::AppName, Compare::ToolName, "IncludeBanner", chkBan->isChecked() ? "1" : "0");
}

void frmPrint::Command1_Click() { frmSettings::ShowBannerPicker(this); }

void frmPrint::cmdSetup_Click() {
  ReportSupport::gfnPrintSetup(this);
  // The setup dialog may have changed the shared printer, so the name is read again.
  Label2->setText(QStringLiteral("Current Printer: ") + currentPrinter());
}

void frmPrint::cmdHelp_Click() { ToolFrame::gsbShowHelp(kHelpTopic); }

// OKButton_Click reads only Text1, so the spinner affects a run solely through the text it writes
// here.
void frmPrint::VScroll1_Change() { Text1->setText(QString::number(VScroll1->value())); }

// Hiding ends the modal loop that Open waits in, without setting unloaded_.
void frmPrint::CancelButton_Click() { hide(); }

// Escape arrives here, so it keeps the dialog's state just as the Cancel button does.
void frmPrint::reject() { CancelButton_Click(); }

void frmPrint::closeEvent(QCloseEvent* event) {
  // The close is refused and turned into a hide, so the title bar's close button behaves like
  // Cancel.
  event->ignore();
  CancelButton_Click();
}

void frmPrint::unload() {
  // The flag must be set before the modal loop ends, because Open tests it as soon as the dialog
  // returns.
  unloaded_ = true;
  hide();
  done(QDialog::Accepted);
}

// Expects copies to be at least 1, since it divides by it; OKButton_Click ensures that. Without an
// owner the plot list stays empty.
void frmPrint::PrintCopies(int copies) {
  platform::Printer& printer = ReportPages::PagePrinter();
  ComparePrint::PlotPagesInput plots;
  if (owner_) {
    for (int i = 0; i < owner_->lstInclude->count(); ++i)
      plots.entries.push_back(platform::FromQString(owner_->lstInclude->item(i)->text()));
    for (std::size_t f = 0; f < 3; ++f) plots.captions[f] = platform::NamesFromQString(owner_->chkFile[f]->text());
    plots.scaleBox = owner_->pic2d;
  }
  // Each copy advances the bar twice, once after the table and once after the curves, even when a
  // part is not ticked. For 3 copies the step is 100 / 6, rounded to 17; six steps would give 102,
  // hence the cap at 100.
  const int step = int(rt::Round(100.0 / (2.0 * copies)));
  auto advance = [this, step] { ProgressBar1->setValue(std::min(100, ProgressBar1->value() + step)); };
  for (int copy = 1; copy <= copies; ++copy) {
    // Page number, layout and orientation are set anew for each copy, because the previous one may
    // have left the printer in portrait with its pages counted.
    ReportPages::gPageNumber = 1;
    ReportPages::gsbSetPageLayout();
    printer.SetOrientation(QPageLayout::Landscape);
    if (chkCmp->isChecked())
      ComparePrint::msbPrintCmpTable(chkBan->isChecked() ? frmSettings::Instance(owner_).LEAD1 : nullptr);
    advance();
    if (chkPolarPrint->isChecked()) {
      // A new page is needed only after the table; without it the curves start on the document's
      // first page.
      if (chkCmp->isChecked()) printer.NewPage();
      printer.SetOrientation(QPageLayout::Portrait);
      ComparePrint::gsbPrintCmpPolar(plots);
    }
    advance();
    printer.EndDoc();
  }
}

void frmPrint::OKButton_Click() {
  const std::string text = platform::FromQString(Text1->text());
  // Text that is not a number leaves the dialog open and prints nothing.
  if (!rt::IsNumeric(text)) return;
  platform::Printer& printer = ReportPages::PagePrinter();
  try {
    const double wanted = rt::CDbl(text);
    // The size is tested before the conversion, so that a value too large for CInt does not raise
    // an error. An entry of 40000 becomes 0 and is then handled as out of range.
    const int copies = std::fabs(wanted) < 32767.5 ? rt::CInt(wanted) : 0;
    // A number of copies outside the range prints nothing and closes the dialog.
    if (copies < 1 || copies > MaxCopies) {
      unload();
      return;
    }
    // The PDF printer's save dialog: its Cancel prints nothing and leaves this dialog open.
    if (!ReportPages::gfnChoosePdfFile(this, Compare::CompareFileCount >= 1 ? Compare::CompareRecords(1).Filename : ""))
      return;
    // The PDF file has been chosen by now, once for the whole run and not per copy.
    PrintCopies(copies);
  } catch (const std::exception& e) {
    // The copy under way is abandoned, so that no half document is printed.
    printer.KillDoc();
    PrintError::Show(e, this);
  }
  // Reached after a full run and also after a failed one, once its message has been shown.
  unload();
}
