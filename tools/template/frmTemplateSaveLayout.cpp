#include "tools/template/frmTemplateSaveLayout.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "exchange/HelpTopics.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "platform/QtText.h"
#include "platform/DialogGeometry.h"
#include "platform/ScriptedActions.h"
#include "platform/Units.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/ReportWindowParts.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/TextFile.h"
#include "tools/template/TemplateSettings.h"

namespace TemplateMod {

std::string gfnArrangementText(const rt::Array1<LuminaireLocation>& list) {
  std::string text;
  for (int i = 1; i <= list.Count(); ++i) {
    const LuminaireLocation& l = list(i);
    text += rt::Str(l.X) + " ," + rt::Str(l.Y) + " ," + rt::Str(l.Z) + " ," + rt::Str(l.Orient) + " ," +
            rt::Str(l.Tilt) + " ," + rt::Str(l.Roll) + " ," + rt::Str(l.Spin) + " \r\n";
  }
  return text;
}

}  // namespace TemplateMod

using namespace TemplateMod;

namespace {

QRect twips(int left, int top, int width, int height) {
  return QRect(platform::TwipsToPixels(left), platform::TwipsToPixels(top), platform::TwipsToPixels(width),
               platform::TwipsToPixels(height));
}

constexpr const char* kTitle = "Save Layout";
constexpr int kStyle = rt::vbExclamation + rt::vbSystemModal;
constexpr const char* kBadName = "Error: Bad file name or number. Please change filename.";

}  // namespace

frmTemplateSaveLayout::frmTemplateSaveLayout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmTemplateSaveLayout"));
  setWindowTitle(QStringLiteral("Save Layout As Arrangement"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(platform::TwipsToPixels(5970), platform::TwipsToPixels(4200));
  auto* list = new QGroupBox(QStringLiteral("User Defined Arrangements"), this);
  list->setObjectName(QStringLiteral("fraTool0"));
  list->setGeometry(twips(120, 60, 4200, 2280));
  filUserDefined = new QListWidget(list);
  filUserDefined->setObjectName(QStringLiteral("filUserDefined"));
  filUserDefined->setGeometry(twips(120, 270, 3960, 1890));
  filUserDefined->setStyleSheet(QStringLiteral("background-color: palette(button);"));
  auto* name = new QGroupBox(QStringLiteral("Save Layout As (Enter Filename For Arrangement):"), this);
  name->setObjectName(QStringLiteral("fraTool1"));
  name->setGeometry(twips(120, 2400, 5700, 720));
  txtFileName = new QLineEdit(name);
  txtFileName->setObjectName(QStringLiteral("txtFileName"));
  txtFileName->setGeometry(twips(120, 300, 5460, 300));
  txtFileName->installEventFilter(new ReportFrame::SelectAllOnFocus(this));
  auto* info = new QLabel(this);
  info->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  info->setGeometry(twips(120, 3240, 480, 480));
  auto* labTool = new QLabel(
      QStringLiteral("Prefix 'User_' and extension '.arr' will automatically be added to specified filename."), this);
  labTool->setObjectName(QStringLiteral("labTool"));
  labTool->setWordWrap(true);
  labTool->setGeometry(twips(720, 3240, 5100, 600));
  auto button = [this](const char* objectName, const char* text, int top) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setGeometry(twips(4500, top, 1320, 360));
    return b;
  };
  cmdOk = button("cmdOk", "Ok", 180);
  cmdCancel = button("cmdCancel", "Cancel", 660);
  cmdHelp = button("cmdHelp", "Help", 1140);
  // Enter in the name box is OK (the default button), Esc is Cancel.
  cmdOk->setDefault(true);
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  connect(txtFileName, &QLineEdit::returnPressed, this, [this] { cmdOk_Click(); });
  platform::FitFixedDialog(this);
  Form_Load();
}

void frmTemplateSaveLayout::Form_Load() {
  filUserDefined->clear();
  const QDir folder(platform::PathToQString(UserArrangementsFolder));
  for (const QString& f : folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) filUserDefined->addItem(f);
}

void frmTemplateSaveLayout::cmdOk_Click() {
  const std::string name = rt::Trim(platform::PathFromQString(txtFileName->text()));
  if (name.empty()) {
    rt::MsgBox("Please specify a filename.", kStyle, kTitle);
    return;
  }
  // The name stays a name in the user's folder: no folder part and no step out of it.
  if (name.find_first_of("\\/") != std::string::npos || name.find("..") != std::string::npos) {
    rt::MsgBox(kBadName, kStyle, kTitle);
    return;
  }
  const std::string bare = "User_" + name;
  const std::string path = UserArrangementsFolder + bare + ".arr";
  if (ToolFrame::gfnFileExists(path) &&
      rt::MsgBox("File already exists. Existing file will be replaced.", rt::vbOKCancel + kStyle, kTitle) != rt::vbOK)
    return;
  try {
    // Whole or not at all: a failed write leaves the file that was there.
    rt::WriteFileAtomic(path, gfnArrangementText(LuminaireList));
  } catch (const std::exception& e) {
    const auto* error = dynamic_cast<const rt::RuntimeError*>(&e);
    rt::MsgBox("Error: " + (error ? error->description() : rt::errorTextOf(e)) + ". Please change filename.", kStyle,
               kTitle);
    return;
  }
  CurrentArrangement = bare;
  ReportSupport::gDialogCancelled = 0;
  accept();
}

void frmTemplateSaveLayout::cmdCancel_Click() {
  ReportSupport::gDialogCancelled = -1;
  QDialog::reject();
}

void frmTemplateSaveLayout::reject() { cmdCancel_Click(); }

void frmTemplateSaveLayout::cmdHelp_Click() { ToolFrame::gsbShowHelp(HelpTopics::TemplateSaveLayout); }

void frmTemplateSaveLayout::ShowModal() {
  ReportSupport::gDialogCancelled = -1;
  setWindowModality(Qt::ApplicationModal);
  platform::CentreOnScreen(this);
  platform::ExecOrScripted(*this, QStringLiteral("frmTemplateSaveLayout"), [this] { cmdCancel_Click(); });
}
