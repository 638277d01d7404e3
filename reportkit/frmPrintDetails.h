#pragma once
// frmPrintDetails, the "Print Details" dialog that the roadway, interior and floodlight reports
// share: Ok, Cancel, Help (topic 19) and "Print Setup..." beside the "Copies" frame with the copies
// box and its spinner, the "Include:" frame that a tool fills with its section check boxes, and
// the progress bar. Cancel, Esc and the close box set gDialogCancelled and unload the dialog; Print
// Setup changes the current printer for the rest of the program's life.
//
// A tool derives its dialog, adds its boxes (AddSection), ticks them from its settings and gives
// cmdOk_Click its sections in their fixed order; gsbPrintCopies prints each copy as a document
// of its own, numbered from page 1. An error of the run is shown in the "Print Error" box; the
// copy it interrupted is abandoned whole (KillDoc), so no half document reaches the printer, and
// copies already ended stay printed.
#include <QDialog>

#include <functional>
#include <vector>

#include "exchange/HelpTopics.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
namespace ReportFrame {
class ReportSettingsValues;
}

class frmPrintDetails : public QDialog {
  Q_OBJECT
 public:
  // The tool's sizes in twips and the spinner's range of copies.
  struct Layout {
    int FormHeight = 3525;     // the form; its width is 4695
    int CopiesHeight = 3375;   // the "Copies" frame
    int IncludeHeight = 2175;  // the "Include:" frame
    int ProgressTop = 2940;    // the progress bar in the "Copies" frame
    int MinCopies = 1;
    int MaxCopies = 99;
  };
  // A section of the report: printed when its box is ticked (always when it has none); the bar
  // shows progress after it, whether or not it was printed.
  struct Section {
    QCheckBox* box = nullptr;
    std::function<void()> print;
    int progress = 0;
  };

  inline static constexpr long HelpTopic = HelpTopics::PrintDetails;

  explicit frmPrintDetails(const Layout& layout, QWidget* parent = nullptr);

  // A check box of the "Include:" frame at its place in twips (left 120).
  QCheckBox* AddSection(const char* name, const char* caption, int top, int width, int height);
  // A section box of a tool's table: the box it makes, its name, caption and size (twips), the
  // setting that ticks it, and its section's print routine and progress.
  struct SectionBox {
    QCheckBox** box;
    const char* name;
    const char* caption;
    int width, height;
    const char* settingKey;
    std::function<void()> print;
    int progress;
  };
  // The tool's boxes, in the "Include:" frame (named frameName) one under another from 300 twips
  // in steps of 300, ticked from settings (TickSections); the form sized (FinishLayout). The
  // frame's cmdOk_Click prints their sections in this order.
  void AddSections(const char* frameName, std::vector<SectionBox> boxes,
                   const ReportFrame::ReportSettingsValues& settings);
  // Ticks each box of the table from its setting in memory (this run only, never written back).
  void TickSections();
  // Sizes the form once the tool's boxes exist.
  void FinishLayout();

  // The whole number shown in the copies box.
  int Copies() const;
  // The print run over the sections for every copy; true when it finished. The PDF printer asks
  // for its file first: a cancel there returns false with the dialog still open. Otherwise the
  // run ends by unloading the dialog either way, gDialogCancelled 0 after a finished run and -1
  // after an error.
  bool gsbPrintCopies(const std::vector<Section>& sections);

  // The print run over the table's sections (gsbPrintCopies).
  virtual void cmdOk_Click();
  // The page layout of the run and the first page number of each copy (0: no page numbers).
  virtual void SetPageLayout();
  virtual int FirstPageNumber() const { return 1; }
  void cmdCancel_Click();
  void cmdHelp_Click();
  void cmdPrintSetup_Click();
  // The close box and Esc: what Cancel does.
  void reject() override;

  // Shows the dialog modally; while a test's action script is in use its next line answers the
  // dialog instead (logged under formName), and a line that presses nothing cancels it.
  void ShowModal(const QString& formName);

  QPushButton *cmdOk = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr, *cmdPrintSetup = nullptr;
  QGroupBox* fraPrintCopies = nullptr;
  QLabel* labPrintCopies = nullptr;
  QLineEdit* txtCopies = nullptr;
  QSpinBox* spnCopies = nullptr;
  QGroupBox* fraInclude = nullptr;
  QProgressBar* prgBar = nullptr;

 private:
  void unload(int result);
  Layout layout_;
  std::vector<SectionBox> boxes_;
  const ReportFrame::ReportSettingsValues* settings_ = nullptr;
};
