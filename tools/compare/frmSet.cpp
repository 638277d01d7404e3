/*
 * Lets the user edit the comparison tool's report templates and lumen normalisation in a modal
 * dialog. gsbShowReportSetup builds the dialog, calls Form_Load to fill it from the shared
 * template data, and then runs it. The list lstReport is the working copy: ticks and moves change
 * only its rows, and msbSaveReport copies them into ReportTemplates and writes them out. The
 * enabled state of the Save button serves as the mark for unsaved changes, and cmbReports_Click
 * and the closing questions depend on it. Every completed close passes through finishClose, which
 * brings the main window up to date and stores the dialog's place.
 */
#include "tools/compare/frmSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QListWidgetItem>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "tools/compare/Compare.h"
#include "tools/compare/ComparePrintPages.h"
#include "tools/compare/frmCmp.h"

namespace Compare {

bool NormalizeChanged = false;

// Adds the pages of the value table to one page for each plot entry that can be parsed; the planes
// and cones from the parse are thrown away. A table of 2 pages with 3 plots, one of them
// unparseable, gives 2 + 2 = 4. With nothing to print the result is still 1.
int gfnSetupPageEstimate(const std::vector<int>& items, const std::vector<std::string>& plots) {
  const bool banner = rt::Val(platform::GetSetting(AppName, ToolName, "IncludeBanner", "0")) != 0;
  int pages = ComparePrint::gfnCmpTablePages(items, banner);
  std::array<std::string, 3> planes, cones;
  for (const std::string& plot : plots) pages += ComparePrint::gfnParsePlotEntry(plot, planes, cones) ? 1 : 0;
  return std::max(1, pages);
}

// Does nothing for an owner that is not the comparison tool's main window, as the dialog works
// directly on that window's lists. Form_Load must run before exec(), because the constructor only
// builds and connects the controls.
void gsbShowReportSetup(QWidget* owner) {
  auto* main = dynamic_cast<frmCmp*>(owner);
  if (!main) return;
  frmSet dialog(*main);
  dialog.Form_Load();
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.exec();
}

}  // namespace Compare

namespace {

using platform::TwipsToPixels;

QRect twips(int left, int top, int width, int height) {
  return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

QString q(const std::string& s) { return platform::ToQString(s); }
std::string s(const QString& t) { return platform::FromQString(t); }

// The code travels in the item's data, apart from its label. Whatever moves a row's text must move
// this value too, as exchange() does, or the row would be saved as another item.
constexpr int CodeRole = Qt::UserRole;

int codeOf(const QListWidgetItem* item) { return item->data(CodeRole).toInt(); }

// A stored edge in twips; a value that is no number places the dialog as the default does.
int storedEdge(const char* key) {
  const std::string text = platform::GetSetting(Compare::AppName, Compare::ToolName, key, "1000");
  return rt::IsNumeric(text) ? int(rt::Val(text)) : 1000;
}

}  // namespace

// Holds main by reference and uses it up to finishClose, so the main window must outlive the
// dialog. Positions are in twips and are converted to pixels one by one.
frmSet::frmSet(frmCmp& main) : QDialog(&main), main_(main) {
  setObjectName(QStringLiteral("frmSet"));
  setWindowTitle(QStringLiteral("Report Setup"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  Frame3 = new QGroupBox(QStringLiteral("Available Report Categories"), this);
  Frame3->setGeometry(twips(120, 120, 4300, 4920));
  cmbSourceCatagory = new QComboBox(Frame3);
  cmbSourceCatagory->setObjectName(QStringLiteral("cmbSourceCatagory"));
  for (const char* t : {"All", "Indoor", "Road", "Flood"}) cmbSourceCatagory->addItem(QString::fromLatin1(t));
  cmbSourceCatagory->setGeometry(twips(120, 300, 4060, 360));
  lstSource = new QListWidget(Frame3);
  lstSource->setObjectName(QStringLiteral("lstSource"));
  lstSource->setGeometry(twips(120, 780, 4060, 4020));

  Frame4 = new QGroupBox(QStringLiteral("Current Report Template"), this);
  Frame4->setGeometry(twips(4540, 120, 4600, 4920));
  cmbReports = new QComboBox(Frame4);
  cmbReports->setObjectName(QStringLiteral("cmbReports"));
  cmbReports->setEditable(true);
  // Typed text must not become an entry by itself: the position of a name in this box is used as
  // the index into ReportTemplates. A new name enters both through msbSaveReport.
  cmbReports->setInsertPolicy(QComboBox::NoInsert);
  cmbReports->setGeometry(twips(120, 300, 3000, 360));
  cmdSaveReport = new QPushButton(QStringLiteral("Save"), Frame4);
  cmdSaveReport->setObjectName(QStringLiteral("cmdSaveReport"));
  cmdSaveReport->setGeometry(twips(3240, 300, 1240, 360));
  cmdMoveUp = new QPushButton(QStringLiteral("Move Item Up (+)"), Frame4);
  cmdMoveUp->setObjectName(QStringLiteral("cmdMoveUp"));
  cmdMoveUp->setGeometry(twips(120, 780, 4360, 360));
  lstReport = new QListWidget(Frame4);
  lstReport->setObjectName(QStringLiteral("lstReport"));
  lstReport->setGeometry(twips(120, 1200, 4360, 3180));
  cmdMoveDown = new QPushButton(QStringLiteral("Move Item Down (-)"), Frame4);
  cmdMoveDown->setObjectName(QStringLiteral("cmdMoveDown"));
  cmdMoveDown->setGeometry(twips(120, 4440, 4360, 360));

  Frame2 = new QGroupBox(this);
  Frame2->setGeometry(twips(120, 5160, 9020, 1020));
  chkNormalize = new QCheckBox(
      QStringLiteral("Normalize Distributions To Same Total Lamp Lumens (or Luminaire Lumens if absolute photometry):"),
      Frame2);
  chkNormalize->setObjectName(QStringLiteral("chkNormalize"));
  chkNormalize->move(TwipsToPixels(120), TwipsToPixels(180));
  chkNormalize->adjustSize();
  labPTB = new QLabel(QStringLiteral("Total Lamp Lumens"), Frame2);
  labPTB->move(TwipsToPixels(120), TwipsToPixels(620));
  labPTB->adjustSize();
  txtNormalize = new QLineEdit(Frame2);
  txtNormalize->setObjectName(QStringLiteral("txtNormalize"));
  txtNormalize->setGeometry(twips(1900, 560, 1400, 360));
  labLumens = new QLabel(QStringLiteral("Original Total Lamp Lumens: "), Frame2);
  labLumens->setObjectName(QStringLiteral("labLumens"));
  labLumens->move(TwipsToPixels(3440), TwipsToPixels(620));

  const int buttonsTop = 6300;
  Command1 = new QPushButton(QStringLiteral("OK"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdApply = new QPushButton(QStringLiteral("Apply"), this);
  cmdApply->setObjectName(QStringLiteral("cmdApply"));
  cmdReset = new QPushButton(QStringLiteral("Reset"), this);
  cmdReset->setObjectName(QStringLiteral("cmdReset"));
  Command3 = new QPushButton(QStringLiteral("Help"), this);
  Command3->setObjectName(QStringLiteral("Command3"));
  int left = 120;
  // Each button is 1260 wide at a step of 1340, which leaves a gap of 80. The lefts are 120, 1460,
  // 2800, 4140 and 5480; the loop ends with left at 6820, so the page estimate starts at 6940.
  for (QPushButton* b : {Command1, cmdCancel, cmdApply, cmdReset, Command3}) {
    b->setGeometry(twips(left, buttonsTop, 1260, 360));
    left += 1340;
  }
  labSize = new QLabel(this);
  labSize->setObjectName(QStringLiteral("labSize"));
  labSize->move(TwipsToPixels(left + 120), TwipsToPixels(buttonsTop + 60));
  labSize->setText(QStringLiteral("Estimated Print size: 000 Page(s)"));  // the widest it gets, for the width below
  labSize->adjustSize();
  labWorking = new QLabel(this);
  labWorking->setObjectName(QStringLiteral("labWorking"));
  labWorking->setGeometry(labSize->geometry());
  labWorking->hide();

  // The normalisation caption is long: the row, and the dialog with it, widen to show it whole.
  const int rowWidth = std::max(Frame2->width(), chkNormalize->x() + chkNormalize->width() + TwipsToPixels(120));
  Frame2->resize(rowWidth, Frame2->height());
  // The width comes from whichever reaches furthest right: the normalisation row, the template
  // frame or the page estimate. The height is 6300 + 360 + 180 = 6840 twips, so a change to
  // buttonsTop carries through to it.
  setFixedSize(std::max({Frame2->x() + rowWidth, Frame4->geometry().right(), labSize->geometry().right()}) +
                   TwipsToPixels(120),
               TwipsToPixels(buttonsTop + 360 + 180));

  // From here on an enabled Save button means that the list or the name holds something not yet
  // stored.
  cmdSaveReport->setEnabled(false);

  // activated comes only from a choice by the user, not from setCurrentIndex. Code that selects a
  // template therefore calls cmbReports_Click itself afterwards.
  connect(cmbReports, qOverload<int>(&QComboBox::activated), this, [this](int i) { cmbReports_Click(i); });
  connect(cmbReports->lineEdit(), &QLineEdit::textEdited, this, [this] { cmdSaveReport->setEnabled(true); });
  connect(cmbSourceCatagory, qOverload<int>(&QComboBox::activated), this, [this] { cmbSourceCatagory_Click(); });
  // itemChanged also comes when the dialog sets a tick, text or code itself. The filling_ counter
  // keeps those changes from being handled as the user's, which would add or remove report items
  // in the middle of a fill.
  connect(lstSource, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!filling_) lstSource_ItemCheck(lstSource->row(item), item->checkState() == Qt::Checked);
  });
  connect(lstReport, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!filling_) lstReport_ItemCheck(lstReport->row(item), item->checkState() == Qt::Checked);
  });
  lstReport->installEventFilter(this);
  connect(cmdSaveReport, &QPushButton::clicked, this, [this] { msbSaveReport(); });
  connect(cmdMoveUp, &QPushButton::clicked, this, [this] { cmdMoveUp_Click(); });
  connect(cmdMoveDown, &QPushButton::clicked, this, [this] { cmdMoveDown_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
  connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  // Form_Load sets this box too; while Loaded is false that does not count as a change by the
  // user.
  connect(chkNormalize, &QCheckBox::toggled, this, [this] {
    if (Loaded) Compare::NormalizeChanged = true;
  });
  // A total typed while the box is unticked has no effect yet. Ticking the box later raises the
  // flag through the handler above.
  connect(txtNormalize, &QLineEdit::textChanged, this, [this] {
    if (Loaded && chkNormalize->isChecked()) Compare::NormalizeChanged = true;
  });
}

// ---- opening ------------------------------------------------------------------------------------

void frmSet::Form_Load() {
  using namespace Compare;
  // Holds back the change handlers of the normalisation row until the last line of this method.
  Loaded = false;
  QPoint place(TwipsToPixels(storedEdge("setting_left")), TwipsToPixels(storedEdge("setting_top")));
  // The dialog stays on the screen whatever the stored place.
  if (const QScreen* screen = main_.screen() ? main_.screen() : QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // std::clamp needs an upper bound no smaller than the lower one, which the inner max
    // guarantees when the dialog is wider than the screen; it then sits at the left edge. For an
    // area from 0 to 1919 and a width of 700, x is held between 0 and 1219.
    place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - width())));
    place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - height())));
  }
  move(place);
  cmbSourceCatagory->setCurrentIndex(0);
  // The order matters: the names come from the templates just read, and the source list must have
  // its rows before cmbReports_Click loads the template, because that load sets their ticks.
  gsbReadReportTemplates();
  msbFillReportNames(false);
  msbFillSourceList();
  // A stored index can lie beyond the templates now present, so it falls back to the first. With
  // no templates at all the index is 0 and cmbReports_Click returns at its range check.
  if (CurrentReportIndex < 0 || CurrentReportIndex >= int(ReportTemplates.size())) CurrentReportIndex = 0;
  cmbReports->setCurrentIndex(CurrentReportIndex);
  cmbReports_Click(CurrentReportIndex);

  std::string lumens = "Original Total Lamp Lumens: ";
  bool asLoaded = true;
  for (int i = 1; i <= CompareFileCount; ++i) {
    if (i > 1) lumens += ", ";
    lumens += rt::CStr(OriginalTotalLumens(i));
    // The original is narrowed to float before comparing. A double such as 0.1 differs from the
    // same number held as float, and the file would then count as changed. One differing file is
    // enough to clear asLoaded.
    if (CompareRecords(i).LumensPerLamp != float(OriginalLumensPerLamp(i))) asLoaded = false;
  }
  labLumens->setText(q(lumens));
  labLumens->adjustSize();
  // The box shows the state of the data, not a stored choice. Record 1 is read only after some
  // file was found to differ, so at least one file exists by then.
  if (asLoaded) {
    chkNormalize->setChecked(false);
  } else {
    chkNormalize->setChecked(true);
    txtNormalize->setText(q(rt::CStr(double(CompareRecords(1).TotalLumens))));
  }
  Moving = false;
  Loaded = true;
}

// ---- template names and lists -------------------------------------------------------------------

void frmSet::cmbReports_Click(int index) {
  using namespace Compare;
  // Unsaved changes stay in the list, to be stored under the chosen name.
  if (cmdSaveReport->isEnabled()) return;
  // An editable box can have no current entry and pass -1; the template shown then stays as it is.
  if (index < 0 || index >= int(ReportTemplates.size())) return;
  CurrentReportIndex = index;
  msbLoadReportItems();
  platform::SaveSetting(AppName, ToolName, "currentReport", std::to_string(index));
}

void frmSet::cmbSourceCatagory_Click() { msbFillSourceList(); }

void frmSet::appendReportEntry(const std::string& label, int code) {
  // filling_ is a counter, not a flag, because fills nest. Called from msbLoadReportItems it goes
  // from 1 to 2 and back to 1, so the outer fill stays protected. Each increment needs its
  // decrement on every way out.
  ++filling_;
  auto* item = new QListWidgetItem(q(label));
  // The new row starts ticked, since being in this list means being in the report; unticking it is
  // how the user removes it.
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Checked);
  item->setData(CodeRole, code);
  lstReport->addItem(item);
  --filling_;
}

void frmSet::msbLoadReportItems() {
  using namespace Compare;
  ++filling_;
  lstReport->clear();
  if (CurrentReportIndex >= 0 && CurrentReportIndex < int(ReportTemplates.size())) {
    for (int code : ReportTemplates[size_t(CurrentReportIndex)].Items) {
      const std::string label = gfnGetData(code, 1, 1);
      // A code without a label gets no row. ReportCodes() then lacks it as well, so the next save
      // stores the template without that code.
      if (label.empty()) continue;
      appendReportEntry(label, code);
    }
  }
  // The source ticks follow the list: an item of the template shown before is no longer ticked.
  for (int r = 0; r < lstSource->count(); ++r) {
    QListWidgetItem* item = lstSource->item(r);
    item->setCheckState(mfnInReportList(codeOf(item)) ? Qt::Checked : Qt::Unchecked);
  }
  --filling_;
  msbShowEstimate();
}

// The estimate uses the unsaved list together with the plots listed in the main window at this
// moment, so it must be called again after each change to the items.
void frmSet::msbShowEstimate() {
  std::vector<std::string> plots;
  for (int i = 0; i < main_.lstInclude->count(); ++i) plots.push_back(s(main_.lstInclude->item(i)->text()));
  labSize->setText(q("Estimated Print size: " + std::to_string(Compare::gfnSetupPageEstimate(ReportCodes(), plots)) +
                     " Page(s)"));
  labSize->adjustSize();
}

void frmSet::msbFillReportNames(bool alsoMain) {
  using namespace Compare;
  // Emptying and refilling the box loses the selected template, so callers set the current index
  // afterwards. Names are added in template order with none left out, which keeps box positions
  // and template indexes equal.
  cmbReports->clear();
  for (std::size_t k = 0; k < ReportTemplates.size(); ++k) cmbReports->addItem(q(ReportTemplates[k].Name), int(k));
  if (alsoMain) main_.gsbFillReportList();
}

void frmSet::msbFillSourceList() {
  using namespace Compare;
  int first = 400, last = 6000;
  const std::string category = s(cmbSourceCatagory->currentText());
  if (category == "Indoor") first = 1000, last = 1999;
  else if (category == "Road") first = 2000, last = 2999;
  else if (category == "Flood") first = 3000, last = 3999;
  ++filling_;
  lstSource->clear();
  const std::string marker = SkipMarker;
  // A label that begins with the marker carries the next code to read. If code 1200 answered with
  // the marker and 1300, codes 1201 to 1299 would be passed over, 1300 read at once, and the loop
  // would go on at 1301. The number must lie ahead of the current code, or the same codes would be
  // walked again and again.
  for (int code = first; code <= last; ++code) {
    std::string label = gfnGetData(code, 0, 1);
    if (label.rfind(marker, 0) == 0) {
      code = int(rt::Val(label.substr(marker.size())));
      label = gfnGetData(code, 0, 1);
    }
    if (label.find("Missing") != std::string::npos) continue;
    auto* item = new QListWidgetItem(q(label));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setData(CodeRole, code);
    // The tick is derived from the template list, so items chosen under one category show
    // correctly when another is selected.
    item->setCheckState(mfnInReportList(code) ? Qt::Checked : Qt::Unchecked);
    lstSource->addItem(item);
  }
  --filling_;
}

// Finds no row when the code belongs to a category that is not displayed. Nothing is lost, as
// msbFillSourceList works the ticks out again when the category changes.
void frmSet::msbSetSourceCheck(int code, bool state) {
  ++filling_;
  for (int r = 0; r < lstSource->count(); ++r)
    if (codeOf(lstSource->item(r)) == code) lstSource->item(r)->setCheckState(state ? Qt::Checked : Qt::Unchecked);
  --filling_;
}

bool frmSet::mfnInReportList(int code) const {
  for (int r = 0; r < lstReport->count(); ++r)
    if (codeOf(lstReport->item(r)) == code) return true;
  return false;
}

// The order of the rows is the order in which the items are stored in the template, so moving a
// row is all that reordering takes.
std::vector<int> frmSet::ReportCodes() const {
  std::vector<int> codes;
  for (int r = 0; r < lstReport->count(); ++r) codes.push_back(codeOf(lstReport->item(r)));
  return codes;
}

void frmSet::changed() {
  cmdSaveReport->setEnabled(true);
  msbShowEstimate();
}

// ---- adding, removing and moving items ------------------------------------------------------------

void frmSet::lstSource_ItemCheck(int row, bool checked) {
  if (row < 0 || row >= lstSource->count()) return;
  const QListWidgetItem* source = lstSource->item(row);
  const int code = codeOf(source);
  if (checked) {
    // An item already in the report is not added twice, and Save is not enabled for it.
    if (mfnInReportList(code)) return;
    appendReportEntry(s(source->text()), code);
  } else {
    ++filling_;
    // Runs from the bottom up, so that removing a row does not shift those still to be checked;
    // repeated entries of the code all go. takeItem hands the item over to the caller, hence the
    // delete.
    for (int r = lstReport->count() - 1; r >= 0; --r)
      if (codeOf(lstReport->item(r)) == code) delete lstReport->takeItem(r);
    --filling_;
  }
  changed();
}

void frmSet::lstReport_ItemCheck(int row, bool checked) {
  if (Moving || checked || row < 0 || row >= lstReport->count()) return;
  // The code must be read before the row is deleted; it is needed afterwards to untick the
  // matching source row.
  const int code = codeOf(lstReport->item(row));
  ++filling_;
  delete lstReport->takeItem(row);
  --filling_;
  msbSetSourceCheck(code, false);
  changed();
}

// Swaps the text and code of two rows and leaves the items themselves in place. With rows A, B, C
// and row 2 current, exchange(2, 1) gives A, C, B with B now on the current row, so a second Move
// Up restores A, B, C.
void frmSet::exchange(int p, int other) {
  Moving = true;
  ++filling_;
  QListWidgetItem* a = lstReport->item(p);
  QListWidgetItem* b = lstReport->item(other);
  const QString text = a->text();
  const QVariant code = a->data(CodeRole);
  a->setText(b->text());
  a->setData(CodeRole, b->data(CodeRole));
  b->setText(text);
  b->setData(CodeRole, code);
  --filling_;
  // The selection stays where it was: it does not follow the moved item.
  lstReport->setCurrentRow(p);
  Moving = false;
  cmdSaveReport->setEnabled(true);
}

void frmSet::cmdMoveUp_Click() {
  const int p = lstReport->currentRow();
  // A list can have a current row that is not selected, so both are checked. The first row has
  // nowhere to go.
  if (p > 0 && lstReport->currentItem() && lstReport->currentItem()->isSelected()) exchange(p, p - 1);
}

void frmSet::cmdMoveDown_Click() {
  const int p = lstReport->currentRow();
  // The test for p >= 0 comes first because without a current row currentItem() is null.
  if (p >= 0 && p < lstReport->count() - 1 && lstReport->currentItem()->isSelected()) exchange(p, p + 1);
}

void frmSet::lstReport_KeyUp(int keyCode) {
  if (keyCode == 107) cmdMoveUp_Click();
  else if (keyCode == 109) cmdMoveDown_Click();
}

// Turns keypad plus and minus into the numbers that lstReport_KeyUp expects; the same signs on the
// main keyboard lack the keypad modifier and are left alone. The event goes on to the base class
// in either case.
bool frmSet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lstReport && event->type() == QEvent::KeyRelease) {
    const auto* k = static_cast<QKeyEvent*>(event);
    if (k->modifiers() & Qt::KeypadModifier) {
      if (k->key() == Qt::Key_Plus) lstReport_KeyUp(107);
      if (k->key() == Qt::Key_Minus) lstReport_KeyUp(109);
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- storing -------------------------------------------------------------------------------------

bool frmSet::msbSaveReport() {
  using namespace Compare;
  // The name must be taken now, as msbFillReportNames empties the box further down.
  const std::string name = s(cmbReports->currentText());
  if (name == "Indoor" || name == "Outdoor" || name == "Road") {
    if (rt::MsgBox("Are you sure you want to overwrite a default report?", rt::vbYesNo) == rt::vbNo) {
      // On a refusal nothing has been stored yet, and the name is selected so that typing replaces
      // it at once.
      cmbReports->setFocus();
      cmbReports->lineEdit()->selectAll();
      return false;
    }
  }
  // The comparison is exact, so "road" does not find "Road" and makes a new template. Should two
  // templates share the name, the last one is overwritten.
  int found = -1;
  for (std::size_t k = 0; k < ReportTemplates.size(); ++k)
    if (ReportTemplates[k].Name == name) found = int(k);
  if (found < 0) {
    ReportTemplates.push_back({});
    found = int(ReportTemplates.size()) - 1;
  }
  ReportTemplates[size_t(found)].Name = name;
  ReportTemplates[size_t(found)].Items = ReportCodes();
  CurrentReportIndex = found;
  gsbWriteReportTemplates();
  // The view is rebuilt from the template just stored. Save is disabled only at the very end, once
  // the list and the names agree with it.
  msbLoadReportItems();
  msbFillReportNames(true);
  cmbReports->setCurrentIndex(found);
  cmbReports_Click(found);  // changes nothing while Save is enabled
  cmdSaveReport->setEnabled(false);
  return true;
}

// ---- normalisation, OK, Cancel, Apply, Reset --------------------------------------------------------

bool frmSet::gfnNormalizeStep() {
  const bool normalize = chkNormalize->isChecked();
  const double target = normalize ? rt::Val(s(txtNormalize->text())) : -1;
  // Written as a negation so that a value that is not a number is refused along with 0 and
  // negatives.
  if (normalize && !(target > 0)) {
    rt::MsgBox("Please enter Total Lumen value > 0. Thank you!", rt::vbOKOnly);
    // Clearing the tick raises NormalizeChanged through the box's handler. If the user leaves it
    // clear, the next OK runs the step with -1.
    chkNormalize->setChecked(false);
    return false;
  }
  // Each file's values are worked out again in turn: the file in hand shows in the page estimate's
  // place, painted at once, as the work lets no other message of the window run.
  labSize->hide();
  labWorking->show();
  // The destructor puts the page estimate back on every way out of the method, also when the
  // calculation throws.
  struct Restore {
    frmSet& d;
    ~Restore() {
      d.labWorking->hide();
      d.labSize->show();
    }
  } restore{*this};
  Compare::gsbNormalize(target, [this](int file, int count) {
    labWorking->setText(QStringLiteral("Calculating file %1 of %2").arg(file).arg(count));
    labWorking->repaint();
  });
  main_.labNormalized->setVisible(normalize);
  return true;
}

void frmSet::Command1_Click() {
  // The flag outlives the dialog, so once it is raised, OK repeats this work at later openings
  // too. A refused target keeps the dialog open. A successful save disables Save, so the question
  // below is not asked; declining to overwrite a default report leaves an enabled Save as it was,
  // and the question follows.
  if (Compare::NormalizeChanged) {
    if (!gfnNormalizeStep()) return;
    msbSaveReport();
    main_.gsbFillReport();
    main_.gsbResizeReport();
  }
  if (cmdSaveReport->isEnabled() && rt::MsgBox("Save changed report template?", rt::vbYesNo) == rt::vbYes)
    msbSaveReport();
  Unload();
}

void frmSet::cmdCancel_Click() {
  // Not reportkit's SettingsDialog: this dialog applies as it goes (Apply), so Cancel has no snapshot to put back.
  if (cmdSaveReport->isEnabled() && rt::MsgBox("Save changed report template?", rt::vbYesNo) == rt::vbYes) return;
  // Unload and not close(), so that closeEvent does not put the same question again. finishClose
  // still runs and refreshes the main window.
  Unload();
}

// Unlike OK, this runs whether or not NormalizeChanged is set, stores the template even without
// changes, and leaves the dialog open. The report is filled before it is resized.
void frmSet::cmdApply_Click() {
  if (!gfnNormalizeStep()) return;
  msbSaveReport();
  main_.gsbFillReport();
  main_.gsbResizeReport();
}

void frmSet::cmdReset_Click() {
  using namespace Compare;
  if (rt::MsgBox(" Do you really want to reset all reports to factory settings?", rt::vbYesNo + rt::vbQuestion) !=
      rt::vbYes)
    return;
  // With an error code remove() reports a failure without throwing, and a file that is not there
  // is no error. The templates are read again in each case.
  std::error_code ec;
  std::filesystem::remove(UserTemplateFile, ec);
  gsbReadReportTemplates();
  // An index beyond the restored templates takes the first.
  if (CurrentReportIndex < 0 || CurrentReportIndex >= int(ReportTemplates.size())) CurrentReportIndex = 0;
  msbFillReportNames(true);
  msbFillSourceList();
  cmbReports->setCurrentIndex(CurrentReportIndex);
  cmbReports_Click(CurrentReportIndex);
  // cmbReports_Click does nothing while there are unsaved changes, so the list is loaded here
  // explicitly and the edited rows give way to the template's.
  msbLoadReportItems();
}

void frmSet::Command3_Click() { ToolFrame::gsbShowHelp(HelpTopics::CompareSet); }

// ---- closing -------------------------------------------------------------------------------------

void frmSet::Unload() {
  // closeEvent reads this flag and asks nothing. It has to be cleared before close(), which calls
  // closeEvent directly.
  asking_ = false;
  close();
}

// Routing Esc through close() gives it the same question about unsaved changes and the same
// finishing work.
void frmSet::reject() {
  // Esc is the close box.
  close();
}

void frmSet::closeEvent(QCloseEvent* event) {
  if (asking_ && cmdSaveReport->isEnabled() &&
      rt::MsgBox("Save changed report template?", rt::vbYesNo) == rt::vbYes) {
    event->ignore();
    return;
  }
  asking_ = true;
  finishClose();
  // Any completed close yields Accepted, Cancel included, so the result does not tell how the
  // dialog ended.
  setResult(QDialog::Accepted);
  event->accept();
}

void frmSet::finishClose() {
  using namespace Compare;
  // A further close event must not refill the report or store the place a second time.
  if (finished_) return;
  finished_ = true;
  // The main window's list may hold fewer names than the index asks for; its selection then stays.
  // Setting the index and calling the click handler are separate steps, as in this dialog's own
  // name box.
  if (CurrentReportIndex >= 0 && CurrentReportIndex < main_.cmbCurrentReport->count()) {
    main_.cmbCurrentReport->setCurrentIndex(CurrentReportIndex);
    main_.cmbCurrentReport_Click(CurrentReportIndex);
  }
  main_.gsbFillReport();
  main_.gsbResizeReport();
  // Stored in twips because storedEdge is converted from twips on opening. x() and y() include the
  // window frame, as move() does, so the dialog does not creep from one opening to the next.
  platform::SaveSetting(AppName, ToolName, "setting_top", std::to_string(platform::PixelsToTwips(y())));
  platform::SaveSetting(AppName, ToolName, "setting_left", std::to_string(platform::PixelsToTwips(x())));
}
