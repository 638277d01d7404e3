#include "platform/HelpWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

class HelpWindowImpl : public QWidget {
 public:
  explicit HelpWindowImpl(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmHelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* text) {
      auto* b = new QPushButton(QString::fromLatin1(text), this);
      b->setObjectName(QString::fromLatin1(name));
      b->setAutoDefault(false);
      buttons->addWidget(b);
      return b;
    };
    QPushButton* contents = button("cmdContents", "Contents");
    QPushButton* back = button("cmdBack", "Back");
    QPushButton* forward = button("cmdForward", "Forward");
    buttons->addStretch();
    column->addLayout(buttons);
    txtHelp = new QTextBrowser(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    // The pages' links lead to pages beside them; the window follows them itself.
    txtHelp->setOpenLinks(true);
    txtHelp->setOpenExternalLinks(false);
    column->addWidget(txtHelp);
    connect(contents, &QPushButton::clicked, this, [this] {
      if (!contents_.isEmpty()) txtHelp->setSource(QUrl::fromLocalFile(contents_));
    });
    connect(back, &QPushButton::clicked, txtHelp, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, txtHelp, &QTextBrowser::forward);
    connect(txtHelp, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(txtHelp, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(txtHelp, &QTextBrowser::sourceChanged, this, [this] { setWindowTitle(txtHelp->documentTitle()); });
    // A page's width of text at this desktop's font, kept on the screen.
    const QSize wanted(txtHelp->fontMetrics().averageCharWidth() * 100, txtHelp->fontMetrics().height() * 40);
    QScreen* s = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect a = s ? s->availableGeometry() : QRect(0, 0, wanted.width(), wanted.height());
    resize(std::min(wanted.width(), a.width() * 9 / 10), std::min(wanted.height(), a.height() * 9 / 10));
    move(a.x() + (a.width() - width()) / 2, a.y() + (a.height() - height()) / 2);
  }
  void Show(const QString& page, const QString& contentsPage) {
    contents_ = contentsPage;
    txtHelp->setSource(QUrl::fromLocalFile(page));
    show();
    raise();
    activateWindow();
  }
  QTextBrowser* txtHelp = nullptr;

 private:
  QString contents_;
};

QPointer<HelpWindowImpl>& current() {
  static QPointer<HelpWindowImpl> window;
  return window;
}

}  // namespace

void ShowHelpPage(const QString& page, const QString& contentsPage) {
  // While a modal dialog runs, a window that is not the dialog's own takes no input.
  QWidget* owner = QApplication::activeModalWidget();
  QPointer<HelpWindowImpl>& window = current();
  if (window && window->parentWidget() != owner) {
    window->close();
    window = nullptr;
  }
  if (!window) window = new HelpWindowImpl(owner);
  window->Show(page, contentsPage);
}

QWidget* HelpWindow() { return current(); }

}  // namespace platform
