#include "reportkit/SettingsDialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>
#include <utility>
#include <vector>

#include "exchange/ToolFrameTools.h"
#include "platform/DialogGeometry.h"
#include "platform/QtText.h"
#include "platform/ScriptedActions.h"
#include "platform/Units.h"
#include "reportkit/ReportSettings.h"
#include "reportkit/ReportSupport.h"

namespace ReportFrame {

SettingsDialog::SettingsDialog(QWidget* parent, std::function<void()> restore)
    : QDialog(parent), restore_(std::move(restore)) {}

void SettingsDialog::gsbWireOkCancel(QPushButton* ok, QPushButton* cancel, std::function<void()> okClick) {
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [click = std::move(okClick)] { click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void SettingsDialog::Swatch::Set(long c) {
  color = c;
  pic->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;")
                         .arg(platform::ColorFromLong(c).name()));
}

QCheckBox* SettingsDialog::check(const char* name, const char* text) {
  return named(new QCheckBox(QString::fromLatin1(text)), QString::fromLatin1(name));
}

QPushButton* SettingsDialog::swatch(Swatch& s, const QString& name) {
  s.pic = named(new QPushButton, name);
  // The design size at least, as large as a button needs with this desktop's style.
  s.pic->setFixedSize(QSize(platform::TwipsToPixels(495), platform::TwipsToPixels(255)).expandedTo(s.pic->minimumSizeHint()));
  connect(s.pic, &QPushButton::clicked, this, [this, &s] {
    long c = s.color;
    ReportSupport::gfnPickColor(this, c);
    s.Set(c);
  });
  return s.pic;
}

void SettingsDialog::gsbShowChecks(const CheckKeys& boxes, const ReportSettingsValues& s) {
  for (const auto& [box, key] : boxes) box->setChecked(s.Bool(key));
}

void SettingsDialog::gsbTakeChecks(const CheckKeys& boxes, ReportSettingsValues& s) {
  for (const auto& [box, key] : boxes) s.SetBool(key, box->isChecked());
}

void SettingsDialog::gsbTakePlotExtents(ReportSettingsValues& s, bool isStatic, const QLineEdit* value) {
  s.SetBool("PlotExtentsStatic", isStatic);
  if (isStatic) s.Set("PlotExtentsStaticValue", ReportSupport::gfnValRegional(platform::FromQString(value->text())));
}

void SettingsDialog::gsbAddButtonColumn(QBoxLayout* top, const char* restoreCaption, std::function<void()> okClick,
                                        std::function<void()> helpClick, std::function<void()> restoreClick) {
  auto* column = new QVBoxLayout;
  top->addLayout(column);
  QSize size(platform::TwipsToPixels(1272), platform::TwipsToPixels(312));
  std::vector<QPushButton*> buttons;
  for (auto [b, name, caption] : {std::tuple{&cmdOk, "cmdOk", "Ok"}, std::tuple{&cmdCancel, "cmdCancel", "Cancel"},
                                  std::tuple{&cmdHelp, "cmdHelp", "Help"},
                                  std::tuple{&cmdRestore, "cmdRestore", restoreCaption}}) {
    *b = new QPushButton(QString::fromLatin1(caption));
    (*b)->setObjectName(QString::fromLatin1(name));
    size = size.expandedTo((*b)->minimumSizeHint());
    column->addWidget(*b);
    buttons.push_back(*b);
  }
  for (QPushButton* b : buttons) b->setFixedSize(size);
  column->addStretch();
  gsbWireOkCancel(cmdOk, cmdCancel, std::move(okClick));
  connect(cmdHelp, &QPushButton::clicked, this, [click = std::move(helpClick)] { click(); });
  connect(cmdRestore, &QPushButton::clicked, this, [click = std::move(restoreClick)] { click(); });
}

void SettingsDialog::gsbFinishOk(const std::function<void()>& save) {
  ReportSupport::gDialogCancelled = 0;
  save();
  closingByCode_ = true;
  accept();
}

void SettingsDialog::cmdCancel_Click() {
  restore_();
  ReportSupport::gDialogCancelled = -1;
  closingByCode_ = true;
  QDialog::reject();
}

void SettingsDialog::ShowModal(const char* name) {
  ReportSupport::gDialogCancelled = -1;
  setWindowModality(Qt::ApplicationModal);
  // Fixed at the size its controls need: the user cannot resize it. Centred on the screen, not on
  // the window that opens it (which may lie near an edge), and never with its title bar above the
  // screen's top.
  if (layout()) layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  setFixedSize(size());
  platform::CentreOnScreen(this);
  platform::ExecOrScripted(*this, QString::fromLatin1(name), [this] { cmdCancel_Click(); });
}

void SettingsDialog::reject() {
  if (closingByCode_) {
    QDialog::reject();
    return;
  }
  cmdCancel_Click();
}

ReportSettingsDialog::ReportSettingsDialog(QWidget* parent, std::function<void()> restore,
                                           std::function<void()> defaults, long helpTopic)
    : SettingsDialog(parent, std::move(restore)), defaults_(std::move(defaults)), helpTopic_(helpTopic) {}

void ReportSettingsDialog::gsbAddButtonColumn(QBoxLayout* top, std::function<void()> okClick) {
  SettingsDialog::gsbAddButtonColumn(top, "Reset Defaults", std::move(okClick), [this] { cmdHelp_Click(); },
                                     [this] { cmdRestore_Click(); });
}

void ReportSettingsDialog::cmdRestore_Click() {
  defaults_();
  msbSetSettings();
}

void ReportSettingsDialog::cmdHelp_Click() { ToolFrame::gsbShowHelp(helpTopic_); }

void ReportSettingsDialog::chkSummary_Click() { chkBanner->setEnabled(chkSummary->isChecked()); }

}  // namespace ReportFrame
