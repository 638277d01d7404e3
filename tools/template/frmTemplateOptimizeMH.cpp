#include "tools/template/frmTemplateOptimizeMH.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "platform/DialogGeometry.h"
#include "platform/ScriptedActions.h"
#include "platform/Units.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/ReportWindowParts.h"
#include "runtime/MessageHook.h"
#include "tools/template/TemplateOptimize.h"
#include "tools/template/TemplateSettings.h"
#include "tools/template/frmTemplate.h"

using namespace TemplateMod;

namespace {

QRect twips(int left, int top, int width, int height) {
  return QRect(platform::TwipsToPixels(left), platform::TwipsToPixels(top), platform::TwipsToPixels(width),
               platform::TwipsToPixels(height));
}

constexpr const char* kTitle = "Optimize MH";
constexpr int kStyle = rt::vbExclamation + rt::vbSystemModal;

}  // namespace

frmTemplateOptimizeMH::frmTemplateOptimizeMH(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmTemplateOptimizeMH"));
  setWindowTitle(QStringLiteral("Optimize MH"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(platform::TwipsToPixels(4605), platform::TwipsToPixels(2025));
  auto* frame = new QGroupBox(QStringLiteral("Optimize MH"), this);
  frame->setGeometry(twips(60, 60, 3120, 1800));
  auto row = [frame](const char* caption, const char* name, int top) {
    auto* l = new QLabel(QString::fromLatin1(caption), frame);
    l->setGeometry(twips(120, top + 30, 1680, 255));
    auto* b = new QLineEdit(frame);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(twips(1860, top, 960, 285));
    return b;
  };
  txtIsoLine = row("Isoline To Optimize", "txtIsoLine", 270);
  txtMHIncr = row("MH Increment", "txtMHIncr", 630);
  txtOptimizedMH = row("Optimized MH", "txtOptimizedMH", 990);
  txtOptimizedMH->setReadOnly(true);
  txtOptimizedMH->setStyleSheet(QStringLiteral("background-color: palette(button);"));
  auto* selectAll = new ReportFrame::SelectAllOnFocus(this);
  txtIsoLine->installEventFilter(selectAll);
  txtMHIncr->installEventFilter(selectAll);
  // The height the search is measuring, beside "Optimize Now" while it runs.
  labTrying = new QLabel(frame);
  labTrying->setObjectName(QStringLiteral("labTrying"));
  labTrying->setGeometry(twips(120, 1410, 1440, 285));
  labTrying->hide();
  cmdCalculate = new QPushButton(QStringLiteral("Optimize Now"), frame);
  cmdCalculate->setObjectName(QStringLiteral("cmdCalculate"));
  cmdCalculate->setGeometry(twips(1620, 1380, 1440, 330));
  cmdCalculate->setDefault(true);
  auto button = [this](const char* name, const char* text, int top) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(twips(3300, top, 1200, 330));
    b->setAutoDefault(false);
    return b;
  };
  cmdOk = button("cmdOk", "Ok", 150);
  cmdCancel = button("cmdCancel", "Cancel", 570);
  cmdHelp = button("cmdHelp", "Help", 990);
  connect(cmdCalculate, &QPushButton::clicked, this, [this] { cmdCalculate_Click(); });
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  platform::FitFixedDialog(this);
  Form_Load();
}

void frmTemplateOptimizeMH::Form_Load() {
  txtIsoLine->setText(frmTemplate::BoxText(OptimizeIsoValue));
  txtMHIncr->setText(frmTemplate::BoxText(TemplateSettings.MHIncr));
  txtOptimizedMH->clear();
}

void frmTemplateOptimizeMH::cmdCalculate_Click() {
  const float value = float(frmTemplate::BoxValue(txtIsoLine));
  const float increment = float(frmTemplate::BoxValue(txtMHIncr));
  if (!(value > 0)) {
    rt::MsgBox("Isoline Value must be greater than 0. Please change and try again.", kStyle, kTitle);
    return;
  }
  if (!(increment > 0)) {
    rt::MsgBox("Mounting Height Increment must be greater than 0. Please change and try again.", kStyle, kTitle);
    return;
  }
  if (ReportSupport::WorkingRecords.Count() < 1) ReportSupport::WorkingRecords.ReDim(1);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  labTrying->show();
  auto done = [this] {
    labTrying->hide();
    QGuiApplication::restoreOverrideCursor();
  };
  float best = 0;
  try {
    // Each height is shown as its measuring starts; the line is painted at once, as the search
    // lets no other message of the window run.
    best = gfnOptimizeMH(ReportSupport::WorkingRecords(1), value, increment, [this](double h) {
      labTrying->setText(QStringLiteral("Trying ") + frmTemplate::BoxText(float(h)));
      labTrying->repaint();
    });
  } catch (...) {
    done();
    throw;
  }
  done();
  if (best != 0) {
    txtOptimizedMH->setText(frmTemplate::BoxText(best));
  } else {
    txtOptimizedMH->setText(QStringLiteral("N.A."));
    rt::MsgBox("Unable to optimize this luminaire arrangement and isoline value combination. Please change either "
               "the arrangement and/or the isoline value and try again.",
               kStyle, kTitle);
  }
}

void frmTemplateOptimizeMH::cmdOk_Click() {
  ReportSupport::gDialogCancelled = 0;
  const float found = float(frmTemplate::BoxValue(txtOptimizedMH));
  if (found > 0) OptimizedMH = found;
  accept();
}

void frmTemplateOptimizeMH::cmdCancel_Click() {
  ReportSupport::gDialogCancelled = -1;
  QDialog::reject();
}

void frmTemplateOptimizeMH::reject() { cmdCancel_Click(); }

void frmTemplateOptimizeMH::cmdHelp_Click() { ToolFrame::gsbShowHelp(HelpTopics::TemplateOptimizeMountingHeight); }

void frmTemplateOptimizeMH::ShowModal() {
  ReportSupport::gDialogCancelled = -1;
  setWindowModality(Qt::ApplicationModal);
  platform::CentreOnScreen(this);
  platform::ExecOrScripted(*this, QStringLiteral("frmTemplateOptimizeMH"), [this] { cmdCancel_Click(); });
}
