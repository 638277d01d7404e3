// The yardstick of the start benchmarks: a bare Qt main window of the host's shape (a menu bar, a
// tool bar of 16 actions, a list, 813 x 542), captioned "Plain Window", doing nothing else. Built with PLAIN_WINDOW_GL (plain_gl_window), it is captioned "Plain GL Window"
// and shows a GL widget beside the list, the yardstick of a tool whose first page shows a GL view.
#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#ifdef PLAIN_WINDOW_GL
#include <QHBoxLayout>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

namespace {
// Clears itself to a colour: the least a GL view draws.
class ClearedView : public QOpenGLWidget, protected QOpenGLFunctions {
 protected:
  void initializeGL() override { initializeOpenGLFunctions(); }
  void paintGL() override {
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
};
}  // namespace
#endif

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
#ifdef PLAIN_WINDOW_GL
  window.setWindowTitle(QStringLiteral("Plain GL Window"));
#else
  window.setWindowTitle(QStringLiteral("Plain Window"));
#endif
  for (const char* menu : {"&File", "&Edit", "&Tools", "&Window", "&Help"})
    window.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("Item"));
  QToolBar* bar = window.addToolBar(QStringLiteral("Main"));
  for (int i = 0; i < 16; ++i) bar->addAction(QStringLiteral("Button %1").arg(i + 1));
  auto* list = new QListWidget(&window);
  list->addItem(QStringLiteral("Entry"));
#ifdef PLAIN_WINDOW_GL
  auto* central = new QWidget(&window);
  auto* row = new QHBoxLayout(central);
  row->addWidget(list);
  row->addWidget(new ClearedView, 1);
  window.setCentralWidget(central);
#else
  window.setCentralWidget(list);
#endif
  window.resize(813, 542);
  window.show();
  return app.exec();
}
