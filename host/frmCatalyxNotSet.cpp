#include "host/frmCatalyxNotSet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "host/DialogGeometry.h"
#include "host/frmCatalyxInTheCloud.h"
#include "host/VeldraMainDialogs.h"
#include "host/frmVeldra.h"
#include "platform/MachineRegistry.h"
#include "platform/QtText.h"
#include "runtime/MessageHook.h"

namespace {
constexpr int kPageWidthTwips = 8400;  // twips
constexpr int kPageHeightTwips = 5400;
}  // namespace

frmCatalyxNotSet::frmCatalyxNotSet(const std::string& registryFile, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCatalyxNotSet"));
  setWindowTitle(QStringLiteral("Catalyx In The Cloud"));
  setModal(true);
  txtPage = new QTextBrowser(this);
  txtPage->setObjectName(QStringLiteral("txtPage"));
  txtPage->setOpenLinks(false);
  txtPage->setHtml(PageHtml(registryFile));
  cmdOpenLibraries = new QPushButton(QStringLiteral("Open Installed Libraries"), this);
  cmdOpenLibraries->setObjectName(QStringLiteral("cmdOpenLibraries"));
  cmdOpenLibraries->setDefault(true);
  cmdClose = new QPushButton(QStringLiteral("Close"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  connect(cmdOpenLibraries, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOpenLibraries);
  buttons->addWidget(cmdClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(txtPage);
  layout->addLayout(buttons);
  resize(VeldraMain::TwipsToPixels(kPageWidthTwips), VeldraMain::TwipsToPixels(kPageHeightTwips));
  if (parent)
    VeldraMain::gsbCentreForm(this, parent, 0);
  else
    VeldraMain::CentreOnScreen(this);
}

QString frmCatalyxNotSet::PageHtml(const std::string& registryFile) {
  const QString file = platform::PathToQString(registryFile).toHtmlEscaped();
  return QStringLiteral(
             "<h2>The web library's address is not set</h2>"
             "<p>Catalyx opens the photometric library on the web at the address this installation names. "
             "No address is set yet, so there is no web page to show.</p>"
             "<p><b>Where to set it.</b> The address is the value \"CatalyxURL\" of the key Web in the machine "
             "registry of this installation, the file<br><tt>%1</tt><br>Add these two lines to it (its owner "
             "may edit it), then choose Catalyx again:</p>"
             "<pre>[%2]\n"
             "\"CatalyxURL\"=\"https://&lt;your library's address&gt;\"</pre>"
             "<p>The address must be an https address (plain http only from this computer). An installation "
             "writes the file anew, so set the address again after installing.</p>"
             "<p><b>Libraries on this computer.</b> The photometric libraries installed on this computer "
             "open in the library tool: press <b>Open Installed Libraries</b>. Its Ok and Ok And Close "
             "load the ticked files into this VeldraDesk.</p>")
      .arg(file, QString::fromLatin1(VeldraMain::CatalyxWebKey).toHtmlEscaped());
}

namespace VeldraMain {

void gsbShowCatalyxNotSet() {
  frmCatalyxNotSet page(platform::MachineRegistry::Instance().Path(), gfnMainWindow());
  if (page.exec() != QDialog::Accepted) return;
  if (!gfrmVeldra || !gfrmVeldra->gfnStartLibraryTool())
    rt::MsgBox("The library tool (CatalyxKeeper) is not installed beside VeldraDesk.", rt::vbExclamation,
               "Catalyx");
}

}  // namespace VeldraMain
