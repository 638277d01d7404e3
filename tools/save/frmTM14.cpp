/*
 * Builds a modal form for the TM-14 header and turns its answers into two results: keyword lines
 * written into the current scratch record, and a header text kept in rtnStr_. The constructor lays
 * out one shared dialog that is emptied and reused for later records. On OK the required fields
 * are checked first, then each answer is stored and the header text is assembled in the same pass.
 * The keyword writes go to VeldraMain::ScratchRecords(gCurrentRecord), so gCurrentRecord must
 * point at the record being saved until the dialog has been answered.
 */
#include "tools/save/frmTM14.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "platform/FormSize.h"
#include "platform/QtText.h"
#include "platform/Units.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/Text.h"
#include "tools/save/WriterShim.h"

std::function<void(frmTM14&)> frmTM14::ShowHook;

namespace {
// The order must match kShapeCodes, because OK uses the index of the chosen entry to look up its
// code there.
const char* const kShapes[] = {"1 - Rectangular Box", "2 - Sphere", "3 - Vertical Cylinder, or flat disk",
                               "4 - Horizontal Cylinder", "99 - Any Other Shape", "100 - Not Applicable"};
// The codes are not consecutive, so index and code differ: index 3 gives 4, but index 4 gives 99
// and index 5 gives 100.
const int kShapeCodes[] = {1, 2, 3, 4, 99, 100};

// The design attitude: a luminaire on an arm that rises from its pole by an angle from the level.
QPixmap attitudePicture() {
  QPixmap picture(64, 48);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(QPointF(10, 46), QPointF(10, 14));  // the pole
  const QPointF end(50, 6);                       // the arm, about 11 degrees up
  p.drawLine(QPointF(10, 14), end);
  p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  p.drawLine(QPointF(10, 14), QPointF(58, 14));  // the level
  // The rectangle is centred on the pole top, (-10 + 20, -6 + 20) = (10, 14), so the arc has
  // radius 20 around the joint. Qt counts arc angles in sixteenths of a degree, anticlockwise from
  // three o'clock, hence 11 * 16. The arm rises 8 over a run of 40, which is about 11.3 degrees.
  p.setPen(QPen(Qt::black, 1));
  p.drawArc(QRectF(-10, -6, 40, 40), 0, 11 * 16);  // the angle between them
  p.save();
  p.translate(end);
  // Positive angles turn clockwise in Qt's downward y axis, so tilting up with the arm needs a
  // negative one.
  p.rotate(-11);
  p.setBrush(Qt::darkGray);
  p.drawRect(QRectF(-4, 0, 12, 5));  // the luminaire, tilted with its arm
  p.restore();
  return picture;
}
}  // namespace

frmTM14::frmTM14(QWidget* parent) : HeaderDialog(parent) {
  auto* outer = new QGridLayout(this);
  auto* heading = new QLabel("TM-14 Format Requires Including These Labels:", this);
  QFont f("MS Sans Serif", 12);
  f.setBold(true);
  heading->setFont(f);
  outer->addWidget(heading, 0, 0);

  // Adds a caption and an edit box as one grid row. The widgets are made without a parent; the
  // group box that owns the grid takes them over when they are added. A limit of 0 leaves the edit
  // box at Qt's default length.
  auto field = [&](QGridLayout* grid, int row, const char* label, int limit) {
    auto* edit = new QLineEdit;
    if (limit > 0) edit->setMaxLength(limit);
    edit->setAccessibleName(label);  // the name a refusal on OK gives the field
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
  };
  auto* lines = new QGroupBox("CIBSE Descriptive Lines (with IESNA equivalents, max. 60 characters)", this);
  auto* lg = new QGridLayout(lines);
  txtTEST = field(lg, 0, "Line 2: [TEST]", 78);
  txtLUMCAT = field(lg, 1, "Line 3: [LUMCAT]", 78);
  txtLUMINAIRE = field(lg, 2, "Line 4: [LUMINAIRE]", 78);
  txtLAMP = field(lg, 3, "Line 5: [LAMP]", 78);
  txtMORE = field(lg, 4, "Line 6: [MORE]", 78);
  txtOTHER1 = field(lg, 5, "Line 7: [OTHER]", 78);
  txtOTHER2 = field(lg, 6, "Line 8: [OTHER]", 78);
  outer->addWidget(lines, 1, 0);

  auto* test = new QGroupBox("Luminaire Test Info", this);
  auto* tg = new QGridLayout(test);
  txtVA = field(tg, 0, "Input Volt-Amps", 0);
  txtDA = field(tg, 1, "Design Attitude", 0);
  imgAttitude = new QLabel;
  imgAttitude->setPixmap(attitudePicture());
  tg->addWidget(imgAttitude, 0, 2, 2, 1);
  auto* note = new QLabel("Design Attitude is for roadway luminaires on an inclined arm. See help for details.");
  note->setWordWrap(true);
  tg->addWidget(note, 2, 0, 1, 3);
  outer->addWidget(test, 2, 0);

  auto* glare = new QGroupBox("Glare Shape", this);
  auto* gg = new QGridLayout(glare);
  Combo1 = new QComboBox;
  for (const char* s : kShapes) Combo1->addItem(s);
  gg->addWidget(Combo1, 0, 0, 1, 2);
  txtBase = field(gg, 1, "Luminous Area Of Base (Sq.M.)", 0);
  txtSide = field(gg, 2, "Luminous Area Of Side (Sq.M.)", 0);
  txtEnd = field(gg, 3, "Luminous Area Of End (Sq.M.)", 0);
  outer->addWidget(glare, 3, 0);

  outer->addWidget(new QLabel("The file:", this), 4, 0);
  Text1 = new QPlainTextEdit(this);
  Text1->setReadOnly(true);
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text1->setBackgroundRole(QPalette::Button);
  outer->addWidget(Text1, 5, 0);

  auto* buttons = new QVBoxLayout;
  cmdOK = new QPushButton("OK", this);
  cmdCancel = new QPushButton("Cancel", this);
  cmdHelp = new QPushButton("Help", this);
  for (auto* b : {cmdOK, cmdCancel, cmdHelp}) buttons->addWidget(b);
  buttons->addStretch();
  outer->addLayout(buttons, 0, 1, 3, 1);
  connect(cmdOK, &QPushButton::clicked, this, &frmTM14::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmTM14::cmdCancel_Click);
  connect(cmdHelp, &QPushButton::clicked, this, &frmTM14::cmdHelp_Click);
  // Must come after all the widgets exist, since it dereferences every field, the combo box and
  // the file box.
  ClearFields();
  // Fixed, at the design size grown to what the rows need with this desktop's fonts.
  platform::StartAtDesignSize(*this, 9255, 7005, true);
}

frmTM14& frmTM14::Instance() {
  // Held by pointer and never deleted, so no widget destructor runs during static destruction,
  // after the QApplication is gone.
  static frmTM14* dialog = new frmTM14;
  return *dialog;
}

void frmTM14::ClearFields() {
  for (QLineEdit* e : {txtTEST, txtLUMCAT, txtLUMINAIRE, txtLAMP, txtMORE, txtOTHER1, txtOTHER2, txtVA,
                       txtDA, txtBase, txtSide, txtEnd})
    e->clear();
  // No selection is index -1, which OK stores as code 100.
  Combo1->setCurrentIndex(-1);
  Text1->clear();
}

void frmTM14::ShowModal() {
  // An empty function is passed on when no hook is set, so the base class can tell the two cases
  // apart.
  ShowModalOrHook(ShowHook ? [this] { ShowHook(*this); } : std::function<void()>());
}

// Replaces the first line that carries the keyword or adds one if there is none. Line numbers
// start at 1, which leaves 0 free to mean not found.
void frmTM14::msbSetKeyword(const std::string& keyword, const std::string& text) {
  const int at = SaveIES::gfnFindKeyword(keyword);
  if (at == 0)
    SaveIES::gsbAddKeywordLine(keyword + " " + text);
  else
    VeldraMain::ScratchRecords(gCurrentRecord).Keywords(at) = keyword + " " + text;
}

void frmTM14::msbSetKeywordAfter(const std::string& anchor, const std::string& keyword, const std::string& text) {
  const int from = SaveIES::gfnFindKeyword(anchor);
  const int at = SaveIES::gfnFindKeywordFrom(keyword, from == 0 ? 1 : from);
  if (at == 0)
    SaveIES::gsbAddKeywordLine(keyword + " " + text);
  else
    VeldraMain::ScratchRecords(gCurrentRecord).Keywords(at) = keyword + " " + text;
}

void frmTM14::cmdOK_Click() {
  auto text = [](QLineEdit* e) { return platform::FromQString(e->text()); };
  // Every required field is looked at before anything is stored, and the refusal names each one
  // still to fill in (the volt-amps must be a number) and puts the cursor in the first.
  const std::string va = rt::Trim(text(txtVA));
  std::string unfilled;
  QLineEdit* firstUnfilled = nullptr;
  // txtMORE, txtOTHER1, txtOTHER2 and the glare shape are missing from this list because they may
  // stay empty. The order also decides which field gets the cursor.
  for (QLineEdit* box : {txtTEST, txtLUMCAT, txtLUMINAIRE, txtLAMP, txtVA, txtDA, txtBase, txtSide, txtEnd}) {
    const bool filled = box == txtVA ? !va.empty() && rt::IsNumeric(va) : !text(box).empty();
    if (filled) continue;
    // The hint appears only when something was typed: "abc" in the volt-amps gives "Input
    // Volt-Amps (a number)", an empty box just the name.
    unfilled += (unfilled.empty() ? "" : ", ") + platform::FromQString(box->accessibleName()) +
                (box == txtVA && !va.empty() ? " (a number)" : "");
    if (!firstUnfilled) firstUnfilled = box;
  }
  if (firstUnfilled) {
    rt::MsgBox("Some of the required fields have not been filled out.\r\n\r\nPlease fill in: " + unfilled + ".",
               rt::vbOKOnly);
    firstUnfilled->setFocus();
    return;
  }
  std::string header = "CIBSE/1\r\n";
  const struct { QLineEdit* box; const char* keyword; } required[] = {
      {txtTEST, "[TEST]"}, {txtLUMCAT, "[LUMCAT]"}, {txtLUMINAIRE, "[LUMINAIRE]"}, {txtLAMP, "[LAMP]"}};
  bool first = true;
  for (const auto& f : required) {
    if (!first) header += "\r\n";
    first = false;
    header += text(f.box);
    msbSetKeyword(f.keyword, text(f.box));
  }
  header += "\r\n";
  if (!text(txtMORE).empty()) {
    header += text(txtMORE);
    msbSetKeywordAfter("[LAMP]", "[MORE]", text(txtMORE));
  }
  header += "\r\n";
  if (!text(txtOTHER1).empty()) {
    header += text(txtOTHER1);
    msbSetKeyword("[OTHER]", text(txtOTHER1));
  }
  header += "\r\n";
  if (!text(txtOTHER2).empty()) {
    header += text(txtOTHER2);
    const int first1 = SaveIES::gfnFindKeyword("[OTHER]");
    const int second = first1 == 0 ? 0 : SaveIES::gfnFindKeywordFrom("[OTHER]", first1 + 1);
    if (second == 0)
      SaveIES::gsbAddKeywordLine("[OTHER] " + text(txtOTHER2));
    else
      VeldraMain::ScratchRecords(gCurrentRecord).Keywords(second) = "[OTHER] " + text(txtOTHER2);
  }
  header += "\r\n";
  // The volt-amps are their own figure: they go to their keyword line, the input watts stay.
  msbSetKeyword("[_TM14_VA]", va);
  msbSetKeyword("[_TM14_DESIGNANGLE]", text(txtDA));
  const int shape = Combo1->currentIndex();
  msbSetKeyword("[_TM14_GSC]", std::to_string(shape < 0 ? 100 : kShapeCodes[shape]));
  const struct { QLineEdit* box; const char* keyword; } areas[] = {
      {txtBase, "[_TM14_LUMBASE]"}, {txtSide, "[_TM14_LUMSIDE]"}, {txtEnd, "[_TM14_LUMEND]"}};
  for (const auto& a : areas) msbSetKeyword(a.keyword, text(a.box));
  // Set only once the checks have passed, so a refused OK leaves the text of the previous answer
  // in place.
  rtnStr_ = header;
  Answered();
}

void frmTM14::cmdHelp_Click() { ToolFrame::gsbShowHelp(HelpTopics::Tm14Header); }
