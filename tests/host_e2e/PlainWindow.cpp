// The yardstick of the start benchmarks: a plain Qt main window of the host's shape (a menu bar, a
// tool bar of 16 buttons with pictures, a list, 813 x 542), captioned "Plain Window", doing
// nothing else.
#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Plain Window"));
  for (const char* menu : {"&File", "&Edit", "&Tools", "&Window", "&Help"})
    window.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("Item"));
  QToolBar* bar = window.addToolBar(QStringLiteral("Main"));
  for (int i = 0; i < 16; ++i)
    bar->addAction(app.style()->standardIcon(QStyle::StandardPixmap(QStyle::SP_FileIcon + i % 8)),
                   QStringLiteral("Button %1").arg(i + 1));
  auto* list = new QListWidget(&window);
  list->addItem(QStringLiteral("Entry"));
  window.setCentralWidget(list);
  window.resize(813, 542);
  window.show();
  return app.exec();
}
