// The style's standard pictures handed out to load at their first use: the same pictures at every
// size a layout or a painter asks for as the style's own, and the style installed once.
#include "platform/LazyIcons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>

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

// A theme of the given name in folder holding one "folder" picture, filled with colour.
void writeTheme(const QString& folder, const QString& name, const QColor& colour) {
  const QString theme = folder + "/" + name;
  ASSERT_TRUE(QDir().mkpath(theme + "/16x16/places"));
  QFile index(theme + "/index.theme");
  ASSERT_TRUE(index.open(QIODevice::WriteOnly));
  index.write("[Icon Theme]\nName=" + name.toUtf8() +
              "\nDirectories=16x16/places\n\n[16x16/places]\nSize=16\nType=Fixed\n");
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(colour);
  ASSERT_TRUE(picture.save(theme + "/16x16/places/folder.png"));
}

// A named icon theme gives the folder picture; the freedesktop fallback theme, which holds
// applications' own icons, is not asked, and the style's own picture stands.
TEST(LazyIcons, AThemesPictureIsTakenButTheFallbackThemeIsNotAsked) {
  ensureApplication();
  const QString styleName = QApplication::style()->name();
  const QStringList paths = QIcon::themeSearchPaths();
  const QString theme = QIcon::themeName();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  writeTheme(folder.path(), "scratch", Qt::red);
  QIcon::setThemeSearchPaths({folder.path()});

  // The style's own folder picture, from no theme at all.
  QIcon::setThemeName("none-such");
  const QImage builtIn = QApplication::style()->standardIcon(QStyle::SP_DirIcon).pixmap(16, 16).toImage();
  ASSERT_NE(builtIn.pixelColor(8, 8), QColor(Qt::red));

  // A fallback theme that has a folder picture all the same.
  writeTheme(folder.path(), "hicolor", Qt::blue);
  QIcon::setThemeSearchPaths({folder.path()});
  const struct {
    const char* theme;
    QColor centre;  // of the 16-pixel picture; invalid: the style's own picture
  } cases[] = {{"scratch", Qt::red}, {"hicolor", QColor()}};
  for (const auto& c : cases) {
    QIcon::setThemeName(c.theme);
    // A fresh lazy style, so that no picture is kept from the case before.
    platform::UseLazyStandardIcons();
    const QImage shown = QApplication::style()->standardIcon(QStyle::SP_DirIcon).pixmap(16, 16).toImage();
    if (c.centre.isValid())
      EXPECT_EQ(shown.pixelColor(8, 8), c.centre) << c.theme;
    else
      EXPECT_EQ(shown, builtIn) << c.theme;
    QApplication::setStyle(QStyleFactory::create(styleName));
  }
  QIcon::setThemeSearchPaths(paths);
  QIcon::setThemeName(theme);
}
