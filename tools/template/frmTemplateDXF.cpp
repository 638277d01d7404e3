#include "tools/template/frmTemplateDXF.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include "exchange/ToolFrameTools.h"
#include "platform/CommonDialog.h"
#include "platform/KnownFolders.h"
#include "platform/QtText.h"
#include "platform/DialogGeometry.h"
#include "platform/ScriptedActions.h"
#include "platform/Units.h"
#include "reportkit/ReportNumbers.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "tools/template/TemplateSettings.h"
#include "tools/template/frmTemplate.h"

namespace {

QRect twips(int left, int top, int width, int height) {
  return QRect(platform::TwipsToPixels(left), platform::TwipsToPixels(top), platform::TwipsToPixels(width),
               platform::TwipsToPixels(height));
}

void warn(const std::string& prompt) {
  rt::MsgBox(prompt, rt::vbExclamation + rt::vbSystemModal, frmTemplateDXF::MessageTitle);
}

}  // namespace

frmTemplateDXF::frmTemplateDXF(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmTemplateDXF"));
  setWindowTitle(QStringLiteral("Save Template To DXF File"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(platform::TwipsToPixels(7920), platform::TwipsToPixels(1440));
  auto* frame = new QGroupBox(QStringLiteral("DXF Filename"), this);
  frame->setGeometry(twips(120, 60, 6300, 1215));
  txtDXFFilename = new QLineEdit(frame);
  txtDXFFilename->setObjectName(QStringLiteral("txtDXFFilename"));
  txtDXFFilename->setGeometry(twips(120, 300, 6060, 315));
  cmdBrowse = new QPushButton(QStringLiteral("Browse..."), frame);
  cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
  cmdBrowse->setGeometry(twips(4980, 720, 1200, 360));
  auto button = [this](const char* name, const char* text, int top) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(twips(6540, top, 1260, 360));
    b->setAutoDefault(false);
    return b;
  };
  cmdOk = button("cmdOk", "Ok", 120);
  cmdCancel = button("cmdCancel", "Cancel", 540);
  cmdHelp = button("cmdHelp", "Help", 960);
  cmdBrowse->setAutoDefault(false);
  cmdOk->setDefault(true);
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
  platform::FitFixedDialog(this);
  msbLoadColorMap();
}

void frmTemplateDXF::msbLoadColorMap() {
  ColorMapError.clear();
  ColorMap.clear();
  try {
    const std::string& path = TemplateMod::ColorMapPath;
    ColorMap = TemplateMod::gfnLoadColorMap(
        path.empty() ? platform::KnownFolders::ProgramResource(TemplateMod::ColorMapFileName) : path);
  } catch (const std::exception& e) {
    // The export says why when it is asked for; the dialog opens either way.
    ColorMapError = rt::errorTextOf(e);
  }
}

void frmTemplateDXF::cmdBrowse_Click() {
  platform::CommonDialog dialog;
  dialog.DialogTitle = QStringLiteral("DXF Filename");
  dialog.Filter = QStringLiteral("DXF Files (*.dxf)|*.dxf");
  dialog.Flags = platform::cdlOFNOverwritePrompt | platform::cdlOFNHideReadOnly;
  dialog.FileName = txtDXFFilename->text();
  const platform::DialogResult chosen = dialog.ShowSave(this);
  if (chosen.cancelled) return;
  txtDXFFilename->setText(platform::PathToQString(TemplateMod::gfnDXFPath(platform::PathFromQString(chosen.fileName()))));
  cmdOk_Click();
}

void frmTemplateDXF::cmdOk_Click() {
  const std::string path = TemplateMod::gfnDXFPath(platform::PathFromQString(txtDXFFilename->text()));
  std::string error;
  if (ReportSupport::gfnCanWriteFile(path, error) != -1) {
    warn("Unable to create this file due to the following problem: " + error);
    return;
  }
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  if (ColorMapError.empty())
    TemplateMod::gsbExportDXFFile(path, ColorMap, error);
  else
    error = ColorMapError;
  QGuiApplication::restoreOverrideCursor();
  if (!error.empty()) {
    warn("Unable to create DXF file. " + error);
    return;
  }
  accept();
}

void frmTemplateDXF::cmdCancel_Click() { reject(); }

void frmTemplateDXF::cmdHelp_Click() { ToolFrame::gsbShowHelp(HelpTopic); }

void frmTemplateDXF::ShowModal() {
  setWindowModality(Qt::ApplicationModal);
  platform::CentreOnScreen(this);
  platform::ExecOrScripted(*this, QStringLiteral("frmTemplateDXF"), [this] { cmdCancel_Click(); });
}

// The template window's "DXF..." button: the export always takes the largest template size, so
// a smaller one is set for the export's refresh and given back, with a refresh, afterwards.
void frmTemplate::cmdDXF_Click() {
  TemplateMod::TemplateSettingsValues& s = TemplateMod::TemplateSettings;
  const int noted = s.PlotSize;
  const bool changed = noted == 0 || noted == 1;
  if (changed) s.PlotSize = 2;
  platform::PictureBox* target = fraEnlarge->isVisible() ? picEnlarge : picIsoCD;
  // A refresh that an error ended has said so; its stale results are not exported.
  if (msbRefresh(target)) {
    frmTemplateDXF dialog(this);
    dialog.ShowModal();
  }
  if (changed) {
    s.PlotSize = noted;
    msbRefresh(target);
  }
}
