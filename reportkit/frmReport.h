#pragma once
// The report window: a read-only rich text with "Print" and "Close", and "Help" when the caller
// gives a help topic; closing it keeps what it shows as RTF in report.txt (per-user data folder).
// In a library of its own (veldra_report_window): the host and the library tool show it.
#include <QDialog>
#include <QPushButton>
#include <QTextEdit>
#include <string>

class frmReport : public QDialog {
  Q_OBJECT
 public:
  explicit frmReport(QWidget* parent = nullptr);

  QTextEdit* rtfReport;
  QPushButton* cmdOk;
  QPushButton* cmdPrint;
  QPushButton* cmdHelp;  // hidden until SetHelpTopic gives a topic

  // Shows the Help button, which opens the given help topic.
  void SetHelpTopic(long topic);
  long HelpID = 0;

  void Form_Activate();
  void cmdOk_Click();
  void cmdPrint_Click();
  // Where closing the window saves its content.
  static std::string ReportPath();
  void reject() override;  // Esc and the close box save as "Close" does

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void saveReport();
  bool saved_ = false;
};
