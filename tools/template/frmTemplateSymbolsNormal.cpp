/*
 * Shows the files of the symbols folder as a grid of small drawings and lets the user pick one
 * symbol and its colour. The choice lives in the shared CurSymbol globals, and drawing the grid
 * uses those same globals as working space, so each redraw notes the choice first and puts it back
 * afterwards. A press on the grid records a cell and the release turns it into the choice, which
 * is drawn in the preview at once. ShowModal keeps the symbol found at opening so that Cancel can
 * return to it.
 */
#include "tools/template/frmTemplateSymbolsNormal.h"

#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "platform/DialogGeometry.h"
#include "platform/KnownFolders.h"
#include "platform/QtText.h"
#include "platform/ScriptedActions.h"
#include "platform/Surface.h"
#include "platform/Units.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/ReportWindowParts.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"
#include "tools/template/TemplateDrawing.h"
#include "tools/template/TemplatePages.h"

using namespace TemplateMod;

namespace {

QRect twips(int left, int top, int width, int height) {
  return QRect(platform::TwipsToPixels(left), platform::TwipsToPixels(top), platform::TwipsToPixels(width),
               platform::TwipsToPixels(height));
}

// Files on one page of the grid, at most 5 by 5 cells. It is also the scroll bar's step.
constexpr int kPage = 25;

// Shows the wait cursor for as long as the object lives, on early exits too. Qt stacks override
// cursors, so the nested use in msbDrawSymbolTable and msbUpdateSymbolTable balances out.
struct Hourglass {
  Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
};

// A folder set in SymbolsFolder takes precedence; when that is empty the program's own "Symbols"
// resource is used.
std::string symbolsFolder() {
  return SymbolsFolder.empty() ? platform::KnownFolders::ProgramResource("Symbols") : SymbolsFolder;
}

}  // namespace

// Lays out the window at fixed positions given in twips. Nothing is drawn here; Form_Activate does
// that each time the dialog is shown.
frmTemplateSymbolsNormal::frmTemplateSymbolsNormal(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmTemplateSymbolsNormal"));
  setWindowTitle(QStringLiteral("Luminaire Symbols"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(platform::TwipsToPixels(10695), platform::TwipsToPixels(7800));
  auto* table = new QGroupBox(QStringLiteral("Symbols (Click To Select)"), this);
  table->setObjectName(QStringLiteral("fraSymbols3"));
  table->setGeometry(twips(60, 60, 7800, 7620));
  picSymbols = new platform::PictureBox(table);
  picSymbols->setObjectName(QStringLiteral("picSymbols"));
  picSymbols->setGeometry(twips(120, 240, 7260, 7260));
  picSymbols->installEventFilter(this);
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSizeF(7.5);
  picSymbols->surface().Font = arial;
  vsbSymbols = new QScrollBar(Qt::Vertical, table);
  vsbSymbols->setObjectName(QStringLiteral("vsbSymbols"));
  vsbSymbols->setGeometry(twips(7400, 240, 270, 7260));
  vsbSymbols->setPageStep(kPage);
  // The arrows move a whole page, like a click in the bar. Dragging the slider can still stop at
  // any file.
  vsbSymbols->setSingleStep(kPage);
  connect(vsbSymbols, &QScrollBar::valueChanged, this, [this] { vsbSymbols_Change(); });

  auto* chosen = new QGroupBox(QStringLiteral("Selected Symbol"), this);
  chosen->setObjectName(QStringLiteral("fraSymbols0"));
  chosen->setGeometry(twips(7980, 60, 2640, 2400));
  picCurSymbol = new platform::PictureBox(chosen);
  picCurSymbol->setObjectName(QStringLiteral("picCurSymbol"));
  picCurSymbol->setGeometry(twips(84, 240, 2472, 1392));
  picCurSymbol->installEventFilter(this);
  picCurSymbol->surface().Font = arial;
  auto* colour = new QLabel(QStringLiteral("Color"), chosen);
  colour->setGeometry(twips(120, 1800, 600, 255));
  shpColor = ReportFrame::gfnSwatch(chosen, QStringLiteral("picColor"), 780, 1770, [this] { picColor_Click(); });
  shpColor->setFixedSize(platform::TwipsToPixels(552), platform::TwipsToPixels(288));

  auto button = [this](const char* name, const char* text, int top) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(twips(8700, top, 1272, 360));
    return b;
  };
  cmdOk = button("cmdOk", "Ok", 2700);
  cmdCancel = button("cmdCancel", "Cancel", 3180);
  cmdHelp = button("cmdHelp", "Help", 3660);
  cmdOk->setDefault(true);
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
}

// The table comes first because drawing it loads other symbols. msbDrawCurSymbol then loads the
// choice again, so the loaded outline ends up being the chosen one.
void frmTemplateSymbolsNormal::Form_Activate() {
  msbDrawSymbolTable();
  ReportFrame::gsbFillSwatch(shpColor, CurSymbolColor);
  msbDrawCurSymbol();
}

// Reads the folder anew, sets up the scroll bar and grid for the number of files, and draws the
// first page.
void frmTemplateSymbolsNormal::msbDrawSymbolTable() {
  Hourglass wait;
  const CurrentSymbol noted = gfnCurrentSymbol();
  platform::Surface& s = picSymbols->surface();
  s.Cls();
  lstSymbols.clear();
  const QDir folder(platform::PathToQString(symbolsFolder()));
  // Takes every file, whatever its extension, sorted by name without regard to case. Those that do
  // not load are passed over while drawing.
  for (const QString& f : folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    lstSymbols.push_back(platform::PathFromQString(f));
  FileCount = int(lstSymbols.size());
  {
    // Without the block, setting the bar could call vsbSymbols_Change and draw the page with the
    // old grid size.
    const QSignalBlocker block(vsbSymbols);
    vsbSymbols->setMinimum(0);
    // The bar's value is the index of the first file shown: 40 files give a maximum of 15, and the
    // last page is files 15 to 39.
    vsbSymbols->setMaximum(FileCount > kPage ? FileCount - kPage : 0);
    vsbSymbols->setValue(0);
  }
  const int end = std::min(kPage, FileCount);
  // The smallest square grid that holds the page: 7 files give 3 columns, 25 give 5, and an empty
  // folder gives 0.
  TableColumns = int(std::ceil(std::sqrt(double(end))));
  // Stays 0 when no page is drawn, which tells picSymbols_MouseDown that there are no cells.
  CellSize = 0;
  CellNames.ReDim(FileCount + 1);
  if (TableColumns > 0) msbUpdateSymbolTable(0, end);
  picSymbols->update();
  gsbRestoreSymbolChoice(noted);
}

// Draws the files from firstFile up to but not including end. TableColumns must be above 0, as the
// cell size is divided by it. The current symbol's scale, colour and type are overwritten, so
// callers note and restore them.
void frmTemplateSymbolsNormal::msbUpdateSymbolTable(int firstFile, int end) {
  Hourglass wait;
  platform::Surface& s = picSymbols->surface();
  s.Cls();
  CellNames.ReDim(FileCount + 1);
  CellSize = s.ScaleWidth() / TableColumns;
  const double ratio = CellSize / 9;  // nine symbol units span a cell
  s.DrawWidth = 1;
  // Every symbol in the grid is drawn at scale 1 and in colour 0, whatever the present choice has.
  CurSymbolScaleX = CurSymbolScaleY = CurSymbolScaleZ = 1;
  CurSymbolColor = 0;
  int cell = 0;
  for (int i = firstFile; i < end && i < FileCount; ++i) {
    const std::string& entry = lstSymbols[size_t(i)];
    const size_t dot = entry.rfind('.');
    // The extension includes its dot and is compared in capitals. A name without a dot gives an
    // empty one, and then CurSymbolType stays as it is.
    const std::string extension = rt::UCase(dot == std::string::npos ? std::string() : entry.substr(dot));
    if (extension == ".SYM") CurSymbolType = 0;
    else if (extension == ".NSM") CurSymbolType = 1;
    bool failed = false;
    gsbLoadSymbol(entry, false, failed);
    // A file that fails to load uses up no cell, so the drawings close up without a gap.
    if (failed) continue;
    ++cell;
    CellNames(cell) = entry;
    // Cells count from 1, left to right and then down. With 5 columns, cell 7 falls in column 1,
    // row 1, both counted from 0.
    const int column = (cell - 1) % TableColumns, row = (cell - 1) / TableColumns;
    gsbDrawDefinedSymbol(s, ratio, column * CellSize + CellSize / 2, row * CellSize + CellSize / 2);
    gsbPrintWrappedText(s, column * CellSize, row * CellSize, CellSize, "");
  }
  // Inner lines only. The grid has as many rows as columns, so one loop draws both directions.
  for (int k = 1; k < TableColumns; ++k) {
    s.Line(k * CellSize, 0, k * CellSize, s.ScaleHeight(), 0);
    s.Line(0, k * CellSize, s.ScaleWidth(), k * CellSize, 0);
  }
  picSymbols->update();
}

// Loads the current symbol by name, which also makes its outline the loaded one, and draws it with
// its name space in the preview.
void frmTemplateSymbolsNormal::msbDrawCurSymbol() {
  bool failed = false;
  gsbLoadSymbol(CurSymbolName, true, failed);
  platform::Surface& s = picCurSymbol->surface();
  gsbDrawSymbolPreview(s);
  gsbPrintWrappedText(s, 0, 0, s.ScaleWidth(), "");
  picCurSymbol->update();
  // Runs after loading and drawing, so that the choice handed back to the caller has no zero
  // scale.
  for (float* scale : {&CurSymbolScaleX, &CurSymbolScaleY, &CurSymbolScaleZ})
    if (*scale == 0) *scale = 1;
}

void frmTemplateSymbolsNormal::picSymbols_MouseDown(double x, double y) {
  // An empty table has no cells to hit.
  if (!(CellSize > 0) || TableColumns <= 0) {
    ClickedCell = 0;
    return;
  }
  // Gives the same numbering as CellNames. A point 2.5 cells across and 1.2 down in a grid of 5
  // columns gives 2 + 1 * 5 + 1 = 8.
  ClickedCell = int(rt::Int(x / CellSize) + rt::Int(y / CellSize) * TableColumns + 1);
}

void frmTemplateSymbolsNormal::picSymbols_Click() {
  // Ignores a press outside the table and cells that hold no symbol.
  if (ClickedCell < 1 || ClickedCell > CellNames.Count() || CellNames(ClickedCell).empty()) return;
  const std::string name = CellNames(ClickedCell);
  CurSymbolName = name;
  // The type follows from the last three letters in capitals; other endings leave it unchanged.
  const std::string last = rt::UCase(name.size() >= 3 ? name.substr(name.size() - 3) : name);
  if (last == "SYM") CurSymbolType = 0;
  else if (last == "NSM") CurSymbolType = 1;
  msbDrawCurSymbol();
}

// The first click of the pair has already made the cell the choice, so accepting is all that
// remains.
void frmTemplateSymbolsNormal::picSymbols_DblClick() { cmdOk_Click(); }

// The new colour goes into the current symbol at once and the preview is redrawn with it. Cancel
// still brings the old colour back through shown_.
void frmTemplateSymbolsNormal::picColor_Click() {
  long colour = ReportFrame::gfnSwatchColor(shpColor);
  ReportSupport::gfnPickColor(this, colour);
  ReportFrame::gsbFillSwatch(shpColor, colour);
  CurSymbolColor = colour;
  msbDrawCurSymbol();
}

void frmTemplateSymbolsNormal::vsbSymbols_Change() {
  // An empty grid has nothing to draw, and msbUpdateSymbolTable would divide by zero.
  if (TableColumns <= 0) return;
  const CurrentSymbol noted = gfnCurrentSymbol();
  const int first = vsbSymbols->value();
  // The end is held to the number of files, so a page near the end of the list can be shorter than
  // 25.
  msbUpdateSymbolTable(first, std::min(first + kPage, FileCount));
  gsbRestoreSymbolChoice(noted);
  // The choice is loaded again, so that SymbolOutline holds it and not the page's last symbol.
  bool failed = false;
  gsbLoadSymbol(CurSymbolName, true, failed);
}

// The globals already hold the choice, so Ok only has to report that the dialog was not cancelled.
void frmTemplateSymbolsNormal::cmdOk_Click() {
  ReportSupport::gDialogCancelled = 0;
  accept();
}

void frmTemplateSymbolsNormal::cmdCancel_Click() {
  gsbRestoreSymbol(shown_);
  ReportSupport::gDialogCancelled = -1;
  // Named with its class because this dialog's own reject() calls cmdCancel_Click, and a plain
  // call would go round for ever.
  QDialog::reject();
}

// Sends Esc and the close box through the same restore as the Cancel button.
void frmTemplateSymbolsNormal::reject() { cmdCancel_Click(); }

void frmTemplateSymbolsNormal::cmdHelp_Click() { ToolFrame::gsbShowHelp(HelpTopics::TemplateSymbols); }

// Turns mouse events on the two pictures into the click methods. The cast pointer is used for
// button presses only, where the event really is a mouse event.
bool frmTemplateSymbolsNormal::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picSymbols || watched == picCurSymbol) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const bool table = watched == picSymbols;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (table) {
          // Converts pixels to the surface's own units, in which CellSize is measured.
          const QPointF at = picSymbols->surface().FromPixels(mouse->position());
          picSymbols_MouseDown(at.x(), at.y());
        }
        return true;
      case QEvent::MouseButtonRelease:
        if (table) picSymbols_Click();
        return true;
      case QEvent::MouseButtonDblClick:
        // A double click on the preview accepts as well; single clicks there do nothing.
        if (table) picSymbols_DblClick();
        else cmdOk_Click();
        return true;
      default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmTemplateSymbolsNormal::ShowModal() {
  // Must be noted before Form_Activate, which can change the current symbol's scales while drawing
  // it.
  shown_ = gfnCurrentSymbol();
  // Starts out as cancelled, so that any way of closing other than Ok counts as Cancel for the
  // caller.
  ReportSupport::gDialogCancelled = -1;
  Form_Activate();
  setWindowModality(Qt::ApplicationModal);
  platform::CentreOnScreen(this);
  platform::ExecOrScripted(*this, QStringLiteral("frmTemplateSymbolsNormal"), [this] { cmdCancel_Click(); });
}
