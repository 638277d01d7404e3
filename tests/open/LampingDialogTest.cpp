// The lamping-options dialog: what it shows and which lamp set each way of leaving it chooses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "tests/TestApp.h"
#include "platform/SettingsStore.h"
#include "platform/Windows.h"
#include "tools/open/dlgAutoRepair.h"
#include "tools/open/dlgChoice.h"
#include "tools/open/dlgEulumdat.h"
#include "tools/open/modOpen.h"

namespace {

// A scratch settings store for the whole run: the dialog reads the host's caption from it.
QApplication& app() {
  static QTemporaryDir home;
  static const bool set = (qputenv("VELDRA_HOME", home.path().toLocal8Bit()), true);
  (void)set;
  return testApp();
}

// Runs action on the dialog once it is shown, then asks it through the reader's handler.
int askWith(const std::function<void(dlgEulumdat&)>& action, QString* caption = nullptr, QString* label = nullptr,
            int* items = nullptr) {
  app();
  dlgEulumdat::Install();
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dlg = qobject_cast<dlgEulumdat*>(w);
      if (!dlg || !dlg->isVisible()) continue;
      if (caption) *caption = dlg->windowTitle();
      if (label) *label = dlg->Label1->text();
      if (items) *items = dlg->lstChoice->count();
      action(*dlg);
      return;
    }
  });
  const int chosen = modOpen::gLampingHandler("Lamping Options: twin.ldt", "This file contains 2 lamping option(s)",
                                              {"2 T5 lamps (1300 lumens each)", "1 LED lamps (3000 lumens each)"});
  modOpen::gLampingHandler = nullptr;
  return chosen;
}

TEST(LampingDialog, ShowsTheLampSetsAndItsTexts) {
  QString caption, label;
  int items = 0;
  QString frame, line1, line2, ok, help;
  const int chosen = askWith(
      [&](dlgEulumdat& d) {
        frame = d.fraVLD->title();
        line1 = d.labVLD1->text();
        line2 = d.labVLD2->text();
        ok = d.OKButton->text();
        help = d.cmdHelp->text();
        d.cmdHelp->click();  // no action: the dialog stays
        EXPECT_TRUE(d.isVisible());
        d.OKButton->click();
      },
      &caption, &label, &items);
  EXPECT_EQ(chosen, -1);  // OK without a selection
  EXPECT_EQ(caption, "Lamping Options: twin.ldt");
  EXPECT_EQ(label, "This file contains 2 lamping option(s)");
  EXPECT_EQ(items, 2);
  EXPECT_EQ(frame, "You Can:");
  EXPECT_EQ(line1, "* Select a lamp to use - Select lamp, click Ok");
  EXPECT_EQ(line2, "* Leave as is (candela per 1000 lumens) - Click Ok");
  EXPECT_EQ(ok, "OK");
  EXPECT_EQ(help, "Help");
}

TEST(LampingDialog, EachWayOfLeavingIt) {
  EXPECT_EQ(askWith([](dlgEulumdat& d) {
              d.lstChoice->setCurrentRow(1);
              d.OKButton->click();
            }), 1);
  EXPECT_EQ(askWith([](dlgEulumdat& d) {
              emit d.lstChoice->itemDoubleClicked(d.lstChoice->item(0));
            }), 0);
  EXPECT_EQ(askWith([](dlgEulumdat& d) { d.close(); }), -1);  // title bar, nothing selected
  EXPECT_EQ(askWith([](dlgEulumdat& d) {
              d.lstChoice->setCurrentRow(1);
              d.close();
            }), 1);  // the title bar only hides it: the selection stands
}

TEST(LampingDialog, CentredOverTheHostWindow) {
  app();
  platform::SaveSetting("VeldraDesk", "VeldraDesk", "AppCaption", "Veldra Test Host v1.0");
  QWidget host;
  host.setWindowTitle("Veldra Test Host v1.0");
  host.setGeometry(200, 150, 800, 600);
  host.show();
  platform::Windows::Publish(&host);
  QApplication::processEvents();
  const QRect hostRect = platform::Windows::Rect(platform::Windows::FindByCaption("Veldra Test Host v1.0"));
  if (hostRect.isEmpty()) GTEST_SKIP() << "no window rectangles on this platform";
  QPoint centre;
  askWith([&](dlgEulumdat& d) {
    centre = d.frameGeometry().center();
    d.OKButton->click();
  });
  EXPECT_NEAR(centre.x(), hostRect.center().x(), 2);
  EXPECT_NEAR(centre.y(), hostRect.center().y(), 2);
  platform::SaveSetting("VeldraDesk", "VeldraDesk", "AppCaption", "VeldraDesk");
}

// The opening tool's three dialogs are tool windows, which have no button in the task bar; the
// lamping dialog shows the suite's picture beside its buttons.
TEST(OpeningToolDialogs, StayOutOfTheTaskBarAndTheLampingDialogShowsThePicture) {
  app();
  dlgAutoRepair repair;
  dlgChoice choice;
  dlgEulumdat lamping;
  for (QDialog* d : std::initializer_list<QDialog*>{&repair, &choice, &lamping}) {
    SCOPED_TRACE(d->metaObject()->className());
    EXPECT_EQ(d->windowType(), Qt::Tool) << "no task-bar button";
    EXPECT_FALSE(d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  }
  // The beam of light in the middle, the dark blue field beside it.
  const QImage picture = lamping.imgVeldra->pixmap().toImage();
  ASSERT_EQ(picture.size(), QSize(32, 32));
  EXPECT_EQ(picture.pixelColor(16, 22), QColor(0xff, 0xe9, 0xa8));
  const QColor field = picture.pixelColor(4, 16);
  EXPECT_LT(field.red(), 60);
  EXPECT_GT(field.blue(), field.red() + 40);
}

}  // namespace
