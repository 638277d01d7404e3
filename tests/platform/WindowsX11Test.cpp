// Embedding and lookups across processes on a real X display (Xvfb in the test run).
#include "platform/CommonDialog.h"
#include "platform/Processes.h"
#include "platform/Windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include "tests/EventWait.h"

namespace W = platform::Windows;
namespace P = platform::Processes;

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WindowsX11Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    setenv("QT_QPA_PLATFORM", "xcb", 1);  // the children inherit it
    static int argc = 1;
    static char name[] = "windows_x11_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void SetUp() override {
    if (!app_) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(W::HasX11());
  }
  void TearDown() override {
    for (int pid : pids_) P::CloseOrTerminate(pid, 2);
  }

  // Starts window_helper and waits for its state line: the handle and whether it embedded.
  std::pair<W::Handle, bool> start(const QStringList& args, const QString& stateFile) {
    std::vector<std::string> v;
    for (const QString& s : args) v.push_back(s.toStdString());
    auto r = P::Start(WINDOW_HELPER, v);
    EXPECT_TRUE(r.ok()) << r.error;
    if (!r.ok()) return {0, false};
    pids_.push_back(r.pid);
    lastPid_ = r.pid;
    if (!waitFor([&] { return !readAll(stateFile).isEmpty(); })) return {0, false};
    const QList<QByteArray> f = readAll(stateFile).split(' ');
    return {f.value(0).toLongLong(), f.value(1) == "1"};
  }

  // A host window with a native tool area, and tool embedded in that area, both shown.
  static void showEmbedded(QWidget& host, QWidget& area, QWidget& tool) {
    host.setWindowTitle(QStringLiteral("Veldra Dialog Host"));
    host.setGeometry(100, 100, 600, 400);
    area.setGeometry(0, 40, 600, 360);
    area.setAttribute(Qt::WA_NativeWindow);
    host.show();
    tool.resize(300, 200);
    ASSERT_TRUE(W::Embed(&tool, W::Handle(area.winId())));
    tool.show();
    ASSERT_TRUE(waitFor([&] { return !W::Rect(W::Handle(host.winId())).isEmpty(); }));
  }

  QColor pixel(W::Handle host, QPoint at) {
    QImage img = QGuiApplication::primaryScreen()->grabWindow(WId(host)).toImage();
    return img.pixelColor(at);
  }

  static inline QApplication* app_ = nullptr;
  QTemporaryDir dir_;
  std::vector<int> pids_;
  int lastPid_ = 0;
};

TEST_F(WindowsX11Test, WindowOfOneProgramShowsInsideAnotherAndMoves) {
  const QString hostState = dir_.filePath("host"), childState = dir_.filePath("child");
  auto [host, hostEmbedded] = start({"host", "Veldra Test Host", hostState}, hostState);
  ASSERT_NE(host, 0);
  const int hostPid = lastPid_;
  EXPECT_TRUE(W::Exists(host));
  EXPECT_EQ(W::FindByCaption("veldra test HOST"), host);

  auto [child, embedded] = start({"child", "Veldra Test Child", QString::number(host), "50", "40", "100", "80",
                                  childState}, childState);
  ASSERT_NE(child, 0);
  EXPECT_TRUE(embedded);
  const int childPid = lastPid_;

  ASSERT_TRUE(W::ActivateByProcessId(hostPid));
  // Inside the host: green where the child sits, red around it.
  EXPECT_TRUE(waitFor([&] { return pixel(host, {60, 50}) == QColor(Qt::green); }));
  EXPECT_EQ(pixel(host, {10, 10}), QColor(Qt::red));
  EXPECT_EQ(pixel(host, {160, 130}), QColor(Qt::red));
  const QRect hostRect = W::Rect(host);
  EXPECT_EQ(W::Rect(child), QRect(hostRect.topLeft() + QPoint(50, 40), QSize(100, 80)));
  // The embedded window is still found by its caption, and by its process.
  EXPECT_EQ(W::FindByCaption("VELDRA TEST CHILD"), child);
  EXPECT_TRUE(W::ActivateByProcessId(childPid));

  // MoveWindow inside the host.
  QFile cmd(childState + ".cmd");
  ASSERT_TRUE(cmd.open(QIODevice::WriteOnly));
  cmd.write("200 150 120 90");
  cmd.close();
  ASSERT_TRUE(waitFor([&] { return readAll(childState) == "moved"; }));
  W::ActivateByProcessId(hostPid);
  EXPECT_TRUE(waitFor([&] { return pixel(host, {210, 160}) == QColor(Qt::green); }));
  EXPECT_EQ(pixel(host, {60, 50}), QColor(Qt::red));
  EXPECT_EQ(W::Rect(child), QRect(hostRect.topLeft() + QPoint(200, 150), QSize(120, 90)));

  // When the child program ends its window is gone.
  ASSERT_TRUE(P::Terminate(childPid));
  EXPECT_TRUE(waitFor([&] { return !W::Exists(child); }));
  EXPECT_EQ(W::FindByCaption("Veldra Test Child"), 0);
  EXPECT_TRUE(W::Exists(host));
}

TEST_F(WindowsX11Test, LookupsOfWhatIsNotThere) {
  EXPECT_EQ(W::FindByCaption("No Such Caption 8d1f"), 0);
  EXPECT_FALSE(W::Exists(0));
  EXPECT_FALSE(W::Exists(0x7ffffff0));
  EXPECT_EQ(W::Rect(0x7ffffff0), QRect());
  // A running process without a window cannot be brought to the front.
  auto r = P::Start(PROC_HELPER, {"sleep", "30"});
  ASSERT_TRUE(r.ok());
  pids_.push_back(r.pid);
  EXPECT_FALSE(W::ActivateByProcessId(r.pid));
}

TEST_F(WindowsX11Test, EmbedIntoAMissingHostLeavesTheWindowTopLevel) {
  QWidget w;
  EXPECT_FALSE(W::Embed(&w, 0x7ffffff0));
  EXPECT_FALSE(W::Embed(&w, 0));
  EXPECT_FALSE(W::IsEmbedded(&w));
  EXPECT_NE(W::HandleOf(&w), 0);
  EXPECT_TRUE(W::Exists(W::HandleOf(&w)));
}

// A dialog of an embedded window: a top-level window of its own, without Qt's warning that the
// embedded window is no top-level one, kept above the host's window and centred over it; a
// dialog parented to the embedded window is kept above the host as well.
TEST_F(WindowsX11Test, ADialogOfAnEmbeddedWindowIsTopLevelAboveTheHost) {
  QWidget host;
  QWidget area(&host);
  QWidget tool;
  ASSERT_NO_FATAL_FAILURE(showEmbedded(host, area, tool));

  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
    warnings.append(text);
  });
  EXPECT_EQ(W::DialogParent(&tool), nullptr);
  QDialog dialog(W::DialogParent(&tool));
  dialog.resize(200, 100);
  W::KeepAboveOwner(dialog, &tool);
  dialog.show();
  QApplication::processEvents();
  qInstallMessageHandler(before);
  EXPECT_FALSE(warnings.join('\n').contains(QStringLiteral("must be a top level window"))) << warnings.join('\n').toStdString();
  EXPECT_TRUE(dialog.isWindow());
  ASSERT_NE(dialog.windowHandle()->transientParent(), nullptr);
  EXPECT_EQ(dialog.windowHandle()->transientParent()->winId(), host.winId());
  EXPECT_TRUE(waitFor([&] { return W::Rect(W::Handle(host.winId())).contains(W::Rect(W::Handle(dialog.winId())).center()); }));
  // A window that is not embedded keeps its dialogs as Qt parents them.
  EXPECT_EQ(W::DialogParent(&host), &host);
  // A tool's own dialog made with the embedded window as its parent is kept above the host too.
  QDialog own(&tool);
  own.resize(220, 120);
  own.show();
  QApplication::processEvents();
  ASSERT_NE(own.windowHandle()->transientParent(), nullptr);
  EXPECT_EQ(own.windowHandle()->transientParent()->winId(), host.winId());
  EXPECT_TRUE(waitFor([&] { return W::Rect(W::Handle(host.winId())).contains(W::Rect(W::Handle(own.winId())).center()); }));
  // A pop-up of the embedded window opens where its code puts it.
  QWidget popup(&tool, Qt::Popup);
  popup.setGeometry(5, 5, 50, 30);
  popup.show();
  QApplication::processEvents();
  EXPECT_EQ(popup.pos(), QPoint(5, 5));
}

// A tool that a host started keeps each of its dialogs that has no parent widget (a box, a dialog
// made without an owner, a tool window) above the host's window; a dialog with a parent keeps
// its parent, and after the host is let go a new dialog has none.
TEST_F(WindowsX11Test, DialogsWithoutAParentStayAboveTheHostThatStartedTheTool) {
  QWidget host;
  host.resize(400, 300);
  host.show();
  ASSERT_TRUE(waitFor([&] { return !W::Rect(W::Handle(host.winId())).isEmpty(); }));
  W::KeepDialogsAboveHost(W::HandleOf(&host));
  const auto transientOf = [](QWidget& w) {
    QWindow* parent = w.windowHandle() ? w.windowHandle()->transientParent() : nullptr;
    return parent ? parent->winId() : WId(0);
  };
  for (const Qt::WindowType type : {Qt::Dialog, Qt::Tool}) {
    QDialog dialog(nullptr, type);
    dialog.resize(200, 100);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(transientOf(dialog), host.winId()) << type;
  }
  QWidget owner;
  owner.resize(300, 200);
  owner.show();
  QDialog child(&owner);
  child.show();
  QApplication::processEvents();
  EXPECT_EQ(transientOf(child), owner.winId());
  W::KeepDialogsAboveHost(0);
  QDialog after;
  after.show();
  QApplication::processEvents();
  EXPECT_EQ(transientOf(after), WId(0));
}

// Each common dialog that an embedded window opens, named as the dialog's owner or not (then the
// window a message box would take), is a top-level window of its own, transient for the host's
// top-level window (so a window manager keeps it above the host and the tool in it) and centred
// over the host.
TEST_F(WindowsX11Test, EveryCommonDialogOfAnEmbeddedWindowIsKeptAboveTheHost) {
  QWidget host;
  QWidget area(&host);
  QWidget tool;
  ASSERT_NO_FATAL_FAILURE(showEmbedded(host, area, tool));

  using Show = platform::DialogResult (platform::CommonDialog::*)(QWidget*);
  const std::pair<const char*, Show> kinds[] = {
      {"open", &platform::CommonDialog::ShowOpen},     {"save", &platform::CommonDialog::ShowSave},
      {"color", &platform::CommonDialog::ShowColor},   {"printer", &platform::CommonDialog::ShowPrinter},
      {"folder", &platform::CommonDialog::ShowFolder},
  };
  for (const auto& [kind, show] : kinds) {
    for (QWidget* owner : {&tool, static_cast<QWidget*>(nullptr)}) {
      SCOPED_TRACE(std::string(kind) + (owner ? " of the tool" : " without an owner"));
      QWidget* seen = nullptr;
      WId transientFor = 0;
      bool centred = false;
      QTimer poll;
      poll.setInterval(10);
      QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) return;
        const QRect rect = W::Rect(W::Handle(dialog->winId()));
        if (rect.isEmpty()) return;
        poll.stop();
        seen = dialog;
        if (QWindow* parent = dialog->windowHandle()->transientParent()) transientFor = parent->winId();
        centred = W::Rect(W::Handle(host.winId())).contains(rect.center());
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
      });
      poll.start();
      platform::CommonDialog d;
      d.InitDir = dir_.path();
      const platform::DialogResult r = (d.*show)(owner);
      poll.stop();
      EXPECT_TRUE(r.cancelled);
      ASSERT_NE(seen, nullptr);
      EXPECT_EQ(transientFor, host.winId());
      EXPECT_TRUE(centred);
    }
  }
}

}  // namespace
