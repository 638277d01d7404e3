#include "tools/save/frmIESLabels.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/FormSize.h"
#include "platform/QtText.h"
#include "tools/save/WriterShim.h"

std::function<void(frmIESLabels&)> frmIESLabels::ShowHook;

namespace {
constexpr const char* kRequired[] = {"[TEST]", "[TESTLAB]", "[MANUFAC]", "[ISSUEDATE]"};
}  // namespace

frmIESLabels::frmIESLabels(QWidget* parent) : HeaderDialog(parent) {
  auto* outer = new QGridLayout(this);
  auto* heading = new QLabel("IES LM-63-2002 Format Requires These Labels To Be Included:", this);
  QFont bold("MS Sans Serif", 12);
  bold.setBold(true);
  heading->setFont(bold);
  outer->addWidget(heading, 0, 0);
  auto* grid = new QGridLayout;
  const char* labels[] = {"[TEST] Test report", "[TESTLAB] Photometric laboratory", "[MANUFAC] Manufacturer",
                          "[ISSUEDATE] Issue date"};
  QLineEdit** boxes[] = {&txtTest, &txtTestLab, &txtManufac, &txtIssueDate};
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(labels[i], this);
    *boxes[i] = new QLineEdit(this);
    (*boxes[i])->setAccessibleName(labels[i]);
    grid->addWidget(label, i, 0);
    grid->addWidget(*boxes[i], i, 1);
    rows_.push_back({kRequired[i], label, *boxes[i]});
  }
  outer->addLayout(grid, 1, 0);
  outer->setRowStretch(2, 1);
  auto* buttons = new QVBoxLayout;
  cmdOK = new QPushButton("OK", this);
  cmdCancel = new QPushButton("Cancel", this);
  cmdOK->setDefault(true);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  buttons->addStretch();
  outer->addLayout(buttons, 0, 1, 3, 1);
  connect(cmdOK, &QPushButton::clicked, this, &frmIESLabels::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmIESLabels::cmdCancel_Click);
  // Fixed, at the size its rows need with this desktop's fonts.
  platform::StartAtDesignSize(*this, 7500, 2600, true);
}

frmIESLabels& frmIESLabels::Instance() {
  static frmIESLabels* dialog = new frmIESLabels;
  return *dialog;
}

std::vector<std::string> frmIESLabels::MissingKeywords() {
  std::vector<std::string> missing;
  for (const char* k : kRequired)
    if (SaveIES::gfnFindKeyword(k) == 0) missing.push_back(k);
  return missing;
}

void frmIESLabels::PrepareForRecord(const std::vector<std::string>& missing) {
  QLineEdit* first = nullptr;
  for (const Row& r : rows_) {
    bool shown = false;
    for (const std::string& k : missing) shown = shown || k == r.keyword;
    r.box->clear();
    r.label->setVisible(shown);
    r.box->setVisible(shown);
    if (shown && !first) first = r.box;
  }
  if (first) first->setFocus();
  setWindowTitle(platform::PathToQString(VeldraMain::ScratchRecords(gCurrentRecord).Filename));
}

void frmIESLabels::ShowModal() {
  ShowModalOrHook(ShowHook ? [this] { ShowHook(*this); } : std::function<void()>());
}

void frmIESLabels::cmdOK_Click() {
  for (const Row& r : rows_) {
    if (!r.box->isVisibleTo(this)) continue;
    const std::string text = BoxText(r.box);
    SaveIES::gsbAddKeywordLine(text.empty() ? std::string(r.keyword) : std::string(r.keyword) + " " + text);
  }
  Answered();
}

