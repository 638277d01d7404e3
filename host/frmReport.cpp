#include "host/frmReport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTemporaryFile>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <cstdio>

#include "exchange/ToolFrameTools.h"
#include "host/DialogGeometry.h"
#include "platform/CommonDialog.h"
#include "platform/KnownFolders.h"
#include "platform/Printer.h"
#include "platform/RichText.h"

using VeldraMain::PathFromQString;
using VeldraMain::PathToQString;
using VeldraMain::TwipsRect;

frmReport::frmReport(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Report"));
  VeldraMain::MakeFixedDialog(this, 8730, 5445);
  rtfReport = new QTextEdit(this);
  rtfReport->setGeometry(TwipsRect(60, 60, 7215, 5295));
  rtfReport->setReadOnly(true);
  rtfReport->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  cmdOk = new QPushButton(QStringLiteral("Close"), this);
  cmdOk->setGeometry(TwipsRect(7440, 60, 1212, 312));
  cmdOk->setDefault(true);
  cmdPrint = new QPushButton(QStringLiteral("Print"), this);
  cmdPrint->setGeometry(TwipsRect(7440, 480, 1212, 312));
  cmdPrint->setAutoDefault(false);
  cmdHelp = new QPushButton(QStringLiteral("Help"), this);
  cmdHelp->setGeometry(TwipsRect(7440, 900, 1212, 312));
  cmdHelp->setAutoDefault(false);
  cmdHelp->hide();
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ToolFrame::gsbShowHelp(HelpID); });
  connect(cmdOk, &QPushButton::clicked, this, &frmReport::cmdOk_Click);
  connect(cmdPrint, &QPushButton::clicked, this, &frmReport::cmdPrint_Click);
  VeldraMain::FitFixedDialog(this);
  if (parent) {
    const QRect p = parent->frameGeometry();
    // Kept on the screen when the window it is centred over is smaller or lies near an edge.
    move(platform::OnScreen(QPoint(p.x() + (p.width() - width()) / 2, p.y() + (p.height() - height()) / 2), size()));
  } else {
    VeldraMain::CentreOnScreen(this);
  }
}

void frmReport::SetHelpTopic(long topic) {
  HelpID = topic;
  cmdHelp->setVisible(topic != 0);
}

std::string frmReport::ReportPath() { return platform::KnownFolders::UserDataFolder(true) + "/report.txt"; }

bool frmReport::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  return QDialog::event(e);
}

// From the second character on the paragraphs are indented by 360 twips; nothing stays selected.
void frmReport::Form_Activate() {
  QTextCursor c(rtfReport->document());
  c.setPosition(std::min(1, rtfReport->document()->characterCount() - 1));
  c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  QTextBlockFormat f;
  f.setLeftMargin(360.0 / 15);
  c.mergeBlockFormat(f);
  c.clearSelection();
  c.setPosition(std::min(1, rtfReport->document()->characterCount() - 1));
  rtfReport->setTextCursor(c);
}

// Saving never follows a link at report.txt and fails silently.
void frmReport::saveReport() {
  if (saved_) return;
  saved_ = true;
  try {
    const std::string target = ReportPath();
    QTemporaryFile file(PathToQString(target) + QStringLiteral(".XXXXXX"));
    if (!file.open()) return;
    file.write(platform::DocumentToRtf(*rtfReport->document()));
    if (!file.flush()) return;
    file.close();
    if (std::rename(PathFromQString(file.fileName()).c_str(), target.c_str()) == 0) file.setAutoRemove(false);
  } catch (...) {
  }
}

void frmReport::cmdOk_Click() {
  saveReport();
  accept();
}

void frmReport::reject() {
  saveReport();
  QDialog::reject();
}

void frmReport::closeEvent(QCloseEvent* e) {
  saveReport();
  QDialog::closeEvent(e);
}

void frmReport::cmdPrint_Click() {
  platform::CommonDialog dlg;
  dlg.Flags = 1048844;
  const platform::DialogResult r = dlg.ShowPrinter(this);
  if (r.cancelled) return;
  platform::Printer printer;
  if (!r.printFile.isEmpty()) printer.SetPdfOutput(r.printFile);
  else if (!r.printerName.isEmpty() && !printer.SetDeviceName(r.printerName)) return;
  if (!printer.AskForPdfFile(this, QCoreApplication::applicationName() + QStringLiteral(" - Report"))) return;
  QTextCursor c = rtfReport->textCursor();
  if (c.hasSelection()) {
    QTextDocument part;
    QTextCursor(&part).insertFragment(c.selection());
    part.print(&printer.qprinter());
  } else {
    rtfReport->document()->print(&printer.qprinter());
  }
}
