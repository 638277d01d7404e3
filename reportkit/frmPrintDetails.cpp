#include "reportkit/frmPrintDetails.h"

#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "exchange/ToolFrameTools.h"
#include "platform/DialogGeometry.h"
#include "platform/FormSize.h"
#include "platform/MsgBox.h"
#include "platform/Printer.h"
#include "platform/QtText.h"
#include "platform/ScriptedActions.h"
#include "platform/Units.h"
#include "reportkit/PrintError.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/ReportSettings.h"
#include "reportkit/ReportSupport.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"

namespace {

QRect twips(int left, int top, int width, int height) {
  return QRect(platform::TwipsToPixels(left), platform::TwipsToPixels(top), platform::TwipsToPixels(width),
               platform::TwipsToPixels(height));
}

// The up-down control beside the copies box: the spin buttons alone, the box shows the number.
class UpDown : public QSpinBox {
 public:
  explicit UpDown(QWidget* parent) : QSpinBox(parent) {
    lineEdit()->hide();
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  }
  QSize minimumSizeHint() const override { return {platform::TwipsToPixels(240), platform::TwipsToPixels(288)}; }
  QSize sizeHint() const override { return minimumSizeHint(); }
};

}  // namespace

frmPrintDetails::frmPrintDetails(const Layout& layout, QWidget* parent) : QDialog(parent), layout_(layout) {
  setWindowTitle(QStringLiteral("Print Details"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto button = [this](const char* name, const char* caption, int top) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(twips(3360, top, 1272, 312));
    return b;
  };
  cmdOk = button("cmdOk", "Ok", 120);
  cmdCancel = button("cmdCancel", "Cancel", 540);
  cmdHelp = button("cmdHelp", "Help", 1020);
  cmdPrintSetup = button("cmdPrintSetup", "Print Setup...", 1500);
  cmdOk->setDefault(true);
  cmdOk->setAutoDefault(true);

  fraPrintCopies = new QGroupBox(QStringLiteral("Copies"), this);
  fraPrintCopies->setObjectName(QStringLiteral("fraPrintCopies"));
  fraPrintCopies->setGeometry(twips(60, 60, 3132, layout.CopiesHeight));
  labPrintCopies = new QLabel(QStringLiteral("Number Of Copies"), fraPrintCopies);
  labPrintCopies->setObjectName(QStringLiteral("labPrintCopies"));
  labPrintCopies->setGeometry(twips(120, 300, 1392, 252));
  txtCopies = new QLineEdit(QStringLiteral("1"), fraPrintCopies);
  txtCopies->setObjectName(QStringLiteral("txtCopies"));
  txtCopies->setReadOnly(true);
  txtCopies->setBackgroundRole(QPalette::Button);
  txtCopies->setAutoFillBackground(true);
  txtCopies->setGeometry(twips(1620, 300, 372, 288));
  spnCopies = new UpDown(fraPrintCopies);
  spnCopies->setObjectName(QStringLiteral("spnCopies"));
  spnCopies->setRange(layout.MinCopies, layout.MaxCopies);
  spnCopies->setValue(qBound(layout.MinCopies, 1, layout.MaxCopies));
  txtCopies->setText(QString::number(spnCopies->value()));
  spnCopies->setGeometry(twips(1980, 300, 240, 288));
  // The box shows the spinner's number; a number put into the box moves the spinner, which keeps
  // it inside its range.
  connect(spnCopies, qOverload<int>(&QSpinBox::valueChanged), this,
          [this](int n) { txtCopies->setText(QString::number(n)); });
  connect(txtCopies, &QLineEdit::textChanged, this, [this](const QString& t) {
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    spnCopies->setValue(ok ? n : spnCopies->minimum());
    if (txtCopies->text() != QString::number(spnCopies->value())) txtCopies->setText(QString::number(spnCopies->value()));
  });

  fraInclude = new QGroupBox(QStringLiteral("Include:"), fraPrintCopies);
  fraInclude->setObjectName(QStringLiteral("fraInclude"));
  fraInclude->setGeometry(twips(120, 660, 2895, layout.IncludeHeight));
  prgBar = new QProgressBar(fraPrintCopies);
  prgBar->setObjectName(QStringLiteral("prgBar"));
  prgBar->setRange(0, 100);
  prgBar->setValue(0);
  prgBar->setGeometry(twips(120, layout.ProgressTop, 2895, 315));
  prgBar->hide();

  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  connect(cmdPrintSetup, &QPushButton::clicked, this, [this] { cmdPrintSetup_Click(); });
}

QCheckBox* frmPrintDetails::AddSection(const char* name, const char* caption, int top, int width, int height) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), fraInclude);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(twips(120, top, width, height));
  return box;
}

void frmPrintDetails::AddSections(const char* frameName, std::vector<SectionBox> boxes,
                                  const ReportFrame::ReportSettingsValues& settings) {
  fraInclude->setObjectName(QString::fromLatin1(frameName));
  int top = 300;
  for (SectionBox& b : boxes) {
    *b.box = AddSection(b.name, b.caption, top, b.width, b.height);
    top += 300;
  }
  boxes_ = std::move(boxes);
  settings_ = &settings;
  FinishLayout();
  TickSections();
}

void frmPrintDetails::TickSections() {
  for (const SectionBox& b : boxes_) (*b.box)->setChecked(settings_->Bool(b.settingKey));
}

void frmPrintDetails::cmdOk_Click() {
  std::vector<Section> sections;
  for (const SectionBox& b : boxes_) sections.push_back({*b.box, b.print, b.progress});
  gsbPrintCopies(sections);
}

void frmPrintDetails::FinishLayout() {
  platform::StartAtDesignSize(*this, 4695, layout_.FormHeight, true);
  // The copies box stands right of its label as this desktop's font draws it, the spinner right
  // of the box as it has grown.
  txtCopies->move(std::max(txtCopies->x(), labPrintCopies->geometry().right() + 4), txtCopies->y());
  spnCopies->move(std::max(spnCopies->x(), txtCopies->geometry().right() + 1), spnCopies->y());
  // The buttons stand right of the "Copies" frame as its boxes have grown, so that the frame
  // never lies over them and takes their clicks.
  const int gap = platform::TwipsToPixels(168);
  const int left = std::max(cmdOk->x(), fraPrintCopies->geometry().right() + 1 + gap);
  for (QPushButton* b : {cmdOk, cmdCancel, cmdHelp, cmdPrintSetup}) b->move(left, b->y());
  const int edge = platform::TwipsToPixels(63);
  setFixedSize(size().expandedTo(QSize(cmdOk->geometry().right() + 1 + edge, height())));
  platform::CentreOnScreen(this);
}

int frmPrintDetails::Copies() const { return txtCopies->text().trimmed().toInt(); }

void frmPrintDetails::unload(int result) {
  prgBar->hide();
  done(result);
}

bool frmPrintDetails::gsbPrintCopies(const std::vector<Section>& sections) {
  platform::Printer& printer = ReportPages::PagePrinter();
  struct Hourglass {
    bool on = false;
    void restore() {
      if (on) QGuiApplication::restoreOverrideCursor();
      on = false;
    }
    ~Hourglass() { restore(); }
  } hourglass;
  // The PDF printer's save dialog comes first; its Cancel prints nothing and leaves the dialog.
  if (!ReportPages::gfnChoosePdfFile(
          this, ReportSupport::WorkingRecords.Count() >= 1 ? ReportSupport::WorkingRecords(1).Filename : ""))
    return false;
  try {
    // The printer's surface is in twips already.
    SetPageLayout();
    prgBar->setValue(0);
    prgBar->show();
    const int copies = Copies();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    hourglass.on = true;
    for (int copy = 1; copy <= copies; ++copy) {
      ReportPages::gPageNumber = FirstPageNumber();
      for (const Section& s : sections) {
        if ((!s.box || (s.box->isEnabled() && s.box->isChecked())) && s.print) s.print();
        prgBar->setValue(s.progress);
      }
      printer.EndDoc();
    }
  } catch (const std::exception& e) {
    hourglass.restore();
    // The interrupted copy is abandoned, so that no half document is printed.
    printer.KillDoc();
    PrintError::Show(e, this);
    ReportSupport::gDialogCancelled = -1;
    unload(QDialog::Rejected);
    return false;
  }
  hourglass.restore();
  ReportSupport::gDialogCancelled = 0;
  unload(QDialog::Accepted);
  return true;
}

void frmPrintDetails::SetPageLayout() { ReportPages::gsbSetPageLayout(); }

void frmPrintDetails::cmdCancel_Click() {
  ReportSupport::gDialogCancelled = -1;
  unload(QDialog::Rejected);
}

void frmPrintDetails::cmdHelp_Click() { ToolFrame::gsbShowHelp(HelpTopic); }

void frmPrintDetails::cmdPrintSetup_Click() { ReportSupport::gfnPrintSetup(this); }

void frmPrintDetails::reject() { cmdCancel_Click(); }

void frmPrintDetails::ShowModal(const QString& formName) {
  setWindowModality(Qt::ApplicationModal);
  platform::CentreOnScreen(this);
  platform::ExecOrScripted(*this, formName, [this] { cmdCancel_Click(); });
}
