// The routines through which the main window and start-up open the host's dialogs.
#include "host/VeldraMainDialogs.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QWidget>
#include <cmath>

#include "host/DialogGeometry.h"
#include "host/VeldraMain.h"
#include "host/frmAbout.h"
#include "host/frmGlobalSystemSettings.h"
#include "host/frmHint.h"
#include "host/frmWelcomeBrowser.h"
#include "host/frmVeldraUserInfo.h"
#include "runtime/MessageHook.h"

namespace VeldraMain {

QWidget* gfnMainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmVeldra")) return w;
  return nullptr;
}

void gsbShowUserInfo() {
  frmVeldraUserInfo dlg(gfnMainWindow());
  dlg.exec();
}

void gsbShowGlobalSettings() {
  frmGlobalSystemSettings dlg(gfnMainWindow());
  dlg.exec();
}

void gsbShowAbout() {
  frmAbout dlg(gfnMainWindow());
  dlg.exec();
}

void gsbShowFileInformationWindow(const std::vector<int>& selectedRows) {
  frmFileInfo dlg(selectedRows, gfnMainWindow());
  dlg.exec();
}

void gsbShowFileInformationWindow() {
  std::vector<int> rows;
  if (QWidget* main = gfnMainWindow()) {
    auto* list = main->findChild<QListWidget*>(QStringLiteral("lstLoadedFilesList"));
    if (!list) list = main->findChild<QListWidget*>();
    if (list)
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows.push_back(i);
  }
  gsbShowFileInformationWindow(rows);
}

static QPointer<frmShutDown> gShutDown;

void gsbShowShutDownNotice() {
  if (!gShutDown) gShutDown = new frmShutDown(gfnMainWindow());
  gShutDown->show();
  QApplication::processEvents();
}

void gsbHideShutDownNotice() {
  if (gShutDown) gShutDown->deleteLater();
  gShutDown = nullptr;
}

void gsbCentreForm(QWidget* form, QWidget* owner, int xOffsetTwips) {
  if (!form || !owner) return;
  const QRect o = owner->frameGeometry();
  const QRect f = form->frameGeometry();
  const QWidget* pane = owner->findChild<QWidget*>(QStringLiteral("picDisplay"));
  const float ownerClientWidth = float(owner->width() - (pane && pane->isVisible() ? pane->width() : 0)) * 15;
  const float top = float(o.height()) * 15 / 2 - float(f.height()) * 15 / 2 + float(o.y()) * 15;
  const float left = ownerClientWidth / 2 - float(form->width()) * 15 / 2 + (float(xOffsetTwips) + float(o.x()) * 15);
  // Kept on the screen when the window it is centred over is smaller or lies near an edge.
  form->move(platform::OnScreen(QPoint(int(std::lround(left / 15)), int(std::lround(top / 15))), f.size()));
}

// The welcome browser, modal: the caller goes on when it is closed (at start, the files of the
// command line load after it).
void gsbShowWelcome() {
  frmWelcomeBrowser dlg(gfnMainWindow());
  dlg.SetURLName(PathToQString(gWelcomePage));
  dlg.SetURLHomeName(QString::fromStdString(gHomePageURL));
  dlg.exec();
}

// The one hint window: a hint raised while it is open puts its text into the same window.
static QPointer<frmHint> gHint;

void gsbShowHint(const std::string& text) {
  if (!gHint) {
    gHint = new frmHint(gfnMainWindow());
    gHint->setAttribute(Qt::WA_DeleteOnClose);
  }
  gHint->SetHintText(text);
  gHint->show();
  gHint->raise();
}

}  // namespace VeldraMain
