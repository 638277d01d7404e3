/*
 * Builds and runs the main window of a comparison of up to three photometric files, with a report
 * grid, a 2-D candela plot and a 3-D view on three tabs. A timer polls for host commands, and
 * START and DATACHANGED lead to Compare::gsbLoadFiles. The constructor fills the functions of
 * Compare::gWindow, through which the load reaches back into the window to refill the report, the
 * angle pickers and the 3-D view. Window and load share the globals of Compare, above all
 * CompareRecords (counted from 1), CompareFileCount, CurrentReportIndex and FilesLoaded. Form_Load
 * sizes and publishes the window before it starts the polling, and closeEvent stops the timers
 * before it drops the 3-D view.
 */
#include "tools/compare/frmCmp.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QWheelEvent>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Clipboard.h"
#include "platform/FormSize.h"
#include "platform/GridView.h"
#include "platform/QtText.h"
#include "platform/ScriptedActions.h"
#include "platform/SettingsStore.h"
#include "platform/Surface.h"
#include "platform/Units.h"
#include "platform/Windows.h"
#include "reportkit/frmRoadAbout.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/compare/Compare.h"
#include "tools/compare/frmPrint.h"
#include "tools/compare/frmSettings.h"
#include "tools/compare/CXXX.h"
#include "tools/compare/plotCD.h"

using platform::PixelsToTwips;
using platform::TwipsToPixels;

namespace Compare {

// gNew3DView starts out with a factory, while the three gShow functions start out empty. The
// button handlers test theirs before the call, so a button without its function does nothing.
std::function<std::unique_ptr<CompareView3D>(platform::PictureBox*)> gNew3DView = gfnNewCXXX;
std::function<void(QWidget*)> gShowReportSetup;
std::function<void(QWidget*)> gShowSettings;
std::function<void(QWidget*)> gShowPrint;

}  // namespace Compare

namespace {

// The layout numbers are twips, 1440 to the inch. At 96 dots per inch a pixel is 15 twips, so
// twips(60, 60, 8025, 6120) gives the rectangle 4, 4, 535, 408.
QRect twips(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// The text colour of a label, check box or box through its palette: a style sheet per widget
// costs the window's start a style of its own for each.
void setTextColor(QWidget* w, int r, int g, int b) {
  QPalette p = w->palette();
  const QColor colour(r, g, b);
  // The Disabled group is left out, so a disabled widget keeps the greyed text of the style. Three
  // roles are set because labels, check boxes and edit fields take their text colour from
  // different ones.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      p.setColor(group, role, colour);
  w->setPalette(p);
}

// The report grid: at its last scroll step it shows its rows from that step's top row on, as at
// every other step (the rows from there to the last fit whole), not the last row at its bottom
// edge below a part of the row above, which would stand cut under the heading.
class ReportGrid : public platform::GridView {
 public:
  using GridView::GridView;
  // The alignment comes after the base class's layout, which works out the scroll range that
  // alignLastStep reads.
  void doItemsLayout() override {
    GridView::doItemsLayout();
    alignLastStep();
  }

 protected:
  // A purely horizontal scroll leaves the vertical offset alone, so it needs no new alignment.
  void scrollContentsBy(int dx, int dy) override {
    GridView::scrollContentsBy(dx, dy);
    if (dy != 0) alignLastStep();
  }
  // A change of size or header height passes through here and can change the scroll bar's maximum,
  // so the last step is aligned again.
  void updateGeometries() override {
    GridView::updateGeometries();
    alignLastStep();
  }

 private:
  // Acts just when the bar has a range and stands at its maximum. The bar counts visible rows, as
  // setOffsetToSectionPosition does. With row 0 hidden by placeGridHead, a bar value of 4
  // therefore puts model row 5 at the top.
  void alignLastStep() {
    const QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() == 0 || bar->value() != bar->maximum()) return;
    const int before = verticalHeader()->offset();
    verticalHeader()->setOffsetToSectionPosition(bar->value());
    // The base class has already painted for its own offset, so a repaint is asked for if the
    // offset really moved.
    if (verticalHeader()->offset() != before) viewport()->update();
  }
};

// For texts without file names; those that may carry one go through shown or the path conversions
// of platform.
QString q(const std::string& text) { return platform::ToQString(text); }
// A text of the comparison that may carry file names and the files' own texts, shown as the printed
// pages show it.
QString shown(const std::string& text) { return platform::NamesToQString(text); }
std::string s(const QString& text) { return platform::FromQString(text); }

}  // namespace

// Builds the widgets first and connects their signals afterwards, so that filling lists and
// ticking boxes here runs no handler. The functions of Compare::gWindow follow, and the heights
// are fitted at the end, when all the children exist.
frmCmp::frmCmp(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Matchwell"));
  auto* body = new QWidget(this);
  setCentralWidget(body);
  // A first size in twips, which Form_Load replaces by the stored one.
  resize(TwipsToPixels(10755), TwipsToPixels(6750));

  tabCore = new QTabWidget(body);
  tabCore->setObjectName(QStringLiteral("tabCore"));
  tabCore->setGeometry(twips(60, 60, 8025, 6120));
  // Tab 0: the report.
  auto* tab0 = new QWidget;
  auto* Label3 = new QLabel(QStringLiteral("Report:"), tab0);
  Label3->move(TwipsToPixels(120), TwipsToPixels(180));
  cmbCurrentReport = new QComboBox(tab0);
  cmbCurrentReport->setObjectName(QStringLiteral("cmbCurrentReport"));
  cmbCurrentReport->setGeometry(twips(840, 120, 3000, 315));
  // These entries stand in the list until gsbFillReportList clears it and adds the names of the
  // templates.
  for (const char* t : {"Indoor", "Outdoor", "Flood", "New..."}) cmbCurrentReport->addItem(QString::fromLatin1(t));
  Command4 = new QPushButton(QStringLiteral("Report Setup..."), tab0);
  Command4->setObjectName(QStringLiteral("Command4"));
  Command4->setGeometry(twips(4000, 120, 1600, 315));
  labNormalized = new QLabel(QStringLiteral("Lamp Lumens Normalized"), tab0);
  labNormalized->move(TwipsToPixels(5800), TwipsToPixels(180));
  setTextColor(labNormalized, 255, 0, 0);
  labNormalized->hide();
  gridModel = new QStandardItemModel(this);
  // The value grid and the file-name row laid over its top show one model, read only.
  const auto valueGrid = [this](platform::GridView* g, const char* name) {
    g->setObjectName(QString::fromLatin1(name));
    g->setModel(gridModel);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->SetWrapAnywhere();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
  };
  grid = valueGrid(new ReportGrid(tab0), "grid");
  grid->setGeometry(twips(120, 720, 7755, 4560));
  // With ScrollPerItem the bar's value is a row count and not a pixel offset. MouseWheel and
  // alignLastStep both depend on that.
  grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Always there, so that the file columns end where it begins whatever the template's length.
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The heading row stands still above the rows that scroll: the grid's column header is the room
  // it stands in, above the rows' viewport, so that it covers no row and the rows' viewport ends
  // with the last row whole; gridHead shows the model's row 0 there, which the grid itself hides.
  QHeaderView* headRoom = grid->horizontalHeader();
  headRoom->setSectionsClickable(false);
  // As a child of the header, the heading grid moves with it and is clipped to it. placeGridHead
  // sets its size and the rows it shows.
  gridHead = valueGrid(new platform::GridView(headRoom), "gridHead");
  gridHead->setSelectionMode(QAbstractItemView::NoSelection);
  gridHead->setFocusPolicy(Qt::NoFocus);
  gridHead->setFrameShape(QFrame::NoFrame);
  gridHead->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  gridHead->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  gridHead->hide();
  // Code that changes a column width sets it on the grid alone, and this connection carries it to
  // the heading. Without it the file names would not stand above their values.
  connect(headRoom, &QHeaderView::sectionResized, gridHead,
          [this](int column, int, int size) { gridHead->setColumnWidth(column, size); });
  connect(grid->horizontalScrollBar(), &QAbstractSlider::valueChanged, gridHead->horizontalScrollBar(),
          &QAbstractSlider::setValue);
  // Installed after gridHead is made, because eventFilter uses gridHead when the header is
  // resized.
  headRoom->installEventFilter(this);

  // Every wheel event over the grid, its scroll bar or the window moves the grid's top row by one
  // (MouseWheel), and the grid does not scroll by itself as well.
  grid->viewport()->installEventFilter(this);
  gridHead->viewport()->installEventFilter(this);
  grid->verticalScrollBar()->installEventFilter(this);
  // The grid ends inside its page, which begins below the tab bar.
  tab0->installEventFilter(this);
  installEventFilter(this);
  tabCore->addTab(tab0, QStringLiteral("Compare Report"));

  // Tab 1: the 2-D plot.
  auto* tab1 = new QWidget;
  chkVert = new QCheckBox(QStringLiteral("Vert. Planes"), tab1);
  chkVert->setObjectName(QStringLiteral("chkVert"));
  chkVert->setChecked(true);
  chkVert->move(TwipsToPixels(120), TwipsToPixels(120));
  chkHorz = new QCheckBox(QStringLiteral("Horz. Cone"), tab1);
  chkHorz->setObjectName(QStringLiteral("chkHorz"));
  chkHorz->move(TwipsToPixels(120), TwipsToPixels(2880));
  // One colour per file, shared by its plane picker and its cone picker.
  const std::array<std::array<int, 3>, 3> pickerColors = {{{255, 0, 0}, {0, 192, 0}, {0, 0, 255}}};
  // Index i belongs to file i + 1. The cone group repeats the plane group 2760 twips lower: for i
  // = 2 the plane picker stands at 660 + 1440 = 2100 and the cone picker at 4860. The pickers are
  // editable, so an angle that is not in the list can be typed.
  for (int i = 0; i < 3; ++i) {
    Label1[i] = new QLabel(tab1);
    Label1[i]->setGeometry(twips(120, 420 + 720 * i, 1500, 240));
    cmb2d[i] = new QComboBox(tab1);
    cmb2d[i]->setObjectName(QStringLiteral("cmb2d%1").arg(i));
    cmb2d[i]->setEditable(true);
    cmb2d[i]->setGeometry(twips(120, 660 + 720 * i, 1400, 315));
    Label2[i] = new QLabel(tab1);
    Label2[i]->setGeometry(twips(120, 3180 + 720 * i, 1500, 240));
    cmbhc[i] = new QComboBox(tab1);
    cmbhc[i]->setObjectName(QStringLiteral("cmbhc%1").arg(i));
    cmbhc[i]->setEditable(true);
    cmbhc[i]->setGeometry(twips(120, 3420 + 720 * i, 1400, 315));
    for (QWidget* w : {static_cast<QWidget*>(cmb2d[i]), static_cast<QWidget*>(cmbhc[i])})
      setTextColor(w, pickerColors[i][0], pickerColors[i][1], pickerColors[i][2]);
    // Hidden until gsbPrep2D shows a picker and a label for each loaded file.
    for (QWidget* w : {static_cast<QWidget*>(cmb2d[i]), static_cast<QWidget*>(cmbhc[i]),
                       static_cast<QWidget*>(Label1[i]), static_cast<QWidget*>(Label2[i])})
      w->hide();
  }
  zchkLock = new QCheckBox(QStringLiteral("Match Angle "), tab1);
  zchkLock->setObjectName(QStringLiteral("zchkLock"));
  zchkLock->move(TwipsToPixels(120), TwipsToPixels(2580));
  chkhc = new QCheckBox(QStringLiteral("Match Angle"), tab1);
  chkhc->setObjectName(QStringLiteral("chkhc"));
  chkhc->move(TwipsToPixels(120), TwipsToPixels(5580));
  pic2d = new platform::PictureBox(tab1);
  pic2d->setObjectName(QStringLiteral("pic2d"));
  pic2d->setGeometry(twips(1680, 480, 5595, 5595));
  pic2d->surface().BackColor = platform::RGBFromColor(palette().color(QPalette::Base));
  tabCore->addTab(tab1, QStringLiteral("2D Compare Plot"));

  // Tab 2: the 3-D view.
  auto* tab2 = new QWidget;
  const std::array<std::array<int, 3>, 3> fileColors = {{{255, 0, 0}, {0, 128, 0}, {0, 0, 192}}};
  for (int i = 0; i < 3; ++i) {
    chkFile[i] = new QCheckBox(tab2);
    chkFile[i]->setObjectName(QStringLiteral("chkFile%1").arg(i));
    chkFile[i]->setChecked(true);
    chkFile[i]->move(TwipsToPixels(120 + 2600 * i), TwipsToPixels(180));
    setTextColor(chkFile[i], fileColors[i][0], fileColors[i][1], fileColors[i][2]);
    chkFile[i]->hide();
  }
  Canvas3D = new platform::PictureBox(tab2);
  Canvas3D->setObjectName(QStringLiteral("Canvas3D"));
  Canvas3D->setGeometry(twips(120, 600, 7755, 5400));
  Canvas3D->surface().BackColor = 0xFFFFFF;
  Canvas3D->surface().Cls();
  // The canvas needs the keyboard focus for key presses to reach eventFilter, which hands them to
  // the view.
  Canvas3D->setFocusPolicy(Qt::ClickFocus);
  Canvas3D->installEventFilter(this);
  // Lies on the canvas and is shown by build3D while the view is being built.
  labPreparing = new QLabel(Canvas3D);
  labPreparing->setObjectName(QStringLiteral("labPreparing"));
  labPreparing->move(TwipsToPixels(120), TwipsToPixels(120));
  labPreparing->hide();
  tabCore->addTab(tab2, QStringLiteral("3D Compare Plot"));

  // The buttons on the right.
  cmdClose = new QPushButton(QStringLiteral("Close"), body);
  cmdPrint = new QPushButton(QStringLiteral("Print..."), body);
  cmdHelp = new QPushButton(QStringLiteral("Help"), body);
  cmdSet = new QPushButton(QStringLiteral("Settings..."), body);
  cmdAbout = new QPushButton(QStringLiteral("About..."), body);
  // Each button stands 420 twips below the one before it, so the tops are 60, 480, 900, 1320 and
  // 1740.
  int top = 60;
  for (QPushButton* b : {cmdClose, cmdPrint, cmdHelp, cmdSet, cmdAbout}) {
    b->setGeometry(twips(9120, top, 1272, 312));
    top += 420;
  }
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  cmdSet->setObjectName(QStringLiteral("cmdSet"));
  cmdAbout->setObjectName(QStringLiteral("cmdAbout"));

  fra2d = new QFrame(body);
  fra2d->setGeometry(twips(8220, 3060, 2295, 2535));
  cmdAdd = new QPushButton(QStringLiteral("Add Plot"), fra2d);
  cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
  cmdAdd->setGeometry(twips(0, 0, 1272, 312));
  lstInclude = new QListWidget(fra2d);
  lstInclude->setObjectName(QStringLiteral("lstInclude"));
  lstInclude->setGeometry(twips(0, 1320, 2295, 800));
  cmdDel = new QPushButton(QStringLiteral("Delete Plot"), fra2d);
  cmdDel->setObjectName(QStringLiteral("cmdDel"));
  cmdDel->setGeometry(twips(0, 2200, 1272, 312));
  fra2d->hide();
  // A child of body and not of fra2d, so tabCore_Click shows and hides it, and Form_Resize moves
  // it, separately from the frame.
  labInclude = new QLabel(QStringLiteral("Included Plots"), body);
  labInclude->move(TwipsToPixels(9120), TwipsToPixels(4140));
  labInclude->hide();

  fra3D = new QFrame(body);
  fra3D->setGeometry(twips(8220, 2100, 2355, 3735));
  const std::array<const char*, 3> zoomTips = {"Zoom in", "Zoom out", "Zoom to extents"};
  const std::array<const char*, 3> zoomMarks = {"+", "-", "[ ]"};
  // The index fixes the meaning: 0 zooms in, 1 zooms out, 2 shows the whole extent. Marks, tips
  // and the click handler below all keep this order.
  for (int i = 0; i < 3; ++i) {
    Command1[i] = new QPushButton(QString::fromLatin1(zoomMarks[i]), fra3D);
    Command1[i]->setObjectName(QStringLiteral("Command1%1").arg(i));
    Command1[i]->setToolTip(QString::fromLatin1(zoomTips[i]));
    Command1[i]->setGeometry(twips(780 * i, 0, 700, 400));
  }
  auto* options = new QGroupBox(QStringLiteral("3D Options"), fra3D);
  options->setGeometry(twips(0, 480, 2355, 3200));
  chkTumble = new QCheckBox(QStringLiteral("Tumble"), options);
  chkTumble->setObjectName(QStringLiteral("chkTumble"));
  chkTumble->move(TwipsToPixels(120), TwipsToPixels(300));
  chkHUD = new QCheckBox(QStringLiteral("HUD"), options);
  chkHUD->setObjectName(QStringLiteral("chkHUD"));
  chkHUD->setChecked(true);
  chkHUD->move(TwipsToPixels(120), TwipsToPixels(660));
  chkMaxx = new QCheckBox(QStringLiteral("Max. Candela"), options);
  chkMaxx->setObjectName(QStringLiteral("chkMaxx"));
  chkMaxx->move(TwipsToPixels(120), TwipsToPixels(1020));
  auto* labPho = new QLabel(QStringLiteral("Photometric:"), options);
  labPho->move(TwipsToPixels(120), TwipsToPixels(1440));
  cmbPho = new QComboBox(options);
  cmbPho->setObjectName(QStringLiteral("cmbPho"));
  cmbPho->setEditable(true);
  cmbPho->addItems({QStringLiteral("Type C"), QStringLiteral("Type B")});
  cmbPho->setGeometry(twips(120, 1700, 1800, 315));
  auto* labDisplay = new QLabel(QStringLiteral("Display:"), options);
  labDisplay->move(TwipsToPixels(120), TwipsToPixels(2160));
  cmbDisplay = new QComboBox(options);
  cmbDisplay->setObjectName(QStringLiteral("cmbDisplay"));
  cmbDisplay->addItems({QStringLiteral("Solid"), QStringLiteral("Lines")});
  cmbDisplay->setGeometry(twips(120, 2420, 1800, 315));
  fra3D->hide();

  cmdCopy = new QPushButton(body);
  cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
  cmdCopy->setToolTip(QStringLiteral("Copy"));
  cmdCopy->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  cmdCopy->setGeometry(twips(8160, 5865, 375, 315));
  // Both boxes stay hidden in this class. txtCmds collects the host's commands and their results,
  // txtFiles the names of the received files or the error of a read.
  txtCmds = new QPlainTextEdit(body);
  txtCmds->hide();
  txtFiles = new QPlainTextEdit(body);
  txtFiles->hide();

  // ---- events ----
  connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] {
    if (Compare::gShowPrint) Compare::gShowPrint(this);
  });
  connect(cmdSet, &QPushButton::clicked, this, [this] {
    if (Compare::gShowSettings) Compare::gShowSettings(this);
  });
  // Command4 opens the report setup through its function, which gets this window as its argument.
  connect(Command4, &QPushButton::clicked, this, [this] {
    if (Compare::gShowReportSetup) Compare::gShowReportSetup(this);
  });
  connect(cmdAbout, &QPushButton::clicked, this, [this] { cmdAbout_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
  connect(tabCore, &QTabWidget::currentChanged, this, [this] { tabCore_Click(); });
  // QComboBox::activated comes from a choice of the user and not from setCurrentIndex. Code that
  // selects a report therefore calls cmbCurrentReport_Click itself, as SelectReport does.
  connect(cmbCurrentReport, qOverload<int>(&QComboBox::activated), this, [this](int i) { cmbCurrentReport_Click(i); });
  // QCheckBox::clicked does not fire on setChecked. Code that changes a box and wants the effect
  // has to call the handler too, as eventFilter does for chkTumble.
  connect(chkVert, &QCheckBox::clicked, this, [this] { gsbDraw2D(); });
  connect(chkHorz, &QCheckBox::clicked, this, [this] { chkHorz_Click(); });
  connect(zchkLock, &QCheckBox::clicked, this, [this] { zchkLock_Click(); });
  connect(chkhc, &QCheckBox::clicked, this, [this] { chkhc_Click(); });
  for (int i = 0; i < 3; ++i) {
    // editTextChanged also fires when the program fills or sets a picker. The flags preparing_ and
    // matching_ keep the handlers from answering those changes.
    connect(cmb2d[i], &QComboBox::editTextChanged, this, [this, i] { cmb2d_Change(i); });
    connect(cmbhc[i], &QComboBox::editTextChanged, this, [this, i] { cmbhc_Change(i); });
    connect(chkFile[i], &QCheckBox::clicked, this, [this] { Canvas3D_Paint(); });
    connect(Command1[i], &QPushButton::clicked, this, [this, i] {
      // view3D builds a view that is still pending and returns null if there is none, so the
      // result is tested before use.
      Compare::CompareView3D* view = view3D();
      if (!view) return;
      if (i == 0) view->ZoomIn();
      if (i == 1) view->ZoomOut();
      if (i == 2) view->ZoomExt();
    });
  }
  connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
  connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
  // Shows the whole specification of a plot that is wider than the list.
  connect(lstInclude, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { lstInclude->setToolTip(item->text()); });
  auto draw3D = [this] {
    if (Compare::CompareView3D* view = view3D()) view->Draw();
  };
  connect(chkHUD, &QCheckBox::clicked, this, draw3D);
  connect(chkMaxx, &QCheckBox::clicked, this, draw3D);
  // This signal also fires when clear3D sets the first entry back, not just on a choice of the
  // user. Without loaded files there is nothing to draw.
  connect(cmbDisplay, &QComboBox::currentTextChanged, this, [this] {
    if (Compare::FilesLoaded)
      if (Compare::CompareView3D* view = view3D()) view->Draw();
  });
  connect(cmbPho, &QComboBox::editTextChanged, this, [this] {
    if (Compare::FilesLoaded)
      if (Compare::CompareView3D* view = view3D()) view->Draw();
  });
  connect(chkTumble, &QCheckBox::clicked, this, [this] { chkTumble_Click(); });

  tmrDataExchange.setInterval(100);
  connect(&tmrDataExchange, &QTimer::timeout, this, [this] { tmrDataExchange_Timer(); });
  // A single shot of half a second that Form_Resize stops and starts again. While the window is
  // being dragged the row heights wait, and they are fitted once after the last resize.
  tmrResizeGrid.setInterval(500);
  tmrResizeGrid.setSingleShot(true);
  connect(&tmrResizeGrid, &QTimer::timeout, this, [this] { gsbResizeReport(); });
  // Runs only while Tumble is ticked, at up to 20 steps a second.
  tmrRotateIncrement.setInterval(50);
  connect(&tmrRotateIncrement, &QTimer::timeout, this, [this] { tmrRotateIncrement_Timer(); });

  // Captures nothing of this window, unlike the functions of gWindow below, so it may outlive the
  // window.
  Compare::gPlotCandela = [](Compare::PlotCandelaArgs& a) { plotCD::gsbPlotCandela(a); };
  // The module's window parts of the load.
  Compare::gWindow.FillReportList = [this] { gsbFillReportList(); };
  // These functions hold this window's pointer, which is why the destructor empties gWindow.
  Compare::gWindow.Prep2D = [this] { gsbPrep2D(); };
  Compare::gWindow.Prep3D = [this] { gsbPrep3D(); };
  Compare::gWindow.Renew3D = [this] { gsbRenew3D(); };
  Compare::gWindow.FillReport = [this] { gsbFillReport(); };
  // An index outside the list clears the selection and returns false, which tells the caller that
  // no report was filled. A valid one selects the entry and then runs the click handler by hand,
  // because setCurrentIndex does not emit activated.
  Compare::gWindow.SelectReport = [this](int k) {
    if (k < 0 || k >= cmbCurrentReport->count()) {
      cmbCurrentReport->setCurrentIndex(-1);
      return false;
    }
    cmbCurrentReport->setCurrentIndex(k);
    cmbCurrentReport_Click(k);
    return true;
  };
  Compare::gWindow.ShowWindow = [this] {
    // Form_Resize runs after show so that the grid, its columns and the heading fit the files now
    // loaded, even when the window's size has not changed and no resize event comes.
    show();
    Form_Resize();
    grid->setFocus();
    // Tests drive the shown window through the action script.
    platform::RunScriptedActions(this, QStringLiteral("frmCmp"));
  };
  // The design's sizes are the least: each button, box and list (on every tab too) as tall as this
  // desktop's fonts need, the copy button as wide as its picture needs.
  platform::FitChildHeights(*body);
  for (int t = 0; t < tabCore->count(); ++t) platform::FitChildHeights(*tabCore->widget(t));
  cmdCopy->resize(cmdCopy->size().expandedTo(cmdCopy->minimumSizeHint()));
}

// The functions in gWindow captured this window; a call after its end would reach a destroyed
// object.
frmCmp::~frmCmp() { Compare::gWindow = {}; }

// ---- Host link --------------------------------------------------------------------------------------

void frmCmp::Form_Load() {
  // The stored sizes are twips, so they keep their meaning on a display of another resolution. The
  // defaults 12345 and 8910 make 823 by 594 pixels at 96 dots per inch.
  const int w = rt::CLng(rt::Val(platform::GetSetting(Compare::AppName, Compare::ToolName, "default_width", "12345")));
  const int h = rt::CLng(rt::Val(platform::GetSetting(Compare::AppName, Compare::ToolName, "default_height", "8910")));
  resize(TwipsToPixels(w), TwipsToPixels(h));
  platform::SaveSetting(Compare::AppName, Compare::ToolName, "default_height", std::to_string(h));
  Compare::BannerFile = platform::GetSetting(Compare::AppName, Compare::AppName, "BannerFilename", "");
  // Embedding needs both the flag and a host window; with a zero handle the window stays on its
  // own. The size is set before this step.
  if (Compare::Run.EmbedFlag && Compare::Run.HostWindow != 0) platform::Windows::Embed(this, Compare::Run.HostWindow);
  platform::Windows::Publish(this);
  tabCore->setCurrentIndex(0);
  // Comes last, so that the first command from the host meets a window that is sized, published
  // and on its report tab.
  ToolFrame::gsbStartPolling(tmrDataExchange, Compare::ToolName, Compare::Run.InstanceKey);
}

// Moving the cursor to the end first makes the insertion an append wherever the cursor stood. No
// line break is added: a caller that wants one puts it into the text, as msbCmd does.
void frmCmp::appendCmds(const std::string& text) {
  txtCmds->moveCursor(QTextCursor::End);
  txtCmds->insertPlainText(platform::NamesToQString(text));  // a command may name a file
}

// Lists the received records, counted from 1, one name per line, and replaces what the box held,
// an earlier error included.
void frmCmp::showFiles() {
  std::string list;
  for (int i = 1; i <= Compare::ReceivedRecords.Count(); ++i) list += Compare::ReceivedRecords(i).Filename + "\r\n";
  txtFiles->setPlainText(platform::NamesToQString(list));
}

void frmCmp::msbGetData() {
  try {
    std::string message;
    // The records go into a scratch set first. A negative code means no data and a positive one
    // another error; both end here with ReceivedRecords unchanged.
    const int code = ToolFrame::gfnReadRecordsInto(Compare::ScratchRecords, message);
    if (code < 0) {
      txtFiles->setPlainText(q("No data error: " + message));
      return;
    }
    if (code > 0) {
      txtFiles->setPlainText(q("General error: " + message));
      return;
    }
    // Emptied after both checks, so that no file of the former set stays behind a shorter new one.
    Compare::ReceivedRecords.ReDim(0);
    for (int i = 1; i <= Compare::ScratchRecords.Count(); ++i)
      ToolFrame::gsbCopyRecord(Compare::ScratchRecords, i, Compare::ReceivedRecords, i, 0);
    showFiles();
  } catch (const std::exception&) {
    // A failure here leaves the records as read; a later START loads them.
  }
}

// closed_ is tested before the poll, so a tick that arrives after the close takes no command.
// gfnPollInto leaves the command in lastCommand, which msbCmd reads.
void frmCmp::tmrDataExchange_Timer() {
  if (!closed_ && ToolFrame::gfnPollInto(Compare::ToolName, Compare::Run.InstanceKey, lastCommand)) msbCmd();
}

void frmCmp::msbCmd() {
  // A copy, because the handlers below refer to the command while they run and a later poll writes
  // lastCommand again.
  const std::string command = lastCommand;
  appendCmds(command + "\r\n");
  // Every other word ("UNSAVED", "LOADEDCOUNT" ...) only reaches the log.
  ToolFrame::gfnRunCommand(command, {{"DATACHANGED", [this] { handleDataChanged(); }},
                                     {"START", [this] { loadOnceShown(); }},
                                     {"MOVEWIN", [this, &command] { handleMoveWin(command); }},
                                     {"CLOSE", [this] { close(); }},
                                     {"DELETEFILE", [this, &command] { handleDeleteFile(command); }}});
}

// Loads the files once the window is on screen, showing it first if it is hidden. The waiting
// function tests loadWaits_ because a DATACHANGED may have loaded the files in the meantime, and
// closed_ because the window may have been closed. Of two START commands before the window
// appears, the first function loads and the second finds the flag cleared.
void frmCmp::loadOnceShown() {
  loadWaits_ = true;
  if (!isVisible()) {
    // Remembers that the window was hidden, so that loadWaitingFiles can hide it again after a
    // failed load.
    shownForLoad_ = true;
    show();
    Form_Resize();
  }
  platform::Windows::AfterExposed(this, [this] {
    if (loadWaits_ && !closed_) loadWaitingFiles();
  });
}

void frmCmp::loadWaitingFiles() {
  // Cleared before the load, so that a function still waiting for the window does not load the
  // same files a second time.
  loadWaits_ = false;
  const bool loaded = Compare::gsbLoadFiles();
  // A load that failed shows nothing it computed: a window that was hidden before it hides again.
  if (!loaded && shownForLoad_) hide();
  shownForLoad_ = false;
}

// Hands over the starting size, converted from twips, and the present size, both in pixels.
void frmCmp::handleMoveWin(const std::string& command) {
  ToolFrame::gfnMoveOwnWindow(this, command, TwipsToPixels(Compare::StartWidth), TwipsToPixels(Compare::StartHeight),
                              width(), height());
}

void frmCmp::handleDeleteFile(const std::string& command) {
  // The word DELETEFILE has 10 characters and one separator follows, so the path begins at index
  // 11: "DELETEFILE a.ies" gives "A.IES". A command of 11 characters or fewer gives an empty path.
  // Both sides are trimmed and put into upper case, so case and outer blanks make no difference.
  const std::string path = rt::UCase(rt::Trim(command.size() > 11 ? command.substr(11) : std::string()));
  for (int i = 1; i <= Compare::CompareRecords.Count(); ++i)
    if (rt::UCase(rt::Trim(Compare::CompareRecords(i).Filename)) == path) {
      // The comparison cannot go on without one of its files, so the whole window closes. The loop
      // ends at the first match.
      close();
      break;
    }
}

void frmCmp::handleDataChanged() {
  // The files of a START still waiting for the window are loaded first, so that the change is
  // merged into them.
  if (loadWaits_) loadWaitingFiles();
  // The new records are read into a local set, so a failed read leaves the compared files as they
  // are and just adds a line to the log.
  PhotometricRecords fresh;
  std::string message;
  const int code = ToolFrame::gfnReadRecordsCaught(fresh, message);
  if (code != 0) {
    appendCmds("No data or error " + rt::Str(code) + message);
    return;
  }
  // If the merge takes nothing from the new records, neither the file list nor the display is
  // renewed.
  if (!Compare::gfnMergeDataChanged(fresh)) {
    appendCmds("Data received but not used");
    return;
  }
  appendCmds("Updated data received and used");
  showFiles();
  Compare::gsbLoadFiles();
}

// Does its work once; a second close event finds closed_ set and is just accepted. The flag is set
// first, so that a timer tick or a waiting load during the steps below does nothing.
void frmCmp::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  closed_ = true;
  frmPrint::Unload();
  frmSettings::Unload();
  // The timers stop before the view is dropped, so that no tick draws or fits rows while the
  // window is taken down.
  tmrDataExchange.stop();
  tmrRotateIncrement.stop();
  tmrResizeGrid.stop();
  ToolFrame::gsbPostCloseRemove(Compare::Run.HostCommandKey, Compare::ToolName, Compare::Run.InstanceKey);
  // Saved in twips, the unit in which Form_Load reads them.
  platform::SaveSetting(Compare::AppName, Compare::ToolName, "default_width", std::to_string(PixelsToTwips(width())));
  platform::SaveSetting(Compare::AppName, Compare::ToolName, "default_height", std::to_string(PixelsToTwips(height())));
  // The view was built on Canvas3D, so it goes while the canvas still exists.
  View3D.reset();
  event->accept();
  QCoreApplication::quit();
}

// ---- Report -------------------------------------------------------------------------------------

void frmCmp::gsbFillReportList() {
  // A false result leaves the box and its selection as they are.
  if (!Compare::gfnRefillReportList()) return;
  cmbCurrentReport->clear();
  for (const auto& t : Compare::ReportTemplates) cmbCurrentReport->addItem(q(t.Name));
  // QComboBox selects the first item added to an empty list by itself. That selection is taken
  // back here, and SelectReport makes the real one.
  cmbCurrentReport->setCurrentIndex(-1);
}

// The index is stored before the fill, because gsbFillReport takes the template from
// CurrentReportIndex and not from the box. It is saved for a later session as well.
void frmCmp::cmbCurrentReport_Click(int index) {
  Compare::CurrentReportIndex = index;
  gsbFillReport();
  platform::SaveSetting(Compare::AppName, Compare::ToolName, "currentReport", std::to_string(index));
  if (Compare::FilesLoaded) grid->setFocus();
}

// The width of the text on one unwrapped line, in twips because gfnCellHeight gets it together
// with a column width in twips.
double frmCmp::TextWidthTwips(const QString& text) const {
  return PixelsToTwips(QFontMetrics(grid->font()).horizontalAdvance(text));
}

void frmCmp::gsbFillReport() {
  using namespace Compare;
  try {
    // An index outside the templates, such as -1 for no selection, is raised as an error, so the
    // message box at the end reports it. gsbResizeReport returns silently in the same case.
    if (CurrentReportIndex < 0 || CurrentReportIndex >= int(ReportTemplates.size())) rt::raise(rt::errSubscriptOutOfRange);
    const ReportTemplate& t = ReportTemplates[CurrentReportIndex];
    // A template of fewer than three items leaves the grid with what it showed before.
    if (t.Items.size() < 3) return;
    const int n = CompareFileCount;
    // Clearing the model also drops the columns, so the widths are set again after the new column
    // count. Row 0 is the heading and row k + 1 holds item k; column 0 is the description and
    // column j belongs to file j.
    gridModel->clear();
    gridModel->setRowCount(int(t.Items.size()) + 1);
    gridModel->setColumnCount(n + 1);
    const int fileColumn = PixelsToTwips(fileColumnPixels());
    grid->setColumnWidth(0, TwipsToPixels(3200));
    for (int j = 1; j <= n; ++j) grid->setColumnWidth(j, fileColumnPixels());
    auto* head = new QStandardItem(QStringLiteral("Description"));
    QFont bold = grid->font();
    bold.setBold(true);
    head->setFont(bold);
    gridModel->setItem(0, 0, head);
    // One colour per file: colors[j - 1] needs a file count of three at most.
    static const std::array<QColor, 3> colors = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255)};
    for (int j = 1; j <= n; ++j) {
      auto* item = new QStandardItem(platform::PathToQString(gfnFileName(CompareRecords(j).Filename)));
      item->setForeground(colors[j - 1]);
      item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
      gridModel->setItem(0, j, item);
    }
    for (std::size_t k = 0; k < t.Items.size(); ++k) {
      const int r = int(k) + 1, code = t.Items[k];
      // A last argument of 1 asks for the label of the item, and 0 for the value of file j.
      const QString label = shown(gfnGetData(code, 1, 1));
      gridModel->setItem(r, 0, new QStandardItem(label));
      // Starts with the height that the label needs in its column of 3200 twips and grows to that
      // of the tallest value, so one height serves the whole row.
      int height = gfnCellHeight(TextWidthTwips(label), 3200);
      for (int j = 1; j <= n; ++j) {
        // Set before the value is fetched, because report routines such as CalcRoadReport work on
        // the file that CurrentFileIndex names.
        CurrentFileIndex = j;
        const QString value = shown(gfnGetData(code, j, 0));
        height = std::max(height, gfnCellHeight(TextWidthTwips(value), fileColumn));
        auto* item = new QStandardItem(value);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        gridModel->setItem(r, j, item);
      }
      fitRowHeight(r, height);
    }
    // Comes after the rows are filled, because the height of the heading depends on the file names
    // in row 0 and on the column widths.
    placeGridHead();
  } catch (const std::exception& e) {
    rt::MsgBox("Error in Fill Report " + std::to_string(rt::errorNumberOf(e)) + rt::errorTextOf(e), rt::vbOKOnly,
               rt::AppTitle());
  }
}

void frmCmp::gsbResizeReport() {
  using namespace Compare;
  try {
    if (CurrentReportIndex < 0 || CurrentReportIndex >= int(ReportTemplates.size())) return;
    const ReportTemplate& t = ReportTemplates[CurrentReportIndex];
    // A different row count means that the grid does not show this template, for example because a
    // fill ended early. Its heights would then go to the wrong rows.
    if (gridModel->rowCount() != int(t.Items.size()) + 1) return;
    const int fileColumn = PixelsToTwips(fileColumnPixels());
    // Measures the same texts as gsbFillReport but leaves the model alone, so selection and scroll
    // position survive a change of size.
    for (std::size_t k = 0; k < t.Items.size(); ++k) {
      const int r = int(k) + 1, code = t.Items[k];
      int height = gfnCellHeight(TextWidthTwips(shown(gfnGetData(code, 1, 1))), 3200);
      for (int c = 1; c <= CompareFileCount; ++c)
        height = std::max(height, gfnCellHeight(TextWidthTwips(shown(gfnGetData(code, c, 0))), fileColumn));
      fitRowHeight(r, height);
    }
  } catch (const std::exception&) {
    // A failure ends the re-fit without a message.
  }
}

void frmCmp::fitRowHeight(int row, int twips) {
  // The row's texts wrap at their column's width in this desktop's font, which may take more lines
  // than the estimate from the texts' widths (a line break in a value, a word that wraps whole).
  grid->setRowHeight(row, std::max(TwipsToPixels(twips), grid->HeightForRow(row)));
}

// Shares what the frame, the scroll bar and the description leave among the files. A grid of 517
// pixels with a frame of 1 and a bar of 17 has room for 498; less 213 for the description, two
// files get 142 each and one pixel stays free. A count of zero divides by 1, and a grid that is
// too narrow still gives a width of 1.
int frmCmp::fileColumnPixels() const {
  const int room = grid->width() - 2 * grid->frameWidth() - grid->verticalScrollBar()->sizeHint().width();
  return std::max(1, (room - TwipsToPixels(3200)) / std::max(1, Compare::CompareFileCount));
}

// Splits one model between two grids: the value grid hides row 0 and the heading grid hides all
// the others. With fewer than two rows there is nothing to head, and both header and heading are
// hidden.
void frmCmp::placeGridHead() {
  QHeaderView* headRoom = grid->horizontalHeader();
  const bool filled = gridModel->rowCount() >= 2 && gridModel->columnCount() >= 1;
  // The heading is one line tall, or as tall as its file names wrapped at their columns' widths;
  // its room above the rows takes that height whatever row stands at the top.
  const int tall = filled ? std::max(TwipsToPixels(Compare::RowTwips), grid->HeightForRow(0)) : 0;
  if (filled) {
    if (!grid->isRowHidden(0)) grid->setRowHidden(0, true);
    for (int row = 1; row < gridModel->rowCount(); ++row)
      if (!gridHead->isRowHidden(row)) gridHead->setRowHidden(row, true);
    gridHead->setRowHeight(0, tall);
  }
  // Entered just when the header's visibility or height is wrong, so a resize that changes neither
  // costs no new layout. A hidden header with a filled model makes the first test true; a hidden
  // header with an empty model makes it false.
  if (headRoom->isHidden() == filled || (filled && headRoom->height() != tall)) {
    headRoom->setVisible(filled);
    if (filled) headRoom->setFixedHeight(tall);
    // The rows' viewport begins below the room as it is now.
    QMetaObject::invokeMethod(grid, "updateGeometries");
  }
  gridHead->setVisible(filled);
  if (!filled) return;
  gridHead->setGeometry(headRoom->rect());
  // Lifts the heading above the header's own viewport, a child of the same header that would
  // otherwise be able to cover it.
  gridHead->raise();
}

void frmCmp::fitGridToPage() {
  // The grid ends as far above its page's bottom as its top stands below the report list, as the
  // layout has it; the page begins below the tab bar, which the layout's heights count in.
  QWidget* page = grid->parentWidget();
  const int room = page->height() - grid->y() - TwipsToPixels(120);
  // std::clamp needs a lower bound that is not above the upper one, hence the inner max. With a
  // page of 400 pixels, a grid top at 48 and a margin of 8, the room is 344; a layout height of
  // 330 then wins, while one of 360 gives 344.
  const int height = std::clamp(room, 1, TwipsToPixels(std::max(1, gridLayoutHeight_)));
  if (grid->height() != height) grid->resize(grid->width(), height);
}

// Moves the top row by one for each event, however far the wheel turned: rotations of -120 and
// -480 both go down one row. It sets the scroll bar, and the grid follows.
void frmCmp::MouseWheel(int, int rotation, int, int) {
  QScrollBar* bar = grid->verticalScrollBar();
  const int top = bar->value();
  // The top row stays within the grid's rows.
  if (rotation < 0) {
    bar->setValue(std::min(top + 1, std::max(0, gridModel->rowCount() - 1)));
  } else if (top - 1 >= 0) {
    bar->setValue(top - 1);
  }
}

// Takes wheel events first, then resizes, then the events of the 3-D canvas. True keeps an event
// from its widget, and false lets the widget have it as well.
bool frmCmp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel &&
      (watched == grid->viewport() || watched == gridHead->viewport() || watched == grid->verticalScrollBar() ||
       watched == this)) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const Qt::MouseButtons b = wheel->buttons();
    const Qt::KeyboardModifiers m = wheel->modifiers();
    // One bit per key or button: left 1, right 2, Shift 4, Ctrl 8, middle 16. The left button held
    // with Ctrl gives 9.
    const int keys = (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (m & Qt::ShiftModifier ? 4 : 0) |
                     (m & Qt::ControlModifier ? 8 : 0) | (b & Qt::MiddleButton ? 16 : 0);
    const QPoint at = wheel->globalPosition().toPoint();
    MouseWheel(keys, wheel->angleDelta().y(), at.x(), at.y());
    // Stops the event here; otherwise the grid would scroll by its own step on top of this one.
    return true;
  }
  if (event->type() == QEvent::Resize) {
    if (watched == grid->horizontalHeader()) gridHead->setGeometry(grid->horizontalHeader()->rect());
    if (watched == grid->parentWidget()) fitGridToPage();
  }
  // Only what the user does to the canvas builds a pending view; its resize and paint wait for it.
  const QEvent::Type type = event->type();
  const bool input = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                     type == QEvent::MouseMove || type == QEvent::MouseButtonRelease || type == QEvent::KeyPress;
  Compare::CompareView3D* view = watched != Canvas3D ? nullptr : input ? view3D() : View3D.get();
  if (view) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        const auto a = view3d::gfnMouseArgs(*static_cast<QMouseEvent*>(event), false);
        // A press ends the tumbling, so that the view does not turn under the mouse. setChecked
        // emits no clicked signal, so the handler that stops the timer is called by hand.
        chkTumble->setChecked(false);
        chkTumble_Click();
        view->MouseDown(a.button, a.shift, a.x, a.y);
        return false;
      }
      case QEvent::MouseButtonDblClick:
        chkTumble->setChecked(false);
        chkTumble_Click();
        view->Stabilize();
        return false;
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        const auto a = view3d::gfnMouseArgs(*m, true);
        // A move counts as a drag only while a button is held.
        if (m->buttons() != Qt::NoButton) view->MouseMove(a.button, a.shift, a.x, a.y);
        return false;
      }
      case QEvent::MouseButtonRelease: {
        const auto a = view3d::gfnMouseArgs(*static_cast<QMouseEvent*>(event), false);
        view->MouseUp(a.button, a.shift, a.x, a.y);
        return false;
      }
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // The view gets the key codes of Windows: 38 and 40 for up and down, 107 and 109 for plus
        // and minus of the number pad. Other keys pass the low 16 bits of their Qt code, so A
        // gives 65.
        int code = 0;
        if (k->key() == Qt::Key_Up) code = 38;
        else if (k->key() == Qt::Key_Down) code = 40;
        else if (k->key() == Qt::Key_Plus && (k->modifiers() & Qt::KeypadModifier)) code = 107;
        else if (k->key() == Qt::Key_Minus && (k->modifiers() & Qt::KeypadModifier)) code = 109;
        else code = k->key() & 0xFFFF;
        view->KeyDown(code, view3d::gfnShiftOf(k->modifiers()));
        // Keys without text, such as the arrows, send KeyDown alone; a key that makes a character
        // sends KeyPress after it.
        if (!k->text().isEmpty()) view->KeyPress(k->text().at(0).unicode());
        return true;
      }
      case QEvent::Paint:
        return false;
      case QEvent::Resize:
        Canvas3D_Resize();
        return false;
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- 2-D ----------------------------------------------------------------------------------------

std::vector<std::string> frmCmp::texts(const std::array<QComboBox*, 3>& pickers) const {
  // Holds three texts in file order, hidden pickers included, so that index f - 1 belongs to file
  // f.
  std::vector<std::string> out;
  for (QComboBox* p : pickers) out.push_back(s(p->currentText()));
  return out;
}

void frmCmp::gsbPrep2D() {
  using namespace Compare;
  // Filling the pickers emits a text change for many of the steps below. While the flag is set,
  // cmb2d_Change and cmbhc_Change ignore them, and the plot is drawn once at the end.
  preparing_ = true;
  try {
    for (int group = 0; group < 2; ++group) {
      const bool planes = group == 0;
      auto& pickers = planes ? cmb2d : cmbhc;
      auto& labels = planes ? Label1 : Label2;
      std::string maxPlanes;
      for (int i = 0; i < 3; ++i) {
        pickers[i]->clear();
        pickers[i]->hide();
        labels[i]->hide();
      }
      for (int f = 1; f <= CompareFileCount; ++f) {
        // gfnPickerEntries sets this to the index of the entry at the file's maximum. If it stays
        // at -1, no entry is selected on purpose and the file adds nothing to the included planes.
        int marked = -1;
        for (const std::string& e : gfnPickerEntries(f, planes, marked)) pickers[f - 1]->addItem(q(e));
        if (marked >= 0) {
          pickers[f - 1]->setCurrentIndex(marked);
          maxPlanes += gfnAngleText(s(pickers[f - 1]->itemText(marked))) + ",";
        }
        pickers[f - 1]->show();
        labels[f - 1]->setText(platform::PathToQString(gfnFileCaption(CompareRecords(f).Filename, 15, 12)));
        labels[f - 1]->show();
      }
      if (planes) {
        // The list starts over with one plot of the planes through the maxima. Maxima at 0 and 90
        // collect as "0,90,", and without the last comma the entry reads "V:0,90".
        lstInclude->clear();
        lstInclude->addItem(q("V:" + (maxPlanes.empty() ? std::string() : maxPlanes.substr(0, maxPlanes.size() - 1))));
      }
    }
  } catch (const std::exception&) {
    // Reset before the message; left set, it would make the pickers ignore the user's changes from
    // then on.
    preparing_ = false;
    rt::MsgBox("Error in gsbPrep2D", rt::vbOKOnly);
    return;
  }
  preparing_ = false;
  // The refill replaced the matched angles, so a ticked lock is applied again. The picker of the
  // last file leads here, whereas ticking the box lets the first one lead.
  if (zchkLock->isChecked() && CompareFileCount > 0) matchPlanes(CompareFileCount - 1);
  if (chkhc->isChecked() && CompareFileCount > 0) matchCones(CompareFileCount - 1);
  // chkhc_Click does nothing while this is 0; from here on it answers.
  PickerGuard = -1;
  gsbDraw2D();
}

// Draws from the present state of the boxes and pickers, so a handler just changes those and calls
// this. The surface is cleared first, and update schedules the picture box's repaint.
void frmCmp::gsbDraw2D() {
  pic2d->surface().Cls();
  Compare::gsbDraw2DCalls(&pic2d->surface(), chkVert->isChecked(), chkHorz->isChecked(), texts(cmb2d), texts(cmbhc));
  pic2d->update();
}


// The pickers of a group follow picker k: a file whose maximum lies at that angle selects its
// " MAX" entry, the others take the angle text.
void frmCmp::matchPlanes(int k) {
  using namespace Compare;
  // Setting a picker emits editTextChanged, which leads back through cmb2d_Change. The flag stops
  // that round trip, and the caller draws once afterwards.
  if (matching_) return;
  matching_ = true;
  const std::string angle = gfnAngleText(s(cmb2d[k]->currentText()));
  for (int f = 3; f >= 1; --f) {
    QComboBox* p = cmb2d[f - 1];
    // MaxHorIndex counts from 1 and 0 means no such entry, so 1 is taken off for the box. If
    // picker 1 stands at 45 and file 2 has its maximum there as its third entry, picker 2 selects
    // index 2, while a file with another maximum gets the text 45. The angles are compared as
    // text.
    if (f <= CompareFileCount && angle == gfnGeneralText(CompareRecords(f).MaxCandelaHorAngle) && MaxHorIndex(f) > 0) {
      p->setCurrentIndex(MaxHorIndex(f) - 1);
    } else if (f - 1 != k) {
      p->setEditText(q(angle));
    }
  }
  matching_ = false;
}

// The same matching as matchPlanes, for the cone pickers and the vertical angle of the maximum.
void frmCmp::matchCones(int k) {
  using namespace Compare;
  if (matching_) return;
  matching_ = true;
  const std::string angle = gfnAngleText(s(cmbhc[k]->currentText()));
  for (int f = 3; f >= 1; --f) {
    QComboBox* p = cmbhc[f - 1];
    if (f <= CompareFileCount && angle == gfnGeneralText(CompareRecords(f).MaxCandelaVertAngle) && MaxVertIndex(f) > 0) {
      p->setCurrentIndex(MaxVertIndex(f) - 1);
    } else if (f - 1 != k) {
      p->setEditText(q(angle));
    }
  }
  matching_ = false;
}

void frmCmp::cmb2d_Change(int k) {
  // A change made by gsbPrep2D or by the matching ends here. One made by the user first carries
  // the other pickers along, if the lock is ticked, and then draws.
  if (preparing_ || matching_) return;
  if (zchkLock->isChecked()) matchPlanes(k);
  gsbDraw2D();
}

void frmCmp::cmbhc_Change(int k) {
  if (preparing_ || matching_) return;
  if (chkhc->isChecked()) matchCones(k);
  gsbDraw2D();
}

// Ticking the box lets the first file's picker lead. Unticking it leaves the angles as they stand.
void frmCmp::zchkLock_Click() {
  if (zchkLock->isChecked()) matchPlanes(0);
  gsbDraw2D();
}

void frmCmp::chkhc_Click() {
  if (PickerGuard == 0) return;
  if (chkhc->isChecked()) matchCones(0);
  gsbDraw2D();
}

void frmCmp::chkHorz_Click() {
  if (zchkLock->isChecked()) matchPlanes(0);
  gsbDraw2D();
}

// Builds the entry from the same boxes and pickers that gsbDraw2D draws from, so it describes the
// plot on screen.
void frmCmp::cmdAdd_Click() {
  lstInclude->addItem(q(Compare::gfnIncludedPlotSpec(chkVert->isChecked(), chkHorz->isChecked(), texts(cmb2d), texts(cmbhc))));
}

void frmCmp::cmdDel_Click() {
  const int row = lstInclude->currentRow();
  // A list can have a current row that is not selected, so both are tested. takeItem hands the
  // item over to the caller, which has to delete it.
  if (row >= 0 && lstInclude->currentItem() && lstInclude->currentItem()->isSelected()) delete lstInclude->takeItem(row);
}

// ---- 3-D ----------------------------------------------------------------------------------------

void frmCmp::gsbPrep3D() {
  try {
    clear3D();
    build3D();
  } catch (const std::exception& e) {
    rt::MsgBox("Prep3D:" + std::to_string(rt::errorNumberOf(e)) + " " + rt::errorTextOf(e), rt::vbOKOnly);
  }
}

void frmCmp::gsbRenew3D() {
  // With the 3-D tab in front the view is built at once. Otherwise the old view is dropped and the
  // costly build waits until view3D is first asked for it.
  if (tabCore->currentIndex() == 2) {
    gsbPrep3D();
    return;
  }
  try {
    clear3D();
    // Set after clear3D, which resets the flag.
    View3DPending = true;
  } catch (const std::exception& e) {
    rt::MsgBox("Prep3D:" + std::to_string(rt::errorNumberOf(e)) + " " + rt::errorTextOf(e), rt::vbOKOnly);
  }
}

// Names the file boxes and drops the old view, so that no picture of the former files stays on the
// canvas. Building is left to build3D, now or later.
void frmCmp::clear3D() {
  using namespace Compare;
  for (int f = 1; f <= CompareFileCount; ++f) {
    chkFile[f - 1]->setText(platform::PathToQString(gfnFileCaption(CompareRecords(f).Filename, 18, 15)));
    chkFile[f - 1]->show();
  }
  cmbDisplay->setCurrentIndex(0);
  View3D.reset();
  View3DPending = false;
  View3DBackColor = 0xFFFFFF;
  Canvas3D->surface().BackColor = View3DBackColor;
  Canvas3D->surface().Cls();
}

void frmCmp::build3D() {
  // Cleared before the work, so that a build that throws reports its error once and is not tried
  // again by every later call of view3D.
  View3DPending = false;
  if (Compare::gNew3DView) View3D = Compare::gNew3DView(Canvas3D);
  if (View3D) {
    // The figures of fine webs take a while: the file in hand shows on the canvas, painted at once,
    // as the build lets no other message of the window run. The first build also opens the
    // renderer, under the first file's line.
    View3D->BuildStep = [this](int file, int count) {
      labPreparing->setText(QStringLiteral("Preparing file %1 of %2").arg(file).arg(count));
      labPreparing->adjustSize();
      labPreparing->show();
      labPreparing->repaint();
    };
    // Its destructor hides the line on every way out of this block, also when InitGL or InitWEB
    // throws.
    struct Hide {
      QLabel* label;
      ~Hide() { label->hide(); }
    } hide{labPreparing};
    // Shown before InitGL, so that the line stands while the renderer opens. The count is held to
    // 3, as many files as the window has boxes for.
    if (Compare::CompareFileCount >= 1) View3D->BuildStep(1, std::min(Compare::CompareFileCount, 3));
    View3D->InitGL();
    View3D->InitWEB();
  }
  View3DReady = true;
  // The canvas may have been resized while the view was pending, and Canvas3D_Resize passes
  // nothing on then, so the view gets the present size here.
  if (View3D) View3D->Reshape(Canvas3D->width(), Canvas3D->height());
}

// The way to the view for drawing, zooming and input: it builds a pending view first. After a
// failed build it shows the error, and the result may be null, so callers test it.
Compare::CompareView3D* frmCmp::view3D() {
  if (View3DPending) {
    try {
      build3D();
    } catch (const std::exception& e) {
      rt::MsgBox("Prep3D:" + std::to_string(rt::errorNumberOf(e)) + " " + rt::errorTextOf(e), rt::vbOKOnly);
    }
  }
  return View3D.get();
}

void frmCmp::Canvas3D_Paint() {
  if (!Compare::FilesLoaded) return;
  if (Compare::CompareView3D* view = view3D()) view->Draw();
}

void frmCmp::Canvas3D_Resize() {
  // Reads View3D directly, so that a mere resize does not start the build of a pending view.
  if (View3D && Compare::FilesLoaded) View3D->Reshape(Canvas3D->width(), Canvas3D->height());
}

void frmCmp::chkTumble_Click() {
  if (chkTumble->isChecked()) tmrRotateIncrement.start();
  else tmrRotateIncrement.stop();
}

void frmCmp::tmrRotateIncrement_Timer() {
  if (!Compare::FilesLoaded) return;
  if (Compare::CompareView3D* view = view3D()) view->Tumble();
  // Lets waiting input and paint events run between two steps, so that a slow drawing does not
  // lock the window while it tumbles.
  QCoreApplication::processEvents();
}

// ---- Layout and clipboard -------------------------------------------------------------------------

void frmCmp::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Form_Resize();
}

void frmCmp::Form_Resize() {
  // A re-fit still waiting from an earlier resize is dropped; the last line starts a new wait if
  // files are loaded.
  tmrResizeGrid.stop();
  const Compare::WindowLayout l =
      Compare::gfnWindowLayout(PixelsToTwips(width()), PixelsToTwips(height()), Compare::CompareFileCount);
  if (!l.Placed) return;
  auto px = [](int t) { return TwipsToPixels(t); };
  for (QWidget* b : {static_cast<QWidget*>(cmdClose), static_cast<QWidget*>(cmdPrint), static_cast<QWidget*>(cmdHelp),
                     static_cast<QWidget*>(cmdAbout), static_cast<QWidget*>(cmdSet), static_cast<QWidget*>(labInclude)})
    b->move(px(l.ButtonLeft), b->y());
  fra2d->move(px(l.FrameLeft), fra2d->y());
  fra3D->move(px(l.FrameLeft), fra3D->y());
  tabCore->resize(px(l.TabWidth), px(l.TabHeight));
  // Stored before fitGridToPage, which takes it as the upper limit of the grid's height and also
  // runs later when the page is resized by itself.
  gridLayoutHeight_ = l.GridHeight;
  grid->resize(px(l.GridWidth), grid->height());
  fitGridToPage();
  grid->setColumnWidth(0, px(3200));
  // Follows the grid's new width, from which fileColumnPixels works. placeGridHead comes after it,
  // because the file names wrap at these widths.
  for (int j = 1; j <= Compare::CompareFileCount; ++j) grid->setColumnWidth(j, fileColumnPixels());
  placeGridHead();
  pic2d->resize(px(l.PlotSide), px(l.PlotSide));
  Canvas3D->resize(px(l.CanvasWidth), px(l.CanvasHeight));
  cmdCopy->move(px(l.CopyLeft), px(l.CopyTop));
  if (Compare::FilesLoaded) tmrResizeGrid.start();
}

void frmCmp::tabCore_Click() {
  const int tab = tabCore->currentIndex();
  labInclude->setVisible(tab == 1);
  fra2d->setVisible(tab == 1);
  fra3D->setVisible(tab == 2);
  if (tab != 2) return;
  // A view built here has drawn its first frame on the shown canvas.
  const bool built = View3DPending;
  // built is read before this call, because view3D clears the pending flag. A view that existed
  // before is drawn again here, as the canvas may have been hidden since its last frame.
  if (Compare::CompareView3D* view = view3D(); view && !built) view->Draw();
}

// Returns true once the clipboard reports an image, so callers announce a copy only after it has
// arrived. A null picture leaves the clipboard untouched.
bool frmCmp::gsbCopyBitmap(platform::PictureBox& box) {
  const QImage picture = box.Picture();
  if (picture.isNull()) return false;
  platform::Clipboard::SetImage(picture);
  return platform::Clipboard::HasImage();
}

void frmCmp::cmdCopy_Click() {
  switch (tabCore->currentIndex()) {
    case 0: {
      // The text is kept so that it can be compared with what the clipboard gives back.
      const QString text = shown(Compare::gfnReportText());
      platform::Clipboard::Clear();
      platform::Clipboard::SetText(text);
      // The message says so only after a copy that worked.
      if (platform::Clipboard::GetText() == text)
        rt::MsgBox("Tab delimited Report has been copied to the clipboard.", rt::vbOKOnly, rt::AppTitle());
      break;
    }
    case 1:
      if (gsbCopyBitmap(*pic2d)) rt::MsgBox("Candela Plot Bitmap Copied to Clipboard", rt::vbOKOnly, rt::AppTitle());
      break;
    case 2:
      // The whole frame, not the drag frame it shows while the rest is drawn.
      if (Compare::CompareView3D* view = view3D()) view->Draw(), view->FinishFrame();
      if (gsbCopyBitmap(*Canvas3D))
        rt::MsgBox("Photometric Web Bitmap Copied to Clipboard", rt::vbOKOnly, rt::AppTitle());
      break;
    default:
      break;
  }
}

void frmCmp::cmdHelp_Click() {
  const int tab = tabCore->currentIndex();
  // The tab's index picks the help topic; without a current tab the index is -1 and nothing opens.
  if (tab >= 0 && tab < 3) ToolFrame::gsbShowHelp(HelpTopics::CompareTabs[tab]);
}

void frmCmp::cmdAbout_Click() {
  ToolVersionInfo version;
  version.ProductName = QStringLiteral("Matchwell");
  version.Major = 1;
  version.FileDescription = QStringLiteral("Comparison tool");
  auto* about = new frmRoadAbout(version, this);
  // The box is shown without waiting for it, so nobody here could delete it afterwards; the
  // attribute makes it delete itself on closing.
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->show();
}
