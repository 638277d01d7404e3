#include "tools/save/frmEULUMDAT.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrameTools.h"
#include "platform/FormSize.h"
#include "platform/QtText.h"
#include "platform/Units.h"
#include "runtime/Convert.h"
#include "tools/save/WriterShim.h"

std::function<void(frmEULUMDAT&)> frmEULUMDAT::ShowHook;

namespace {
struct BoxSpec {
  const char* label;
  QLineEdit* frmEULUMDAT::*box;
  const char* keyword;
  const char* initial;
};
const BoxSpec kDescriptive[] = {
    {"Line 1 [MANUFAC]", &frmEULUMDAT::txtManufac, "[MANUFAC]", "Manufacturer Name"},
    {"Line 8: [TEST]", &frmEULUMDAT::txtTest, "[TEST]", "Test Report # And Laboratory"},
    {"Line 9: [LUMINAIRE]", &frmEULUMDAT::txtLuminaire, "[LUMINAIRE]", "Luminaire Description"},
    {"Line 10: [LUMCAT]", &frmEULUMDAT::txtLumcat, "[LUMCAT]", "Luminaire Catalog Number"},
    {"Line 26b: [LAMP]", &frmEULUMDAT::txtLamp, "[LAMP]", "Lamp Description"},
    {"Line 12: [ISSUEDATE]", &frmEULUMDAT::txtIssue, "[ISSUEDATE]", ""},
};
const BoxSpec kArea[] = {
    {"Luminous Base: Length", &frmEULUMDAT::txtLength, "[_EULUM_AREALENGTH]", "0"},
    {"Width", &frmEULUMDAT::txtWidth, "[_EULUM_AREAWIDTH]", "0"},
    {"Height: C0-Plane", &frmEULUMDAT::txtC0, "[_EULUM_C0_LUM]", "0"},
    {"C90-Plane", &frmEULUMDAT::txtC90, "[_EULUM_C90_LUM]", "0"},
    {"C180-Plane", &frmEULUMDAT::txtC180, "[_EULUM_C180_LUM]", "0"},
    {"C270-Plane", &frmEULUMDAT::txtC270, "[_EULUM_C270_LUM]", "0"},
};
const BoxSpec kLampInfo[] = {
    {"Color Appearance /  Color Temperature Of Lamps [Kelvin]  ", &frmEULUMDAT::txtTemp,
     "[_EULUM_LAMP_1_COLOR]", ""},
    {"Color Rendering Group / Color Rendering Index", &frmEULUMDAT::txtCri, "[_EULUM_LAMP_1_CRG]", "1 B"},
};
}  // namespace

frmEULUMDAT::frmEULUMDAT(QWidget* parent) : HeaderDialog(parent) {
  setWindowTitle("Additional Information Required...");
  auto* outer = new QGridLayout(this);
  auto* left = new QVBoxLayout;
  auto* heading = new QLabel("EULUMDAT Format Requires These Labels To Be Included:", this);
  QFont bold("MS Sans Serif", 12);
  bold.setBold(true);
  heading->setFont(bold);
  left->addWidget(heading);
  auto frame = [&](const char* title, const auto& specs, int limit) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    int row = 0;
    for (const BoxSpec& s : specs) {
      auto* edit = new QLineEdit(box);
      if (limit > 0) edit->setMaxLength(limit);
      this->*(s.box) = edit;
      grid->addWidget(new QLabel(s.label, box), row, 0);
      grid->addWidget(edit, row++, 1);
    }
    left->addWidget(box);
  };
  frame("Descriptive Information ", kDescriptive, 78);
  frame("Luminous Area Information  (millimeters)", kArea, 0);
  frame("Lamp Information", kLampInfo, 0);
  left->addWidget(new QLabel("The File:", this));
  txtFoo = new QPlainTextEdit(this);
  txtFoo->setReadOnly(true);
  txtFoo->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtFoo->setBackgroundRole(QPalette::Button);
  left->addWidget(txtFoo);
  outer->addLayout(left, 0, 0, 2, 1);
  auto* buttons = new QVBoxLayout;
  cmdOK = new QPushButton("OK", this);
  cmdCancel = new QPushButton("Cancel", this);
  cmdHelp = new QPushButton("Help", this);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdHelp);
  buttons->addStretch();
  outer->addLayout(buttons, 0, 1);
  connect(cmdOK, &QPushButton::clicked, this, &frmEULUMDAT::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmEULUMDAT::cmdCancel_Click);
  connect(cmdHelp, &QPushButton::clicked, this, &frmEULUMDAT::cmdHelp_Click);
  for (const BoxSpec& s : kDescriptive) (this->*(s.box))->setText(s.initial);
  for (const BoxSpec& s : kArea) (this->*(s.box))->setText(s.initial);
  for (const BoxSpec& s : kLampInfo) (this->*(s.box))->setText(s.initial);
  // Fixed, at the design size grown to what the rows need with this desktop's fonts.
  platform::StartAtDesignSize(*this, 9585, 6915, true);
}

frmEULUMDAT& frmEULUMDAT::Instance() {
  static frmEULUMDAT* dialog = new frmEULUMDAT;
  return *dialog;
}

void frmEULUMDAT::PrepareForRecord() {
  for (const BoxSpec& s : kDescriptive) (this->*(s.box))->setText(s.initial);
  for (const BoxSpec& s : kArea) (this->*(s.box))->setText(s.initial);
  for (const BoxSpec& s : kLampInfo) (this->*(s.box))->setText(s.initial);
  txtFoo->clear();
  CatFile();
  setWindowTitle(platform::PathToQString(VeldraMain::ScratchRecords(gCurrentRecord).Filename));
}

void frmEULUMDAT::CatFile() {
  const auto& k = VeldraMain::ScratchRecords(gCurrentRecord).Keywords;
  QString text = txtFoo->toPlainText();
  for (int i = 1; i <= k.Count(); ++i) text += platform::HeaderToQString(k(i)) + "\r\n";
  txtFoo->setPlainText(text);
}

void frmEULUMDAT::ShowModal() {
  ShowModalOrHook(ShowHook ? [this] { ShowHook(*this); } : std::function<void()>());
}

void frmEULUMDAT::cmdOK_Click() {
  auto& r = VeldraMain::ScratchRecords(gCurrentRecord);
  auto store = [&](const BoxSpec& s) {
    const std::string text = BoxText(this->*(s.box));
    const std::string line = std::string(s.keyword) + " " + text;
    const int at = SaveIES::gfnFindKeyword(s.keyword);
    if (at == 0) {
      SaveIES::gsbAddKeywordLine(line);
      return;
    }
    r.Keywords(at) = line;
    // The luminous length, width and C0 height are the record's dimensions (millimetres).
    const std::string kw = s.keyword;
    float* field = kw == "[_EULUM_AREALENGTH]" ? &r.Length
                   : kw == "[_EULUM_AREAWIDTH]" ? &r.Width
                   : kw == "[_EULUM_C0_LUM]"    ? &r.Height
                                                : nullptr;
    if (field) *field = static_cast<float>(rt::Val(text));
  };
  for (const BoxSpec& s : kDescriptive) store(s);
  for (const BoxSpec& s : kArea) store(s);
  for (const BoxSpec& s : kLampInfo) store(s);
  Answered();
}

void frmEULUMDAT::cmdHelp_Click() { ToolFrame::gsbShowHelp(HelpTopics::EulumdatHeader); }
