// The style's standard pictures handed out to load at their first use: the same pictures at every
// size a layout or a painter asks for as the style's own, and the style installed once.
#include "platform/LazyIcons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

namespace {

void ensureApplication() {
  static int argc = 1;
  static char name[] = "platform_lazy_icons_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

}  // namespace

TEST(LazyIcons, StandardPicturesAreTheStylesOwnAtEverySizeAskedFor) {
  ensureApplication();
  const QString styleName = QApplication::style()->name();
  const QStyle::StandardPixmap pictures[] = {
      QStyle::SP_DialogOkButton,      QStyle::SP_DialogCancelButton,  QStyle::SP_DialogSaveButton,
      QStyle::SP_DialogOpenButton,    QStyle::SP_FileIcon,            QStyle::SP_DirIcon,
      QStyle::SP_ComputerIcon,        QStyle::SP_DriveHDIcon,         QStyle::SP_ArrowBack,
      QStyle::SP_ArrowForward,        QStyle::SP_FileDialogToParent,  QStyle::SP_FileDialogNewFolder,
      QStyle::SP_FileDialogListView,  QStyle::SP_FileDialogDetailedView, QStyle::SP_MessageBoxWarning,
      QStyle::SP_MessageBoxQuestion};
  const int sizes[] = {16, 22, 24, 32, 48, 64};
  QPushButton owner;
  struct Expected {
    QSize actual;
    QImage image;
  };
  std::vector<Expected> expected;
  for (const QStyle::StandardPixmap p : pictures)
    for (const int n : sizes) {
      const QIcon icon = QApplication::style()->standardIcon(p, nullptr, &owner);
      expected.push_back({icon.actualSize(QSize(n, n)), icon.pixmap(n, n).toImage()});
    }

  platform::UseLazyStandardIcons();
  QStyle* lazy = QApplication::style();
  platform::UseLazyStandardIcons();
  EXPECT_EQ(QApplication::style(), lazy) << "installed twice";

  std::size_t k = 0;
  for (const QStyle::StandardPixmap p : pictures)
    for (const int n : sizes) {
      // Asked for its size first, as a layout does, and then painted.
      const QIcon icon = lazy->standardIcon(p, nullptr, &owner);
      EXPECT_FALSE(icon.isNull());
      EXPECT_EQ(icon.actualSize(QSize(n, n)), expected[k].actual) << int(p) << " at " << n;
      EXPECT_EQ(icon.pixmap(n, n).toImage(), expected[k].image) << int(p) << " at " << n;
      ++k;
    }
  QApplication::setStyle(QStyleFactory::create(styleName));
}
