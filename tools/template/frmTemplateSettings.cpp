/*
 * Builds the settings dialog in code, fills its controls from the shared TemplateSettings and
 * copies them back when Ok passes its checks. Opening takes a snapshot first; the resets then
 * write defaults straight into TemplateSettings and refill the controls, so cancelling has to
 * restore the snapshot. The luminaire symbol takes a longer path: it goes from the settings into
 * the CurSymbol globals, is loaded and drawn from there, and is kept in the mSymbol members until
 * Ok. The picker edits the same globals, which are therefore seeded before it opens and read back
 * after it closes.
 */
#include "tools/template/frmTemplateSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "platform/QtText.h"
#include "platform/ScriptedActions.h"
#include "platform/Surface.h"
#include "platform/Units.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/ReportWindowParts.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "tools/template/TemplateArrangements.h"
#include "tools/template/TemplateDrawing.h"
#include "tools/template/TemplateTexts.h"
#include "tools/template/frmTemplate.h"
#include "tools/template/frmTemplateSymbolsNormal.h"

using namespace TemplateMod;

namespace {

// Returns the widget with its own type, so that one expression can create it, name it, store it in
// a member and hand it to a layout.
template <class W>
W* named(W* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

// Text and number conversion both go through frmTemplate's box helpers, so what msbSetSettings
// writes into a box is read back by cmdOk_Click under the same number format.
QString text(float value) { return frmTemplate::BoxText(value); }
double value(const QLineEdit* box) { return frmTemplate::BoxValue(box); }

// An up-down control beside the box that shows its value: the spinner shows its arrows alone, so
// that no value stands twice (the label size's spinner counts quarter steps), and asks no more room.
class UpDown : public QSpinBox {
 public:
  // The inner editor is hidden rather than removed, since QSpinBox still works through it. The
  // fixed width then leaves room for the arrows and frame.
  UpDown() {
    if (auto* inner = findChild<QLineEdit*>()) {
      inner->setReadOnly(true);
      inner->hide();
    }
    setFixedWidth(arrowsWidth());
  }
  // Both hints keep the spin box's normal height and replace the width, so a layout reserves no
  // space for the hidden editor.
  QSize sizeHint() const override { return {arrowsWidth(), QSpinBox::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return {arrowsWidth(), QSpinBox::minimumSizeHint().height()}; }

 private:
  // Asks the current style how wide the edit field would be in a spin box 100 pixels wide; the
  // rest is arrows and frame. A field of 78 pixels gives 22. The height comes from
  // QSpinBox::sizeHint() by its qualified name, because this class's own sizeHint calls
  // arrowsWidth and would recurse without end.
  int arrowsWidth() const {
    QStyleOptionSpinBox option;
    option.initFrom(this);
    option.rect = QRect(0, 0, 100, QSpinBox::sizeHint().height());
    const QRect field = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this);
    return option.rect.width() - field.width();
  }
};

}  // namespace

// Creates the widgets tab by tab, connects them, ticks starting options and ends with Form_Load.
// The roll-back function is handed to the base class before snapshot_ and symbolAtOpening_ exist;
// that works because it captures the pointer alone and reads those members when it is called.
frmTemplateSettings::frmTemplateSettings(frmTemplate* form)
    : SettingsDialog(form,
                     [this] {
                       // The snapshot covers TemplateSettings alone. The current symbol lives in
                       // separate globals that filling the dialog overwrites, so it needs its own
                       // restore.
                       snapshot_.Restore();
                       // The symbol the window shows and places stays the one it had.
                       gsbRestoreSymbol(symbolAtOpening_);
                     }),
      form_(form),
      snapshot_(TemplateSettings) {
  setObjectName(QStringLiteral("frmTemplateSettings"));
  setWindowTitle(QStringLiteral("Settings"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // One filter object, owned by the dialog, serves every box made by lineBox.
  auto* selectAll = new ReportFrame::SelectAllOnFocus(this);
  auto lineBox = [&](const char* name) {
    auto* b = named(new QLineEdit, QString::fromLatin1(name));
    b->installEventFilter(selectAll);
    return b;
  };
  auto radio = [](const char* name, const char* caption) {
    return named(new QRadioButton(QString::fromLatin1(caption)), QString::fromLatin1(name));
  };
  auto check = [](const char* name, const char* caption) {
    return named(new QCheckBox(QString::fromLatin1(caption)), QString::fromLatin1(name));
  };
  auto button = [](const char* name, const char* caption) {
    return named(new QPushButton(QString::fromLatin1(caption)), QString::fromLatin1(name));
  };
  // A read-only box showing the value of the spinner beside it.
  auto spinBox = [&](const char* boxName, const char* spinName, int low, int high, QLineEdit*& box) {
    // box is a reference to the member pointer, so this call also sets the member. The box has no
    // place in a layout yet; the caller must add it as well as the returned spinner.
    box = lineBox(boxName);
    box->setReadOnly(true);
    box->setMaximumWidth(platform::TwipsToPixels(600));
    auto* spin = named(new UpDown, QString::fromLatin1(spinName));
    spin->setRange(low, high);
    spin->setSingleStep(1);
    return spin;
  };

  auto* top = new QHBoxLayout(this);
  sstSettings = named(new QTabWidget, QStringLiteral("sstSettings"));
  top->addWidget(sstSettings);

  // ---- General Settings ----
  auto* general = new QWidget;
  auto* gl = new QGridLayout(general);
  auto* fraGeneral = new QGroupBox(QStringLiteral("General"));
  auto* fg = new QGridLayout(fraGeneral);
  fg->addWidget(chkDisableCopyButtons = check("chkDisableCopyButtons", "Disable Copy Buttons"), 0, 0, 1, 3);
  fg->addWidget(new QLabel(QStringLiteral("Precision")), 1, 0);
  // Radio buttons exclude one another among those with the same parent. Without this inner widget
  // the precision options would join any other options placed directly in the frame.
  auto* precision = new QWidget;  // its own group of options
  auto* pl = new QHBoxLayout(precision);
  pl->setContentsMargins(0, 0, 0, 0);
  pl->addWidget(optGridResNormal = radio("optGridResNormal", "Normal"));
  pl->addWidget(optGridResHigh = radio("optGridResHigh", "High"));
  fg->addWidget(precision, 1, 1, 1, 2);
  fg->addWidget(new QLabel(QStringLiteral("Optimizer MH Increment")), 2, 0);
  fg->addWidget(txtMHIncr = lineBox("txtMHIncr"), 2, 1);
  fg->addWidget(labUnits[0] = new QLabel, 2, 2);
  fg->addWidget(labScale = named(new QLabel(QStringLiteral("Scale")), QStringLiteral("labScale")), 3, 0);
  fg->addWidget(txtScale = lineBox("txtScale"), 3, 1);
  fg->addWidget(new QLabel(QStringLiteral("Light Loss Factor")), 4, 0);
  fg->addWidget(txtLLF = lineBox("txtLLF"), 4, 1);
  gl->addWidget(fraGeneral, 0, 0);
  auto* fraSize = new QGroupBox(QStringLiteral("Template Size"));
  auto* fs = new QGridLayout(fraSize);
  fs->addWidget(new QLabel(QStringLiteral("  Formatted For Paper Size:")), 0, 1);
  // These three options have the group box itself as parent and so form one exclusive set.
  fs->addWidget(opt7x7 = radio("opt7x7", "7x7inch (18x18cm)"), 1, 0);
  fs->addWidget(new QLabel(QStringLiteral("A - 8.5x11inch (216x279mm)")), 1, 1);
  fs->addWidget(opt10x10 = radio("opt10x10", "9x9inch (23x23cm)"), 2, 0);
  fs->addWidget(new QLabel(QStringLiteral("B - 11x17inch (279x432mm)")), 2, 1);
  fs->addWidget(opt16x16 = radio("opt16x16", "15x15inch (38x38cm)"), 3, 0);
  fs->addWidget(new QLabel(QStringLiteral("C - 17x22 inch (432x559mm)")), 3, 1);
  gl->addWidget(fraSize, 0, 1);
  auto* fraGrid = new QGroupBox(QStringLiteral("Grid Lines"));
  auto* fgl = new QGridLayout(fraGrid);
  // Two independent choices share the Grid Lines frame, so each pair gets a parent widget of its
  // own. In a single parent, ticking "Lines" would untick "Per Scale".
  auto* per = new QWidget;
  auto* perl = new QVBoxLayout(per);
  perl->setContentsMargins(0, 0, 0, 0);
  perl->addWidget(optGridPerScale = radio("optGridPerScale", "Per Scale"));
  perl->addWidget(optGridPerMH = radio("optGridPerMH", "Per MH"));
  auto* kind = new QWidget;
  auto* kindl = new QVBoxLayout(kind);
  kindl->setContentsMargins(0, 0, 0, 0);
  kindl->addWidget(optLines = radio("optLines", "Lines"));
  kindl->addWidget(optTicks = radio("optTicks", "Tick Marks"));
  fgl->addWidget(per, 0, 0);
  fgl->addWidget(kind, 0, 1);
  gl->addWidget(fraGrid, 1, 0);
  gl->addWidget(cmdResetGeneral = button("cmdResetGeneral", "Reset Defaults"), 1, 1, Qt::AlignBottom | Qt::AlignRight);
  sstSettings->addTab(general, QStringLiteral("General Settings"));

  // ---- Setup And Isolines ----
  auto* setupTab = new QWidget;
  auto* sl = new QGridLayout(setupTab);
  auto* fraSetup = new QGroupBox(QStringLiteral("Luminaire Setup"));
  auto* fsu = new QGridLayout(fraSetup);
  fsu->addWidget(new QLabel(QStringLiteral("Initial Arrangement")), 0, 0);
  fsu->addWidget(cbxArrangement = named(new QComboBox, QStringLiteral("cbxArrangement")), 0, 1, 1, 2);
  const char* boxes[3][2] = {{"Initial Mounting Height", "txtInitMH"},
                             {"Initial Arm Length", "txtInitArmLength"},
                             {"Initial Offset", "txtInitOffset"}};
  // Addresses of the member pointers, in the same order as the captions in boxes, so that the loop
  // can assign the members. Both tables must be changed together.
  QLineEdit** targets[3] = {&txtInitMH, &txtInitArmLength, &txtInitOffset};
  for (int i = 0; i < 3; ++i) {
    fsu->addWidget(new QLabel(QString::fromLatin1(boxes[i][0])), i + 1, 0);
    fsu->addWidget(*targets[i] = lineBox(boxes[i][1]), i + 1, 1);
    // Unit label 0 belongs to the optimizer increment on the first tab, so these three take 1 to
    // 3. With i = 0 the mounting height gets grid row 1 and labUnits[1].
    fsu->addWidget(labUnits[size_t(i + 1)] = new QLabel, i + 1, 2);
  }
  fraSymbol = named(new QGroupBox(QStringLiteral("Symbol: ")), QStringLiteral("fraSymbol"));
  auto* fsy = new QGridLayout(fraSymbol);
  picSymbol = named(new platform::PictureBox, QStringLiteral("picSymbol"));
  picSymbol->setFixedSize(platform::TwipsToPixels(1000), platform::TwipsToPixels(1000));
  // The picture's clicks reach the dialog through eventFilter, which opens the symbol picker.
  picSymbol->installEventFilter(this);
  fsy->addWidget(picSymbol, 0, 0, 2, 1);
  fsy->addWidget(new QLabel(QStringLiteral("Size")), 0, 1);
  // The spinner is placed before its box although it stands to the right of it, because the
  // spinBox call creates txtSymbolSize. Adding the box first would pass a null pointer.
  fsy->addWidget(spnSymbolSize = spinBox("txtSymbolSize", "spnSymbolSize", 1, 10, txtSymbolSize), 0, 3);
  fsy->addWidget(txtSymbolSize, 0, 2);
  fsy->addWidget(new QLabel(QStringLiteral("Weight")), 1, 1);
  // The same order holds here: txtSymbolLineWidth exists once this call has run.
  fsy->addWidget(spnSymbolLineWidth = spinBox("txtSymbolLineWidth", "spnSymbolLineWidth", 1, 10, txtSymbolLineWidth),
                 1, 3);
  fsy->addWidget(txtSymbolLineWidth, 1, 2);
  fsu->addWidget(fraSymbol, 0, 3, 4, 1);
  sl->addWidget(fraSetup, 0, 0);

  fraIsolines = named(new QGroupBox(QStringLiteral("Template Isoline Values (Fc)")), QStringLiteral("fraSettings2"));
  auto* fi = new QGridLayout(fraIsolines);
  fi->addWidget(new QLabel(QStringLiteral("Line Weight")), 0, 0);
  // Creates txtIsoLineWeight too, so it has to come before the two addWidget calls.
  spnIsoLineWeight = spinBox("txtIsoLineWeight", "spnIsoLineWeight", 1, 10, txtIsoLineWeight);
  fi->addWidget(txtIsoLineWeight, 0, 1);
  fi->addWidget(spnIsoLineWeight, 0, 2);
  fi->addWidget(chkIsoLabels = check("chkIsoLabels", "Label Isolines:"), 1, 0);
  fi->addWidget(new QLabel(QStringLiteral("Increment")), 1, 1);
  fi->addWidget(txtIsoLabelIncr = lineBox("txtIsoLabelIncr"), 1, 2);
  fi->addWidget(new QLabel(QStringLiteral("Size")), 1, 3);
  spnIsoLabelSize = spinBox("txtIsoLabelSize", "spnIsoLabelSize", 1, 16, txtIsoLabelSize);
  fi->addWidget(txtIsoLabelSize, 1, 4);
  fi->addWidget(spnIsoLabelSize, 1, 5);
  for (int column = 0; column < 2; ++column) {
    fi->addWidget(new QLabel(QStringLiteral("Value")), 2, column * 3 + 1);
    fi->addWidget(new QLabel(QStringLiteral("Color")), 2, column * 3 + 2);
  }
  for (int k = 0; k < 9; ++k) {
    // Nine isolines in two blocks, five on the left and four on the right. For k = 6 the column is
    // 1 and the row 3 + 1 = 4, which puts the tick box, value and swatch in grid columns 3, 4 and
    // 5.
    const int column = k < 5 ? 0 : 1, row = 3 + (k < 5 ? k : k - 5);
    fi->addWidget(chkIsoVal[size_t(k)] = named(new QCheckBox, QStringLiteral("chkIsoVal%1").arg(k)), row, column * 3);
    fi->addWidget(txtIsoVal[size_t(k)] = lineBox(""), row, column * 3 + 1);
    txtIsoVal[size_t(k)]->setObjectName(QStringLiteral("txtIsoVal%1").arg(k));
    // The swatch handler captures k by value, so each swatch keeps its own index after the loop
    // has ended.
    shpIso[size_t(k)] =
        ReportFrame::gfnSwatch(fraIsolines, QStringLiteral("picIso%1").arg(k), 0, 0, [this, k] { picIso_Click(k); });
    fi->addWidget(shpIso[size_t(k)], row, column * 3 + 2);
  }
  // Uses the place left free under the right-hand block, whose last isoline (k = 8) stands in row
  // 6.
  fi->addWidget(cmdClearValues = button("cmdClearValues", "Clear Values"), 7, 3, 1, 3);
  // The isolines under the luminaire set-up, so that the dialog fits a screen 1280 pixels wide.
  sl->addWidget(fraIsolines, 1, 0);
  sl->addWidget(cmdResetSetup = button("cmdResetSetup", "Reset Defaults"), 2, 0, Qt::AlignRight);
  sstSettings->addTab(setupTab, QStringLiteral("Setup And Isolines"));

  // ---- Output Related ----
  auto* outputTab = new QWidget;
  auto* ol = new QVBoxLayout(outputTab);
  auto* fraOutput = new QGroupBox(QStringLiteral("Output Related"));
  auto* fo = new QGridLayout(fraOutput);
  fo->addWidget(chkBanner = check("chkBanner", "Banner"), 0, 0);
  fo->addWidget(chkTemplateDesc = check("chkTemplateDesc", "Template Descriptive Line"), 1, 0);
  fo->addWidget(chkInclEchoPage = check("chkInclEchoPage", "Include Luminaire Layout Information In Printed Output"),
                2, 0, 1, 2);
  auto* fraKeyword = new QGroupBox;
  auto* fk = new QGridLayout(fraKeyword);
  fk->addWidget(chkDescByKeyword = check("chkDescByKeyword", "Select Description By Keyword"), 0, 0, 1, 2);
  fk->addWidget(new QLabel(QStringLiteral("Display")), 0, 2);
  auto* display = new QWidget;
  auto* dl = new QHBoxLayout(display);
  dl->setContentsMargins(0, 0, 0, 0);
  dl->addWidget(optDescOnly = radio("optDescOnly", "Description Only"));
  dl->addWidget(optKeywordDesc = radio("optKeywordDesc", "Keyword And Description"));
  fk->addWidget(display, 0, 3, 1, 2);
  for (int n = 0; n < 8; ++n) {
    // Four lines in each half. For n = 5 the column is 1 and the row 1 + 5 % 4 = 2, with the tick
    // box in grid column 3 and the list spanning columns 4 and 5.
    const int column = n < 4 ? 0 : 1, row = 1 + n % 4;
    chkLine[size_t(n)] = named(new QCheckBox(QStringLiteral("Line %1").arg(n + 1)), QStringLiteral("chkLine%1").arg(n));
    cbxKeyword[size_t(n)] = named(new QComboBox, QStringLiteral("cbxKeyword%1").arg(n));
    fk->addWidget(chkLine[size_t(n)], row, column * 3);
    fk->addWidget(cbxKeyword[size_t(n)], row, column * 3 + 1, 1, 2);
  }
  fo->addWidget(fraKeyword, 3, 0, 1, 2);
  fo->addWidget(cmdResetOutput = button("cmdResetOutput", "Reset Defaults"), 4, 1, Qt::AlignRight);
  ol->addWidget(fraOutput);
  sstSettings->addTab(outputTab, QStringLiteral("Output Related"));

  // The three handlers are for Ok, Help and the button captioned "Reset All Defaults", which runs
  // cmdRestore_Click.
  gsbAddButtonColumn(top, "Reset All Defaults", [this] { cmdOk_Click(); }, [this] { cmdHelp_Click(); },
                     [this] { cmdRestore_Click(); });
  // The layout holds the dialog at its size hint, so the user cannot resize it and it follows a
  // change in its contents.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(cmdResetGeneral, &QPushButton::clicked, this, [this] { cmdResetGeneral_Click(); });
  connect(cmdResetSetup, &QPushButton::clicked, this, [this] { cmdResetSetup_Click(); });
  connect(cmdResetOutput, &QPushButton::clicked, this, [this] { cmdResetOutput_Click(); });
  connect(cmdClearValues, &QPushButton::clicked, this, [this] { cmdClearValues_Click(); });
  // The link runs one way, from spinner to box. The box is the context object, so the connection
  // ends with it. valueChanged is not sent when the value stays the same, which is why
  // msbSetSettings also writes these boxes itself.
  auto show = [](QSpinBox* spin, QLineEdit* box) {
    connect(spin, qOverload<int>(&QSpinBox::valueChanged), box, [box](int v) { box->setText(QString::number(v)); });
  };
  show(spnSymbolSize, txtSymbolSize);
  show(spnSymbolLineWidth, txtSymbolLineWidth);
  show(spnIsoLineWeight, txtIsoLineWeight);
  // The label size needs its own handler, because its box shows a quarter of the spinner's count.
  connect(spnIsoLabelSize, qOverload<int>(&QSpinBox::valueChanged), this, [this] { spnIsoLabelSize_Click(); });
  // The description-related controls mark a change (filling them clears the mark afterwards).
  auto marks = [this](auto* control, auto signal) { connect(control, signal, this, [this] { mDescChanged = true; }); };
  // These connections are made before the starting options are ticked and the lists are filled, so
  // both set mDescChanged. msbSetSettings clears it once those controls are filled.
  for (QComboBox* c : cbxKeyword) marks(c, qOverload<int>(&QComboBox::currentIndexChanged));
  for (QCheckBox* c : chkLine) marks(c, &QCheckBox::toggled);
  marks(chkDescByKeyword, &QCheckBox::toggled);
  // The template size options set the mark as well, so a change of size also asks for the
  // description to be rebuilt.
  for (QRadioButton* o : {optDescOnly, optKeywordDesc, opt7x7, opt10x10, opt16x16}) marks(o, &QRadioButton::toggled);

  // The options selected until the settings are shown.
  for (QRadioButton* o : {opt7x7, optGridResNormal, optGridPerScale, optLines, optDescOnly}) o->setChecked(true);
  // Must stay last: it reads and fills controls created in every section above.
  Form_Load();
}

// Notes the state to return to on cancelling, then fills the controls. Both notes must be taken
// before msbSetSettings, which can itself change TemplateSettings.InitArrangement and replaces the
// current symbol.
void frmTemplateSettings::Form_Load() {
  sstSettings->setCurrentIndex(0);
  snapshot_.Save();
  symbolAtOpening_ = gfnCurrentSymbol();
  msbSetSettings();
}

// Fills the controls from TemplateSettings, at opening and again after each reset. It reads
// nothing back from the controls, so entries that Ok has not yet taken are replaced by the stored
// values. The setting arrays count from 1 and the control arrays from 0, hence the k - 1 and n - 1
// below.
void frmTemplateSettings::msbSetSettings() {
  const TemplateSettingsValues& s = TemplateSettings;
  // 1. Units and captions.
  const QString unit = s.InputUnits == 0 ? QStringLiteral("Ft") : QStringLiteral("M");
  // Covers the optimizer increment and the three set-up lengths. They follow the input units,
  // while the isoline title further down follows the output units.
  for (QLabel* l : labUnits) l->setText(unit);
  labScale->setText(s.InputUnits == 0 ? QStringLiteral("Scale") : QStringLiteral("Metric Ratio"));
  fraIsolines->setTitle(s.OutputUnits == 0 ? QStringLiteral("Template Isoline Values (Fc)")
                                           : QStringLiteral("Template Isoline Values (Lux)"));
  // 2., 3.
  chkDisableCopyButtons->setChecked(s.DisableCopyButtons);
  chkBanner->setChecked(s.InclBanner);
  (s.GridIncr != 0 ? optGridPerMH : optGridPerScale)->setChecked(true);
  (s.GridLines != 0 ? optTicks : optLines)->setChecked(true);
  // 4.
  txtScale->setText(text(s.Scale));
  txtLLF->setText(text(s.LLF));
  txtInitMH->setText(text(s.InitMH));
  txtMHIncr->setText(text(s.MHIncr));
  txtInitArmLength->setText(text(s.InitArmLength));
  txtInitOffset->setText(text(s.InitOffset));
  // 5. A template size outside the three keeps the selection there is.
  (s.GridRes != 0 ? optGridResHigh : optGridResNormal)->setChecked(true);
  if (s.PlotSize == 0) opt7x7->setChecked(true);
  else if (s.PlotSize == 1) opt10x10->setChecked(true);
  else if (s.PlotSize == 2) opt16x16->setChecked(true);
  // 6.
  spnIsoLineWeight->setValue(int(std::lround(s.IsoLineWeight)));
  // Written after the spinner so that the exact stored weight stands in the box. For 2.5 the
  // spinner rounds to 3 and puts "3" there; this line puts 2.5 back, and Ok reads the box.
  txtIsoLineWeight->setText(text(s.IsoLineWeight));
  spnIsoLabelSize->setValue(int(std::lround(s.IsoLabelSize)));
  // The setting counts quarter steps: a stored 6 sets the spinner to 6 and the box to 1.5.
  // cmdOk_Click multiplies by 4 again.
  txtIsoLabelSize->setText(text(s.IsoLabelSize / 4));
  chkIsoLabels->setChecked(s.IsoLabels);
  txtIsoLabelIncr->setText(text(s.IsoLabelIncr));
  // 7.
  for (int k = 1; k <= 9; ++k) {
    chkIsoVal[size_t(k - 1)]->setChecked(s.IsoOn[size_t(k)]);
    txtIsoVal[size_t(k - 1)]->setText(text(s.IsoVal[size_t(k)]));
    ReportFrame::gsbFillSwatch(shpIso[size_t(k - 1)], s.IsoColor[size_t(k)]);
  }
  // 8.
  chkInclEchoPage->setChecked(s.InclEchoPage);
  chkTemplateDesc->setChecked(s.TemplateDesc);
  chkDescByKeyword->setChecked(s.DescByKeyword);
  (s.KeywordDescOnly ? optDescOnly : optKeywordDesc)->setChecked(true);
  for (int n = 1; n <= 8; ++n) chkLine[size_t(n - 1)]->setChecked(s.KeywordLineOn[size_t(n)]);
  // 9. A keyword that is not in the list shows no selection.
  for (int n = 1; n <= 8; ++n) {
    QComboBox* list = cbxKeyword[size_t(n - 1)];
    // The list is filled anew on every call; without clearing it a reset would double the entries.
    list->clear();
    int selected = -1;
    for (int i = 1; i <= KeywordList.Count(); ++i) {
      list->addItem(platform::ToQString(KeywordList(i)));
      // The first match wins if a keyword occurs twice. KeywordList counts from 1 and the combo
      // box from 0, so entry i is index i - 1.
      if (selected < 0 && KeywordList(i) == s.KeywordLine[size_t(n)]) selected = i - 1;
    }
    list->setCurrentIndex(selected);
  }
  // 10.
  mDescChanged = false;
  // 11., 12.
  msbArrangementLoad();
  // The spinner limits the value to its range of 1 to 10, so a stored 12 is shown as 10.
  spnSymbolSize->setValue(int(std::lround(s.SymbolScaleX)));
  // Takes the text from the spinner, so the box shows the limited value. It is also needed for a
  // size of 1: the range has already put the new spinner at 1, no valueChanged follows, and the
  // box would stay empty.
  txtSymbolSize->setText(QString::number(spnSymbolSize->value()));
  spnSymbolLineWidth->setValue(s.SymbolLineWidth);
  txtSymbolLineWidth->setText(QString::number(spnSymbolLineWidth->value()));
  // 13. The current symbol takes the settings' symbol; the private copies take the current symbol
  // once it is loaded (msbLoadDefinedSymbol), its name as the load leaves it.
  gsbSymbolFromSettings();
  bool failed = false;
  // Must come between gsbSymbolFromSettings and msbLoadDefinedSymbol, as the first names the
  // symbol to load and the second draws and copies the result.
  gsbLoadSymbol(CurSymbolName, true, failed);
  msbLoadDefinedSymbol(picSymbol);
}

// Lists the arrangement names and selects the initial one. A stored name that is not in the list
// is replaced in TemplateSettings at once, by the first name or by an empty string if there are
// none; the snapshot taken earlier still holds the old name.
void frmTemplateSettings::msbArrangementLoad() {
  std::string& initial = TemplateSettings.InitArrangement;
  const std::vector<std::string> names = gfnArrangementNames();
  bool found = false;
  for (const std::string& n : names) found = found || n == initial;
  if (!found) initial = names.empty() ? std::string() : names.front();
  cbxArrangement->clear();
  int index = -1;
  for (int i = 0; i < int(names.size()); ++i) {
    // The item shows the name as text and carries its original bytes as data. cmdOk_Click stores
    // the data, so the name does not depend on how it converts to display text and back.
    cbxArrangement->addItem(platform::PathToQString(names[size_t(i)]), QByteArray::fromStdString(names[size_t(i)]));
    if (index < 0 && names[size_t(i)] == initial) index = i;
  }
  // With no names the index is still -1, which leaves the box without a selection.
  cbxArrangement->setCurrentIndex(index);
}

// Expects the wanted symbol to be loaded in the CurSymbol globals. Draws it, shows its name in the
// frame title and copies its values into the dialog, which keeps them when the globals change
// later.
void frmTemplateSettings::msbLoadDefinedSymbol(platform::PictureBox* picture) {
  gsbDrawSymbolPreview(picture->surface());
  picture->update();
  fraSymbol->setTitle(QStringLiteral("Symbol: ") + platform::PathToQString(CurSymbolName));
  mSymbolFilename = CurSymbolName;
  mSymbolScaleX = CurSymbolScaleX;
  mSymbolScaleY = CurSymbolScaleY;
  mSymbolScaleZ = CurSymbolScaleZ;
  mSymbolHousingColor = CurSymbolColor;
  mSymbolType = CurSymbolType;
}

// Checks first and copies afterwards, so a refused value leaves TemplateSettings as it was and the
// dialog open.
void frmTemplateSettings::cmdOk_Click() {
  auto refuse = [](const char* message) {
    rt::MsgBox(message, rt::vbExclamation + rt::vbOKOnly + rt::vbSystemModal, "Template Settings");
  };
  // Written as "not greater than zero" so that a value that is not a number is refused too, where
  // "<= 0" would let it pass.
  if (!(value(txtMHIncr) > 0)) return refuse("Optimizer MH Increment must be > 0. Please change.");
  if (!(value(txtScale) > 0)) return refuse("Scale (or Ratio) must be > 0. Please change.");
  if (!(value(txtLLF) > 0)) return refuse("Light Loss Factor must be > 0. Please change.");

  TemplateSettingsValues& s = TemplateSettings;
  s.DisableCopyButtons = chkDisableCopyButtons->isChecked();
  s.InclBanner = chkBanner->isChecked();
  // The options are tested from the first one, so any state in which it is not ticked counts as
  // the second.
  s.GridIncr = optGridPerScale->isChecked() ? 0 : 1;
  s.GridLines = optLines->isChecked() ? 0 : 1;
  s.Scale = float(value(txtScale));
  s.LLF = float(value(txtLLF));
  s.InitMH = float(value(txtInitMH));
  s.MHIncr = float(value(txtMHIncr));
  s.InitArmLength = float(value(txtInitArmLength));
  s.InitOffset = float(value(txtInitOffset));
  s.GridRes = optGridResNormal->isChecked() ? 0 : 1;
  s.PlotSize = opt7x7->isChecked() ? 0 : opt10x10->isChecked() ? 1 : 2;
  // The weight comes from the box and not the spinner, so a fractional stored weight survives if
  // the spinner was not touched.
  s.IsoLineWeight = float(value(txtIsoLineWeight));
  // Back to quarter steps: a box value of 1.5 is stored as 6.
  s.IsoLabelSize = float(value(txtIsoLabelSize) * 4);
  s.IsoLabels = chkIsoLabels->isChecked();
  s.IsoLabelIncr = float(value(txtIsoLabelIncr));
  for (int k = 1; k <= 9; ++k) {
    s.IsoOn[size_t(k)] = chkIsoVal[size_t(k - 1)]->isChecked();
    s.IsoVal[size_t(k)] = float(value(txtIsoVal[size_t(k - 1)]));
    // The swatch itself holds the chosen colour until this point; there is no separate member for
    // it.
    s.IsoColor[size_t(k)] = ReportFrame::gfnSwatchColor(shpIso[size_t(k - 1)]);
  }
  // The mark says that a control has moved, not that its value differs: ticking a line and
  // unticking it again still gives -1. The form pointer may be null, and then there is nothing to
  // mark.
  if (form_) form_->DescNeedsRebuild = mDescChanged ? -1 : 0;
  s.InclEchoPage = chkInclEchoPage->isChecked();
  s.TemplateDesc = chkTemplateDesc->isChecked();
  s.DescByKeyword = chkDescByKeyword->isChecked();
  s.KeywordDescOnly = optDescOnly->isChecked();
  for (int n = 1; n <= 8; ++n) {
    s.KeywordLineOn[size_t(n)] = chkLine[size_t(n - 1)]->isChecked();
    const QComboBox* list = cbxKeyword[size_t(n - 1)];
    // A list without a selection stores an empty keyword.
    s.KeywordLine[size_t(n)] = list->currentIndex() < 0 ? std::string() : platform::FromQString(list->currentText());
  }
  s.InitArrangement =
      cbxArrangement->currentIndex() < 0 ? std::string() : cbxArrangement->currentData().toByteArray().toStdString();
  // The dialog offers a single size, which sets the scale of all three axes.
  s.SymbolScaleX = s.SymbolScaleY = s.SymbolScaleZ = float(value(txtSymbolSize));
  s.SymbolLineWidth = rt::CInt(value(txtSymbolLineWidth));
  // File name, colour and type come from the dialog's copies, which hold the symbol last shown in
  // the preview.
  s.SymbolFilename = mSymbolFilename;
  s.SymbolHousingColor = mSymbolHousingColor;
  s.SymbolType = mSymbolType;
  // Saving is passed on as a function and comes last, since it has to find every setting already
  // copied.
  gsbFinishOk([] { gsbSaveSettings(); });
}

// The three flags select the general, set-up and output groups in that order. The defaults go into
// TemplateSettings immediately, and Cancel undoes them from the snapshot.
void frmTemplateSettings::cmdResetGeneral_Click() {
  gsbDefaultSettings(true, false, false);
  msbSetSettings();
}

// Resets the second group. The refill also reloads the arrangement list and the symbol preview.
void frmTemplateSettings::cmdResetSetup_Click() {
  gsbDefaultSettings(false, true, false);
  msbSetSettings();
}

// Resets the third group; the refill clears the description mark again.
void frmTemplateSettings::cmdResetOutput_Click() {
  gsbDefaultSettings(false, false, true);
  msbSetSettings();
}

// Resets the three groups in one call and refills the controls once.
void frmTemplateSettings::cmdRestore_Click() {
  gsbDefaultSettings(true, true, true);
  msbSetSettings();
}

void frmTemplateSettings::cmdHelp_Click() { ToolFrame::gsbShowHelp(HelpTopics::TemplateSettings); }

// Touches the controls alone. The stored isolines stay as they are until Ok, and the colours and
// other isoline options are left unchanged.
void frmTemplateSettings::cmdClearValues_Click() {
  // As the window's button of that name: every isoline unticked and its value emptied.
  for (int k = 0; k < 9; ++k) {
    chkIsoVal[size_t(k)]->setChecked(false);
    txtIsoVal[size_t(k)]->clear();
  }
}

// Starts the colour choice from the swatch's present colour and puts the result back into the
// swatch, where cmdOk_Click reads it.
void frmTemplateSettings::picIso_Click(int index) {
  long colour = ReportFrame::gfnSwatchColor(shpIso[size_t(index)]);
  ReportSupport::gfnPickColor(this, colour);
  ReportFrame::gsbFillSwatch(shpIso[size_t(index)], colour);
}

// Opens the picker on the symbol this dialog shows. The globals are set from the dialog's copies
// first, because the picker takes its starting symbol from them and returns to that same symbol
// when cancelled.
void frmTemplateSettings::picSymbol_Click() {
  CurSymbolName = mSymbolFilename;
  CurSymbolColor = mSymbolHousingColor;
  CurSymbolScaleX = mSymbolScaleX;
  CurSymbolScaleY = mSymbolScaleY;
  CurSymbolScaleZ = mSymbolScaleZ;
  CurSymbolType = mSymbolType;
  if (!form_) return;
  form_->SymbolPicker().ShowModal();
  // The picker reports Cancel as -1 and has by then restored the globals, so the preview and the
  // copies stay as they are.
  if (ReportSupport::gDialogCancelled == -1) return;
  msbLoadDefinedSymbol(picSymbol);
}

// Converts to float before dividing, as integer division would lose the quarters: 6 gives 1.5, not
// 1.
void frmTemplateSettings::spnIsoLabelSize_Click() { txtIsoLabelSize->setText(text(float(spnIsoLabelSize->value()) / 4)); }

// Acts when the button is released over the symbol picture and consumes that event; everything
// else goes on to QDialog.
bool frmTemplateSettings::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picSymbol && event->type() == QEvent::MouseButtonRelease) {
    picSymbol_Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
