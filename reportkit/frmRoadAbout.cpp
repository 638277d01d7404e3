#include "reportkit/frmRoadAbout.h"

#include <algorithm>

#include "platform/DialogGeometry.h"

#include "runtime/Convert.h"

namespace {
QRect twips(int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); }
}  // namespace

frmRoadAbout::frmRoadAbout(const ToolVersionInfo& version, QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(twips(0, 0, 7650, 2160).size());
  imgRoad = new QLabel(this);
  imgRoad->setGeometry(twips(60, 120, 1152, 1152));
  imgRoad->setScaledContents(true);
  imgRoad->setFrameShape(QFrame::Box);
  fraAbout1 = new QGroupBox(QStringLiteral("Information"), this);
  fraAbout1->setGeometry(twips(1320, 60, 4812, 1992));
  auto label = [this](int y) {
    auto* l = new QLabel(fraAbout1);
    l->setGeometry(twips(120, y, 4812 - 240, 192));
    return l;
  };
  labProductName = label(240);
  labDescription = label(480);
  labVersion = label(720);
  labCopyright = label(1200);
  labAbout[0] = label(1440);
  labAbout[1] = label(1680);
  labAbout[0]->setText(QStringLiteral("Portions of this program are the work of other parties."));
  labAbout[1]->setText(QStringLiteral("Their names and marks remain the property of their owners."));
  cmdOk = new QPushButton(QStringLiteral("Close"), this);
  cmdOk->setGeometry(twips(6300, 120, 1272, 312));
  connect(cmdOk, &QPushButton::clicked, this, &frmRoadAbout::cmdOk_Click);
  Form_Load(version);
  // The version texts widen the frame with this desktop's fonts; Close stays beside it.
  platform::FitFixedDialog(this);
  cmdOk->move(std::max(cmdOk->x(), fraAbout1->geometry().right() + 1 + platform::TwipsToPixels(120)), cmdOk->y());
  platform::FitFixedDialog(this);
  platform::CentreOnScreen(this);
}

QString frmRoadAbout::VersionText(int major, int minor, int revision) {
  const std::string text = "Version: " + rt::CStr(major) + "." + rt::CStr(minor) + "  Revision: " + rt::Str(revision);
  return QString::fromLatin1(text.c_str());
}

void frmRoadAbout::Form_Load(const ToolVersionInfo& version) {
  setWindowTitle(QStringLiteral("About ") + version.ProductName);
  labProductName->setText(version.ProductName);
  labVersion->setText(VersionText(version.Major, version.Minor, version.Revision));
  labDescription->setText(version.FileDescription);
  labCopyright->setText(version.LegalCopyright);
  if (!version.Picture.isNull()) imgRoad->setPixmap(version.Picture);
}

// Esc reaches reject(), which closes the window as Close does.
void frmRoadAbout::cmdOk_Click() { accept(); }
