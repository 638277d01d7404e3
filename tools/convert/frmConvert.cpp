#include "tools/convert/frmConvert.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/DialogGeometry.h"
#include "platform/FormSize.h"
#include "platform/GridView.h"
#include "platform/QtText.h"
#include "platform/ScriptedActions.h"
#include "platform/SettingsStore.h"
#include "readers/VeldraMain.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/TDBGridBind.h"
#include "runtime/Clock.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/convert/ConvertAngles.h"

using ReportSupport::WorkingRecords;

namespace ConvertMod {

int Main(int argc, char** argv) {
  return ReportFrame::Main(argc, argv,
                           {ToolName, ProductName, "CloseRemove,", HelpTopic, RefusalText},
                           [] { return std::make_unique<frmConvert>(); });
}

bool gfnReadWorkOnCopy() {
  const std::string v = rt::UCase(rt::Trim(platform::GetSetting(ReportFrame::gAppName, ToolName, "WorkOnCopyFlag", "True")));
  return !(v == "FALSE" || v == "0");
}

void gsbSaveWorkOnCopy(bool workOnCopy) {
  platform::SaveSetting(ReportFrame::gAppName, ToolName, "WorkOnCopyFlag", workOnCopy ? "True" : "False");
}

std::string gfnCopyPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, start) + "Copy_" + path.substr(start);
}

}  // namespace ConvertMod

namespace {

constexpr int kWarning = rt::vbExclamation + rt::vbSystemModal;

void warn(const std::string& text) { rt::MsgBox(text, kWarning, "Convert"); }

QString q(const std::string& s) { return platform::ToQString(s); }
std::string s(const QString& q) { return platform::FromQString(q); }

// The hourglass for the life of a step.
struct Hourglass {
  Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

void fillCombo(QComboBox* combo, const ConvertAngles::PresetList& list) {
  for (const std::string& entry : list.Entries) combo->addItem(q(entry));
}

}  // namespace

// ---- Window ---------------------------------------------------------------------------------------

frmConvert::frmConvert() {
  setObjectName(QStringLiteral("frmConvert"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* top = new QVBoxLayout(central);

  // "Convert Photometric Type And/Or Angles"
  auto* fraConvert = new QGroupBox(central);
  auto* conv = new QGridLayout(fraConvert);
  chkConvert = new QCheckBox(QStringLiteral("Convert Photometric Type And/Or Angles"), fraConvert);
  chkConvert->setObjectName(QStringLiteral("chkConvert"));
  conv->addWidget(chkConvert, 0, 0, 1, 4);
  conv->addWidget(new QLabel(QStringLiteral("Desired Photometric Type"), fraConvert), 1, 0);
  optTypeC = new QRadioButton(QStringLiteral("Type C"), fraConvert);
  optTypeC->setObjectName(QStringLiteral("optTypeC"));
  optTypeB = new QRadioButton(QStringLiteral("Type B"), fraConvert);
  optTypeB->setObjectName(QStringLiteral("optTypeB"));
  auto* types = new QButtonGroup(this);
  types->addButton(optTypeC);
  types->addButton(optTypeB);
  conv->addWidget(optTypeC, 1, 1);
  conv->addWidget(optTypeB, 1, 2);
  labCurType = new QLabel(fraConvert);
  labCurType->setObjectName(QStringLiteral("labCurType"));
  conv->addWidget(labCurType, 1, 3);

  const auto angleFrame = [&](const QString& title, const QString& label, QComboBox*& combo, const char* comboName,
                              platform::GridView*& grid, const char* gridName, platform::UnboundGridModel*& model,
                              TDBGrid::Store& store) {
    auto* frame = new QGroupBox(title, fraConvert);
    auto* l = new QVBoxLayout(frame);
    l->addWidget(new QLabel(label, frame));
    combo = new QComboBox(frame);
    combo->setObjectName(QLatin1String(comboName));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    l->addWidget(combo);
    grid = new platform::GridView(frame);
    grid->setObjectName(QLatin1String(gridName));
    grid->verticalHeader()->hide();
    grid->setMinimumHeight(std::max(60, grid->HeightForRows(1)));
    model = new platform::UnboundGridModel(this);
    TDBGrid::gsbBindModel(*model, store, [this] { changed(); });
    grid->setModel(model);
    grid->installEventFilter(this);
    l->addWidget(grid);
    return frame;
  };
  conv->addWidget(angleFrame(QStringLiteral("Vertical Angles"), QStringLiteral("Desired Number Of Vertical Angles"),
                             cbxVertAngles, "cbxVertAngles", TDBGrid2, "TDBGrid2", vertModel, VertGridStore),
                  2, 0, 1, 4);
  conv->addWidget(angleFrame(QStringLiteral("Horizontal Angles"), QStringLiteral("Desired Number Of Horizontal Angles"),
                             cbxHorAngles, "cbxHorAngles", TDBGrid1, "TDBGrid1", horModel, HorGridStore),
                  3, 0, 1, 4);
  chkAddConvertKeyword = new QCheckBox(QStringLiteral("Add Keyword"), fraConvert);
  chkAddConvertKeyword->setObjectName(QStringLiteral("chkAddConvertKeyword"));
  txtConvert = new QLineEdit(fraConvert);
  txtConvert->setObjectName(QStringLiteral("txtConvert"));
  txtConvert->setMaxLength(255);
  conv->addWidget(chkAddConvertKeyword, 4, 0);
  conv->addWidget(txtConvert, 4, 1, 1, 3);
  top->addWidget(fraConvert);

  // "Modify LuminaireTest Position"
  auto* fraApply = new QGroupBox(central);
  auto* pos = new QGridLayout(fraApply);
  chkApply = new QCheckBox(QStringLiteral("Modify LuminaireTest Position"), fraApply);
  chkApply->setObjectName(QStringLiteral("chkApply"));
  pos->addWidget(chkApply, 0, 0, 1, 4);
  pos->addWidget(new QLabel(QStringLiteral("Position Angles"), fraApply), 1, 0, 1, 4);
  const std::pair<QLineEdit**, const char*> adders[] = {
      {&txtOrientAdder, "Orient"}, {&txtTiltAdder, "Tilt"}, {&txtRollAdder, "Roll "}, {&txtSpinAdder, "Spin"}};
  int column = 0;
  for (const auto& [box, caption] : adders) {
    pos->addWidget(new QLabel(QLatin1String(caption), fraApply), 2, column);
    *box = new QLineEdit(QStringLiteral("0"), fraApply);
    pos->addWidget(*box, 3, column++);
  }
  txtOrientAdder->setObjectName(QStringLiteral("txtOrientAdder"));
  txtTiltAdder->setObjectName(QStringLiteral("txtTiltAdder"));
  txtRollAdder->setObjectName(QStringLiteral("txtRollAdder"));
  txtSpinAdder->setObjectName(QStringLiteral("txtSpinAdder"));
  chkAddApplyKeyword = new QCheckBox(QStringLiteral("Add Keyword"), fraApply);
  chkAddApplyKeyword->setObjectName(QStringLiteral("chkAddApplyKeyword"));
  txtApply = new QLineEdit(fraApply);
  txtApply->setObjectName(QStringLiteral("txtApply"));
  txtApply->setMaxLength(255);
  pos->addWidget(chkAddApplyKeyword, 4, 0);
  pos->addWidget(txtApply, 4, 1, 1, 3);
  labTool7 = new QLabel(
      QStringLiteral("When modifying luminaire test position, the following complete exploration angle sets will be "
                     "used to ensure proper results (unless otherwise specified above): Type C; Hor 0 to 360, Vert 0 "
                     "to 180, 2.5 Degree Increment, Type B; Hor and Vert -90 to 90, 2.5 Degree Increment."),
      fraApply);
  labTool7->setWordWrap(true);
  pos->addWidget(labTool7, 5, 0, 1, 4);
  top->addWidget(fraApply);

  // Work On and the buttons.
  auto* bottom = new QHBoxLayout;
  auto* fraWorkOn = new QGroupBox(QStringLiteral("Work On"), central);
  auto* work = new QHBoxLayout(fraWorkOn);
  optWorkOnOriginal = new QRadioButton(QStringLiteral("Original"), fraWorkOn);
  optWorkOnOriginal->setObjectName(QStringLiteral("optWorkOnOriginal"));
  optWorkOnCopy = new QRadioButton(QStringLiteral("Copy"), fraWorkOn);
  optWorkOnCopy->setObjectName(QStringLiteral("optWorkOnCopy"));
  optWorkOnCopy->setChecked(true);
  work->addWidget(optWorkOnOriginal);
  work->addWidget(optWorkOnCopy);
  bottom->addWidget(fraWorkOn);
  bottom->addStretch();
  const std::pair<QPushButton**, const char*> buttons[] = {
      {&cmdOk, "Ok"}, {&cmdRefresh, "Refresh"}, {&cmdCancel, "Cancel"},
      {&cmdHelp, "Help"}, {&cmdAbout, "About..."}, {&cmdSettings, "Settings..."}};
  for (const auto& [button, caption] : buttons) {
    *button = new QPushButton(QLatin1String(caption), central);
    bottom->addWidget(*button);
  }
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  cmdAbout->setObjectName(QStringLiteral("cmdAbout"));
  cmdSettings->setObjectName(QStringLiteral("cmdSettings"));
  top->addLayout(bottom);

  // Events. Ticks, option choices and combo entries set by code run the handlers as the user's do.
  connect(chkConvert, &QCheckBox::toggled, this, [this] { chkConvert_Click(); });
  connect(chkApply, &QCheckBox::toggled, this, [this] { chkApply_Click(); });
  connect(optTypeC, &QRadioButton::toggled, this, [this](bool on) { if (on) optType_Click(); });
  connect(optTypeB, &QRadioButton::toggled, this, [this](bool on) { if (on) optType_Click(); });
  connect(cbxHorAngles, &QComboBox::editTextChanged, this, [this] { cbxAngles_Change(true); });
  connect(cbxVertAngles, &QComboBox::editTextChanged, this, [this] { cbxAngles_Change(false); });
  connect(cbxHorAngles, &QComboBox::activated, this, [this] { cbxAngles_Click(true); });
  connect(cbxVertAngles, &QComboBox::activated, this, [this] { cbxAngles_Click(false); });
  connect(chkAddConvertKeyword, &QCheckBox::toggled, this, [this] { changed(); });
  connect(chkAddApplyKeyword, &QCheckBox::toggled, this, [this] { changed(); });
  for (QLineEdit* box : {txtConvert, txtApply, txtOrientAdder, txtTiltAdder, txtRollAdder, txtSpinAdder}) {
    connect(box, &QLineEdit::textChanged, this, [this] { changed(); });
    box->installEventFilter(this);
  }
  connect(optWorkOnCopy, &QRadioButton::toggled, this, [this](bool on) { if (on) optWorkOnCopy_Click(); });
  connect(optWorkOnOriginal, &QRadioButton::toggled, this, [this](bool on) { if (on) optWorkOnOriginal_Click(); });
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  connect(cmdAbout, &QPushButton::clicked, this, [this] { cmdAbout_Click(); });
  connect(cmdSettings, &QPushButton::clicked, this, [this] { cmdConvertSettings_Click(); });

  platform::StartAtDesignSize(*this, 10725, 7305, true);
  // The wrapped note makes the least height depend on the width; the layout's least size leaves
  // that out.
  setFixedHeight(std::max(height(), top->totalMinimumHeightForWidth(width())));
}

frmConvert::~frmConvert() = default;

void frmConvert::InitTool() {
  PaintedOnce = false;
  SentUnchanged = false;
  WorkOnCopy = ConvertMod::gfnReadWorkOnCopy();
  (WorkOnCopy ? optWorkOnCopy : optWorkOnOriginal)->setChecked(true);
  // Both grids start with one empty cell; the combos are filled once a desired type is chosen
  // (the convert section's first tick chooses the file's own type).
  TDBGrid::gsbSetOneRow(HorGridStore, {TDBGrid::Cell()});
  TDBGrid::gsbSetOneRow(VertGridStore, {TDBGrid::Cell()});
  msbSetSettings(true, true);
}

bool frmConvert::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // Each text box selects its whole text when it gets the focus.
    if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, [box] { ReportSupport::gsbSelectAll(box); });
  } else if (event->type() == QEvent::FocusOut) {
    // A grid losing the focus writes a pending edit through its write request.
    if (auto* grid = qobject_cast<platform::GridView*>(watched)) grid->CommitEdit();
  }
  return frmReportTool::eventFilter(watched, event);
}

void frmConvert::LoadReport() {
  // The record as the host sent it (the fetch's or this DATACHANGED's), kept for Cancel's restore.
  const PhotometricRecord& working = WorkingRecords(1);
  for (int i = 1; i <= VeldraMain::ScratchRecords.Count(); ++i)
    if (VeldraMain::ScratchRecords(i).Filename == working.Filename) ReceivedRecord = VeldraMain::ScratchRecords(i);
  msbBasicSettings();
  msbStoreOrigFile();
  if (!PaintedOnce) QTimer::singleShot(0, this, [this] { Form_Paint(); });
}

void frmConvert::Form_Paint() {
  if (PaintedOnce) return;
  PaintedOnce = true;
  if (UnsavedFlag)
    warn("Warning: This file has not been saved. Converting an unsaved file is not recommended. It is strongly "
         "recommended that you save the file before converting.");
  if (WorkingRecords.Count() >= 1 && ConvertData::mfnConvertKeyword(WorkingRecords(1)))
    warn("Warning: This file has already been converted. Converting an already converted file is not "
         "recommended. The data can loose integrity with successive conversions since it is working with "
         "converted data instead of the original data.");
  // Tests drive the shown window through the action script (none is in use otherwise).
  platform::RunScriptedActions(this, QStringLiteral("frmConvert"));
}

bool frmConvert::ExtraWord(const std::string& word) {
  if (word == "UNSAVED") {
    UnsavedFlag = true;
    return true;
  }
  if (word == "LOADEDCOUNT") {
    const auto cmd = ToolFrame::gfnReadCommand(ReportFrame::gCurrentCommand, ToolFrame::UnevenCommand::Raise);
    if (cmd.FieldCount < 2) return true;
    ReportFrame::gHostLoadedCount = rt::CInt(rt::Val(cmd.Fields(1, 2)));
    ++LoadedCountAnswers;
    return true;
  }
  return false;
}

void frmConvert::msbCmd() {
  const auto cmd = ToolFrame::gfnReadCommand(ReportFrame::gCurrentCommand, ToolFrame::UnevenCommand::NoCommand);
  // No command, or lines of unequal fields, which the frame drops as well: nothing is held that
  // would raise once the press is over.
  if (cmd.LineCount < 1) return;
  if (pressing_ > 0 && cmd.Word != "LOADEDCOUNT") {
    held_.push_back(ReportFrame::gCurrentCommand);
    return;
  }
  frmReportTool::msbCmd();
}

void frmConvert::runHeldCommands() {
  while (pressing_ == 0 && !held_.empty() && !Unloaded()) {
    ReportFrame::gCurrentCommand = held_.front();
    held_.erase(held_.begin());
    frmReportTool::msbCmd();
  }
}

std::string frmConvert::ClosingCommand() const {
  if (closingPosted_) return {};
  return std::string("CloseRemove,") + ConvertMod::ToolName + "," + ReportFrame::gInstanceKey;
}

void frmConvert::msbBasicSettings() {
  const PhotometricRecord& r = WorkingRecords(1);
  std::string name = r.Filename, folder, extension;
  ReportSupport::gsbSplitPath(name, folder, extension);
  setWindowTitle(QString::fromLatin1(ConvertMod::ProductName) + QStringLiteral(": ") +
                 platform::PathToQString(name + extension));
  labCurType->setText(r.PhotometricType == Photometric::TypeC ? QStringLiteral("Note: Current Format Is Type C")
                                             : QStringLiteral("Note: Current Format Is Type B"));
}

void frmConvert::msbStoreOrigFile() { OriginalRecord = WorkingRecords(1); }

void frmConvert::msbRestoreOrigFile() {
  WorkingRecords.ReDim(1);
  WorkingRecords(1) = OriginalRecord;
}

void frmConvert::msbSetSettings(bool convertSection, bool positionSection) {
  const auto paint = [](QWidget* w, bool on) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(on ? QPalette::Base : QPalette::Button));
    w->setPalette(p);
  };
  if (convertSection) {
    const bool on = chkConvert->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{optTypeC, optTypeB, cbxHorAngles, cbxVertAngles,
                                                       chkAddConvertKeyword, txtConvert})
      w->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{cbxHorAngles, cbxVertAngles, txtConvert}) paint(w, on);
    // The file's own type is chosen; a changed choice rebuilds the combos and grids.
    if (on && WorkingRecords.Count() >= 1) (WorkingRecords(1).PhotometricType == Photometric::TypeC ? optTypeC : optTypeB)->setChecked(true);
  }
  if (positionSection) {
    const bool on = chkApply->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{txtOrientAdder, txtTiltAdder, txtRollAdder, txtSpinAdder,
                                                       chkAddApplyKeyword, txtApply}) {
      w->setEnabled(on);
      if (w != chkAddApplyKeyword) paint(w, on);
    }
  }
}

void frmConvert::msbUpdateConvertKeyword() {
  if (txtConvert->isEnabled()) {
    chkAddConvertKeyword->setChecked(true);
    const int fileType = WorkingRecords.Count() >= 1 ? WorkingRecords(1).PhotometricType : Photometric::TypeC;
    txtConvert->setText(q(ConvertData::gfnConvertKeywordText(optTypeC->isChecked(), fileType)));
  } else {
    chkAddConvertKeyword->setChecked(false);
    txtConvert->clear();
  }
}

void frmConvert::msbUpdateApplyKeyword() {
  if (txtApply->isEnabled()) {
    chkAddApplyKeyword->setChecked(true);
    txtApply->setText(q(ConvertData::gfnApplyKeywordText()));
  } else {
    chkAddApplyKeyword->setChecked(false);
    txtApply->clear();
  }
}

void frmConvert::chkConvert_Click() {
  changed();
  msbSetSettings(true, false);
  msbUpdateConvertKeyword();
}

void frmConvert::chkApply_Click() {
  changed();
  msbSetSettings(false, true);
  msbUpdateApplyKeyword();
}

void frmConvert::optType_Click() {
  TDBGrid::gsbSetOneRow(HorGridStore, {TDBGrid::Cell()});
  TDBGrid::gsbSetOneRow(VertGridStore, {TDBGrid::Cell()});
  horModel->SetSize(0, 0);
  vertModel->SetSize(0, 0);
  changed();
  msbLoadAngles();
  msbUpdateConvertKeyword();
}

void frmConvert::msbLoadAngles() {
  const bool typeC = optTypeC->isChecked();
  const ConvertAngles::PresetList& hor = typeC ? ConvertAngles::HorPresetsTypeC() : ConvertAngles::HorPresetsTypeB();
  const ConvertAngles::PresetList& vert = typeC ? ConvertAngles::VertPresetsTypeC() : ConvertAngles::VertPresetsTypeB();
  cbxHorAngles->clear();
  cbxVertAngles->clear();
  fillCombo(cbxHorAngles, hor);
  fillCombo(cbxVertAngles, vert);
  // Setting the default entry raises each combo's change, which builds its grid.
  cbxHorAngles->setCurrentIndex(hor.Default);
  cbxVertAngles->setCurrentIndex(vert.Default);
}

void frmConvert::cbxAngles_Change(bool horizontal) {
  changed();
  QComboBox* combo = horizontal ? cbxHorAngles : cbxVertAngles;
  const std::optional<std::string> text = ConvertAngles::gfnComboChangeText(s(combo->currentText()), horizontal);
  if (!text) return;
  if (*text != s(combo->currentText())) {
    // The refused count becomes "1", whose own change builds the grid.
    combo->setEditText(q(*text));
    return;
  }
  rebuildGrid(horizontal);
}

void frmConvert::cbxAngles_Click(bool horizontal) {
  changed();
  rebuildGrid(horizontal);
}

void frmConvert::rebuildGrid(bool horizontal) {
  if (horizontal) msbUpdateHorGrid();
  else msbUpdateVertGrid();
}

void frmConvert::msbUpdateHorGrid() {
  Hourglass wait;
  ConvertAngles::msbUpdateGrid(HorGridStore, s(cbxHorAngles->currentText()));
  TDBGrid::gsbShowColumns(*TDBGrid1, *horModel, HorGridStore);
}

void frmConvert::msbUpdateVertGrid() {
  Hourglass wait;
  ConvertAngles::msbUpdateGrid(VertGridStore, s(cbxVertAngles->currentText()));
  TDBGrid::gsbShowColumns(*TDBGrid2, *vertModel, VertGridStore);
}

ConvertData::Choices frmConvert::gfnChoices() const {
  ConvertData::Choices c;
  c.Convert = chkConvert->isChecked();
  c.DesiredTypeC = optTypeC->isChecked();
  c.HorGridStore = HorGridStore;
  c.VertGridStore = VertGridStore;
  c.AddConvertKeyword = chkAddConvertKeyword->isChecked();
  c.ConvertKeyword = s(txtConvert->text());
  c.Apply = chkApply->isChecked();
  c.OrientAdder = s(txtOrientAdder->text());
  c.TiltAdder = s(txtTiltAdder->text());
  c.RollAdder = s(txtRollAdder->text());
  c.SpinAdder = s(txtSpinAdder->text());
  c.AddApplyKeyword = chkAddApplyKeyword->isChecked();
  c.ApplyKeyword = s(txtApply->text());
  return c;
}

// ---- Sending ----------------------------------------------------------------------------------------

void frmConvert::post(const std::string& word) {
  try {
    ToolFrame::gsbPostWhenFree(ToolFrame::gfnMailboxKey(ReportFrame::gHostKey, ""),
                               word + ConvertMod::ToolName + "," + ReportFrame::gInstanceKey);
  } catch (const rt::RuntimeError&) {
    // The host's mailbox stayed full; the press goes on as if the host had not answered.
  }
}

bool frmConvert::convertForSending() {
  const bool countMatters = WorkOnCopy && !CopySent;
  const int answersBefore = LoadedCountAnswers;
  post("RefreshLoadedCount,");
  if (countMatters) {
    // The count the 25-file test uses is this press's answer when it comes within a second, so
    // that a stale count never lets a copy pass that the host then refuses.
    const double end = rt::MonotonicSeconds() + 1.0;
    while (LoadedCountAnswers == answersBefore && rt::MonotonicSeconds() < end && !Unloaded())
      ToolFrame::gsbWaitSeconds(0.01f);
  }
  if (Unloaded()) return false;
  if (countMatters && ReportFrame::gHostLoadedCount >= ConvertMod::MaxLoadedFiles) {
    warn("Can not convert and create a copy of this file - You currently have the maximum allowable number of "
         "luminaires loaded (" + rt::Str(ConvertMod::MaxLoadedFiles) +
         "). Either close a luminaire from the loaded list in Veldra (do not close the file you are working on!) or "
         "select 'Work On Original' and try again.");
    return false;
  }
  if (WorkingRecords.Count() < 1) WorkingRecords.ReDim(1);
  std::vector<std::string> warnings;
  {
    Hourglass wait;
    if (!ConvertData::mfnConvertData(gfnChoices(), OriginalRecord, WorkingRecords(1), &warnings)) return false;
  }
  // Flux the target sets cannot hold is put to the user before anything is sent: No goes back to
  // the window to change the sets.
  for (const std::string& w : warnings)
    if (rt::MsgBox(w + "\r\n\r\nDo you want to continue? (Choose No to go back and change the angle sets.)",
                   rt::vbYesNo + kWarning, "Convert") != rt::vbYes)
      return false;
  return true;
}

int frmConvert::sendRecord(const PhotometricRecord& record, const std::string& word) {
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::ScratchRecords(1) = record;
  std::string error;
  try {
    Hourglass wait;
    return ToolFrame::gfnSendRecordsAndWait(1, VeldraMain::ScratchRecords.Count(), 1, ReportFrame::gHostKey, "",
                                            word + ConvertMod::ToolName + "," + ReportFrame::gInstanceKey, error);
  } catch (const rt::RuntimeError&) {
    return 0;
  }
}

int frmConvert::sendWorkingRecord(const std::string& word) {
  PhotometricRecord record = WorkingRecords(1);
  // The working record keeps the original's path; a copy goes beside it.
  if (WorkOnCopy) record.Filename = ConvertMod::gfnCopyPath(record.Filename);
  return sendRecord(record, word);
}

void frmConvert::cmdOk_Click() {
  ++pressing_;
  if (SentUnchanged) {
    // Refresh has sent this conversion and nothing has changed since.
    closingPosted_ = true;
    post("ReturnClose,");
  } else if (convertForSending()) {
    const std::string word = WorkOnCopy && !CopySent ? "SendNewDataClose*," : "SendUpdatedDataClose*,";
    closingPosted_ = true;
    if (sendWorkingRecord(word) <= 0) {
      warn("Unable to send converted file to VeldraZV. Contact MRW for assistance.");
      post("ReturnClose,");
    }
  }
  --pressing_;
  // The host's "Close" usually arrived during the send's wait.
  runHeldCommands();
}

void frmConvert::cmdRefresh_Click() {
  ++pressing_;
  if (convertForSending()) {
    const bool copy = WorkOnCopy;
    const bool newCopy = copy && !CopySent;
    if (sendWorkingRecord(newCopy ? "SendNewData*," : "SendUpdatedData*,") <= 0) {
      warn("Unable to send converted file to VeldraZV. Contact MRW for assistance.");
    } else {
      if (newCopy) {
        CopySent = true;
        warn("Copy of original photometric file has been created, converted and sent to VeldraZV.");
      } else if (copy) {
        warn("Copy of original photometric file has been converted and sent to VeldraZV.");
      } else {
        OriginalChanged = true;
        warn("Original photometric file has been converted and sent to VeldraZV.");
      }
      SentUnchanged = true;
    }
  }
  --pressing_;
  runHeldCommands();
}

frmConvert::CancelAnswer frmConvert::cancelQuestion() {
  if (!OriginalChanged) return CancelAnswer::NoQuestion;
  if (rt::MsgBox("Canceling will undo all changes made to the original file (copies of the original file are not "
                 "affected). Do you still want to cancel?",
                 rt::vbYesNo + kWarning, "Convert") != rt::vbYes)
    return CancelAnswer::No;
  msbRestoreOrigFile();
  // The record goes back exactly as the host sent it: the working copy's candela are multiplied
  // already, and sending them with the file's multiplier would multiply them twice. A file the host
  // held unsaved stays unsaved, so that the host still asks at exit.
  ++pressing_;
  const int written = sendRecord(ReceivedRecord, UnsavedFlag ? "SendUpdatedDataClose*," : "SendUpdatedDataClose,");
  --pressing_;
  if (written > 0) {
    closingPosted_ = true;
    return CancelAnswer::Restored;
  }
  warn("Unable to restore original photometric file. Contact MRW for assistance.");
  return CancelAnswer::RestoreFailed;
}

void frmConvert::cmdCancel_Click() {
  const CancelAnswer answer = cancelQuestion();
  if (answer == CancelAnswer::No) return;
  if (answer == CancelAnswer::Restored) {
    // The host's "Close" answer ends the tool.
    runHeldCommands();
    return;
  }
  closingPosted_ = false;
  close();
}

void frmConvert::CloseFromControlBox() {
  controlBoxClose_ = true;
  close();
}

void frmConvert::closeEvent(QCloseEvent* event) {
  if (!Unloaded() && (event->spontaneous() || controlBoxClose_)) {
    controlBoxClose_ = false;
    // The control box runs Cancel's action; the window closes whatever it decides, and without a
    // restore sent it tells the host (CloseRemove), which would otherwise keep a dead instance.
    if (cancelQuestion() != CancelAnswer::Restored) closingPosted_ = false;
  }
  frmReportTool::closeEvent(event);
}

void frmConvert::cmdConvertSettings_Click() {
  frmConvertSettings dlg(WorkOnCopy, this);
  dlg.setWindowModality(Qt::ApplicationModal);
  platform::CentreOnScreen(&dlg);
  dlg.exec();
  (WorkOnCopy ? optWorkOnCopy : optWorkOnOriginal)->setChecked(true);
}

// ---- Settings dialog ------------------------------------------------------------------------------

frmConvertSettings::frmConvertSettings(bool& workOnCopy, QWidget* parent) : QDialog(parent), workOnCopy_(workOnCopy) {
  setObjectName(QStringLiteral("frmConvertSettings"));
  setWindowTitle(QStringLiteral("Settings"));
  auto* top = new QVBoxLayout(this);
  auto* fraDefaults = new QGroupBox(QStringLiteral("Defaults"), this);
  auto* l = new QVBoxLayout(fraDefaults);
  l->addWidget(new QLabel(QStringLiteral("Work On:"), fraDefaults));
  optWorkOnOriginal = new QRadioButton(QStringLiteral("Original File"), fraDefaults);
  optWorkOnOriginal->setObjectName(QStringLiteral("optWorkOnOriginal"));
  optWorkOnCopy = new QRadioButton(QStringLiteral("Copy Of Original File"), fraDefaults);
  optWorkOnCopy->setObjectName(QStringLiteral("optWorkOnCopy"));
  l->addWidget(optWorkOnOriginal);
  l->addWidget(optWorkOnCopy);
  top->addWidget(fraDefaults);
  auto* buttons = new QHBoxLayout;
  cmdOk = new QPushButton(QStringLiteral("Ok"), this);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdHelp = new QPushButton(QStringLiteral("Help"), this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  for (QPushButton* b : {cmdOk, cmdCancel, cmdHelp}) buttons->addWidget(b);
  top->addLayout(buttons);
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  setFixedSize(sizeHint());
  platform::CentreOnScreen(this);
  Form_Load();
}

void frmConvertSettings::Form_Load() { (workOnCopy_ ? optWorkOnCopy : optWorkOnOriginal)->setChecked(true); }

void frmConvertSettings::cmdOk_Click() {
  workOnCopy_ = optWorkOnCopy->isChecked();
  ConvertMod::gsbSaveWorkOnCopy(workOnCopy_);
  accept();
}

void frmConvertSettings::cmdHelp_Click() { ToolFrame::gsbShowHelp(ConvertMod::SettingsHelpTopic); }
