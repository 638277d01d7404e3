#pragma once
// frmTemplateSymbolsNormal ("Luminaire Symbols"): every file of the Symbols folder, sorted without
// regard to case, drawn in a square table of up to 25 cells a page (a file that does not load as a
// symbol takes no cell), the page chosen by the scroll bar; a click chooses a cell's symbol, the
// swatch its housing colour, and the choice is drawn enlarged. It works on the current-symbol state
// and SymbolOutline: Ok leaves the choice loaded at the current scales, Cancel and the close box
// put both back as they were when the dialog was shown. It is hidden, not unloaded, between uses.
#include <QDialog>

#include <string>
#include <vector>

#include "runtime/Array.h"
#include "tools/template/TemplateSymbols.h"

class QLabel;
class QPushButton;
class QScrollBar;
namespace platform {
class PictureBox;
}

class frmTemplateSymbolsNormal : public QDialog {
  Q_OBJECT
 public:
  explicit frmTemplateSymbolsNormal(QWidget* parent = nullptr);

  // Every showing: the table, the swatch and the choice.
  void Form_Activate();
  void msbDrawSymbolTable();
  void msbUpdateSymbolTable(int firstFile, int end);
  void msbDrawCurSymbol();
  void picSymbols_MouseDown(double x, double y);
  void picSymbols_Click();
  void picSymbols_DblClick();
  void picColor_Click();
  void vsbSymbols_Change();
  void cmdOk_Click();
  void cmdCancel_Click();
  void cmdHelp_Click();
  // Notes the state Cancel gives back, shows the dialog modally (the action script answers it in
  // tests) and leaves gDialogCancelled -1 unless Ok closed it.
  void ShowModal();

  platform::PictureBox *picSymbols = nullptr, *picCurSymbol = nullptr;
  QScrollBar* vsbSymbols = nullptr;
  QLabel* shpColor = nullptr;
  QPushButton *cmdOk = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;
  std::vector<std::string> lstSymbols;  // the folder's file names, sorted
  int FileCount = 0;
  int TableColumns = 0;
  double CellSize = 0;
  rt::Array1<std::string> CellNames;  // 1..FileCount + 1
  int ClickedCell = 0;

  // The close box and Esc cancel.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TemplateMod::CurrentSymbol shown_;  // as the dialog was shown
};
