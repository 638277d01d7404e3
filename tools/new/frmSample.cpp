/*
 * Runs a six-page wizard that gathers the data of one new photometric file and hands it to the
 * host program. Next on the first five pages commits open edits where there is a grid, has a
 * modNew or Candela function check the entries against the record in ScratchRecords(1), and moves
 * on only when that succeeds. The candela page also works with LoadedRecords(1), which lsbStart
 * must have made first. A timer polls for the host's commands, and START is what shows the window.
 * Unload stops the polling, tells the host unless the host itself asked, and ends the event loop
 * that Main runs.
 */
#include "tools/new/frmSample.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/Clipboard.h"
#include "platform/CommonDialog.h"
#include "platform/FormSize.h"
#include "platform/GridView.h"
#include "platform/KnownFolders.h"
#include "platform/MsgBox.h"
#include "platform/QtText.h"
#include "platform/ScriptedActions.h"
#include "platform/SettingsStore.h"
#include "platform/StoreStartup.h"
#include "platform/Surface.h"
#include "platform/Units.h"
#include "platform/Windows.h"
#include "readers/IesKeywords.h"
#include "readers/VeldraMain.h"
#include "reportkit/TDBGridApp.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/new/modNewDraw.h"

namespace modNew {

// These are the values of a start without a host. Main replaces them only when the command line
// can be parsed, so a HostWindow still at 0 is what makes Main stop with its message and what
// makes post() and gsbFinish skip the sending.
ToolFrame::RunValues Run{0, false, "", "SendData"};
int HostLoadedCount = 0;
// Gate for the candela grid. While it is false the cells read as empty, and clicks, edits about to
// begin and the arrow, Tab and Enter keys get no plane or cone treatment. gsbStartWizard clears it
// and lsbStart sets it once the table has its angles and size.
bool gblnCandelaGridFilled = false;

// Any stored value other than "0" means meters. A setting that was never written falls back to the
// default "0", which means feet.
bool gfnInputUnitsMeters() {
  // The key the host writes (its units option), so that the user's choice applies here too.
  return platform::GetSetting("VeldraDesk", "VeldraDesk", "InputUnits", "0") != "0";
}

}  // namespace modNew

namespace {

QString q(const std::string& s) { return platform::ToQString(s); }
std::string s(const QString& t) { return platform::FromQString(t); }
// Takes the first character of the system's decimal separator. It is asked for at every use rather
// than kept, and a character outside Latin-1 would come back as 0.
char decimalPoint() { return QLocale::system().decimalPoint().at(0).toLatin1(); }
// The record under construction: the Next buttons fill it and gsbFinish names and sends it. Main
// must have sized ScratchRecords to 1 before a page uses it, because element 1 doesn't exist after
// the earlier ReDim(0).
PhotometricRecord& record1() { return VeldraMain::ScratchRecords(1); }
// The second record that the candela table is given at its start, at each cell edit and at each
// paste. Main leaves LoadedRecords with no elements, so this may be called only after lsbStart has
// sized it to 1.
PhotometricRecord& mirror() { return VeldraMain::LoadedRecords(1); }

// Both sizes are in twips, 1440 to the inch: at 96 pixels per inch 10260 by 6900 twips is 684 by
// 460 pixels. MOVEWIN converts the same two values, so the start size and a later move by the host
// agree.
constexpr int kDesignWidth = 10260;
constexpr int kDesignHeight = 6900;

QLineEdit* box(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

// The plane and cone boxes beside the candela plot: the button face behind a dark blue text for
// the plane and a red one for the cone.
void paintAngleBox(QLineEdit* box, const QColor& text) {
  // Starts from a copy of the box's own palette, so that only the background and the text colour
  // change and the other roles stay.
  QPalette p = box->palette();
  p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
  p.setColor(QPalette::Text, text);
  box->setPalette(p);
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

// Column 0 of the keyword grid: the twenty keywords to choose from, any other text typed.
class KeywordDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Only column 0 gets the combo box; the description column keeps the ordinary editor. The two
  // methods below therefore ask what kind of editor they were given instead of looking at the
  // column again.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.column() != 0) return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    for (const std::string& k : IesKeywords::Defined()) combo->addItem(q(k));
    return combo;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // Sets the text rather than looking up a list entry, so that a keyword which isn't in the list
    // still appears in the editor as it was typed. setModelData reads the text back in the same
    // way.
    if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->setEditText(index.data().toString());
    else QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) model->setData(index, combo->currentText());
    else QStyledItemDelegate::setModelData(editor, model, index);
  }
};

}  // namespace

// ---- The window --------------------------------------------------------------------------------

frmSample::frmSample() : Warn(this) {
  setWindowTitle(QString::fromLatin1(modNew::DesignCaption));
  setObjectName(QStringLiteral("frmSample"));
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  pages_ = new QStackedWidget(central);
  layout->addWidget(pages_);
  txtCmds = new QPlainTextEdit(central);
  txtCmds->setObjectName(QStringLiteral("txtCmds"));
  txtCmds->hide();  // the command log, outside the visible area
  txtFiles = new QPlainTextEdit(central);
  txtFiles->setObjectName(QStringLiteral("txtFiles"));
  txtFiles->hide();  // the loaded files' names after a used DATACHANGED, outside the visible area
  setCentralWidget(central);
  // The first page alone at the start: the others are built when first needed (ensurePage).
  nfra_[0] = buildGeneralPage();
  // Page 0 has to be in nfra_ from here on. ensurePage has no case for it, and its default branch
  // would build the finish page in its place.
  pages_->addWidget(nfra_[0]);
  platform::StartAtDesignSize(*this, kDesignWidth, kDesignHeight, false);

  // Ten ticks a second at most. The timer gets only its interval and its handler here; Form_Load
  // passes it to gsbStartPolling once the instance key is known.
  tmrDataExchange.setInterval(100);
  connect(&tmrDataExchange, &QTimer::timeout, this, [this] { tmrDataExchange_Timer(); });
}

frmSample::~frmSample() = default;

// Adds the bottom row and wires it by the page's position, 0 to 5; the numbers inside the button
// names are names only. The page must already have a QVBoxLayout, since the cast gives null for
// any other layout, and the call comes last in each builder so that the row lies under the
// content. Back on the first page and Next on the last are disabled and so have no handler.
void frmSample::addButtons(QWidget* page, int index, const char* back, const char* next, const char* help,
                           const char* cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  QPushButton* b = button(page, back, "< Back");
  QPushButton* n = button(page, next, "Next >");
  QPushButton* h = button(page, help, "Help");
  QPushButton* c = button(page, cancel, "Cancel");
  for (QPushButton* p : {b, n, h, c}) row->addWidget(p);
  qobject_cast<QVBoxLayout*>(page->layout())->addLayout(row);
  connect(h, &QPushButton::clicked, this, [index] { ToolFrame::gsbShowHelp(modNew::HelpTopic(index)); });
  connect(c, &QPushButton::clicked, this, [this] { gfnCancelWizard(); });
  if (index == 0) b->setEnabled(false);
  if (index == 5) n->setEnabled(false);
  switch (index) {
    case 0: connect(n, &QPushButton::clicked, this, [this] { cmdNext10_Click(); }); break;
    case 1:
      connect(b, &QPushButton::clicked, this, [this] { gsbShowPage(0); });
      connect(n, &QPushButton::clicked, this, [this] { cmdNext15_Click(); });
      break;
    case 2:
      // The record is read at the click, not when the page is built, because a page is built once
      // and the tilt choice can change afterwards. With TiltInclude at -1 Back goes to the tilt
      // page, otherwise straight to the first page.
      connect(b, &QPushButton::clicked, this, [this] { gsbShowPage(record1().TiltInclude == -1 ? 1 : 0); });
      connect(n, &QPushButton::clicked, this, [this] { cmdNext20_Click(); });
      break;
    case 3:
      connect(b, &QPushButton::clicked, this, [this] { gsbShowPage(2); });
      connect(n, &QPushButton::clicked, this, [this] { cmdNext30_Click(); });
      break;
    case 4:
      connect(b, &QPushButton::clicked, this, [this] { gsbShowPage(3); });
      connect(n, &QPushButton::clicked, this, [this] { cmdNext50_Click(); });
      break;
    case 5: connect(b, &QPushButton::clicked, this, [this] { gsbShowPage(4); }); break;
    default: break;
  }
}

// Builds a page at its first use and gives the same widget ever after, which is why entries
// survive going back and forth. The pointer is held by reference, so assigning it below also
// stores it in nfra_. The index isn't checked here: gsbShowPage does that, and the other callers
// pass the constants 2 and 4.
QWidget* frmSample::ensurePage(int index) {
  QWidget*& page = nfra_[static_cast<std::size_t>(index)];
  if (page) return page;
  switch (index) {
    case 1: page = buildTiltPage(); break;
    case 2: page = buildKeywordPage(); break;
    case 3: page = buildAnglesPage(); break;
    case 4: page = buildCandelaPage(); break;
    default: page = buildFinishPage(); break;
  }
  pages_->addWidget(page);
  // Its children get the room they need as the start's fit gave the first page's, and the page,
  // the stack and the central widget hold it (the window grows with them where it is smaller).
  platform::FitChildren(*page);
  // Goes from the inside out, because the size an outer widget asks for comes from what it holds.
  // expandedTo takes the larger of the two in each direction, so a minimum can grow but never
  // shrink when a smaller page is added later.
  for (QWidget* w : {page, static_cast<QWidget*>(pages_), centralWidget()})
    w->setMinimumSize(w->minimumSize().expandedTo(w->minimumSizeHint()));
  return page;
}

QWidget* frmSample::buildGeneralPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* columns = new QHBoxLayout;
  v->addLayout(columns, 1);

  auto* lamp = new QGroupBox(QStringLiteral("Lamp And Power"), page);
  auto* lampGrid = new QGridLayout(lamp);
  txtNumLamps = box(lamp, "txtNumLamps");
  txtLumPerLamp = box(lamp, "txtLumPerLamp");
  txtMultiplier = box(lamp, "txtMultiplier");
  txtBallast = box(lamp, "txtBallast");
  txtWatt = box(lamp, "txtWatt");
  const std::array<std::pair<const char*, QLineEdit*>, 5> rows = {
      {{"Number Of Lamps", txtNumLamps}, {"Lumens Per Lamp", txtLumPerLamp}, {"Candela Multiplier", txtMultiplier},
       {"Ballast Factor", txtBallast}, {"Input Watts", txtWatt}}};
  for (int i = 0; i < 5; ++i) {
    lampGrid->addWidget(new QLabel(QString::fromLatin1(rows[static_cast<std::size_t>(i)].first), lamp), i, 0);
    lampGrid->addWidget(rows[static_cast<std::size_t>(i)].second, i, 1);
    platform::HoldCharacters(*rows[static_cast<std::size_t>(i)].second, 9);
  }
  lampGrid->setRowStretch(5, 1);
  columns->addWidget(lamp, 1);

  auto* right = new QVBoxLayout;
  auto* dims = new QGroupBox(QStringLiteral("Luminous Dimensions"), page);
  auto* dimGrid = new QGridLayout(dims);
  lmpCmbShape = new QComboBox(dims);
  lmpCmbShape->setObjectName(QStringLiteral("lmpCmbShape"));
  dimGrid->addWidget(lmpCmbShape, 0, 0, 1, 3);
  rdoFeet = new QRadioButton(QStringLiteral("Feet"), dims);
  rdoFeet->setObjectName(QStringLiteral("rdoFeet"));
  rdoMeters = new QRadioButton(QStringLiteral("Meters"), dims);
  rdoMeters->setObjectName(QStringLiteral("rdoMeters"));
  dimGrid->addWidget(new QLabel(QStringLiteral("Units:"), dims), 1, 0);
  dimGrid->addWidget(rdoFeet, 1, 1);
  dimGrid->addWidget(rdoMeters, 1, 2);
  lmpLabWidth = new QLabel(QStringLiteral("Width:"), dims);
  lmpLabLength = new QLabel(QStringLiteral("Length:"), dims);
  lmpLabHeight = new QLabel(QStringLiteral("Height:"), dims);
  txtWidth = box(dims, "txtWidth");
  txtLength = box(dims, "txtLength");
  txtHeight = box(dims, "txtHeight");
  dimGrid->addWidget(lmpLabWidth, 2, 0);
  dimGrid->addWidget(txtWidth, 2, 1);
  dimGrid->addWidget(lmpLabLength, 3, 0);
  dimGrid->addWidget(txtLength, 3, 1);
  dimGrid->addWidget(lmpLabHeight, 4, 0);
  dimGrid->addWidget(txtHeight, 4, 1);
  lmpPicHousing = new platform::PictureBox(dims);
  lmpPicHousing->setObjectName(QStringLiteral("lmpPicHousing"));
  // 2820 twips are 188 pixels at 96 pixels per inch. The size is fixed so that the layout can't
  // stretch the drawing of the housing.
  lmpPicHousing->setFixedSize(platform::TwipsToPixels(2820), platform::TwipsToPixels(2820));
  dimGrid->addWidget(lmpPicHousing, 2, 2, 3, 1);
  right->addWidget(dims);
  auto* tiltFrame =
      new QGroupBox(QStringLiteral("Lamp Tilt Information (Only Needed For Lamps Whose Output Varies By Inclination)"), page);
  auto* tiltLayout = new QVBoxLayout(tiltFrame);
  chkIncludeTilt = new QCheckBox(QStringLiteral("Include Luminaire Tilt Information "), tiltFrame);
  chkIncludeTilt->setObjectName(QStringLiteral("chkIncludeTilt"));
  tiltLayout->addWidget(chkIncludeTilt);
  right->addWidget(tiltFrame);
  columns->addLayout(right, 1);
  addButtons(page, 0, "cmdBack10", "cmdNext10", "cmdHelp10", "cmdCancel");

  // A click selects the whole entry, so that typing replaces it.
  for (QLineEdit* e : {txtNumLamps, txtLumPerLamp, txtMultiplier, txtBallast, txtWatt, txtWidth, txtLength, txtHeight})
    e->installEventFilter(this);
  // Fires for changes made by code as well as by the user, so filling the list in Form_Load
  // already reaches the handler, and emptying a filled list would pass it -1.
  connect(lmpCmbShape, &QComboBox::currentIndexChanged, this, [this](int index) { lmpCmbShape_Click(index); });
  return page;
}

QWidget* frmSample::buildTiltPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* frame = new QGroupBox(QStringLiteral("Tilt Information"), page);
  auto* columns = new QHBoxLayout(frame);
  auto* left = new QVBoxLayout;
  auto* count = new QHBoxLayout;
  count->addWidget(new QLabel(QStringLiteral("Number Of Angles"), frame));
  lmpTxtNumAngles = box(frame, "lmpTxtNumAngles");
  // Set before textChanged is connected at the end of this builder. The handler resizes
  // tiltModel_, which doesn't exist yet at this point.
  lmpTxtNumAngles->setText(QStringLiteral("0"));
  lmpTxtNumAngles->installEventFilter(this);
  count->addWidget(lmpTxtNumAngles);
  count->addStretch(1);
  left->addLayout(count);
  left->addWidget(new QLabel(QStringLiteral("Lamp To Luminaire Geometry:"), frame));
  const std::array<const char*, 3> captions = {"Vertical", "Horizontal Along The 90-degree Plane",
                                               "Horizontal Along The 0-degree Plane"};
  for (std::size_t i = 0; i < 3; ++i) {
    l2lg[i] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
    l2lg[i]->setObjectName(QStringLiteral("l2lg%1").arg(i));
    left->addWidget(l2lg[i]);
  }
  left->addStretch(1);
  auto* note = new QLabel(
      QStringLiteral("Tilt information is for HID fixtures whose lamps change output in relation to their orientation and tilt"),
      frame);
  note->setWordWrap(true);
  left->addWidget(note);
  columns->addLayout(left, 1);
  lmpGridTiltMultiplier = new platform::GridView(frame);
  lmpGridTiltMultiplier->setObjectName(QStringLiteral("lmpGridTiltMultiplier"));
  tiltModel_ = new platform::UnboundGridModel(lmpGridTiltMultiplier);
  tiltModel_->SetCaptions({QStringLiteral("Angle"), QStringLiteral("Factor")});
  // Grid rows count from 0 and the lists from 1, so row 0 shows Angles(1) and Factors(1). A row
  // past the end of its list reads as empty.
  tiltModel_->SetFetch([this](int row, int column) -> QVariant {
    const rt::Array1<float>& list = column == 0 ? Tilt.Angles : Tilt.Factors;
    if (row + 1 > list.Count()) return {};
    return q(modNew::gfnShortText(list(row + 1), decimalPoint()));
  });
  // Text that isn't a number is dropped and the cell shows its old value again. A write never
  // lengthens a list either; the count box alone decides the number of rows.
  tiltModel_->SetWrite([this](int row, int column, const QString& text) {
    const modNew::AngleEntry e = modNew::gfnAngleEntry(s(text), decimalPoint());
    rt::Array1<float>& list = column == 0 ? Tilt.Angles : Tilt.Factors;
    if (e.Number && row + 1 <= list.Count()) list(row + 1) = *e.Number;
  });
  lmpGridTiltMultiplier->setModel(tiltModel_);
  lmpGridTiltMultiplier->SetTabWalksDown(true);
  columns->addWidget(lmpGridTiltMultiplier, 1);
  v->addWidget(frame, 1);
  addButtons(page, 1, "cmdBack15", "cmdNext15", "cmdHelp15", "cmdCancel15");
  connect(lmpTxtNumAngles, &QLineEdit::textChanged, this, [this] { lmpTxtNumAngles_Change(); });
  return page;
}

QWidget* frmSample::buildKeywordPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* heads = new QHBoxLayout;
  heads->addWidget(new QLabel(QStringLiteral("Keyword"), page), 1);
  heads->addWidget(new QLabel(QStringLiteral("Description (254 total chars max per line. or use [MORE]  )"), page), 3);
  v->addLayout(heads);
  keyGrid = new platform::GridView(page);
  keyGrid->setObjectName(QStringLiteral("keyGrid"));
  keyModel_ = new platform::UnboundGridModel(keyGrid);
  keyModel_->SetCaptions({QString(), QString()});
  // The rows and one new-row line below them: typing into it adds a row.
  keyModel_->SetFetch([this](int row, int column) -> QVariant {
    if (row >= static_cast<int>(mKeyRows.size())) return {};
    const modNew::KeywordRow& r = mKeyRows[static_cast<std::size_t>(row)];
    return q(column == 0 ? r.Keyword : r.Description);
  });
  keyModel_->SetWrite([this](int row, int column, const QString& text) {
    if (row >= static_cast<int>(mKeyRows.size())) {
      modNew::KeywordRow added;
      (column == 0 ? added.Keyword : added.Description) = s(text);  // a new row keeps the text as typed
      mKeyRows.push_back(added);
      keyModel_->SetSize(static_cast<int>(mKeyRows.size()) + 1, 2);
      return;
    }
    modNew::KeywordRow& r = mKeyRows[static_cast<std::size_t>(row)];
    (column == 0 ? r.Keyword : r.Description) = rt::Trim(s(text));
  });
  keyGrid->setModel(keyModel_);
  keyGrid->SetTabWalksDown(true);
  // The grid doesn't take ownership of a delegate that is set on it, so the delegate is made the
  // grid's child and goes away with it.
  keyGrid->setItemDelegate(new KeywordDelegate(keyGrid));
  keyGrid->horizontalHeader()->setStretchLastSection(true);
  keyGrid->setColumnWidth(0, 220);
  keyGrid->installEventFilter(this);
  v->addWidget(keyGrid, 1);
  auto* defaults = new QHBoxLayout;
  defaults->addStretch(1);
  QPushButton* load = button(page, "cmdDefaultLoad", "Load Defaults");
  QPushButton* save = button(page, "cmdSaveDefaults", "Save As Defaults");
  defaults->addWidget(load);
  defaults->addWidget(save);
  v->addLayout(defaults);
  connect(load, &QPushButton::clicked, this, [this] { cmdDefaultLoad_Click(); });
  connect(save, &QPushButton::clicked, this, [this] { cmdSaveDefaults_Click(); });
  addButtons(page, 2, "cmdBack20", "cmdNext20", "cmdHelp20", "cmdCancel20");
  return page;
}

QWidget* frmSample::buildAnglesPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* type = new QGroupBox(QStringLiteral("Photometric Type"), page);
  auto* typeRow = new QHBoxLayout(type);
  rdoC = new QRadioButton(QStringLiteral("IESNA Type C       [Indoor, Roadway]"), type);
  rdoC->setObjectName(QStringLiteral("rdoC"));
  rdoB = new QRadioButton(QStringLiteral("IESNA Type B       [Floodlighting]"), type);
  rdoB->setObjectName(QStringLiteral("rdoB"));
  typeRow->addWidget(rdoC);
  typeRow->addWidget(rdoB);
  v->addWidget(type);
  fraAngles = new QWidget(page);
  auto* angles = new QVBoxLayout(fraAngles);
  // Builds the count box and the one-row angle grid for one direction; it runs once for vertical
  // and once for horizontal. The lambda lives only as long as this builder, so whatever is needed
  // later is put in members at its end or captured by the handlers.
  auto makeDirection = [&](bool vertical) {
    angles->addWidget(new QLabel(vertical ? QStringLiteral("Number Of Vertical Angles")
                                          : QStringLiteral("Number Of Horizontal Angles"),
                                 fraAngles));
    auto* combo = new QComboBox(fraAngles);
    combo->setObjectName(vertical ? QStringLiteral("phoCmbVert") : QStringLiteral("phoCmbHorz"));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // A typed count stays as typed: a completion would turn "3" into the preset "37, ...". A
    // preset is picked from the list or typed whole.
    combo->setCompleter(nullptr);
    combo->setEditText(QString::fromLatin1(modNew::CountPrompt));
    angles->addWidget(combo);
    auto* grid = new platform::GridView(fraAngles);
    grid->setObjectName(vertical ? QStringLiteral("phoGridVert") : QStringLiteral("phoGridHorz"));
    auto* model = new platform::UnboundGridModel(grid);
    // A reference to a member, not a local copy. The fetch and write callbacks capture it by
    // reference and so bind to the member itself, which stays valid after this builder has
    // returned.
    std::optional<modNew::AngleSet>& set = vertical ? mVertAngles : mHorzAngles;
    model->SetFetch([&set](int, int column) -> QVariant {
      if (!set || column >= static_cast<int>(set->size())) return QStringLiteral(" ");
      const modNew::AngleEntry& e = (*set)[static_cast<std::size_t>(column)];
      return e.Number ? q(modNew::gfnShortText(*e.Number, decimalPoint())) : q(e.Text);
    });
    // Unlike the tilt grid, this one keeps an entry that isn't a number: its text is stored and
    // shown as typed, so the user can see and correct it, and gfnAnglesNext is given it as it
    // stands.
    model->SetWrite([&set](int, int column, const QString& text) {
      if (set && column < static_cast<int>(set->size()))
        (*set)[static_cast<std::size_t>(column)] = modNew::gfnAngleEntry(s(text), decimalPoint());
    });
    grid->setModel(model);
    grid->setFixedHeight(grid->HeightForRows(1));
    angles->addWidget(grid);
    connect(combo, &QComboBox::editTextChanged, this, [this, vertical] { phoCmb_Change(vertical); });
    // Picking the item that is already chosen doesn't change the text, so editTextChanged alone
    // would miss it. A pick that does change the text can run the handler twice, which gives the
    // same set both times.
    connect(combo, &QComboBox::activated, this, [this, vertical] { phoCmb_Change(vertical); });
    if (vertical) {
      phoCmbVert = combo, phoGridVert = grid, vertModel_ = model;
    } else {
      phoCmbHorz = combo, phoGridHorz = grid, horzModel_ = model;
    }
  };
  makeDirection(true);
  makeDirection(false);
  angles->addStretch(1);
  // Hidden until a photometric type is chosen, because the presets in both count boxes depend on
  // it. rdoType_Click fills them and then shows this part.
  fraAngles->hide();
  v->addWidget(fraAngles, 1);
  // The clicked signal comes also when the chosen type is clicked again. The count boxes then go
  // back to their prompt, while the angle sets already made stay in mVertAngles and mHorzAngles.
  connect(rdoC, &QRadioButton::clicked, this, [this] { rdoType_Click(false); });
  connect(rdoB, &QRadioButton::clicked, this, [this] { rdoType_Click(true); });
  addButtons(page, 3, "cmdBack30", "cmdNext30", "cmdHelp30", "cmdCancel30");
  return page;
}

QWidget* frmSample::buildCandelaPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* heads = new QHBoxLayout;
  heads->addWidget(new QLabel(QStringLiteral("Vertical Angles"), page));
  auto* horizontal = new QLabel(QStringLiteral("Horizontal Angles"), page);
  horizontal->setAlignment(Qt::AlignHCenter);
  heads->addWidget(horizontal, 1);
  left->addLayout(heads);
  cdaGridCd = new platform::GridView(page);
  cdaGridCd->setObjectName(QStringLiteral("cdaGridCd"));
  cdaModel_ = new platform::UnboundGridModel(cdaGridCd);
  // Column 0 shows the vertical angles and column h shows horizontal angle h, so with three
  // horizontal angles the values are in columns 1 to 3. CellText takes the horizontal index first
  // and counts both from 1, hence row + 1. The filled flag is tested first because the record may
  // have no angles before lsbStart.
  cdaModel_->SetFetch([this](int row, int column) -> QVariant {
    if (!modNew::gblnCandelaGridFilled || row >= Candela.V()) return {};
    if (column == 0) return q(modNew::gfnShortText(record1().VertAngles(row + 1), decimalPoint()));
    if (column > Candela.H()) return {};
    return q(Candela.CellText(column, row + 1, decimalPoint()));
  });
  cdaModel_->SetBackground([this](int, int column) -> QVariant {
    if (column == 0) return QColor(QStringLiteral("#d4d0c8"));
    return column == BlueIndex ? QVariant(QColor(200, 200, 255)) : QVariant();
  });
  // The angle column and anything outside the table are ignored. A refused value brings up its
  // message and leaves the plot alone; an accepted one redraws it, since a new value can change
  // the maximum that the plot is scaled to.
  cdaModel_->SetWrite([this](int row, int column, const QString& text) {
    if (column < 1 || column > Candela.H() || row >= Candela.V()) return;
    const auto refusal = Candela.gfnWriteCell(column, row + 1, s(text), decimalPoint(), mirror());
    if (refusal) {
      rt::MsgBox(refusal->Text, rt::vbOKOnly, refusal->Title);
      return;
    }
    paintCda();
    // Once the edit has closed, the columns widen to a longer value.
    QMetaObject::invokeMethod(
        this, [this] { fitCandelaColumns(); }, Qt::QueuedConnection);
  });
  cdaGridCd->setModel(cdaModel_);
  cdaGridCd->SetEditKeysToGrid(true);
  cdaGridCd->installEventFilter(this);
  left->addWidget(cdaGridCd, 1);
  columns->addLayout(left, 2);
  auto* right = new QVBoxLayout;
  picCda = new platform::PictureBox(page);
  picCda->setObjectName(QStringLiteral("picCda"));
  picCda->setFixedSize(platform::TwipsToPixels(3075), platform::TwipsToPixels(3075));
  right->addWidget(picCda);
  auto* boxes = new QGridLayout;
  boxes->addWidget(new QLabel(QStringLiteral("Vertical Plane Through Horizontal Angle"), page), 0, 0);
  rtbVert = box(page, "rtbVert");
  rtbVert->setReadOnly(true);
  paintAngleBox(rtbVert, QColor(0, 0, 192));
  boxes->addWidget(rtbVert, 0, 1);
  Label50a = new QLabel(QStringLiteral("Horizontal Cone Through Vertical Angle"), page);
  boxes->addWidget(Label50a, 1, 0);
  rtbHorz = box(page, "rtbHorz");
  rtbHorz->setReadOnly(true);
  paintAngleBox(rtbHorz, QColor(255, 0, 0));
  boxes->addWidget(rtbHorz, 1, 1);
  right->addLayout(boxes);
  auto* hint =
      new QLabel(QStringLiteral("You can Copy (Ctrl+C) and Paste (Ctrl+V) tab delimited values into the candela grid"), page);
  hint->setWordWrap(true);
  right->addWidget(hint);
  right->addStretch(1);
  columns->addLayout(right, 1);
  v->addLayout(columns, 1);
  // Copy and paste of the whole table, on the grid's keys (and by name for scripts).
  cdaCopy = new QAction(QStringLiteral("Copy"), cdaGridCd);
  cdaCopy->setObjectName(QStringLiteral("cdaCopy"));
  cdaCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  // Works only while the grid itself has the focus. In an open cell editor Ctrl+C and Ctrl+V keep
  // their usual meaning for the cell's text instead of copying or replacing the whole table.
  cdaCopy->setShortcutContext(Qt::WidgetShortcut);
  cdaPaste = new QAction(QStringLiteral("Paste"), cdaGridCd);
  cdaPaste->setObjectName(QStringLiteral("cdaPaste"));
  cdaPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  cdaPaste->setShortcutContext(Qt::WidgetShortcut);
  cdaGridCd->addAction(cdaCopy);
  cdaGridCd->addAction(cdaPaste);
  connect(cdaCopy, &QAction::triggered, this, [this] { msbCopyCandela(); });
  connect(cdaPaste, &QAction::triggered, this, [this] { msbPasteCandela(); });
  // Column 0 holds the vertical angles and belongs to no plane, so a click there changes nothing.
  connect(cdaGridCd, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (modNew::gblnCandelaGridFilled && index.column() >= 1) msbFollowCell(index.column(), index.row() + 1, false);
  });
  // An edit about to begin shows its cell's plane and cone too, without moving the tint.
  connect(cdaGridCd, &platform::GridView::EditStarting, this, [this](const QModelIndex& index) {
    if (modNew::gblnCandelaGridFilled && index.column() >= 1)
      msbFollowCell(index.column(), index.row() + 1, false, false);
  });
  addButtons(page, 4, "cmdBack50", "cmdNext50", "cmdHelp50", "cmdCancel50");
  return page;
}

QWidget* frmSample::buildFinishPage() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* title = new QLabel(QStringLiteral("New Photometric file complete!"), page);
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSize(12);
  title->setFont(bold);
  v->addWidget(title);
  auto* grid = new QGridLayout;
  cmdUnname = button(page, "cmdUnname", "Finish Unnamed");
  cmdSaveAs = button(page, "cmdSaveAs", "Finish And Save As...");
  grid->addWidget(cmdUnname, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Load The File Into Veldra Without Saving"), page), 0, 1);
  grid->addWidget(cmdSaveAs, 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("Choose A Filename And Save File Now"), page), 1, 1);
  grid->setColumnStretch(2, 1);
  v->addLayout(grid);
  v->addStretch(1);
  connect(cmdUnname, &QPushButton::clicked, this, [this] { gsbFinish(false); });
  connect(cmdSaveAs, &QPushButton::clicked, this, [this] { gsbFinish(true); });
  addButtons(page, 5, "cmdBack80", "cmdNext80", "cmdHelp80", "cmdCancel80");
  return page;
}

void frmSample::Form_Load() {
  // Prepares the window but doesn't show it; that waits for the host's START command. Embedding
  // comes first, then publishing, and polling starts at the very end so that no command is fetched
  // before the shape list is filled.
  if (modNew::Run.EmbedFlag) platform::Windows::Embed(this, modNew::Run.HostWindow);
  platform::Windows::Publish(this);
  (modNew::gfnInputUnitsMeters() ? rdoMeters : rdoFeet)->setChecked(true);
  lmpCmbShape->clear();
  for (const char* name : modNew::ShapeNames) lmpCmbShape->addItem(QString::fromLatin1(name));
  lmpCmbShape->setCurrentIndex(0);
  // Called directly because the first item added to an empty list becomes the current one by
  // itself, and setCurrentIndex(0) then changes nothing and sends no signal. This way the housing
  // and the three dimension boxes are set up in any case.
  lmpCmbShape_Click(0);
  ToolFrame::gsbStartPolling(tmrDataExchange, modNew::ToolName, modNew::Run.InstanceKey);
}

// ---- Pages, cancel and finish --------------------------------------------------------------------

void frmSample::gsbShowPage(int page) {
  // A number outside 0 to 5 is ignored, which also protects the unchecked indexing in ensurePage
  // and in PageCaptions.
  if (page < 0 || page > 5) return;
  pages_->setCurrentWidget(ensurePage(page));
  page_ = page;
  setWindowTitle(QString::fromLatin1(modNew::PageCaptions[static_cast<std::size_t>(page)]));
}

void frmSample::gsbStartWizard() {
  // Leaves the candela grid blank until Next on the angles page fills it again through lsbStart.
  // The pages themselves aren't rebuilt.
  modNew::gblnCandelaGridFilled = false;
  gsbShowPage(0);
  show();
  // A test drives the shown window through the action script (VELDRA_ACTION_SCRIPT).
  if (platform::HasScriptedActions(platform::ActionScriptVar))
    QTimer::singleShot(0, this, [this] { platform::RunScriptedActions(this, QStringLiteral("frmSample")); });
}

// Cancel buttons and the Escape key both end here. Anything but Yes leaves the page and its
// entries as they are; Yes unloads and tells the host.
void frmSample::gfnCancelWizard() {
  if (rt::MsgBox("Changes will be lost. Are you sure you want to cancel?", rt::vbYesNo | rt::vbExclamation,
                 "Canceling New File Wizard") == rt::vbYes)
    Unload(false);
}

bool frmSample::showWarnings() {
  if (Warn.Clean()) return false;
  Warn.ShowModal();
  return true;
}

// Does nothing without a host window and a key to post to. The error text of a failed post is not
// shown, so callers can't tell whether the host got the command.
void frmSample::post(const std::string& verb) {
  if (modNew::Run.HostWindow == 0 || modNew::Run.HostCommandKey.empty()) return;
  std::string error;
  ToolFrame::gfnPostAndWait_Old(modNew::Run.HostCommandKey, "", modNew::gfnHostCommand(verb, modNew::Run.InstanceKey), error);
}

// Both ways give the record a name and a folder and differ in the verb the host gets. Saving asks
// for a path until the file has been written; finishing unnamed takes a name made from the host's
// count of loaded files. The window doesn't close itself here: that happens when the host's CLOSE
// arrives.
void frmSample::gsbFinish(bool saveAs) {
  try {
    std::string verb;
    if (saveAs) {
      for (;;) {
        platform::CommonDialog dialog;
        dialog.DialogTitle = QStringLiteral("Save New Photometric file As...");
        dialog.Filter = QStringLiteral("IES files (*.ies)|*.IES");
        // Asks before an existing file is replaced.
        dialog.Flags = platform::cdlOFNExplorer | platform::cdlOFNOverwritePrompt;
        const platform::DialogResult chosen = dialog.ShowSave(this);
        // Leaves the record, the page and the host untouched unless an earlier pass of the loop
        // had already set a name.
        if (chosen.cancelled) return;
        const std::string path = platform::PathFromQString(chosen.fileName());
        // An empty name brings the dialog up again, and so does a write that fails further down;
        // Cancel is the way out of the loop.
        if (path.empty()) continue;
        // The name must be in the record before gfnWriteNewIES runs, because that call is given no
        // path.
        record1().Filename = path;
        record1().FullPath = modNew::gfnFolderOf(path);
        if (modNew::gfnWriteNewIES()) break;
      }
      verb = "SendNewDataClose";
    } else {
      record1().Filename = modNew::gfnUnnamedName(modNew::HostLoadedCount);
      record1().FullPath = "C:\\";
      verb = "SendNewDataClose*";
    }
    // Without a host the saved file remains and only the sending is left out.
    if (modNew::Run.HostWindow == 0) return;
    std::string error;
    // The record and its command go in one step, so that no other sender's records take their place.
    const int written = ToolFrame::gfnSendRecordsAndWait(1, 1, 1, modNew::Run.HostCommandKey, "",
                                                         modNew::gfnHostCommand(verb, modNew::Run.InstanceKey), error);
    // A separate command, posted only when the send returned 0. With any other result the wizard
    // stays on its last page and the user can press a finish button again.
    if (written == 0) post("ReturnClose");
  } catch (const std::exception&) {
    // Any failure ends the finish silently: nothing is posted and page 6 stays.
  }
}

// ---- Page 1 --------------------------------------------------------------------------------------

void frmSample::lmpCmbShape_Click(int index) { gsbDrawLuminaireGeo(index); }

void frmSample::gsbDrawLuminaireGeo(int index) {
  modNew::gsbDrawLuminaireGeo(lmpPicHousing->surface(), index);
  lmpPicHousing->update();
  // The drawing gets every index, but the dimension boxes change only for the fifteen shapes 0 to
  // 14. The -1 of an empty list must not reach the lookup.
  if (index < 0 || index > 14) return;
  const modNew::ShapeBoxes& boxes = modNew::gfnShapeBoxes(index);
  // Kept and Emptied leave the box open for typing, and Emptied clears it first. ZeroDisabled
  // writes "0" and BlankZero writes " 0", both with the box greyed. Kept doesn't restore anything:
  // a width of 2 that a ZeroDisabled shape turned into "0" is still "0" under a following Kept
  // shape.
  auto apply = [](QLabel* label, QLineEdit* edit, const modNew::DimensionBox& b) {
    label->setText(QString::fromLatin1(b.Caption));
    const bool enabled = b.State == modNew::BoxState::Kept || b.State == modNew::BoxState::Emptied;
    if (b.State == modNew::BoxState::Emptied) edit->clear();
    if (b.State == modNew::BoxState::ZeroDisabled) edit->setText(QStringLiteral("0"));
    if (b.State == modNew::BoxState::BlankZero) edit->setText(QStringLiteral(" 0"));
    edit->setEnabled(enabled);
    label->setEnabled(enabled);
  };
  apply(lmpLabWidth, txtWidth, boxes.Width);
  apply(lmpLabLength, txtLength, boxes.Length);
  apply(lmpLabHeight, txtHeight, boxes.Height);
}

// Collects the raw texts and leaves reading and checking them to gfnGeneralNext, which also gets
// the decimal sign. If that refuses, the warnings come up and the page stays.
void frmSample::cmdNext10_Click() {
  modNew::GeneralPage p;
  p.NumLamps = s(txtNumLamps->text()), p.LumPerLamp = s(txtLumPerLamp->text());
  p.Multiplier = s(txtMultiplier->text()), p.Ballast = s(txtBallast->text()), p.Watt = s(txtWatt->text());
  p.Width = s(txtWidth->text()), p.Length = s(txtLength->text()), p.Height = s(txtHeight->text());
  p.Shape = lmpCmbShape->currentIndex();
  p.Meters = rdoMeters->isChecked();
  p.IncludeTilt = chkIncludeTilt->isChecked();
  if (!modNew::gfnGeneralNext(p, Warn.List, record1(), decimalPoint())) {
    showWarnings();
    return;
  }
  if (p.IncludeTilt) {
    gsbShowPage(1);
  } else {
    // Done here only when the tilt page is skipped. With tilt, cmdNext15_Click fills the table, so
    // it is ready before page 2 shows on either path.
    msbFillKeywordTable();
    gsbShowPage(2);
  }
}

// ---- Page 2 --------------------------------------------------------------------------------------

void frmSample::lmpTxtNumAngles_Change() {
  // Runs at each keystroke, so typing "12" passes through "1" first. The grid is resized only when
  // gfnTiltCountChanged reports a change.
  Tilt.Count = s(lmpTxtNumAngles->text());
  if (modNew::gfnTiltCountChanged(Tilt, decimalPoint())) tiltModel_->SetSize(Tilt.Angles.Count(), 2);
}

void frmSample::cmdNext15_Click() {
  // A cell still being edited holds text that the tilt lists don't have yet. Without the commit
  // the check would miss the last entry typed.
  lmpGridTiltMultiplier->CommitEdit();
  Tilt.Count = s(lmpTxtNumAngles->text());
  // Stays 0 when no button is chosen, so that gfnTiltNext can tell; otherwise it is the button's
  // position counted from 1, for example 2 for l2lg[1].
  Tilt.Geometry = 0;
  for (std::size_t i = 0; i < 3; ++i)
    if (l2lg[i]->isChecked()) {
      Tilt.Geometry = static_cast<int>(i) + 1;
      break;
    }
  if (!modNew::gfnTiltNext(Tilt, Warn.List, record1(), decimalPoint())) {
    showWarnings();
    return;
  }
  msbFillKeywordTable();
  gsbShowPage(2);
}

// ---- Page 3 --------------------------------------------------------------------------------------

void frmSample::msbFillKeywordTable() {
  // The page has to exist first, because building it makes the keyModel_ that is sized below.
  ensurePage(2);
  // Filled on the first visit only, so that coming back from page 1 or 2 keeps the typed rows.
  if (mKeyRowsFilled) return;
  // Set before the defaults are read, so a failed read isn't tried again on the next visit. The
  // table then has just its blank line, and the user can type rows or press Load Defaults.
  mKeyRowsFilled = true;
  try {
    mKeyRows = modNew::gfnKeyDefaultRows();
  } catch (const std::exception&) {
  }
  keyModel_->SetSize(static_cast<int>(mKeyRows.size()) + 1, 2);
}

// Replaces the typed rows without asking. If the defaults can't be read, the assignment doesn't
// happen and the present rows stay.
void frmSample::cmdDefaultLoad_Click() {
  try {
    mKeyRows = modNew::gfnKeyDefaultRows();
  } catch (const std::exception&) {
  }
  mKeyRowsFilled = true;
  keyModel_->SetSize(static_cast<int>(mKeyRows.size()) + 1, 2);
}

void frmSample::cmdSaveDefaults_Click() {
  rt::MsgBox("This will save all current keys and values as defaults. Leave individual descriptions empty that you "
             "want to fill in later.");
  // Brings the cell still being edited into mKeyRows, so that the saved defaults include it. A
  // save that returns false is reported with its own message, one that throws with the exception's
  // text.
  keyGrid->CommitEdit();
  std::string message;
  try {
    if (!modNew::gfnKeyDefaultSave(mKeyRows, message)) rt::MsgBox(message);
  } catch (const std::exception& e) {
    rt::MsgBox(e.what());
  }
}

void frmSample::cmdNext20_Click() {
  keyGrid->CommitEdit();
  if (!modNew::gfnKeywordNext(mKeyRows, Warn.List, record1())) {
    showWarnings();
    return;
  }
  gsbShowPage(3);
}

// ---- Page 4 --------------------------------------------------------------------------------------

void frmSample::rdoType_Click(bool typeB) {
  // Clearing, filling and setting the text below each change the box and would call phoCmb_Change,
  // which would take a preset or the prompt for a count. The flag holds it off until both boxes
  // are done.
  inCountChange_ = true;
  for (QComboBox* combo : {phoCmbVert, phoCmbHorz}) {
    combo->clear();
    for (const std::string& item : modNew::gfnPresets(typeB, combo == phoCmbVert)) combo->addItem(q(item));
    // The first item added to an empty box becomes current by itself. This undoes that, so that no
    // preset looks chosen; the prompt is then selected whole so that typing replaces it.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString::fromLatin1(modNew::CountPrompt));
    if (combo->lineEdit()) combo->lineEdit()->selectAll();
  }
  inCountChange_ = false;
  fraAngles->show();
}

void frmSample::phoCmb_Change(bool vertical) {
  if (inCountChange_) return;
  QComboBox* combo = vertical ? phoCmbVert : phoCmbHorz;
  QString text = combo->currentText();
  // If part of the text is selected, that part alone is read as the count.
  if (combo->lineEdit() && combo->lineEdit()->hasSelectedText()) text = combo->lineEdit()->selectedText();
  bool reset = false;
  std::optional<modNew::AngleSet> set = modNew::gfnCountBoxSet(s(text), rdoB->isChecked(), vertical, reset);
  // Text that gives no set leaves the earlier set and its grid as they are, so a half-typed count
  // doesn't wipe the angles.
  if (!set) return;
  (vertical ? mVertAngles : mHorzAngles) = std::move(set);
  if (reset) {
    // The box is corrected to "1" under the flag, as the change would otherwise call this method
    // again from inside itself.
    inCountChange_ = true;
    combo->setEditText(QStringLiteral("1"));
    inCountChange_ = false;
  }
  const int count = static_cast<int>((vertical ? mVertAngles : mHorzAngles)->size());
  QStringList captions;
  for (int i = 1; i <= count; ++i) captions << QString::number(i);
  platform::UnboundGridModel* model = vertical ? vertModel_ : horzModel_;
  // One row with a column for each angle, headed 1, 2, 3 and so on. The set has been stored by
  // now, so the fetch callback finds it when the new size makes the grid read its cells.
  model->SetCaptions(captions);
  model->SetSize(1, count);
  platform::GridView* grid = vertical ? phoGridVert : phoGridHorz;
  // 600 twips are 40 pixels at 96 pixels per inch. Columns after the 400th keep the grid's default
  // width, which limits the work done at each keystroke.
  for (int c = 0; c < count && c < 400; ++c) grid->setColumnWidth(c, platform::TwipsToPixels(600));
}

void frmSample::cmdNext30_Click() {
  // Either grid can hold an unfinished edit, so both are committed before the sets are checked.
  phoGridHorz->CommitEdit();
  phoGridVert->CommitEdit();
  if (!modNew::gfnAnglesNext(rdoB->isChecked(), mVertAngles, mHorzAngles, Warn.List, record1())) {
    showWarnings();
    return;
  }
  // Needs the angles that gfnAnglesNext has just put in the record, and runs before the page is
  // shown so that the grid appears already filled.
  lsbStart();
  gsbShowPage(4);
}

// ---- Page 5 --------------------------------------------------------------------------------------

void frmSample::lsbStart() {
  ensurePage(4);
  try {
    // Made on the first start only. Once the table is ready, coming back from the angles page
    // keeps the existing mirror record and its contents for gsbStart to work with.
    if (!Candela.Ready()) VeldraMain::LoadedRecords.ReDim(1);
    Candela.gsbStart(record1(), mirror());
    layOutCandelaGrid();
    const bool typeB = record1().PhotometricType == Photometric::TypeB;
    // The box and label of the horizontal cone are shown for every type except B. Visibility is
    // set on each start, because the user can go back and change the type.
    rtbHorz->setVisible(!typeB);
    Label50a->setVisible(!typeB);
    // Must come before the refetch: until the flag is set the fetch callback gives empty cells.
    modNew::gblnCandelaGridFilled = true;
    cdaModel_->Refetch();
    // The grid shows its top rows with the cursor in the first value column at once: no key the
    // user types from here on can go anywhere else.
    if (Candela.H() >= 1 && Candela.V() >= 1) cdaGridCd->setCurrentIndex(cdaModel_->index(0, 1));
    cdaGridCd->scrollToTop();
  } catch (const rt::RuntimeError& e) {
    rt::MsgBox(std::to_string(e.number()) + e.description() + " in candela array creation.");
  }
}

void frmSample::layOutCandelaGrid() {
  // A blank caption stands over the angle column, then one caption for each horizontal angle.
  // Three horizontal angles thus make four columns, which is why the size below is H() + 1.
  QStringList captions{QStringLiteral("  ")};
  for (int h = 1; h <= Candela.H(); ++h) captions << q(modNew::gfnShortText(record1().HorAngles(h)));
  cdaModel_->SetCaptions(captions);
  cdaModel_->SetSize(Candela.V(), Candela.H() + 1);
  // Keeps the vertical angles in view while the values scroll sideways.
  cdaGridCd->SetFrozenColumns(1);
  cdaGridCd->setSelectionBehavior(QAbstractItemView::SelectRows);  // the current row highlighted whole
  cdaGridCd->setColumnWidth(0, platform::TwipsToPixels(600));
  fitCandelaColumns();
}

void frmSample::fitCandelaColumns() {
  // The texts that the grid's own fit reads, the captions of the columns that begin among its
  // first cells and those cells, told by the page without a text made for every empty cell.
  const long long cells = platform::GridView::WidestTextCells;
  // Counted in long long so that the product in the loop can't overflow an int. Column c begins
  // after (c - 1) * rows cells: with 37 rows, column 3 begins after 74, and its caption counts
  // only if 74 is below the limit.
  const long long rows = cdaModel_->rowCount();
  int widest = 0;
  for (int c = 1; c < cdaModel_->columnCount() && (c - 1) * rows < cells; ++c) {
    const QString caption = cdaModel_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    widest = std::max<int>(widest, caption.trimmed().size());
  }
  // Before the table is first filled the captions alone decide the width.
  if (modNew::gblnCandelaGridFilled) widest = std::max(widest, Candela.WidestCellText(cells));
  cdaGridCd->FitColumns(1, platform::TwipsToPixels(600), widest);
}

void frmSample::cmdNext50_Click() {
  // Takes in the value still being typed before the table is checked. Only a table that gfnNext
  // accepts leads to the finish page.
  cdaGridCd->CommitEdit();
  if (!Candela.gfnNext(Warn.List, record1())) {
    showWarnings();
    return;
  }
  gsbShowPage(5);
}

void frmSample::msbCopyCandela() {
  platform::Clipboard::Clear();
  platform::Clipboard::SetText(q(Candela.gfnCopyText(decimalPoint())));
}

void frmSample::msbPasteCandela() {
  // A message means that the paste was refused, and the grid and plot aren't refreshed then. After
  // a paste that worked, any cell may be different, so the values are read again, the columns
  // fitted and the plot redrawn.
  const std::string message = Candela.gfnPaste(s(platform::Clipboard::GetText()), decimalPoint(), mirror());
  if (!message.empty()) {
    rt::MsgBox(message);
    return;
  }
  cdaModel_->Refetch();
  fitCandelaColumns();
  paintCda();
}

void frmSample::msbFollowCell(int column, int row, bool foldFrom180, bool tintColumn) {
  // Both numbers count from 1, as the table does, and not from 0 like the grid's rows. Anything
  // outside the table leaves the angles and boxes as they were.
  if (column < 1 || column > Candela.H() || row < 1 || row > Candela.V()) return;
  BlueIndex = column;
  gsnPlaneAngle = record1().HorAngles(column);
  gsnConeAngle = record1().VertAngles(row);
  // A vertical plane covers an angle and its opposite, so 270 becomes 90 and the box reads 90-270.
  // Exactly 180 depends on the caller: keys fold it to 0, giving 0-180, while clicks and edits
  // keep it, giving 180-360.
  if (foldFrom180 ? gsnPlaneAngle >= 180 : gsnPlaneAngle > 180) gsnPlaneAngle -= 180;
  rtbVert->setText(q(modNew::gfnShortText(gsnPlaneAngle, decimalPoint()) + "-" +
                     modNew::gfnShortText(gsnPlaneAngle + 180, decimalPoint())));
  rtbHorz->setText(q(modNew::gfnShortText(gsnConeAngle, decimalPoint())));
  if (tintColumn) tint();
  paintCda();
}

void frmSample::tint() {
  BlueOldIndex = BlueIndex;
  // The background callback reads BlueIndex while painting, so a repaint moves the tint without
  // fetching any values again.
  cdaGridCd->viewport()->update();
}

void frmSample::paintCda() {
  try {
    CandelaPlot::PlotArgs args;  // plane 1 and cone 1 on, every other curve off
    const float maximum = Candela.MaxCandela();
    // A table of zeros would give a maximum of 0, so the plot gets 0.01 and has a scale above zero
    // to work with.
    args.MaxCandela = maximum == 0 ? 0.01 : maximum;
    args.MaxVertAngle = Candela.MaxAngle();
    args.Plane1Angle = gsnPlaneAngle;
    args.Plane1Colour = platform::RGB(0, 0, 255);
    args.Cone1Angle = gsnConeAngle;
    args.Cone1Colour = platform::RGB(255, 0, 0);
    const bool typeC = record1().PhotometricType == Photometric::TypeC;
    // The two flags are opposites, with -1 for on: type C gives 0 and -1, and any other type gives
    // -1 and 0.
    args.TypeBPlaneFlag = typeC ? 0 : -1;
    args.TypeBPlotFlag = typeC ? -1 : 0;
    args.TypeBPlaneColour = platform::RGB(0, 0, 255);
    modNew::ginPlotLineWidth = 1;
    std::string message;  // a failed plot shows as an incomplete picture
    modNew::gsbPlotCandela(picCda->surface(), args, gsnPlaneAngle, gsnConeAngle, message);
    picCda->update();
    // The grid takes the focus back, but never from its own open cell edit: that would end the
    // edit after its first key.
    QWidget* focus = QApplication::focusWidget();
    if (cdaGridCd->isVisible() && focus != cdaGridCd && !cdaGridCd->isAncestorOf(focus)) cdaGridCd->setFocus();
  } catch (const std::exception&) {
    rt::MsgBox("err in paintCda");
  }
}

// ---- The host link -------------------------------------------------------------------------------

void frmSample::tmrDataExchange_Timer() {
  // A tick that was already due can still arrive after Unload, and no command may be handled then.
  if (unloaded_) return;
  const std::string text = ToolFrame::gfnPollCommand(modNew::ToolName, modNew::Run.InstanceKey);
  if (text.empty()) return;
  msbCmd(text);
}

void frmSample::msbCmd(const std::string& command) {
  txtCmds->appendPlainText(platform::NamesToQString(command));  // a command may name a file
  try {
    // A command whose parts don't match up raises here, so it ends in the message at the bottom of
    // this method instead of being half carried out.
    const auto cmd = ToolFrame::gfnReadCommand(command, ToolFrame::UnevenCommand::Raise);
    if (cmd.LineCount < 1) return;
    const std::string& word = cmd.Word;
    if (word == "DATACHANGED") {
      // Read into an array of its own, so that the file under construction in ScratchRecords(1)
      // is never replaced or lost.
      PhotometricRecords received;
      std::string message;
      // Anything but 0 is a failure: it is logged, and the loaded records stay as they are.
      const int result = ToolFrame::gfnReadRecordsInto(received, message);
      if (result != 0) {
        txtCmds->appendPlainText(platform::NamesToQString("No data or error " + rt::Str(result) + message));
        return;
      }
      // Names must match exactly here, letter case included. Each match is copied over the loaded
      // record, so if the same name was received twice the later one stays. Records that match
      // nothing are dropped.
      bool replaced = false;
      for (int i = 1; i <= VeldraMain::LoadedRecords.Count(); ++i)
        for (int k = 1; k <= received.Count(); ++k)
          if (VeldraMain::LoadedRecords(i).Filename == received(k).Filename) {
            ToolFrame::gsbCopyRecord(received, k, VeldraMain::LoadedRecords, i, 0);
            replaced = true;
          }
      txtCmds->appendPlainText(replaced ? QStringLiteral("Updated data received and used")
                                        : QStringLiteral("Data received but not used"));
      if (replaced) {
        std::string names;
        for (int i = 1; i <= VeldraMain::LoadedRecords.Count(); ++i)
          names += VeldraMain::LoadedRecords(i).Filename + "\r\n";
        txtFiles->setPlainText(platform::NamesToQString(names));
      }
    } else if (word == "START") {
      // The form's code calls show() only on this path, so the window waits hidden from Form_Load
      // until the host sends START.
      gsbStartWizard();
    } else if (word == "MOVEWIN") {
      ToolFrame::gfnMoveOwnWindow(this, command, platform::TwipsToPixels(kDesignWidth),
                                  platform::TwipsToPixels(kDesignHeight), width(), height());
    } else if (word == "CLOSE") {
      // Quiet, because the host asked for the close and needs no CloseRemove in return.
      Unload(true);
    } else if (word == "DELETEFILE") {
      // The word has 10 letters and one separator follows, so the path begins at character 12,
      // counted from 1. A shorter command gives an empty path. Unlike DATACHANGED, the comparison
      // ignores letter case and outer spaces.
      const std::string path = rt::Len(command) >= 12 ? rt::Mid(command, 12) : std::string();
      for (int i = 1; i <= VeldraMain::LoadedRecords.Count(); ++i)
        if (rt::UCase(rt::Trim(VeldraMain::LoadedRecords(i).Filename)) == rt::UCase(rt::Trim(path))) {
          Unload(false);
          // One match is enough. The window is unloaded by now, so the search doesn't go on.
          return;
        }
    }
  } catch (const std::exception&) {
    rt::MsgBox("err in linkExectue.");
  }
}

void frmSample::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    gfnCancelWizard();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool frmSample::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    // Selecting on release rather than on press matters, because the press itself would place the
    // cursor and drop the selection. The event isn't consumed and still reaches the box.
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) edit->selectAll();
  }
  if (event->type() == QEvent::KeyPress && watched == cdaGridCd && modNew::gblnCandelaGridFilled) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex current = cdaGridCd->currentIndex();
    int code = 0;
    switch (key->key()) {
      case Qt::Key_Tab: code = TDBGridApp::KeyTab; break;
      // Shift+Tab arrives as a key of its own. It is passed on as Tab, and the shift test below
      // counts it as shifted so that the direction isn't lost.
      case Qt::Key_Backtab: code = TDBGridApp::KeyTab; break;
      case Qt::Key_Return:
      case Qt::Key_Enter: code = TDBGridApp::KeyEnter; break;
      case Qt::Key_Down: code = TDBGridApp::KeyDown; break;
      case Qt::Key_Up: code = TDBGridApp::KeyUp; break;
      case Qt::Key_Left: code = TDBGridApp::KeyLeft; break;
      case Qt::Key_Right: code = TDBGridApp::KeyRight; break;
      default: break;
    }
    // Keys without a code, such as digits, go on to the grid as usual.
    if (code != 0 && current.isValid()) {
      const bool shift = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
      const TDBGridApp::GridKeyMove move = TDBGridApp::gfnCandelaGridKey(
          code, shift, current.row() + 1, current.column(), Candela.V(), Candela.H(), 1);
      // Uses the target that the key rules give, which is in table numbers counted from 1. The
      // grid's own cursor is worked out separately below.
      if (move.Follow) msbFollowCell(move.Column, move.Row, true);
      int row = current.row(), column = current.column();
      // Goes by the key that the rules returned, which needn't be the one pressed. Rows stay
      // within 0 to V() - 1 and columns within 1 to H(), so the cursor never enters the angle
      // column: with 37 rows, Down on row 36 stays on row 36.
      switch (move.Key) {
        case TDBGridApp::KeyEnter:
        case TDBGridApp::KeyDown: row = std::min(row + 1, Candela.V() - 1); break;
        case TDBGridApp::KeyUp: row = std::max(row - 1, 0); break;
        case TDBGridApp::KeyRight: column = std::min(column + 1, Candela.H()); break;
        case TDBGridApp::KeyLeft: column = std::max(column - 1, 1); break;
        default: break;
      }
      // The wrap at a column's foot puts the cursor at the top of the next column here and now,
      // so that the next key goes there however soon it comes.
      if (move.Flip) row = 0;
      cdaGridCd->setCurrentIndex(cdaModel_->index(row, column));
      // Consumed, since the grid would otherwise make its own move on top of this one.
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress && watched == keyGrid) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete && keyGrid->currentIndex().isValid()) {
      // A deleted row leaves the rows, so that it never reaches the file.
      const int row = keyGrid->currentIndex().row();
      // Delete removes the whole row, not just the cell's text. On the blank line at the bottom
      // there is nothing to remove, but the key is consumed all the same.
      if (row < static_cast<int>(mKeyRows.size())) {
        mKeyRows.erase(mKeyRows.begin() + row);
        keyModel_->SetSize(static_cast<int>(mKeyRows.size()) + 1, 2);
      }
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmSample::closeEvent(QCloseEvent* event) {
  // A close from outside is turned into Unload, so that the polling stops and the host is told.
  // Unload then calls close() itself, and with closingFromCode_ set this second, nested pass just
  // accepts.
  if (!closingFromCode_ && !unloaded_) {
    Unload(false);
    return;
  }
  event->accept();
}

void frmSample::Unload(bool quiet) {
  if (unloaded_) return;
  // Set before anything else, so that a second call, the nested close event or a late timer tick
  // finds the work already under way and returns or passes through.
  unloaded_ = true;
  tmrDataExchange.stop();
  Warn.hide();
  // Posted while the event loop still runs; a quiet unload skips it.
  if (!quiet) post("CloseRemove");
  closingFromCode_ = true;
  close();
  // Ends the exec() call in Main explicitly instead of relying on the closing of the last window
  // to do it.
  QCoreApplication::exit(0);
}

// ---- Start-up ----------------------------------------------------------------------------------

namespace modNew {

int Main(int argc, char** argv) {
  rt::SetAppTitle(ToolName);
  platform::InstallMsgBox();
  try {
    if (!platform::OpenStoreForStart()) return 1;
    // Both lists start empty. ScratchRecords gets its one record further down, once the start
    // isn't refused, and LoadedRecords when the candela page is first started.
    VeldraMain::ScratchRecords.ReDim(0);
    VeldraMain::LoadedRecords.ReDim(0);
    ToolFrame::FilesToRead = 1;
    ToolFrame::HelpPath1 = platform::KnownFolders::ProgramFolder() + "/VeldraDesk-HTML.chm";
    const std::string commandLine = ToolFrame::gfnCommandLineText(argc, argv);
    ToolFrame::ToolStartArgs args;
    std::string message;
    // A command line that is refused counts as a start without a host.
    if (ToolFrame::gfnParseToolStartArgs(commandLine, args, message)) {
      ToolFrame::gsbTakeStartArgs(args, Run);
      HostLoadedCount = args.LoadedCount;
    }
    // At 24 loaded files the wizard still starts, at 25 it stops: the user gets the message, the
    // host gets ReturnClose, and the program ends normally with 0. After a refused command line
    // the count is still 0, so that case ends at the host window test below.
    if (HostLoadedCount >= 25) {
      rt::MsgBox("There is already the maximum number of photometric files open. Please close some before creating a "
                 "new one.",
                 rt::vbOKOnly, ToolName);
      std::string error;
      if (!Run.HostCommandKey.empty())
        ToolFrame::gfnPostAndWait_Old(Run.HostCommandKey, "", gfnHostCommand("ReturnClose", Run.InstanceKey), error);
      return 0;
    }
    // The pages reach this record through record1() without checking that it exists, so it must be
    // there before the form is made. Zero counts mark it as having no angles yet.
    VeldraMain::ScratchRecords.ReDim(1);
    record1().NumVertAngles = 0;
    record1().NumHorAngles = 0;
    if (Run.HostWindow == 0) {
      rt::MsgBox("This 'tool' can not be used directly. Must be called from Veldra32 or Halvorn." + commandLine,
                 rt::vbExclamation | rt::vbSystemModal, ToolName);
      return 0;
    }
    // While message boxes are scripted the warning list goes through them, logged and answered,
    // rather than waiting in a window for a press that never comes.
    if (platform::HasScriptedActions(platform::MsgBoxScriptVar))
      dlgWarn::ShowHook = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        rt::MsgBox(text, rt::vbOKOnly, "  Data incomplete!");
      };
    // Lives on the stack until exec() returns, so the form is destroyed only after Unload has
    // ended the loop.
    frmSample form;
    form.Form_Load();
    // The title until the first page is shown; from then on gsbShowPage sets the caption of the
    // current page.
    form.setWindowTitle(QString::fromLatin1(ToolName));
    return QApplication::exec();
  } catch (const std::exception& e) {
    rt::MsgBox("died in sub Main. reason: #" + std::to_string(rt::errorNumberOf(e)) + " Msg:" + rt::errorTextOf(e));
    return 1;
  }
}

}  // namespace modNew
