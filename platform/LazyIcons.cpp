#include "platform/LazyIcons.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>

namespace platform {

namespace {

class LazyIconStyle;

// One standard picture of the style, fetched at its first use.
class LazyStandardIcon : public QIconEngine {
 public:
  LazyStandardIcon(const LazyIconStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    real().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return real().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return real().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // Every standard picture has an image of 16 pixels, so it fills a box no larger: the layouts
    // that ask for small boxes do not load it.
    if (!loaded_ && size.width() <= kSmallest && size.height() <= kSmallest) return size;
    return real().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return real().availableSizes(mode, state);
  }
  QString iconName() override { return real().name(); }
  // A standard picture is never empty; asking must not load it.
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("LazyStandardIcon"); }
  QIconEngine* clone() const override { return new LazyStandardIcon(*this); }

 private:
  static constexpr int kSmallest = 16;
  const QIcon& real();

  QPointer<const LazyIconStyle> style_;
  QStyle::StandardPixmap which_;
  QIcon real_;
  bool loaded_ = false;
};

// The application's style with its standard pictures lazy, each loaded once for every asker.
class LazyIconStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    // A picture for one drawing option is the style's own at once.
    if (option) return QProxyStyle::standardIcon(which, option, widget);
    return QIcon(new LazyStandardIcon(this, which));
  }
  // A copy of its own for each asker: an icon keeps the sizes it has drawn, which changes its
  // later answers, as the style's fresh pictures do not.
  QIcon loaded(StandardPixmap which) const {
    auto at = loaded_.find(which);
    if (at == loaded_.end()) at = loaded_.insert(which, fromStyle(which));
    QIcon own = *at;
    own.detach();
    return own;
  }

 private:
  // The style's own picture. Where the icon theme is the freedesktop fallback theme "hicolor",
  // which holds applications' own icons rather than these standard pictures, the style is kept
  // from looking there: the look-up would find nothing, but would first read the theme's whole
  // index, which costs more than all the pictures of a file dialog together.
  QIcon fromStyle(StandardPixmap which) const {
    const QString theme = QIcon::themeName();
    if (!theme.isEmpty() && theme != QLatin1String(kFallbackTheme)) return baseStyle()->standardIcon(which);
    const bool aware = QGuiApplication::desktopSettingsAware();
    QGuiApplication::setDesktopSettingsAware(false);
    QIcon own = baseStyle()->standardIcon(which);
    QGuiApplication::setDesktopSettingsAware(aware);
    return own;
  }

  static constexpr const char* kFallbackTheme = "hicolor";
  mutable QHash<int, QIcon> loaded_;
};

const QIcon& LazyStandardIcon::real() {
  if (!loaded_ && style_) real_ = style_->loaded(which_);
  loaded_ = true;
  return real_;
}

}  // namespace

void UseLazyStandardIcons() {
  if (!dynamic_cast<LazyIconStyle*>(QApplication::style())) QApplication::setStyle(new LazyIconStyle);
}

}  // namespace platform
